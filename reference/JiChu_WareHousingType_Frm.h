#pragma once

#include "JiChu_Base_Frm.h"

// Grid editor of the stock-in voucher types.
class TJiChu_WareHousingType_Form : public TJiChu_Base_Form {
    Q_OBJECT
public:
    explicit TJiChu_WareHousingType_Form(QWidget *parent = nullptr);
    ~TJiChu_WareHousingType_Form() override;
};

// The open editor (ShowChildForm keeps it here), or null.
extern RegisteredWindow<TJiChu_WareHousingType_Form> JiChu_WareHousingType_Form;
