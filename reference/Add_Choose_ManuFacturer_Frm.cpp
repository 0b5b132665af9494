#include "Add_Choose_ManuFacturer_Frm.h"

#include "Choose_ManuFacturer_Frm.h"

RegisteredWindow<TAdd_Choose_ManuFacturer_Form> Add_Choose_ManuFacturer_Form;

TAdd_Choose_ManuFacturer_Form::TAdd_Choose_ManuFacturer_Form(TChoose_Base_Form *picker, QWidget *parent)
    : TAdd_Choose_GongYingShang_Form(PartyKind::ManuFacturer, picker, parent)
{
}

void ShowAddManuFacturer()
{
    TAdd_Base_Form::RunAdd(Add_Choose_ManuFacturer_Form, Choose_ManuFacturer_Form);
}
