#pragma once

#include "Choose_Base_Frm.h"

// Picker of the suppliers.
class TChoose_GongYingShang_Form : public TChoose_Base_Form {
    Q_OBJECT
public:
    explicit TChoose_GongYingShang_Form(QWidget *parent = nullptr);

    void RzBitB_AddClick() override;
};

// The open picker while ChooseGongYingShang runs, or null; its quick-add dialog adds to it.
extern RegisteredWindow<TChoose_GongYingShang_Form> Choose_GongYingShang_Form;

// Lets the user pick one of the suppliers, opening on the one named `unitName`; the key of
// the chosen row, or empty when the user cancels.
QString ChooseGongYingShang(const QString &unitName);
