#pragma once

#include "JiChu_Base_Frm.h"

// Grid editor of the manufacturers.
class TJiChu_ManuFacturer_Form : public TJiChu_Base_Form {
    Q_OBJECT
public:
    explicit TJiChu_ManuFacturer_Form(QWidget *parent = nullptr);
    ~TJiChu_ManuFacturer_Form() override;
};

// The open editor (ShowChildForm keeps it here), or null.
extern RegisteredWindow<TJiChu_ManuFacturer_Form> JiChu_ManuFacturer_Form;
