/*
 * Hands the certificate descriptor, a mode and the category to the shared register dialog, which
 * does the editing and saving.
 */
#include "Add_ZhengShuInfo_Frm.h"

TAdd_ZhengShuInfo_Form::TAdd_ZhengShuInfo_Form(const TNodeData &category, QWidget *parent)
    : TAdd_ZhengShuInfo_Form(Mode::Add, category, parent)
{
}

// Protected, so that a derived dialog can pass another mode.
TAdd_ZhengShuInfo_Form::TAdd_ZhengShuInfo_Form(Mode mode, const TNodeData &category, QWidget *parent)
    : TRegisterInfo_Form(ZhengShuDialogDesc(), mode, category, parent)
{
}

void ShowAddZhengShuInfoDialog(const TFileManageTreeFill::TNodeData &category)
{
    TRegisterInfo_Form::Run<TAdd_ZhengShuInfo_Form>(category);
}
