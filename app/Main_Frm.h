#pragma once

#include "Application.h"
#include "OpenWindows.h"
#include "platform/db/Connection.h"

#include <QHash>
#include <QMainWindow>
#include <QString>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QTimer;

namespace mv {
class Connection;
class DataSet;
class OutlookBar;
class PanelStatusBar;
class Splitter;
} // namespace mv

// The main window: the MDI frame of the program. It owns the connection (ConnectMain), the
// menus and the navigation bar, both made from one command table (command, caption, menu
// group, separator, privilege, navigation button, opener), the sign-in at start-up and the
// privilege gating, and the exit question.
//
// Menu groups are QMenu objects and commands QAction objects whose objectName is the command's
// name (Bar_JiChu, BarBt_WareHouse, ...); navigation headers and buttons of mxOutlookBar_Main
// carry their names too (mxH_PeiJianGuanLi, mxBt_ProductInfo, ...).
class TMain_Form : public QMainWindow {
    Q_OBJECT
public:
    // Runs the creation handler (connection, and the wizard when there is none). When the
    // wizard is cancelled the program is ended (see ApplicationTerminated()).
    explicit TMain_Form(QWidget *parent = nullptr);
    ~TMain_Form() override;

    // Reads the settings and opens ConnectMain; true when it is open.
    bool ConnectDatabase();
    // Highest value of an integer column (restricted by `condition` when not empty) plus one.
    int NextFieldValueWhere(const QString &field, const QString &table, const QString &condition);
    // Whether the signed-in account holds the privilege id.
    bool HasPrivilege(int privilegeId);
    // Centres LabSoftName over the client area.
    void PlaceTitleLabel();

    // Sign-in: enables menu groups and commands, shows navigation headers and buttons, by the
    // rights of the account now in CurrentOperator; `changPass` is the account's ChangPass.
    void ApplyPrivileges(const QString &account, bool changPass);

    // Expiry checks after the sign-in at start-up; run the registered checks
    // ("CheckCertificateExpiry", "CheckStandardExpiry") when their windows are in the program.
    // A failing check is reported (and logged) as a failed operation, so the next one still runs.
    void CheckCertificateExpiry();
    void CheckStandardExpiry();

    // The command's action or menu group by name (null when unknown).
    QAction *command(const QString &name) const;
    QMenu *menuGroup(const QString &name) const;
    // Runs a command as its menu item or navigation button does.
    void runCommand(const QString &name);

    // The picture area filling the MDI client area; MDI children centre themselves on it.
    QMdiArea *MdiArea = nullptr;
    QLabel *Image_BackGround = nullptr;
    QLabel *LabSoftName = nullptr;
    QMenuBar *BarManager_Main = nullptr;
    mv::OutlookBar *mxOutlookBar_Main = nullptr;
    mv::Splitter *cxSplitter_Tools = nullptr;
    mv::PanelStatusBar *dxStatusBar_Main = nullptr;
    QTimer *Timer_Login = nullptr;

    mv::Connection &ConnectMain;
    mv::DataSet *QueryInfo = nullptr; // HasPrivilege
    mv::DataSet *QueryID = nullptr;   // NextFieldValueWhere
    // For the expiry checks.
    mv::DataSet *ADOQ_WakenInfo = nullptr;
    mv::DataSet *DSet_ZhengShuWakenConfig = nullptr;
    mv::DataSet *DSet_BiaoZhunWakenConfig = nullptr;

    // Handlers of the window.
    void FormCreate();
    void Timer_LoginTimer();
    bool cxSplitter_ToolsCanResize(int newSize) const;

    // Commands whose routines belong to this program's frame.
    void BarBt_LoginClick();
    void BarBt_ExitClick();
    void BarBt_ConfigParamClick();
    void BarBt_BeiFenShuJuClick();
    void BarBt_HuanYuanShuJuClick();
    void BarBt_aboutClick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildCommands();
    void FormShow();
    void FormResize();
    bool FormCloseQuery();
    // A statement waiting for another writer: the wait cursor at once, past a second a line in
    // the status bar; both go when the statement has run or given up.
    void showDatabaseWait(mv::DbWait wait);

    mv::DbWaitHook previousWaitHook_;
    bool waiting_ = false;
    bool waitLineShown_ = false;
    QString hintBeforeWait_;
    QHash<QString, QAction *> commands_;
    QHash<QString, QMenu *> groups_;
};

// The status bar's hint while a statement waits for another user's save.
inline const QString DatabaseWaitText = QStringLiteral("提示信息：正在等待其他用户保存完毕，请稍候……");

// The main window instance (created first by the program body).
extern RegisteredWindow<TMain_Form> Main_Form;

