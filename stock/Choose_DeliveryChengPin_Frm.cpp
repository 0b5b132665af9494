/*
 * Offers the machines delivered to one customer: the form gives the base class its kind, and
 * RunStockChooser runs the form, deletes it and returns the rows.
 */
#include "Choose_DeliveryChengPin_Frm.h"

TChoose_DeliveryChengPin_Form::TChoose_DeliveryChengPin_Form(const QString &CustomerKeyID, TChosenStockRows &chosen, QWidget *parent)
    : TChoose_Stock_Base_Form(StockChooseKind::DeliveredChengPin, CustomerKeyID, chosen, parent)
{
    DSet_ChengPinInfo = DS_ProductInfo;
}

TChosenStockRows ChooseDeliveredChengPin(const QString &CustomerKeyID)
{
    TChosenStockRows chosen;
    return RunStockChooser(new TChoose_DeliveryChengPin_Form(CustomerKeyID, chosen), chosen);
}
