#pragma once

#include "Add_Item_Frm.h"

// The columns of sal_tChengPinInfo as the dialogs' buffer and the browsers' list know them.
QList<mv::FieldDef> ChengPinInfoFields();

// The new-finished-product dialog: proposes the next machine of the branch, saves any number of
// items into the open browser's list and stays open for the next one.
class TAdd_ChengPinInfo_Form : public TAdd_Item_Form {
    Q_OBJECT
public:
    // `target` is the browser's item list; `category` the category of the new items, whose
    // Number carries the quoted key list of its branch.
    TAdd_ChengPinInfo_Form(mv::DataSet *target, const TNodeData &category, QWidget *parent = nullptr);

    QLabel *RzLab_SubsidyMoney = nullptr;
    mv::DBTextEdit *cxDBTxt_SubsidyMoney = nullptr;
    QLabel *RzLab_MatchedPower = nullptr;
    mv::DBTextEdit *cxDBTxt_MatchedPower = nullptr;
    QLabel *RzLab_EngineNumbei = nullptr;
    mv::DBTextEdit *cxDBTxt_EngineNumbei = nullptr;

    // The proposal: the next number and model after the branch's highest-numbered machine,
    // with that machine's name.
    void InitInput() override;

protected:
    TAdd_ChengPinInfo_Form(mv::DataSet *target, const TNodeData &category, QWidget *parent, bool runCreate);

    void RzBt_OkClick() override;
    // Name and model required; the pair unique when asked. False after a failed check.
    bool CheckInput(bool checkPair);

private:
    void buildLayout();
};

// Runs the new-finished-product dialog over the open finished-product browser.
void AddChengPinInfo(const TProductInfoTreeFill::TNodeData &CategoryData);
