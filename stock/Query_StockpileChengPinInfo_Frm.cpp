/*
 * Gives the base form's third combo and first five lists the names this window uses for them.
 */
#include "Query_StockpileChengPinInfo_Frm.h"

RegisteredWindow<TQuery_StockpileChengPinInfo_Form> Query_StockpileChengPinInfo_Form;

TQuery_StockpileChengPinInfo_Form::TQuery_StockpileChengPinInfo_Form(QWidget *parent)
    : TQuery_Stockpile_Form(StockpileQueryKind::ChengPinInfo, parent)
{
    cxLCB_MatchedPower = cxLCB_Third;
    // Positions are fixed: the base must supply at least five lists, in this order.
    const QList<mv::MemTable *> lists = listDataSets();
    DSet_ProductName = lists[0];
    DSet_ProductModel = lists[1];
    DSet_MatchedPower = lists[2];
    DSet_MeasureUnitName = lists[3];
    DSet_WareHouseName = lists[4];
}

TQuery_StockpileChengPinInfo_Form::~TQuery_StockpileChengPinInfo_Form() = default;
