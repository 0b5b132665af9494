#pragma once

#include "Choose_Product_Base_Frm.h"

// The finished-product picker; in single choice it has no tick column.
class TChoose_ChengPinInfo_Form : public TProductChoose_Form {
    Q_OBJECT
public:
    explicit TChoose_ChengPinInfo_Form(bool multiSelect = true, QWidget *parent = nullptr);

    mv::DataSet *DSet_ChengPinInfo = nullptr;
    bool MultiSelect = true;

protected:
    void FormShow() override;
};

// The keys of the chosen finished products joined by ",", or empty when cancelled or none
// chosen. Without MultiSelect the tick column is absent.
QString ChooseChengPinInfo(bool MultiSelect);
