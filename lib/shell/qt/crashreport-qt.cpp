// crashreport-qt: a crash of the program's thread shown in the console: all
// the program wrote, then the report in the error colour and a closing line.
#include <QByteArray>
#include <QString>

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
        view->appendString(QString::fromStdString(report), view->errorFormat());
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
