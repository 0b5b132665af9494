/*
 * Binds the shared party picker to the suppliers: the constructor hands the base their kind, and
 * the add button opens the suppliers' own quick-add dialog.
 */
#include "Choose_GongYingShang_Frm.h"

#include "Add_Choose_GongYingShang_Frm.h"

RegisteredWindow<TChoose_GongYingShang_Form> Choose_GongYingShang_Form;

TChoose_GongYingShang_Form::TChoose_GongYingShang_Form(QWidget *parent) : TChoose_Base_Form(PartyKind::GongYingShang, parent) {}

void TChoose_GongYingShang_Form::RzBitB_AddClick()
{
    ShowAddGongYingShang();
}

QString ChooseGongYingShang(const QString &unitName)
{
    return TChoose_Base_Form::RunPicker(Choose_GongYingShang_Form, unitName);
}
