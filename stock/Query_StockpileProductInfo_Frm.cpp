/*
 * Gives the raw-material stock window its own names for the third filter box and the five filter
 * lists, which the base constructor has built by then.
 */
#include "Query_StockpileProductInfo_Frm.h"

RegisteredWindow<TQuery_StockpileProductInfo_Form> Query_StockpileProductInfo_Form;

TQuery_StockpileProductInfo_Form::TQuery_StockpileProductInfo_Form(QWidget *parent)
    : TQuery_Stockpile_Form(StockpileQueryKind::ProductInfo, parent)
{
    cxLCB_ProductColor = cxLCB_Third;
    // Same order as the descriptor's filters.
    const QList<mv::MemTable *> lists = listDataSets();
    DSet_ProductName = lists[0];
    DSet_ProductModel = lists[1];
    DSet_ProductColor = lists[2];
    DSet_MeasureUnitName = lists[3];
    DSet_WareHouseName = lists[4];
}

TQuery_StockpileProductInfo_Form::~TQuery_StockpileProductInfo_Form() = default;
