#pragma once

#include "JiChu_Base_Frm.h"

// Grid editor of the warehouses.
class TJiChu_WareHouse_Form : public TJiChu_Base_Form {
    Q_OBJECT
public:
    explicit TJiChu_WareHouse_Form(QWidget *parent = nullptr);
    ~TJiChu_WareHouse_Form() override;
};

// The open editor (ShowChildForm keeps it here), or null.
extern RegisteredWindow<TJiChu_WareHouse_Form> JiChu_WareHouse_Form;
