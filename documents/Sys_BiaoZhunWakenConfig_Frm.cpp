/*
 * Ties the shared reminder settings dialog to its own form name and settings table, and shows it.
 */
#include "Sys_BiaoZhunWakenConfig_Frm.h"

using namespace Qt::StringLiterals;

TSys_BiaoZhunWakenConfig_Form::TSys_BiaoZhunWakenConfig_Form(QWidget *parent)
    : TSys_WakenConfig_Form(u"Sys_BiaoZhunWakenConfig_Form"_s, u"S_BiaoZhunWakenConfig"_s, parent)
{
}

void ShowBiaoZhunWakenConfig()
{
    ShowWakenConfigDialog(new TSys_BiaoZhunWakenConfig_Form);
}
