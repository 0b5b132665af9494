#include "Add_Choose_GongYingShang_Frm.h"

#include "Choose_GongYingShang_Frm.h"

RegisteredWindow<TAdd_Choose_GongYingShang_Form> Add_Choose_GongYingShang_Form;

TAdd_Choose_GongYingShang_Form::TAdd_Choose_GongYingShang_Form(TChoose_Base_Form *picker, QWidget *parent)
    : TAdd_Base_Form(PartyKind::GongYingShang, picker, parent)
{
}

// Lets a derived dialog pass its own kind, as the manufacturer one does.
TAdd_Choose_GongYingShang_Form::TAdd_Choose_GongYingShang_Form(PartyKind kind, TChoose_Base_Form *picker, QWidget *parent)
    : TAdd_Base_Form(kind, picker, parent)
{
}

void ShowAddGongYingShang()
{
    TAdd_Base_Form::RunAdd(Add_Choose_GongYingShang_Form, Choose_GongYingShang_Form);
}
