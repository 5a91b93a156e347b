// crashreport-qt: a crash of the program's shown in the console: all the
// program wrote, then the report in the error colour, its frames cut to the
// console's width, and a closing line after which nothing more is shown.
// The reports of errors, written by the program, follow the width too.
#include <QByteArray>
#include <QEvent>
#include <QFontMetricsF>
#include <QObject>
#include <QString>

#include "consoletextview-qt.h"
#include "consolepriv.h"  // takeUnflushedOutput
#include "consoleviewpriv-qt.h"
#include "crashhandler.h"
#include "crashreport.h"
#include "exceptionreport.h"  // setReportColumns
#include "guithread.h"
#include "mainwrapperpriv-qt.h"
#include "shell.h"

using namespace nuvik;

namespace {

// How many characters of the console's font a line holds before it wraps.
std::size_t consoleColumns(const ConsoleTextView& view) {
    const qreal advance = QFontMetricsF(view.font()).horizontalAdvance(u'M');
    const qreal margins = 2 * view.document()->documentMargin();
    const qreal width = view.viewport()->width() - margins;
    return advance > 0 && width > 0 ? static_cast<std::size_t>(width / advance) : 0;
}

// Keeps the width the reports of errors are cut to that of the console,
// which only the GUI thread can measure, as its size or font changes.
class ReportWidthFollower : public QObject {
  public:
    explicit ReportWidthFollower(ConsoleTextView& console) : QObject(&console), view(console) {
        view.installEventFilter(this);
        view.viewport()->installEventFilter(this);
        follow();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange) follow();
        return QObject::eventFilter(watched, event);
    }

  private:
    void follow() { nuvik::exceptionreport::setReportColumns(consoleColumns(view)); }
    ConsoleTextView& view;
};

// Runs on the reporting thread; the console is the GUI thread's.
void showCrashInConsole(const nuvik::crashhandler::CrashReportText& report, int exitStatus) {
    nuvik::runOnGuiThread([report, exitStatus] {
        ConsoleTextView* view = consoleView();
        if (view == nullptr) return;
        view->showRemainingOutput(QByteArray::fromStdString(takeUnflushedOutput()));
        // The program has ended for the user: what its other threads write
        // from now on would only stand after the closing line.
        view->stopWatchingPipes();
        // The report starts a line of its own, after a prompt as well.
        view->endOpenLine(view->errorFormat());
        view->appendString(QString::fromStdString(report(consoleColumns(*view))),
                           view->errorFormat());
        view->appendString(QString::fromUtf8(nuvik::crashreport::kCrashedClosingLine),
                           view->outputFormat());
        setExitStatus(exitStatus);
        view->studentProgramCompleted();
    });
}

}  // namespace

void nuvik::installConsoleCrashReports() {
    nuvik::crashhandler::setProgramCrashSink(showCrashInConsole);
    if (ConsoleTextView* view = consoleView()) new ReportWidthFollower(*view);  // owned by the view
}
