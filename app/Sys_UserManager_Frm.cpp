#include "Sys_UserManager_Frm.h"

#include "Add_User_Frm.h"
#include "Sys_Functions.h"
#include "UserPassword.h"
#include "engine/UserGrants.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DialogRunner.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString SqlUsers = u"select * from Sys_Users order by UserID"_s;

QToolButton *flatButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumSize(72, 30);
    return b;
}

// An empty state is in use, as the sign-in treats it.
QString stateName(const QVariant &state)
{
    // A missing value takes the same name as 0, which matches asInt reading it as 0 in
    // DS_UsersDataChange. An unknown number gives empty text.
    if (state.isNull() || !state.isValid())
        return u"使用中"_s;
    switch (state.toInt()) {
    case 0:
        return u"使用中"_s;
    case 1:
        return u"未授权"_s;
    case 2:
        return u"暂停使用"_s;
    default:
        return {};
    }
}

} // namespace

TSys_UserManager_Form::TSys_UserManager_Form(QWidget *parent) : TBase_Form(parent)
{
    setObjectName(u"Sys_UserManager_Form"_s);
    setWindowTitle(u"用户管理"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *bar = new QHBoxLayout;
    bar->setSpacing(2);
    SpBt_Add = flatButton(this, u"SpBt_Add"_s, u"新增"_s);
    SpBt_Edit = flatButton(this, u"SpBt_Edit"_s, u"修改"_s);
    SpBt_Del = flatButton(this, u"SpBt_Del"_s, u"删除"_s);
    SpBt_ShouQuan = flatButton(this, u"SpBt_ShouQuan"_s, u"授权"_s);
    SpBt_Stop = flatButton(this, u"SpBt_Stop"_s, u"暂停"_s);
    SpBt_HuiFu = flatButton(this, u"SpBt_HuiFu"_s, u"恢复"_s);
    SpBt_Close = flatButton(this, u"SpBt_Close"_s, u"关闭"_s);
    for (QToolButton *b : {SpBt_Add, SpBt_Edit, SpBt_Del, SpBt_ShouQuan, SpBt_Stop, SpBt_HuiFu, SpBt_Close})
        bar->addWidget(b);
    bar->addStretch(1);
    layout->addLayout(bar);

    DSet_Users = new mv::DataSet(mv::ConnectMain(), this);
    DSet_Users->setObjectName(u"DSet_Users"_s);
    DSet_Users->setSql(SqlUsers);
    // UserStateName is marked as calculated: calcFields fills it for display instead of the query.
    // The field and the callback are set up before FormCreate opens the data set.
    mv::FieldDef stateField;
    stateField.name = u"UserStateName"_s;
    stateField.kind = mv::FieldKind::String;
    stateField.size = 20;
    stateField.label = u"使用状态"_s;
    stateField.calculated = true;
    DSet_Users->addField(stateField);
    DSet_Users->calcFields = [this](mv::DataSet &ds) { DSet_UsersCalcFields(ds); };

    DBG_Users = new mv::DataGrid(this);
    DBG_Users->setObjectName(u"DBG_Users"_s);
    DBG_Users->setGridReadOnly(true);
    DBG_Users->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG_Users->setSortMarking(true);
    DBG_Users->setDataSet(DSet_Users);
    auto column = [](const QString &field, const QString &title, int width) {
        mv::GridColumn c;
        c.field = field;
        c.title = title;
        c.width = width;
        return c;
    };
    DBG_Users->setColumns({column(u"UserZhangHao"_s, u"登录名"_s, 92), column(u"UserStateName"_s, u"使用状态"_s, 92),
                           column(u"UserName"_s, u"真名"_s, 92), column(u"Sex"_s, u"性别"_s, 56),
                           column(u"Dept"_s, u"部门"_s, 115), column(u"Duty"_s, u"职务"_s, 115),
                           column(u"E_mail"_s, u"电子信箱"_s, 185)});
    layout->addWidget(DBG_Users, 1);

    BarPM_Users = new QMenu(this);
    BarPM_Users->setObjectName(u"BarPM_Users"_s);
    BarBt_AddUser = BarPM_Users->addAction(u"新增用户"_s);
    BarBt_AddUser->setObjectName(u"BarBt_AddUser"_s);
    BarBt_EditUser = BarPM_Users->addAction(u"修改用户"_s);
    BarBt_EditUser->setObjectName(u"BarBt_EditUser"_s);
    BarBt_DelUser = BarPM_Users->addAction(u"删除用户"_s);
    BarBt_DelUser->setObjectName(u"BarBt_DelUser"_s);
    // Lets the right click arrive as a signal, so the delete entry can be set for the current row
    // just before the menu appears. The position counts from the viewport, not from the whole grid
    // with its header.
    DBG_Users->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBG_Users, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        BarPM_UsersPopup();
        BarPM_Users->popup(DBG_Users->viewport()->mapToGlobal(pos));
    });

    connect(SpBt_Add, &QToolButton::clicked, this, &TSys_UserManager_Form::SpBt_AddClick);
    connect(SpBt_Edit, &QToolButton::clicked, this, &TSys_UserManager_Form::SpBt_EditClick);
    connect(SpBt_Del, &QToolButton::clicked, this, &TSys_UserManager_Form::SpBt_DelClick);
    connect(SpBt_ShouQuan, &QToolButton::clicked, this, &TSys_UserManager_Form::SpBt_ShouQuanClick);
    connect(SpBt_Stop, &QToolButton::clicked, this, &TSys_UserManager_Form::SpBt_StopClick);
    connect(SpBt_HuiFu, &QToolButton::clicked, this, &TSys_UserManager_Form::SpBt_HuiFuClick);
    connect(SpBt_Close, &QToolButton::clicked, this, &TSys_UserManager_Form::SpBt_CloseClick);
    connect(BarBt_AddUser, &QAction::triggered, this, &TSys_UserManager_Form::SpBt_AddClick);
    connect(BarBt_EditUser, &QAction::triggered, this, &TSys_UserManager_Form::SpBt_EditClick);
    connect(BarBt_DelUser, &QAction::triggered, this, &TSys_UserManager_Form::SpBt_DelClick);
    connect(DBG_Users, &mv::DataGrid::recordDoubleClicked, this, [this] { SpBt_EditClick(); });

    // The buttons follow the selected row and its data.
    connect(DSet_Users, &mv::DataSet::afterScroll, this, &TSys_UserManager_Form::DS_UsersDataChange);
    connect(DSet_Users, &mv::DataSet::rowsReset, this, &TSys_UserManager_Form::DS_UsersDataChange);
    connect(DSet_Users, &mv::DataSet::rowChanged, this, &TSys_UserManager_Form::DS_UsersDataChange);
    connect(DSet_Users, &mv::DataSet::fieldChanged, this, &TSys_UserManager_Form::DS_UsersDataChange);

    // The size comes first because centring needs it: rect().center() is 395, 286 for this size.
    setFixedSize(792, 573);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

void TSys_UserManager_Form::FormCreate()
{
    if (!DSet_Users->isActive())
        DSet_Users->open();
    // Called directly as well, so the buttons are set whether or not opening the data set has
    // signalled.
    DS_UsersDataChange();
}

void TSys_UserManager_Form::DSet_UsersCalcFields(mv::DataSet &ds)
{
    ds.setValue(u"UserStateName"_s, stateName(ds.value(u"UserState"_s)));
}

bool TSys_UserManager_Form::selectedIsProtected() const
{
    return !DSet_Users->isEmpty() && IsProtectedAccount(DSet_Users->asString(u"UserZhangHao"_s));
}

void TSys_UserManager_Form::DS_UsersDataChange()
{
    // Without a current row the buttons stay as they are; the handlers that need a row test for
    // one themselves.
    if (!DSet_Users->isActive() || DSet_Users->isEmpty())
        return;
    if (selectedIsProtected()) {
        for (QToolButton *b : {SpBt_Del, SpBt_ShouQuan, SpBt_Stop, SpBt_HuiFu})
            b->setEnabled(false);
        return;
    }
    const int state = DSet_Users->asInt(u"UserState"_s); // empty reads as 0
    // Each of the three states allows one change besides deletion: 0 can be suspended, 1
    // authorised, 2 resumed. All four buttons are set in each of these cases, because the previous
    // row may have left them differently.
    switch (state) {
    case 0:
        SpBt_Del->setEnabled(true);
        SpBt_ShouQuan->setEnabled(false);
        SpBt_Stop->setEnabled(true);
        SpBt_HuiFu->setEnabled(false);
        break;
    case 1:
        SpBt_Del->setEnabled(true);
        SpBt_ShouQuan->setEnabled(true);
        SpBt_Stop->setEnabled(false);
        SpBt_HuiFu->setEnabled(false);
        break;
    case 2:
        SpBt_Del->setEnabled(true);
        SpBt_ShouQuan->setEnabled(false);
        SpBt_Stop->setEnabled(false);
        SpBt_HuiFu->setEnabled(true);
        break;
    default:
        break;
    }
}

void TSys_UserManager_Form::BarPM_UsersPopup()
{
    BarBt_AddUser->setEnabled(true);
    BarBt_EditUser->setEnabled(true);
    // With an empty list this stays enabled, and SpBt_DelClick then returns at once.
    BarBt_DelUser->setEnabled(!selectedIsProtected());
}

void TSys_UserManager_Form::SpBt_AddClick()
{
    // The first argument chooses the editor's mode: 1 here for a new user, 0 in SpBt_EditClick.
    ShowUserEditor(1, DSet_Users);
}

void TSys_UserManager_Form::SpBt_EditClick()
{
    // Nothing to edit in an empty list.
    if (DSet_Users->isEmpty())
        return;
    ShowUserEditor(0, DSet_Users);
}

void TSys_UserManager_Form::SpBt_DelClick()
{
    if (DSet_Users->isEmpty() || selectedIsProtected())
        return;
    if (!ConfirmDelete(DSet_Users->asString(u"UserZhangHao"_s)))
        return;
    const QVariant userId = DSet_Users->value(u"UserID"_s);
    mv::DeleteCurrentRow(*DSet_Users, {.keyField = u"UserID"_s, .alsoDelete = [&userId] {
        UserGrants::DeletePrivileges(mv::ConnectMain(), userId);
    }});
}

// Writes the state to the current row and posts it at once. Callers choose the number; the guard
// keeps protected accounts as they are, whichever button asked.
void TSys_UserManager_Form::SetUserState(int state)
{
    if (DSet_Users->isEmpty() || selectedIsProtected())
        return;
    try {
        DSet_Users->setValue(u"UserState"_s, state);
        DSet_Users->post();
    } catch (const std::exception &e) {
        // The failed change is dropped before the message, so the row is not left in editing while
        // the box is open.
        DSet_Users->cancel();
        mv::ErrorReport::saveFailed(e);
    }
}

void TSys_UserManager_Form::SpBt_ShouQuanClick()
{
    // The same state as SpBt_HuiFuClick sets; the two differ only in the state from which their
    // button is enabled, 1 here and 2 there.
    SetUserState(0);
}

void TSys_UserManager_Form::SpBt_StopClick()
{
    SetUserState(2);
}

void TSys_UserManager_Form::SpBt_HuiFuClick()
{
    SetUserState(0);
}

void TSys_UserManager_Form::SpBt_CloseClick()
{
    reject();
}

bool ShowUserManager()
{
    QPointer<TSys_UserManager_Form> form = new TSys_UserManager_Form;
    const int result = mv::DialogRunner::exec(form);
    delete form.data(); // a modal run leaves the window to its caller
    return result == QDialog::Accepted;
}
