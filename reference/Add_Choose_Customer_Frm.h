#pragma once

#include "Add_Base_Frm.h"

// Quick-add dialog of the customers, opened from their picker.
class TAdd_Choose_Customer_Form : public TAdd_Base_Form {
    Q_OBJECT
public:
    explicit TAdd_Choose_Customer_Form(TChoose_Base_Form *picker, QWidget *parent = nullptr);
};

// The open dialog while ShowAddCustomer runs, or null.
extern RegisteredWindow<TAdd_Choose_Customer_Form> Add_Choose_Customer_Form;

// Shows the quick-add dialog for the open picker of the customers; called by its 增 加.
void ShowAddCustomer();
