/*
 * Opens the shared reminder window on the certificate descriptor through a registered form
 * variable; the certificate-named members repeat base pointers, so they are copied after the base
 * constructor.
 */
#include "Sys_ZhengShuWakenCheck_Frm.h"

#include "app/ShowChildForm.h"

RegisteredWindow<TSys_ZhengShuWakenCheck_Form> Sys_ZhengShuWakenCheck_Form;

TSys_ZhengShuWakenCheck_Form::TSys_ZhengShuWakenCheck_Form(QWidget *parent)
    : TSys_WakenCheck_Form(ZhengShuWakenDesc(), parent)
{
    RzTab_ZhengShuWaken = RzTab_Waken;
    DBG_ZhengShuWaken = DBG_Waken;
    DSet_ZhengShuWakenConfig = DSet_WakenConfig;
}

TSys_ZhengShuWakenCheck_Form::~TSys_ZhengShuWakenCheck_Form() = default;

void ShowZhengShuWakenCheck()
{
    ShowChildForm(Sys_ZhengShuWakenCheck_Form);
}
