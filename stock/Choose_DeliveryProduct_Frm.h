#pragma once

#include "Choose_Stock_Base_Frm.h"

// Raw materials issued to one production department.
class TChoose_DeliveryProduct_Form : public TChoose_Stock_Base_Form {
    Q_OBJECT
public:
    TChoose_DeliveryProduct_Form(const QString &CustomerKeyID, TChosenStockRows &chosen, QWidget *parent = nullptr);

    mv::DataSet *DSet_ProductInfo = nullptr;
};

// The raw materials issued to production department `CustomerKeyID` that the user chose, in list
// order: ItemKeyID is the ProductInfoKeyID, ScopeKeyID the department; none when cancelled or none chosen.
TChosenStockRows ChooseDeliveredProducts(const QString &CustomerKeyID);
