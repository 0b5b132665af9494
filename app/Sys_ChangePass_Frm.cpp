/*
 * Lets the signed-in user replace the password. RzBt_OkClick reads the account's row, verifies the
 * old password against the stored hash, compares the two new entries and only then writes a new
 * hash. A failed check leaves the dialog open for another try; accept() is reached only after a
 * row was changed. ShowChangePassDialog creates the window, runs it modally and deletes it.
 */
#include "Sys_ChangePass_Frm.h"

#include "EditDialogs.h"
#include "Sys_Functions.h"
#include "UserPassword.h"
#include "platform/widgets/EnterChain.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/DialogRunner.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

// The stored hash is read and verified in the program; it cannot be compared in SQL.
const QString SqlCheck = u"select * from Sys_Users "_s u"where UserZhangHao = :BianHao"_s;
const QString SqlUpdate = u"update Sys_Users "_s u"set UserPass = :MiMa "_s u"where UserZhangHao = :BianHao"_s;

// Limit of characters in each of the three boxes; longer typed or pasted text is cut.
constexpr int PasswordLength = 30;

QLineEdit *passwordBox(QWidget *parent, const QString &name, int top)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(PasswordLength);
    e->setGeometry(120, top, 170, 24);
    return e;
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, int top)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setGeometry(10, top, 106, 24);
    return l;
}

} // namespace

TSys_ChangePass_Form::TSys_ChangePass_Form(QWidget *parent) : TBase_Form(parent)
{
    setObjectName(u"Sys_ChangePass_Form"_s);
    setWindowTitle(u"更改密码"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    RzLb_OldPass = label(this, u"RzLb_OldPass"_s, u"旧密码："_s, 24);
    RzEd_OldPass = passwordBox(this, u"RzEd_OldPass"_s, 24);
    RzLb_NewPass = label(this, u"RzLb_NewPass"_s, u"新密码："_s, 60);
    RzEd_NewPass = passwordBox(this, u"RzEd_NewPass"_s, 60);
    RzLb_OKNewPass = label(this, u"RzLb_OKNewPass"_s, u"确认新密码："_s, 96);
    RzEd_OKNewPass = passwordBox(this, u"RzEd_OKNewPass"_s, 96);
    RzLb_OldPass->setBuddy(RzEd_OldPass);
    RzLb_NewPass->setBuddy(RzEd_NewPass);
    RzLb_OKNewPass->setBuddy(RzEd_OKNewPass);

    RzBt_Ok = new QPushButton(u"确 定"_s, this);
    RzBt_Ok->setObjectName(u"RzBt_Ok"_s);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a password box
    // would then press one instead of following the Enter chain.
    RzBt_Ok->setAutoDefault(false);
    RzBt_Ok->setGeometry(70, 144, 90, 30);
    RzBt_Cancel = new QPushButton(u"取 消"_s, this);
    RzBt_Cancel->setObjectName(u"RzBt_Cancel"_s);
    RzBt_Cancel->setAutoDefault(false);
    RzBt_Cancel->setGeometry(180, 144, 90, 30);
    connect(RzBt_Ok, &QPushButton::clicked, this, &TSys_ChangePass_Form::RzBt_OkClick);
    connect(RzBt_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    enterChain_ = new mv::EnterChain(this);
    // Enter in the last box runs the same handler as the OK button, so the same checks apply.
    enterChain_->sequence({RzEd_OldPass, RzEd_NewPass, RzEd_OKNewPass}).finish(RzEd_OKNewPass, [this] { RzBt_OkClick(); });

    QueryChangePass = new mv::DataSet(mv::ConnectMain(), this);
    QueryChangePass->setObjectName(u"QueryChangePass"_s);
    // The statement is set once; RzBt_OkClick only binds the account and opens it again for each
    // try.
    QueryChangePass->setSql(SqlCheck);

    setFixedSize(330, 196);
    // rect() already has the fixed size set above. On an available area of 1920 x 1040 at the
    // origin the window goes to (959 - 164, 519 - 97) = (795, 422).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setTabOrder(RzEd_OldPass, RzEd_NewPass);
    setTabOrder(RzEd_NewPass, RzEd_OKNewPass);
    setTabOrder(RzEd_OKNewPass, RzBt_Ok);
    setTabOrder(RzBt_Ok, RzBt_Cancel);
    RzEd_OldPass->setFocus();
}

void TSys_ChangePass_Form::RzBt_OkClick()
{
    // The account comes from the sign-in and not from a field, so only the user's own password can
    // be changed here.
    const QString account = CurrentOperator.ZhangHao;

    bool oldRight = false;
    try {
        // An earlier try that threw may have left the query open, so it is closed before the
        // parameter is bound.
        QueryChangePass->close();
        QueryChangePass->setParam(u"BianHao"_s, account);
        QueryChangePass->open();
        // The row is tested first, so UserPass is not read from an empty result; a missing account
        // ends in the same message as a wrong password.
        oldRight = !QueryChangePass->isEmpty()
            && VerifyUserPassword(RzEd_OldPass->text(), QueryChangePass->asString(u"UserPass"_s));
        QueryChangePass->close();
    } catch (const std::exception &e) {
        mv::ErrorReport::failed(e, mv::OperationFailedText);
        return;
    }
    if (!oldRight) {
        MsgInfo(u"旧密码错误！"_s);
        RzEd_OldPass->setFocus();
        return;
    }
    if (RzEd_NewPass->text() != RzEd_OKNewPass->text()) {
        MsgInfo(u"校验不对，请重新确认新密码！"_s);
        RzEd_OKNewPass->setFocus();
        return;
    }
    try {
        // exec() gives the number of changed rows, which is tested below. Only the hash of the new
        // password goes to the database.
        const int changed = mv::ConnectMain().exec(
            SqlUpdate, {{u"MiMa"_s, HashUserPassword(RzEd_NewPass->text())}, {u"BianHao"_s, account}});
        // The account may have been renamed or deleted meanwhile: nothing changed is no success.
        if (changed < 1) {
            MsgInfo(u"密码更改失败！"_s);
            return;
        }
    } catch (const std::exception &) {
        MsgInfo(u"密码更改失败！"_s);
        return;
    }
    MsgInfo(u"密码更改成功！"_s);
    accept();
}

bool TSys_ChangePass_Form::FormKeyDown(QKeyEvent *event)
{
    // The base class sees a key only when DialogKeyDown has not handled it.
    return DialogKeyDown(this, event) || TBase_Form::FormKeyDown(event);
}

void ShowChangePassDialog()
{
    // The QPointer turns null if the window is destroyed during the modal run, and the delete
    // below then does nothing.
    QPointer<TSys_ChangePass_Form> form = new TSys_ChangePass_Form;
    mv::DialogRunner::exec(form);
    delete form.data(); // a modal run leaves the window to its caller
}
