/*
 * Ties the shared stock picker to finished machines in one warehouse; the entry routine keeps the
 * result list, because the window fills it by reference and then frees itself.
 */
#include "Choose_StockpileChengPinInfo_Frm.h"

TChoose_StockpileChengPinInfo_Form::TChoose_StockpileChengPinInfo_Form(const QString &WareHouseKeyID, TChosenStockRows &chosen, QWidget *parent)
    : TChoose_Stock_Base_Form(StockChooseKind::StockpileChengPin, WareHouseKeyID, chosen, parent)
{
    DSet_ChengPinInfo = DS_ProductInfo;
}

TChosenStockRows ChooseStockpileChengPin(const QString &WareHouseKeyID)
{
    TChosenStockRows chosen;
    return RunStockChooser(new TChoose_StockpileChengPinInfo_Form(WareHouseKeyID, chosen), chosen);
}
