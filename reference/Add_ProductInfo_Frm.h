#pragma once

#include "Add_Item_Frm.h"
#include "platform/widgets/DataEditors.h"

class QLabel;
class QToolButton;

namespace mv {
class DBComboBox;
class DBLookupComboBox;
} // namespace mv

// The columns of sal_tProductInfo as the dialogs' buffer and the browsers' list know them.
QList<mv::FieldDef> ProductInfoFields();

// The new-raw-material dialog: saves any number of items into the open browser's list and stays
// open for the next one.
class TAdd_ProductInfo_Form : public TAdd_Item_Form {
    Q_OBJECT
public:
    // `target` is the browser's item list; `category` the category the new items are filed under.
    TAdd_ProductInfo_Form(mv::DataSet *target, const TNodeData &category, QWidget *parent = nullptr);

    QLabel *RzLab_ProductNumber = nullptr;
    mv::DBTextEdit *cxDBTxt_ProductNumber = nullptr;
    QLabel *RzLab_ProductColor = nullptr;
    mv::DBComboBox *cxDBLCB_ProductColor = nullptr;
    QLabel *RzLab_ManuFacturerName = nullptr;
    mv::DBLookupComboBox *DBLCB_ManuFacturerName = nullptr;
    QToolButton *SpBt_ChooseManuFacturerName = nullptr;

    void InitInput() override;

protected:
    // For the edit dialog, which runs its own creation handler.
    TAdd_ProductInfo_Form(mv::DataSet *target, const TNodeData &category, QWidget *parent, bool runCreate);

    // Offers the colours too.
    void FormCreate() override;
    void RzBt_OkClick() override;
    void DBLCB_ManuFacturerNameClick();
    void SpBt_ChooseManuFacturerNameClick();

    // The four checks; the duplicate queries only where asked. False after a failed one.
    bool CheckInput(bool checkNumber, bool checkName);
    // Name of the manufacturer of a key in the list (empty when it is not there).
    QString ManuFacturerNameOf(const QVariant &key) const;

private:
    void buildLayout();
    void syncManuFacturerName();
};

// Runs the new-raw-material dialog over the open raw-material browser.
void AddProductInfo(const TProductInfoTreeFill::TNodeData &CategoryData);
