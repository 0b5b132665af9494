/*
 * Drives the sign-in dialog against a test database and checks who gets in, what an account may
 * then use, and how refused, cancelled or failing sign-ins end. A test first queues a handler
 * through mv::DialogRunner or a fixture helper, because the call that opens the dialog comes back
 * only after the dialog is done; the handler types and clicks meanwhile. The outcome is then read
 * from the recorded message boxes, from the globals CurrentOperator and ExitAsk, and from the
 * enabled menus and commands. Those globals outlive a test, so init resets them before it builds a
 * new database and main window.
 */
#include "MainWindowFixture.h"
#include "support/FailureLog.h"

#include "app/Application.h"
#include "app/Commands.h"
#include "app/ShowChildForm.h"
#include "app/Base_MDI_Frm.h"
#include "platform/widgets/Messages.h"

#include <QDate>
#include <QFile>
#include <QMdiArea>
#include <QPointer>

using namespace Qt::StringLiterals;
using namespace mvframe;

namespace {

// These texts are compared in full, punctuation included, so a changed wording in the program has
// to be changed here too.
const QString WrongPassword = u"密码错误，请重新输入！"_s;
const QString EndMessage = u"您登录次数已达到3次，程序将自动关闭！"_s;
const QString ExitQuestion = u"是否确定退出Marvesta？"_s;

// Every command and menu group that a sign-in decides, with the rest fixed.
const QStringList GatedGroups = {u"Bar_JiChu"_s, u"BarSub_PeiJianGuanLi"_s, u"BarSub_ChengPinGuanLi"_s,
                                 u"BarSub_ZhengShuManage"_s, u"BarSub_BiaoZhunManage"_s, u"BarSub_FileManage"_s,
                                 u"BarSub_SubsidyInfo"_s, u"Bar_Manager"_s};

// A bare child window, used to have something open while the user changes.
class OpenWindow : public TBase_MDI_Form {
};
OpenWindow *openWindow = nullptr;

} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private:
    // Declared before main, so that the window is destroyed before the database it works on.
    std::unique_ptr<mvtest::TestDb> db;
    std::unique_ptr<TMain_Form> main;
    QStringList checks; // expiry checks run, in order

    // Picks the commands by the prefix of their object name, which leaves out the BarSub_ and Bar_
    // groups. The list is sorted by character code, capitals first, so BarBt_about comes after
    // BarBt_Login.
    QStringList enabledCommands() const
    {
        QStringList out;
        const auto actions = main->findChildren<QAction *>();
        for (QAction *a : actions)
            if (a->objectName().startsWith(u"BarBt") && a->isEnabled())
                out << a->objectName();
        out.sort();
        return out;
    }
    // The result follows the order of GatedGroups, so expected lists must be written in that order
    // too.
    QStringList enabledGroups() const
    {
        QStringList out;
        for (const QString &g : GatedGroups) {
            QMenu *menu = main->menuGroup(g);
            // The drop-down and its entry in the menu bar each have an enabled state. A difference
            // ends the whole run through qFatal, because QCOMPARE returns without a value and
            // cannot be used in a function that gives back a list.
            if (menu->isEnabled() != menu->menuAction()->isEnabled())
                qFatal("menu bar entry and drop-down of %s disagree", qPrintable(g));
            if (menu->isEnabled())
                out << g;
        }
        return out;
    }
    // Navigation follows the menus: a header is shown with its group, a button with its command.
    void verifyNavigationFollowsMenus() const
    {
        // Six of the eight gated groups are paired with a header; Bar_JiChu and Bar_Manager are
        // not compared here.
        static const QList<QPair<QString, QString>> headers = {
            {u"mxH_PeiJianGuanLi"_s, u"BarSub_PeiJianGuanLi"_s}, {u"mxH_ChengPinGuanLi"_s, u"BarSub_ChengPinGuanLi"_s},
            {u"mxH_ZhengShuManage"_s, u"BarSub_ZhengShuManage"_s}, {u"mxH_BiaoZhunManage"_s, u"BarSub_BiaoZhunManage"_s},
            {u"mxH_FileManage"_s, u"BarSub_FileManage"_s}, {u"mxH_SubsidyInfo"_s, u"BarSub_SubsidyInfo"_s}};
        // A failed comparison leaves only this helper. The calling test is marked as failed but
        // runs on.
        for (const auto &[header, group] : headers)
            QCOMPARE(headerVisible(main.get(), header), main->menuGroup(group)->isEnabled());
        mv::OutlookBar *bar = main->mxOutlookBar_Main;
        for (int h = 0; h < bar->headerCount(); ++h)
            for (int i = 0; i < bar->buttonCount(h); ++i) {
                const QString name = bar->button(h, i)->objectName();
                // Drops the first five characters of the button's name and puts BarBt_ in front of
                // the rest: five characters followed by ProductInfo lead to BarBt_ProductInfo. A
                // new button needs a command named to match.
                QAction *command = main->command(u"BarBt_"_s + name.mid(5));
                QVERIFY2(command, qPrintable(name));
                QCOMPARE(bar->isButtonVisible(h, i), command->isEnabled());
            }
    }

private Q_SLOTS:
    // Qt Test takes rows added here as global data: each test function runs once for each of them,
    // combined with the rows of its own.
    void initTestCase_data() { mvtest::addBackendRows(); }

    void initTestCase()
    {
        // These openers only note that they were called, so the number and order of the checks can
        // be compared. They are registered once and write to the member list, which init empties
        // before each test.
        RegisterCommandOpener(u"CheckCertificateExpiry"_s, [this] { checks << u"certificates"_s; });
        RegisterCommandOpener(u"CheckStandardExpiry"_s, [this] { checks << u"standards"_s; });
    }

    void init()
    {
        resetProgramState();
        checks.clear();
        openWindow = nullptr;
        MV_OPEN_TEST_DB(db);
        // Needs the open database; the two checks below make sure that the window's own connection
        // is open and uses the same backend.
        main = makeMainWindow(*db);
        QVERIFY(main->ConnectMain.isOpen());
        QCOMPARE(main->ConnectMain.backend(), db->backend()); // reached through the settings (or their absence)
    }
    void cleanup()
    {
        // The window and its deferred deletions are dealt with while the database still exists.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db.reset();
        // Drops handlers that no dialog has used, such as the second one in
        // accountListFailureOffersTheWizard after a cancelled wizard. They refer to local
        // variables of a test that is over.
        mv::DialogRunner::clear();
    }

    void nothingIsUsableBeforeSignIn()
    {
        QCOMPARE(enabledGroups(), QStringList());
        // These three stay enabled without a user and are the fixed part of each row in
        // privileges_data.
        QCOMPARE(enabledCommands(), (QStringList{u"BarBt_Exit"_s, u"BarBt_Login"_s, u"BarBt_about"_s}));
        verifyNavigationFollowsMenus();
    }

    void adminWithEmptyPasswordSignsInByKeyboard()
    {
        // Noted in the handler and checked after the dialog is gone, so that a wrong focus does
        // not stop the handler before its second Return.
        bool focusMoved = false;
        mv::DialogRunner::push([&](QDialog *d) {
            TLogin_Form *f = loginForm(d);
            QCOMPARE(f->windowTitle(), u"登录系统"_s);
            QCOMPARE(f->focusWidget(), static_cast<QWidget *>(f->cxLCB_UserName));
            QTest::keyClicks(f->cxLCB_UserName->lineEdit(), u"admin"_s);
            // Return in the account box is expected to move on to the password; in the password
            // box it confirms. Nothing is typed there, as the password is empty.
            QTest::keyClick(f->cxLCB_UserName->lineEdit(), Qt::Key_Return);
            focusMoved = f->focusWidget() == f->cxMaskEdit_Password;
            QTest::keyClick(f->cxMaskEdit_Password, Qt::Key_Return);
        });
        mv::MessageRecorder boxes;
        main->show();
        main->Timer_Login->start();
        // Processes events until both hold, so the timer can fire and the queued handler gets its
        // dialog.
        QTRY_VERIFY(!main->Timer_Login->isActive() && mv::DialogRunner::pending() == 0);
        QVERIFY(focusMoved);
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(CurrentOperator.ZhangHao, u"admin"_s);
        QCOMPARE(main->dxStatusBar_Main->panelText(0), u"操作员：admin"_s);
        // Set by a successful sign-in. It stays false when the sign-in at start-up is cancelled or
        // fails.
        QVERIFY(ExitAsk);
        QVERIFY(main->isVisible());
        QCOMPARE(enabledGroups(), GatedGroups);
        QVERIFY(!enabledCommands().isEmpty());
        const auto actions = main->findChildren<QAction *>();
        for (QAction *a : actions)
            if (a->objectName().startsWith(u"BarBt"))
                QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        verifyNavigationFollowsMenus();
        // The expiry checks follow the sign-in at start-up, in this order.
        QCOMPARE(checks, (QStringList{u"certificates"_s, u"standards"_s}));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QVariant>("state");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // No user is added for this row, so its state goes unused.
        QTest::newRow("unknown account") << u"nobody"_s << QVariant() << u"nobody"_s << u"用户名不正确，请重新输入！"_s;
        // Names must match exactly. Some databases ignore case or trailing blanks when they
        // compare text, so this row and the next would sign in if the query alone decided.
        QTest::newRow("other letter case") << u"zhang"_s << QVariant(0) << u"Zhang"_s << u"用户名不正确，请重新输入！"_s;
        QTest::newRow("trailing blank") << u"zhang"_s << QVariant(0) << u"zhang "_s << u"用户名不正确，请重新输入！"_s;
        QTest::newRow("not authorised") << u"zhang"_s << QVariant(1) << u"zhang"_s << u"该用户未授权,请与管理员联系！"_s;
        QTest::newRow("suspended") << u"zhang"_s << QVariant(2) << u"zhang"_s << u"该用户暂停使用,请与管理员联系！"_s;
    }
    void refusals()
    {
        QFETCH(QString, account);
        QFETCH(QVariant, state);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        if (account != u"nobody")
            addUser(db->connection(), 2, account, u"pw"_s, state, false, {1, 101});
        // Starts at a value other than 0, so a handler that never ran cannot pass as one that
        // counted no failures.
        int failures = -1;
        bool stillOpen = false;
        mv::DialogRunner::push([&](QDialog *d) {
            TLogin_Form *f = loginForm(d);
            for (int i = 0; i < 3; ++i) { // refusals are not counted: three do not end anything
                typeCredentials(f, typed, u"pw"_s);
                clickOk(f);
            }
            // Read before the click on cancel, which closes the dialog.
            stillOpen = f->isVisible();
            failures = f->failureCount();
            QTest::mouseClick(f->GBt_Cancel, Qt::LeftButton);
        });
        mv::MessageRecorder boxes;
        QCOMPARE(RunLoginDialog(), LoginResult::Cancelled);
        QVERIFY(stillOpen);
        // The password typed was the stored one; a refusal for the account or its state leaves the
        // count of wrong passwords at 0.
        QCOMPARE(failures, 0);
        QCOMPARE(boxes.texts(), (QStringList{message, message, message}));
        QCOMPARE(boxes.last().icon, QMessageBox::Warning);
        QCOMPARE(boxes.last().caption, u"Marvesta"_s);
        QCOMPARE(CurrentOperator.ZhangHao, QString());
        QCOMPARE(enabledGroups(), QStringList());
    }

    // Only 1 and 2 refuse: an empty state, 0 and any other number sign in.
    void statesThatSignIn_data()
    {
        QTest::addColumn<QVariant>("state");
        QTest::newRow("empty") << QVariant();
        QTest::newRow("0") << QVariant(0);
        QTest::newRow("another number") << QVariant(5);
    }
    void statesThatSignIn()
    {
        QFETCH(QVariant, state);
        addUser(db->connection(), 2, u"zhang"_s, u"pw"_s, state, false, {1});
        pushSignIn(u"zhang"_s, {u"pw"_s});
        mv::MessageRecorder boxes;
        QCOMPARE(RunLoginDialog(), LoginResult::SignedIn);
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(CurrentOperator.ZhangHao, u"zhang"_s);
        // Grant 1 alone opens Bar_JiChu, which shows that the rights were applied and not just the
        // name taken over.
        QCOMPARE(enabledGroups(), QStringList{u"Bar_JiChu"_s});
    }

    void thirdWrongPasswordEndsTheProgramAtStartUp()
    {
        // The account admin has an empty password here, so all three entries are wrong.
        pushSignIn(u"admin"_s, {u"x"_s, u"y"_s, u"z"_s});
        mv::MessageRecorder boxes;
        main->Timer_LoginTimer();
        // The third failure still gets the ordinary message, and the closing message follows it,
        // which makes four boxes.
        QCOMPARE(boxes.texts(), (QStringList{WrongPassword, WrongPassword, WrongPassword, EndMessage}));
        QVERIFY(!ExitAsk);
        QVERIFY(!main->isVisible()); // closed without the exit question
        QCOMPARE(CurrentOperator.ZhangHao, QString());
        QVERIFY(checks.isEmpty());
    }

    void wrongPasswordClearsTheBoxAndKeepsTheFocus()
    {
        QString left;
        bool focused = false;
        mv::DialogRunner::push([&](QDialog *d) {
            TLogin_Form *f = loginForm(d);
            typeCredentials(f, u"admin"_s, u"bad"_s);
            QTest::keyClick(f->cxMaskEdit_Password, Qt::Key_Return);
            // Text and focus are read after the message box is gone and before Escape closes the
            // dialog.
            left = f->cxMaskEdit_Password->text();
            focused = f->focusWidget() == f->cxMaskEdit_Password;
            QTest::keyClick(f->cxMaskEdit_Password, Qt::Key_Escape);
        });
        mv::MessageRecorder boxes;
        QCOMPARE(RunLoginDialog(), LoginResult::Cancelled);
        QCOMPARE(boxes.texts(), QStringList{WrongPassword});
        QCOMPARE(left, QString());
        QVERIFY(focused);
    }

    void everyWayOutButOkIsACancel_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("取 消") << 0;
        QTest::newRow("Esc in the account box") << 1;
        QTest::newRow("close box") << 2;
    }
    void everyWayOutButOkIsACancel()
    {
        QFETCH(int, how);
        mv::DialogRunner::push([how](QDialog *d) {
            TLogin_Form *f = loginForm(d);
            // These are valid credentials for admin, so a way out that acted like OK would sign in
            // and show up in CurrentOperator.
            typeCredentials(f, u"admin"_s, QString());
            if (how == 0) {
                QTest::mouseClick(f->GBt_Cancel, Qt::LeftButton);
            } else if (how == 1) {
                // The focus is put back into the account box, and the key goes to the line edit
                // inside it, so that Escape is tried there and not in the password box.
                f->cxLCB_UserName->setFocus();
                QTest::keyClick(f->cxLCB_UserName->lineEdit(), Qt::Key_Escape);
            } else {
                f->close();
            }
        });
        mv::MessageRecorder boxes;
        QCOMPARE(RunLoginDialog(), LoginResult::Cancelled);
        QVERIFY(boxes.isEmpty());
        QCOMPARE(CurrentOperator.ZhangHao, QString());
        QVERIFY(!ExitAsk);
        QCOMPARE(enabledGroups(), QStringList());
    }

    void cancelAtStartUpEndsWithoutQuestion()
    {
        pushCancel();
        mv::MessageRecorder boxes;
        // Calls the timer's handler directly, so the whole sign-in is over when the call returns
        // and no waiting is needed.
        main->Timer_LoginTimer();
        QVERIFY(boxes.isEmpty());
        QVERIFY(!main->isVisible());
        QVERIFY(!ExitAsk);
    }

    void privileges_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QList<int>>("grants");
        // True takes BarBt_Pass away: the two rows with false expect that command, the row with
        // true does not.
        QTest::addColumn<bool>("changPass");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("commands");
        const QStringList always = {u"BarBt_Exit"_s, u"BarBt_Login"_s, u"BarBt_about"_s};
        // Admin with a capital is an ordinary account. It gets what 20 and 2002 give, and not
        // BarBt_UserManager or BarBt_HuanYuanShuJu, which admin has even without these two grants.
        QTest::newRow("Admin with 20 and 2002")
            << u"Admin"_s << QList<int>{20, 2002} << false << QStringList{u"Bar_Manager"_s}
            << always + QStringList{u"BarBt_BeiFenShuJu"_s, u"BarBt_Pass"_s};
        // Grant 201 without 2 enables the command while its group stays disabled, so items and
        // groups are decided separately.
        QTest::newRow("item without its group")
            << u"clerk"_s << QList<int>{201} << true << QStringList() << always + QStringList{u"BarBt_ProductInfo"_s};
        // Grants 1, 2 and 7 open the three groups, and the four others enable one command each;
        // BarBt_Pass comes from the false flag. As 20 is missing, 2001 enables its command but
        // leaves Bar_Manager disabled.
        QTest::newRow("group with some items")
            << u"clerk"_s << QList<int>{1, 104, 2, 202, 7, 702, 2001} << false
            << QStringList{u"Bar_JiChu"_s, u"BarSub_PeiJianGuanLi"_s, u"BarSub_SubsidyInfo"_s}
            << always
                   + QStringList{u"BarBt_ConfigParam"_s, u"BarBt_Pass"_s, u"BarBt_PeiJianRuKu"_s, u"BarBt_Query_PeasantInfo"_s,
                                 u"BarBt_WareHouse"_s};
    }
    void privileges()
    {
        QFETCH(QString, account);
        QFETCH(QList<int>, grants);
        QFETCH(bool, changPass);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, commands);
        addUser(db->connection(), 2, account, u"s3cret"_s, 0, changPass, grants);
        pushSignIn(account, {u"s3cret"_s});
        QCOMPARE(RunLoginDialog(), LoginResult::SignedIn);
        QCOMPARE(CurrentOperator.ZhangHao, account);
        QCOMPARE(main->dxStatusBar_Main->panelText(0), u"操作员："_s + account);
        QCOMPARE(enabledGroups(), groups);
        // enabledCommands sorts its result, so the expected list is sorted the same way and the
        // rows may name commands in any order.
        commands.sort();
        QCOMPARE(enabledCommands(), commands);
        verifyNavigationFollowsMenus();
    }

    void adminWithoutTwentyKeepsTheAdminRules()
    {
        // Must run before the sign-in, which is when the rights are read. Afterwards Bar_Manager
        // is still open to admin without grant 20, while BarBt_BeiFenShuJu is lost together with
        // 2002.
        db->connection().exec(u"delete from Staff_Privilege where PARTY_ROLE_ID = 1 and PRIVILEGE_ID in (20, 2002)"_s);
        pushSignIn(u"admin"_s, {QString()});
        QCOMPARE(RunLoginDialog(), LoginResult::SignedIn);
        QVERIFY(main->menuGroup(u"Bar_Manager"_s)->isEnabled());
        QVERIFY(main->command(u"BarBt_UserManager"_s)->isEnabled());
        QVERIFY(!main->command(u"BarBt_BeiFenShuJu"_s)->isEnabled());
        QVERIFY(main->command(u"BarBt_HuanYuanShuJu"_s)->isEnabled());
    }

    void reloginCancelledKeepsUserAndRights()
    {
        pushSignIn(u"admin"_s, {QString()});
        main->Timer_LoginTimer();
        QCOMPARE(CurrentOperator.ZhangHao, u"admin"_s);
        const QStringList before = enabledCommands();
        // Forgets the checks run at start-up, so that the last line of the test sees only those a
        // second sign-in would add.
        checks.clear();

        // Two wrong passwords, then a cancel: nothing changes, and the count starts again.
        pushSignIn(u"admin"_s, {u"x"_s, u"y"_s});
        mv::MessageRecorder boxes;
        main->command(u"BarBt_Login"_s)->trigger();
        QCOMPARE(boxes.texts(), (QStringList{WrongPassword, WrongPassword}));
        QCOMPARE(CurrentOperator.ZhangHao, u"admin"_s);
        QCOMPARE(main->dxStatusBar_Main->panelText(0), u"操作员：admin"_s);
        QCOMPARE(enabledCommands(), before);
        QVERIFY(ExitAsk);
        QVERIFY(main->isVisible());

        boxes.clear();
        // Two wrong passwords, then the right, empty one. If the two failures from the cancelled
        // dialog still counted, x would be the third and end the program.
        pushSignIn(u"admin"_s, {u"x"_s, u"y"_s, QString()});
        main->command(u"BarBt_Login"_s)->trigger();
        QCOMPARE(boxes.texts(), (QStringList{WrongPassword, WrongPassword}));
        QCOMPARE(CurrentOperator.ZhangHao, u"admin"_s);
        QVERIFY(checks.isEmpty()); // the expiry checks belong to the start-up only
    }

    void reloginAsAnotherUserKeepsOpenWindows()
    {
        addUser(db->connection(), 2, u"clerk"_s, u"pw"_s, 0, false, {2, 201});
        pushSignIn(u"admin"_s, {QString()});
        main->Timer_LoginTimer();
        QVERIFY(ShowChildForm(openWindow));
        // A QPointer would turn null if the window were destroyed and another one built in its
        // place.
        QPointer<OpenWindow> window = openWindow;

        pushSignIn(u"clerk"_s, {u"pw"_s});
        main->command(u"BarBt_Login"_s)->trigger();
        QCOMPARE(CurrentOperator.ZhangHao, u"clerk"_s);
        QCOMPARE(main->dxStatusBar_Main->panelText(0), u"操作员：clerk"_s);
        QCOMPARE(enabledGroups(), QStringList{u"BarSub_PeiJianGuanLi"_s});
        // The rights of the former user are taken back, not just added to: clerk has no grant for
        // this command.
        QVERIFY(!main->command(u"BarBt_UserManager"_s)->isEnabled());
        verifyNavigationFollowsMenus();
        QVERIFY(!window.isNull());
        QCOMPARE(main->MdiArea->subWindowList().size(), 1);
    }

    // A database error while signing in reaches the user as the program reports every error;
    // the dialog stays open and what was enabled before stays enabled.
    void databaseErrorWhileSigningIn_data()
    {
        QTest::addColumn<QString>("brokenTable");
        QTest::addColumn<bool>("signedInBefore");
        QTest::newRow("account lookup") << u"Sys_Users"_s << false;
        QTest::newRow("privilege test") << u"Staff_Privilege"_s << false;
        QTest::newRow("privilege test at 重新登录") << u"Staff_Privilege"_s << true;
    }
    void databaseErrorWhileSigningIn()
    {
        QFETCH(QString, brokenTable);
        QFETCH(bool, signedInBefore);
        addUser(db->connection(), 2, u"clerk"_s, u"pw"_s, 0, false, {2, 201});
        if (signedInBefore) {
            pushSignIn(u"admin"_s, {QString()});
            main->Timer_LoginTimer();
            QVERIFY(ExitAsk);
        }
        // Taken before the failure: just the fixed commands when nobody has signed in, the rights
        // of admin in the last row.
        const QStringList groups = enabledGroups();
        const QStringList commands = enabledCommands();
        bool stayedOpen = false;
        mv::MessageRecorder boxes;
        mvtest::FailureLog failures;
        mv::DialogRunner::push([&](QDialog *d) {
            TLogin_Form *f = loginForm(d);
            // The server loses the table once the dialog has listed the accounts.
            db->connection().execRaw(u"alter table "_s + brokenTable + u" rename to Broken_Table"_s);
            // Account and password are right, so only the renamed table can make this sign-in
            // fail.
            typeCredentials(f, u"clerk"_s, u"pw"_s);
            clickOk(f);
            stayedOpen = f->isVisible();
            // The name is put back before the dialog closes, so that later queries and the cleanup
            // find the table again.
            db->connection().execRaw(u"alter table Broken_Table rename to "_s + brokenTable);
            QTest::mouseClick(f->GBt_Cancel, Qt::LeftButton);
        });
        main->command(u"BarBt_Login"_s)->trigger();
        QVERIFY(stayedOpen);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Critical);
        // The box tells what failed; the database's own text goes to the log.
        QCOMPARE(boxes.last().text, u"操作出错！"_s);
        QCOMPARE(failures.lines().size(), 1);
        const QString logged = failures.lines().constFirst();
        // The wording comes from the database and differs between backends, so either table name
        // will do, in any letter case.
        QVERIFY2(logged.contains(u"broken_table"_s, Qt::CaseInsensitive) || logged.contains(brokenTable, Qt::CaseInsensitive),
                 qPrintable(logged));
        QCOMPARE(enabledGroups(), groups);
        QCOMPARE(enabledCommands(), commands);
        // A failed sign-in leaves this flag as it was: false before the first sign-in, true when
        // admin was already signed in.
        QCOMPARE(ExitAsk, signedInBefore);
        QVERIFY(main->isVisible());
    }

    void accountListFailureOffersTheWizard_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("wizard cancelled") << false;
        QTest::newRow("wizard confirmed") << true;
    }
    void accountListFailureOffersTheWizard()
    {
        QFETCH(bool, confirm);
        // With the connection closed, the dialog cannot read its accounts, which is what brings up
        // the wizard.
        mv::ConnectMain().close();
        QStringList shown;
        // The handlers are used in the order they are queued: this one answers the wizard, the
        // next one the sign-in dialog. When the wizard is cancelled, the second is never called
        // and shown holds one name.
        mv::DialogRunner::push([&](QDialog *d) {
            shown << QString::fromLatin1(d->metaObject()->className());
            if (confirm)
                d->accept();
            else
                d->reject();
        });
        // Tells an empty account list, which gives 0, from a dialog that never opened.
        int listed = -1;
        mv::DialogRunner::push([&](QDialog *d) {
            shown << QString::fromLatin1(d->metaObject()->className());
            listed = loginForm(d)->cxLCB_UserName->count();
            QTest::mouseClick(loginForm(d)->GBt_Cancel, Qt::LeftButton);
        });
        mv::MessageRecorder boxes;
        const LoginResult result = RunLoginDialog();
        QCOMPARE(boxes.texts(), QStringList{u"无法连接数据库！"_s});
        QCOMPARE(boxes.last().icon, QMessageBox::Warning);
        QFile log(db->appDir() + u"/log/KorvaneLog"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u".txt"_s);
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The warning is expected in the day's log file as well as in the box.
        QVERIFY(QString::fromUtf8(log.readAll()).contains(u"无法连接数据库！"_s));
        if (confirm) {
            // The sign-in goes on, with an empty account list.
            QCOMPARE(shown, (QStringList{u"TSys_Config_Form"_s, u"TLogin_Form"_s}));
            QCOMPARE(listed, 0);
            QCOMPARE(result, LoginResult::Cancelled);
            QVERIFY(!ApplicationTerminated());
        } else {
            QCOMPARE(shown, QStringList{u"TSys_Config_Form"_s});
            // A cancelled wizard ends the program, unlike a cancelled sign-in dialog, which gives
            // Cancelled.
            QCOMPARE(result, LoginResult::EndProgram);
            QVERIFY(ApplicationTerminated());
        }
    }

    // A sign-in by "重新登录" that ends the program through the wizard (no account list, wizard
    // cancelled) ends it at once, without the exit question, in the running program.
    void reloginEndedByTheWizardEndsWithoutQuestion()
    {
        pushSignIn(u"admin"_s, {QString()});
        main->Timer_LoginTimer();
        QVERIFY(ExitAsk);
        mv::ConnectMain().close();
        QStringList shown;
        mv::DialogRunner::push([&](QDialog *d) {
            shown << QString::fromLatin1(d->metaObject()->className());
            d->reject();
        });
        mv::MessageRecorder boxes;
        boxes.answer(QMessageBox::No); // an exit question would keep the program running
        bool hung = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If the program did not end, exec below would never return. After 60000 ms this sets hung
        // and leaves the loop with code 1, so the test fails instead of blocking the run.
        connect(&watchdog, &QTimer::timeout, this, [&] {
            hung = true;
            QCoreApplication::exit(1);
        });
        watchdog.start(60000);
        // Triggered from inside the running loop, because a request to quit made before exec
        // starts has no effect.
        QTimer::singleShot(0, main.get(), [this] { main->command(u"BarBt_Login"_s)->trigger(); });
        const int code = QCoreApplication::exec();
        QVERIFY(!hung);
        // An ordinary quit gives 0, the watchdog 1.
        QCOMPARE(code, 0);
        QCOMPARE(shown, QStringList{u"TSys_Config_Form"_s});
        QCOMPARE(boxes.texts(), QStringList{u"无法连接数据库！"_s});
        QVERIFY(ApplicationTerminated());
        QVERIFY(!ExitAsk);
        QVERIFY(!main->isVisible());
    }

    void reloginThirdWrongPasswordEndsTheProgram()
    {
        pushSignIn(u"admin"_s, {QString()});
        main->Timer_LoginTimer();
        // With the flag set, closing the window would normally ask first. The third failure has to
        // clear it, so the window closes without ExitQuestion.
        QVERIFY(ExitAsk);
        pushSignIn(u"admin"_s, {u"a"_s, u"b"_s, u"c"_s});
        mv::MessageRecorder boxes;
        main->command(u"BarBt_Login"_s)->trigger();
        QCOMPARE(boxes.texts(), (QStringList{WrongPassword, WrongPassword, WrongPassword, EndMessage}));
        QVERIFY(!boxes.texts().contains(ExitQuestion));
        QVERIFY(!ExitAsk);
        QVERIFY(!main->isVisible());
    }
};

// Written out because QTEST_MAIN would create a plain QApplication; databaseErrorWhileSigningIn
// depends on this one to turn an uncaught error into a message box and a log line.
int main(int argc, char *argv[])
{
    // The program's application object: an error no window catches is reported as in the program.
    MarvestaApplication app(argc, argv);
    QApplication::setApplicationName(u"Marvesta"_s);
    // Created after the application object and so destroyed before it, as the widgets a test holds
    // must not outlive it.
    TestLogin test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_login.moc"
