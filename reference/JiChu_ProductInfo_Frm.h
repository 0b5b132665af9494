#pragma once

#include "ProductBrowser_Base_Frm.h"

// The raw-material catalogue browser.
class TJiChu_ProductInfo_Form : public TProductBrowser_Form {
    Q_OBJECT
public:
    explicit TJiChu_ProductInfo_Form(QWidget *parent = nullptr);
    ~TJiChu_ProductInfo_Form() override;

    mv::DataSet *DSet_ProductInfo = nullptr;

protected:
    void AddItemInfo(const TNodeData &category) override;
    void ModifyItemInfo() override;
};

// The open raw-material browser, or null.
extern RegisteredWindow<TJiChu_ProductInfo_Form> JiChu_ProductInfo_Form;

// Opens the browser, or brings the open one forward; true when a new one was made.
bool ShowProductInfoForm();
