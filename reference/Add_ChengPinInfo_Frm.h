#pragma once

#include "ProductInfoTreeFillThrd.h"
#include "app/Add_Basal_Frm.h"

#include <functional>

class QLabel;

namespace mv {
class DBComboBox;
class DBMemo;
class DBTextEdit;
} // namespace mv

// The columns of sal_tChengPinInfo as the dialogs' buffer and the browsers' list know them.
QList<mv::FieldDef> ChengPinInfoFields();

// The new-finished-product dialog: proposes the next machine of the branch, saves any number of
// items into the open browser's list and stays open for the next one.
class TAdd_ChengPinInfo_Form : public TAdd_Basal_Form {
    Q_OBJECT
public:
    using TNodeData = TProductInfoTreeFill::TNodeData;

    // `target` is the browser's item list; `category` the category of the new items, whose
    // Number carries the quoted key list of its branch.
    TAdd_ChengPinInfo_Form(mv::DataSet *target, const TNodeData &category, QWidget *parent = nullptr);

    mv::DBTextEdit *cxDBTxt_ProductModel = nullptr;
    QLabel *RzLab_ProductModel = nullptr;
    QLabel *RzLab_JiLiangDanWei = nullptr;
    mv::DBComboBox *cxDBLCB_JiLiangDanWei = nullptr;
    QLabel *RzLab_SubsidyMoney = nullptr;
    mv::DBTextEdit *cxDBTxt_SubsidyMoney = nullptr;
    QLabel *RzLab_MatchedPower = nullptr;
    mv::DBTextEdit *cxDBTxt_MatchedPower = nullptr;
    QLabel *RzLab_EngineNumbei = nullptr;
    mv::DBTextEdit *cxDBTxt_EngineNumbei = nullptr;
    QLabel *RzLab_Remark = nullptr;
    mv::DBMemo *cxDBMemo_Remark = nullptr;

    mv::DataSet *DSet_JiLiangDanWei = nullptr;
    mv::DataSet *DSet_ProductColor = nullptr;
    mv::DataSet *DSet_ManuFacturerName = nullptr;

    // The proposal: the next number and model after the branch's highest-numbered machine,
    // with that machine's name.
    void InitInput();

protected:
    TAdd_ChengPinInfo_Form(mv::DataSet *target, const TNodeData &category, QWidget *parent, bool runCreate);

    void FormCreate() override;
    void FormShow() override;
    virtual void RzBt_OkClick();

    // Name and model required; the pair unique when asked. False after a failed check.
    bool CheckInput(bool checkPair);
    bool StoreBuffer(bool append, const std::function<void()> &fillNew = {});

    mv::DataSet *Target = nullptr;
    TNodeData CategoryData;

private:
    void buildLayout();
};

// Runs the new-finished-product dialog over the open finished-product browser.
void AddChengPinInfo(const TProductInfoTreeFill::TNodeData &CategoryData);
