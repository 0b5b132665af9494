#pragma once

#include "Choose_Base_Frm.h"

// Picker of the manufacturers.
class TChoose_ManuFacturer_Form : public TChoose_Base_Form {
    Q_OBJECT
public:
    explicit TChoose_ManuFacturer_Form(QWidget *parent = nullptr);

    void RzBitB_AddClick() override;
};

// The open picker while ChooseManuFacturer runs, or null; its quick-add dialog adds to it.
extern RegisteredWindow<TChoose_ManuFacturer_Form> Choose_ManuFacturer_Form;

// Lets the user pick one of the manufacturers, opening on the one named `unitName`; the key of
// the chosen row, or empty when the user cancels.
QString ChooseManuFacturer(const QString &unitName);
