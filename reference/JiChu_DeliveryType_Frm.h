#pragma once

#include "JiChu_Base_Frm.h"

// Grid editor of the stock-out voucher types.
class TJiChu_DeliveryType_Form : public TJiChu_Base_Form {
    Q_OBJECT
public:
    explicit TJiChu_DeliveryType_Form(QWidget *parent = nullptr);
    ~TJiChu_DeliveryType_Form() override;
};

// The open editor (ShowChildForm keeps it here), or null.
extern RegisteredWindow<TJiChu_DeliveryType_Form> JiChu_DeliveryType_Form;
