#pragma once

#include "Choose_Product_Base_Frm.h"

// The raw-material picker.
class TChoose_ProductInfo_Form : public TProductChoose_Form {
    Q_OBJECT
public:
    explicit TChoose_ProductInfo_Form(QWidget *parent = nullptr);

    mv::DataSet *DSet_ProductInfo = nullptr;
};

// Gives a raw-material picker its tab captions and the columns every one of them starts with.
void DescribeProductInfoPicker(TProductChooseDesc &desc);

// The keys of the chosen raw materials joined by ",", or empty when cancelled or none chosen.
QString ChooseProductInfo();
