#pragma once

#include "JiChu_Base_Frm.h"

// Grid editor of the customers.
class TJiChu_Customer_Form : public TJiChu_Base_Form {
    Q_OBJECT
public:
    explicit TJiChu_Customer_Form(QWidget *parent = nullptr);
    ~TJiChu_Customer_Form() override;
};

// The open editor (ShowChildForm keeps it here), or null.
extern RegisteredWindow<TJiChu_Customer_Form> JiChu_Customer_Form;
