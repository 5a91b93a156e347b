#!/usr/bin/python3
"""Prints what assistive technology sees of the process PID: one line for each
accessible object, "ROLE|NAME|TEXT", with line ends in the text written \\n."""
import sys

import pyatspi


def walk(accessible, lines):
    try:
        role, name = accessible.getRoleName(), accessible.name
    except Exception:  # an object that went away while it was read
        return
    text = ""
    try:
        shown = accessible.queryText()
        text = shown.getText(0, shown.characterCount)
    except NotImplementedError:
        pass
    lines.append("%s|%s|%s" % (role, name, text.replace("\n", "\\n")))
    for index in range(accessible.childCount):
        walk(accessible.getChildAtIndex(index), lines)


def main():
    pid = int(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    lines = []
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.get_process_id() == pid:
            walk(application, lines)
    print("\n".join(lines))


main()
