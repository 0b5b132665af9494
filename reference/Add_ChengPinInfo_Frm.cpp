/*
 * Lets the user add product records one after another under a chosen category. The editors write
 * into the buffer MT_Info: InitInput() fills it with proposals taken from the branch's
 * highest-numbered record, CheckInput() judges it, and RzBt_OkClick() stores it and proposes the
 * next record. The proposal and the duplicate check share the query object QueryID, so neither can
 * rely on what the other left in it. AddChengPinInfo() runs the dialog over the dataset of the
 * list window.
 */
#include "Add_ChengPinInfo_Frm.h"

#include "JiChu_ChengPinInfo_Frm.h"
#include "app/DM_Frm.h"
#include "app/Sys_Functions.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DialogRunner.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

namespace {

// Model and name are compared as two columns: joined texts would make "AB" + "C" equal "A" + "BC".
const QString kPairExists
    = u"select * from view_ChengPinInfo where (ProductModel = :ProductModel and ProductName = :ProductName)"_s;

// The width equals the one buildLayout() gives the name editor and the unit list, which keeps both
// editor columns even.
mv::DBTextEdit *makeText(QWidget *parent, const QString &name)
{
    auto *e = new mv::DBTextEdit(parent);
    e->setObjectName(name);
    e->setFixedWidth(250);
    return e;
}

} // namespace

// Fields are addressed by these names as plain strings in bind(), setValue() and asString(), so
// the compiler does not notice a name changed in one place only.
QList<mv::FieldDef> ChengPinInfoFields()
{
    using K = mv::FieldKind;
    return QList<mv::FieldDef>{
        ItemField(u"ProductNumber"_s, K::String, 100, u"出厂编号"_s),
        ItemField(u"ProductName"_s, K::String, 200, u"成品名称"_s),
        ItemField(u"ProductModel"_s, K::String, 200, u"规格型号"_s),
        ItemField(u"MeasureUnitName"_s, K::String, 100, u"单位"_s),
        ItemField(u"SubsidyMoney"_s, K::Decimal, 0, u"补贴金额(元)"_s),
        ItemField(u"MatchedPower"_s, K::String, 200, u"配套动力"_s),
        ItemField(u"EngineNumbei"_s, K::String, 200, u"发动机号"_s),
        ItemField(u"Remark"_s, K::String, 500, u"备注"_s),
        ItemField(u"ChengPinInfoKeyID"_s, K::String, 50),
        ItemField(u"ChengPinSortKeyID"_s, K::String, 50),
        ItemField(u"Sequence"_s, K::Integer),
        ItemField(u"IsVisible"_s, K::Boolean),
        ItemField(u"InputPeople"_s, K::String, 20),
        ItemField(u"InputDate"_s, K::DateTime),
        ItemField(u"ProductColor"_s, K::String, 500),
        ItemField(u"ManuFacturerName"_s, K::String, 200),
        ItemField(u"ManuFacturerKeyID"_s, K::String, 50),
    } + ItemSharedFields() + QList<mv::FieldDef>{
        ItemField(u"ProductModelKeyID"_s, K::String, 50),
        ItemField(u"ProductBrandKeyID"_s, K::String, 50),
        ItemField(u"ProductStyleKeyID"_s, K::String, 50),
    };
}

TAdd_ChengPinInfo_Form::TAdd_ChengPinInfo_Form(mv::DataSet *target, const TNodeData &category, QWidget *parent)
    : TAdd_ChengPinInfo_Form(target, category, parent, true)
{
}

// With runCreate false the constructor stops after the layout and leaves FormCreate() to whoever
// passed false.
TAdd_ChengPinInfo_Form::TAdd_ChengPinInfo_Form(mv::DataSet *target, const TNodeData &category, QWidget *parent,
                                               bool runCreate)
    : TAdd_Item_Form(target, category, ChengPinInfoFields(), {u"ProductName"_s, u"ProductModel"_s}, parent)
{
    setObjectName(u"Add_ChengPinInfo_Form"_s);
    setWindowTitle(u"新增成品信息"_s);
    // Comes before FormCreate(), so that the editors and their bindings exist when it runs.
    buildLayout();
    if (runCreate)
        FormCreate();
}

void TAdd_ChengPinInfo_Form::buildLayout()
{
    setFixedSize(775, 323);
    QGridLayout *grid = newEditGrid(12);
    // The name label and editor exist already and are only adapted here; the other fields' widgets
    // are made below.
    RzLab_Name->setText(u"成品名称："_s);
    cxDBTxt_Name->setFixedWidth(250);
    RzLab_ProductModel = ItemLabel(RzPanel_Edit, u"RzLab_ProductModel"_s, u"规格型号："_s, true);
    cxDBTxt_ProductModel = makeText(RzPanel_Edit, u"cxDBTxt_ProductModel"_s);
    RzLab_JiLiangDanWei = ItemLabel(RzPanel_Edit, u"RzLab_JiLiangDanWei"_s, u"计量单位："_s);
    cxDBLCB_JiLiangDanWei = ItemTextCombo(RzPanel_Edit, u"cxDBLCB_JiLiangDanWei"_s);
    cxDBLCB_JiLiangDanWei->setFixedWidth(250);
    RzLab_SubsidyMoney = ItemLabel(RzPanel_Edit, u"RzLab_SubsidyMoney"_s, u"补贴金额(元)："_s);
    // The pattern takes up to 14 digits before the point and up to 6 after it: "-12.5" passes,
    // "1.2345678" does not. As this validator does not carry the name setNumberInput() looks for,
    // that function would leave it in place.
    cxDBTxt_SubsidyMoney = makeText(RzPanel_Edit, u"cxDBTxt_SubsidyMoney"_s);
    // Only amounts can be typed, so that nothing typed is lost on the way into the number field.
    cxDBTxt_SubsidyMoney->setValidator(new QRegularExpressionValidator(
        QRegularExpression(u"^-?\\d{0,14}(\\.\\d{0,6})?$"_s), cxDBTxt_SubsidyMoney));
    RzLab_MatchedPower = ItemLabel(RzPanel_Edit, u"RzLab_MatchedPower"_s, u"配套动力："_s);
    cxDBTxt_MatchedPower = makeText(RzPanel_Edit, u"cxDBTxt_MatchedPower"_s);
    RzLab_EngineNumbei = ItemLabel(RzPanel_Edit, u"RzLab_EngineNumbei"_s, u"发动机号："_s);
    cxDBTxt_EngineNumbei = makeText(RzPanel_Edit, u"cxDBTxt_EngineNumbei"_s);
    addRemark(grid);

    // Each row holds two label and editor pairs, in columns 0 and 1 and in columns 2 and 3.
    grid->addWidget(RzLab_Name, 0, 0);
    grid->addWidget(cxDBTxt_Name, 0, 1);
    grid->addWidget(RzLab_ProductModel, 0, 2);
    grid->addWidget(cxDBTxt_ProductModel, 0, 3);
    grid->addWidget(RzLab_JiLiangDanWei, 1, 0);
    grid->addWidget(cxDBLCB_JiLiangDanWei, 1, 1);
    grid->addWidget(RzLab_SubsidyMoney, 1, 2);
    grid->addWidget(cxDBTxt_SubsidyMoney, 1, 3);
    grid->addWidget(RzLab_MatchedPower, 2, 0);
    grid->addWidget(cxDBTxt_MatchedPower, 2, 1);
    grid->addWidget(RzLab_EngineNumbei, 2, 2);
    grid->addWidget(cxDBTxt_EngineNumbei, 2, 3);
    RzLab_ProductModel->setBuddy(cxDBTxt_ProductModel);
    RzLab_JiLiangDanWei->setBuddy(cxDBLCB_JiLiangDanWei);
    RzLab_SubsidyMoney->setBuddy(cxDBTxt_SubsidyMoney);
    RzLab_MatchedPower->setBuddy(cxDBTxt_MatchedPower);
    RzLab_EngineNumbei->setBuddy(cxDBTxt_EngineNumbei);

    cxDBTxt_Name->bind(MT_Info, u"ProductName"_s);
    cxDBTxt_ProductModel->bind(MT_Info, u"ProductModel"_s);
    cxDBLCB_JiLiangDanWei->bind(MT_Info, u"MeasureUnitName"_s);
    cxDBTxt_SubsidyMoney->bind(MT_Info, u"SubsidyMoney"_s);
    cxDBTxt_MatchedPower->bind(MT_Info, u"MatchedPower"_s);
    cxDBTxt_EngineNumbei->bind(MT_Info, u"EngineNumbei"_s);

    // Each call starts with the widget the previous one ended on, so Tab runs left to right, row
    // by row, and then to the remark. A new editor has to be linked into this chain at its place.
    setTabOrder(cxDBTxt_Name, cxDBTxt_ProductModel);
    setTabOrder(cxDBTxt_ProductModel, cxDBLCB_JiLiangDanWei);
    setTabOrder(cxDBLCB_JiLiangDanWei, cxDBTxt_SubsidyMoney);
    setTabOrder(cxDBTxt_SubsidyMoney, cxDBTxt_MatchedPower);
    setTabOrder(cxDBTxt_MatchedPower, cxDBTxt_EngineNumbei);
    setTabOrder(cxDBTxt_EngineNumbei, cxDBMemo_Remark);
}

// Proposes the next record: the name is taken over unchanged, while number and model are advanced
// by NextSerialText(). Without a category key list the query is skipped and there is nothing to
// take over.
void TAdd_ChengPinInfo_Form::InitInput()
{
    cxDBTxt_Name->setFocus();
    QString number;
    QString name;
    QString model;
    // The branch's highest-numbered machine; a branch key list is program-made quoted keys.
    if (!CategoryData.Number.isEmpty()) {
        // The duplicate check uses the same object with two parameters, and this statement has
        // none, so the old ones are cleared first.
        QueryID->close();
        QueryID->clearParams();
        QueryID->setSql(u"select * from sal_tChengPinInfo where ChengPinSortKeyID in (%1)"_s.arg(CategoryData.Number)
                        + mv::ConnectMain().latestRowBy(u"ProductNumber"_s));
        QueryID->open();
        if (!QueryID->isEmpty()) {
            // Copied out before the query is closed, since the proposals are written only
            // afterwards.
            number = QueryID->asString(u"ProductNumber"_s).trimmed();
            name = QueryID->asString(u"ProductName"_s).trimmed();
            model = QueryID->asString(u"ProductModel"_s).trimmed();
        }
        QueryID->close();
    }
    if (!MT_Info->isEditing())
        MT_Info->edit();
    // Number and model are written only when there is a value to advance, whereas the name is
    // always written, with null when none was found.
    if (!number.isEmpty())
        MT_Info->setValue(u"ProductNumber"_s, NextSerialText(number));
    MT_Info->setValue(u"ProductName"_s, name.isEmpty() ? QVariant() : QVariant(name));
    if (!model.isEmpty())
        MT_Info->setValue(u"ProductModel"_s, NextSerialText(model));
    // Makes the proposals posted values of the buffer instead of leaving an edit open.
    MT_Info->post();
}

bool TAdd_ChengPinInfo_Form::CheckInput(bool checkPair)
{
    // The trimmed copies decide, so a name of spaces alone counts as empty; the buffer keeps its
    // text as it is.
    const QString name = MT_Info->asString(u"ProductName"_s).trimmed();
    const QString model = MT_Info->asString(u"ProductModel"_s).trimmed();
    if (name.isEmpty()) {
        MsgWarning(u"请输入成品名称！"_s);
        cxDBTxt_Name->setFocus();
        return false;
    }
    if (model.isEmpty()) {
        MsgWarning(u"请输入规格型号！"_s);
        cxDBTxt_ProductModel->setFocus();
        return false;
    }
    // Looked up last, when neither part can be empty. Both must match, so the same model under
    // another name is accepted. With checkPair false only the checks for empty input apply.
    if (checkPair && ItemExists(QueryID, kPairExists, {{u"ProductModel"_s, model}, {u"ProductName"_s, name}})) {
        MsgWarning(u"已有相同规格型号，请重新输入！"_s);
        cxDBTxt_ProductModel->setFocus();
        return false;
    }
    return true;
}

void TAdd_ChengPinInfo_Form::RzBt_OkClick()
{
    if (!CheckInput(true))
        return;
    const bool stored = StoreBuffer(true, [this] {
        // The record is filed under KeyID, the key of the chosen category, while InitInput()
        // searches the key list in Number.
        FillNewItem(MT_Info, u"sal_tChengPinInfo"_s, u"ChengPinInfoKeyID"_s, u"ChengPinSortKeyID"_s,
                    CategoryData.KeyID);
    });
    // After a failure the buffer is not reset here and no new proposal overwrites the input.
    if (!stored)
        return;
    // Ready for the next machine, proposed from the branch as it is now.
    ResetItemBuffer(MT_Info);
    // Must follow the reset: InitInput() leaves number and model alone when the branch offers
    // none, and those of the record just stored would remain.
    InitInput();
    cxDBTxt_Name->setFocus();
}

void AddChengPinInfo(const TProductInfoTreeFill::TNodeData &CategoryData)
{
    // The new records go into the list window's dataset, so without that window the call does
    // nothing.
    if (!JiChu_ChengPinInfo_Form)
        return;
    // The pointer turns null if the dialog is destroyed while it runs, and the delete below then
    // does nothing instead of freeing it twice.
    QPointer<TAdd_ChengPinInfo_Form> form
        = new TAdd_ChengPinInfo_Form(JiChu_ChengPinInfo_Form->DSet_ChengPinInfo, CategoryData);
    mv::DialogRunner::exec(form);
    delete form.data();
}
