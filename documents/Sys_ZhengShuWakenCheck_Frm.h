#pragma once

#include "Sys_WakenCheck_Frm.h"

// The certificate expiry reminder.
class TSys_ZhengShuWakenCheck_Form : public TSys_WakenCheck_Form {
    Q_OBJECT
public:
    explicit TSys_ZhengShuWakenCheck_Form(QWidget *parent = nullptr);
    ~TSys_ZhengShuWakenCheck_Form() override;

    QTabBar *RzTab_ZhengShuWaken = nullptr;
    mv::DataGrid *DBG_ZhengShuWaken = nullptr;
    mv::DataSet *DSet_ZhengShuWakenConfig = nullptr;
};

// The open window, or null.
extern RegisteredWindow<TSys_ZhengShuWakenCheck_Form> Sys_ZhengShuWakenCheck_Form;

// Opens the window, or brings the open one forward.
void ShowZhengShuWakenCheck();
