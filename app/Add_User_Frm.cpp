/*
 * Carries an account from the user list's dataset into a one-record memory table, lets the dialog
 * edit it there, and writes it back. The constructor declares the buffer's fields before it binds
 * boxes to them, then leaves one blank posted record; the first show copies the selected row in
 * edit mode and fills the privilege tree in both modes. Saving checks the account name and the
 * repeated password, then writes the row, the group's functions and the tree's grants in one
 * transaction. Three shared flags steer this: one mutes change tracking while loading, one bars
 * saving after a failed load, one makes closing ask about unsaved changes.
 */
#include "Add_User_Frm.h"

#include "DM_Frm.h"
#include "EditDialogs.h"
#include "Sys_Functions.h"
#include "engine/UserGrants.h"
#include "UserPassword.h"
#include "platform/widgets/EnterChain.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/db/DataSet.h"
#include "platform/db/GeneratedKey.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/Messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString SqlGroups = u"select * from Sys_UsersSet order by UserSetID"_s;
// The inner join lists only functions that have a row in Sys_Func. UserSetID is filled in by the
// group chooser's handler, just before it opens the dataset.
const QString SqlGroupFuncList = u"SELECT Sys_UsersSetFunc.UserSetID, Sys_UsersSetFunc.FuncID, Sys_Func.FuncName "_s
    u"FROM Sys_Func INNER JOIN Sys_UsersSetFunc ON Sys_Func.FuncID = Sys_UsersSetFunc.FuncID "_s
    u"WHERE (((Sys_UsersSetFunc.UserSetID)= :UserSetID))"_s;

// Serves both as the box's label and as the field name in the "empty" and "duplicate" messages, so
// the user reads the same words in both places.
const QString AccountLabel = u"登 录 名:"_s;

// A buffer text with surrounding blanks removed; null stays null.
QVariant trimmedValue(const QVariant &v)
{
    // An unset field has to reach the database as null, not as an empty text. A text of blanks
    // only is a different case: it is trimmed to an empty string.
    if (!v.isValid() || v.isNull())
        return {};
    return v.toString().trimmed();
}

// A page of the tab control whose one widget fills it.
QVBoxLayout *newPage(QWidget *&page, const QString &name)
{
    // The page has no parent yet; it gets one when the caller passes it to addTab. The reference
    // parameter sets the form's own member.
    page = new QWidget;
    page->setObjectName(name);
    return new QVBoxLayout(page);
}

QPushButton *dialogButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // In a QDialog an auto-default button is pressed by Enter from any box. Turning that off
    // leaves Enter to the enter chain.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The form keeps `users` as a plain pointer and does not own it, so the dataset must outlive the
// dialog. In edit mode it must stand on the row to be edited when the form is first shown.
TAdd_User_Form::TAdd_User_Form(int mode, mv::DataSet *users, QWidget *parent)
    : TBase_Form(parent), UserEditorMode(mode), DSet_Users(users)
{
    setObjectName(u"Add_User_Form"_s);
    setWindowTitle(u"\"添加\"用户"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    MT_Info = new mv::MemTable(this);
    MT_Info->setObjectName(u"MT_Info"_s);
    MT_Info->addField(u"UserID"_s, mv::FieldKind::Integer);
    MT_Info->addField(u"UserZhangHao"_s, mv::FieldKind::String, 20, u"登录名"_s);
    MT_Info->addField(u"UserName"_s, mv::FieldKind::String, 20, u"真名"_s);
    MT_Info->addField(u"UserPass"_s, mv::FieldKind::String, 50);
    // Exists only in the buffer: SaveUser compares it with UserPass and never writes it to the
    // list's dataset.
    MT_Info->addField(u"UserPass_QR"_s, mv::FieldKind::String, 50);
    MT_Info->addField(u"UserSetID"_s, mv::FieldKind::Integer);
    MT_Info->addField(u"Sex"_s, mv::FieldKind::String, 20, u"性别"_s);
    MT_Info->addField(u"UserState"_s, mv::FieldKind::Integer);
    MT_Info->addField(u"ChangPass"_s, mv::FieldKind::Boolean);
    MT_Info->addField(u"Dept"_s, mv::FieldKind::String, 50, u"部门"_s);
    MT_Info->addField(u"Duty"_s, mv::FieldKind::String, 50, u"职务"_s);
    MT_Info->addField(u"E_mail"_s, mv::FieldKind::String, 200, u"电子信箱"_s);
    MT_Info->addField(u"ShenFenNumber"_s, mv::FieldKind::String, 50);
    MT_Info->addField(u"Burn"_s, mv::FieldKind::DateTime);
    MT_Info->addField(u"Tel"_s, mv::FieldKind::String, 50);
    MT_Info->addField(u"Home"_s, mv::FieldKind::String, 200);
    MT_Info->addField(u"Remark"_s, mv::FieldKind::String, 200);

    // SaveUser uses this dataset to work out the next UserID for a new account.
    QueryID = new mv::DataSet(mv::ConnectMain(), this);
    QueryID->setObjectName(u"QueryID"_s);
    DSet_UsersSet = new mv::DataSet(mv::ConnectMain(), this);
    DSet_UsersSet->setObjectName(u"DSet_UsersSet"_s);
    DSet_UsersSet->setSql(SqlGroups);
    DSet_UsersSetFunc = new mv::DataSet(mv::ConnectMain(), this);
    DSet_UsersSetFunc->setObjectName(u"DSet_UsersSetFunc"_s);
    DSet_UsersSetFunc->setSql(SqlGroupFuncList);

    auto *outer = new QVBoxLayout(this);
    RzPC_UserInfo = new QTabWidget(this);
    RzPC_UserInfo->setObjectName(u"RzPC_UserInfo"_s);
    outer->addWidget(RzPC_UserInfo, 1);

    // --- page "用户信息"
    TabSheet_Edit = new QWidget;
    TabSheet_Edit->setObjectName(u"TabSheet_Edit"_s);
    auto *grid = new QGridLayout(TabSheet_Edit);
    grid->setContentsMargins(16, 20, 16, 16);
    grid->setVerticalSpacing(14);
    int row = 0;
    // Puts label, editor and red star in columns 0, 1 and 2 of the current grid row and then moves
    // `row` on, so the order of the calls is the order on the screen. The star is only a mark;
    // what is refused is decided in SaveUser.
    auto addRow = [&](QLabel *&label, const QString &name, const QString &text, QWidget *editor, bool required) {
        label = new QLabel(text, TabSheet_Edit);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(editor);
        grid->addWidget(label, row, 0);
        grid->addWidget(editor, row, 1);
        if (required) {
            auto *star = new QLabel(u"*"_s, TabSheet_Edit);
            star->setStyleSheet(u"color: red;"_s);
            grid->addWidget(star, row, 2);
        }
        ++row;
    };
    auto textEdit = [&](const QString &name, const QString &field) {
        auto *e = new mv::DBTextEdit(TabSheet_Edit);
        e->setObjectName(name);
        e->bind(MT_Info, field);
        return e;
    };
    cxDBEd_UserZhangHao = textEdit(u"cxDBEd_UserZhangHao"_s, u"UserZhangHao"_s);
    addRow(RzLab_UserZhangHao, u"RzLab_UserZhangHao"_s, AccountLabel, cxDBEd_UserZhangHao, true);
    cxDBEd_UserPass = textEdit(u"cxDBEd_UserPass"_s, u"UserPass"_s);
    cxDBEd_UserPass->setEchoMode(QLineEdit::Password);
    addRow(RzLab_UserPass, u"RzLab_UserPass"_s, u"密　　码:"_s, cxDBEd_UserPass, true);
    cxDBEd_UserPass_QR = textEdit(u"cxDBEd_UserPass_QR"_s, u"UserPass_QR"_s);
    cxDBEd_UserPass_QR->setEchoMode(QLineEdit::Password);
    addRow(RzLab_UserPass_QR, u"RzLab_UserPass_QR"_s, u"确认密码:"_s, cxDBEd_UserPass_QR, true);
    // A plain combo box, not bound to the buffer: loadRecord sets its item by hand, and
    // cxCb_UserStateClick carries the user's choice into UserState.
    cxCb_UserState = new QComboBox(TabSheet_Edit);
    cxCb_UserState->setObjectName(u"cxCb_UserState"_s);
    // The position of an item is the value stored in UserState: 0, 1 and 2 in this order.
    // Inserting or reordering items would change the meaning of accounts already saved.
    cxCb_UserState->addItems({u"使用中"_s, u"未授权"_s, u"暂停使用"_s});
    addRow(RzLab_UserState, u"RzLab_UserState"_s, u"使用状态:"_s, cxCb_UserState, true);
    cxDBEd_UserName = textEdit(u"cxDBEd_UserName"_s, u"UserName"_s);
    addRow(RzLab_UserName, u"RzLab_UserName"_s, u"真实姓名:"_s, cxDBEd_UserName, false);
    cxDBCb_Sex = new mv::DBComboBox(TabSheet_Edit);
    cxDBCb_Sex->setObjectName(u"cxDBCb_Sex"_s);
    cxDBCb_Sex->addItems({u"男"_s, u"女"_s});
    cxDBCb_Sex->bind(MT_Info, u"Sex"_s);
    addRow(RzLab_Sex, u"RzLab_Sex"_s, u"性　　别:"_s, cxDBCb_Sex, false);
    cxDBEd_Dept = textEdit(u"cxDBEd_Dept"_s, u"Dept"_s);
    addRow(RzLab_Dept, u"RzLab_Dept"_s, u"部　　门:"_s, cxDBEd_Dept, false);
    cxDBEd_Duty = textEdit(u"cxDBEd_Duty"_s, u"Duty"_s);
    addRow(RzLab_Duty, u"RzLab_Duty"_s, u"职　　务:"_s, cxDBEd_Duty, false);
    cxDBEd_E_mail = textEdit(u"cxDBEd_E_mail"_s, u"E_mail"_s);
    addRow(RzLab_E_mail, u"RzLab_E_mail"_s, u"电子信箱:"_s, cxDBEd_E_mail, false);
    cxDBCb_ChangPass = new mv::DBCheckBox(u"用户不能更改密码"_s, TabSheet_Edit);
    cxDBCb_ChangPass->setObjectName(u"cxDBCb_ChangPass"_s);
    // A tick stores true, and true means that the user may not change the password, the opposite
    // of what the field's name suggests.
    cxDBCb_ChangPass->bind(MT_Info, u"ChangPass"_s);
    grid->addWidget(cxDBCb_ChangPass, row++, 1);

    // The older group scheme: the chooser sits in the layout but is never shown.
    cxDBLCB_UserSetID = new mv::DBLookupComboBox(TabSheet_Edit);
    cxDBLCB_UserSetID->setObjectName(u"cxDBLCB_UserSetID"_s);
    cxDBLCB_UserSetID->setLookup(DSet_UsersSet, u"UserSetID"_s, u"UserSetName"_s);
    cxDBLCB_UserSetID->bind(MT_Info, u"UserSetID"_s);
    addRow(RzLab_UserSetID, u"RzLab_UserSetID"_s, u"用 户 组:"_s, cxDBLCB_UserSetID, false);
    // Only the display is switched off. The group loaded into the buffer is still written back by
    // SaveUser, together with its functions.
    RzLab_UserSetID->hide();
    cxDBLCB_UserSetID->hide();
    // `row` is now one past the last row used, so this empty row takes the spare height and the
    // fields stay together at the top.
    grid->setRowStretch(row, 1);
    RzPC_UserInfo->addTab(TabSheet_Edit, u"用户信息"_s);

    // --- page "用户权限": the privilege tree
    auto *treeLayout = newPage(TabSheet1, u"TabSheet1"_s);
    RzCT_Privilege = new mv::CheckTree(TabSheet1);
    RzCT_Privilege->setObjectName(u"RzCT_Privilege"_s);
    treeLayout->addWidget(RzCT_Privilege);
    RzPC_UserInfo->addTab(TabSheet1, u"用户权限"_s);

    // --- the functions of the chosen group (hidden page)
    auto *funcLayout = newPage(TabSheet_QX, u"TabSheet_QX"_s);
    DBG_UsersSetFunc = new mv::DataGrid(TabSheet_QX);
    DBG_UsersSetFunc->setObjectName(u"DBG_UsersSetFunc"_s);
    DBG_UsersSetFunc->setGridReadOnly(true);
    DBG_UsersSetFunc->setDataSet(DSet_UsersSetFunc);
    mv::GridColumn funcId;
    funcId.field = u"FuncID"_s;
    funcId.title = u"功能号"_s;
    mv::GridColumn funcName;
    funcName.field = u"FuncName"_s;
    funcName.title = u"功能名"_s;
    DBG_UsersSetFunc->setColumns({funcId, funcName});
    funcLayout->addWidget(DBG_UsersSetFunc);
    // addTab returns the index of the new page, which is hidden at once. The title repeats that of
    // the privilege page, but the user sees only one of them.
    RzPC_UserInfo->setTabVisible(RzPC_UserInfo->addTab(TabSheet_QX, u"用户权限"_s), false);
    RzPC_UserInfo->setCurrentWidget(TabSheet_Edit);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = dialogButton(u"确定"_s, u"btnOK"_s, this);
    btnCancel = dialogButton(u"取消"_s, u"btnCancel"_s, this);
    buttons->addWidget(btnOK);
    buttons->addSpacing(12);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TAdd_User_Form::btnOKClick);
    // The sequence ends at the check box, whose finish action is the same as the OK button's. The
    // state chooser is not part of it, though it has its place in the tab order below.
    enterChain_ = new mv::EnterChain(this);
    enterChain_
        ->sequence({cxDBEd_UserZhangHao, cxDBEd_UserPass, cxDBEd_UserPass_QR, cxDBEd_UserName, cxDBCb_Sex, cxDBEd_Dept,
                    cxDBEd_Duty, cxDBEd_E_mail, cxDBCb_ChangPass})
        .finish(cxDBCb_ChangPass, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // `activated` fires only for a choice made by the user, so the setCurrentIndex calls in
    // FormCreate and loadRecord do not write back into the buffer.
    connect(cxCb_UserState, &QComboBox::activated, this, &TAdd_User_Form::cxCb_UserStateClick);
    connect(cxDBLCB_UserSetID, &mv::DBLookupComboBox::keyChanged, this,
            &TAdd_User_Form::cxDBLCB_UserSetIDPropertiesChange);
    // Connected after the pages were added, so building the tabs does not run the handler.
    connect(RzPC_UserInfo, &QTabWidget::currentChanged, this, &TAdd_User_Form::RzPC_UserInfoChange);
    // What the user changes, in the buffer or in the privileges, is unsaved until saved.
    const auto markDirty = [this] {
        // Loading fills the same buffer and tree and raises the same signals; without this test an
        // untouched form would ask to be saved on closing.
        if (!loading_)
            dirty_ = true;
    };
    connect(MT_Info, &mv::DataSet::fieldChanged, this, markDirty);
    connect(RzCT_Privilege, &QTreeWidget::itemChanged, this, markDirty);

    setTabOrder(cxDBEd_UserZhangHao, cxDBEd_UserPass);
    setTabOrder(cxDBEd_UserPass, cxDBEd_UserPass_QR);
    setTabOrder(cxDBEd_UserPass_QR, cxCb_UserState);
    setTabOrder(cxCb_UserState, cxDBEd_UserName);
    setTabOrder(cxDBEd_UserName, cxDBCb_Sex);
    setTabOrder(cxDBCb_Sex, cxDBEd_Dept);
    setTabOrder(cxDBEd_Dept, cxDBEd_Duty);
    setTabOrder(cxDBEd_Duty, cxDBEd_E_mail);
    setTabOrder(cxDBEd_E_mail, cxDBCb_ChangPass);

    // The size has to be set before the move, which subtracts half of it from the screen's centre.
    // On a free area of 1920 x 1040 at the origin the centre is (959, 519) and the form's own is
    // (195, 286), so its corner goes to (764, 233).
    setFixedSize(392, 573);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Has to come last: it needs the declared fields and the state chooser. The change signals are
    // already connected, which is why it raises loading_ itself.
    FormCreate();
}

TAdd_User_Form::~TAdd_User_Form() = default;

// Leaves one posted record with state 0 and no bar on changing the password. Add mode starts from
// exactly this, since loadRecord leaves the buffer alone in that mode.
void TAdd_User_Form::FormCreate()
{
    loading_ = true;
    MT_Info->createTable();
    MT_Info->append();
    MT_Info->setValue(u"UserState"_s, 0);
    MT_Info->setValue(u"ChangPass"_s, false);
    MT_Info->post();
    cxCb_UserState->setCurrentIndex(0);
    loading_ = false;
}

void TAdd_User_Form::FormShow()
{
    TBase_Form::FormShow();
    // A second show must not load again, as that would overwrite what the user has typed. The flag
    // is set before the attempt, so a failed load is not repeated either.
    if (loaded_)
        return;
    loaded_ = true;
    try {
        loadRecord();
    } catch (const std::exception &e) {
        // When loadRecord throws, it has not reached the line that clears this flag.
        loading_ = false;
        // A tree that did not load completely must not be saved: unchecked nodes would drop grants.
        loadFailed_ = true;
        btnOK->setEnabled(false);
        mv::ErrorReport::failed(e, mv::OperationFailedText);
    }
    cxDBEd_UserZhangHao->setFocus();
}

// Edit mode copies the selected row into the buffer; both modes then fill the tree. The old name
// and old group are remembered here because SaveUser compares against them.
void TAdd_User_Form::loadRecord()
{
    loading_ = true;
    int userId = 0;
    if (UserEditorMode != 1) {
        // Judged by the stored name, not by what is typed later. Only the name and the state are
        // locked for such an account; the other boxes stay editable.
        const bool protectedAccount = IsProtectedAccount(DSet_Users->asString(u"UserZhangHao"_s));
        cxDBEd_UserZhangHao->setEnabled(!protectedAccount);
        cxCb_UserState->setEnabled(!protectedAccount);

        MT_Info->edit();
        // The fields have the same names in both datasets. The password is left out on purpose of
        // the save rule: empty boxes mean that the stored hash is kept.
        for (const QString &f : {u"UserID"_s, u"UserZhangHao"_s, u"UserName"_s, u"Sex"_s, u"Dept"_s, u"Duty"_s,
                                 u"E_mail"_s, u"ChangPass"_s})
            MT_Info->setValue(f, DSet_Users->value(f));
        OldUserZhangHao = DSet_Users->asString(u"UserZhangHao"_s);
        const QVariant group = DSet_Users->value(u"UserSetID"_s);
        if (group.isNull()) {
            // -1 means "no group", here as well as in the buffer's UserSetID.
            OldUserSetID = -1;
        } else {
            OldUserSetID = group.toInt();
            MT_Info->setValue(u"UserSetID"_s, OldUserSetID);
        }
        // The state as stored, also one the chooser has no item for; an empty one is in use.
        const QVariant state = DSet_Users->value(u"UserState"_s);
        MT_Info->setValue(u"UserState"_s, state);
        const int index = state.isNull() ? 0 : state.toInt();
        // An index of -1 shows no item. A stored state of 5, for example, leaves the box blank
        // while the buffer keeps 5, and 5 is saved again unless the user picks an item.
        cxCb_UserState->setCurrentIndex(index >= 0 && index < cxCb_UserState->count() ? index : -1);
        MT_Info->post();
        userId = DSet_Users->asInt(u"UserID"_s);
    }
    // For a new account userId is still 0 here; its real ID is only taken while saving.
    TreeUtils = std::make_unique<TPrivilegeTreeUtils>(RzCT_Privilege, u"所有权限"_s, u"Privilege_Name"_s,
                                                      u"Parent_Privilegeid"_s, u"Privilege_Id"_s, userId,
                                                      u"Privilege"_s, mv::ConnectMain());
    TreeUtils->FillTree();
    loading_ = false;
}

void TAdd_User_Form::RzPC_UserInfoChange()
{
    // Runs on a switch to either visible page, so branches the user has folded are open again
    // afterwards.
    RzCT_Privilege->expandAll();
}

void TAdd_User_Form::cxCb_UserStateClick(int index)
{
    // The record is normally in the posted state here and has to be reopened before a value is
    // set. SaveUser posts it again.
    if (!MT_Info->isEditing())
        MT_Info->edit();
    MT_Info->setValue(u"UserState"_s, index);
}

void TAdd_User_Form::cxDBLCB_UserSetIDPropertiesChange()
{
    // loadRecord sets UserSetID in the buffer this chooser is bound to; a change that comes from
    // loading must not open the function list.
    if (loading_)
        return;
    if (cxDBLCB_UserSetID->currentText().isEmpty()) {
        // SaveUser treats -1 like null and stores the account without a group.
        MT_Info->setValue(u"UserSetID"_s, -1);
        DSet_UsersSetFunc->close();
        return;
    }
    // Closed first, so that opening runs the query again with the new group's key.
    DSet_UsersSetFunc->close();
    DSet_UsersSetFunc->setParam(u"UserSetID"_s, cxDBLCB_UserSetID->keyValue());
    DSet_UsersSetFunc->open();
}

void TAdd_User_Form::showUserPage()
{
    RzPC_UserInfo->setCurrentWidget(TabSheet_Edit);
}

bool TAdd_User_Form::PrivilegeHasChildren(int privilegeId)
{
    // The leading :: picks the free function; without it the name would mean this method.
    return ::PrivilegeHasChildren(mv::ConnectMain(), privilegeId);
}

void TAdd_User_Form::btnOKClick()
{
    // On a refused or failed save the dialog stays open with the user's input intact.
    if (SaveUser())
        accept();
}

// Runs for the OK button, the end of the enter chain and a "yes" when closing. The checks come
// before any write, and each refused one brings the first page forward and puts the focus in the
// box concerned.
bool TAdd_User_Form::SaveUser()
{
    // The disabled OK button alone is not enough, since the enter chain calls btnOKClick directly.
    if (loadFailed_)
        return false;
    // Puts a pending edit into the record before the values below are read.
    if (MT_Info->isEditing())
        MT_Info->post();

    // Surrounding blanks do not count: " li " is checked and saved as "li", and a name of blanks
    // only is refused as empty.
    const QString account = MT_Info->asString(u"UserZhangHao"_s).trimmed();
    if (account.isEmpty()) {
        MsgFieldEmpty(AccountLabel);
        showUserPage();
        cxDBEd_UserZhangHao->setFocus();
        return false;
    }
    const bool adding = UserEditorMode == 1;
    try {
        // An unchanged name is not looked up, because an edited account would find its own row and
        // be refused.
        if ((adding || account != OldUserZhangHao) && UserGrants::AccountTaken(mv::ConnectMain(), account)) {
            MsgFieldDuplicate(AccountLabel);
            showUserPage();
            cxDBEd_UserZhangHao->setFocus();
            return false;
        }
    } catch (const std::exception &e) {
        mv::ErrorReport::saveFailed(e);
        return false;
    }
    const QString password = MT_Info->asString(u"UserPass"_s);
    // Compared without trimming, so "abc" and "abc " differ. Two empty boxes match and pass.
    if (password != MT_Info->asString(u"UserPass_QR"_s)) {
        MsgWarning(u"确认密码错误，请重新确认或输入新密码！"_s);
        showUserPage();
        cxDBEd_UserPass_QR->setFocus();
        return false;
    }

    // Tells the error handler whether the list already shows a row that the rollback has taken
    // back.
    bool rowPosted = false;
    try {
        // A new password gets a new hash; with both boxes empty an edited account keeps its own,
        // whatever its name becomes.
        const bool newPassword = adding || !password.isEmpty();
        // Worked out once, outside saveRow, so a repeated try with another UserID uses the same
        // hash.
        const QString hash = newPassword ? HashUserPassword(password) : QString();

        // The row and its grants are saved together, or neither; a new account's UserID is
        // taken inside that transaction, again when another user has just taken the same one.
        auto saveRow = [&](int userId) {
            if (DSet_Users->isEditing())
                DSet_Users->cancel(); // a repeated try starts from the list as it was
            if (adding) {
                DSet_Users->append();
                DSet_Users->setValue(u"UserID"_s, userId);
            } else {
                // The list may no longer stand on the edited row, so it is searched by ID. If the
                // row is gone, the exception ends the save before anything is written.
                if (DSet_Users->asInt(u"UserID"_s) != userId && !DSet_Users->locate(u"UserID"_s, userId))
                    throw mv::DbError(mv::DbError::Kind::NoRowChanged, u"记录已被删除，未能保存"_s);
                DSet_Users->edit();
            }
            DSet_Users->setValue(u"UserZhangHao"_s, account);
            DSet_Users->setValue(u"UserName"_s, trimmedValue(MT_Info->value(u"UserName"_s)));
            if (newPassword)
                DSet_Users->setValue(u"UserPass"_s, hash);

            // The older group scheme's copies of the group's functions.
            const QVariant group = MT_Info->value(u"UserSetID"_s);
            const bool noGroup = group.isNull() || group.toInt() == -1;
            // The old group's functions go only when the group was left. From group 3 to 5, those
            // of 3 are removed and those of 5 added; from 3 to none, only the removal runs; with 3
            // unchanged, nothing is removed and AddGroupFunctions runs for 3.
            if (!adding && OldUserSetID != -1 && (noGroup || group.toInt() != OldUserSetID))
                RemoveGroupFunctions(OldUserSetID);
            if (noGroup) {
                DSet_Users->setValue(u"UserSetID"_s, QVariant());
            } else {
                DSet_Users->setValue(u"UserSetID"_s, group.toInt());
                AddGroupFunctions(group.toInt());
            }

            // Taken from the buffer, not from the chooser, so a state the chooser cannot show is
            // kept.
            DSet_Users->setValue(u"UserState"_s, MT_Info->value(u"UserState"_s));
            DSet_Users->setValue(u"Sex"_s, trimmedValue(MT_Info->value(u"Sex"_s)));
            DSet_Users->setValue(u"Dept"_s, trimmedValue(MT_Info->value(u"Dept"_s)));
            DSet_Users->setValue(u"Duty"_s, trimmedValue(MT_Info->value(u"Duty"_s)));
            DSet_Users->setValue(u"E_mail"_s, trimmedValue(MT_Info->value(u"E_mail"_s)));
            DSet_Users->setValue(u"ChangPass"_s, MT_Info->value(u"ChangPass"_s));
            DSet_Users->post();
            rowPosted = true;

            // The grants go with the account row: both are saved, or neither.
            SavePrivileges(userId);
        };
        if (adding) {
            mv::saveWithGeneratedKey(mv::ConnectMain(), u"Sys_Users"_s, u"UserID"_s, saveRow, [&] {
                return NextFieldValueWhere(*QueryID, u"UserID"_s, u"Sys_Users"_s, QString());
            });
        } else {
            // An exception from saveRow leaves this block before the commit, so neither the row
            // nor the grants stay.
            mv::Transaction transaction(mv::ConnectMain(), u"保存用户"_s);
            // The ID comes from the buffer, which still names the edited account if the list has
            // moved to another row.
            saveRow(MT_Info->asInt(u"UserID"_s));
            transaction.commit();
        }
    } catch (const std::exception &e) {
        // Rolled back by now; the list must not show what was not stored.
        try {
            // A row still being edited only needs cancelling; one already posted has to be read
            // again from the database. A failure in this cleanup is swallowed so that the user is
            // told the original error.
            if (DSet_Users->isEditing())
                DSet_Users->cancel();
            else if (rowPosted)
                DSet_Users->refresh();
        } catch (const std::exception &) {
        }
        mv::ErrorReport::saveFailed(e);
        return false;
    }
    // Reached only after a successful save, so after a failed one closing still asks about the
    // changes.
    dirty_ = false;
    return true;
}

void TAdd_User_Form::AddGroupFunctions(int groupId)
{
    UserGrants::AddGroupFunctions(mv::ConnectMain(), MT_Info->asString(u"UserZhangHao"_s).trimmed(), groupId);
}

void TAdd_User_Form::RemoveGroupFunctions(int groupId)
{
    UserGrants::RemoveGroupFunctions(mv::ConnectMain(), MT_Info->asString(u"UserZhangHao"_s).trimmed(), groupId);
}

// Sorts the whole tree into two lists, so grants that were taken away are passed on as well as
// those given.
void TAdd_User_Form::SavePrivileges(int userId)
{
    QList<int> granted;
    QList<int> withdrawn;
    for (QTreeWidgetItem *node : RzCT_Privilege->allNodes()) {
        const int id = TPrivilegeTreeFill::nodeData(node).ID;
        // Nodes with ID -1 go into neither list. A partly checked node counts as granted: with 1
        // partly checked, 2 checked and 3 unchecked, granted is {1, 2} and withdrawn is {3}.
        if (id != -1)
            (mv::CheckTree::state(node) == Qt::Unchecked ? withdrawn : granted).append(id);
    }
    UserGrants::SavePrivileges(mv::ConnectMain(), userId, granted, withdrawn);
}

bool TAdd_User_Form::FormCloseQuery()
{
    // After a failed load nothing could be saved, so the question would be pointless.
    if (!dirty_ || loadFailed_)
        return true;
    switch (MsgSaveChanges(this)) {
    case QMessageBox::Yes:
        // The window closes only if the save succeeds; a refused save keeps it open for
        // correction.
        return SaveUser();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

bool TAdd_User_Form::FormKeyDown(QKeyEvent *event)
{
    // The base class sees only the keys that DialogKeyDown did not handle.
    return DialogKeyDown(this, event) || TBase_Form::FormKeyDown(event);
}

bool ShowUserEditor(int mode, mv::DataSet *users)
{
    // The QPointer becomes null if the form is destroyed during the modal run, and deleting null
    // then does nothing.
    QPointer<TAdd_User_Form> form = new TAdd_User_Form(mode, users);
    const int result = mv::DialogRunner::exec(form);
    delete form.data(); // a modal run leaves the window to its caller
    return result == QDialog::Accepted;
}
