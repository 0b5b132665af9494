#include "Add_Choose_ProductionDept_Frm.h"

#include "Choose_ProductionDept_Frm.h"

RegisteredWindow<TAdd_Choose_ProductionDept_Form> Add_Choose_ProductionDept_Form;

TAdd_Choose_ProductionDept_Form::TAdd_Choose_ProductionDept_Form(TChoose_Base_Form *picker, QWidget *parent)
    : TAdd_Base_Form(PartyKind::ProductionDept, picker, parent)
{
}

void ShowAddProductionDept()
{
    TAdd_Base_Form::RunAdd(Add_Choose_ProductionDept_Form, Choose_ProductionDept_Form);
}
