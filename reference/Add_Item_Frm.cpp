#include "Add_Item_Frm.h"

#include "app/DM_Frm.h"
#include "app/Sys_Functions.h"
#include "platform/widgets/DataEditors.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString kMeasureUnits = u"SELECT * FROM sal_tMeasureUnit ORDER BY Sequence"_s;
const QString kColours = u"SELECT * FROM sal_tProductColor ORDER BY Sequence"_s;
const QString kManuFacturers = u"select * from sal_tExpressCompany where OwnerType = 3 order by UnitName"_s;

mv::DataSet *lookupList(QObject *owner, const QString &name, const QString &sql)
{
    auto *list = new mv::DataSet(mv::ConnectMain(), owner);
    list->setObjectName(name);
    list->setSql(sql);
    return list;
}

} // namespace

mv::FieldDef ItemField(const QString &name, mv::FieldKind kind, int size, const QString &label)
{
    mv::FieldDef d;
    d.name = name;
    d.kind = kind;
    d.size = size;
    d.label = label;
    return d;
}

QList<mv::FieldDef> ItemSharedFields()
{
    using K = mv::FieldKind;
    return {
        ItemField(u"OrganizationKeyID"_s, K::String, 50),
        ItemField(u"ProductNameForExpress"_s, K::String, 200),
        ItemField(u"ProductBrand"_s, K::String, 200),
        ItemField(u"ProductStyle"_s, K::String, 100),
        ItemField(u"ProductColorKeyID"_s, K::String, 1000),
        ItemField(u"ProductSize"_s, K::String, 500),
        ItemField(u"MeasureUnitKeyID"_s, K::String, 50),
        ItemField(u"SupplierKeyID"_s, K::String, 50),
        ItemField(u"SupplierName"_s, K::String, 200),
        ItemField(u"GatheringModeKeyID"_s, K::String, 1000),
        ItemField(u"GatheringModeName"_s, K::String, 1000),
        ItemField(u"StockDate"_s, K::DateTime),
        ItemField(u"StockUnitPrice"_s, K::Decimal),
        ItemField(u"SalesUnitPrice"_s, K::Decimal),
        ItemField(u"InputPeopleNum"_s, K::String, 50),
    };
}

QLabel *ItemLabel(QWidget *parent, const QString &name, const QString &text, bool required)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (required)
        l->setStyleSheet(u"color: blue;"_s);
    return l;
}

mv::DBComboBox *ItemTextCombo(QWidget *parent, const QString &name)
{
    auto *box = new mv::DBComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setMaxVisibleItems(15);
    return box;
}

void FillComboTexts(QComboBox *box, mv::DataSet *list, const QString &column)
{
    const QString current = box->currentText();
    box->clear();
    for (int r = 0; r < list->recordCount(); ++r)
        box->addItem(list->text(r, list->fieldIndex(column)));
    box->setEditText(current);
}

void MakeItemLookupLists(QObject *owner, mv::DataSet *&units, mv::DataSet *&colours, mv::DataSet *&manuFacturers)
{
    units = lookupList(owner, u"DSet_JiLiangDanWei"_s, kMeasureUnits);
    colours = lookupList(owner, u"DSet_ProductColor"_s, kColours);
    manuFacturers = lookupList(owner, u"DSet_ManuFacturerName"_s, kManuFacturers);
}

void FillNewItem(mv::MemTable *buffer, const QString &table, const QString &keyField, const QString &sortKeyField,
                 const QString &sortKey)
{
    buffer->setValue(keyField, NewGuidString());
    buffer->setValue(sortKeyField, sortKey);
    buffer->setValue(u"Sequence"_s, DM_Form->NextFieldValue(u"Sequence"_s, table));
    buffer->setValue(u"IsVisible"_s, true);
}

void ResetItemBuffer(mv::MemTable *buffer)
{
    buffer->emptyTable();
    buffer->append();
    buffer->post();
}

bool ItemExists(mv::DataSet *query, const QString &sql, const mv::SqlParams &params)
{
    query->close();
    query->setSql(sql);
    query->clearParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query->setParam(it.key(), it.value());
    query->open();
    const bool found = !query->isEmpty();
    query->close();
    return found;
}

bool StoreItemBuffer(mv::MemTable *buffer, mv::DataSet *target, bool append, const QStringList &trimmedFields,
                     const std::function<void()> &fillNew, const mv::FailureStyle &failure)
{
    bool written = false;
    try {
        mv::Transaction transaction(mv::ConnectMain());
        if (!buffer->isEditing())
            buffer->edit();
        if (fillNew)
            fillNew();
        // Stored as the checks saw them.
        for (const QString &f : trimmedFields) {
            if (!buffer->isNull(f))
                buffer->setValue(f, buffer->asString(f).trimmed());
        }
        buffer->setValue(u"InputPeople"_s, CurrentOperator.ZhangHao);
        buffer->setValue(u"InputDate"_s, QDateTime::currentDateTime());
        buffer->post();
        if (append)
            target->append();
        else
            target->edit();
        for (int i = 0; i < buffer->fieldCount(); ++i)
            target->setValue(buffer->field(i).name, buffer->value(i));
        target->post();
        written = true;
        transaction.commit();
    } catch (const std::exception &e) {
        // Only stored rows stay in the browser.
        if (target->isEditing())
            target->cancel();
        else if (written)
            target->refresh();
        mv::ErrorReport::saveFailed(e, failure);
        return false;
    }
    return true;
}

// ================================================================ TAdd_Item_Form


TAdd_Item_Form::TAdd_Item_Form(mv::DataSet *target, const TNodeData &category, const QList<mv::FieldDef> &fields,
                               const QStringList &trimmedFields, QWidget *parent)
    : TAdd_Basal_Form(parent), Target(target), CategoryData(category), trimmedFields_(trimmedFields)
{
    for (const mv::FieldDef &d : fields)
        MT_Info->addField(d);
    MakeItemLookupLists(this, DSet_JiLiangDanWei, DSet_ProductColor, DSet_ManuFacturerName);
    connect(RzBt_Ok, &QPushButton::clicked, this, [this] {
        // A number left half typed (a lone sign) is refused before the checks.
        if (mv::finishTyping(this))
            mv::Guarded([this] { RzBt_OkClick(); });
    });
}

QGridLayout *TAdd_Item_Form::newEditGrid(int verticalSpacing)
{
    auto *grid = new QGridLayout(RzPanel_Edit);
    grid->setContentsMargins(16, 16, 24, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(verticalSpacing);
    RzLab_Name->setStyleSheet(u"color: blue;"_s);
    return grid;
}

void TAdd_Item_Form::addRemark(QGridLayout *grid)
{
    RzLab_Remark = ItemLabel(RzPanel_Edit, u"RzLab_Remark"_s, u"备　　注："_s);
    cxDBMemo_Remark = new mv::DBMemo(RzPanel_Edit);
    cxDBMemo_Remark->setMaxLength(100);
    cxDBMemo_Remark->setObjectName(u"cxDBMemo_Remark"_s);
    RzLab_Remark->setBuddy(cxDBMemo_Remark);
    cxDBMemo_Remark->bind(MT_Info, u"Remark"_s);
    grid->addWidget(RzLab_Remark, 3, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(cxDBMemo_Remark, 3, 1, 1, 3);
    grid->setColumnMinimumWidth(0, 100);
    grid->setColumnMinimumWidth(2, 110);
    grid->setRowStretch(3, 1);
}

void TAdd_Item_Form::FormCreate()
{
    TAdd_Basal_Form::FormCreate();
    DSet_JiLiangDanWei->open();
    DSet_ProductColor->open();
    DSet_ManuFacturerName->open();
    FillComboTexts(cxDBLCB_JiLiangDanWei, DSet_JiLiangDanWei, u"MeasureUnitName"_s);
    cxDBLCB_JiLiangDanWei->link()->refresh();
}

void TAdd_Item_Form::FormShow()
{
    TAdd_Basal_Form::FormShow();
    InitInput();
}

bool TAdd_Item_Form::StoreBuffer(bool append, const std::function<void()> &fillNew)
{
    return StoreItemBuffer(MT_Info, Target, append, trimmedFields_, fillNew);
}
