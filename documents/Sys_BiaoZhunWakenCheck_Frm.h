#pragma once

#include "Sys_WakenCheck_Frm.h"

// The standard expiry reminder.
class TSys_BiaoZhunWakenCheck_Form : public TSys_WakenCheck_Form {
    Q_OBJECT
public:
    explicit TSys_BiaoZhunWakenCheck_Form(QWidget *parent = nullptr);
    ~TSys_BiaoZhunWakenCheck_Form() override;

    QTabBar *RzTab_BiaoZhunWaken = nullptr;
    mv::DataGrid *DBG_BiaoZhunWaken = nullptr;
    mv::DataSet *DSet_BiaoZhunWakenConfig = nullptr;
};

// The open window, or null.
extern RegisteredWindow<TSys_BiaoZhunWakenCheck_Form> Sys_BiaoZhunWakenCheck_Form;

// Opens the window, or brings the open one forward.
void ShowBiaoZhunWakenCheck();
