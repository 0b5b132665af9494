// Every window and dialog of the program as it comes up in a main window of its smallest size:
// no two visible widgets side by side cover each other, and every editor can show at least
// three characters.

#include "../app/MainWindowFixture.h"
#include "../documents/RegisterRows.h"
#include "app/AccountsCommands.h"
#include "app/Base_Frm.h"
#include "app/DM_Frm.h"
#include "app/Main_Frm.h"
#include "documents/DocumentWindows.h"
#include "platform/widgets/Messages.h"
#include "reference/ReferenceWindows.h"
#include "stock/StockWindows.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace mvframe;

namespace {

QString nameOf(const QWidget *w)
{
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return w->objectName().isEmpty() ? cls : w->objectName() + u'(' + cls + u')';
}

// Where `w` stands in its window, for the messages.
QString pathOf(const QWidget *w)
{
    QStringList parts;
    for (const QWidget *p = w; p; p = p->isWindow() ? nullptr : p->parentWidget())
        parts.prepend(nameOf(p));
    return parts.join(u'/');
}

// What the user sees wrong in `top` and the widgets under it: visible siblings that cover each
// other, and editors narrower than three characters. `aside` are left out.
QStringList layoutFaults(QWidget *top, const QSet<const QWidget *> &aside)
{
    QStringList faults;
    QList<QWidget *> all = top->findChildren<QWidget *>();
    all.prepend(top);
    for (QWidget *parent : std::as_const(all)) {
        // Sub-windows stand over one another by design; a scroll area places its own parts (a
        // grid's footer covers the last pixels of its viewport, and the rows scroll clear of it).
        if (!parent->isVisible() || qobject_cast<QMdiArea *>(parent->parentWidget())
            || qobject_cast<QAbstractScrollArea *>(parent))
            continue;
        QList<QWidget *> shown;
        for (QObject *o : parent->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && !w->isWindow() && w->isVisible() && !aside.contains(w) && !w->geometry().isEmpty())
                shown << w;
        }
        for (int i = 0; i < shown.size(); ++i) {
            for (int j = i + 1; j < shown.size(); ++j) {
                const QRect both = shown[i]->geometry() & shown[j]->geometry();
                if (!both.isEmpty())
                    faults << u"%1 and %2 cover each other (%3x%4 px)"_s.arg(pathOf(shown[i]), nameOf(shown[j]))
                                  .arg(both.width())
                                  .arg(both.height());
            }
        }
    }
    for (QLineEdit *e : top->findChildren<QLineEdit *>()) {
        if (!e->isVisible() || aside.contains(e))
            continue;
        // The text area: the frame, the text margins and the line edit's own two pixels a side.
        const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
        const QMargins m = e->textMargins();
        const int room = e->width() - 2 * frame - m.left() - m.right() - 4;
        const int needed = e->fontMetrics().horizontalAdvance(u"中中中"_s);
        if (room < needed)
            faults << u"%1 shows %2 px of the %3 that three characters need"_s.arg(pathOf(e)).arg(room).arg(needed);
    }
    return faults;
}

// Buttons of the windows that open a dialog.
const QStringList &dialogButtons()
{
    static const QStringList b{u"SpB_Add"_s,       u"SpBt_Add"_s,           u"SpBt_Add_Detail"_s, u"BitBtn_Add"_s, u"SpB_Insert"_s,
                               u"BitBtn_Modify"_s, u"SpBt_Modify"_s,        u"SpBt_Add_ManageFile"_s,
                               u"RzBitBtn_Config"_s, u"RzBitBtn_Print"_s, u"SpBt_ChooseGongYingShang"_s,
                               u"SpBt_ChooseCustomerName"_s, u"SpBt_ChooseManuFacturerName"_s, u"SpBt_ChooseChengPinInfo"_s};
    return b;
}

} // namespace

class TestWindowLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;
    std::unique_ptr<TMain_Form> main;
    QStringList faults;

    mv::Connection &conn() { return db->connection(); }

    QSet<const QWidget *> aside() const
    {
        QSet<const QWidget *> a;
        for (const char *name : {"Image_BackGround", "LabSoftName"})
            if (QWidget *w = main->findChild<QWidget *>(QString::fromLatin1(name)))
                a.insert(w);
        return a;
    }

    // MARVESTA_LAYOUT_SHOTS names a folder that gets a picture of each window and dialog checked.
    void check(QWidget *top, const QString &where)
    {
        if (qEnvironmentVariableIsSet("MARVESTA_LAYOUT_SHOTS"))
            top->grab().save(qEnvironmentVariable("MARVESTA_LAYOUT_SHOTS") + u"/"_s + QString(where).replace(u'/', u'_') + u".png"_s);
        for (const QString &f : layoutFaults(top, aside()))
            faults << where + u": "_s + f;
    }

    // Checks the next dialog once it shows and the dialogs it opens, then leaves it as a user
    // who changes nothing.
    void pushCheck(const QString &where)
    {
        mv::DialogRunner::push([this, where](QDialog *d) {
            QTest::qWait(20);
            const QString here = where + u" → "_s + d->windowTitle();
            check(d, here);
            openDialogsFrom(d, here);
            d->reject();
        });
    }

    // Clicks each button of `w` that opens a dialog, with a category chosen where its tree has one.
    void openDialogsFrom(QWidget *w, const QString &where)
    {
        for (QTreeWidget *tree : w->findChildren<QTreeWidget *>()) {
            QTreeWidgetItem *top = tree->topLevelItem(0);
            if (tree->isVisible() && top && top->childCount() > 0 && tree->currentItem() == top)
                tree->setCurrentItem(top->child(0));
        }
        for (const QString &name : dialogButtons()) {
            auto *b = w->findChild<QAbstractButton *>(name);
            if (!b || !b->isVisible() || !b->isEnabled())
                continue;
            pushCheck(where + u" → "_s + (b->text().isEmpty() ? name : b->text()));
            QTest::mouseClick(b, Qt::LeftButton);
            // A button that showed no dialog leaves its check for none.
            if (mv::DialogRunner::pending() > 0)
                mv::DialogRunner::clear();
            QTest::qWait(20);
        }
    }

private Q_SLOTS:
    void initTestCase_data() { mvtest::addBackendRows(); }

    void initTestCase()
    {
        QFont::insertSubstitution(u"宋体"_s, u"WenQuanYi Zen Hei"_s);
        QFont::insertSubstitution(u"黑体"_s, u"WenQuanYi Zen Hei"_s);
        QFont::insertSubstitution(u"楷体_GB2312"_s, u"WenQuanYi Zen Hei"_s);
        RegisterAccountCommands();
        RegisterReferenceWindows();
        RegisterStockWindows();
        RegisterDocumentWindows();
    }

    void init()
    {
        resetProgramState();
        faults.clear();
        MV_OPEN_TEST_DB(db);
        main = makeMainWindow(*db, false);
        QVERIFY(main->ConnectMain.isOpen());
        if (!DM_Form)
            DM_Form = new TDM_Form();
        // A category in each catalogue, so that its items can be added.
        conn().exec(u"insert into sal_tProductSort (ProductSortKeyID, ProductSortName, Sequence) values ('PS1', '标准件', 1)"_s);
        conn().exec(u"insert into sal_tChengPinSort (ChengPinSortKeyID, ProductSortName, Sequence) values ('CS1', '耕整机械', 1)"_s);
        // A folder of documents, so that the manager opens on its files.
        regtest::insertCategory(conn(), u"Experience_Catalog"_s, 1, 0, u"甲"_s);
        // One record in each register, so that its modify dialog opens.
        for (const QString &kind : {u"ZhengShu"_s, u"BiaoZhun"_s}) {
            regtest::insertCategory(conn(), u"J_"_s + kind + u"Type"_s, 1, 0, u"甲"_s);
            regtest::insertRecord(conn(), kind, 1, 1, u"B-1"_s, u"名一"_s);
        }
        main->resize(main->minimumSize());
        main->show();
        main->Timer_Login->stop();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QCOMPARE(main->size(), QSize(900, 750));
        mv::DialogRunner::push([this](QDialog *d) {
            check(d, u"登录"_s);
            TLogin_Form *f = loginForm(d);
            typeCredentials(f, u"admin"_s, QString());
            clickOk(f);
        });
        main->Timer_LoginTimer();
        QCOMPARE(CurrentOperator.ZhangHao, u"admin"_s);
    }

    void cleanup()
    {
        mv::DialogRunner::clear();
        for (TBase_Form *f : TBase_Form::openForms())
            delete f;
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db.reset();
    }

    void windowsAndDialogsFit_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *c :
             {"BarBt_Pass", "BarBt_WareHousingType", "BarBt_DeliveryType", "BarBt_RetreatLibraryType", "BarBt_WareHouse",
              "BarBt_BalanceMode", "BarBt_ProductColor", "BarBt_MeasureUnit", "BarBtn_GongYingShang", "BarBt_ManuFacturer",
              "BarBt_Customer", "BarBt_ProductionDept", "BarBt_ProductInfo", "BarBt_PeiJianRuKu", "BarBt_PeiJianChuKu",
              "BarBt_PeiJianTuiKu", "BarBt_PeiJianKuCun", "BarBt_ChengPinInfo", "BarBt_ChengPinRuKu", "BarBt_ChengPinChuKu",
              "BarBt_ChengPinTuiKu", "BarBt_ChengPinKuCun", "BarBt_ZhengShuManage", "BarBt_ZhengShuWakenCheck",
              "BarBt_BiaoZhunManage", "BarBt_BiaoZhunWakenCheck", "BarBt_FileManage", "BarBt_PeasantInfo",
              "BarBt_Query_PeasantInfo", "BarBt_ConfigParam", "BarBt_UserManager", "BarBt_about"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void windowsAndDialogsFit()
    {
        QFETCH(QString, command);
        QAction *action = main->command(command);
        QVERIFY2(action, qPrintable(command));
        mv::MessageRecorder messages;
        // A command that opens a dialog has it checked; one that opens a window, the window.
        pushCheck(action->text());
        main->runCommand(command);
        QTest::qWait(50);
        QMdiSubWindow *sub = main->MdiArea->activeSubWindow();
        if (sub && mv::DialogRunner::pending() > 0) {
            mv::DialogRunner::clear();
            check(main.get(), action->text());
            openDialogsFrom(sub, action->text());
        }
        if (!faults.isEmpty())
            QFAIL(qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TestWindowLayout)
#include "tst_window_layout.moc"
