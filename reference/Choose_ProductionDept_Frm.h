#pragma once

#include "Choose_Base_Frm.h"

// Picker of the production departments.
class TChoose_ProductionDept_Form : public TChoose_Base_Form {
    Q_OBJECT
public:
    explicit TChoose_ProductionDept_Form(QWidget *parent = nullptr);

    void RzBitB_AddClick() override;
};

// The open picker while ChooseProductionDept runs, or null; its quick-add dialog adds to it.
extern RegisteredWindow<TChoose_ProductionDept_Form> Choose_ProductionDept_Form;

// Lets the user pick one of the production departments, opening on the one named `unitName`; the key of
// the chosen row, or empty when the user cancels.
QString ChooseProductionDept(const QString &unitName);
