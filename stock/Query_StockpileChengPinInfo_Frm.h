#pragma once

#include "Query_Stockpile_Base_Frm.h"

// Stock on hand of the finished machines, one row per factory number and warehouse.
class TQuery_StockpileChengPinInfo_Form : public TQuery_Stockpile_Form {
    Q_OBJECT
public:
    explicit TQuery_StockpileChengPinInfo_Form(QWidget *parent = nullptr);
    ~TQuery_StockpileChengPinInfo_Form() override;

    QComboBox *cxLCB_MatchedPower = nullptr;
    mv::DataSet *DSet_ProductName = nullptr;
    mv::DataSet *DSet_ProductModel = nullptr;
    mv::DataSet *DSet_MatchedPower = nullptr;
    mv::DataSet *DSet_MeasureUnitName = nullptr;
    mv::DataSet *DSet_WareHouseName = nullptr;
};

// The open window (ShowChildForm keeps it here), or null.
extern RegisteredWindow<TQuery_StockpileChengPinInfo_Form> Query_StockpileChengPinInfo_Form;
