/*
 * Checks that ShowChildForm keeps one MDI window for a form class, finds and restores it when
 * asked again, and that closing a child frees both the form and its frame. Qt Test calls init
 * before each test, which builds a fresh database folder and a shown main window and sets the form
 * variables to null. The tests hand those variables to ShowChildForm, then read the outcome from
 * them and from the subwindow list of MdiArea. Closed windows are deleted later through the event
 * queue, so flushDeletes has to run before frames are counted.
 */
#include "app/Base_MDI_Frm.h"
#include "app/Main_Frm.h"
#include "app/ShowChildForm.h"
#include "app/Sys_Functions.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/Messages.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class ListForm;
class DerivedListForm;
class OtherForm;

// The callers' form variables, as the command handlers hold them.
ListForm *listForm = nullptr;
DerivedListForm *derivedForm = nullptr;
OtherForm *otherForm = nullptr;

// A list window that notes what its creation handler found in the caller's variable.
class ListForm : public TBase_MDI_Form {
public:
    ListForm()
    {
        setWindowTitle(u"列表"_s);
        seenDuringCreation = listForm;
        // Runs for a DerivedListForm as well, as this is its base constructor, so the count covers
        // both classes.
        ++made;
    }
    static inline ListForm *seenDuringCreation = nullptr;
    static inline int made = 0;
};

// Neither this class nor ListForm declares Q_OBJECT, so metaObject() is the inherited one and only
// C++ type information tells the two apart.
class DerivedListForm : public ListForm {
};

class OtherForm : public TBase_MDI_Form {
};

// Carries out pending deleteLater calls at once. The test bodies do not return to an event loop in
// between, so the closed objects would otherwise still exist when they are checked.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// QMdiSubWindow makes the widget it shows its child, so the frame is the direct parent. The result
// is null for another kind of parent; w itself must not be null.
QMdiSubWindow *frameOf(QWidget *w)
{
    return qobject_cast<QMdiSubWindow *>(w->parentWidget());
}

} // namespace

class TestFrameMdi : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<mvtest::TestAppFolder> folder;
    std::unique_ptr<TMain_Form> main;

    int openFrames() const { return int(main->MdiArea->subWindowList().size()); }

private Q_SLOTS:
    void init()
    {
        mv::DialogRunner::clear();
        mv::DialogRunner::setScripted(true);
        folder = std::make_unique<mvtest::TestAppFolder>();
        // Has to come before the main window is built, since its connection is expected to be open
        // right after the constructor.
        folder->installDefaultDatabase();
        main = std::make_unique<TMain_Form>();
        QVERIFY(main->ConnectMain.isOpen());
        main->resize(1100, 850);
        main->show();
        // Must precede the wait below, which processes events and could let the timer fire.
        main->Timer_Login->stop(); // no sign-in in these tests
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        listForm = nullptr;
        derivedForm = nullptr;
        otherForm = nullptr;
        ListForm::seenDuringCreation = nullptr;
        ListForm::made = 0;
    }
    void cleanup()
    {
        // The window goes first, then the deletions it left behind, then the connection, and the
        // folder last.
        main.reset();
        flushDeletes();
        mv::ConnectMain().close();
        folder.reset();
    }

    void oneWindowPerClass()
    {
        // True means that a window was built, false that an open one was used again.
        QVERIFY(ShowChildForm(listForm));
        QVERIFY(listForm);
        QCOMPARE(ListForm::seenDuringCreation, nullptr); // named only once it is built
        ListForm *first = listForm;
        QCOMPARE(openFrames(), 1);
        QVERIFY(frameOf(first)->isMaximized());
        QCOMPARE(main->MdiArea->activeSubWindow(), frameOf(first));

        QVERIFY(ShowChildForm(otherForm));
        QCOMPARE(main->MdiArea->activeSubWindow(), frameOf(otherForm));

        // The variable forgets the window while it is still open. The call must find it anyway and
        // write it back, so made stays 1 and the frames stay 2.
        listForm = nullptr;
        QVERIFY(!ShowChildForm(listForm));
        QCOMPARE(listForm, first);
        QCOMPARE(ListForm::made, 1);
        QCOMPARE(openFrames(), 2);
        QCOMPARE(main->MdiArea->activeSubWindow(), frameOf(first));
    }

    void aMinimisedWindowIsRestored()
    {
        QVERIFY(ShowChildForm(listForm));
        frameOf(listForm)->showMinimized();
        QVERIFY(frameOf(listForm)->isMinimized());
        QVERIFY(!ShowChildForm(listForm));
        QVERIFY(!frameOf(listForm)->isMinimized());
        QVERIFY(listForm->isVisible());
    }

    void aDerivedClassIsNotItsBase()
    {
        QVERIFY(ShowChildForm(derivedForm));
        QVERIFY(ShowChildForm(listForm)); // the derived window does not count for its base
        QVERIFY(listForm != static_cast<ListForm *>(derivedForm));
        QCOMPARE(openFrames(), 2);
        QVERIFY(!ShowChildForm(derivedForm));
        QCOMPARE(openFrames(), 2);
    }

    void closingFreesAndTheNextOpenBuildsAFreshWindow()
    {
        QVERIFY(ShowChildForm(listForm));
        // QPointers turn null when their object dies, which a plain pointer such as listForm
        // cannot show.
        QPointer<ListForm> first = listForm;
        QPointer<QMdiSubWindow> frame = frameOf(listForm);
        frame->close();
        flushDeletes();
        QVERIFY(first.isNull());
        QVERIFY(frame.isNull());
        QCOMPARE(openFrames(), 0);
        QVERIFY(ShowChildForm(listForm));
        QCOMPARE(ListForm::made, 2);
        QCOMPARE(openFrames(), 1);
    }

    void aWindowClosingItselfTakesItsFrameAlong()
    {
        QVERIFY(ShowChildForm(listForm));
        QPointer<QMdiSubWindow> frame = frameOf(listForm);
        // Closes the form and not the frame; a frame left behind would stay in the area as an
        // empty window.
        listForm->close();
        flushDeletes();
        QVERIFY(frame.isNull());
        QCOMPARE(openFrames(), 0);
        QVERIFY(ShowChildForm(listForm));
    }

    void theOthersStayMaximisedWhenOneCloses_data()
    {
        QTest::addColumn<bool>("byFrame"); // the frame's close box, or the window's own close
        QTest::newRow("close box") << true;
        QTest::newRow("own close") << false;
    }
    void theOthersStayMaximisedWhenOneCloses()
    {
        QFETCH(bool, byFrame);
        QVERIFY(ShowChildForm(listForm));
        QVERIFY(ShowChildForm(otherForm));
        QVERIFY(ShowChildForm(derivedForm));
        QVERIFY(frameOf(derivedForm)->isMaximized());
        if (byFrame)
            frameOf(derivedForm)->close();
        else
            derivedForm->close();
        flushDeletes();
        QCOMPARE(openFrames(), 2);
        // Which of the two remaining windows becomes active is left open; it only has to be
        // maximised.
        QMdiSubWindow *active = main->MdiArea->activeSubWindow();
        QVERIFY(active);
        QVERIFY(active->isMaximized());
        // And again down to the last one.
        active->widget()->close();
        flushDeletes();
        QCOMPARE(openFrames(), 1);
        QVERIFY(main->MdiArea->activeSubWindow());
        QVERIFY(main->MdiArea->activeSubWindow()->isMaximized());
    }

    void aRestoredWindowStandsCentredOverThePicture()
    {
        QVERIFY(ShowChildForm(listForm));
        QMdiSubWindow *frame = frameOf(listForm);
        frame->showNormal();
        const QSize picture = main->Image_BackGround->size();
        QCOMPARE(picture, main->MdiArea->viewport()->size());
        QCOMPARE(frame->pos(), TBase_MDI_Form::centredOver(picture, frame->size()));
        // A frame wider than the picture is not held at the left edge: centring a width of 1200
        // over 1000 would put x at -100.
        QCOMPARE(frame->size().width() > picture.width(), frame->pos().x() < 0);
    }

    void escapeDoesNotCloseAChild()
    {
        QVERIFY(ShowChildForm(listForm));
        QPointer<ListForm> form = listForm;
        QTest::keyClick(form.data(), Qt::Key_Escape);
        flushDeletes();
        // A close would show as a null pointer if the form was deleted, or as a hidden form if it
        // was not, so both are checked.
        QVERIFY(!form.isNull());
        QVERIFY(form->isVisible());
    }
};

QTEST_MAIN(TestFrameMdi)
#include "tst_frame_mdi.moc"
