#pragma once

#include "JiChu_Base_Frm.h"

// Grid editor of the measure units.
class TJiChu_MeasureUnit_Form : public TJiChu_Base_Form {
    Q_OBJECT
public:
    explicit TJiChu_MeasureUnit_Form(QWidget *parent = nullptr);
    ~TJiChu_MeasureUnit_Form() override;
};

// The open editor (ShowChildForm keeps it here), or null.
extern RegisteredWindow<TJiChu_MeasureUnit_Form> JiChu_MeasureUnit_Form;
