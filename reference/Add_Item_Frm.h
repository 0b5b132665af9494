#pragma once

#include "ProductInfoTreeFillThrd.h"
#include "app/Add_Basal_Frm.h"
#include "platform/widgets/ErrorReport.h"

#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;

namespace mv {
class DBComboBox;
class DBMemo;
class DBTextEdit;
} // namespace mv

// The building blocks of the two item dialogs (raw materials, finished products).
mv::FieldDef ItemField(const QString &name, mv::FieldKind kind, int size = 0, const QString &label = {});
// The columns both item tables have beyond their own.
QList<mv::FieldDef> ItemSharedFields();
// A caption right-aligned beside its editor; blue when the field is required.
QLabel *ItemLabel(QWidget *parent, const QString &name, const QString &text, bool required = false);
// An editable combo box offering the texts of a list.
mv::DBComboBox *ItemTextCombo(QWidget *parent, const QString &name);
// Fills an editable combo box with the texts of one column of a list, keeping the typed text.
void FillComboTexts(QComboBox *box, mv::DataSet *list, const QString &column);
// The units, colours and manufacturers the item dialogs offer, made with their statements.
void MakeItemLookupLists(QObject *owner, mv::DataSet *&units, mv::DataSet *&colours, mv::DataSet *&manuFacturers);

// Gives the buffer of a new item its key, its category, the next sequence of `table` and makes
// it visible (the item dialogs' `fillNew`).
void FillNewItem(mv::MemTable *buffer, const QString &table, const QString &keyField, const QString &sortKeyField,
                 const QString &sortKey);
// Empties the buffer down to one blank record, ready for the next item.
void ResetItemBuffer(mv::MemTable *buffer);

// Whether the statement finds a row (the item dialogs' duplicate checks).
bool ItemExists(mv::DataSet *query, const QString &sql, const mv::SqlParams &params);

// Every message of the item dialogs is a warning box, "保存出错！" too.
inline const mv::FailureStyle ItemSaveFailure{true, QMessageBox::Warning};

// Saves an item dialog's buffer, in one transaction: fills a new item's own fields (`fillNew`),
// trims the typed fields named, stamps InputPeople and InputDate, copies every buffer field by
// name into a new (append) or the current row of the browser's list and posts it. False, after
// the save message (reported in `failure`'s style), when it could not be stored; the list then
// shows only stored rows.
bool StoreItemBuffer(mv::MemTable *buffer, mv::DataSet *target, bool append, const QStringList &trimmedFields,
                     const std::function<void()> &fillNew = {},
                     const mv::FailureStyle &failure = ItemSaveFailure);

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
