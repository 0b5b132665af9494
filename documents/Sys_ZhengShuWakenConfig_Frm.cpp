/*
 * Binds the shared settings dialog to the certificate reminder's table and shows a new instance
 * modally.
 */
#include "Sys_ZhengShuWakenConfig_Frm.h"

using namespace Qt::StringLiterals;

TSys_ZhengShuWakenConfig_Form::TSys_ZhengShuWakenConfig_Form(QWidget *parent)
    : TSys_WakenConfig_Form(u"Sys_ZhengShuWakenConfig_Form"_s, u"S_ZhengShuWakenConfig"_s, parent)
{
}

void ShowZhengShuWakenConfig()
{
    ShowWakenConfigDialog(new TSys_ZhengShuWakenConfig_Form);
}
