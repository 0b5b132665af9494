#pragma once

#include "Add_Choose_GongYingShang_Frm.h"

// Quick-add dialog of the manufacturers, opened from their picker.
class TAdd_Choose_ManuFacturer_Form : public TAdd_Choose_GongYingShang_Form {
    Q_OBJECT
public:
    explicit TAdd_Choose_ManuFacturer_Form(TChoose_Base_Form *picker, QWidget *parent = nullptr);
};

// The open dialog while ShowAddManuFacturer runs, or null.
extern RegisteredWindow<TAdd_Choose_ManuFacturer_Form> Add_Choose_ManuFacturer_Form;

// Shows the quick-add dialog for the open picker of the manufacturers; called by its 增 加.
void ShowAddManuFacturer();
