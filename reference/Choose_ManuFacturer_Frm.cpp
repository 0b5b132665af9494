/*
 * Binds the shared party picker to the manufacturers: the base gets their kind, and the add button
 * opens the manufacturers' quick-add dialog.
 */
#include "Choose_ManuFacturer_Frm.h"

#include "Add_Choose_ManuFacturer_Frm.h"

RegisteredWindow<TChoose_ManuFacturer_Form> Choose_ManuFacturer_Form;

TChoose_ManuFacturer_Form::TChoose_ManuFacturer_Form(QWidget *parent) : TChoose_Base_Form(PartyKind::ManuFacturer, parent) {}

void TChoose_ManuFacturer_Form::RzBitB_AddClick()
{
    ShowAddManuFacturer();
}

QString ChooseManuFacturer(const QString &unitName)
{
    return TChoose_Base_Form::RunPicker(Choose_ManuFacturer_Form, unitName);
}
