/*
 * Starts the shared grid editor with the ProductionDept descriptor; its destructor clears the
 * global pointer to the closed window.
 */
#include "JiChu_ProductionDept_Frm.h"

TJiChu_ProductionDept_Form *JiChu_ProductionDept_Form = nullptr;

TJiChu_ProductionDept_Form::TJiChu_ProductionDept_Form(QWidget *parent) : TJiChu_Base_Form(JiChuKind::ProductionDept, parent) {}

TJiChu_ProductionDept_Form::~TJiChu_ProductionDept_Form()
{
    if (JiChu_ProductionDept_Form == this)
        JiChu_ProductionDept_Form = nullptr;
}
