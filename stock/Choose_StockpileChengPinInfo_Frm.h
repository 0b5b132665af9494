#pragma once

#include "Choose_Stock_Base_Frm.h"

// Finished machines in stock in one warehouse, one row per factory number; machines without stock
// are listed only by a search.
class TChoose_StockpileChengPinInfo_Form : public TChoose_Stock_Base_Form {
    Q_OBJECT
public:
    TChoose_StockpileChengPinInfo_Form(const QString &WareHouseKeyID, TChosenStockRows &chosen, QWidget *parent = nullptr);

    mv::DataSet *DSet_ChengPinInfo = nullptr;
};

// The machines in stock in warehouse `WareHouseKeyID` that the user chose, in list order: ItemKeyID
// is the ChengPinInfoKeyID, ScopeKeyID the warehouse, FactoryNumber the machine's (empty text when
// it has none); none when cancelled or none chosen.
TChosenStockRows ChooseStockpileChengPin(const QString &WareHouseKeyID);
