#include "app/AccountsCommands.h"
#include "app/Application.h"
#include "app/DM_Frm.h"
#include "app/Main_Frm.h"
#include "app/Translations.h"
#include "documents/DocumentWindows.h"
#include "reference/ReferenceWindows.h"
#include "stock/StockWindows.h"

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

} // namespace

int main(int argc, char *argv[])
{
    UseChineseLocale();
    MarvestaApplication app(argc, argv);
    QApplication::setApplicationName(u"Marvesta"_s);
    InstallFontSubstitutions();
    LoadQtTranslations();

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
    delete mainForm;
    delete dataModule;
    return result;
}
