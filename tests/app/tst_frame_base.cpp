/*
 * Checks what the program's windows inherit from their base classes: the key preview, closing and
 * freeing, modal runs, and the layout of the child, add and query windows. A window shown modeless
 * frees itself after closing by deferred deletion, so tests watch it through a QPointer and call
 * flushDeletes to let the deletion happen. A window run modally stays with its caller. Modal runs
 * block, so their answers are scripts handed over before the run starts; init drops old scripts
 * and turns scripting on.
 */
#include "app/Add_Basal_Frm.h"
#include "app/Base_Frm.h"
#include "app/Base_MDI_Frm.h"
#include "app/Query_Base_Frm.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridFooter.h"
#include "platform/widgets/DialogRunner.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A window that records what its key preview sees and may consume one key.
class ProbeForm : public TBase_Form {
public:
    explicit ProbeForm(QWidget *parent = nullptr) : TBase_Form(parent)
    {
        edit = new QLineEdit(this);
        edit->setObjectName(u"edit"_s);
        edit->setGeometry(10, 10, 200, 24);
    }
    QLineEdit *edit;
    // One entry for each call of the preview, in order, so a key delivered twice shows as two
    // entries.
    QList<int> seen;
    // No Qt key has the value -1, so by default nothing is consumed.
    int consumeKey = -1;
    bool mayClose = true;
    int closeQueries = 0;

protected:
    // Returning true keeps the key from the control that has the focus.
    bool FormKeyDown(QKeyEvent *event) override
    {
        seen << event->key();
        return event->key() == consumeKey;
    }
    // Counts refused queries too, so a test can tell how often closing was asked for.
    bool FormCloseQuery() override
    {
        ++closeQueries;
        return mayClose;
    }
};

// An add dialog as the heirs make one: fields declared, name box bound, then FormCreate.
class NameDialog : public TAdd_Basal_Form {
public:
    NameDialog()
    {
        MT_Info->addField(u"Name"_s, mv::FieldKind::String, 20, u"名称"_s);
        cxDBTxt_Name->bind(MT_Info, u"Name"_s);
        // Comes after the field and the binding; from then on the buffer holds one blank posted
        // record, as addDialogHoldsOneBlankPostedRecord checks.
        FormCreate();
    }
};

// Ends a window as the user can: the close box (0), accept (1) or reject (2).
void endWindow(QDialog *d, int how)
{
    if (how == 0)
        d->close();
    else if (how == 1)
        d->accept();
    else
        d->reject();
}

// Deferred deletions wait for an event loop, and the test body runs none of its own. The null
// receiver delivers them for all objects.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestFrameBase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // A failed test may leave scripts it never used, and the next modal run would take them.
        mv::DialogRunner::clear();
        mv::DialogRunner::setScripted(true);
    }

    void baseLayout()
    {
        auto *f = new ProbeForm;
        QPointer<ProbeForm> guard(f);
        QCOMPARE(f->windowTitle(), u"Base_Form"_s);
        QCOMPARE(f->size(), QSize(292, 223));
        QCOMPARE(f->font().family(), u"宋体"_s);
        QCOMPARE(f->font().pixelSize(), 15);
        QVERIFY(!f->isMdiChild());
        // Never shown or closed, so nothing else frees it.
        delete f;
    }

    void keyPreviewSeesKeysFirst()
    {
        auto *f = new ProbeForm;
        f->consumeKey = Qt::Key_A;
        f->show();
        f->edit->setFocus();
        QTest::keyClicks(f->edit, u"abc"_s);
        // 'a' was taken by the window before the box saw it.
        QCOMPARE(f->edit->text(), u"bc"_s);
        QCOMPARE(f->seen, (QList<int>{Qt::Key_A, Qt::Key_B, Qt::Key_C}));
        delete f;
    }

    void keyPreviewSeesAPropagatedKeyOnce()
    {
        auto *f = new ProbeForm;
        f->show();
        f->edit->setFocus();
        // The line edit leaves F5 to its parents: the window must still see it only once.
        QTest::keyClick(f->edit, Qt::Key_F5);
        // Pressed twice so that dropping a second delivery of one key is told apart from dropping
        // a real second press.
        QTest::keyClick(f->edit, Qt::Key_F5);
        QCOMPARE(f->seen, (QList<int>{Qt::Key_F5, Qt::Key_F5}));
        delete f;
    }

    // In a QDialog a push button is an auto-default button, and a line edit passes Return on to
    // the dialog, which would click it. The base has to prevent that for the main Return key and
    // the keypad's Enter.
    void enterInAnEditorPressesNoButton()
    {
        auto *f = new ProbeForm;
        auto *save = new QPushButton(u"保存"_s, f);
        int clicks = 0;
        connect(save, &QPushButton::clicked, f, [&clicks] { ++clicks; });
        f->show();
        f->edit->setFocus();
        QTest::keyClick(f->edit, Qt::Key_Return);
        QTest::keyClick(f->edit, Qt::Key_Enter);
        QCOMPARE(clicks, 0);
        QVERIFY(f->isVisible());
        delete f;
    }

    // The numbers are those endWindow takes.
    void closingFreesTheWindow_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("close box") << 0;
        QTest::newRow("accept") << 1;
        QTest::newRow("reject") << 2;
    }
    void closingFreesTheWindow()
    {
        QFETCH(int, how);
        QPointer<ProbeForm> f = new ProbeForm;
        f->show();
        endWindow(f, how);
        // Closing takes effect in two steps: the window is marked and leaves the list of open
        // forms at once, but the object lives on until the deferred deletion is delivered.
        QVERIFY(f->isClosing());
        QVERIFY(!TBase_Form::openForms().contains(f.data()));
        flushDeletes();
        QVERIFY(f.isNull());
    }

    // A window run modally is left to the routine that ran it, however the run ended, through
    // the dialog runner as through the window's own exec; shown modeless later, it frees itself.
    void modalRunLeavesTheWindowToItsCaller_data()
    {
        QTest::addColumn<bool>("runner");
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("result");
        // Two ways to run times three ways to end give six rows. The close box counts as a
        // rejection.
        const QList<std::pair<const char *, bool>> paths = {{"runner", true}, {"own exec", false}};
        for (const auto &[path, runner] : paths) {
            QTest::addRow("%s, close box", path) << runner << 0 << int(QDialog::Rejected);
            QTest::addRow("%s, accept", path) << runner << 1 << int(QDialog::Accepted);
            QTest::addRow("%s, reject", path) << runner << 2 << int(QDialog::Rejected);
        }
    }
    void modalRunLeavesTheWindowToItsCaller()
    {
        QFETCH(bool, runner);
        QFETCH(int, how);
        QFETCH(int, result);
        QPointer<ProbeForm> f = new ProbeForm;
        const mv::DialogRunner::Script end = [how](QDialog *d) { endWindow(d, how); };
        int ran;
        if (runner) {
            // The script must be in place before exec, which does not return until the dialog has
            // ended.
            mv::DialogRunner::push(end);
            ran = mv::DialogRunner::exec(f);
        } else {
            // The window's own exec takes no script from the runner, so the answer is set up to
            // arrive inside its event loop.
            mv::DialogRunner::answerInsideLoop(f, end);
            ran = f->exec();
        }
        QCOMPARE(ran, result);
        // Had the modal run asked for a deletion, it would happen here and the next check would
        // find the pointer null.
        flushDeletes();
        QVERIFY(!f.isNull());
        QVERIFY(!f->isVisible());
        QVERIFY(!TBase_Form::openForms().contains(f.data()));
        // Shown again without a modal run, the same object rejoins the open forms and this time
        // frees itself on closing.
        f->show();
        QVERIFY(TBase_Form::openForms().contains(f.data()));
        f->close();
        flushDeletes();
        QVERIFY(f.isNull());
    }

    void refusedCloseKeepsTheWindow()
    {
        QPointer<ProbeForm> f = new ProbeForm;
        f->mayClose = false;
        f->show();
        f->close();
        // Reject has to ask as close does; together they make the two queries counted below.
        f->reject();
        flushDeletes();
        QVERIFY(!f.isNull());
        QVERIFY(f->isVisible());
        QCOMPARE(f->closeQueries, 2);
        f->mayClose = true;
        f->close();
        QCOMPARE(f->closeQueries, 3); // asked once per close
        flushDeletes();
        QVERIFY(f.isNull());
    }

    void mdiBaseLayout()
    {
        // On the stack, and never shown or closed, so the deferred deletion does not come into
        // play.
        TBase_MDI_Form f;
        QCOMPARE(f.windowTitle(), u"Base_MDI_Form"_s);
        QVERIFY(f.isMdiChild());
        QCOMPARE(f.minimumSize(), QSize(600, 500));
        QCOMPARE(f.BarBt_Add_Edit->text(), u"新增"_s);
        QCOMPARE(f.BarBt_Modify_Edit->text(), u"修改"_s);
        QCOMPARE(f.BarBt_Del_Edit->text(), u"删除"_s);
        QCOMPARE(f.BarBt_Del_Edit->toolTip(), u"删除"_s);
        QCOMPARE(f.BarPM_MDI->actions(), (QList<QAction *>{f.BarBt_Add_Edit, f.BarBt_Modify_Edit, f.BarBt_Del_Edit}));
        // The object name equals the member name, so the action can also be found by name.
        QCOMPARE(f.findChild<QAction *>(u"BarBt_Modify_Edit"_s), f.BarBt_Modify_Edit);
    }

    void centring_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("place");
        // Half the difference on each axis: (804 - 798) / 2 = 3, and (728 - 573) / 2 = 77.5, cut
        // to 77.
        QTest::newRow("smaller window") << QSize(804, 728) << QSize(798, 573) << QPoint(3, 77);
        // A window larger than the picture gets negative coordinates: -198 / 2 = -99, and -173 / 2
        // = -86.5, cut to -86.
        QTest::newRow("larger window") << QSize(600, 400) << QSize(798, 573) << QPoint(-99, -86);
        // The differences are -1 and -3. Integer division gives 0 and -1, where rounding down
        // would give -1 and -2.
        QTest::newRow("truncated toward zero") << QSize(99, 97) << QSize(100, 100) << QPoint(0, -1);
        QTest::newRow("same size") << QSize(700, 500) << QSize(700, 500) << QPoint(0, 0);
    }
    void centring()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, window);
        QFETCH(QPoint, place);
        QCOMPARE(TBase_MDI_Form::centredOver(picture, window), place);
    }

    void addDialogHoldsOneBlankPostedRecord()
    {
        auto *d = new NameDialog;
        QCOMPARE(d->size(), QSize(447, 174));
        QCOMPARE(d->RzLab_Name->text(), u"名称："_s);
        QCOMPARE(d->RzBt_Ok->text(), u"保存"_s);
        QCOMPARE(d->RzBt_Cancel->text(), u"取消"_s);
        QCOMPARE(d->MT_Info->recordCount(), 1);
        // Browse means that the record is posted and no edit is pending, so the first keystroke is
        // what starts one.
        QCOMPARE(d->MT_Info->state(), mv::DataSet::State::Browse);
        QVERIFY(d->MT_Info->isNull(u"Name"_s));
        QCOMPARE(d->DS_Info, d->MT_Info);
        delete d;
    }

    void addDialogFocusesTheNameAndCancelWritesNothing()
    {
        QPointer<NameDialog> d = new NameDialog;
        QPointer<mv::MemTable> buffer = d->MT_Info;
        bool focused = false;
        mv::DialogRunner::push([&](QDialog *dlg) {
            auto *form = static_cast<NameDialog *>(dlg);
            focused = form->focusWidget() == form->cxDBTxt_Name;
            QTest::keyClicks(form->cxDBTxt_Name, u"TJ-1"_s);
            // Typing reaches the record at once, without waiting for the focus to leave the box.
            QCOMPARE(form->MT_Info->state(), mv::DataSet::State::Edit);
            QCOMPARE(form->MT_Info->asString(u"Name"_s), u"TJ-1"_s);
            QTest::mouseClick(form->RzBt_Cancel, Qt::LeftButton);
        });
        QCOMPARE(mv::DialogRunner::exec(d), int(QDialog::Rejected));
        QVERIFY(focused);
        // The run leaves the closed window to its caller, which reads it and then frees it.
        flushDeletes();
        QVERIFY(!d.isNull());
        QVERIFY(!d->isVisible());
        QCOMPARE(d->MT_Info->asString(u"Name"_s), u"TJ-1"_s);
        // The modal run left the window to this test, so it is freed by hand.
        delete d.data();
        QVERIFY(buffer.isNull()); // the buffer goes with the dialog
    }

    // The strip below the fields: no line through the buttons, and room below them, in the
    // base's size and in the sizes the catalogue dialogs give it.
    void addDialogButtonStrip_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("base") << QSize(447, 174);
        QTest::newRow("raw material") << QSize(775, 273);
        QTest::newRow("finished product") << QSize(775, 323);
    }
    void addDialogButtonStrip()
    {
        QFETCH(QSize, size);
        NameDialog d;
        d.setFixedSize(size);
        d.show();
        // The picture is taken only after the window is on screen, when its layout has its final
        // sizes.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QImage shot = d.grab().toImage();
        // Mapped to the dialog, because a button's own position is relative to its parent, which
        // may be a panel.
        const QRect ok(d.RzBt_Ok->mapTo(&d, QPoint(0, 0)), d.RzBt_Ok->size());
        const QRect cancel(d.RzBt_Cancel->mapTo(&d, QPoint(0, 0)), d.RzBt_Cancel->size());
        // Between the buttons and left of them, from their top to their bottom, the strip is
        // plain: no line runs through it.
        const qreal scale = qreal(shot.width()) / d.width();
        QStringList marks;
        // Two columns are sampled, midway between the buttons and 20 left of the first. Each pixel
        // is compared with the one at the top of its column, so the strip may have any plain
        // colour.
        for (const int x : {(ok.right() + cancel.left()) / 2, ok.left() - 20}) {
            const QColor plain = shot.pixelColor(int(x * scale), int(ok.top() * scale));
            for (int y = ok.top(); y <= ok.bottom(); ++y)
                if (shot.pixelColor(int(x * scale), int(y * scale)) != plain)
                    marks << u"%1,%2"_s.arg(x).arg(y);
        }
        QVERIFY2(marks.isEmpty(), qPrintable(marks.join(u' ')));
        // The buttons stand clear of the bottom edge, as in the quick-add dialogs.
        QVERIFY2(d.height() - ok.bottom() - 1 >= 10, qPrintable(QString::number(d.height() - ok.bottom() - 1)));
        QCOMPARE(cancel.bottom(), ok.bottom());
    }

    void queryBaseLayout()
    {
        TQuery_Base_Form f;
        QCOMPARE(f.windowTitle(), u"Query_Base_Form"_s);
        QVERIFY(f.isMdiChild());
        QCOMPARE(f.size(), QSize(942, 723));
        QCOMPARE(f.minimumSize(), QSize(600, 500));
        QCOMPARE(f.RzPanel_Top->height(), 120);
        QCOMPARE(f.RzBitBtn_Search->text(), u"执行查询"_s);
        QCOMPARE(f.RzBitBtn_Print->text(), u"打印预览"_s);
        QCOMPARE(f.RzBitBtn_Excel->text(), u"导出Excel"_s);
        // The tab order follows the buttons: search, print, export.
        QCOMPARE(f.RzBitBtn_Search->nextInFocusChain(), f.RzBitBtn_Print);
        QCOMPARE(f.RzBitBtn_Print->nextInFocusChain(), f.RzBitBtn_Excel);
        QVERIFY(f.DBG_BaoBiao->isGridReadOnly());
        QVERIFY(f.DBG_BaoBiao->isFooterVisible());
        QCOMPARE(f.DBG_BaoBiao->dataSet(), f.Query_BaoBiao);
        // The data source and the query are one object, so the grid is bound to the query
        // directly.
        QCOMPARE(f.DS_BaoBiao, f.Query_BaoBiao);
        QCOMPARE(f.DBG_BaoBiao->palette().color(QPalette::Base), QColor(227, 232, 242));
        QVERIFY(f.DBG_BaoBiao->footer()->font().bold());
        // The text stops after "from" and is no complete statement until a table follows.
        QCOMPARE(f.Query_BaoBiao->sql(), u"select * from "_s);
        QCOMPARE(f.RzStatusBar_Query->panelCount(), 2);
        QCOMPARE(f.RzSPane_Info, f.RzStatusBar_Query->panel(0));
        QCOMPARE(f.findChild<QLabel *>(u"RzSPane_Info"_s), f.RzSPane_Info);
    }
};

// Needs a full widget application, as the tests show windows, send keys and read pixels.
QTEST_MAIN(TestFrameBase)
#include "tst_frame_base.moc"
