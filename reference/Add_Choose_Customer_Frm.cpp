#include "Add_Choose_Customer_Frm.h"

#include "Choose_Customer_Frm.h"

RegisteredWindow<TAdd_Choose_Customer_Form> Add_Choose_Customer_Form;

TAdd_Choose_Customer_Form::TAdd_Choose_Customer_Form(TChoose_Base_Form *picker, QWidget *parent)
    : TAdd_Base_Form(PartyKind::Customer, picker, parent)
{
}

void ShowAddCustomer()
{
    TAdd_Base_Form::RunAdd(Add_Choose_Customer_Form, Choose_Customer_Form);
}
