#include "app/AccountsCommands.h"
#include "app/Application.h"
#include "app/DM_Frm.h"
#include "app/Main_Frm.h"
#include "app/Sys_Functions.h"
#include "app/Translations.h"
#include "documents/DocumentWindows.h"
#include "platform/db/Connection.h"
#include "platform/shell/EndSignals.h"
#include "reference/ReferenceWindows.h"
#include "stock/StockWindows.h"

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// The windows of the other libraries make themselves known to the main window's commands.
void RegisterLibraryOpeners()
{
    RegisterAccountCommands();
    RegisterReferenceWindows();
    RegisterStockWindows();
    RegisterDocumentWindows();
}

const char *signalName(int signo)
{
    switch (signo) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    default:
        return "SIGHUP";
    }
}

// A logout, Ctrl+C or a closed terminal ends the program as an answered exit would, without the
// question: every loop ends, open modal boxes as if cancelled, and main() then drops the windows
// with their unsaved edits and closes the database.
void EndOnSignal(int signo)
{
    try {
        WriteLog(u"程序收到结束信号 %1：未保存的修改已放弃，程序结束"_s.arg(QLatin1StringView(signalName(signo))));
    } catch (...) {
        // The log is not worth staying for.
    }
    ApplicationTerminate();
}

} // namespace

int main(int argc, char *argv[])
{
    UseChineseLocale();
    MarvestaApplication app(argc, argv);
    QApplication::setApplicationName(u"Marvesta"_s);
    InstallFontSubstitutions();
    LoadQtTranslations();
    mv::endOnSignals(EndOnSignal);

    auto *mainForm = new TMain_Form;
    auto *dataModule = new TDM_Form(&app);
    DM_Form = dataModule;
    RegisterLibraryOpeners();

    int result = 0;
    // A cancelled set-up wizard ends the program before the message loop starts.
    if (!ApplicationTerminated()) {
        mainForm->showMaximized();
        result = QApplication::exec();
    }
    // Windows first: their datasets and readers end before the connection they use. An edit not
    // posted is dropped with its window; an open transaction is rolled back by the close, and
    // SQLite folds its write-ahead log into the file as the last connection ends.
    delete mainForm;
    delete dataModule;
    mv::ConnectMain().close();
    return result;
}
