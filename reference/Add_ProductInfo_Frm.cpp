#include "Add_ProductInfo_Frm.h"

#include "JiChu_ProductInfo_Frm.h"
#include "app/Sys_Functions.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/DialogRunner.h"
#include "Choose_ManuFacturer_Frm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

const QString kNumberExists = u"select * from sal_tProductInfo where (ProductNumber = :ProductNumber)"_s;
const QString kNameExists = u"select * from sal_tProductInfo where (ProductName = :ProductName)"_s;

} // namespace

// The labelled fields come first, then keys and bookkeeping columns. The manufacturer takes two
// fields: ManuFacturerKeyID is what the combo box edits, ManuFacturerName is the text that follows
// it.
QList<mv::FieldDef> ProductInfoFields()
{
    using K = mv::FieldKind;
    return QList<mv::FieldDef>{
        ItemField(u"ProductNumber"_s, K::String, 100, u"原材料编号"_s),
        ItemField(u"ProductName"_s, K::String, 200, u"原材料名称"_s),
        ItemField(u"ProductModel"_s, K::String, 200, u"规格型号"_s),
        ItemField(u"ProductColor"_s, K::String, 500, u"颜色"_s),
        ItemField(u"MeasureUnitName"_s, K::String, 100, u"单位"_s),
        ItemField(u"ManuFacturerName"_s, K::String, 200, u"生产厂商"_s),
        ItemField(u"Remark"_s, K::String, 500, u"备注"_s),
        ItemField(u"ProductInfoKeyID"_s, K::String, 50),
        ItemField(u"ProductSortKeyID"_s, K::String, 50),
        ItemField(u"ManuFacturerKeyID"_s, K::String, 50),
        ItemField(u"Sequence"_s, K::Integer),
        ItemField(u"IsVisible"_s, K::Boolean),
        ItemField(u"InputPeople"_s, K::String, 20),
        ItemField(u"InputDate"_s, K::DateTime),
    } + ItemSharedFields();
}

// ================================================================ TAdd_ProductInfo_Form

TAdd_ProductInfo_Form::TAdd_ProductInfo_Form(mv::DataSet *target, const TNodeData &category, QWidget *parent)
    : TAdd_ProductInfo_Form(target, category, parent, true)
{
}

TAdd_ProductInfo_Form::TAdd_ProductInfo_Form(mv::DataSet *target, const TNodeData &category, QWidget *parent,
                                             bool runCreate)
    : TAdd_Item_Form(target, category, ProductInfoFields(),
                     {u"ProductNumber"_s, u"ProductName"_s, u"ProductModel"_s}, parent)
{
    setObjectName(u"Add_ProductInfo_Form"_s);
    setWindowTitle(u"新增原材料信息"_s);
    buildLayout();

    connect(DBLCB_ManuFacturerName, &QComboBox::activated, this,
            [this] { mv::Guarded([this] { DBLCB_ManuFacturerNameClick(); }); });
    connect(SpBt_ChooseManuFacturerName, &QToolButton::clicked, this,
            [this] { mv::Guarded([this] { SpBt_ChooseManuFacturerNameClick(); }); });
    // The name goes with the key, whichever way the key was chosen.
    connect(MT_Info, &mv::DataSet::fieldChanged, this, [this](const QString &f) {
        if (f.compare(u"ManuFacturerKeyID"_s, Qt::CaseInsensitive) == 0)
            syncManuFacturerName();
    });

    if (runCreate)
        FormCreate();
}

void TAdd_ProductInfo_Form::buildLayout()
{
    setFixedSize(775, 273);
    QGridLayout *grid = newEditGrid(10);

    RzLab_ProductNumber = ItemLabel(RzPanel_Edit, u"RzLab_ProductNumber"_s, u"原材料编号："_s, true);
    cxDBTxt_ProductNumber = new mv::DBTextEdit(RzPanel_Edit);
    cxDBTxt_ProductNumber->setObjectName(u"cxDBTxt_ProductNumber"_s);
    RzLab_Name->setText(u"原材料名称："_s);

    RzLab_JiLiangDanWei = ItemLabel(RzPanel_Edit, u"RzLab_JiLiangDanWei"_s, u"计量单位："_s);
    cxDBLCB_JiLiangDanWei = ItemTextCombo(RzPanel_Edit, u"cxDBLCB_JiLiangDanWei"_s);
    RzLab_ProductModel = ItemLabel(RzPanel_Edit, u"RzLab_ProductModel"_s, u"规格型号："_s);
    cxDBTxt_ProductModel = new mv::DBTextEdit(RzPanel_Edit);
    cxDBTxt_ProductModel->setObjectName(u"cxDBTxt_ProductModel"_s);

    RzLab_ProductColor = ItemLabel(RzPanel_Edit, u"RzLab_ProductColor"_s, u"颜　　色："_s);
    cxDBLCB_ProductColor = ItemTextCombo(RzPanel_Edit, u"cxDBLCB_ProductColor"_s);
    RzLab_ManuFacturerName = ItemLabel(RzPanel_Edit, u"RzLab_ManuFacturerName"_s, u"生产厂商："_s);
    DBLCB_ManuFacturerName = new mv::DBLookupComboBox(RzPanel_Edit);
    DBLCB_ManuFacturerName->setObjectName(u"DBLCB_ManuFacturerName"_s);
    DBLCB_ManuFacturerName->setMaxVisibleItems(15);
    SpBt_ChooseManuFacturerName = new QToolButton(RzPanel_Edit);
    SpBt_ChooseManuFacturerName->setObjectName(u"SpBt_ChooseManuFacturerName"_s);
    SpBt_ChooseManuFacturerName->setText(u"…"_s);
    SpBt_ChooseManuFacturerName->setToolTip(u"选择供应商"_s);
    SpBt_ChooseManuFacturerName->setCursor(Qt::PointingHandCursor);

    addRemark(grid);

    for (QWidget *w : {static_cast<QWidget *>(cxDBTxt_ProductNumber), static_cast<QWidget *>(cxDBTxt_Name),
                       static_cast<QWidget *>(cxDBLCB_JiLiangDanWei), static_cast<QWidget *>(cxDBTxt_ProductModel),
                       static_cast<QWidget *>(cxDBLCB_ProductColor)})
        w->setFixedWidth(250);
    auto *manu = new QHBoxLayout;
    manu->setSpacing(2);
    // List and button share the editor width, so the button never overlaps the list.
    SpBt_ChooseManuFacturerName->setFixedWidth(24);
    DBLCB_ManuFacturerName->setFixedWidth(250 - 2 - 24);
    manu->addWidget(DBLCB_ManuFacturerName);
    manu->addWidget(SpBt_ChooseManuFacturerName);
    manu->addStretch(1);

    grid->addWidget(RzLab_ProductNumber, 0, 0);
    grid->addWidget(cxDBTxt_ProductNumber, 0, 1);
    grid->addWidget(RzLab_Name, 0, 2);
    grid->addWidget(cxDBTxt_Name, 0, 3);
    grid->addWidget(RzLab_JiLiangDanWei, 1, 0);
    grid->addWidget(cxDBLCB_JiLiangDanWei, 1, 1);
    grid->addWidget(RzLab_ProductModel, 1, 2);
    grid->addWidget(cxDBTxt_ProductModel, 1, 3);
    grid->addWidget(RzLab_ProductColor, 2, 0);
    grid->addWidget(cxDBLCB_ProductColor, 2, 1);
    grid->addWidget(RzLab_ManuFacturerName, 2, 2);
    grid->addLayout(manu, 2, 3);
    RzLab_ProductNumber->setBuddy(cxDBTxt_ProductNumber);
    RzLab_JiLiangDanWei->setBuddy(cxDBLCB_JiLiangDanWei);
    RzLab_ProductModel->setBuddy(cxDBTxt_ProductModel);
    RzLab_ProductColor->setBuddy(cxDBLCB_ProductColor);
    RzLab_ManuFacturerName->setBuddy(DBLCB_ManuFacturerName);

    cxDBTxt_ProductNumber->bind(MT_Info, u"ProductNumber"_s);
    cxDBTxt_Name->bind(MT_Info, u"ProductName"_s);
    cxDBLCB_JiLiangDanWei->bind(MT_Info, u"MeasureUnitName"_s);
    cxDBTxt_ProductModel->bind(MT_Info, u"ProductModel"_s);
    cxDBLCB_ProductColor->bind(MT_Info, u"ProductColor"_s);
    DBLCB_ManuFacturerName->setLookup(DSet_ManuFacturerName, u"ExpressCompanyKeyID"_s, u"UnitName"_s);
    DBLCB_ManuFacturerName->bind(MT_Info, u"ManuFacturerKeyID"_s);

    setTabOrder(cxDBTxt_ProductNumber, cxDBTxt_Name);
    setTabOrder(cxDBTxt_Name, cxDBLCB_JiLiangDanWei);
    setTabOrder(cxDBLCB_JiLiangDanWei, cxDBTxt_ProductModel);
    setTabOrder(cxDBTxt_ProductModel, cxDBLCB_ProductColor);
    setTabOrder(cxDBLCB_ProductColor, DBLCB_ManuFacturerName);
    setTabOrder(DBLCB_ManuFacturerName, SpBt_ChooseManuFacturerName);
    setTabOrder(SpBt_ChooseManuFacturerName, cxDBMemo_Remark);
}

void TAdd_ProductInfo_Form::FormCreate()
{
    TAdd_Item_Form::FormCreate();
    FillComboTexts(cxDBLCB_ProductColor, DSet_ProductColor, u"ProductColorName"_s);
    cxDBLCB_ProductColor->link()->refresh();
}

void TAdd_ProductInfo_Form::InitInput()
{
    cxDBTxt_ProductNumber->setFocus();
    MT_Info->edit();
    MT_Info->post();
}

// Searches the loaded list row by row. A null key, a closed list and a key that is not found give
// the same empty string, so callers cannot tell these cases apart.
QString TAdd_ProductInfo_Form::ManuFacturerNameOf(const QVariant &key) const
{
    if (key.isNull() || !DSet_ManuFacturerName->isActive())
        return {};
    const int kc = DSet_ManuFacturerName->fieldIndex(u"ExpressCompanyKeyID"_s);
    const int nc = DSet_ManuFacturerName->fieldIndex(u"UnitName"_s);
    for (int r = 0; r < DSet_ManuFacturerName->recordCount(); ++r) {
        // Compared as strings, so the two variants may differ in type, but letter case counts.
        if (DSet_ManuFacturerName->value(r, kc).toString() == key.toString())
            return DSet_ManuFacturerName->value(r, nc).toString();
    }
    return {};
}

void TAdd_ProductInfo_Form::syncManuFacturerName()
{
    const QVariant key = MT_Info->value(u"ManuFacturerKeyID"_s);
    if (key.isNull())
        return;
    const QString name = ManuFacturerNameOf(key);
    // A key missing from the list leaves the stored name alone, and an equal name is not written
    // again. This makes repeated calls harmless.
    if (name.isEmpty() || MT_Info->asString(u"ManuFacturerName"_s) == name)
        return;
    MT_Info->setValue(u"ManuFacturerName"_s, name);
}

void TAdd_ProductInfo_Form::DBLCB_ManuFacturerNameClick()
{
    // Syncing may write to the record, so the record has to be in edit state first.
    if (!MT_Info->isEditing())
        MT_Info->edit();
    syncManuFacturerName();
}

void TAdd_ProductInfo_Form::SpBt_ChooseManuFacturerNameClick()
{
    const QString key = ChooseManuFacturer(DBLCB_ManuFacturerName->currentText().trimmed());
    // The picker may have added a manufacturer.
    DSet_ManuFacturerName->close();
    // Reloaded before the key is set, because the name is looked up in this list; a manufacturer
    // just added would not be found in the old rows. This happens even when nothing was chosen.
    DSet_ManuFacturerName->open();
    if (key.isEmpty())
        return;
    if (!MT_Info->isEditing())
        MT_Info->edit();
    // Setting the key already triggers the fieldChanged handler; the direct call after it then
    // finds the name equal and writes nothing.
    MT_Info->setValue(u"ManuFacturerKeyID"_s, key);
    syncManuFacturerName();
    DBLCB_ManuFacturerName->setFocus();
}

// Number comes before name, and the first failure ends the checks with the focus on its editor.
// Input is trimmed first: " A-01 " is looked up as "A-01". The queries do not exclude the row
// being edited, so an unchanged number would match itself; the flags let a caller leave a query
// out.
bool TAdd_ProductInfo_Form::CheckInput(bool checkNumber, bool checkName)
{
    const QString number = MT_Info->asString(u"ProductNumber"_s).trimmed();
    const QString name = MT_Info->asString(u"ProductName"_s).trimmed();
    if (number.isEmpty()) {
        MsgWarning(u"请输入原材料编号！"_s);
        cxDBTxt_ProductNumber->setFocus();
        return false;
    }
    if (checkNumber && ItemExists(QueryID, kNumberExists, {{u"ProductNumber"_s, number}})) {
        MsgWarning(u"已有相同原材料编号，请重新输入！"_s);
        cxDBTxt_ProductNumber->setFocus();
        return false;
    }
    if (name.isEmpty()) {
        MsgWarning(u"请输入原材料名称！"_s);
        cxDBTxt_Name->setFocus();
        return false;
    }
    if (checkName && ItemExists(QueryID, kNameExists, {{u"ProductName"_s, name}})) {
        MsgWarning(u"已有相同原材料名称，请重新输入！"_s);
        cxDBTxt_Name->setFocus();
        return false;
    }
    return true;
}

void TAdd_ProductInfo_Form::RzBt_OkClick()
{
    if (!CheckInput(true, true))
        return;
    // The callback is run by StoreItemBuffer within its transaction, not here. It files the item
    // under the category the dialog was opened with, which stays the same for the items that
    // follow.
    const bool stored = StoreBuffer(true, [this] {
        FillNewItem(MT_Info, u"sal_tProductInfo"_s, u"ProductInfoKeyID"_s, u"ProductSortKeyID"_s, CategoryData.KeyID);
    });
    // Returning before the reset keeps the typed values for another attempt.
    if (!stored)
        return;
    // Ready for the next item.
    ResetItemBuffer(MT_Info);
    InitInput();
    cxDBTxt_ProductNumber->setFocus();
}

// Does nothing unless the raw-material browser exists, since its dataset receives the rows. The
// QPointer guards the final delete in case the dialog is destroyed while it runs.
void AddProductInfo(const TProductInfoTreeFill::TNodeData &CategoryData)
{
    if (!JiChu_ProductInfo_Form)
        return;
    QPointer<TAdd_ProductInfo_Form> form = new TAdd_ProductInfo_Form(JiChu_ProductInfo_Form->DSet_ProductInfo, CategoryData);
    mv::DialogRunner::exec(form);
    delete form.data();
}
