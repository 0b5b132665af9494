/*
 * Supplies the MeasureUnit descriptor to the shared grid editor; the destructor drops the global
 * pointer to this window.
 */
#include "JiChu_MeasureUnit_Frm.h"

TJiChu_MeasureUnit_Form *JiChu_MeasureUnit_Form = nullptr;

TJiChu_MeasureUnit_Form::TJiChu_MeasureUnit_Form(QWidget *parent) : TJiChu_Base_Form(JiChuKind::MeasureUnit, parent) {}

TJiChu_MeasureUnit_Form::~TJiChu_MeasureUnit_Form()
{
    if (JiChu_MeasureUnit_Form == this)
        JiChu_MeasureUnit_Form = nullptr;
}
