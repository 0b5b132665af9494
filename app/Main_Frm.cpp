/*
 * Drives the main window from one table: kCommands yields the menus, the navigation bar and the
 * rights applied at sign-in, and runCommand sends a command to a method or to the opener
 * registered under its name. The constructor registers the sign-in handler, builds the controls
 * and then connects to the database; showing the window starts a timer that puts up the sign-in
 * dialog. A successful sign-in calls back into ApplyPrivileges, and ExitAsk decides whether
 * closing asks first. Database waits arrive through a hook that the destructor hands back.
 */
#include "Main_Frm.h"

#include "About_Frm.h"
#include "BackupRestore.h"
#include "Base_Frm.h"
#include "Commands.h"
#include "DM_Frm.h"
#include "Login_Frm.h"
#include "Sys_Config_Frm.h"
#include "Sys_Connection.h"
#include "Sys_Functions.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/Controls.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

RegisteredWindow<TMain_Form> Main_Form;

namespace {

// How a menu group or command is enabled at sign-in.
enum class Gate {
    Always,           // never changed
    Privilege,        // HasPrivilege(id)
    PrivilegeOrAdmin, // HasPrivilege(id), or the account "admin"
    AdminOnly,        // the account "admin", exactly
    ChangePass,       // the account's ChangPass is not true
};

// One row of the command table: a menu group (group == nullptr, isGroup) or a command.
// Rows stand in menu order, groups before their commands; the privilege ids are applied at
// sign-in in the order of the rows.
struct CommandRow {
    bool isGroup;
    const char16_t *name;
    const char16_t *caption;
    const char16_t *group;  // the command's menu group; nullptr: in no menu
    bool separatorBefore;
    Gate gate;
    // 0 in the rows whose gate does not look at an id.
    int privilege;
    // Counted from 0 in the order the headers are added, since the bar is addressed by these
    // numbers afterwards.
    int navHeader;          // navigation header (groups) or header of the button (commands); -1 none
    int navButton;          // commands: button index in the header; -1 none
    const char16_t *navName;
    void (TMain_Form::*handler)(); // nullptr: the opener registered under the command's name
};

constexpr bool G = true;  // group row
constexpr bool C = false; // command row
constexpr bool Sep = true;
constexpr bool NoSep = false;

// Adding a row takes care: names must be unique, because groups_, commands_ and findRow go by
// them, and the navigation numbers must follow the row order. For example, the rows with ids 201
// to 205 are buttons 0 to 4 of header 0; a row put between them shifts the numbers of those after
// it, and the asserts in buildCommands then fail.
const CommandRow kCommands[] = {
    {G, u"Bar_Logon", u"登录", nullptr, NoSep, Gate::Always, 0, -1, -1, nullptr, nullptr},
    {C, u"BarBt_Login", u"重新登录", u"Bar_Logon", NoSep, Gate::Always, 0, -1, -1, nullptr, &TMain_Form::BarBt_LoginClick},
    {C, u"BarBt_Pass", u"更改密码", u"Bar_Logon", NoSep, Gate::ChangePass, 0, -1, -1, nullptr, nullptr},
    {C, u"BarBt_Exit", u"退出系统", u"Bar_Logon", Sep, Gate::Always, 0, -1, -1, nullptr, &TMain_Form::BarBt_ExitClick},

    {G, u"Bar_JiChu", u"基础信息", nullptr, NoSep, Gate::Privilege, 1, -1, -1, nullptr, nullptr},
    {C, u"BarBt_WareHousingType", u"入库类型", u"Bar_JiChu", NoSep, Gate::Privilege, 101, -1, -1, nullptr, nullptr},
    {C, u"BarBt_DeliveryType", u"出库类型", u"Bar_JiChu", NoSep, Gate::Privilege, 102, -1, -1, nullptr, nullptr},
    {C, u"BarBt_RetreatLibraryType", u"退库类型", u"Bar_JiChu", NoSep, Gate::Privilege, 103, -1, -1, nullptr, nullptr},
    {C, u"BarBt_WareHouse", u"仓库", u"Bar_JiChu", Sep, Gate::Privilege, 104, -1, -1, nullptr, nullptr},
    {C, u"BarBt_BalanceMode", u"结算方式", u"Bar_JiChu", NoSep, Gate::Privilege, 105, -1, -1, nullptr, nullptr},
    {C, u"BarBt_ProductColor", u"颜色", u"Bar_JiChu", NoSep, Gate::Privilege, 106, -1, -1, nullptr, nullptr},
    {C, u"BarBt_MeasureUnit", u"计量单位", u"Bar_JiChu", NoSep, Gate::Privilege, 107, -1, -1, nullptr, nullptr},
    {C, u"BarBtn_GongYingShang", u"供应商", u"Bar_JiChu", Sep, Gate::Privilege, 108, -1, -1, nullptr, nullptr},
    {C, u"BarBt_ManuFacturer", u"生产厂商", u"Bar_JiChu", NoSep, Gate::Privilege, 109, -1, -1, nullptr, nullptr},
    {C, u"BarBt_Customer", u"客户信息", u"Bar_JiChu", NoSep, Gate::Privilege, 110, -1, -1, nullptr, nullptr},
    {C, u"BarBt_ProductionDept", u"生产部门", u"Bar_JiChu", NoSep, Gate::Privilege, 111, -1, -1, nullptr, nullptr},

    {G, u"BarSub_PeiJianGuanLi", u"原材料管理", nullptr, NoSep, Gate::Privilege, 2, 0, -1, u"mxH_PeiJianGuanLi", nullptr},
    {C, u"BarBt_ProductInfo", u"原材料信息", u"BarSub_PeiJianGuanLi", NoSep, Gate::Privilege, 201, 0, 0, u"mxBt_ProductInfo", nullptr},
    {C, u"BarBt_PeiJianRuKu", u"原材料入库", u"BarSub_PeiJianGuanLi", Sep, Gate::Privilege, 202, 0, 1, u"mxBt_PeiJianRuKu", nullptr},
    {C, u"BarBt_PeiJianChuKu", u"原材料出库", u"BarSub_PeiJianGuanLi", NoSep, Gate::Privilege, 203, 0, 2, u"mxBt_PeiJianChuKu", nullptr},
    {C, u"BarBt_PeiJianTuiKu", u"原材料退库", u"BarSub_PeiJianGuanLi", NoSep, Gate::Privilege, 204, 0, 3, u"mxBt_PeiJianTuiKu", nullptr},
    {C, u"BarBt_PeiJianKuCun", u"原材料库存", u"BarSub_PeiJianGuanLi", Sep, Gate::Privilege, 205, 0, 4, u"mxBt_PeiJianKuCun", nullptr},

    {G, u"BarSub_ChengPinGuanLi", u"成品管理", nullptr, NoSep, Gate::Privilege, 3, 1, -1, u"mxH_ChengPinGuanLi", nullptr},
    {C, u"BarBt_ChengPinInfo", u"成品信息", u"BarSub_ChengPinGuanLi", NoSep, Gate::Privilege, 301, 1, 0, u"mxBt_ChengPinInfo", nullptr},
    {C, u"BarBt_ChengPinRuKu", u"成品入库", u"BarSub_ChengPinGuanLi", Sep, Gate::Privilege, 302, 1, 1, u"mxBt_ChengPinRuKu", nullptr},
    {C, u"BarBt_ChengPinChuKu", u"成品出库", u"BarSub_ChengPinGuanLi", NoSep, Gate::Privilege, 303, 1, 2, u"mxBt_ChengPinChuKu", nullptr},
    {C, u"BarBt_ChengPinTuiKu", u"成品退库", u"BarSub_ChengPinGuanLi", NoSep, Gate::Privilege, 304, 1, 3, u"mxBt_ChengPinTuiKu", nullptr},
    {C, u"BarBt_ChengPinKuCun", u"成品库存", u"BarSub_ChengPinGuanLi", Sep, Gate::Privilege, 305, 1, 4, u"mxBt_ChengPinKuCun", nullptr},

    {G, u"BarSub_ZhengShuManage", u"鉴定证书管理", nullptr, NoSep, Gate::Privilege, 4, 2, -1, u"mxH_ZhengShuManage", nullptr},
    {C, u"BarBt_ZhengShuManage", u"鉴定证书管理", u"BarSub_ZhengShuManage", NoSep, Gate::Privilege, 401, 2, 0, u"mxBt_ZhengShuManage", nullptr},
    {C, u"BarBt_ZhengShuWakenCheck", u"证书鉴定提醒", u"BarSub_ZhengShuManage", NoSep, Gate::Privilege, 402, 2, 1, u"mxBt_ZhengShuWakenCheck", nullptr},

    {G, u"BarSub_BiaoZhunManage", u"标准管理", nullptr, NoSep, Gate::Privilege, 5, 3, -1, u"mxH_BiaoZhunManage", nullptr},
    {C, u"BarBt_BiaoZhunManage", u"标准管理", u"BarSub_BiaoZhunManage", NoSep, Gate::Privilege, 501, 3, 0, u"mxBt_BiaoZhunManage", nullptr},
    {C, u"BarBt_BiaoZhunWakenCheck", u"标准备案提醒", u"BarSub_BiaoZhunManage", NoSep, Gate::Privilege, 502, 3, 1, u"mxBt_BiaoZhunWakenCheck", nullptr},

    {G, u"BarSub_FileManage", u"文件管理", nullptr, NoSep, Gate::Privilege, 6, 4, -1, u"mxH_FileManage", nullptr},
    {C, u"BarBt_FileManage", u"文件管理", u"BarSub_FileManage", NoSep, Gate::Privilege, 601, 4, 0, u"mxBt_FileManage", nullptr},

    {G, u"BarSub_SubsidyInfo", u"购机补贴管理", nullptr, NoSep, Gate::Privilege, 7, 5, -1, u"mxH_SubsidyInfo", nullptr},
    {C, u"BarBt_PeasantInfo", u"购机用户信息", u"BarSub_SubsidyInfo", NoSep, Gate::Privilege, 701, 5, 0, u"mxBt_PeasantInfo", nullptr},
    {C, u"BarBt_Query_PeasantInfo", u"购机用户查询", u"BarSub_SubsidyInfo", NoSep, Gate::Privilege, 702, 5, 1, u"mxBt_Query_PeasantInfo", nullptr},

    {G, u"Bar_Manager", u"系统管理", nullptr, NoSep, Gate::PrivilegeOrAdmin, 20, -1, -1, nullptr, nullptr},
    // In no menu; its row stands here so that its id is applied in its place (20, 2001, 2002, 2003).
    {C, u"BarBt_ConfigParam", u"配置参数", nullptr, NoSep, Gate::Privilege, 2001, -1, -1, nullptr, &TMain_Form::BarBt_ConfigParamClick},
    {C, u"BarBt_UserManager", u"用户管理", u"Bar_Manager", NoSep, Gate::AdminOnly, 0, -1, -1, nullptr, nullptr},
    {C, u"BarBt_BeiFenShuJu", u"备份数据", u"Bar_Manager", Sep, Gate::Privilege, 2002, -1, -1, nullptr, &TMain_Form::BarBt_BeiFenShuJuClick},
    {C, u"BarBt_HuanYuanShuJu", u"还原数据", u"Bar_Manager", NoSep, Gate::Privilege, 2003, -1, -1, nullptr, &TMain_Form::BarBt_HuanYuanShuJuClick},

    {G, u"BarSub_Help", u"关于", nullptr, NoSep, Gate::Always, 0, -1, -1, nullptr, nullptr},
    {C, u"BarBt_about", u"版本信息", u"BarSub_Help", NoSep, Gate::Always, 0, -1, -1, nullptr, &TMain_Form::BarBt_aboutClick},
};

// Null gives an empty text, so the optional columns can be passed without a test.
QString str(const char16_t *s)
{
    return s ? QString::fromUtf16(s) : QString();
}

// Skips group rows, so a menu's name never resolves to a command; null when nothing matches.
const CommandRow *findRow(const QString &name)
{
    for (const CommandRow &row : kCommands)
        if (!row.isGroup && str(row.name) == name)
            return &row;
    return nullptr;
}

const QString kAdminAccount = u"admin"_s;

// The session knows only the account, while rights are stored by user id, hence the join.
// HasPrivilege asks only whether there is a row, so a right granted twice makes no difference.
const QString kPrivilegeSql = u"SELECT Staff_Privilege.PRIVILEGE_ID, Sys_Users.UserZhangHao "_s
                              u"FROM Staff_Privilege INNER JOIN Sys_Users ON Staff_Privilege.PARTY_ROLE_ID = Sys_Users.UserID "_s
                              u"WHERE Sys_Users.UserZhangHao= :BianHao and Staff_Privilege.PRIVILEGE_ID = :PRIVILEGE_ID"_s;

// The drop-down and its entry in the menu bar.
void setGroupEnabled(QMenu *menu, bool enabled)
{
    menu->setEnabled(enabled);
    menu->menuAction()->setEnabled(enabled);
}

} // namespace

TMain_Form::TMain_Form(QWidget *parent) : QMainWindow(parent), ConnectMain(mv::ConnectMain())
{
    // Runs only from the sign-in dialog, which first appears after the window is shown; the status
    // bar and the command maps used here exist by then, although they are built further down.
    SetSignedInHandler([this](const QString &account, bool changPass) {
        dxStatusBar_Main->setPanelText(0, u"操作员："_s + account);
        ApplyPrivileges(account, changPass);
    });
    setObjectName(u"Main_Form"_s);
    setWindowTitle(u"Marvesta"_s);
    setMinimumSize(900, 750);
    QFont f(u"宋体"_s);
    f.setPixelSize(15);
    setFont(f);

    QueryInfo = new mv::DataSet(ConnectMain, this);
    QueryInfo->setObjectName(u"QueryInfo"_s);
    QueryID = new mv::DataSet(ConnectMain, this);
    QueryID->setObjectName(u"QueryID"_s);
    ADOQ_WakenInfo = new mv::DataSet(ConnectMain, this);
    ADOQ_WakenInfo->setObjectName(u"ADOQ_WakenInfo"_s);
    DSet_ZhengShuWakenConfig = new mv::DataSet(ConnectMain, this);
    DSet_ZhengShuWakenConfig->setObjectName(u"DSet_ZhengShuWakenConfig"_s);
    DSet_ZhengShuWakenConfig->setSql(u"select * from S_ZhengShuWakenConfig"_s);
    DSet_BiaoZhunWakenConfig = new mv::DataSet(ConnectMain, this);
    DSet_BiaoZhunWakenConfig->setObjectName(u"DSet_BiaoZhunWakenConfig"_s);
    DSet_BiaoZhunWakenConfig->setSql(u"select * from S_BiaoZhunWakenConfig"_s);
    // Both reminder settings tables are read with the same two fields.
    for (mv::DataSet *ds : {DSet_ZhengShuWakenConfig, DSet_BiaoZhunWakenConfig}) {
        ds->addField(u"ID"_s, mv::FieldKind::Integer);
        ds->addField(u"WakeDays"_s, mv::FieldKind::Integer);
    }

    // Client area: navigation bar | splitter handle | MDI area with the background picture.
    cxSplitter_Tools = new mv::Splitter(Qt::Horizontal, this);
    cxSplitter_Tools->setObjectName(u"cxSplitter_Tools"_s);
    cxSplitter_Tools->setHandleWidth(8);
    cxSplitter_Tools->setChildrenCollapsible(false);
    cxSplitter_Tools->canResize = [this](int newSize) { return cxSplitter_ToolsCanResize(newSize); };
    setCentralWidget(cxSplitter_Tools);

    mxOutlookBar_Main = new mv::OutlookBar(cxSplitter_Tools);
    mxOutlookBar_Main->setObjectName(u"mxOutlookBar_Main"_s);
    MdiArea = new QMdiArea(cxSplitter_Tools);
    MdiArea->setObjectName(u"MdiArea"_s);
    MdiArea->setBackground(palette().window());
    cxSplitter_Tools->addWidget(mxOutlookBar_Main);
    cxSplitter_Tools->addWidget(MdiArea);
    // Extra width goes to the MDI area; the navigation bar keeps its size when the window grows.
    cxSplitter_Tools->setStretchFactor(0, 0);
    cxSplitter_Tools->setStretchFactor(1, 1);
    // 180 lies within the range that cxSplitter_ToolsCanResize allows, and the two sizes add up to
    // the minimum window width of 900. PlaceTitleLabel uses the same 180 as its offset.
    cxSplitter_Tools->setSizes({180, 720});

    QWidget *viewport = MdiArea->viewport();
    // The picture and the title stand in no layout; eventFilter and PlaceTitleLabel give them
    // their places.
    Image_BackGround = new QLabel(viewport);
    Image_BackGround->setObjectName(u"Image_BackGround"_s);
    Image_BackGround->setScaledContents(true);
    Image_BackGround->setAlignment(Qt::AlignCenter);
    // Clicks pass through to the MDI area underneath; the title below is set up the same way.
    Image_BackGround->setAttribute(Qt::WA_TransparentForMouseEvents);
    LabSoftName = new QLabel(u"Marvesta"_s, viewport);
    LabSoftName->setObjectName(u"LabSoftName"_s);
    LabSoftName->setAlignment(Qt::AlignCenter);
    LabSoftName->setAttribute(Qt::WA_TransparentForMouseEvents);
    LabSoftName->resize(600, 80);
    QFont titleFont(u"楷体_GB2312"_s);
    titleFont.setPixelSize(53);
    titleFont.setBold(true);
    LabSoftName->setFont(titleFont);
    QPalette titlePalette = LabSoftName->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(51, 51, 153));
    LabSoftName->setPalette(titlePalette);
    // Recessed text: a light edge below and right of the letters.
    auto *recess = new QGraphicsDropShadowEffect(LabSoftName);
    recess->setBlurRadius(0);
    recess->setOffset(1, 1);
    recess->setColor(QColor(255, 255, 255));
    LabSoftName->setGraphicsEffect(recess);
    Image_BackGround->lower();
    viewport->installEventFilter(this);

    dxStatusBar_Main = new mv::PanelStatusBar(this);
    dxStatusBar_Main->setObjectName(u"dxStatusBar_Main"_s);
    // The order of these calls fixes the panel numbers used elsewhere: 0 for the operator, 1 for
    // hints and the database wait line.
    dxStatusBar_Main->addPanel(130);
    dxStatusBar_Main->addPanel(450);
    dxStatusBar_Main->addPanel(150);
    dxStatusBar_Main->setPanelText(0, u"操作员："_s);
    dxStatusBar_Main->setPanelText(1, u"提示信息："_s);
    if (QLabel *last = dxStatusBar_Main->panel(2))
        last->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setStatusBar(dxStatusBar_Main);

    Timer_Login = new QTimer(this);
    Timer_Login->setObjectName(u"Timer_Login"_s);
    // The shortest delay is enough: the point is to return to the event loop first, so that the
    // window's show event is finished before the modal sign-in dialog opens.
    Timer_Login->setInterval(1);
    Timer_Login->setSingleShot(true);
    connect(Timer_Login, &QTimer::timeout, this, &TMain_Form::Timer_LoginTimer);

    // The hook in force until now is kept for the destructor. This stands after the status bar is
    // made, because the hook writes to it, and before FormCreate, which makes the first
    // connection.
    previousWaitHook_ = mv::setDbWaitHook([this](mv::DbWait wait) { showDatabaseWait(wait); });

    buildCommands();
    FormCreate();
    // Named once it is built: what its creation handler runs (the wizard) never reaches it half made.
    Main_Form = this;
}

// The hook captures this form, so it is replaced before the members go. A wait still open at that
// moment would leave the wait cursor on, since its end no longer arrives here.
TMain_Form::~TMain_Form()
{
    mv::setDbWaitHook(std::move(previousWaitHook_));
    if (waiting_)
        QApplication::restoreOverrideCursor();
}

// Follows one database wait through Started, possibly Long, and Ended. Qt stacks override cursors,
// so each one set must be restored exactly once; waiting_ records that one is owed. A short wait
// skips Long, and waitLineShown_ then keeps Ended from overwriting the hint panel with an old
// text.
void TMain_Form::showDatabaseWait(mv::DbWait wait)
{
    switch (wait) {
    case mv::DbWait::Started:
        waiting_ = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        break;
    case mv::DbWait::Long:
        // Saved before the wait line covers it, so that Ended can put the user's hint back.
        hintBeforeWait_ = dxStatusBar_Main->panelText(1);
        waitLineShown_ = true;
        dxStatusBar_Main->setPanelText(1, DatabaseWaitText);
        // The event loop stands still while the statement waits: the line is painted now.
        if (QLabel *hint = dxStatusBar_Main->panel(1))
            hint->repaint();
        break;
    case mv::DbWait::Ended:
        if (waitLineShown_)
            dxStatusBar_Main->setPanelText(1, hintBeforeWait_);
        waitLineShown_ = false;
        if (waiting_)
            QApplication::restoreOverrideCursor();
        waiting_ = false;
        break;
    }
}

// The first pass over the table creates menus, actions and navigation entries and files them by
// name; the second locks whatever has a gate. Later code changes only the state of these objects
// and creates none, so the maps stay valid as long as the form.
void TMain_Form::buildCommands()
{
    BarManager_Main = new QMenuBar(this);
    BarManager_Main->setObjectName(u"BarManager_Main"_s);
    BarManager_Main->setAccessibleName(u"菜单栏"_s);
    // Keeps the menu bar inside the window on platforms that would otherwise move it to the
    // system's own bar.
    BarManager_Main->setNativeMenuBar(false);
    setMenuBar(BarManager_Main);

    const QStyle::StandardPixmap headerIcons[] = {QStyle::SP_DirIcon, QStyle::SP_DriveHDIcon, QStyle::SP_FileDialogContentsView,
                                                  QStyle::SP_FileDialogInfoView, QStyle::SP_DirOpenIcon, QStyle::SP_ComputerIcon};
    for (const CommandRow &row : kCommands) {
        const QString name = str(row.name);
        if (row.isGroup) {
            QMenu *menu = BarManager_Main->addMenu(str(row.caption));
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name + u"_Action"_s);
            groups_.insert(name, menu);
            if (row.navHeader >= 0) {
                const int h = mxOutlookBar_Main->addHeader(str(row.caption), str(row.navName));
                // Later calls address the header by the number in the table, so the bar must have
                // given it that very number.
                Q_ASSERT(h == row.navHeader);
            }
            continue;
        }
        auto *action = new QAction(str(row.caption), this);
        action->setObjectName(name);
        // The name is captured by value, because the loop's variable is gone when the action
        // fires.
        connect(action, &QAction::triggered, this, [this, name] { runCommand(name); });
        commands_.insert(name, action);
        if (row.group) {
            // Found only because the group's row came earlier in the table; the pointer is used
            // without a test.
            QMenu *menu = groups_.value(str(row.group));
            if (row.separatorBefore)
                menu->addSeparator();
            menu->addAction(action);
        } else {
            addAction(action); // reachable by name, shown in no menu
        }
        if (row.navHeader >= 0 && row.navButton >= 0) {
            // The remainder keeps the index within the six icons: a header 6 would use icon 0
            // again.
            const QIcon icon = style()->standardIcon(headerIcons[row.navHeader % 6]);
            QToolButton *b = mxOutlookBar_Main->addButton(row.navHeader, str(row.caption), icon, str(row.navName));
            Q_ASSERT(mxOutlookBar_Main->button(row.navHeader, row.navButton) == b);
            b->setCursor(Qt::PointingHandCursor);
        }
    }
    // A button is traced back to its row by header and index and then takes the same path as the
    // menu action, so both obey the same enabled state.
    connect(mxOutlookBar_Main, &mv::OutlookBar::buttonClicked, this, [this](int header, int index) {
        for (const CommandRow &row : kCommands)
            if (!row.isGroup && row.navHeader == header && row.navButton == index) {
                runCommand(str(row.name));
                return;
            }
    });

    // Before a sign-in nothing that needs a right can be used.
    for (const CommandRow &row : kCommands) {
        if (row.gate == Gate::Always)
            continue;
        if (row.isGroup) {
            setGroupEnabled(groups_.value(str(row.name)), false);
            // Navigation entries are hidden where menu entries are greyed out; ApplyPrivileges
            // keeps to the same split.
            if (row.navHeader >= 0)
                mxOutlookBar_Main->setHeaderVisible(row.navHeader, false);
        } else {
            commands_.value(str(row.name))->setEnabled(false);
            if (row.navHeader >= 0 && row.navButton >= 0)
                mxOutlookBar_Main->setButtonVisible(row.navHeader, row.navButton, false);
        }
    }
}

// Null for an unknown name; a group's name counts as unknown here and is found through menuGroup.
QAction *TMain_Form::command(const QString &name) const
{
    return commands_.value(name);
}

QMenu *TMain_Form::menuGroup(const QString &name) const
{
    return groups_.value(name);
}

// Menu actions and navigation buttons both end here. The action's enabled state serves as the
// check of rights, so a call by name is refused as well while the command is locked. A handler in
// the table goes first: BarBt_Exit calls BarBt_ExitClick, while BarBt_Customer has none and needs
// a registered opener. Without either, nothing happens.
void TMain_Form::runCommand(const QString &name)
{
    const CommandRow *row = findRow(name);
    QAction *action = commands_.value(name);
    if (!row || !action || !action->isEnabled())
        return;
    if (row->handler) {
        (this->*(row->handler))();
        return;
    }
    if (const CommandOpener opener = FindCommandOpener(name))
        opener();
}

// ---------------------------------------------------------------- life cycle

void TMain_Form::FormCreate()
{
    setWindowTitle(u"Marvesta"_s);
    // Nobody has signed in yet, so an early close must go through without a question.
    ExitAsk = false;
    try {
        // A connection can fail in two ways: false leads straight to the configuration dialog,
        // while an exception is logged and reported first. Cancelling the dialog ends the program
        // in both cases.
        if (ConnectDatabase())
            return;
        if (ShowConfigDialog())
            ConnectDatabase(); // a connection that still fails shows at sign-in
        else
            ApplicationTerminate();
    } catch (const mv::SilentAbort &) {
        // Ends the start-up step without a log line or a message.
        return;
    } catch (const std::exception &e) {
        // The dialog shown from this handler can raise SilentAbort itself; the inner try keeps
        // that from escaping the constructor.
        try {
            mv::ErrorReport::logLine(mv::ErrorReport::text(e));
            MsgError(u"连接数据库出错！"_s);
            if (!ShowConfigDialog())
                ApplicationTerminate();
        } catch (const mv::SilentAbort &) {
        }
    }
}

// The leading :: selects the free function; without it the method would call itself endlessly.
bool TMain_Form::ConnectDatabase()
{
    return ::ConnectDatabase();
}

// Forwards to the free function of the same name and lends it QueryID, so callers need no data set
// of their own.
int TMain_Form::NextFieldValueWhere(const QString &field, const QString &table, const QString &condition)
{
    return ::NextFieldValueWhere(*QueryID, field, table, condition);
}

void TMain_Form::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Restoring a minimized window raises a spontaneous show event; without this test it would
    // bring up the sign-in dialog again.
    if (!event->spontaneous())
        FormShow();
}

void TMain_Form::FormShow()
{
    Timer_Login->start();
}

void TMain_Form::Timer_LoginTimer()
{
    Timer_Login->stop();
    // The reminders come only after a sign-in. Here a cancelled dialog closes the window just as a
    // third wrong password does, because there is no earlier user to fall back on.
    if (RunLoginDialog() == LoginResult::SignedIn) {
        CheckCertificateExpiry();
        CheckStandardExpiry();
        return;
    }
    // Without this, an ExitAsk left true would make close() ask, and the window could stay open
    // with nobody signed in.
    ExitAsk = false;
    close();
}

// The check is looked up by name like a command's opener, so this window needs no knowledge of the
// certificate code; when none is registered, the reminder is simply left out.
void TMain_Form::CheckCertificateExpiry()
{
    if (const CommandOpener check = FindCommandOpener(u"CheckCertificateExpiry"_s))
        mv::Guarded(check);
}

void TMain_Form::CheckStandardExpiry()
{
    if (const CommandOpener check = FindCommandOpener(u"CheckStandardExpiry"_s))
        mv::Guarded(check);
}

void TMain_Form::closeEvent(QCloseEvent *event)
{
    // Ignoring the event is what keeps the window open; returning alone would not do it.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// Agrees at once while ExitAsk is false, which is the state before a sign-in and after the sign-in
// dialog has ended the program. Otherwise the user is asked first and the child windows after
// that.
bool TMain_Form::FormCloseQuery()
{
    if (!ExitAsk)
        return true;
    if (!MsgConfirm(u"是否确定退出Marvesta？"_s))
        return false;
    // A child window holding a pending edit asks as its own close would; one that refuses keeps
    // the program running.
    const QList<TBase_Form *> open = TBase_Form::openForms();
    for (TBase_Form *form : open) {
        // The first refusal ends the loop, so windows further down the list are not asked.
        if (form->isMdiChild() && !form->CloseQuery())
            return false;
    }
    return true;
}

void TMain_Form::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TMain_Form::FormResize()
{
    PlaceTitleLabel();
}

// Moving the splitter resizes the MDI viewport but not the form, so resizeEvent alone would leave
// the picture and the title behind. The event is only observed and still goes to the base class.
bool TMain_Form::eventFilter(QObject *watched, QEvent *event)
{
    // The picture fills the MDI area; the title follows whenever the area changes size.
    if (MdiArea && watched == MdiArea->viewport() && event->type() == QEvent::Resize) {
        Image_BackGround->setGeometry(MdiArea->viewport()->rect());
        Image_BackGround->lower();
        PlaceTitleLabel();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMain_Form::PlaceTitleLabel()
{
    // Covers a resize that arrives before both labels exist.
    if (!Image_BackGround || !LabSoftName)
        return;
    // The place is reckoned in the coordinates of the client area (navigation bar included).
    const int left = (Image_BackGround->width() - LabSoftName->width()) / 2 + 180;
    // For a picture of 1000 by 700 and the title's 600 by 80, left is 200 + 180 = 380 and top is
    // 310 - 100 = 210: near the middle across and 100 pixels above it in height.
    const int top = (Image_BackGround->height() - LabSoftName->height()) / 2 - 100;
    QWidget *client = centralWidget();
    QWidget *holder = LabSoftName->parentWidget();
    // mapFrom takes off the viewport's position within the client area, which covers the
    // navigation bar and the splitter handle; it needs client to be an ancestor of holder.
    LabSoftName->move(holder->mapFrom(client, QPoint(left, top)));
}

// Both limits are included: 150 and 200 are accepted, 149 and 201 refused.
bool TMain_Form::cxSplitter_ToolsCanResize(int newSize) const
{
    return newSize >= 150 && newSize <= 200;
}

// ---------------------------------------------------------------- rights

bool TMain_Form::HasPrivilege(int privilegeId)
{
    // Queries the database for each id, and for the account in CurrentOperator rather than one
    // passed in, so that must be set beforehand. QueryInfo is reopened with this statement, and
    // whatever it held is lost.
    QueryInfo->close();
    QueryInfo->setSql(kPrivilegeSql);
    QueryInfo->clearParams();
    QueryInfo->setParam(u"BianHao"_s, CurrentOperator.ZhangHao);
    QueryInfo->setParam(u"PRIVILEGE_ID"_s, privilegeId);
    QueryInfo->open();
    return !QueryInfo->isEmpty();
}

// Sets each gated row both on and off, so a second sign-in also takes away what the previous user
// had. The account passed in decides the admin tests, while HasPrivilege reads CurrentOperator;
// the sign-in dialog gives both the same value before it calls the handler.
void TMain_Form::ApplyPrivileges(const QString &account, bool changPass)
{
    const bool isAdmin = account == kAdminAccount;
    for (const CommandRow &row : kCommands) {
        bool enabled = false;
        switch (row.gate) {
        case Gate::Always:
        case Gate::AdminOnly:
        case Gate::ChangePass:
            continue; // fixed, or decided after the ids below
        case Gate::Privilege:
            enabled = HasPrivilege(row.privilege);
            break;
        case Gate::PrivilegeOrAdmin:
            // The admin account gets this menu even without the id, because the user management
            // command inside it is opened for that account alone and would otherwise be out of
            // reach.
            enabled = HasPrivilege(row.privilege) || isAdmin;
            break;
        }
        const QString name = str(row.name);
        // Groups and commands are decided separately: a user with id 2 but not 201 sees the header
        // without its first button.
        if (row.isGroup) {
            setGroupEnabled(groups_.value(name), enabled);
            if (row.navHeader >= 0)
                mxOutlookBar_Main->setHeaderVisible(row.navHeader, enabled);
        } else {
            commands_.value(name)->setEnabled(enabled);
            if (row.navHeader >= 0 && row.navButton >= 0)
                mxOutlookBar_Main->setButtonVisible(row.navHeader, row.navButton, enabled);
        }
    }
    // These two gates need no query, only the arguments. A true changPass locks the password
    // command, and false opens it.
    for (const CommandRow &row : kCommands) {
        if (row.gate == Gate::AdminOnly)
            commands_.value(str(row.name))->setEnabled(isAdmin);
        else if (row.gate == Gate::ChangePass)
            commands_.value(str(row.name))->setEnabled(!changPass);
    }
}

// ---------------------------------------------------------------- own commands

void TMain_Form::BarBt_LoginClick()
{
    // A cancelled sign-in leaves the account and its rights as they were.
    if (RunLoginDialog() == LoginResult::EndProgram) {
        // The earlier sign-in set ExitAsk; it is cleared so that the third wrong password closes
        // the window without a question the user could decline.
        ExitAsk = false;
        close();
    }
}

void TMain_Form::BarBt_ExitClick()
{
    // Goes through closeEvent, so the confirmation and the child windows' questions apply as they
    // do for the window's own close button.
    close();
}

void TMain_Form::BarBt_ConfigParamClick()
{
    // The result is not used: cancelling here changes nothing, while in FormCreate it ends the
    // program.
    ShowConfigDialog();
}

// The table holds pointers to member functions, so free functions like this one need a small
// method that hands them the form.
void TMain_Form::BarBt_BeiFenShuJuClick()
{
    BackupDatabase(this);
}

void TMain_Form::BarBt_HuanYuanShuJuClick()
{
    RestoreDatabase(this);
}

void TMain_Form::BarBt_aboutClick()
{
    ShowAboutBox(this);
}
