#pragma once

#include "JiChu_Base_Frm.h"

// Grid editor of the settlement modes.
class TJiChu_BalanceMode_Form : public TJiChu_Base_Form {
    Q_OBJECT
public:
    explicit TJiChu_BalanceMode_Form(QWidget *parent = nullptr);
    ~TJiChu_BalanceMode_Form() override;
};

// The open editor (ShowChildForm keeps it here), or null.
extern RegisteredWindow<TJiChu_BalanceMode_Form> JiChu_BalanceMode_Form;
