/*
 * Opens the standard dialog in modify mode and keeps the id of its record.
 */
#include "Modify_BiaoZhunInfo_Frm.h"

TModify_BiaoZhunInfo_Form::TModify_BiaoZhunInfo_Form(int id, QWidget *parent)
    : TAdd_BiaoZhunInfo_Form(Mode::Modify, {}, parent), BiaoZhunID(id)
{
}

void ShowModifyBiaoZhunInfoDialog(int BiaoZhunID)
{
    TRegisterInfo_Form::Run<TModify_BiaoZhunInfo_Form>(BiaoZhunID);
}
