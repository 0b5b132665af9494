#pragma once

#include "ProductBrowser_Base_Frm.h"

// The finished-product catalogue browser.
class TJiChu_ChengPinInfo_Form : public TProductBrowser_Form {
    Q_OBJECT
public:
    explicit TJiChu_ChengPinInfo_Form(QWidget *parent = nullptr);
    ~TJiChu_ChengPinInfo_Form() override;

    mv::DataSet *DSet_ChengPinInfo = nullptr;

protected:
    // The new machine's category, with the key list of its branch in Number for the prefill.
    void AddItemInfo(const TNodeData &category) override;
    void ModifyItemInfo() override;
};

// The open finished-product browser, or null.
extern RegisteredWindow<TJiChu_ChengPinInfo_Form> JiChu_ChengPinInfo_Form;

// Opens the browser, or brings the open one forward; true when a new one was made.
bool ShowChengPinInfoForm();
