#pragma once

#include "JiChu_Base_Frm.h"

// Grid editor of the production departments.
class TJiChu_ProductionDept_Form : public TJiChu_Base_Form {
    Q_OBJECT
public:
    explicit TJiChu_ProductionDept_Form(QWidget *parent = nullptr);
    ~TJiChu_ProductionDept_Form() override;
};

// The open editor (ShowChildForm keeps it here), or null.
extern RegisteredWindow<TJiChu_ProductionDept_Form> JiChu_ProductionDept_Form;
