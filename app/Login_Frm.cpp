/*
 * Runs one sign-in from building the window to reporting how it ended. The constructor opens the
 * account list; the OK handler looks up the typed account, checks its state and then its password,
 * and on success records it in CurrentOperator, calls the registered handler and accepts. The
 * failure count and the end-of-program flag belong to the dialog object, so each showing starts
 * afresh. RunLoginDialog reads that flag both before and after the modal loop, because a failed
 * connection can settle the outcome inside the constructor.
 */
#include "Login_Frm.h"

#include "Base_Frm.h"
#include "Application.h"
#include "Sys_Config_Frm.h"
#include "Sys_Functions.h"
#include "UserPassword.h"
#include "platform/widgets/EnterChain.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/ErrorReport.h"

#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The static is built on the first call, so a handler can be registered whatever order other
// globals are initialized in.
SignedInHandler &signedInHandler()
{
    static SignedInHandler handler;
    return handler;
}

} // namespace

// Replaces the handler set before; an empty one turns the notification off, as GBt_OkClick tests
// it before the call.
void SetSignedInHandler(SignedInHandler handler)
{
    signedInHandler() = std::move(handler);
}

namespace {

const QString kAccountListSql = u"select * from Sys_Users order by UserName"_s;
// The account is compared exactly, as typed (case and blanks count).
const QString kAccountSql = u"select * from Sys_Users where UserZhangHao = :UserZhangHao"_s;

} // namespace

TLogin_Form::TLogin_Form(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"Login_Form"_s);
    setWindowTitle(u"登录系统"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    QFont f(u"宋体"_s);
    f.setPixelSize(12);
    setFont(f);

    DSet_Login = new mv::DataSet(mv::ConnectMain(), this);
    DSet_Login->setObjectName(u"DSet_Login"_s);
    DSet_Login->setSql(kAccountListSql);
    // Kept apart from DSet_Login so that looking up one account leaves the rows behind the
    // drop-down list alone.
    Query_Login = new mv::DataSet(mv::ConnectMain(), this);
    Query_Login->setObjectName(u"Query_Login"_s);
    Query_Login->setSql(kAccountSql);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *picturePanel = new QWidget(this);
    picturePanel->setObjectName(u"Panel_Picture"_s);
    picturePanel->setFixedWidth(165);
    picturePanel->setAutoFillBackground(true);
    QPalette picturePalette = picturePanel->palette();
    picturePalette.setColor(QPalette::Window, QColor(51, 51, 153));
    picturePanel->setPalette(picturePalette);
    auto *pictureLayout = new QVBoxLayout(picturePanel);
    Image1 = new QLabel(picturePanel);
    Image1->setObjectName(u"Image1"_s);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(64, 64));
    RzLabVer = new QLabel(u"V1.0"_s, picturePanel);
    RzLabVer->setObjectName(u"RzLabVer"_s);
    RzLabVer->setAlignment(Qt::AlignCenter);
    QPalette verPalette = RzLabVer->palette();
    verPalette.setColor(QPalette::WindowText, Qt::white);
    RzLabVer->setPalette(verPalette);
    pictureLayout->addStretch(1);
    pictureLayout->addWidget(Image1);
    pictureLayout->addWidget(RzLabVer);
    pictureLayout->addStretch(1);
    outer->addWidget(picturePanel);

    auto *right = new QVBoxLayout;
    right->setContentsMargins(16, 20, 16, 12);
    auto *grid = new QGridLayout;
    Label1 = new QLabel(u"用户名:"_s, this);
    Label1->setObjectName(u"Label1"_s);
    cxLCB_UserName = new mv::DBLookupComboBox(this);
    cxLCB_UserName->setObjectName(u"cxLCB_UserName"_s);
    cxLCB_UserName->setEditable(true);
    cxLCB_UserName->setMaxVisibleItems(20);
    cxLCB_UserName->setLookup(DSet_Login, u"UserZhangHao"_s, u"UserZhangHao"_s);
    // Enter in the edit field adds nothing to the list; its items stay those read from the
    // database.
    cxLCB_UserName->setInsertPolicy(QComboBox::NoInsert);
    // The account is the text as typed: completion must not change its letter case.
    if (QCompleter *completer = cxLCB_UserName->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);
    cxLCB_UserName->setMinimumWidth(170);
    Label2 = new QLabel(u"密  码:"_s, this);
    Label2->setObjectName(u"Label2"_s);
    cxMaskEdit_Password = new QLineEdit(this);
    cxMaskEdit_Password->setObjectName(u"cxMaskEdit_Password"_s);
    cxMaskEdit_Password->setEchoMode(QLineEdit::Password);
    cxMaskEdit_Password->setMaxLength(50);
    Label1->setBuddy(cxLCB_UserName);
    Label2->setBuddy(cxMaskEdit_Password);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cxLCB_UserName, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(cxMaskEdit_Password, 1, 1);
    right->addLayout(grid);
    RzLabel1 = new QLabel(u"初始用户:Admin \n初始密码为空 "_s, this);
    RzLabel1->setObjectName(u"RzLabel1"_s);
    right->addWidget(RzLabel1);
    right->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    GBt_Ok = new QPushButton(u"登 录"_s, this);
    GBt_Ok->setObjectName(u"GBt_Ok"_s);
    GBt_Cancel = new QPushButton(u"取 消"_s, this);
    GBt_Cancel->setObjectName(u"GBt_Cancel"_s);
    buttons->addWidget(GBt_Ok);
    buttons->addWidget(GBt_Cancel);
    right->addLayout(buttons);
    outer->addLayout(right);

    setTabOrder(cxLCB_UserName, cxMaskEdit_Password);
    setTabOrder(cxMaskEdit_Password, GBt_Ok);
    setTabOrder(GBt_Ok, GBt_Cancel);

    connect(GBt_Ok, &QPushButton::clicked, this, &TLogin_Form::GBt_OkClick);
    enterChain_ = new mv::EnterChain(this);
    enterChain_->link(cxLCB_UserName, cxMaskEdit_Password).finish(cxMaskEdit_Password, [this] { GBt_OkClick(); });
    connect(GBt_Cancel, &QPushButton::clicked, this, &TLogin_Form::GBt_CancelClick);
    keyPreview_ = new KeyPreviewFilter(this, [this](QKeyEvent *e) { return FormKeyDown(e); });

    setFixedSize(440, 210);
    // Stands last because it can show warnings and the configuration dialog and can set
    // endProgram_; controls and data sets exist by then.
    FormCreate();
}

TLogin_Form::~TLogin_Form() = default;

// Opens the account list; if that fails, it warns, offers the configuration dialog and tries once
// more. A second failure only leaves the list unopened: the dialog still comes up, and the account
// check opens its own query.
void TLogin_Form::FormCreate()
{
    try {
        DSet_Login->open();
        return;
    } catch (const mv::DbError &) {
    }
    const QString text = u"无法连接数据库！"_s;
    mv::ErrorReport::logLine(text);
    MsgWarning(text);
    if (!ShowConfigDialog()) {
        // The program ends; this showing ends as cancelled.
        endProgram_ = true;
        ApplicationTerminate();
        return;
    }
    // The wizard connected the program anew: offer its accounts.
    try {
        DSet_Login->open();
    } catch (const mv::DbError &) {
    }
}

void TLogin_Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example after minimizing; they
    // leave the focus where the user had it.
    if (!event->spontaneous())
        FormShow();
}

void TLogin_Form::FormShow()
{
    cxLCB_UserName->setFocus();
}

bool TLogin_Form::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

// Checks the account, its state and its password in that order and stops at the first refusal.
// Only a wrong password counts towards the limit of three; an unknown or barred account does not.
void TLogin_Form::GBt_OkClick()
{
    const QString account = cxLCB_UserName->currentText();
    // The data set is reused for each attempt, so the old result and parameter go before the new
    // account is bound.
    Query_Login->close();
    Query_Login->clearParams();
    Query_Login->setParam(u"UserZhangHao"_s, account);
    Query_Login->open();
    if (Query_Login->isEmpty()) {
        MsgWarning(u"用户名不正确，请重新输入！"_s);
        cxLCB_UserName->setFocus();
        return;
    }

    const QString state = Query_Login->value(u"UserState"_s).toString().trimmed();
    // A blank state skips the switch, and numbers other than 1 and 2 fall through to the password
    // check. For example, " 2 " is trimmed to "2" and refused as suspended.
    if (!state.isEmpty()) {
        switch (state.toInt()) {
        case 1:
            MsgWarning(u"该用户未授权,请与管理员联系！"_s);
            return;
        case 2:
            MsgWarning(u"该用户暂停使用,请与管理员联系！"_s);
            return;
        default:
            break;
        }
    }

    if (!VerifyUserPassword(cxMaskEdit_Password->text(), Query_Login->value(u"UserPass"_s).toString())) {
        MsgWarning(u"密码错误，请重新输入！"_s);
        // True means that this was the third failure and the dialog is already rejected, so its
        // fields are left alone.
        if (RegisterLoginFailure())
            return;
        cxMaskEdit_Password->clear();
        cxMaskEdit_Password->setFocus();
        return;
    }

    const bool changPass = Query_Login->value(u"ChangPass"_s).toBool();
    // Must be set before the handler runs: the main window's handler applies the rights, and
    // HasPrivilege reads the account from here.
    CurrentOperator.ZhangHao = account;
    if (signedInHandler())
        signedInHandler()(account, changPass);
    // From now on closing the main window asks for confirmation.
    ExitAsk = true;
    accept();
}

// The count is not reset while the dialog lives, so three failures on different accounts add up
// too. Calls one and two return false; the third sets endProgram_ before reject(), so that
// RunLoginDialog finds it when the modal loop returns.
bool TLogin_Form::RegisterLoginFailure()
{
    ++failures_;
    if (failures_ < 3)
        return false;
    MsgWarning(u"您登录次数已达到"_s + QString::number(failures_) + u"次，程序将自动关闭！"_s);
    endProgram_ = true;
    reject();
    return true;
}

void TLogin_Form::GBt_CancelClick()
{
    reject();
}

LoginResult RunLoginDialog()
{
    // The QPointer becomes null if the form is destroyed during the modal loop, which keeps the
    // later test and delete valid; deleting null does nothing.
    QPointer<TLogin_Form> form = new TLogin_Form;
    // Already set when the constructor found no database and the configuration dialog was
    // cancelled; the form is then freed without being shown.
    if (form->endsProgram()) {
        delete form.data();
        return LoginResult::EndProgram;
    }
    const int result = mv::DialogRunner::exec(form);
    const bool endProgram = form && form->endsProgram();
    delete form.data();
    // Tested before the result, because a third failure and a plain cancel both end as rejected
    // and only the flag tells them apart.
    if (endProgram)
        return LoginResult::EndProgram;
    return result == QDialog::Accepted ? LoginResult::SignedIn : LoginResult::Cancelled;
}

bool ShowLoginDialog()
{
    return RunLoginDialog() == LoginResult::SignedIn;
}
