/*
 * Opens the certificate dialog in modify mode and keeps the id of its record.
 */
#include "Modify_ZhengShuInfo_Frm.h"

TModify_ZhengShuInfo_Form::TModify_ZhengShuInfo_Form(int id, QWidget *parent)
    : TAdd_ZhengShuInfo_Form(Mode::Modify, {}, parent), ZhengShuID(id)
{
}

void ShowModifyZhengShuInfoDialog(int ZhengShuID)
{
    TRegisterInfo_Form::Run<TModify_ZhengShuInfo_Form>(ZhengShuID);
}
