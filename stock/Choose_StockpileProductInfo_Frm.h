#pragma once

#include "Choose_Stock_Base_Frm.h"

// Raw materials in stock in one warehouse, whatever their stock.
class TChoose_StockpileProductInfo_Form : public TChoose_Stock_Base_Form {
    Q_OBJECT
public:
    TChoose_StockpileProductInfo_Form(const QString &WareHouseKeyID, TChosenStockRows &chosen, QWidget *parent = nullptr);

    mv::DataSet *DSet_ProductInfo = nullptr;
};

// The raw materials in stock in warehouse `WareHouseKeyID` that the user chose, in list order:
// ItemKeyID is the ProductInfoKeyID, ScopeKeyID the warehouse; none when cancelled or none chosen.
TChosenStockRows ChooseStockpileProducts(const QString &WareHouseKeyID);
