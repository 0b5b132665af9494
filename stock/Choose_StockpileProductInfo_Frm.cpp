/*
 * Ties the shared stock picker to raw materials in one warehouse; the entry routine keeps the
 * result list, because the window fills it by reference and then frees itself.
 */
#include "Choose_StockpileProductInfo_Frm.h"

TChoose_StockpileProductInfo_Form::TChoose_StockpileProductInfo_Form(const QString &WareHouseKeyID, TChosenStockRows &chosen, QWidget *parent)
    : TChoose_Stock_Base_Form(StockChooseKind::StockpileProducts, WareHouseKeyID, chosen, parent)
{
    DSet_ProductInfo = DS_ProductInfo;
}

TChosenStockRows ChooseStockpileProducts(const QString &WareHouseKeyID)
{
    TChosenStockRows chosen;
    return RunStockChooser(new TChoose_StockpileProductInfo_Form(WareHouseKeyID, chosen), chosen);
}
