/*
 * Configures the shared grid editor through the WareHousingType descriptor; the destructor resets
 * the global pointer so it cannot dangle.
 */
#include "JiChu_WareHousingType_Frm.h"

TJiChu_WareHousingType_Form *JiChu_WareHousingType_Form = nullptr;

TJiChu_WareHousingType_Form::TJiChu_WareHousingType_Form(QWidget *parent) : TJiChu_Base_Form(JiChuKind::WareHousingType, parent) {}

TJiChu_WareHousingType_Form::~TJiChu_WareHousingType_Form()
{
    if (JiChu_WareHousingType_Form == this)
        JiChu_WareHousingType_Form = nullptr;
}
