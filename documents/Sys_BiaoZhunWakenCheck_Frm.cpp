/*
 * Sets up the standard reminder window by handing its description to the shared reminder form, and
 * opens it.
 */
#include "Sys_BiaoZhunWakenCheck_Frm.h"

#include "app/ShowChildForm.h"

RegisteredWindow<TSys_BiaoZhunWakenCheck_Form> Sys_BiaoZhunWakenCheck_Form;

TSys_BiaoZhunWakenCheck_Form::TSys_BiaoZhunWakenCheck_Form(QWidget *parent)
    : TSys_WakenCheck_Form(BiaoZhunWakenDesc(), parent)
{
    // These are further names for objects the base constructor has already made, so they must be
    // set after it.
    RzTab_BiaoZhunWaken = RzTab_Waken;
    DBG_BiaoZhunWaken = DBG_Waken;
    DSet_BiaoZhunWakenConfig = DSet_WakenConfig;
}

TSys_BiaoZhunWakenCheck_Form::~TSys_BiaoZhunWakenCheck_Form() = default;

void ShowBiaoZhunWakenCheck()
{
    ShowChildForm(Sys_BiaoZhunWakenCheck_Form);
}
