/*
 * Drives the user list and the user editor with simulated mouse and keyboard input, then checks
 * the stored accounts, the grants and what a sign-in allows. A test queues one script for each
 * dialog it expects with mv::DialogRunner, opens the list, and looks at the database once the
 * dialogs have closed. An editor opens from inside the list's script, so its own script finishes
 * before the next line of the list script runs. Message boxes go to an mv::MessageRecorder, which
 * has to exist, with its answers queued in order, before the step that raises them. The
 * connection, the script queue and CurrentOperator are shared by the whole program, so init() and
 * cleanup() put them in order around each test.
 */
#include "MainWindowFixture.h"
#include "app/AccountsCommands.h"
#include "app/Add_User_Frm.h"
#include "app/Commands.h"
#include "app/Sys_UserManager_Frm.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/Messages.h"
#include "support/FailureLog.h"
#include "support/UserInput.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QInputMethodEvent>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidgetItem>

using namespace Qt::StringLiterals;

namespace {

using Script = std::function<void(QDialog *)>;

// Stops the program on a wrong dialog: the QVERIFY macros leave with a plain return, which does
// not fit a function that must return a pointer. Callers can therefore use the result without a
// null check.
TSys_UserManager_Form *userList(QDialog *d)
{
    auto *f = qobject_cast<TSys_UserManager_Form *>(d);
    if (!f)
        qFatal("the dialog shown is not the user list");
    return f;
}

// Fails as hard as userList(). With scripts queued in the wrong order, the editor's script would
// meet the list here and end the run at once.
TAdd_User_Form *userEditor(QDialog *d)
{
    auto *f = qobject_cast<TAdd_User_Form *>(d);
    if (!f)
        qFatal("the dialog shown is not the user editor");
    return f;
}

// Replaces the text of a box as a user does: select all, delete, type.
void retype(QLineEdit *edit, const QString &text)
{
    // The box is emptied first, so the result is the new text alone: "zhang" retyped as "zhangsan"
    // does not become a mix of both.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    mvtest::typeWithInputMethod(edit, text);
}

// Sends a press and a release to the widget itself, so a disabled button ignores it as it would
// for a user.
void click(QAbstractButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// Clicks the grid row of an account.
void selectAccount(TSys_UserManager_Form *m, const QString &account)
{
    // The account is looked up in the data set but clicked in the grid, which relies on record r
    // being shown as grid row r. The QCOMPARE after the click proves that the grid moved the data
    // set's current record to that account; the buttons of the list act on this record.
    mv::DataSet *ds = m->DSet_Users;
    const int field = ds->fieldIndex(u"UserZhangHao"_s);
    for (int r = 0; r < ds->recordCount(); ++r) {
        if (ds->value(r, field).toString() == account) {
            const QRect cell = m->DBG_Users->visualRect(m->DBG_Users->model()->index(r, 0));
            // visualRect() gives viewport coordinates, so the click has to go to the viewport;
            // sent to the grid itself, the point would be shifted by the header and the frame.
            QTest::mouseClick(m->DBG_Users->viewport(), Qt::LeftButton, {}, cell.center());
            QCOMPARE(ds->asString(u"UserZhangHao"_s), account);
            return;
        }
    }
    QFAIL(qPrintable(u"no row for "_s + account));
}

// Finds a node by the id kept in its data, not by its caption. The result is null when the tree
// has no such id; tickPrivileges() checks for that before it uses the node.
QTreeWidgetItem *privilegeNode(TAdd_User_Form *f, int id)
{
    for (QTreeWidgetItem *item : f->RzCT_Privilege->allNodes())
        if (TPrivilegeTreeFill::nodeData(item).ID == id)
            return item;
    return nullptr;
}

// Opens the page "用户权限" by its tab and ticks the privileges with Space.
void tickPrivileges(TAdd_User_Form *f, const QList<int> &ids)
{
    // The tab is found through the page's index, so the click still lands on the right one if the
    // pages are reordered. The page must be open before the tree can take the key presses below.
    QTabBar *bar = f->RzPC_UserInfo->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(f->RzPC_UserInfo->indexOf(f->TabSheet1)).center());
    QCOMPARE(f->RzPC_UserInfo->currentWidget(), f->TabSheet1);
    // Changing the page opens every branch of the tree.
    for (QTreeWidgetItem *item : f->RzCT_Privilege->allNodes())
        QVERIFY(item->childCount() == 0 || item->isExpanded());
    // Space acts on the tree's current item, so focus and current item are set anew for each id.
    // Callers pass ids that are not ticked yet.
    for (int id : ids) {
        QTreeWidgetItem *item = privilegeNode(f, id);
        QVERIFY(item);
        f->RzCT_Privilege->setFocus();
        f->RzCT_Privilege->setCurrentItem(item);
        QTest::keyClick(f->RzCT_Privilege, Qt::Key_Space);
    }
}

// Reads one account straight from the table, past the dialogs. An unknown account gives an empty
// map, which tests use as proof that nothing was stored.
QVariantMap userRow(const QString &account)
{
    QVariantMap out;
    QSqlQuery q = mv::ConnectMain().run(u"select * from Sys_Users where UserZhangHao = :a"_s, {{u"a"_s, account}});
    if (!q.next())
        return out;
    const QSqlRecord rec = q.record();
    // Column names are put in lower case because PostgreSQL folds unquoted names while SQLite
    // reports them as declared. Look values up with lower-case keys such as "userid"; any other
    // spelling finds nothing.
    for (int i = 0; i < rec.count(); ++i)
        out.insert(rec.fieldName(i).toLower(), q.value(i));
    return out;
}

// Counts the administrator too, which a new database already holds: after one addUser() the result
// is 2.
int userCount()
{
    return mv::ConnectMain().scalar(u"select count(*) from Sys_Users"_s).toInt();
}

using mvframe::grantsOf;

// The commands gated by a privilege id (menu items; the groups follow from them).
const QList<QPair<int, const char *>> kGatedCommands{
    {101, "BarBt_WareHousingType"}, {102, "BarBt_DeliveryType"}, {103, "BarBt_RetreatLibraryType"},
    {104, "BarBt_WareHouse"},       {105, "BarBt_BalanceMode"},  {106, "BarBt_ProductColor"},
    {107, "BarBt_MeasureUnit"},     {108, "BarBtn_GongYingShang"}, {109, "BarBt_ManuFacturer"},
    {110, "BarBt_Customer"},        {111, "BarBt_ProductionDept"}, {201, "BarBt_ProductInfo"},
    {202, "BarBt_PeiJianRuKu"},     {203, "BarBt_PeiJianChuKu"}, {204, "BarBt_PeiJianTuiKu"},
    {205, "BarBt_PeiJianKuCun"},    {301, "BarBt_ChengPinInfo"}, {302, "BarBt_ChengPinRuKu"},
    {303, "BarBt_ChengPinChuKu"},   {304, "BarBt_ChengPinTuiKu"}, {305, "BarBt_ChengPinKuCun"},
    {401, "BarBt_ZhengShuManage"},  {402, "BarBt_ZhengShuWakenCheck"}, {501, "BarBt_BiaoZhunManage"},
    {502, "BarBt_BiaoZhunWakenCheck"}, {601, "BarBt_FileManage"}, {701, "BarBt_PeasantInfo"},
    {702, "BarBt_Query_PeasantInfo"}, {2001, "BarBt_ConfigParam"}, {2002, "BarBt_BeiFenShuJu"},
    {2003, "BarBt_HuanYuanShuJu"}};

} // namespace

// Owns the database of the running test. A failing check inside a dialog script leaves that script
// only; the rest of the test function still runs, so later checks may fail as a consequence of the
// first.
class TestAccountsUsers : public QObject {
    Q_OBJECT
    std::unique_ptr<mvtest::TestDb> db;

    // Runs the user list with `list` as the user's actions; `editors` script the editors it opens.
    void runUserList(const Script &list, const QList<Script> &editors = {})
    {
        // Tells that the list really came up. It turns true even when a check in the script
        // failed, because such a check returns from `list` and not from the lambda around it.
        bool ran = false;
        // The lambda refers to `list` and `ran`, which live only as long as this call, so it has
        // to be used up before runUserList() returns.
        mv::DialogRunner::push([&](QDialog *d) {
            list(d);
            ran = true;
        });
        // The editors' scripts go in after the list's, because the list is the first dialog to
        // open. With several editors, their order here must match the order in which the list
        // script opens them.
        for (const Script &e : editors)
            mv::DialogRunner::push(e);
        // Returns when the list has been closed, so the checks below see the finished result.
        ShowUserManager();
        QVERIFY(ran);
        // A script left in the queue means that an expected editor never opened, for example
        // because a click had no effect.
        QCOMPARE(mv::DialogRunner::pending(), 0);
    }

    // Signs in on a fresh main window; returns the window (null when the sign-in failed).
    std::unique_ptr<TMain_Form> signIn(const QString &account, const QString &password, mv::MessageRecorder &rec)
    {
        // The sign-in script is queued before the login handler runs, since that handler shows the
        // dialog which uses it.
        auto main = mvframe::makeMainWindow(*db);
        mvframe::pushSignIn(account, {password});
        main->BarBt_LoginClick();
        // Success takes both the right operator and an empty recorder. Call this with no messages
        // left in `rec`: an older one makes a good sign-in look failed.
        if (CurrentOperator.ZhangHao != account || !rec.isEmpty())
            return nullptr;
        return main;
    }

    // Stores an account without the editor, so that a test can start from a state of its choice.
    // The state is 0 for in use, 1 for not authorised and 2 for suspended, the same order as the
    // items of the state chooser.
    void addUser(int id, const QString &account, const QString &password, int state, const QList<int> &grants)
    {
        mvframe::addUser(mv::ConnectMain(), id, account, password, state, false, grants);
    }

    // Makes the database refuse one kind of statement on one table, so that error paths can be
    // tested with a real database error. Insert the test's own rows first if the trigger covers
    // inserts on their table. The trigger name is fixed, so a database can take only one of them.
    void installFailingTrigger(const QString &table, const QString &when)
    {
        mv::Connection &c = mv::ConnectMain();
        if (db->backend() == mv::Backend::SQLite) {
            c.execRaw(u"create trigger refuse_it before "_s + when + u" on "_s + table
                      + u" begin select raise(abort, 'refused by the test'); end"_s);
        } else {
            // PostgreSQL triggers have no body of their own, so the function has to be created
            // before the trigger that calls it. Both variants fire per row: a statement that
            // touches no row is not refused.
            c.execRaw(u"create function refuse_it() returns trigger as $$ begin raise exception 'refused by the test'; "
                      u"end $$ language plpgsql"_s);
            c.execRaw(u"create trigger refuse_it before "_s + when + u" on "_s + table
                      + u" for each row execute function refuse_it()"_s);
        }
    }

    // Gives an empty string when the file cannot be opened, so that a search for the expected text
    // fails as an ordinary check.
    QString todaysLog() const
    {
        QFile f(db->appDir() + u"/log/KorvaneLog"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u".txt"_s);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private Q_SLOTS:
    // This is Qt Test's global data table: each test function runs once per backend row, combined
    // with each row of its own table if it has one.
    void initTestCase_data() { mvtest::addBackendRows(); }
    void init()
    {
        // Each run gets a new database. That is why the tests can all use id 7, expect id 2 for
        // the first account added, and create a trigger of the same name.
        MV_OPEN_TEST_DB(db);
        mvframe::resetProgramState();
    }
    void cleanup()
    {
        // Qt Test calls this after failed tests as well. Scripts left in the queue refer to
        // variables of a test function that has ended, and would otherwise be run on the next
        // test's first dialog.
        mv::DialogRunner::clear();
        db.reset();
    }

    // Follows one account from the editor through the table to the main window. The click on
    // SpBt_Add returns only after the editor's script has saved, so the list script can select
    // "wang" right after it.
    void addedUserSignsInWithExactlyTheGrantedRights()
    {
        mv::MessageRecorder rec;
        runUserList(
            [](QDialog *d) {
                TSys_UserManager_Form *m = userList(d);
                QCOMPARE(m->windowTitle(), u"用户管理"_s);
                QCOMPARE(m->size(), QSize(792, 573));
                click(m->SpBt_Add);
                // The new row is in the list, with its state name.
                selectAccount(m, u"wang"_s);
                QCOMPARE(m->DSet_Users->asString(u"UserStateName"_s), u"使用中"_s);
                const int stateColumn = m->DBG_Users->columnOf(u"UserStateName"_s);
                // The first check reads the data set, this one what the grid displays. recNo()
                // serves directly as the model row, so both count from zero.
                QCOMPARE(m->DBG_Users->model()->index(m->DSet_Users->recNo(), stateColumn).data().toString(),
                         u"使用中"_s);
                click(m->SpBt_Close);
            },
            {[](QDialog *d) {
                TAdd_User_Form *f = userEditor(d);
                QCOMPARE(f->windowTitle(), u"\"添加\"用户"_s);
                QCOMPARE(f->RzPC_UserInfo->currentWidget(), f->TabSheet_Edit);
                QVERIFY(!f->cxDBLCB_UserSetID->isVisible());
                QCOMPARE(f->cxCb_UserState->currentText(), u"使用中"_s);
                mvtest::typeWithInputMethod(f->cxDBEd_UserZhangHao, u"wang"_s);
                mvtest::typeWithInputMethod(f->cxDBEd_UserPass, u"mima-1"_s);
                mvtest::typeWithInputMethod(f->cxDBEd_UserPass_QR, u"mima-1"_s);
                // The blanks around the name are typed on purpose: the row is expected to hold the
                // name without them.
                mvtest::typeWithInputMethod(f->cxDBEd_UserName, u" 王五 "_s);
                f->cxDBCb_Sex->setFocus();
                // The chooser starts with nothing selected, so one Down picks its first item, 男.
                // Were the first item preset, the stored value would be 女.
                QTest::keyClick(f->cxDBCb_Sex, Qt::Key_Down);
                mvtest::typeWithInputMethod(f->cxDBEd_Dept, u"销售部"_s);
                mvtest::typeWithInputMethod(f->cxDBEd_Duty, u"经理"_s);
                mvtest::typeWithInputMethod(f->cxDBEd_E_mail, u"wang@example.com"_s);
                // The two ids come from different branches of the tree, so the saved grants must
                // show the ancestors of both.
                tickPrivileges(f, {201, 2002});
                click(f->btnOK);
            }});
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));

        const QVariantMap row = userRow(u"wang"_s);
        // The new database holds only the administrator, so the first account added gets id 2.
        // grantsOf(2) below depends on this.
        QCOMPARE(row.value(u"userid"_s).toInt(), 2);
        QCOMPARE(row.value(u"username"_s).toString(), u"王五"_s);
        QCOMPARE(row.value(u"sex"_s).toString(), u"男"_s);
        QCOMPARE(row.value(u"dept"_s).toString(), u"销售部"_s);
        QCOMPARE(row.value(u"duty"_s).toString(), u"经理"_s);
        QCOMPARE(row.value(u"e_mail"_s).toString(), u"wang@example.com"_s);
        QCOMPARE(row.value(u"userstate"_s).toInt(), 0);
        QVERIFY(!row.value(u"changpass"_s).toBool());
        // The salt differs from save to save, so the hash cannot be compared with a fixed value.
        // The checks cover its format and that the typed password does not appear in it; the
        // sign-in below proves that it matches.
        const QString stored = row.value(u"userpass"_s).toString();
        QVERIFY(stored.startsWith(u"$argon2id$"_s));
        QVERIFY(!stored.contains(u"mima-1"_s));
        // Ticking 201 and 2002 also stores their partly ticked ancestors 2 and 20.
        QCOMPARE(grantsOf(2), (QList<int>{2, 20, 201, 2002}));

        std::unique_ptr<TMain_Form> main = signIn(u"wang"_s, u"mima-1"_s, rec);
        QVERIFY2(main, qPrintable(rec.texts().join(u'|')));
        const QList<int> granted = grantsOf(2);
        // Checks both directions: a granted command must be enabled and any other one disabled.
        // With 201 granted, BarBt_ProductInfo is open while BarBt_PeiJianRuKu, id 202, stays shut.
        // The command's name is printed on failure.
        for (const auto &[id, name] : kGatedCommands)
            QVERIFY2(main->command(QString::fromLatin1(name))->isEnabled() == granted.contains(id), name);
        // One granted command is enough to open its group; a group in which nothing was granted
        // stays disabled.
        QVERIFY(main->menuGroup(u"BarSub_PeiJianGuanLi"_s)->isEnabled());
        QVERIFY(main->menuGroup(u"Bar_Manager"_s)->isEnabled());
        QVERIFY(!main->menuGroup(u"Bar_JiChu"_s)->isEnabled());
        QVERIFY(!main->menuGroup(u"BarSub_ChengPinGuanLi"_s)->isEnabled());
        // Neither this command nor BarBt_Pass has an id in kGatedCommands, so their states do not
        // come from the grants: user management is closed to this account, changing the password
        // is open to it.
        QVERIFY(!main->command(u"BarBt_UserManager"_s)->isEnabled());
        QVERIFY(main->command(u"BarBt_Pass"_s)->isEnabled());
        QVERIFY(mvframe::buttonVisible(main.get(), u"mxBt_ProductInfo"_s));
        QVERIFY(!mvframe::buttonVisible(main.get(), u"mxBt_PeiJianRuKu"_s));
    }

    // Each row breaks a single rule. The account rows leave both password boxes alone, and the
    // password rows use an account that is still free, so just one message can appear.
    void refusedInput_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("fromRightsPage");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("blank account") << u"   "_s << QString() << QString() << false
                                       << u"登录名不能为空，请输入登录名！"_s << u"cxDBEd_UserZhangHao"_s;
        QTest::newRow("duplicate account") << u"admin"_s << QString() << QString() << false
                                           << u"已有相同登录名，请重新输入！"_s << u"cxDBEd_UserZhangHao"_s;
        // " zhang " equals the existing "zhang" once trimmed. Starting from the rights page also
        // shows that the editor turns back to the page of the faulty field.
        QTest::newRow("duplicate with blanks, from the rights page")
            << u" zhang "_s << QString() << QString() << true << u"已有相同登录名，请重新输入！"_s
            << u"cxDBEd_UserZhangHao"_s;
        QTest::newRow("unequal passwords") << u"zhao"_s << u"abc"_s << u"abd"_s << false
                                           << u"确认密码错误，请重新确认或输入新密码！"_s << u"cxDBEd_UserPass_QR"_s;
        // The confirmation is compared even when the password box is empty; otherwise a password
        // typed only into the second box would be lost without a word.
        QTest::newRow("only the confirmation") << u"zhao"_s << QString() << u"abc"_s << true
                                               << u"确认密码错误，请重新确认或输入新密码！"_s << u"cxDBEd_UserPass_QR"_s;
    }

    // A refused save must show one warning, keep the editor open with the cursor in the faulty
    // field, and store nothing.
    void refusedInput()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(bool, fromRightsPage);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // Gives the duplicate rows an account to collide with. With 7 as the highest id, a wrongly
        // saved account would get 8, which is the id checked at the end.
        addUser(7, u"zhang"_s, u"x"_s, 0, {});
        const int before = userCount();
        mv::MessageRecorder rec;
        // Answers are used in the order given: Ok closes the warning, the next one belongs to the
        // question raised by Escape.
        rec.answer(QMessageBox::Ok);
        rec.answer(QMessageBox::No); // the close question afterwards: do not save
        runUserList([](QDialog *d) { click(userList(d)->SpBt_Add); },
                    {[&](QDialog *d) {
                        TAdd_User_Form *f = userEditor(d);
                        f->activateWindow();
                        mvtest::typeWithInputMethod(f->cxDBEd_UserZhangHao, account);
                        mvtest::typeWithInputMethod(f->cxDBEd_UserPass, password);
                        mvtest::typeWithInputMethod(f->cxDBEd_UserPass_QR, confirmation);
                        if (fromRightsPage)
                            tickPrivileges(f, {201});
                        click(f->btnOK);
                        // Checked inside the script, while the warning is still the only box
                        // recorded; the close question adds a second text later.
                        QCOMPARE(rec.texts(), QStringList{message});
                        QCOMPARE(rec.last().icon, QMessageBox::Warning);
                        QCOMPARE(rec.last().caption, u"Marvesta"_s);
                        QVERIFY(f->isVisible());
                        QCOMPARE(f->RzPC_UserInfo->currentWidget(), f->TabSheet_Edit);
                        // The dialog's own focusWidget() keeps the last child given the focus, so
                        // this check does not depend on the window being active.
                        QCOMPARE(f->focusWidget()->objectName(), focus);
                        QTest::keyClick(f, Qt::Key_Escape);
                        QVERIFY(!f->isVisible());
                    }});
        QCOMPARE(rec.count(), 2);
        QCOMPARE(rec.texts().at(1), u"数据没有保存，保存数据？"_s);
        QCOMPARE(userCount(), before);
        QVERIFY(grantsOf(8).isEmpty());
    }

    // The duplicate check compares letter case, so "Admin" may be added next to "admin". Compare
    // administratorIsProtectedInAnyLetterCase(), where the protection ignores case.
    void accountsDifferingInLetterCaseAreDistinct()
    {
        mv::MessageRecorder rec;
        runUserList([](QDialog *d) { click(userList(d)->SpBt_Add); },
                    {[](QDialog *d) {
                        TAdd_User_Form *f = userEditor(d);
                        mvtest::typeWithInputMethod(f->cxDBEd_UserZhangHao, u"Admin"_s);
                        click(f->btnOK);
                    }});
        QVERIFY(rec.isEmpty());
        QCOMPARE(userRow(u"Admin"_s).value(u"userid"_s).toInt(), 2);
        // Saved with both password boxes empty: the empty password signs in.
        QVERIFY(VerifyUserPassword(QString(), userRow(u"Admin"_s).value(u"userpass"_s).toString()));
    }

    // A row without a new password leaves both password boxes untouched, which must keep the
    // stored one. The row with the same name makes sure that the duplicate check does not count
    // the account being edited as its own duplicate.
    void editingKeepsOrReplacesThePassword_data()
    {
        QTest::addColumn<QString>("newAccount");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("signInPassword");
        QTest::addColumn<QString>("refusedPassword");
        QTest::newRow("renamed, password kept") << u"zhangsan"_s << QString() << u"old-secret"_s << u""_s;
        QTest::newRow("same name, password kept") << u"zhang"_s << QString() << u"old-secret"_s << u""_s;
        QTest::newRow("renamed, new password") << u"zhangsan"_s << u"new-secret"_s << u"new-secret"_s
                                               << u"old-secret"_s;
    }

    // Edits account 7 and then signs in with it, since an equal or changed hash alone does not
    // show that the password works under the new name.
    void editingKeepsOrReplacesThePassword()
    {
        QFETCH(QString, newAccount);
        QFETCH(QString, newPassword);
        QFETCH(QString, signInPassword);
        QFETCH(QString, refusedPassword);
        addUser(7, u"zhang"_s, u"old-secret"_s, 2, {2, 201});
        // Taken before the edit, to tell afterwards whether the stored hash was written anew.
        const QString oldHash = userRow(u"zhang"_s).value(u"userpass"_s).toString();
        mv::MessageRecorder rec;
        runUserList(
            [](QDialog *d) {
                TSys_UserManager_Form *m = userList(d);
                selectAccount(m, u"zhang"_s);
                click(m->SpBt_Edit);
                click(m->SpBt_Close);
            },
            {[&](QDialog *d) {
                TAdd_User_Form *f = userEditor(d);
                QCOMPARE(f->cxDBEd_UserZhangHao->text(), u"zhang"_s);
                QVERIFY(f->cxDBEd_UserZhangHao->isEnabled());
                // The boxes open empty because a hash cannot be turned back into its password;
                // left empty, they mean "no change".
                QVERIFY(f->cxDBEd_UserPass->text().isEmpty());
                QVERIFY(f->cxDBEd_UserPass_QR->text().isEmpty());
                QCOMPARE(f->cxCb_UserState->currentText(), u"暂停使用"_s);
                // A granted leaf comes back ticked. Its ancestor 2 is stored as well but shows as
                // partly ticked, because not all of its branch is granted.
                QCOMPARE(mv::CheckTree::state(privilegeNode(f, 201)), Qt::Checked);
                QCOMPARE(mv::CheckTree::state(privilegeNode(f, 2)), Qt::PartiallyChecked);
                if (newAccount != u"zhang")
                    retype(f->cxDBEd_UserZhangHao, newAccount);
                mvtest::typeWithInputMethod(f->cxDBEd_UserPass, newPassword);
                mvtest::typeWithInputMethod(f->cxDBEd_UserPass_QR, newPassword);
                mvtest::typeWithInputMethod(f->cxDBEd_Dept, u"质检部"_s);
                click(f->btnOK);
            }});
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        const QVariantMap row = userRow(newAccount);
        QCOMPARE(row.value(u"userid"_s).toInt(), 7);
        QCOMPARE(row.value(u"dept"_s).toString(), u"质检部"_s);
        QCOMPARE(row.value(u"userstate"_s).toInt(), 2); // untouched state chooser keeps the state
        // Compares two truth values, so it fails both if a kept password was hashed again and if a
        // new one was not stored.
        QCOMPARE(row.value(u"userpass"_s).toString() == oldHash, newPassword.isEmpty());
        // Grants belong to the id, not to the name, so renaming the account must leave them as
        // they were.
        QCOMPARE(grantsOf(7), (QList<int>{2, 201}));

        // Back in use, the account signs in under its (new) name.
        mv::ConnectMain().exec(u"update Sys_Users set UserState = 0 where UserID = 7"_s);
        // Only a changed password has an old one to refuse. The account must be in use by now, or
        // the suspension message would come instead of the one about the password.
        if (!refusedPassword.isEmpty()) {
            auto main = mvframe::makeMainWindow(*db);
            mvframe::pushSignIn(newAccount, {refusedPassword});
            main->BarBt_LoginClick();
            // value(0) yields an empty string when no box appeared, so the check fails normally
            // instead of indexing past the end.
            QCOMPARE(rec.texts().value(0), u"密码错误，请重新输入！"_s);
            // signIn() takes any recorded message as a failure, so the expected one has to go
            // first.
            rec.clear();
        }
        std::unique_ptr<TMain_Form> main = signIn(newAccount, signInPassword, rec);
        QVERIFY2(main, qPrintable(rec.texts().join(u'|')));
        QVERIFY(main->command(u"BarBt_ProductInfo"_s)->isEnabled());
    }

    // `button` holds an object name for findChild(). `signInMessage` is empty where the new state
    // lets the account sign in.
    void stateButtons_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("newState");
        QTest::addColumn<QString>("stateName");
        QTest::addColumn<QString>("signInMessage");
        QTest::newRow("suspend") << 0 << u"SpBt_Stop"_s << 2 << u"暂停使用"_s
                                 << u"该用户暂停使用,请与管理员联系！"_s;
        QTest::newRow("resume") << 2 << u"SpBt_HuiFu"_s << 0 << u"使用中"_s << QString();
        QTest::newRow("authorise") << 1 << u"SpBt_ShouQuan"_s << 0 << u"使用中"_s << QString();
    }

    // Checks the buttons before and after a change of state, then the stored number, then its
    // effect on signing in. For "suspend", the state goes from 0 to 2, so 暂停 is disabled and 恢复
    // enabled after the click.
    void stateButtons()
    {
        QFETCH(int, state);
        QFETCH(QString, button);
        QFETCH(int, newState);
        QFETCH(QString, stateName);
        QFETCH(QString, signInMessage);
        // Which of 删除, 授权, 暂停, 恢复 each state allows.
        const QMap<int, QList<bool>> allowed{{0, {true, false, true, false}},
                                             {1, {true, true, false, false}},
                                             {2, {true, false, false, true}}};
        addUser(7, u"zhang"_s, u"pw"_s, state, {201});
        mv::MessageRecorder rec;
        runUserList([&](QDialog *d) {
            TSys_UserManager_Form *m = userList(d);
            selectAccount(m, u"zhang"_s);
            // The order here must match the columns of `allowed`: delete, authorise, suspend,
            // resume.
            const QList<QToolButton *> four{m->SpBt_Del, m->SpBt_ShouQuan, m->SpBt_Stop, m->SpBt_HuiFu};
            for (int i = 0; i < 4; ++i)
                QCOMPARE(four[i]->isEnabled(), allowed[state][i]);
            // The click must also refresh the selected record and the buttons at once; the list is
            // not reopened in between.
            click(m->findChild<QToolButton *>(button));
            QCOMPARE(m->DSet_Users->asString(u"UserStateName"_s), stateName);
            for (int i = 0; i < 4; ++i)
                QCOMPARE(four[i]->isEnabled(), allowed[newState][i]);
            click(m->SpBt_Close);
        });
        QVERIFY(rec.isEmpty());
        QCOMPARE(userRow(u"zhang"_s).value(u"userstate"_s).toInt(), newState);

        auto main = mvframe::makeMainWindow(*db);
        mvframe::pushSignIn(u"zhang"_s, {u"pw"_s});
        main->BarBt_LoginClick();
        // With no message, value(0) is an empty string and equals the empty `signInMessage` of the
        // rows that may sign in.
        QCOMPARE(rec.texts().value(0), signInMessage);
        // The operator must change exactly when there was no message, so a refused sign-in that
        // still switches the operator fails here.
        QCOMPARE(CurrentOperator.ZhangHao == u"zhang", signInMessage.isEmpty());
    }

    // A state the database refuses: its error is shown, the row and the buttons stay as they were.
    void refusedStateChangeIsReported()
    {
        // The account goes in before the trigger is set. The trigger refuses updates, so the click
        // on SpBt_Stop reaches the database and fails there.
        addUser(7, u"zhang"_s, u"pw"_s, 0, {201});
        installFailingTrigger(u"Sys_Users"_s, u"update"_s);
        mv::MessageRecorder rec;
        mvtest::FailureLog failures;
        runUserList([&](QDialog *d) {
            TSys_UserManager_Form *m = userList(d);
            selectAccount(m, u"zhang"_s);
            click(m->SpBt_Stop);
            // The list must not keep the new state that was tried: the current record still reads
            // as in use, and the buttons match state 0.
            QCOMPARE(m->DSet_Users->asString(u"UserStateName"_s), u"使用中"_s);
            QVERIFY(m->SpBt_Stop->isEnabled());
            QVERIFY(!m->SpBt_HuiFu->isEnabled());
            QVERIFY(m->isVisible());
            click(m->SpBt_Close);
        });
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last().icon, QMessageBox::Critical);
        // The box tells what failed; the database's own text goes to the log.
        QCOMPARE(rec.last().text, u"保存出错！"_s);
        // Exactly one line: the failure is neither lost nor logged twice on its way up.
        QCOMPARE(failures.lines().size(), 1);
        QVERIFY2(failures.lines().constFirst().contains(u"refused by the test"_s), qPrintable(failures.lines().constFirst()));
        QCOMPARE(userRow(u"zhang"_s).value(u"userstate"_s).toInt(), 0);
    }

    // "admin2" shows that the whole name is compared and not just its beginning.
    void administratorIsProtectedInAnyLetterCase_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("isProtected");
        QTest::newRow("admin") << u"admin"_s << true;
        QTest::newRow("Admin") << u"Admin"_s << true;
        QTest::newRow("ADMIN") << u"ADMIN"_s << true;
        QTest::newRow("admin2") << u"admin2"_s << false;
    }

    // For a protected account the state buttons and delete are shut, while editing stays possible
    // with name and state locked.
    void administratorIsProtectedInAnyLetterCase()
    {
        QFETCH(QString, account);
        QFETCH(bool, isProtected);
        // "admin" is already in the new database, so only the other spellings are added.
        if (account != u"admin")
            addUser(7, account, u"pw"_s, 0, {201});
        // The id is read back because the existing administrator has a different one from the 7
        // used for added accounts.
        const int id = userRow(account).value(u"userid"_s).toInt();
        mv::MessageRecorder rec;
        runUserList(
            [&](QDialog *d) {
                TSys_UserManager_Form *m = userList(d);
                selectAccount(m, account);
                for (QToolButton *b : {m->SpBt_Del, m->SpBt_ShouQuan, m->SpBt_Stop, m->SpBt_HuiFu})
                    QCOMPARE(b->isEnabled(), !isProtected && b != m->SpBt_ShouQuan && b != m->SpBt_HuiFu);
                // Runs the popup handler directly, without showing a menu, to bring the menu items
                // up to date with the selected account.
                m->BarPM_UsersPopup();
                QCOMPARE(m->BarBt_DelUser->isEnabled(), !isProtected);
                QVERIFY(m->BarBt_AddUser->isEnabled() && m->BarBt_EditUser->isEnabled());
                if (isProtected) {
                    // Nothing gets past the rule, not even the handlers run directly.
                    m->SpBt_StopClick();
                    // For an unprotected account this would ask before deleting. No answer is
                    // queued and the recorder must be empty at the end, so the handler has to stop
                    // before it asks.
                    m->SpBt_DelClick();
                    m->BarBt_DelUser->trigger();
                }
                click(m->SpBt_Edit);
                click(m->SpBt_Close);
            },
            {[&](QDialog *d) {
                TAdd_User_Form *f = userEditor(d);
                QCOMPARE(f->cxDBEd_UserZhangHao->isEnabled(), !isProtected);
                QCOMPARE(f->cxCb_UserState->isEnabled(), !isProtected);
                // Nothing was typed, so cancelling closes the editor without the question about
                // unsaved data.
                click(f->btnCancel);
            }});
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(userRow(account).value(u"userstate"_s).toInt(), 0);
        // An attempted delete would also have taken the grants, so finding some shows that they
        // were not touched.
        QVERIFY(!grantsOf(id).isEmpty());
    }

    // Deletes by both routes: the button is answered with No, the menu item with Yes. The record
    // count goes from 2 to 2 and then to 1.
    void deleteAsksAndTakesTheGrantsAlong()
    {
        addUser(7, u"zhang"_s, u"pw"_s, 0, {2, 201});
        mv::ConnectMain().exec(u"insert into Sys_Func (FuncID, FuncName) values (1, 'f')"_s);
        mv::MessageRecorder rec;
        rec.answer(QMessageBox::No);
        rec.answer(QMessageBox::Yes);
        runUserList([](QDialog *d) {
            TSys_UserManager_Form *m = userList(d);
            selectAccount(m, u"zhang"_s);
            click(m->SpBt_Del);
            QCOMPARE(m->DSet_Users->recordCount(), 2);
            m->BarPM_UsersPopup();
            m->BarBt_DelUser->trigger();
            QCOMPARE(m->DSet_Users->recordCount(), 1);
            click(m->SpBt_Close);
        });
        QCOMPARE(rec.count(), 2);
        QCOMPARE(rec.boxes().at(0).text, u"真的要删除：zhang 吗？"_s);
        // No is the default, so pressing Enter by habit does not delete the account.
        QCOMPARE(rec.boxes().at(0).defaultButton, QMessageBox::No);
        QVERIFY(userRow(u"zhang"_s).isEmpty());
        QVERIFY(grantsOf(7).isEmpty());
    }

    // The delete fails at the account row. Its grants must still be there, whichever of the two
    // the program removes first, so both have to be undone together.
    void failedDeleteKeepsTheAccountAndItsGrants()
    {
        addUser(7, u"zhang"_s, u"pw"_s, 0, {2, 201});
        installFailingTrigger(u"Sys_Users"_s, u"delete"_s);
        mv::MessageRecorder rec;
        rec.answer(QMessageBox::Yes);
        runUserList([](QDialog *d) {
            TSys_UserManager_Form *m = userList(d);
            selectAccount(m, u"zhang"_s);
            click(m->SpBt_Del);
            QCOMPARE(m->DSet_Users->recordCount(), 2);
            click(m->SpBt_Close);
        });
        // The question comes first and the error second; the database's own text must not show up
        // in either box but in the log.
        QCOMPARE(rec.texts(), (QStringList{u"真的要删除：zhang 吗？"_s, u"删除出错！"_s}));
        QCOMPARE(rec.last().icon, QMessageBox::Critical);
        QVERIFY(!userRow(u"zhang"_s).isEmpty());
        QCOMPARE(grantsOf(7), (QList<int>{2, 201}));
        QVERIFY(todaysLog().contains(u"refused by the test"_s));
    }

    // The two rows cover the insert and the update of an account; both are followed by the insert
    // of a grant.
    void failedGrantsLeaveNoHalfSavedAccount_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("new account") << true;
        QTest::newRow("renamed account") << false;
    }

    // The account row itself is accepted and only the grant is refused, so the save has to take
    // back a change that had already succeeded.
    void failedGrantsLeaveNoHalfSavedAccount()
    {
        QFETCH(bool, adding);
        // The account starts without grants. Ticking 201 therefore leads to an insert, which the
        // trigger set below refuses.
        addUser(7, u"zhang"_s, u"pw"_s, 0, {});
        // The whole row is kept, so that a change to any column is noticed at the end, not just a
        // new name.
        const QVariantMap before = userRow(u"zhang"_s);
        installFailingTrigger(u"Staff_Privilege"_s, u"insert"_s);
        mv::MessageRecorder rec;
        // Three boxes are expected in this order: the save error, the close question after Escape,
        // and the close question after the Cancel button.
        rec.answer(QMessageBox::Ok);
        rec.answer(QMessageBox::Cancel); // close question: stay
        rec.answer(QMessageBox::No);     // close question: leave without saving
        runUserList(
            [&](QDialog *d) {
                TSys_UserManager_Form *m = userList(d);
                if (adding) {
                    click(m->SpBt_Add);
                } else {
                    selectAccount(m, u"zhang"_s);
                    click(m->SpBt_Edit);
                }
                // The list shows what is stored.
                QCOMPARE(m->DSet_Users->recordCount(), 2);
                QCOMPARE(m->DSet_Users->asString(u"UserZhangHao"_s), u"zhang"_s);
                click(m->SpBt_Close);
            },
            {[&](QDialog *d) {
                TAdd_User_Form *f = userEditor(d);
                if (adding) {
                    mvtest::typeWithInputMethod(f->cxDBEd_UserZhangHao, u"wang"_s);
                    mvtest::typeWithInputMethod(f->cxDBEd_UserPass, u"pw2"_s);
                    mvtest::typeWithInputMethod(f->cxDBEd_UserPass_QR, u"pw2"_s);
                } else {
                    retype(f->cxDBEd_UserZhangHao, u"zhangsan"_s);
                }
                tickPrivileges(f, {201});
                click(f->btnOK);
                QCOMPARE(rec.texts(), QStringList{u"保存出错！"_s});
                QVERIFY(f->isVisible());
                // What was typed is still there, and closing asks, after the failed save too.
                QCOMPARE(f->cxDBEd_UserZhangHao->text(), adding ? u"wang"_s : u"zhangsan"_s);
                // The failed save must leave the data marked as unsaved, otherwise Escape would
                // close the editor and drop the input. The queued Cancel keeps it open.
                QTest::keyClick(f, Qt::Key_Escape);
                QVERIFY(f->isVisible());
                click(f->btnCancel);
                QVERIFY(!f->isVisible());
            }});
        QCOMPARE(rec.texts(), (QStringList{u"保存出错！"_s, u"数据没有保存，保存数据？"_s, u"数据没有保存，保存数据？"_s}));
        // Cancel is the default, so a careless Enter keeps the editor open instead of saving or
        // discarding.
        QCOMPARE(rec.boxes().at(1).defaultButton, QMessageBox::Cancel);
        QCOMPARE(rec.boxes().at(1).buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(userCount(), 2);
        QVERIFY(userRow(u"wang"_s).isEmpty());
        QVERIFY(userRow(u"zhangsan"_s).isEmpty());
        QCOMPARE(userRow(u"zhang"_s), before);
        QVERIFY(grantsOf(7).isEmpty());
        // 8 is the id that the new account would have had after 7, so grants left under it would
        // have no owner.
        QVERIFY(grantsOf(8).isEmpty());
        QVERIFY(todaysLog().contains(u"refused by the test"_s));
    }

    // In the first row no box may open, so its answer is only a filler. The box's button is
    // carried as a number and cast back in the test.
    void closeQuestion_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("saved");
        QTest::newRow("nothing typed") << QString() << int(QMessageBox::NoButton) << false << false;
        QTest::newRow("typed, no") << u"zhao"_s << int(QMessageBox::No) << true << false;
        QTest::newRow("typed, yes") << u"zhao"_s << int(QMessageBox::Yes) << true << true;
    }

    // The rows that expect a question press Escape twice: the first is answered with Cancel and
    // keeps the editor, the second with the row's own answer.
    void closeQuestion()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, saved);
        mv::MessageRecorder rec;
        rec.answer(QMessageBox::Cancel);
        rec.answer(QMessageBox::StandardButton(answer));
        runUserList([](QDialog *d) { click(userList(d)->SpBt_Add); },
                    {[&](QDialog *d) {
                        TAdd_User_Form *f = userEditor(d);
                        mvtest::typeWithInputMethod(f->cxDBEd_UserZhangHao, typed);
                        QTest::keyClick(f, Qt::Key_Escape);
                        if (asked) {
                            QVERIFY(f->isVisible()); // Cancel keeps the editor open
                            QTest::keyClick(f, Qt::Key_Escape);
                        }
                        QVERIFY(!f->isVisible());
                    }});
        // Two boxes, one per Escape, or none at all. Answers that were queued but not needed do
        // not count.
        QCOMPARE(rec.count(), asked ? 2 : 0);
        for (const mv::MessageRequest &r : rec.boxes()) {
            QCOMPARE(r.text, u"数据没有保存，保存数据？"_s);
            QCOMPARE(r.icon, QMessageBox::Question);
        }
        QCOMPARE(userRow(u"zhao"_s).isEmpty(), !saved);
    }

    // Walks from field to field with Return alone; on the last field Return saves and closes.
    void enterMovesThroughTheFieldsAndSaves()
    {
        mv::MessageRecorder rec;
        runUserList([](QDialog *d) { click(userList(d)->SpBt_Add); },
                    {[](QDialog *d) {
                        TAdd_User_Form *f = userEditor(d);
                        f->activateWindow();
                        // Until the window is active, QApplication::focusWidget() may be null or
                        // belong to another window, and the key presses below are sent to it.
                        QVERIFY(QTest::qWaitForWindowActive(f));
                        // This is the order Return has to follow. The state chooser is not part of
                        // it: after the confirmation comes the real name.
                        const QList<QWidget *> chain{f->cxDBEd_UserZhangHao, f->cxDBEd_UserPass, f->cxDBEd_UserPass_QR,
                                                     f->cxDBEd_UserName,     f->cxDBCb_Sex,      f->cxDBEd_Dept,
                                                     f->cxDBEd_Duty,         f->cxDBEd_E_mail,   f->cxDBCb_ChangPass};
                        f->cxDBEd_UserZhangHao->setFocus();
                        mvtest::typeWithInputMethod(f->cxDBEd_UserZhangHao, u"zhao"_s);
                        // Presses Return on all fields but the last: with nine fields, i runs from
                        // 0 to 7. The ninth is checked after the loop, because Return there would
                        // close the editor.
                        for (int i = 0; i + 1 < chain.size(); ++i) {
                            QCOMPARE(f->focusWidget(), chain[i]);
                            // The key goes to whatever really has the focus, not to chain[i], so a
                            // wrong jump shows up in the next round.
                            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                        }
                        QCOMPARE(f->focusWidget(), f->cxDBCb_ChangPass);
                        // Ticks the box on the way, so the stored flag proves that the last field
                        // was saved as well.
                        QTest::keyClick(f->cxDBCb_ChangPass, Qt::Key_Space);
                        QTest::keyClick(f->cxDBCb_ChangPass, Qt::Key_Return);
                        QVERIFY(!f->isVisible());
                    }});
        QVERIFY(rec.isEmpty());
        QVERIFY(userRow(u"zhao"_s).value(u"changpass"_s).toBool());
    }

    // Saving an account that belongs to a group must give it the group's functions without storing
    // one twice.
    void groupFunctionsAreCopiedToTheAccount()
    {
        mv::Connection &c = mv::ConnectMain();
        c.exec(u"insert into Sys_Func (FuncID, FuncName) values (1, 'a')"_s);
        c.exec(u"insert into Sys_Func (FuncID, FuncName) values (2, 'b')"_s);
        c.exec(u"insert into Sys_UsersSet (UserSetID, UserSetName) values (5, 'g')"_s);
        c.exec(u"insert into Sys_UsersSetFunc (UserSetID, FuncID) values (5, 1)"_s);
        c.exec(u"insert into Sys_UsersSetFunc (UserSetID, FuncID) values (5, 2)"_s);
        // The account already has function 1 of the group's 1 and 2. Copying both blindly would
        // leave three rows, copying none would leave one; the right result is two.
        c.exec(u"insert into Sys_UsersFunc (UserZhangHao, FuncID) values ('zhang', 1)"_s);
        addUser(7, u"zhang"_s, u"pw"_s, 0, {});
        // The group is set by SQL because the editor keeps its group chooser hidden.
        c.exec(u"update Sys_Users set UserSetID = 5 where UserID = 7"_s);
        mv::MessageRecorder rec;
        runUserList(
            [](QDialog *d) {
                TSys_UserManager_Form *m = userList(d);
                selectAccount(m, u"zhang"_s);
                click(m->SpBt_Edit);
                click(m->SpBt_Close);
            },
            {[](QDialog *d) {
                TAdd_User_Form *f = userEditor(d);
                // Changes an unrelated field, so that there is something to save.
                mvtest::typeWithInputMethod(f->cxDBEd_Duty, u"主管"_s);
                click(f->btnOK);
            }});
        QVERIFY(rec.isEmpty());
        QCOMPARE(userRow(u"zhang"_s).value(u"usersetid"_s).toInt(), 5);
        QCOMPARE(c.scalar(u"select count(*) from Sys_UsersFunc where UserZhangHao = 'zhang'"_s).toInt(), 2);
    }

    // Pins the look of both windows: captions, order, sizes and limits. The lists are compared as
    // a whole, so an extra, a lost or a moved entry fails too.
    void windowsShowTheirFieldsInOrder()
    {
        addUser(7, u"zhang"_s, u"pw"_s, 0, {});
        mv::MessageRecorder rec;
        // Used for a new and for an existing account. It ends by cancelling the editor without
        // having typed anything, so no question appears.
        const auto checkEditor = [](TAdd_User_Form *f) {
            QCOMPARE(f->windowTitle(), u"\"添加\"用户"_s);
            QCOMPARE(f->size(), QSize(392, 573));
            QCOMPARE(f->RzPC_UserInfo->count(), 3);
            QCOMPARE(f->RzPC_UserInfo->tabText(0), u"用户信息"_s);
            QCOMPARE(f->RzPC_UserInfo->tabText(1), u"用户权限"_s);
            // The third page exists but its tab is hidden, which is why count() is 3 while only
            // two tabs are compared.
            QVERIFY(!f->RzPC_UserInfo->isTabVisible(2));
            QCOMPARE(f->btnOK->text(), u"确定"_s);
            QCOMPARE(f->btnCancel->text(), u"取消"_s);
            // Labels and editors top to bottom.
            const QList<QPair<QLabel *, QWidget *>> rows{
                {f->RzLab_UserZhangHao, f->cxDBEd_UserZhangHao}, {f->RzLab_UserPass, f->cxDBEd_UserPass},
                {f->RzLab_UserPass_QR, f->cxDBEd_UserPass_QR},   {f->RzLab_UserState, f->cxCb_UserState},
                {f->RzLab_UserName, f->cxDBEd_UserName},         {f->RzLab_Sex, f->cxDBCb_Sex},
                {f->RzLab_Dept, f->cxDBEd_Dept},                 {f->RzLab_Duty, f->cxDBEd_Duty},
                {f->RzLab_E_mail, f->cxDBEd_E_mail}};
            // Paired with `rows` by index. The shorter captions are padded with wide ideographic
            // spaces, which have to match exactly; ordinary spaces would fail.
            const QStringList captions{u"登 录 名:"_s, u"密　　码:"_s, u"确认密码:"_s, u"使用状态:"_s, u"真实姓名:"_s,
                                       u"性　　别:"_s, u"部　　门:"_s, u"职　　务:"_s, u"电子信箱:"_s};
            // Starts below any valid position, so a first editor at y 0 passes. Each editor must
            // lie strictly lower than the one before, and after the loop `top` holds the last one
            // for the check of the box below it.
            int top = -1;
            for (int i = 0; i < rows.size(); ++i) {
                QCOMPARE(rows[i].first->text(), captions[i]);
                QVERIFY(rows[i].first->isVisible() && rows[i].second->isVisible());
                QVERIFY(rows[i].second->y() > top);
                top = rows[i].second->y();
            }
            QCOMPARE(f->cxDBCb_ChangPass->text(), u"用户不能更改密码"_s);
            QVERIFY(f->cxDBCb_ChangPass->y() > top);
            // A red star beside the first four fields only.
            int stars = 0;
            for (QLabel *l : f->TabSheet_Edit->findChildren<QLabel *>()) {
                if (l->text() != u"*")
                    continue;
                ++stars;
                QVERIFY(l->styleSheet().contains(u"red"_s));
                QVERIFY(l->y() < f->cxDBEd_UserName->y());
            }
            // All stars lie above the real name, so four of them means account, password,
            // confirmation and state.
            QCOMPARE(stars, 4);
            for (QLineEdit *e : std::initializer_list<QLineEdit *>{f->cxDBEd_UserPass, f->cxDBEd_UserPass_QR}) {
                QCOMPARE(e->echoMode(), QLineEdit::Password);
                QCOMPARE(e->maxLength(), 50);
            }
            QCOMPARE(f->cxDBEd_UserZhangHao->maxLength(), 20);
            QStringList states;
            for (int i = 0; i < f->cxCb_UserState->count(); ++i)
                states << f->cxCb_UserState->itemText(i);
            // The position is the stored number: 0 in use, 1 not authorised, 2 suspended.
            // Reordering the items would change what existing accounts mean.
            QCOMPARE(states, (QStringList{u"使用中"_s, u"未授权"_s, u"暂停使用"_s}));
            QCOMPARE(f->cxDBCb_Sex->count(), 2);
            QCOMPARE(f->cxDBCb_Sex->itemText(0), u"男"_s);
            QCOMPARE(f->cxDBCb_Sex->itemText(1), u"女"_s);
            QCOMPARE(f->RzCT_Privilege->topLevelItem(0)->text(0), u"所有权限"_s);
            click(f->btnCancel);
        };
        runUserList(
            [](QDialog *d) {
                TSys_UserManager_Form *m = userList(d);
                QStringList buttons;
                for (QToolButton *b : {m->SpBt_Add, m->SpBt_Edit, m->SpBt_Del, m->SpBt_ShouQuan, m->SpBt_Stop,
                                       m->SpBt_HuiFu, m->SpBt_Close})
                    buttons << b->text();
                QCOMPARE(buttons, (QStringList{u"新增"_s, u"修改"_s, u"删除"_s, u"授权"_s, u"暂停"_s, u"恢复"_s, u"关闭"_s}));
                QStringList titles;
                QList<int> widths;
                for (const mv::GridColumn &c : m->DBG_Users->columns()) {
                    // Joins field and title, so that a right title over the wrong field is caught
                    // as well.
                    titles << c.field + u'=' + c.title;
                    widths << c.width;
                }
                QCOMPARE(titles, (QStringList{u"UserZhangHao=登录名"_s, u"UserStateName=使用状态"_s, u"UserName=真名"_s,
                                              u"Sex=性别"_s, u"Dept=部门"_s, u"Duty=职务"_s, u"E_mail=电子信箱"_s}));
                QCOMPARE(widths, (QList<int>{92, 92, 92, 56, 115, 115, 185}));
                QStringList items;
                for (QAction *a : m->BarPM_Users->actions())
                    items << a->text();
                QCOMPARE(items, (QStringList{u"新增用户"_s, u"修改用户"_s, u"删除用户"_s}));
                // Listed by UserID.
                QCOMPARE(m->DSet_Users->recordCount(), 2);
                // "admin" comes first and "zhang", with id 7, second; the double click below
                // counts on that.
                QCOMPARE(m->DSet_Users->value(0, m->DSet_Users->fieldIndex(u"UserZhangHao"_s)).toString(), u"admin"_s);
                // Opens the first of the two queued editors and returns when it is closed; the
                // double click opens the second.
                click(m->SpBt_Add);
                // A double click on a row edits that account (press, release, double click, release).
                const QRect cell = m->DBG_Users->visualRect(m->DBG_Users->model()->index(1, 0));
                QWidget *view = m->DBG_Users->viewport();
                QTest::mousePress(view, Qt::LeftButton, {}, cell.center());
                QTest::mouseRelease(view, Qt::LeftButton, {}, cell.center());
                QTest::mouseDClick(view, Qt::LeftButton, {}, cell.center());
                QTest::mouseRelease(view, Qt::LeftButton, {}, cell.center());
                click(m->SpBt_Close);
            },
            {[&](QDialog *d) {
                 TAdd_User_Form *f = userEditor(d);
                 QVERIFY(f->cxDBEd_UserZhangHao->text().isEmpty());
                 checkEditor(f);
             },
             [&](QDialog *d) {
                 TAdd_User_Form *f = userEditor(d);
                 QCOMPARE(f->cxDBEd_UserZhangHao->text(), u"zhang"_s);
                 checkEditor(f);
             }});
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
    }

    // QVariant is used for the column because a plain int cannot express an empty state.
    void statesWithoutAChooserItem_data()
    {
        QTest::addColumn<QVariant>("state");
        QTest::addColumn<QString>("stateName");
        QTest::addColumn<QString>("chooserText");
        QTest::newRow("empty: in use") << QVariant(QMetaType::fromType<int>()) << u"使用中"_s << u"使用中"_s;
        // 3 lies outside the chooser's 0 to 2, so both the list and the chooser show nothing for
        // it.
        QTest::newRow("unknown number") << QVariant(3) << QString() << QString();
    }

    // Editing another field must not quietly write a state, even when the chooser has no item for
    // the stored one.
    void statesWithoutAChooserItem()
    {
        QFETCH(QVariant, state);
        QFETCH(QString, stateName);
        QFETCH(QString, chooserText);
        // Calls the fixture directly, since the addUser() of this class takes the state as an int
        // and could not pass an empty one.
        mvframe::addUser(mv::ConnectMain(), 7, u"zhang"_s, u"pw"_s, state, false, {201});
        mv::MessageRecorder rec;
        runUserList(
            [&](QDialog *d) {
                TSys_UserManager_Form *m = userList(d);
                selectAccount(m, u"zhang"_s);
                const int column = m->DBG_Users->columnOf(u"UserStateName"_s);
                QCOMPARE(m->DBG_Users->model()->index(m->DSet_Users->recNo(), column).data().toString(), stateName);
                if (state.isNull()) {
                    // An empty state reads as in use: 删除 and 暂停 only.
                    QVERIFY(m->SpBt_Del->isEnabled() && m->SpBt_Stop->isEnabled());
                    QVERIFY(!m->SpBt_ShouQuan->isEnabled() && !m->SpBt_HuiFu->isEnabled());
                }
                click(m->SpBt_Edit);
                click(m->SpBt_Close);
            },
            {[&](QDialog *d) {
                TAdd_User_Form *f = userEditor(d);
                QCOMPARE(f->cxCb_UserState->currentText(), chooserText);
                mvtest::typeWithInputMethod(f->cxDBEd_Duty, u"主管"_s);
                click(f->btnOK);
            }});
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        // Saved without touching the chooser: the state is as it was.
        const QVariantMap row = userRow(u"zhang"_s);
        QCOMPARE(row.value(u"duty"_s).toString(), u"主管"_s);
        // Emptiness is compared on its own because an empty value converts to 0: comparing numbers
        // alone would miss a change from empty to 0.
        QCOMPARE(row.value(u"userstate"_s).isNull(), state.isNull());
        if (!state.isNull())
            QCOMPARE(row.value(u"userstate"_s).toInt(), state.toInt());
        // Neither an empty state nor an unknown number keeps the account from signing in.
        QVERIFY2(signIn(u"zhang"_s, u"pw"_s, rec), qPrintable(rec.texts().join(u'|')));
    }

    // Tests the right to manage users at two levels: the command in the main window and the opener
    // behind it.
    void commandsOpenOnlyForTheirAccounts()
    {
        // Makes the opener known under its command name; runCommand() and FindCommandOpener()
        // below look for it there.
        RegisterAccountCommands();
        addUser(7, u"zhang"_s, u"pw"_s, 0, {201});
        mv::MessageRecorder rec;
        {
            std::unique_ptr<TMain_Form> main = signIn(u"admin"_s, QString(), rec);
            QVERIFY2(main, qPrintable(rec.texts().join(u'|')));
            bool listShown = false;
            // Queued after signIn(), whose own dialog would otherwise take this script. The block
            // ends before the next sign-in, so the first main window is gone by then.
            mv::DialogRunner::push([&](QDialog *d) {
                listShown = userList(d) != nullptr;
                click(userList(d)->SpBt_Close);
            });
            main->runCommand(u"BarBt_UserManager"_s);
            QVERIFY(listShown);
        }
        std::unique_ptr<TMain_Form> main = signIn(u"zhang"_s, u"pw"_s, rec);
        QVERIFY(main);
        QVERIFY(!main->command(u"BarBt_UserManager"_s)->isEnabled());
        mv::DialogRunner::push([](QDialog *) { QFAIL("no window may open"); });
        // Calls the opener directly, past the disabled command, so the opener has to check the
        // signed-in account itself.
        FindCommandOpener(u"BarBt_UserManager"_s)();
        // The script still waiting proves that no dialog opened. It is then removed so that it
        // cannot run anywhere else.
        QCOMPARE(mv::DialogRunner::pending(), 1);
        mv::DialogRunner::clear();
    }
};

// Creates the QApplication that widgets need and runs the slots. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestAccountsUsers)
#include "tst_accounts_users.moc"
