/*
 * Runs the shared grid editor on the DeliveryType descriptor; destruction resets the global
 * pointer if it names this window.
 */
#include "JiChu_DeliveryType_Frm.h"

TJiChu_DeliveryType_Form *JiChu_DeliveryType_Form = nullptr;

TJiChu_DeliveryType_Form::TJiChu_DeliveryType_Form(QWidget *parent) : TJiChu_Base_Form(JiChuKind::DeliveryType, parent) {}

TJiChu_DeliveryType_Form::~TJiChu_DeliveryType_Form()
{
    if (JiChu_DeliveryType_Form == this)
        JiChu_DeliveryType_Form = nullptr;
}
