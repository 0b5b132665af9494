#include "Choose_ProductionDept_Frm.h"

#include "Add_Choose_ProductionDept_Frm.h"

RegisteredWindow<TChoose_ProductionDept_Form> Choose_ProductionDept_Form;

TChoose_ProductionDept_Form::TChoose_ProductionDept_Form(QWidget *parent) : TChoose_Base_Form(PartyKind::ProductionDept, parent) {}

void TChoose_ProductionDept_Form::RzBitB_AddClick()
{
    ShowAddProductionDept();
}

QString ChooseProductionDept(const QString &unitName)
{
    return TChoose_Base_Form::RunPicker(Choose_ProductionDept_Form, unitName);
}
