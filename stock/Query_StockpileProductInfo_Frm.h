#pragma once

#include "Query_Stockpile_Base_Frm.h"

// Stock on hand of the raw materials, one row per material and warehouse.
class TQuery_StockpileProductInfo_Form : public TQuery_Stockpile_Form {
    Q_OBJECT
public:
    explicit TQuery_StockpileProductInfo_Form(QWidget *parent = nullptr);
    ~TQuery_StockpileProductInfo_Form() override;

    QComboBox *cxLCB_ProductColor = nullptr;
    mv::DataSet *DSet_ProductName = nullptr;
    mv::DataSet *DSet_ProductModel = nullptr;
    mv::DataSet *DSet_ProductColor = nullptr;
    mv::DataSet *DSet_MeasureUnitName = nullptr;
    mv::DataSet *DSet_WareHouseName = nullptr;
};

// The open window (ShowChildForm keeps it here), or null.
extern RegisteredWindow<TQuery_StockpileProductInfo_Form> Query_StockpileProductInfo_Form;
