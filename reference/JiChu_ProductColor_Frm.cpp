/*
 * Points the shared grid editor at the ProductColor descriptor and resets the global pointer when
 * the window is destroyed.
 */
#include "JiChu_ProductColor_Frm.h"

TJiChu_ProductColor_Form *JiChu_ProductColor_Form = nullptr;

TJiChu_ProductColor_Form::TJiChu_ProductColor_Form(QWidget *parent) : TJiChu_Base_Form(JiChuKind::ProductColor, parent) {}

TJiChu_ProductColor_Form::~TJiChu_ProductColor_Form()
{
    if (JiChu_ProductColor_Form == this)
        JiChu_ProductColor_Form = nullptr;
}
