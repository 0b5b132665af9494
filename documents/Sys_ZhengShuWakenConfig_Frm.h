#pragma once

#include "Sys_WakenConfig_Frm.h"

// The settings dialog of the certificate reminder (S_ZhengShuWakenConfig).
class TSys_ZhengShuWakenConfig_Form : public TSys_WakenConfig_Form {
    Q_OBJECT
public:
    explicit TSys_ZhengShuWakenConfig_Form(QWidget *parent = nullptr);
};

// Shows the dialog modally and frees it.
void ShowZhengShuWakenConfig();
