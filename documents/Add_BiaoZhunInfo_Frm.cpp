/*
 * Opens the shared register dialog in add mode with the standard register's descriptor; the
 * protected constructor lets a derived class pass another mode.
 */
#include "Add_BiaoZhunInfo_Frm.h"

TAdd_BiaoZhunInfo_Form::TAdd_BiaoZhunInfo_Form(const TNodeData &category, QWidget *parent)
    : TAdd_BiaoZhunInfo_Form(Mode::Add, category, parent)
{
}

TAdd_BiaoZhunInfo_Form::TAdd_BiaoZhunInfo_Form(Mode mode, const TNodeData &category, QWidget *parent)
    : TRegisterInfo_Form(BiaoZhunDialogDesc(), mode, category, parent)
{
}

void ShowAddBiaoZhunInfoDialog(const TFileManageTreeFill::TNodeData &category)
{
    TRegisterInfo_Form::Run<TAdd_BiaoZhunInfo_Form>(category);
}
