#pragma once

#include "Add_Base_Frm.h"

// Quick-add dialog of the suppliers, opened from their picker.
class TAdd_Choose_GongYingShang_Form : public TAdd_Base_Form {
    Q_OBJECT
public:
    explicit TAdd_Choose_GongYingShang_Form(TChoose_Base_Form *picker, QWidget *parent = nullptr);

protected:
    TAdd_Choose_GongYingShang_Form(PartyKind kind, TChoose_Base_Form *picker, QWidget *parent);
};

// The open dialog while ShowAddGongYingShang runs, or null.
extern RegisteredWindow<TAdd_Choose_GongYingShang_Form> Add_Choose_GongYingShang_Form;

// Shows the quick-add dialog for the open picker of the suppliers; called by its 增 加.
void ShowAddGongYingShang();
