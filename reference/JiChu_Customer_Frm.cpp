/*
 * Ties the shared grid editor to the Customer descriptor and clears the global pointer on
 * destruction.
 */
#include "JiChu_Customer_Frm.h"

TJiChu_Customer_Form *JiChu_Customer_Form = nullptr;

TJiChu_Customer_Form::TJiChu_Customer_Form(QWidget *parent) : TJiChu_Base_Form(JiChuKind::Customer, parent) {}

TJiChu_Customer_Form::~TJiChu_Customer_Form()
{
    if (JiChu_Customer_Form == this)
        JiChu_Customer_Form = nullptr;
}
