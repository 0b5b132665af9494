#pragma once

#include "Add_Base_Frm.h"

// Quick-add dialog of the production departments, opened from their picker.
class TAdd_Choose_ProductionDept_Form : public TAdd_Base_Form {
    Q_OBJECT
public:
    explicit TAdd_Choose_ProductionDept_Form(TChoose_Base_Form *picker, QWidget *parent = nullptr);
};

// The open dialog while ShowAddProductionDept runs, or null.
extern RegisteredWindow<TAdd_Choose_ProductionDept_Form> Add_Choose_ProductionDept_Form;

// Shows the quick-add dialog for the open picker of the production departments; called by its 增 加.
void ShowAddProductionDept();
