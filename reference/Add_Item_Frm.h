#pragma once

#include "ProductInfoTreeFillThrd.h"
#include "app/Add_Basal_Frm.h"

#include <functional>

class QGridLayout;
class QLabel;

namespace mv {
class DBComboBox;
class DBMemo;
class DBTextEdit;
} // namespace mv

// What the item dialogs (raw materials, finished products; new and modified) have alike: the
// unit, model and note editors, the lists they offer, and the browser's list they save into.
class TAdd_Item_Form : public TAdd_Basal_Form {
    Q_OBJECT
public:
    using TNodeData = TProductInfoTreeFill::TNodeData;

    QLabel *RzLab_ProductModel = nullptr;
    mv::DBTextEdit *cxDBTxt_ProductModel = nullptr;
    QLabel *RzLab_JiLiangDanWei = nullptr;
    mv::DBComboBox *cxDBLCB_JiLiangDanWei = nullptr;
    QLabel *RzLab_Remark = nullptr;
    mv::DBMemo *cxDBMemo_Remark = nullptr;

    mv::DataSet *DSet_JiLiangDanWei = nullptr;
    mv::DataSet *DSet_ProductColor = nullptr;
    mv::DataSet *DSet_ManuFacturerName = nullptr;

    // The buffer made ready for a new item.
    virtual void InitInput() = 0;

protected:
    // `target` is the browser's item list, `category` the category of new items; the buffer
    // gets `fields`, of which `trimmedFields` are stored trimmed.
    TAdd_Item_Form(mv::DataSet *target, const TNodeData &category, const QList<mv::FieldDef> &fields,
                   const QStringList &trimmedFields, QWidget *parent);

    // Opens the lists and offers the units.
    void FormCreate() override;
    void FormShow() override;
    virtual void RzBt_OkClick() = 0;

    bool StoreBuffer(bool append, const std::function<void()> &fillNew = {});

    // The grid of the edit panel, four columns wide.
    QGridLayout *newEditGrid(int verticalSpacing);
    // The note editor, bound to Remark, on the grid's last row across the editor columns.
    void addRemark(QGridLayout *grid);

    mv::DataSet *Target = nullptr;
    TNodeData CategoryData;

private:
    QStringList trimmedFields_;
};
