/*
 * Offers the raw materials issued to one department through the shared stock chooser;
 * DSet_ProductInfo is a second pointer to the dataset the base already has.
 */
#include "Choose_DeliveryProduct_Frm.h"

TChoose_DeliveryProduct_Form::TChoose_DeliveryProduct_Form(const QString &CustomerKeyID, TChosenStockRows &chosen, QWidget *parent)
    : TChoose_Stock_Base_Form(StockChooseKind::DeliveredProducts, CustomerKeyID, chosen, parent)
{
    DSet_ProductInfo = DS_ProductInfo;
}

TChosenStockRows ChooseDeliveredProducts(const QString &CustomerKeyID)
{
    TChosenStockRows chosen;
    return RunStockChooser(new TChoose_DeliveryProduct_Form(CustomerKeyID, chosen), chosen);
}
