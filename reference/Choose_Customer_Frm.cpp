/*
 * Binds the shared party picker to the customers: the base gets their kind, and the add button
 * opens their own dialog.
 */
#include "Choose_Customer_Frm.h"

#include "Add_Choose_Customer_Frm.h"

RegisteredWindow<TChoose_Customer_Form> Choose_Customer_Form;

TChoose_Customer_Form::TChoose_Customer_Form(QWidget *parent) : TChoose_Base_Form(PartyKind::Customer, parent) {}

void TChoose_Customer_Form::RzBitB_AddClick()
{
    ShowAddCustomer();
}

QString ChooseCustomer(const QString &unitName)
{
    return TChoose_Base_Form::RunPicker(Choose_Customer_Form, unitName);
}
