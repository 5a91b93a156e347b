// crashreport-qt: a crash of the program's thread shown in the console: all
// the program wrote, then the report in the error colour and a closing line.
#include <QByteArray>
#include <QString>
#include <QTextCursor>

#include "consoletextview-qt.h"
#include "consolepriv.h"  // takeUnflushedOutput
#include "consoleviewpriv-qt.h"
#include "crashhandler.h"
#include "crashreport.h"
#include "guithread.h"
#include "mainwrapperpriv-qt.h"
#include "shell.h"

namespace {

// Runs on the reporting thread; the console is the GUI thread's.
void showCrashInConsole(const std::string& report, int exitStatus) {
    nuvik::runOnGuiThread([report, exitStatus] {
        ConsoleTextView* view = consoleView();
        if (view == nullptr) return;
        view->showRemainingOutput(QByteArray::fromStdString(takeUnflushedOutput()));
        // The report starts a line of its own, after a prompt as well.
        QTextCursor end(view->document());
        end.movePosition(QTextCursor::End);
        const QString lineStart = end.positionInBlock() > 0 ? QStringLiteral("\n") : QString();
        view->appendString(lineStart + QString::fromStdString(report), view->errorFormat());
        view->appendString(QString::fromUtf8(nuvik::crashreport::kCrashedClosingLine),
                           view->outputFormat());
        setExitStatus(exitStatus);
        view->studentProgramCompleted();
    });
}

}  // namespace

void installConsoleCrashReports() {
    nuvik::crashhandler::setProgramCrashSink(showCrashInConsole);
}
