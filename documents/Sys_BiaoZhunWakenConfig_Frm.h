#pragma once

#include "Sys_WakenConfig_Frm.h"

// The settings dialog of the standard reminder (S_BiaoZhunWakenConfig).
class TSys_BiaoZhunWakenConfig_Form : public TSys_WakenConfig_Form {
    Q_OBJECT
public:
    explicit TSys_BiaoZhunWakenConfig_Form(QWidget *parent = nullptr);
};

// Shows the dialog modally and frees it.
void ShowBiaoZhunWakenConfig();
