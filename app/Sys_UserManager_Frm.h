#pragma once

#include "Base_Frm.h"

class QAction;
class QMenu;
class QToolButton;

namespace mv {
class DataGrid;
class DataSet;
} // namespace mv

// The user list ("用户管理"): add, edit and delete accounts, authorise, suspend and resume them.
// The administrator account (any letter case of "admin") cannot be deleted or change its state.
class TSys_UserManager_Form : public TBase_Form {
    Q_OBJECT
public:
    explicit TSys_UserManager_Form(QWidget *parent = nullptr);


    QToolButton *SpBt_Add = nullptr;
    QToolButton *SpBt_Edit = nullptr;
    QToolButton *SpBt_Del = nullptr;
    QToolButton *SpBt_ShouQuan = nullptr;
    QToolButton *SpBt_Stop = nullptr;
    QToolButton *SpBt_HuiFu = nullptr;
    QToolButton *SpBt_Close = nullptr;
    mv::DataGrid *DBG_Users = nullptr;
    QMenu *BarPM_Users = nullptr;
    QAction *BarBt_AddUser = nullptr;  // "新增用户"
    QAction *BarBt_EditUser = nullptr; // "修改用户"
    QAction *BarBt_DelUser = nullptr;  // "删除用户"
    mv::DataSet *DSet_Users = nullptr;

    void SpBt_AddClick();
    void SpBt_EditClick();
    void SpBt_DelClick();
    void SpBt_ShouQuanClick();
    void SpBt_StopClick();
    void SpBt_HuiFuClick();
    void SpBt_CloseClick();
    void BarPM_UsersPopup();

private:
    void FormCreate();
    void DSet_UsersCalcFields(mv::DataSet &ds);
    void DS_UsersDataChange();
    // Sets the state of the selected account and posts it at once.
    void SetUserState(int state);
    bool selectedIsProtected() const;
};

// Shows the user list modally and frees it; true when it ended with OK.
bool ShowUserManager();
