#pragma once

#include "Choose_Stock_Base_Frm.h"

// Finished machines delivered to one customer, one row per factory number.
class TChoose_DeliveryChengPin_Form : public TChoose_Stock_Base_Form {
    Q_OBJECT
public:
    TChoose_DeliveryChengPin_Form(const QString &CustomerKeyID, TChosenStockRows &chosen, QWidget *parent = nullptr);

    mv::DataSet *DSet_ChengPinInfo = nullptr;
};

// The machines delivered to customer `CustomerKeyID` that the user chose, in list order: ItemKeyID
// is the ChengPinInfoKeyID, ScopeKeyID the customer, FactoryNumber the machine's (empty text when it
// has none); none when cancelled or none chosen.
TChosenStockRows ChooseDeliveredChengPin(const QString &CustomerKeyID);
