#pragma once

#include "Choose_Base_Frm.h"

// Picker of the customers.
class TChoose_Customer_Form : public TChoose_Base_Form {
    Q_OBJECT
public:
    explicit TChoose_Customer_Form(QWidget *parent = nullptr);

    void RzBitB_AddClick() override;
};

// The open picker while ChooseCustomer runs, or null; its quick-add dialog adds to it.
extern RegisteredWindow<TChoose_Customer_Form> Choose_Customer_Form;

// Lets the user pick one of the customers, opening on the one named `unitName`; the key of
// the chosen row, or empty when the user cancels.
QString ChooseCustomer(const QString &unitName);
