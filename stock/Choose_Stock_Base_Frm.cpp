/*
 * Describes four pickers as data and runs them through one form class. StockChooseDescOf hands out
 * a descriptor (view, keys, SQL, columns), and the scope key narrows its rows to one warehouse or
 * party. RunStockChooser loads the tree, shows the window and collects the result. RzBt_OkClick
 * writes the chosen rows into a list that the caller owns, because the form may be gone when the
 * dialog returns.
 */
#include "Choose_Stock_Base_Frm.h"

#include "platform/db/DataSet.h"
#include "platform/widgets/DialogRunner.h"
#include "reference/Choose_ProductInfo_Frm.h"
#include "reference/ProductInfoTreeUtils.h"

#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

using Column = QPair<mv::GridColumn, int>;

mv::FieldDef viewField(const QString &name, mv::FieldKind kind, const QString &label)
{
    mv::FieldDef d;
    d.name = name;
    d.kind = kind;
    d.label = label;
    return d;
}

// The quantities are expressions of the views, so their kind is declared here.
QList<mv::FieldDef> viewFields(bool machines, const QString &amountLabel)
{
    QList<mv::FieldDef> fields{viewField(u"StockpileProductAmount"_s, mv::FieldKind::Decimal, amountLabel)};
    if (machines)
        fields << viewField(u"SubsidyMoney"_s, mv::FieldKind::Decimal, u"补贴金额(元)"_s);
    return fields;
}

// Fills what both raw-material pickers share. `view` serves as the tree's child table and as the
// item table; the caller adds captions, SQL and the last two columns.
TStockChooseDesc rawMaterials(StockChooseKind kind, const QString &view, const QString &scope)
{
    TStockChooseDesc s;
    s.kind = kind;
    s.sortTable = u"sal_tProductSort"_s;
    s.fieldPack = ProductSortFieldPack();
    s.childPack.ChildTable = view;
    s.childPack.ChildKeyField = u"ProductInfoKeyID"_s;
    s.itemTable = view;
    s.itemKeyField = u"ProductInfoKeyID"_s;
    s.dataSetName = u"DSet_ProductInfo"_s;
    // Used twice under this one name: as the placeholder in the SQL (:WareHouseKeyID) and as the
    // field that RzBt_OkClick reads into ScopeKeyID.
    s.scopeParam = scope;
    // Runs before makeDescriptors sets the caption and SQL and appends columns, so those later
    // values win over anything set here.
    DescribeProductInfoPicker(s);
    return s;
}

// Counterpart of rawMaterials for machines, with eight columns of its own, to which each picker
// appends two.
TStockChooseDesc machines(StockChooseKind kind, const QString &view, const QString &scope)
{
    TStockChooseDesc s;
    s.kind = kind;
    s.machines = true;
    s.sortTable = u"sal_tChengPinSort"_s;
    s.fieldPack = ChengPinSortFieldPack();
    s.childPack.ChildTable = view;
    s.childPack.ChildKeyField = u"ChengPinInfoKeyID"_s;
    s.itemTable = view;
    s.itemKeyField = u"ChengPinInfoKeyID"_s;
    s.dataSetName = u"DSet_ChengPinInfo"_s;
    s.scopeParam = scope;
    s.sortTabCaption = u"成品分类"_s;
    s.infoTabCaption = u"成品信息"_s;
    s.columns = {
        {{u"selected"_s, u"选择"_s}, 3},
        {{u"FactoryNumber"_s, u"出厂编号"_s}, 12},
        {{u"ProductName"_s, u"成品名称"_s}, 25},
        {{u"ProductModel"_s, u"规格型号"_s}, 15},
        {{u"MatchedPower"_s, u"配套动力"_s}, 15},
        {{u"EngineNumbei"_s, u"发动机号"_s}, 15},
        {{u"SubsidyMoney"_s, u"补贴金额(元)"_s}, 12},
        {{u"MeasureUnitName"_s, u"单位"_s}, 5},
    };
    return s;
}

QList<TStockChooseDesc> makeDescriptors()
{
    // `s` is reused for all four, but each block starts by assigning a whole new descriptor, so no
    // caption, SQL or search parameter carries over; `all << s` stores a copy.
    QList<TStockChooseDesc> all;

    TStockChooseDesc s = rawMaterials(StockChooseKind::StockpileProducts, u"view_StockpileProductInfo"_s,
                                      u"WareHouseKeyID"_s);
    s.formName = u"Choose_StockpileProductInfo_Form"_s;
    s.caption = u"选择库存原材料"_s;
    s.allItemsSql = u"select * from view_StockpileProductInfo where WareHouseKeyID = :WareHouseKeyID order by "
                    u"ProductNumber"_s;
    // %1 stands for a list of category keys, which a single placeholder could not carry; the scope
    // stays a named parameter.
    s.branchItemsSql = u"select * from view_StockpileProductInfo where WareHouseKeyID = :WareHouseKeyID and "
                       u"ProductSortKeyID in (%1) order by ProductNumber"_s;
    s.searchSql = u"select * from view_StockpileProductInfo where WareHouseKeyID = :WareHouseKeyID and "
                  u"(ProductNumber like :ProductNumber  or ProductName like :ProductName or ProductModel like "
                  u":ProductModel)"_s;
    s.columns << Column{{u"StockpileProductAmount"_s, u"库存"_s}, 8} << Column{{u"WareHouseName"_s, u"仓库"_s}, 10};
    s.fieldLabels = viewFields(false, u"库存"_s);
    all << s;

    s = rawMaterials(StockChooseKind::DeliveredProducts, u"view_DeliveryProduct"_s, u"CustomerKeyID"_s);
    s.formName = u"Choose_DeliveryProduct_Form"_s;
    s.caption = u"选择已出库原材料"_s;
    s.allItemsSql = u"select * from view_DeliveryProduct where CustomerKeyID = :CustomerKeyID order by ProductNumber"_s;
    s.branchItemsSql = u"select * from view_DeliveryProduct where CustomerKeyID = :CustomerKeyID and "
                       u"ProductSortKeyID in (%1) order by ProductNumber"_s;
    s.searchSql = u"select * from view_DeliveryProduct where CustomerKeyID = :CustomerKeyID and (ProductNumber "
                  u"like :ProductNumber  or ProductName like :ProductName or ProductModel like :ProductModel)"_s;
    s.columns << Column{{u"StockpileProductAmount"_s, u"出库数量"_s}, 9}
              << Column{{u"CustomerName"_s, u"生产部门"_s}, 15};
    s.fieldLabels = viewFields(false, u"出库数量"_s);
    all << s;

    // Only this picker hides what is no longer there: machines without stock are left out of
    // the tree's lists (a search still finds them).
    s = machines(StockChooseKind::StockpileChengPin, u"view_StockpileFactoryChengPin"_s, u"WareHouseKeyID"_s);
    s.formName = u"Choose_StockpileChengPinInfo_Form"_s;
    s.caption = u"选择库存成品"_s;
    s.allItemsSql = u"select * from view_StockpileFactoryChengPin where WareHouseKeyID = :WareHouseKeyID and "
                    u"StockpileProductAmount > 0 order by FactoryNumber"_s;
    s.branchItemsSql = u"select * from view_StockpileFactoryChengPin where StockpileProductAmount > 0 and "
                       u"WareHouseKeyID = :WareHouseKeyID and ChengPinSortKeyID in (%1) order by FactoryNumber"_s;
    s.searchSql = u"select * from view_StockpileFactoryChengPin where WareHouseKeyID = :WareHouseKeyID and "
                  u"(FactoryNumber like :FactoryNumber  or ProductName like :ProductName or ProductModel like "
                  u":ProductModel)"_s;
    // This search looks at FactoryNumber where the other three use ProductNumber, so the names are
    // given here; they have to match the placeholders of searchSql.
    s.searchParams = {u"FactoryNumber"_s, u"ProductName"_s, u"ProductModel"_s};
    s.columns << Column{{u"StockpileProductAmount"_s, u"库存"_s}, 8} << Column{{u"WareHouseName"_s, u"仓库"_s}, 12};
    s.fieldLabels = viewFields(true, u"库存"_s);
    all << s;

    s = machines(StockChooseKind::DeliveredChengPin, u"view_DeliveryChengPin"_s, u"CustomerKeyID"_s);
    s.formName = u"Choose_DeliveryChengPin_Form"_s;
    s.caption = u"选择已出库成品"_s;
    s.allItemsSql = u"select * from view_DeliveryChengPin where CustomerKeyID = :CustomerKeyID order by "
                    u"ProductNumber"_s;
    s.branchItemsSql = u"select * from view_DeliveryChengPin where CustomerKeyID = :CustomerKeyID and "
                       u"ChengPinSortKeyID in (%1) order by ProductNumber"_s;
    s.searchSql = u"select * from view_DeliveryChengPin where CustomerKeyID = :CustomerKeyID and (ProductNumber "
                  u"like :ProductNumber  or ProductName like :ProductName or ProductModel like :ProductModel)"_s;
    s.columns << Column{{u"StockpileProductAmount"_s, u"出库数量"_s}, 9}
              << Column{{u"CustomerName"_s, u"客户名称"_s}, 15};
    s.fieldLabels = viewFields(true, u"出库数量"_s);
    all << s;

    return all;
}

} // namespace

const TStockChooseDesc &StockChooseDescOf(StockChooseKind kind)
{
    // Built once, on the first call, and never changed afterwards, which lets a form hold a
    // reference to an entry for its whole life.
    static const QList<TStockChooseDesc> all = makeDescriptors();
    for (const TStockChooseDesc &d : all) {
        if (d.kind == kind)
            return d;
    }
    // Reached only if a StockChooseKind has no entry in makeDescriptors, which is undefined
    // behaviour, so add both together.
    Q_UNREACHABLE();
}

// Both calls to StockChooseDescOf yield the same static entry, so the base class and desc_ agree.
// `chosen` is kept by reference and must outlive the form.
TChoose_Stock_Base_Form::TChoose_Stock_Base_Form(StockChooseKind kind, const QString &scopeKey,
                                                 TChosenStockRows &chosen, QWidget *parent)
    : TProductChoose_Form(StockChooseDescOf(kind), parent), desc_(StockChooseDescOf(kind)), chosen_(chosen)
{
    setScopeKey(scopeKey);
    resize(992, 723);
    for (QPushButton *b : {RzBt_Ok, RzBt_Cancel})
        b->setFixedSize(80, 28);
    if (QWidget *top = findChild<QWidget *>(u"RzPanel_Top"_s))
        top->setFixedHeight(45);
}

TChoose_Stock_Base_Form::~TChoose_Stock_Base_Form() = default;

// Calls TBase_Form directly, going past TProductChoose_Form, because RunStockChooser has already
// called InitCatalogTree.
void TChoose_Stock_Base_Form::FormShow()
{
    TBase_Form::FormShow();
}

void TChoose_Stock_Base_Form::RzBt_OkClick()
{
    DS_ProductInfo->disableControls();
    const int item = DS_ProductInfo->fieldIndex(desc_.itemKeyField);
    const int scope = DS_ProductInfo->fieldIndex(desc_.scopeParam);
    // -1 marks a raw-material picker, whose rows leave FactoryNumber empty.
    const int number = desc_.machines ? DS_ProductInfo->fieldIndex(u"FactoryNumber"_s) : -1;
    TChosenStockRows rows;
    for (int r : chosenRows()) {
        TChosenStockRow row;
        row.ItemKeyID = DS_ProductInfo->value(r, item).toString();
        row.ScopeKeyID = DS_ProductInfo->value(r, scope).toString();
        if (number >= 0)
            row.FactoryNumber = DS_ProductInfo->value(r, number).toString();
        // Bound as a parameter a null text is NULL, which "FactoryNumber = ..." never finds.
        if (row.FactoryNumber.isNull())
            row.FactoryNumber = u""_s;
        rows << row;
    }
    DS_ProductInfo->enableControls();
    // Set before accept(), since RunStockChooser reads the list once exec returns. With no row
    // chosen the dialog is still accepted and the list is empty.
    chosen_ = rows;
    accept();
}

TChosenStockRows RunStockChooser(TChoose_Stock_Base_Form *form, TChosenStockRows &chosen)
{
    chosen.clear();
    // The window frees itself on closing, which sets this pointer to null, and the delete below
    // then does nothing. If InitCatalogTree throws, the pointer is still set and the form is
    // deleted on the way out.
    QPointer<TChoose_Stock_Base_Form> guard = form;
    const auto release = qScopeGuard([&guard] { delete guard.data(); });
    form->InitCatalogTree();
    const int result = mv::DialogRunner::exec(form);
    TChosenStockRows rows;
    // Reads only `chosen`, not the form, which may be deleted by now; any other result leaves the
    // rows empty.
    if (result == QDialog::Accepted)
        rows.swap(chosen);
    chosen.clear();
    return rows;
}
