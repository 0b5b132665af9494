#pragma once

#include "JiChu_Base_Frm.h"

// Grid editor of the suppliers.
class TJiChu_GongYingShang_Form : public TJiChu_Base_Form {
    Q_OBJECT
public:
    explicit TJiChu_GongYingShang_Form(QWidget *parent = nullptr);
    ~TJiChu_GongYingShang_Form() override;
};

// The open editor (ShowChildForm keeps it here), or null.
extern RegisteredWindow<TJiChu_GongYingShang_Form> JiChu_GongYingShang_Form;
