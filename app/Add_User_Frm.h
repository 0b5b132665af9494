#pragma once

#include "Base_Frm.h"
#include "PrivilegeTreeUtils.h"

#include <QString>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace mv {
class CheckTree;
class DataGrid;
class DataSet;
class DBCheckBox;
class DBComboBox;
class DBLookupComboBox;
class DBTextEdit;
class EnterChain;
class MemTable;
} // namespace mv

// The user editor: an account's details, password, state and privileges over a one-record
// buffer; in add mode it appends the account to the user list's dataset, in edit mode it
// changes the list's selected row. The account row and its grants are saved in one transaction.
class TAdd_User_Form : public TBase_Form {
    Q_OBJECT
public:
    // mode: 1 add, 0 edit the current row of `users` (the user list's DSet_Users).
    TAdd_User_Form(int mode, mv::DataSet *users, QWidget *parent = nullptr);
    ~TAdd_User_Form() override;

    // Validates the buffer and writes the account row and its grants; false when it stopped
    // (a message was shown, nothing was written).
    bool SaveUser();
    // Writes the tree's states as grants of the user, inside the caller's transaction.
    void SavePrivileges(int userId);
    void AddGroupFunctions(int groupId);
    void RemoveGroupFunctions(int groupId);
    bool PrivilegeHasChildren(int privilegeId);
    // Whether the buffer or the privileges hold changes that are not saved.
    bool hasUnsavedChanges() const { return dirty_; }

    QTabWidget *RzPC_UserInfo = nullptr;
    QWidget *TabSheet_Edit = nullptr; // "用户信息"
    QWidget *TabSheet1 = nullptr;     // "用户权限": the privilege tree
    QWidget *TabSheet_QX = nullptr;   // the functions of the chosen group (hidden)

    QLabel *RzLab_UserZhangHao = nullptr;
    mv::DBTextEdit *cxDBEd_UserZhangHao = nullptr;
    QLabel *RzLab_UserPass = nullptr;
    mv::DBTextEdit *cxDBEd_UserPass = nullptr;
    QLabel *RzLab_UserPass_QR = nullptr;
    mv::DBTextEdit *cxDBEd_UserPass_QR = nullptr;
    QLabel *RzLab_UserState = nullptr;
    QComboBox *cxCb_UserState = nullptr;
    QLabel *RzLab_UserName = nullptr;
    mv::DBTextEdit *cxDBEd_UserName = nullptr;
    QLabel *RzLab_Sex = nullptr;
    mv::DBComboBox *cxDBCb_Sex = nullptr;
    QLabel *RzLab_Dept = nullptr;
    mv::DBTextEdit *cxDBEd_Dept = nullptr;
    QLabel *RzLab_Duty = nullptr;
    mv::DBTextEdit *cxDBEd_Duty = nullptr;
    QLabel *RzLab_E_mail = nullptr;
    mv::DBTextEdit *cxDBEd_E_mail = nullptr;
    mv::DBCheckBox *cxDBCb_ChangPass = nullptr;
    QLabel *RzLab_UserSetID = nullptr;
    mv::DBLookupComboBox *cxDBLCB_UserSetID = nullptr;
    mv::DataGrid *DBG_UsersSetFunc = nullptr;
    mv::CheckTree *RzCT_Privilege = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    mv::MemTable *MT_Info = nullptr;
    mv::DataSet *QueryID = nullptr;
    mv::DataSet *DSet_UsersSet = nullptr;     // the group list (never opened)
    mv::DataSet *DSet_UsersSetFunc = nullptr; // the chosen group's functions

    int UserEditorMode = 1;
    QString OldUserZhangHao;
    int OldUserSetID = -1;
    std::unique_ptr<TPrivilegeTreeUtils> TreeUtils;

    void btnOKClick();
    void cxCb_UserStateClick(int index);
    void cxDBLCB_UserSetIDPropertiesChange();
    void RzPC_UserInfoChange();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    bool FormKeyDown(QKeyEvent *event) override;

private:
    void FormCreate();
    void showUserPage();
    void loadRecord();

    mv::DataSet *DSet_Users;
    mv::EnterChain *enterChain_ = nullptr;
    bool loading_ = false;
    bool loaded_ = false;
    bool loadFailed_ = false;
    bool dirty_ = false;
};

// Shows the user editor modally over the user list and frees it; true when it ended with OK.
bool ShowUserEditor(int mode, mv::DataSet *users);
