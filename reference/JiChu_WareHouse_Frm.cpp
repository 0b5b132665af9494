/*
 * Fits the shared grid editor with the WareHouse descriptor and unregisters the window on
 * destruction.
 */
#include "JiChu_WareHouse_Frm.h"

TJiChu_WareHouse_Form *JiChu_WareHouse_Form = nullptr;

TJiChu_WareHouse_Form::TJiChu_WareHouse_Form(QWidget *parent) : TJiChu_Base_Form(JiChuKind::WareHouse, parent) {}

TJiChu_WareHouse_Form::~TJiChu_WareHouse_Form()
{
    if (JiChu_WareHouse_Form == this)
        JiChu_WareHouse_Form = nullptr;
}
