#pragma once

#include "Add_Item_Frm.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/ErrorReport.h"

#include <functional>

class QComboBox;
class QLabel;
class QToolButton;

namespace mv {
class DBComboBox;
class DBLookupComboBox;
} // namespace mv

// The columns of sal_tProductInfo as the dialogs' buffer and the browsers' list know them.
QList<mv::FieldDef> ProductInfoFields();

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
