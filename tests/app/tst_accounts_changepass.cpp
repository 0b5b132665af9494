/*
 * Drives the password-change dialog through real key presses and mouse clicks, and checks the
 * message shown, the focus, the dialog result and the hash stored in Sys_Users. Each test starts
 * from a new database with two accounts, the first of them set as the current operator. A test
 * hands its user actions to runDialog, which queues them before opening the dialog. The tests then
 * compare the stored hash from before and after, so a change that is only reported, or a write to
 * the other account, makes them fail. The same cases run for each backend row.
 */
#include "MainWindowFixture.h"
#include "support/FailureLog.h"
#include "app/AccountsCommands.h"
#include "app/Commands.h"
#include "app/Sys_ChangePass_Frm.h"
#include "platform/widgets/Messages.h"

#include <QLabel>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// Ends the whole run through qFatal when another dialog comes up, so the scripts can use the
// result without a null check.
TSys_ChangePass_Form *passDialog(QDialog *d)
{
    auto *f = qobject_cast<TSys_ChangePass_Form *>(d);
    if (!f)
        qFatal("the dialog shown is not the password dialog");
    return f;
}

// Reads the hash from the database and not from the dialog, so it shows what was really written.
QString storedHash(const QString &account)
{
    return mv::ConnectMain()
        .scalar(u"select UserPass from Sys_Users where UserZhangHao = :a"_s, {{u"a"_s, account}})
        .toString();
}

// Adds to what the field already holds, so the field must be empty first. An empty text only moves
// the focus.
void type(QLineEdit *e, const QString &text)
{
    e->setFocus();
    QTest::keyClicks(e, text);
}

} // namespace

class TestAccountsChangePass : public QObject {
    Q_OBJECT
    std::unique_ptr<mvtest::TestDb> db;

    // Runs the dialog for the signed-in account with `script` as the user's actions.
    int runDialog(const std::function<void(TSys_ChangePass_Form *)> &script)
    {
        // Stays -1 if the dialog never reports that it finished, which matches neither Accepted
        // nor Rejected.
        int result = -1;
        // The script must be queued before the dialog is opened below, because it runs while that
        // call is in progress.
        mv::DialogRunner::push([&](QDialog *d) {
            TSys_ChangePass_Form *f = passDialog(d);
            // Connected before the script runs, since the script itself may close the dialog.
            QObject::connect(f, &QDialog::finished, [&](int r) { result = r; });
            script(f);
        });
        ShowChangePassDialog();
        return result;
    }

    // Makes every later update of Sys_Users fail in one of two ways. With `refuse` the database
    // raises an error; without it the statement succeeds but the row is skipped, so no row is
    // changed.
    void installUpdateTrigger(bool refuse)
    {
        mv::Connection &c = mv::ConnectMain();
        if (db->backend() == mv::Backend::SQLite) {
            c.execRaw(u"create trigger hold_it before update on Sys_Users begin select "_s
                      + (refuse ? u"raise(abort, 'refused')"_s : u"raise(ignore)"_s) + u"; end"_s);
        } else {
            // PostgreSQL triggers call a function, so that has to exist first. Returning null from
            // a row trigger that fires before the update skips the row, as raise(ignore) does in
            // SQLite.
            c.execRaw(u"create function hold_it() returns trigger as $$ begin "_s
                      + (refuse ? u"raise exception 'refused';"_s : u"return null;"_s)
                      + u" end $$ language plpgsql"_s);
            c.execRaw(u"create trigger hold_it before update on Sys_Users for each row execute function hold_it()"_s);
        }
    }

private Q_SLOTS:
    void initTestCase_data() { mvtest::addBackendRows(); }
    void init()
    {
        MV_OPEN_TEST_DB(db);
        mvframe::resetProgramState();
        mvframe::addUser(mv::ConnectMain(), 7, u"zhang"_s, u"old-pw"_s, 0, false, {201});
        mvframe::addUser(mv::ConnectMain(), 8, u"li"_s, u"other"_s, 0, false, {});
        // Set directly instead of signing in, and after resetProgramState, which clears the
        // operator.
        CurrentOperator.ZhangHao = u"zhang"_s;
    }
    void cleanup()
    {
        // Drops scripts a test left unused, so that they cannot act on a dialog of the next test.
        mv::DialogRunner::clear();
        db.reset();
    }

    void layout()
    {
        runDialog([](TSys_ChangePass_Form *f) {
            QCOMPARE(f->windowTitle(), u"更改密码"_s);
            QCOMPARE(f->RzLb_OldPass->text(), u"旧密码："_s);
            QCOMPARE(f->RzLb_NewPass->text(), u"新密码："_s);
            QCOMPARE(f->RzLb_OKNewPass->text(), u"确认新密码："_s);
            QCOMPARE(f->RzBt_Ok->text(), u"确 定"_s);
            QCOMPARE(f->RzBt_Cancel->text(), u"取 消"_s);
            for (QLineEdit *e : {f->RzEd_OldPass, f->RzEd_NewPass, f->RzEd_OKNewPass}) {
                QCOMPARE(e->echoMode(), QLineEdit::Password);
                // Types more than the field takes: of 40 characters 30 are kept.
                type(e, QString(40, u'x'));
                QCOMPARE(e->text().size(), 30);
            }
            QTest::mouseClick(f->RzBt_Cancel, Qt::LeftButton);
        });
    }

    // An empty `focus` marks a row where the password changes; otherwise it names the field that
    // must have the focus after the refusal.
    void change_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("right") << u"old-pw"_s << u"new-pw"_s << u"new-pw"_s << u"密码更改成功！"_s << QString();
        QTest::newRow("empty new password") << u"old-pw"_s << QString() << QString() << u"密码更改成功！"_s
                                            << QString();
        QTest::newRow("wrong old, new ones agree") << u"old-px"_s << u"new-pw"_s << u"new-pw"_s << u"旧密码错误！"_s
                                                   << u"RzEd_OldPass"_s;
        // The password of "li" is valid, but not for "zhang", so the check must be tied to the
        // signed-in account.
        QTest::newRow("another account's password") << u"other"_s << u"new-pw"_s << u"new-pw"_s
                                                    << u"旧密码错误！"_s << u"RzEd_OldPass"_s;
        QTest::newRow("new ones differ in case") << u"old-pw"_s << u"new-pw"_s << u"New-pw"_s
                                                 << u"校验不对，请重新确认新密码！"_s << u"RzEd_OKNewPass"_s;
    }

    void change()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        const QString before = storedHash(u"zhang"_s);
        const QString other = storedHash(u"li"_s);
        const bool changes = focus.isEmpty();
        mv::MessageRecorder rec;
        const int result = runDialog([&](TSys_ChangePass_Form *f) {
            type(f->RzEd_OldPass, oldPassword);
            type(f->RzEd_NewPass, newPassword);
            type(f->RzEd_OKNewPass, confirmation);
            QTest::mouseClick(f->RzBt_Ok, Qt::LeftButton);
            QCOMPARE(f->isVisible(), !changes);
            if (!changes)
                QCOMPARE(f->focusWidget()->objectName(), focus);
        });
        QCOMPARE(rec.texts(), QStringList{message});
        QCOMPARE(rec.last().icon, QMessageBox::Information);
        QCOMPARE(rec.last().caption, u"Marvesta"_s);
        QCOMPARE(rec.last().buttons, QMessageBox::Ok);
        // The script does not close a refused dialog itself; the run must still end as Rejected.
        QCOMPARE(result, changes ? int(QDialog::Accepted) : int(QDialog::Rejected));
        const QString after = storedHash(u"zhang"_s);
        QCOMPARE(after != before, changes);
        QCOMPARE(storedHash(u"li"_s), other);
        if (!changes)
            return;
        QVERIFY(VerifyUserPassword(newPassword, after));
        QVERIFY(!VerifyUserPassword(oldPassword, after));

        // The next sign-in takes the new password under the same account.
        rec.clear();
        auto main = mvframe::makeMainWindow(*db);
        // The old password is tried first and must be refused, then the new one is typed into the
        // same dialog. Exactly one error message therefore means that the second try was accepted.
        mvframe::pushSignIn(u"zhang"_s, {oldPassword, newPassword});
        main->BarBt_LoginClick();
        QCOMPARE(rec.texts(), QStringList{u"密码错误，请重新输入！"_s});
        QCOMPARE(CurrentOperator.ZhangHao, u"zhang"_s);
    }

    void failedUpdateIsReported_data()
    {
        QTest::addColumn<bool>("refuse");
        QTest::newRow("no row changed") << false;
        QTest::newRow("update refused") << true;
    }

    void failedUpdateIsReported()
    {
        QFETCH(bool, refuse);
        // Both kinds of failure must look the same to the user: one failure message, the dialog
        // still open and the old hash kept.
        installUpdateTrigger(refuse);
        const QString before = storedHash(u"zhang"_s);
        mv::MessageRecorder rec;
        runDialog([](TSys_ChangePass_Form *f) {
            type(f->RzEd_OldPass, u"old-pw"_s);
            type(f->RzEd_NewPass, u"new-pw"_s);
            type(f->RzEd_OKNewPass, u"new-pw"_s);
            QTest::mouseClick(f->RzBt_Ok, Qt::LeftButton);
            QVERIFY(f->isVisible());
            QTest::mouseClick(f->RzBt_Cancel, Qt::LeftButton);
        });
        QCOMPARE(rec.texts(), QStringList{u"密码更改失败！"_s});
        QCOMPARE(storedHash(u"zhang"_s), before);
    }

    // The check query fails: the database's error is shown, the dialog stays, nothing is written.
    void failedCheckIsReported()
    {
        const QString before = storedHash(u"zhang"_s);
        mv::MessageRecorder rec;
        mvtest::FailureLog failures;
        // Checked only after the run: a failing QVERIFY inside the script would return at once and
        // leave the table renamed.
        bool stayedOpen = false;
        runDialog([&](TSys_ChangePass_Form *f) {
            type(f->RzEd_OldPass, u"old-pw"_s);
            type(f->RzEd_NewPass, u"new-pw"_s);
            type(f->RzEd_OKNewPass, u"new-pw"_s);
            // Renamed only now, so that the dialog opens and is filled in with the table in place
            // and just the click on OK meets the error.
            mv::ConnectMain().execRaw(u"alter table Sys_Users rename to Broken_Users"_s);
            QTest::mouseClick(f->RzBt_Ok, Qt::LeftButton);
            stayedOpen = f->isVisible();
            // The name is restored before storedHash reads the table again.
            mv::ConnectMain().execRaw(u"alter table Broken_Users rename to Sys_Users"_s);
            QTest::mouseClick(f->RzBt_Cancel, Qt::LeftButton);
        });
        QVERIFY(stayedOpen);
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last().icon, QMessageBox::Critical);
        // The box tells what failed; the database's own text goes to the log.
        QCOMPARE(rec.last().text, u"操作出错！"_s);
        QCOMPARE(failures.lines().size(), 1);
        // Case is ignored because PostgreSQL folds unquoted names to lower case, while SQLite
        // reports them as written.
        QVERIFY2(failures.lines().constFirst().contains(u"sys_users"_s, Qt::CaseInsensitive),
                 qPrintable(failures.lines().constFirst()));
        QCOMPARE(storedHash(u"zhang"_s), before);
    }

    void keyboard()
    {
        const QString before = storedHash(u"zhang"_s);
        mv::MessageRecorder rec;
        // Esc writes nothing.
        int result = runDialog([](TSys_ChangePass_Form *f) {
            type(f->RzEd_OldPass, u"old-pw"_s);
            type(f->RzEd_NewPass, u"new-pw"_s);
            type(f->RzEd_OKNewPass, u"new-pw"_s);
            QTest::keyClick(f->RzEd_OKNewPass, Qt::Key_Escape);
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(rec.isEmpty());
        QCOMPARE(storedHash(u"zhang"_s), before);

        // Enter walks old -> new -> confirmation and then changes the password.
        result = runDialog([](TSys_ChangePass_Form *f) {
            // Only the first field is focused by hand; after that Enter must move the focus. Both
            // Key_Return and the keypad's Key_Enter are tried.
            f->RzEd_OldPass->setFocus();
            QTest::keyClicks(f->RzEd_OldPass, u"old-pw"_s);
            QTest::keyClick(f->RzEd_OldPass, Qt::Key_Return);
            QCOMPARE(f->focusWidget(), f->RzEd_NewPass);
            QTest::keyClicks(f->RzEd_NewPass, u"kbd-pw"_s);
            QTest::keyClick(f->RzEd_NewPass, Qt::Key_Enter);
            QCOMPARE(f->focusWidget(), f->RzEd_OKNewPass);
            QTest::keyClicks(f->RzEd_OKNewPass, u"kbd-pw"_s);
            QTest::keyClick(f->RzEd_OKNewPass, Qt::Key_Return);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(rec.texts(), QStringList{u"密码更改成功！"_s});
        QVERIFY(VerifyUserPassword(u"kbd-pw"_s, storedHash(u"zhang"_s)));
    }

    // The flag is a ban: ChangPass true means the account may not change its password.
    void commandFollowsTheAccountsRule_data()
    {
        QTest::addColumn<bool>("changPass");
        QTest::newRow("may change") << false;
        QTest::newRow("may not change") << true;
    }

    void commandFollowsTheAccountsRule()
    {
        QFETCH(bool, changPass);
        RegisterAccountCommands();
        // Set before the sign-in, so that the account signs in with the rule already in force.
        mv::ConnectMain().exec(u"update Sys_Users set ChangPass = :c where UserID = 7"_s, {{u"c"_s, changPass}});
        mv::MessageRecorder rec;
        auto main = mvframe::makeMainWindow(*db);
        mvframe::pushSignIn(u"zhang"_s, {u"old-pw"_s});
        main->BarBt_LoginClick();
        QCOMPARE(CurrentOperator.ZhangHao, u"zhang"_s);
        QCOMPARE(main->command(u"BarBt_Pass"_s)->isEnabled(), !changPass);
        bool shown = false;
        mv::DialogRunner::push([&](QDialog *d) {
            shown = true;
            QTest::mouseClick(passDialog(d)->RzBt_Cancel, Qt::LeftButton);
        });
        // Calls the opener directly, past the menu action, so a disabled action alone is not
        // enough: the opener must also show no dialog when the account may not change its
        // password.
        FindCommandOpener(u"BarBt_Pass"_s)();
        QCOMPARE(shown, !changPass);
        // When no dialog was shown the script is still queued, and it refers to the local `shown`.
        mv::DialogRunner::clear();
    }
};

QTEST_MAIN(TestAccountsChangePass)
#include "tst_accounts_changepass.moc"
