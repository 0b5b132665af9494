#pragma once

#include "JiChu_Base_Frm.h"

// Grid editor of the colours.
class TJiChu_ProductColor_Form : public TJiChu_Base_Form {
    Q_OBJECT
public:
    explicit TJiChu_ProductColor_Form(QWidget *parent = nullptr);
    ~TJiChu_ProductColor_Form() override;
};

// The open editor (ShowChildForm keeps it here), or null.
extern RegisteredWindow<TJiChu_ProductColor_Form> JiChu_ProductColor_Form;
