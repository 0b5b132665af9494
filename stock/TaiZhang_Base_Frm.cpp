#include "TaiZhang_Base_Frm.h"

#include "app/Sys_Functions.h"
#include "app/DM_Frm.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/EnterChain.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/FieldLayout.h"
#include "platform/widgets/GridFooter.h"
#include "platform/widgets/Messages.h"
#include "Choose_DeliveryChengPin_Frm.h"
#include "Choose_DeliveryProduct_Frm.h"
#include "Choose_StockpileChengPinInfo_Frm.h"
#include "Choose_StockpileProductInfo_Frm.h"
#include "reference/Choose_ChengPinInfo_Frm.h"
#include "reference/Choose_Customer_Frm.h"
#include "reference/Choose_GongYingShang_Frm.h"
#include "reference/Choose_ProductInfo_Frm.h"
#include "reference/PartyKinds.h"
#include "reference/Choose_ProductionDept_Frm.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------- voucher numbers and deletes

namespace {

QString firstSerial(const TDanJuBianHaoPara &p)
{
    return p.Prefix + p.BaseDate.toString(u"yyyy-MM"_s) + u"-001"_s;
}

bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

QString MakeVoucherNumber(mv::DataSet &query, const TDanJuBianHaoPara &p)
{
    // The month is a range of the date column, so that the index on it serves the query on both
    // back ends; the rows are those whose year and month are the base date's.
    const QDate firstDay(p.BaseDate.date().year(), p.BaseDate.date().month(), 1);
    query.close();
    query.clearParams();
    query.setSql(u"select "_s + p.NumberField + u" from "_s + p.TableName + u" WHERE "_s + p.DateField
                 + u" >= :FromRiQi AND "_s + p.DateField + u" < :ToRiQi"_s
                 + query.connection().latestRowBy(p.SequenceField));
    query.setParam(u"FromRiQi"_s, QDateTime(firstDay, QTime(0, 0)));
    query.setParam(u"ToRiQi"_s, QDateTime(firstDay.addMonths(1), QTime(0, 0)));
    query.open();
    if (query.isEmpty())
        return firstSerial(p);

    const QString latest = query.value(0).toString();
    if (latest.size() < 3)
        return firstSerial(p);
    // The serial is the last three characters; past 999 it is the whole digit run after the last "-".
    QStringView serial = QStringView(latest).right(3);
    const qsizetype dash = latest.lastIndexOf(u'-');
    if (dash >= 0 && latest.size() - dash - 1 > 3 && allDigits(QStringView(latest).mid(dash + 1)))
        serial = QStringView(latest).mid(dash + 1);
    if (!allDigits(serial))
        return firstSerial(p);
    bool ok = false;
    const qlonglong n = serial.toLongLong(&ok);
    if (!ok)
        return firstSerial(p);
    return p.Prefix + p.BaseDate.toString(u"yyyy-MM"_s) + u'-' + QString::number(n + 1).rightJustified(3, u'0');
}

void DeleteRecordByKey(const QString &table, const QString &keyField, const QString &value)
{
    mv::ConnectMain().exec(u"Delete From "_s + table + u"\n Where "_s + keyField + u" = :FieldValue"_s,
                           {{u"FieldValue"_s, value}});
}

// ---------------------------------------------------------------- the six ledgers

namespace {

constexpr int NumberSize = 100;

// The header fields of layout A (the two stock-in ledgers).
QList<HeaderField> layoutA(const QString &dateEditor, const QString &typeEditor)
{
    return {
        {u"cxDBTxt_DanHao"_s, u"入库单号："_s, u"WareHousingNumber"_s, HeaderEditor::Text, NumberSize, 0, 0, true},
        {dateEditor, u"入库日期："_s, u"WareHousingDate"_s, HeaderEditor::Date, 0, 0, 1, true},
        {u"DBLCB_SupplierName"_s, u"供 应 商："_s, u"SupplierKeyID"_s, HeaderEditor::PartyCombo, 0, 0, 2, false},
        {typeEditor, u"入库类型："_s, u"WareHousingTypeKeyID"_s, HeaderEditor::TypeCombo, 0, 1, 0, true},
        {u"DBLCB_WareHouse"_s, u"仓　　库："_s, u"WareHouseKeyID"_s, HeaderEditor::WareHouseCombo, 0, 1, 1, true},
        {u"cxDBTxt_FaPiaoHao"_s, u"发 票 号："_s, u"InvoiceNumber"_s, HeaderEditor::Text, 100, 1, 2, false},
        {u"cxDBLCB_BalanceMode"_s, u"结算方式："_s, u"BalanceModeKeyID"_s, HeaderEditor::BalanceModeCombo, 0, 2, 0, false},
        {u"cxDBTxt_TransactorName"_s, u"经 办 人："_s, u"TransactorName"_s, HeaderEditor::Text, 50, 2, 1, false},
        {u"cxDBTxt_Remark"_s, u"备　　注："_s, u"Remark"_s, HeaderEditor::Text, 1000, 2, 2, false},
    };
}

QList<EnterStep> chainA(const QString &dateEditor, const QString &typeEditor)
{
    return {
        {u"cxDBTxt_DanHao"_s, dateEditor, {}},
        {dateEditor, u"DBLCB_SupplierName"_s, {}},
        {u"DBLCB_SupplierName"_s, typeEditor, {}},
        {typeEditor, u"DBLCB_WareHouse"_s, u"cxDBTxt_FaPiaoHao"_s},
        {u"DBLCB_WareHouse"_s, u"cxDBTxt_FaPiaoHao"_s, {}},
        {u"cxDBTxt_FaPiaoHao"_s, u"cxDBLCB_BalanceMode"_s, {}},
        {u"cxDBLCB_BalanceMode"_s, u"cxDBTxt_TransactorName"_s, {}},
        {u"cxDBTxt_TransactorName"_s, u"cxDBTxt_Remark"_s, {}},
        {u"cxDBTxt_Remark"_s, u"cxDBTxt_DanHao"_s, {}},
    };
}

// Layout B (raw-material stock-out and return); `word` is 出库 or 退库.
QList<HeaderField> layoutB(const QString &word, const QString &stem, const QString &dateEditor,
                           const QString &typeEditor)
{
    return {
        {u"cxDBTxt_DanHao"_s, word + u"单号："_s, stem + u"Number"_s, HeaderEditor::Text, NumberSize, 0, 0, true},
        {dateEditor, word + u"日期："_s, stem + u"Date"_s, HeaderEditor::Date, 0, 0, 1, true},
        {u"DBLCB_CustomerName"_s, u"生产部门："_s, u"CustomerKeyID"_s, HeaderEditor::PartyCombo, 0, 0, 2, true},
        {typeEditor, word + u"类型："_s, stem + u"TypeKeyID"_s, HeaderEditor::TypeCombo, 0, 1, 0, true},
        {u"DBLCB_WareHouse"_s, u"仓　　库："_s, u"WareHouseKeyID"_s, HeaderEditor::WareHouseCombo, 0, 1, 1, true},
        {u"cxDBTxt_FaPiaoHao"_s, u"发 票 号："_s, u"InvoiceNumber"_s, HeaderEditor::Text, 100, 1, 2, false, true},
        {u"cxDBTxt_TransactorName"_s, u"经 办 人："_s, u"TransactorName"_s, HeaderEditor::Text, 50, 2, 0, false},
        {u"cxDBTxt_Remark"_s, u"备　　注："_s, u"Remark"_s, HeaderEditor::Text, 1000, 2, 1, false},
        {u"cxDBLCB_BalanceMode"_s, u"结算方式："_s, u"BalanceModeKeyID"_s, HeaderEditor::BalanceModeCombo, 0, 2, 2,
         false, true},
    };
}

QList<EnterStep> chainB(const QString &dateEditor, const QString &typeEditor)
{
    return {
        {u"cxDBTxt_DanHao"_s, dateEditor, {}},
        {dateEditor, u"DBLCB_CustomerName"_s, typeEditor},
        {u"DBLCB_CustomerName"_s, typeEditor, {}},
        {typeEditor, u"DBLCB_WareHouse"_s, u"cxDBTxt_TransactorName"_s},
        {u"DBLCB_WareHouse"_s, u"cxDBTxt_TransactorName"_s, {}},
        {u"cxDBTxt_TransactorName"_s, u"cxDBTxt_Remark"_s, {}},
        {u"cxDBTxt_Remark"_s, u"cxDBTxt_DanHao"_s, {}},
    };
}

// Layout C (finished stock-out and return).
QList<HeaderField> layoutC(const QString &word, const QString &stem, const QString &dateEditor,
                           const QString &typeEditor)
{
    return {
        {u"cxDBTxt_DanHao"_s, word + u"单号："_s, stem + u"Number"_s, HeaderEditor::Text, NumberSize, 0, 0, true},
        {dateEditor, word + u"日期："_s, stem + u"Date"_s, HeaderEditor::Date, 0, 0, 1, true},
        {u"DBLCB_CustomerName"_s, u"客户名称："_s, u"CustomerKeyID"_s, HeaderEditor::PartyCombo, 0, 0, 2, true},
        {u"cxDBTxt_LinkmanAddress"_s, u"联系地址："_s, u"LinkmanAddress"_s, HeaderEditor::Text, 200, 0, 3, false},
        {typeEditor, word + u"类型："_s, stem + u"TypeKeyID"_s, HeaderEditor::TypeCombo, 0, 1, 0, true},
        {u"DBLCB_WareHouse"_s, u"仓　　库："_s, u"WareHouseKeyID"_s, HeaderEditor::WareHouseCombo, 0, 1, 1, true},
        {u"cxDBTxt_Linkman"_s, u"联 系 人："_s, u"Linkman"_s, HeaderEditor::Text, 50, 1, 2, false},
        {u"cxDBTxt_LinkmanTel"_s, u"联系电话："_s, u"LinkmanTel"_s, HeaderEditor::Text, 100, 1, 3, false},
        {u"cxDBTxt_TransactorName"_s, u"经 办 人："_s, u"TransactorName"_s, HeaderEditor::Text, 50, 2, 0, false},
        {u"cxDBTxt_Remark"_s, u"备　　注："_s, u"Remark"_s, HeaderEditor::Text, 1000, 2, 1, false},
        {u"cxDBLCB_BalanceMode"_s, u"结算方式："_s, u"BalanceModeKeyID"_s, HeaderEditor::BalanceModeCombo, 0, 2, 2, false},
        {u"cxDBTxt_InvoiceNumber"_s, u"发 票 号："_s, u"InvoiceNumber"_s, HeaderEditor::Text, 100, 2, 3, false},
    };
}

QList<EnterStep> chainC(const QString &dateEditor, const QString &typeEditor)
{
    return {
        {u"cxDBTxt_DanHao"_s, dateEditor, {}},
        {dateEditor, u"DBLCB_CustomerName"_s, u"cxDBTxt_LinkmanAddress"_s},
        {u"DBLCB_CustomerName"_s, u"cxDBTxt_LinkmanAddress"_s, {}},
        {u"cxDBTxt_LinkmanAddress"_s, typeEditor, {}},
        {typeEditor, u"DBLCB_WareHouse"_s, u"cxDBTxt_Linkman"_s},
        {u"DBLCB_WareHouse"_s, u"cxDBTxt_Linkman"_s, {}},
        {u"cxDBTxt_Linkman"_s, u"cxDBTxt_LinkmanTel"_s, {}},
        {u"cxDBTxt_LinkmanTel"_s, u"cxDBLCB_BalanceMode"_s, {}},
        {u"cxDBLCB_BalanceMode"_s, u"cxDBTxt_InvoiceNumber"_s, {}},
        {u"cxDBTxt_InvoiceNumber"_s, u"cxDBTxt_TransactorName"_s, {}},
        {u"cxDBTxt_TransactorName"_s, u"cxDBTxt_Remark"_s, {}},
        {u"cxDBTxt_Remark"_s, u"cxDBTxt_DanHao"_s, {}},
    };
}

QList<LedgerColumn> stockInColumns(const QString &stem)
{
    return {
        {stem + u"Number"_s, u"入库单号"_s, 140},
        {stem + u"Date"_s, u"入库日期"_s, 100},
        {stem + u"TypeName"_s, u"入库类型"_s, 100},
        {u"SupplierName"_s, u"供应商"_s, 150},
        {u"WareHouseName"_s, u"仓库名称"_s, 100},
        {u"InvoiceNumber"_s, u"发票号"_s, 120},
        {u"BalanceModeName"_s, u"结算方式"_s, 100},
        {u"TransactorName"_s, u"经办人"_s, 100},
        {u"Remark"_s, u"备注"_s, 200},
    };
}

QList<LedgerColumn> stockOutColumns(const QString &word, const QString &stem, const QString &partyTitle)
{
    return {
        {stem + u"Number"_s, word + u"单号"_s, 140, false},
        {stem + u"Date"_s, word + u"日期"_s, 100, false},
        {stem + u"TypeName"_s, word + u"类型"_s, 100, false},
        {u"CustomerName"_s, partyTitle, 150, false},
        {u"WareHouseName"_s, u"仓库名称"_s, 100},
        {u"BalanceModeName"_s, u"结算方式"_s, 100, true, false},
        {u"TransactorName"_s, u"经办人"_s, 100},
        {u"Remark"_s, u"备注"_s, 200},
    };
}

struct LedgerSpec {
    TaiZhangKind kind;
    QString stem;      // PeiJianRuKu ...
    QString caption;
    QString headerTable;
    QString lineTable;
    QString columnStem; // WareHousing, Delivery, RetreatLibrary
    QString prefix;
    PartyKind party;
    bool finished;
};

TaiZhangDescriptor makeLedger(const LedgerSpec &s)
{
    TaiZhangDescriptor d;
    d.kind = s.kind;
    d.formName = u"TaiZhang_"_s + s.stem + u"_Form"_s;
    d.caption = s.caption;
    d.headerTable = s.headerTable;
    d.lineTable = s.lineTable;
    const QString tablePart = s.headerTable.mid(QStringLiteral("sal_t").size()); // ChengPinDeliveryManage
    d.keyField = tablePart + u"KeyID"_s;
    d.lineKeyField = s.lineTable.mid(QStringLiteral("sal_t").size()) + u"KeyID"_s;
    d.itemKeyField = s.finished ? u"ChengPinInfoKeyID"_s : u"ProductInfoKeyID"_s;
    d.finished = s.finished;
    const QString &c = s.columnStem;
    d.numberField = c + u"Number"_s;
    d.dateField = c + u"Date"_s;
    d.typeKeyField = c + u"TypeKeyID"_s;
    d.typeNameField = c + u"TypeName"_s;
    d.typeTable = u"sal_t"_s + c + u"Type"_s;
    d.typeListName = u"DSet_"_s + c + u"Type"_s;
    d.typeEditor = u"DBLCB_"_s + c + u"Type"_s;
    d.dateEditor = u"DBDate_"_s + c + u"Date"_s;
    d.prefix = s.prefix;
    d.party = s.party;
    d.partyRequired = s.party != PartyKind::GongYingShang;
    d.lockParty = d.partyRequired;
    d.customerContact = s.party == PartyKind::Customer;
    const QString word = c == u"WareHousing"_s ? u"入库"_s : c == u"Delivery"_s ? u"出库"_s : u"退库"_s;
    d.typeMissing = u"请选择"_s + word + u"类型！"_s;
    d.deleteBefore = u"真的要删除："_s + word + u"单号为 "_s;
    d.deleteAfter = u" 的"_s + word + u"记录吗？"_s;
    d.pendingLines = s.finished ? u"成品列表数据已更改，是/否保存？"_s : u"原材料列表数据已更改，是/否保存？"_s;
    d.menuAdd = s.finished ? u"新增成品"_s : u"新增原材料"_s;
    d.menuDelete = s.finished ? u"删除成品"_s : u"删除原材料"_s;
    d.unitPriceField = c == u"WareHousing"_s ? u"StockUnitPrice"_s : u"SalesUnitPrice"_s;
    d.totalPriceField = c == u"WareHousing"_s ? u"StockTotalPrice"_s : u"SalesTotalPrice"_s;
    d.enterVoucherFirst = u"请先输入"_s + s.caption + u"信息！"_s;
    if (!s.finished) {
        d.addHint = c == u"WareHousing"_s ? u"选择原材料"_s : c == u"Delivery"_s ? u"选择库存原材料"_s : u"选择已出库原材料"_s;
        d.deleteHint = u"删除原材料"_s;
    }
    d.lineTab = !s.finished ? u"<原材料、外协件>列表"_s : c == u"WareHousing"_s ? u"<生产成品>列表"_s : u"<成品>列表"_s;
    if (!s.finished || c == u"WareHousing"_s) {
        d.sourceSql = s.finished ? u"select * from sal_tChengPinInfo where (ChengPinInfoKeyID = :ChengPinInfoKeyID)"_s
                                 : u"select * from sal_tProductInfo where (ProductInfoKeyID = :ProductInfoKeyID)"_s;
    } else {
        // A machine without a factory number is found by the empty text, whether stored empty or null.
        const bool stock = c == u"Delivery"_s;
        d.sourceSql = (stock ? u"select * from view_StockpileFactoryChengPin"_s : u"select * from view_DeliveryChengPin"_s)
                      + u" where (ChengPinInfoKeyID = :ChengPinInfoKeyID)\n"_s
                      + (stock ? u" AND (WareHouseKeyID = :WareHouseKeyID) \n"_s : u" AND (CustomerKeyID = :CustomerKeyID) \n"_s)
                      + u" AND (COALESCE(FactoryNumber, '') = :FactoryNumber) "_s;
    }
    switch (s.party) {
    case PartyKind::GongYingShang:
        d.partyKeyField = u"SupplierKeyID"_s;
        d.partyNameField = u"SupplierName"_s;
        d.partyListName = u"DSet_GongYingShang"_s;
        d.chooseParty = &ChooseGongYingShang;
        d.partyEditor = u"DBLCB_SupplierName"_s;
        d.partyButton = u"SpBt_ChooseGongYingShang"_s;
        d.layout = HeaderLayout::A;
        d.fields = layoutA(d.dateEditor, d.typeEditor);
        d.enterChain = chainA(d.dateEditor, d.typeEditor);
        d.columns = stockInColumns(c);
        break;
    case PartyKind::ProductionDept:
        d.partyMissing = u"请选择生产部门！"_s;
        d.partyKeyField = u"CustomerKeyID"_s;
        d.partyNameField = u"CustomerName"_s;
        d.partyListName = u"DSet_CustomerName"_s;
        d.chooseParty = &ChooseProductionDept;
        d.partyEditor = u"DBLCB_CustomerName"_s;
        d.partyButton = u"SpBt_ChooseCustomerName"_s;
        d.layout = HeaderLayout::B;
        d.fields = layoutB(word, c, d.dateEditor, d.typeEditor);
        d.enterChain = chainB(d.dateEditor, d.typeEditor);
        d.columns = stockOutColumns(word, c, u"生产部门"_s);
        break;
    case PartyKind::Customer:
    case PartyKind::ManuFacturer:
    case PartyKind::PeasantInfo: // no ledger names a buyer
        d.partyMissing = u"请选择客户名称！"_s;
        d.partyKeyField = u"CustomerKeyID"_s;
        d.partyNameField = u"CustomerName"_s;
        d.partyListName = u"DSet_CustomerName"_s;
        d.chooseParty = &ChooseCustomer;
        d.partyEditor = u"DBLCB_CustomerName"_s;
        d.partyButton = u"SpBt_ChooseCustomerName"_s;
        d.layout = HeaderLayout::C;
        d.fields = layoutC(word, c, d.dateEditor, d.typeEditor);
        d.enterChain = chainC(d.dateEditor, d.typeEditor);
        d.columns = stockOutColumns(word, c, u"客户名称"_s);
        break;
    }
    return d;
}

} // namespace

QString TaiZhangDescriptor::listSql() const
{
    return u"select * from "_s + headerTable + mv::ConnectMain().orderBy({{numberField, false}});
}

QString TaiZhangDescriptor::headerSql() const
{
    return u"select * from "_s + headerTable + u" where "_s + keyField + u" = :"_s + keyField + u" order by Sequence"_s;
}

QString TaiZhangDescriptor::linesSql() const
{
    return u"select * from "_s + lineTable + u" where "_s + keyField + u" = :"_s + keyField + u" order by Sequence"_s;
}

const QList<TaiZhangDescriptor> &TaiZhangDescriptors()
{
    static const QList<TaiZhangDescriptor> table{
        makeLedger({TaiZhangKind::PeiJianRuKu, u"PeiJianRuKu"_s, u"原材料入库"_s, u"sal_tWareHousingManage"_s,
                    u"sal_tWareHousingProduct"_s, u"WareHousing"_s, u"PJRK-"_s, PartyKind::GongYingShang, false}),
        makeLedger({TaiZhangKind::PeiJianChuKu, u"PeiJianChuKu"_s, u"原材料出库"_s, u"sal_tDeliveryManage"_s,
                    u"sal_tDeliveryProduct"_s, u"Delivery"_s, u"PJCK-"_s, PartyKind::ProductionDept, false}),
        makeLedger({TaiZhangKind::PeiJianTuiKu, u"PeiJianTuiKu"_s, u"原材料退库"_s, u"sal_tRetreatLibraryManage"_s,
                    u"sal_tRetreatLibraryProduct"_s, u"RetreatLibrary"_s, u"PJTK-"_s, PartyKind::ProductionDept,
                    false}),
        makeLedger({TaiZhangKind::ChengPinRuKu, u"ChengPinRuKu"_s, u"成品入库"_s, u"sal_tChengPinWareHousingManage"_s,
                    u"sal_tChengPinWareHousingProduct"_s, u"WareHousing"_s, u"CPRK-"_s, PartyKind::GongYingShang,
                    true}),
        makeLedger({TaiZhangKind::ChengPinChuKu, u"ChengPinChuKu"_s, u"成品出库"_s, u"sal_tChengPinDeliveryManage"_s,
                    u"sal_tChengPinDeliveryProduct"_s, u"Delivery"_s, u"CPCK-"_s, PartyKind::Customer, true}),
        makeLedger({TaiZhangKind::ChengPinTuiKu, u"ChengPinTuiKu"_s, u"成品退库"_s,
                    u"sal_tChengPinRetreatLibraryManage"_s, u"sal_tChengPinRetreatLibraryProduct"_s,
                    u"RetreatLibrary"_s, u"CPTK-"_s, PartyKind::Customer, true}),
    };
    return table;
}

const TaiZhangDescriptor &TaiZhangDescriptorOf(TaiZhangKind kind)
{
    for (const TaiZhangDescriptor &d : TaiZhangDescriptors()) {
        if (d.kind == kind)
            return d;
    }
    Q_UNREACHABLE();
}

// ---------------------------------------------------------------- TTaiZhang_Base_Form

namespace {

constexpr int RowPitch = 30;
constexpr int RowTop = 8;
constexpr int LabelLeft = 8;
constexpr int LabelWidth = 82;
constexpr int EditorLeft = 94;
constexpr int EditorHeight = 23;
constexpr int HeaderHeight = 165;
constexpr int LinesGap = 208;      // client height minus the lines panel on the header page
constexpr int LinesOnListPage = 200;
const QColor StripeEven(255, 247, 239);

QFont songTi(int pixels, bool bold = false)
{
    QFont f(u"宋体"_s);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

bool isBlank(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

TTaiZhang_Base_Form::TTaiZhang_Base_Form(TaiZhangKind kind, QWidget *parent)
    : TBase_MDI_Form(parent), desc_(TaiZhangDescriptorOf(kind))
{
    setObjectName(desc_.formName);
    setWindowTitle(desc_.caption);

    buildLists();
    buildLayout();
    FormCreate();
}

TTaiZhang_Base_Form::~TTaiZhang_Base_Form() = default;

void TTaiZhang_Base_Form::buildLists()
{
    auto dataSet = [this](const QString &name, const QString &sql) {
        auto *ds = new mv::DataSet(mv::ConnectMain(), this);
        ds->setObjectName(name);
        ds->setSql(sql);
        return ds;
    };
    DSet_Edit = dataSet(u"DSet_Edit"_s, desc_.listSql());
    DSet_Edit->setUpdateTable(desc_.headerTable, desc_.keyField);
    DSet_Content = dataSet(u"DSet_Content"_s, u"select * from "_s + desc_.headerTable + u" LIMIT 1"_s);
    DSet_Content->setUpdateTable(desc_.headerTable, desc_.keyField);
    DSet_Detail = dataSet(u"DSet_Detail"_s, desc_.linesSql());
    DSet_Detail->setUpdateTable(desc_.lineTable, desc_.lineKeyField);
    DSet_Type = dataSet(desc_.typeListName, u"select * from "_s + desc_.typeTable + u" order by Sequence"_s);
    DSet_WareHouse = dataSet(u"DSet_WareHouse"_s, u"select * from sal_tWareHouse order by Sequence"_s);
    DSet_BalanceMode = dataSet(u"DSet_BalanceMode"_s, u"select * from sal_tBalanceMode order by Sequence"_s);
    DSet_Party = dataSet(desc_.partyListName, PartyKindOf(desc_.party).listSql());
    if (desc_.customerContact)
        DSet_GetCustomer = dataSet(u"DSet_GetCustomer"_s,
                                   u"select * from sal_tCustomer where OwnerType = 1 and CustomerKeyID = :CustomerKeyID"_s);
    QueryID = new mv::DataSet(mv::ConnectMain(), this);
    QueryID->setObjectName(u"QueryID"_s);
    PubQuery = new mv::DataSet(mv::ConnectMain(), this);
    PubQuery->setObjectName(u"PubQuery"_s);
    // The lines: titles from the labels, the amount computed and stored on every post.
    const QString number = desc_.finished ? u"出厂编号"_s : u"原材料编号"_s;
    const QString name = desc_.finished ? u"成品名称"_s : u"原材料名称"_s;
    const std::pair<QString, QString> labels[] = {
        {u"ProductNumber"_s, number},        {u"FactoryNumber"_s, u"出厂编号"_s},  {u"ProductName"_s, name},
        {u"ProductModel"_s, u"规格型号"_s}, {u"MeasureUnitName"_s, u"单位"_s}, {u"ProductAmount"_s, u"数量"_s},
        {desc_.unitPriceField, u"单价(元)"_s}, {u"Remark"_s, u"备注"_s},
    };
    for (const auto &[field, label] : labels) {
        mv::FieldDef def;
        def.name = field;
        def.label = label;
        def.kind = field == u"ProductAmount"_s || field == desc_.unitPriceField ? mv::FieldKind::Decimal
                                                                                : mv::FieldKind::String;
        DSet_Detail->addField(def);
    }
    mv::FieldDef amount;
    amount.name = u"Cal_StockTotalPrice"_s;
    amount.label = u"金额(元)"_s;
    amount.kind = mv::FieldKind::Decimal;
    amount.calculated = true;
    DSet_Detail->addField(amount);
    DSet_Detail->calcFields = [this](mv::DataSet &) { DSet_DetailCalcFields(); };
    DSet_Detail->beforePost = [this](mv::DataSet &) { DSet_DetailBeforePost(); };
    MT_Content = new mv::MemTable(this);
    MT_Content->setObjectName(u"MT_Content"_s);
}

void TTaiZhang_Base_Form::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    RzP_Content_Btn = new QWidget(this);
    RzP_Content_Btn->setObjectName(u"RzP_Content_Btn"_s);
    RzP_Content_Btn->setFixedHeight(35);
    auto *strip = new QHBoxLayout(RzP_Content_Btn);
    strip->setContentsMargins(5, 0, 5, 0);
    strip->setSpacing(2);
    auto button = [this, strip](const QString &name, const QString &text, QStyle::StandardPixmap glyph) {
        auto *b = mv::addStripButton(RzP_Content_Btn, strip, name, text, style()->standardIcon(glyph));
        b->setToolTip(text);
        b->setAccessibleName(text);
        return b;
    };
    SpBt_Add = button(u"SpBt_Add"_s, u"新增"_s, QStyle::SP_FileIcon);
    SpB_Cancel = button(u"SpB_Cancel"_s, u"取消"_s, QStyle::SP_DialogCancelButton);
    SpBt_Save = button(u"SpBt_Save"_s, u"保存"_s, QStyle::SP_DialogSaveButton);
    SpBt_Print = button(u"SpBt_Print"_s, u"打印"_s, QStyle::SP_FileDialogContentsView);
    SpBt_Delete = button(u"SpBt_Delete"_s, u"删除"_s, QStyle::SP_TrashIcon);
    SpB_Prior = button(u"SpB_Prior"_s, u"上条"_s, QStyle::SP_ArrowUp);
    SpB_Next = button(u"SpB_Next"_s, u"下条"_s, QStyle::SP_ArrowDown);
    SpBt_Close = button(u"SpBt_Close"_s, u"退出"_s, QStyle::SP_DialogCloseButton);
    SpBt_Modify = button(u"SpBt_Modify"_s, u"修改"_s, QStyle::SP_FileDialogDetailedView);
    SpBt_Modify->hide();
    strip->addStretch(1);
    layout->addWidget(RzP_Content_Btn);

    RzPanel_Client = new QWidget(this);
    RzPanel_Client->setObjectName(u"RzPanel_Client"_s);
    auto *client = new QVBoxLayout(RzPanel_Client);
    client->setContentsMargins(0, 0, 0, 0);
    cxSplitter_Tools = new mv::Splitter(Qt::Vertical, RzPanel_Client);
    cxSplitter_Tools->setObjectName(u"cxSplitter_Tools"_s);
    cxSplitter_Tools->setChildrenCollapsible(false);
    client->addWidget(cxSplitter_Tools);
    layout->addWidget(RzPanel_Client, 1);

    RzPageControl_Content = new QTabWidget(cxSplitter_Tools);
    RzPageControl_Content->setObjectName(u"RzPageControl_Content"_s);
    QFont tabFont = RzPageControl_Content->tabBar()->font();
    RzPageControl_Content->setStyleSheet(u"QTabBar::tab:selected { font-weight: bold; }"_s);
    RzPageControl_Content->tabBar()->setFont(tabFont);
    buildHeaderPage();

    TS_Browse = new QWidget;
    TS_Browse->setObjectName(u"TS_Browse"_s);
    auto *browse = new QVBoxLayout(TS_Browse);
    browse->setContentsMargins(2, 2, 2, 2);
    DBG_Edit = new mv::DataGrid(TS_Browse);
    DBG_Edit->setObjectName(u"DBG_Edit"_s);
    DBG_Edit->setAccessibleName(u"<"_s + desc_.caption + u"信息>列表"_s);
    DBG_Edit->setFont(songTi(15));
    DBG_Edit->horizontalHeader()->setFont(songTi(15));
    DBG_Edit->setDataSet(DSet_Edit);
    QList<mv::GridColumn> columns;
    for (const LedgerColumn &c : desc_.columns) {
        mv::GridColumn g;
        g.field = c.field;
        g.title = c.title;
        g.width = c.width;
        g.sortable = c.sortable;
        g.visible = c.visible;
        if (c.field == desc_.dateField)
            g.displayFormat = u"yyyy-MM-dd"_s;
        columns << g;
    }
    DBG_Edit->setColumns(columns);
    DBG_Edit->setGridReadOnly(true);
    DBG_Edit->setSortMarking(true);
    DBG_Edit->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG_Edit->setFooterVisible(true);
    DBG_Edit->footer()->setFont(songTi(15, true));
    DBG_Edit->setRowColour([](int row, QColor &background, QColor &) {
        // Record numbers count from 1: odd records white, even ones cream.
        background = (row + 1) % 2 == 1 ? QColor(Qt::white) : StripeEven;
    });
    DBG_Edit->viewport()->installEventFilter(this);
    browse->addWidget(DBG_Edit);
    RzPageControl_Content->addTab(TS_Browse, u"<"_s + desc_.caption + u"信息>列表"_s);
    cxSplitter_Tools->addWidget(RzPageControl_Content);

    RzP_Browse_Client = new QWidget(cxSplitter_Tools);
    RzP_Browse_Client->setObjectName(u"RzP_Browse_Client"_s);
    auto *lower = new QHBoxLayout(RzP_Browse_Client);
    lower->setContentsMargins(0, 0, 0, 0);
    RzPC_Browse = new QTabWidget(RzP_Browse_Client);
    RzPC_Browse->setObjectName(u"RzPC_Browse"_s);
    TabSheet_Edit = new QWidget;
    TabSheet_Edit->setObjectName(u"TabSheet_Edit"_s);
    auto *linesPage = new QVBoxLayout(TabSheet_Edit);
    linesPage->setContentsMargins(2, 2, 2, 2);
    buildLineGrid();
    linesPage->addWidget(DBG_Detail);
    RzPC_Browse->addTab(TabSheet_Edit, desc_.lineTab);
    lower->addWidget(RzPC_Browse, 1);
    RzP_Btn = new QWidget(RzP_Browse_Client);
    RzP_Btn->setObjectName(u"RzP_Btn"_s);
    RzP_Btn->setFixedWidth(90);
    auto *lineButtons = new QVBoxLayout(RzP_Btn);
    lineButtons->setContentsMargins(10, 10, 10, 10);
    auto lineButton = [this, lineButtons](const QString &name, const QString &text, const QString &hint,
                                          QStyle::StandardPixmap glyph) {
        auto *b = new QToolButton(RzP_Btn);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setAccessibleName(hint.isEmpty() ? text : hint);
        b->setIcon(style()->standardIcon(glyph));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setFixedSize(70, 25);
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);
        lineButtons->addWidget(b);
        return b;
    };
    SpBt_Add_Detail = lineButton(u"SpBt_Add_Detail"_s, u"新增"_s, desc_.addHint, QStyle::SP_FileIcon);
    SpBt_Delete_Detail = lineButton(u"SpBt_Delete_Detail"_s, u"删除"_s, desc_.deleteHint, QStyle::SP_TrashIcon);
    SpBt_Save_Detail = lineButton(u"SpBt_Save_Detail"_s, u"保存"_s, {}, QStyle::SP_DialogSaveButton);
    SpBt_Save_Detail->hide();
    lineButtons->addStretch(1);
    connect(SpBt_Add_Detail, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpBt_Add_DetailClick);
    connect(SpBt_Delete_Detail, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpBt_Delete_DetailClick);
    connect(SpBt_Save_Detail, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpBt_Save_DetailClick);
    connect(BarBt_Add_Edit, &QAction::triggered, this, &TTaiZhang_Base_Form::SpBt_Add_DetailClick);
    connect(BarBt_Del_Edit, &QAction::triggered, this, &TTaiZhang_Base_Form::SpBt_Delete_DetailClick);
    lower->addWidget(RzP_Btn);
    cxSplitter_Tools->addWidget(RzP_Browse_Client);
    cxSplitter_Tools->setStretchFactor(0, 1);
    cxSplitter_Tools->setStretchFactor(1, 0);

    // The legend floats over the client area at the top right.
    RzP_Bottom = new QWidget(RzPanel_Client);
    RzP_Bottom->setObjectName(u"RzP_Bottom"_s);
    RzP_Bottom->setAttribute(Qt::WA_TransparentForMouseEvents);
    RzP_Bottom->resize(360, 21);
    RzLab_Info = new QLabel(u"说明：灰色编辑框仅供查看，蓝色文字为必填信息。"_s, RzP_Bottom);
    RzLab_Info->setObjectName(u"RzLab_Info"_s);
    RzLab_Info->setAlignment(Qt::AlignCenter);
    RzLab_Info->setGeometry(0, 0, 360, 21);
    QPalette infoPal = RzLab_Info->palette();
    infoPal.setColor(QPalette::WindowText, Qt::blue);
    RzLab_Info->setPalette(infoPal);
    RzP_Bottom->raise();

    RzStatusBar_TaiZhang = new mv::PanelStatusBar(this);
    RzStatusBar_TaiZhang->setObjectName(u"RzStatusBar_TaiZhang"_s);
    RzStatusBar_TaiZhang->hide();
    layout->addWidget(RzStatusBar_TaiZhang);

    // Context menu of the line grid: the line commands, without 修改.
    BarPM_MDI->removeAction(BarBt_Modify_Edit);
    BarBt_Add_Edit->setText(desc_.menuAdd);
    BarBt_Add_Edit->setToolTip(desc_.menuAdd);
    BarBt_Add_Edit->setStatusTip(desc_.menuAdd);
    BarBt_Del_Edit->setText(desc_.menuDelete);
    BarBt_Del_Edit->setToolTip(desc_.menuDelete);
    BarBt_Del_Edit->setStatusTip(desc_.menuDelete);
    connect(BarPM_MDI, &QMenu::aboutToShow, this, &TTaiZhang_Base_Form::BarPM_MDIPopup);
    DBG_Detail->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBG_Detail, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { BarPM_MDI->popup(DBG_Detail->viewport()->mapToGlobal(pos)); });

    RzPanel_Client->installEventFilter(this);
    RzP_Content->installEventFilter(this);
    connect(RzPageControl_Content, &QTabWidget::currentChanged, this,
            &TTaiZhang_Base_Form::RzPageControl_ContentChange);
    connect(cxSplitter_Tools, &QSplitter::splitterMoved, this, &TTaiZhang_Base_Form::FormResize);

    connect(SpBt_Add, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpBt_AddClick);
    connect(SpB_Cancel, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpB_CancelClick);
    connect(SpBt_Save, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpBt_SaveClick);
    connect(SpBt_Print, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpBt_PrintClick);
    connect(SpBt_Delete, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpBt_DeleteClick);
    connect(SpB_Prior, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpB_PriorClick);
    connect(SpB_Next, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpB_NextClick);
    connect(SpBt_Close, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpBt_CloseClick);
    connect(DBG_Edit, &QAbstractItemView::clicked, this, &TTaiZhang_Base_Form::DBG_EditCellClick);
    connect(DBG_Edit, &mv::DataGrid::sortMarkingChanged, this, &TTaiZhang_Base_Form::DBG_EditSortMarkingChanged);
    connect(MT_Content, &mv::DataSet::fieldChanged, this, &TTaiZhang_Base_Form::DS_ContentDataChange);
}

void TTaiZhang_Base_Form::buildHeaderPage()
{
    RzTabSheet_Content = new QWidget;
    RzTabSheet_Content->setObjectName(u"RzTabSheet_Content"_s);
    auto *page = new QVBoxLayout(RzTabSheet_Content);
    page->setContentsMargins(0, 0, 0, 0);
    RzP_Content = new QWidget(RzTabSheet_Content);
    RzP_Content->setObjectName(u"RzP_Content"_s);
    RzP_Content->setMinimumHeight(HeaderHeight);
    page->addWidget(RzP_Content);
    page->addStretch(1);
    RzP_Content1 = new QWidget(RzP_Content);
    RzP_Content1->setObjectName(u"RzP_Content1"_s);
    RzP_Content2 = new QWidget(RzP_Content);
    RzP_Content2->setObjectName(u"RzP_Content2"_s);
    RzP_Content3 = new QWidget(RzP_Content);
    RzP_Content3->setObjectName(u"RzP_Content3"_s);
    QWidget *panels[] = {RzP_Content1, RzP_Content2, RzP_Content3};

    mv::FieldLayoutStyle style;
    style.columnLeft = {LabelLeft};
    style.top = RowTop;
    style.rowPitch = RowPitch;
    style.labelWidth = LabelWidth;
    style.editorOffset = EditorLeft - LabelLeft;
    style.editorHeight = EditorHeight;
    style.labelFont = songTi(15);
    layout_ = new mv::FieldLayout(this, MT_Content, style);
    const PartyKindInfo &party = PartyKindOf(desc_.party);
    for (int panel = 0; panel < 3; ++panel) {
        QList<mv::FieldRow> rows;
        for (const HeaderField &f : desc_.fields) {
            if (f.panel != panel)
                continue;
            mv::FieldRow r;
            r.name = f.editor;
            r.field = f.field;
            r.label = f.label;
            r.required = f.required;
            r.row = f.row;
            r.maxLength = f.size;
            r.hidden = f.hidden;
            r.labelName = u"RzLab_"_s + f.editor.section(u'_', 1);
            switch (f.kind) {
            case HeaderEditor::Text:
                r.kind = mv::EditorKind::Text;
                break;
            case HeaderEditor::Date:
                r.kind = mv::EditorKind::Date;
                break;
            case HeaderEditor::TypeCombo:
                r.kind = mv::EditorKind::Lookup;
                r.lookup = {DSet_Type, desc_.typeKeyField, desc_.typeNameField, desc_.typeNameField};
                break;
            case HeaderEditor::BalanceModeCombo:
                r.kind = mv::EditorKind::Lookup;
                r.lookup = {DSet_BalanceMode, u"BalanceModeKeyID"_s, u"BalanceModeName"_s, u"BalanceModeName"_s};
                break;
            case HeaderEditor::WareHouseCombo:
                r.kind = mv::EditorKind::LookupTyping;
                r.lookup = {DSet_WareHouse, u"WareHouseKeyID"_s, u"WareHouseName"_s, u"WareHouseName"_s};
                break;
            case HeaderEditor::PartyCombo:
                r.kind = mv::EditorKind::LookupTyping;
                r.lookup = {DSet_Party, party.keyField, u"UnitName"_s, desc_.partyNameField};
                r.buttonName = desc_.partyButton;
                r.buttonHint = u"选择供应商"_s;
                break;
            }
            rows << r;
        }
        layout_->addRows(panels[panel], rows);
    }

    for (const HeaderField &f : desc_.fields) {
        QWidget *editor = layout_->editor(f.editor);
        editor->setAccessibleName(ChineseCharsOnly(f.label));
        editors_ << editor;
        auto *combo = qobject_cast<mv::DBLookupComboBox *>(editor);
        switch (f.kind) {
        case HeaderEditor::Text:
            if (f.field == desc_.numberField)
                cxDBTxt_DanHao = static_cast<mv::DBTextEdit *>(editor);
            break;
        case HeaderEditor::Date:
            DateEditor = static_cast<mv::DBDateEdit *>(editor);
            DateEditor->setCalendarPopup(false);
            break;
        case HeaderEditor::TypeCombo:
            TypeCombo = combo;
            break;
        case HeaderEditor::BalanceModeCombo:
            cxDBLCB_BalanceMode = combo;
            break;
        case HeaderEditor::WareHouseCombo:
            DBLCB_WareHouse = combo;
            break;
        case HeaderEditor::PartyCombo:
            PartyCombo = combo;
            PartyButton = layout_->button(desc_.partyButton);
            connect(PartyButton, &QToolButton::clicked, this, &TTaiZhang_Base_Form::PartyButtonClick);
            break;
        }
        if (combo) {
            connect(combo, &QComboBox::activated, this, [this, combo] { comboPicked(combo); });
            if (combo->isEditable()) {
                combo->setInsertPolicy(QComboBox::NoInsert);
                // Typing the whole name of an entry picks it, as choosing it from the list does.
                connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, combo] {
                    if (!isBlank(combo->keyValue()))
                        comboPicked(combo);
                });
            }
        }
    }

    // Enter walks the header editors; an editor the lines lock hands on to the link's fallback.
    auto *chain = new mv::EnterChain(this);
    for (const EnterStep &step : desc_.enterChain)
        chain->link(layout_->editor(step.from), layout_->editor(step.to),
                    step.fallback.isEmpty() ? nullptr : layout_->editor(step.fallback));
    chain->colourFocus(QColor(255, 255, 0));
    RzPageControl_Content->addTab(RzTabSheet_Content, u"<"_s + desc_.caption + u"信息>内容"_s);
}

void TTaiZhang_Base_Form::buildLineGrid()
{
    DBG_Detail = new mv::DataGrid(TabSheet_Edit);
    DBG_Detail->setObjectName(u"DBG_Detail"_s);
    DBG_Detail->setAccessibleName(desc_.finished ? u"成品列表"_s : u"原材料列表"_s);
    DBG_Detail->setFont(songTi(15));
    DBG_Detail->horizontalHeader()->setFont(songTi(15));
    DBG_Detail->setDataSet(DSet_Detail);
    DBG_Detail->setSortMarking(false);
    // Lines come only through the add command: the grid edits and deletes, never inserts.
    DBG_Detail->setAllowedOperations(mv::DataGrid::Operation::Edit | mv::DataGrid::Operation::Delete);
    // Read-only cells are shaded; a blue title marks a value the user fills in.
    const bool stockIn = desc_.unitPriceField == u"StockUnitPrice"_s;
    const auto column = [](const QString &field, int width, bool readOnly, bool blueTitle = false) {
        mv::GridColumn g;
        g.field = field;
        g.width = width;
        g.readOnly = readOnly;
        if (readOnly)
            g.background = QColor(227, 232, 242);
        if (blueTitle)
            g.titleColour = QColor(Qt::blue);
        return g;
    };
    mv::GridColumn first = column(desc_.finished ? u"FactoryNumber"_s : u"ProductNumber"_s, 100, !desc_.finished);
    first.footer = mv::GridColumn::Footer::Text;
    first.footerText = u"合 计"_s;
    first.footerAlignment = Qt::AlignCenter;
    mv::GridColumn unit = column(u"MeasureUnitName"_s, 50, true);
    unit.alignment = Qt::AlignCenter;
    mv::GridColumn quantity = column(u"ProductAmount"_s, 60, false, true);
    quantity.footer = mv::GridColumn::Footer::Sum;
    mv::GridColumn total = column(u"Cal_StockTotalPrice"_s, 100, true);
    total.footer = mv::GridColumn::Footer::Sum;
    total.bold = true;
    DBG_Detail->setColumns({first, column(u"ProductName"_s, 200, true), column(u"ProductModel"_s, 150, true), unit,
                            quantity, column(desc_.unitPriceField, 80, false, stockIn), total,
                            column(u"Remark"_s, 200, false, stockIn)});
    // A quantity or price whose line amount the amount column cannot keep is refused as typed.
    DBG_Detail->dataModel()->checkEntry = [this](int row, int field, const QVariant &value) {
        const QString name = DSet_Detail->field(field).name;
        const bool quantity = name.compare(u"ProductAmount"_s, Qt::CaseInsensitive) == 0;
        if (!quantity && name.compare(desc_.unitPriceField, Qt::CaseInsensitive) != 0)
            return;
        const QVariant other = DSet_Detail->value(row, DSet_Detail->fieldIndex(quantity ? desc_.unitPriceField
                                                                                        : u"ProductAmount"_s));
        bool ok = false;
        const mv::Decimal typed = mv::Decimal::fromVariant(value, &ok);
        if (ok && !isBlank(other) && !mv::productFits(typed, mv::Decimal::fromVariant(other), 2))
            throw mv::UserError(mv::amountLimitText());
    };
    DBG_Detail->setFooterVisible(true);
    DBG_Detail->footer()->setFont(songTi(15, true));
    // A line deleted through the grid itself frees the warehouse and party as the command does.
    connect(DSet_Detail, &mv::DataSet::rowRemoved, this, [this] { applyLineLocks(); });
}

QWidget *TTaiZhang_Base_Form::headerEditor(const QString &objectName) const
{
    return layout_->editor(objectName);
}

QLabel *TTaiZhang_Base_Form::headerLabel(const QString &editorName) const
{
    return layout_->label(editorName);
}

// ---------------------------------------------------------------- creation, captions, lists

void TTaiZhang_Base_Form::FormCreate()
{
    guarded([this] {
        if (!DSet_Edit->isActive())
            DSet_Edit->open();
        if (!MT_Content->isActive()) {
            // The buffer has the columns of the header table.
            MT_Content->clearFields();
            for (int i = 0; i < DSet_Edit->fieldCount(); ++i) {
                mv::FieldDef def = DSet_Edit->field(i);
                def.originTable.clear();
                def.label.clear();
                for (const HeaderField &f : desc_.fields) {
                    if (f.size > 0 && f.field.compare(def.name, Qt::CaseInsensitive) == 0)
                        def.size = f.size;
                }
                MT_Content->addField(def);
            }
            MT_Content->open();
            MT_Content->append();
            MT_Content->post();
        }
    });
    connect(DSet_Edit, &mv::DataSet::afterScroll, this, &TTaiZhang_Base_Form::DS_EditDataChange);
    DS_EditDataChange();
}

void TTaiZhang_Base_Form::FormShow()
{
    TBase_MDI_Form::FormShow();
    if (!subWindowHooked_) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(mdiFrame())) {
            subWindowHooked_ = true;
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates before, Qt::WindowStates now) {
                        if (!(before & Qt::WindowActive) && (now & Qt::WindowActive))
                            FormActivate();
                    });
            if (sub->isActiveWindow() && sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub)
                FormActivate();
        }
    }
    RzPageControl_Content->setCurrentIndex(0);
    cxDBTxt_DanHao->setFocus();
    FormResize();
    RzPanel_ClientResize();
}

bool TTaiZhang_Base_Form::event(QEvent *e)
{
    // A window of its own (not inside the main window) hears of its activation directly.
    if (e->type() == QEvent::WindowActivate && !mdiFrame())
        FormActivate();
    return TBase_MDI_Form::event(e);
}

void TTaiZhang_Base_Form::FormActivate()
{
    guarded([this] { reopenLookupLists(); });
    activatedOnce_ = true;
}

void TTaiZhang_Base_Form::reopenLookupLists()
{
    for (mv::DataSet *list : {DSet_Type, DSet_Party, DSet_WareHouse, DSet_BalanceMode}) {
        list->close();
        list->open();
    }
}

void TTaiZhang_Base_Form::setHeaderCaption(const QString &state, bool blue)
{
    const int page = RzPageControl_Content->indexOf(RzTabSheet_Content);
    RzPageControl_Content->setTabText(page, u"<"_s + desc_.caption + u"信息>"_s + state);
    RzPageControl_Content->tabBar()->setTabTextColor(
        page, blue ? QColor(Qt::blue) : RzPageControl_Content->palette().color(QPalette::ButtonText));
}

QString TTaiZhang_Base_Form::headerCaption() const
{
    return RzPageControl_Content->tabText(RzPageControl_Content->indexOf(RzTabSheet_Content));
}

void TTaiZhang_Base_Form::openList(const QString &sql)
{
    DSet_Edit->close();
    DSet_Edit->setSql(sql);
    DSet_Edit->open();
}

// ---------------------------------------------------------------- the header cycle

bool TTaiZhang_Base_Form::AskSaveChanges()
{
    mv::MessageRequest r;
    r.text = u"数据没有保存，保存数据？"_s;
    r.caption = u"Marvesta"_s;
    r.icon = QMessageBox::Question;
    r.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    r.defaultButton = QMessageBox::Cancel;
    const QMessageBox::StandardButton answer = mv::MessageService::show(r, this);
    if (answer == QMessageBox::Yes)
        return SaveInfo();
    return answer == QMessageBox::No;
}

bool TTaiZhang_Base_Form::IsNoSaveInfo()
{
    if (!MT_Content->isEditing())
        return true;
    return AskSaveChanges();
}

void TTaiZhang_Base_Form::LoadHeaderFromList()
{
    MT_Content->close();
    MT_Content->open();
    MT_Content->append();
    if (DSet_Edit->isActive() && !DSet_Edit->isEmpty()) {
        for (int i = 0; i < MT_Content->fieldCount(); ++i) {
            const QString name = MT_Content->field(i).name;
            if (DSet_Edit->hasField(name))
                MT_Content->setValue(i, DSet_Edit->value(name));
        }
    }
    MT_Content->post();
}

void TTaiZhang_Base_Form::ShowBrowseState()
{
    if (!IsNoSaveInfo())
        return;
    LoadHeaderFromList();
    setHeaderCaption(u"浏览"_s, false);
    LoadDetailLines();
}

void TTaiZhang_Base_Form::NewVoucher()
{
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    TDanJuBianHaoPara p{desc_.prefix, desc_.numberField, u"Sequence"_s, desc_.headerTable, desc_.dateField, today};
    const QString number = MakeVoucherNumber(p);
    MT_Content->close();
    MT_Content->open();
    MT_Content->append();
    MT_Content->setValue(desc_.dateField, today);
    MT_Content->setValue(desc_.numberField, number);
    MT_Content->setValue(u"TransactorName"_s, CurrentOperator.ZhangHao);
    MT_Content->post();
    RzPageControl_Content->setCurrentWidget(RzTabSheet_Content);
    cxDBTxt_DanHao->setFocus();
    setHeaderCaption(u"新增"_s, true);
    LoadDetailLines();
}

bool TTaiZhang_Base_Form::refuse(QWidget *editor)
{
    RzPageControl_Content->setCurrentWidget(RzTabSheet_Content);
    if (editor)
        editor->setFocus();
    return false;
}

void TTaiZhang_Base_Form::copyBufferInto(mv::DataSet &target)
{
    for (int i = 0; i < target.fieldCount(); ++i) {
        const QString name = target.field(i).name;
        if (MT_Content->hasField(name))
            target.setValue(i, MT_Content->value(name));
    }
}

bool TTaiZhang_Base_Form::SaveInfo()
{
    // A date still being typed is settled first; the lists are checked by the key they hold, as
    // a text that names no entry holds none.
    if (!mv::finishDateTyping(this))
        return refuse(DateEditor);
    if (MT_Content->isNull(desc_.dateField)) {
        MsgFieldEmpty(headerLabel(desc_.dateEditor)->text());
        return refuse(DateEditor);
    }
    if (cxDBTxt_DanHao->text().trimmed().isEmpty()) {
        MsgFieldEmpty(headerLabel(cxDBTxt_DanHao->objectName())->text());
        return refuse(cxDBTxt_DanHao);
    }
    if (isBlank(TypeCombo->keyValue())) {
        MsgWarning(desc_.typeMissing);
        return refuse(TypeCombo);
    }
    if (isBlank(DBLCB_WareHouse->keyValue())) {
        MsgWarning(u"请选择仓库！"_s);
        return refuse(DBLCB_WareHouse);
    }
    if (desc_.partyRequired && isBlank(PartyCombo->keyValue())) {
        MsgWarning(desc_.partyMissing);
        return refuse(PartyCombo);
    }
    // The supplier may be left out, but a supplier name that names none is not stored as none.
    if (!desc_.partyRequired && isBlank(PartyCombo->keyValue()) && !PartyCombo->currentText().trimmed().isEmpty()) {
        MsgWarning(u"请选择供应商！"_s);
        return refuse(PartyCombo);
    }
    if (!MT_Content->isEditing())
        return true;

    // The number is stored as the check saw it.
    const QString number = MT_Content->text(desc_.numberField);
    if (number != number.trimmed())
        MT_Content->setValue(desc_.numberField, number.trimmed());

    // The buffer is posted only once the row is written, so that a failed write leaves the
    // user's edits in the buffer, still unsaved.
    QString key = MT_Content->asString(desc_.keyField);
    try {
        if (isBlank(MT_Content->value(desc_.keyField))) {
            DSet_Content->close();
            DSet_Content->clearParams();
            DSet_Content->setSql(u"select * from "_s + desc_.headerTable + u" LIMIT 1"_s);
            DSet_Content->open();
            DSet_Content->append();
            copyBufferInto(*DSet_Content);
            key = NewGuidString();
            DSet_Content->setValue(desc_.keyField, key);
            DSet_Content->setValue(u"Sequence"_s, NextFieldValue(u"Sequence"_s, desc_.headerTable));
        } else {
            DSet_Content->close();
            DSet_Content->setSql(desc_.headerSql());
            DSet_Content->setParam(desc_.keyField, key);
            DSet_Content->open();
            if (DSet_Content->isEmpty())
                throw mv::DbError(mv::DbError::Kind::NoRowChanged,
                                  desc_.headerTable + u"：要保存的单据已不存在（"_s + key + u"）"_s);
            DSet_Content->edit();
            copyBufferInto(*DSet_Content);
        }
        DSet_Content->setValue(u"InputPeople"_s, CurrentOperator.ZhangHao);
        DSet_Content->setValue(u"InputDate"_s, QDateTime::currentDateTime());
        DSet_Content->post();
        DSet_Content->close();
    } catch (const std::exception &e) {
        DSet_Content->cancel();
        DSet_Content->close();
        mv::ErrorReport::saveFailed(e);
        return false;
    }
    MT_Content->post();

    openList(DSet_Edit->sql());
    DSet_Edit->locate(desc_.keyField, key);
    LoadHeaderFromList();
    return true;
}

void TTaiZhang_Base_Form::DelEditInfo(const QString &item)
{
    if (!DSet_Edit->isActive() || DSet_Edit->isEmpty() || !ConfirmDelete(item))
        return;
    if (mv::DeleteCurrentRow(*DSet_Edit, {desc_.keyField, {}, {}}))
        MsgDeleteOk();
}

int TTaiZhang_Base_Form::NextFieldValue(const QString &field, const QString &table)
{
    return NextFieldValueWhere(*QueryID, field, table, QString());
}

QString TTaiZhang_Base_Form::MakeVoucherNumber(const TDanJuBianHaoPara &p)
{
    return ::MakeVoucherNumber(*QueryID, p);
}

void TTaiZhang_Base_Form::DeleteRecordByKey(const QString &table, const QString &keyField, const QString &value)
{
    ::DeleteRecordByKey(table, keyField, value);
}

// ---------------------------------------------------------------- lines

void TTaiZhang_Base_Form::LoadDetailLines()
{
    DSet_Detail->close();
    DSet_Detail->setSql(desc_.linesSql());
    DSet_Detail->setParam(desc_.keyField, MT_Content->asString(desc_.keyField));
    DSet_Detail->open();
    applyLineLocks();
}

void TTaiZhang_Base_Form::applyLineLocks()
{
    const bool free = !DSet_Detail->isActive() || DSet_Detail->isEmpty();
    DBLCB_WareHouse->setEnabled(free);
    if (desc_.lockParty) {
        PartyCombo->setEnabled(free);
        PartyButton->setEnabled(free);
    }
}

bool TTaiZhang_Base_Form::PostDetailEdits()
{
    return !DSet_Detail->isEditing() || mv::Guarded([this] { DSet_Detail->post(); }, mv::SaveFailedText);
}

void TTaiZhang_Base_Form::SpBt_Save_DetailClick()
{
    PostDetailEdits();
}

void TTaiZhang_Base_Form::DSet_DetailCalcFields()
{
    // quantity x unit price to two places, exactly (half away from zero)
    if (DSet_Detail->isNull(u"ProductAmount"_s) || DSet_Detail->isNull(desc_.unitPriceField)) {
        DSet_Detail->setValue(u"Cal_StockTotalPrice"_s, QVariant());
        return;
    }
    const mv::Decimal total = mv::Decimal::mulRound(DSet_Detail->asDecimal(desc_.unitPriceField),
                                                    DSet_Detail->asDecimal(u"ProductAmount"_s), 2);
    DSet_Detail->setValue(u"Cal_StockTotalPrice"_s, QVariant::fromValue(RoundDecimals(total, 2)));
}

void TTaiZhang_Base_Form::DSet_DetailBeforePost()
{
    DSet_Detail->setValue(desc_.totalPriceField, DSet_Detail->value(u"Cal_StockTotalPrice"_s));
}

bool TTaiZhang_Base_Form::AddDetailLine(const QString &itemKey, const QString &scopeKey, const QString &factoryNumber)
{
    PubQuery->close();
    PubQuery->clearParams();
    PubQuery->setSql(desc_.sourceSql);
    PubQuery->setParam(desc_.itemKeyField, itemKey);
    if (desc_.linesPerMachine()) {
        PubQuery->setParam(desc_.kind == TaiZhangKind::ChengPinChuKu ? u"WareHouseKeyID"_s : u"CustomerKeyID"_s, scopeKey);
        PubQuery->setParam(u"FactoryNumber"_s, factoryNumber);
    }
    PubQuery->open();
    if (PubQuery->isEmpty()) {
        PubQuery->close();
        return false;
    }
    if (nextLineSequence_ <= 0)
        nextLineSequence_ = NextFieldValue(u"Sequence"_s, desc_.lineTable);
    DSet_Detail->append();
    try {
        DSet_Detail->setValue(desc_.lineKeyField, NewGuidString());
        DSet_Detail->setValue(desc_.keyField, MT_Content->value(desc_.keyField));
        DSet_Detail->setValue(desc_.itemKeyField, itemKey);
        if (desc_.linesPerMachine()) {
            if (!PubQuery->isNull(u"FactoryNumber"_s))
                DSet_Detail->setValue(u"FactoryNumber"_s, PubQuery->value(u"FactoryNumber"_s));
        } else if (desc_.finished) {
            // Empty text, not null: the user types the serial number into the grid.
            DSet_Detail->setValue(u"FactoryNumber"_s, u""_s);
        }
        for (const QString &f : {u"ProductNumber"_s, u"ProductName"_s, u"ProductModel"_s, u"MeasureUnitKeyID"_s,
                                 u"MeasureUnitName"_s}) {
            if (PubQuery->hasField(f) && !PubQuery->isNull(f))
                DSet_Detail->setValue(f, PubQuery->value(f));
        }
        DSet_Detail->setValue(u"Sequence"_s, nextLineSequence_);
        DSet_Detail->setValue(u"IsVisible"_s, true);
        DSet_Detail->setValue(u"InputPeople"_s, CurrentOperator.ZhangHao);
        DSet_Detail->setValue(u"InputDate"_s, QDateTime::currentDateTime());
        DSet_Detail->post();
    } catch (...) {
        DSet_Detail->cancel();
        PubQuery->close();
        applyLineLocks();
        throw;
    }
    ++nextLineSequence_;
    PubQuery->close();
    applyLineLocks();
    return true;
}

void TTaiZhang_Base_Form::SpBt_Add_DetailClick()
{
    // A line that fails to post ends the command; the lines added before it stay.
    mv::Guarded(
        [this] {
            if (!PostDetailEdits() || !SaveInfo())
                return;
            if (MT_Content->asString(desc_.keyField).isEmpty()) {
                MsgInfo(desc_.enterVoucherFirst);
                cxDBTxt_DanHao->setFocus();
                return;
            }
            // The chosen rows travel as values, so a factory number holding "," or "|" stays whole.
            TChosenStockRows rows;
            if (desc_.linesFromStock()) {
                const QString warehouse = DBLCB_WareHouse->keyValue().toString();
                const QString party = PartyCombo->keyValue().toString();
                switch (desc_.kind) {
                case TaiZhangKind::PeiJianChuKu:
                    rows = ChooseStockpileProducts(warehouse);
                    break;
                case TaiZhangKind::PeiJianTuiKu:
                    rows = ChooseDeliveredProducts(party);
                    break;
                case TaiZhangKind::ChengPinChuKu:
                    rows = ChooseStockpileChengPin(warehouse);
                    break;
                default:
                    rows = ChooseDeliveredChengPin(party);
                    break;
                }
            } else {
                const QString keys = desc_.finished ? ChooseChengPinInfo(true) : ChooseProductInfo();
                for (const QString &key : SplitString(keys, u','))
                    rows << TChosenStockRow{key, {}, {}};
            }
            if (rows.isEmpty())
                return;
            nextLineSequence_ = 0;
            int gone = 0;
            try {
                for (const TChosenStockRow &r : std::as_const(rows)) {
                    if (!AddDetailLine(r.ItemKeyID, r.ScopeKeyID, r.FactoryNumber))
                        ++gone;
                }
            } catch (...) {
                nextLineSequence_ = 0;
                mv::ErrorReport::failedNow(mv::SaveFailedText);
                return;
            }
            nextLineSequence_ = 0;
            if (gone > 0)
                MsgWarning(u"所选记录中有%1条已不存在，未能添加！"_s.arg(gone));
        },
        mv::SaveFailedText);
}

void TTaiZhang_Base_Form::SpBt_Delete_DetailClick()
{
    if (!DSet_Detail->isActive() || DSet_Detail->isEmpty())
        return;
    const QString word = desc_.finished ? u"成品"_s : u"原材料"_s;
    if (!MsgConfirm(u"确定要删除"_s + word + u"名称（"_s + DSet_Detail->text(u"ProductName"_s) + u"）的记录吗？"_s))
        return;
    mv::DeleteCurrentRow(*DSet_Detail, {desc_.lineKeyField, u"该"_s + word + u"信息已被引用，不能删除！"_s, {}});
    applyLineLocks();
}

// ---------------------------------------------------------------- commands

void TTaiZhang_Base_Form::guarded(const std::function<void()> &op)
{
    mv::Guarded(op);
}

void TTaiZhang_Base_Form::SpBt_AddClick()
{
    guarded([this] {
        if (!IsNoSaveInfo())
            return;
        if (!PostDetailEdits())
            return;
        NewVoucher();
    });
}

void TTaiZhang_Base_Form::SpB_CancelClick()
{
    guarded([this] {
        MT_Content->cancel();
        ShowBrowseState();
    });
}

void TTaiZhang_Base_Form::SpBt_SaveClick()
{
    guarded([this] {
        if (!PostDetailEdits())
            return;
        SaveInfo();
    });
}

void TTaiZhang_Base_Form::SpBt_DeleteClick()
{
    if (!DSet_Edit->isActive() || DSet_Edit->isEmpty())
        return;
    const QString key = DSet_Edit->asString(desc_.keyField);
    const QString question = desc_.deleteBefore + DSet_Edit->text(desc_.numberField) + desc_.deleteAfter;
    if (!MsgConfirm(question))
        return;
    // The unsaved header is settled before the delete begins, so no transaction waits on the user.
    bool settled = false;
    guarded([&] {
        settled = IsNoSaveInfo();
        if (settled && MT_Content->isEditing())
            MT_Content->cancel();
    });
    if (!settled)
        return;
    try {
        {
            mv::Transaction t;
            DeleteRecordByKey(desc_.headerTable, desc_.keyField, key);
            openList(DSet_Edit->sql());
            t.commit();
        }
        MsgDeleteOk();
    } catch (const std::exception &e) {
        // A refused delete goes to the log as well; the report then only shows its box.
        if (mv::ErrorReport::isSilent(e) || mv::ErrorReport::logOnly(e))
            mv::ErrorReport::deleteFailed(e, u"这条记录信息已被引用，不能删除！"_s, {.log = false});
        guarded([this] {
            // The list shows what the database kept.
            const QString shown = MT_Content->asString(desc_.keyField);
            openList(DSet_Edit->sql());
            if (!shown.isEmpty())
                DSet_Edit->locate(desc_.keyField, shown);
        });
    }
}

void TTaiZhang_Base_Form::SpB_PriorClick()
{
    guarded([this] {
        if (!PostDetailEdits())
            return;
        if (DSet_Edit->bof())
            MsgInfo(u"已经是第一条记录！"_s);
        else
            DSet_Edit->prior();
    });
}

void TTaiZhang_Base_Form::SpB_NextClick()
{
    guarded([this] {
        if (!PostDetailEdits())
            return;
        if (DSet_Edit->eof())
            MsgInfo(u"已经是最后一条记录！"_s);
        else
            DSet_Edit->next();
    });
}

void TTaiZhang_Base_Form::SpBt_CloseClick()
{
    close();
}

bool TTaiZhang_Base_Form::FormCloseQuery()
{
    bool ok = false;
    guarded([&] { ok = IsNoSaveInfo(); });
    if (!ok)
        return false;
    if (DSet_Detail->isEditing()) {
        if (MsgConfirm(desc_.pendingLines)) {
            bool posted = false;
            guarded([&] {
                DSet_Detail->post();
                posted = true;
            });
            if (!posted)
                return false;
        } else {
            DSet_Detail->cancel();
        }
    }
    return true;
}

// ---------------------------------------------------------------- list and header events

void TTaiZhang_Base_Form::DS_EditDataChange()
{
    const bool rows = DSet_Edit->isActive() && !DSet_Edit->isEmpty();
    SpBt_Print->setEnabled(rows);
    SpBt_Delete->setEnabled(rows);
    if (MT_Content->isActive())
        guarded([this] { ShowBrowseState(); });
}

void TTaiZhang_Base_Form::DBG_EditCellClick()
{
    // A click that moved to another row has shown it already.
    if (DSet_Edit->recNo() != pressRow_)
        return;
    guarded([this] { ShowBrowseState(); });
}

void TTaiZhang_Base_Form::DS_ContentDataChange()
{
    if (MT_Content->state() != mv::DataSet::State::Edit)
        return;
    const QString caption = headerCaption();
    if (!caption.contains(u"新增"_s) && !caption.contains(u"修改"_s))
        setHeaderCaption(u"修改"_s, true);
}

void TTaiZhang_Base_Form::comboPicked(mv::DBLookupComboBox *combo)
{
    if (combo == TypeCombo)
        TypeComboClick();
    else if (combo == DBLCB_WareHouse)
        DBLCB_WareHouseClick();
    else if (combo == cxDBLCB_BalanceMode)
        cxDBLCB_BalanceModeClick();
    else if (combo == PartyCombo)
        PartyComboClick();
}

void TTaiZhang_Base_Form::TypeComboClick()
{
    guarded([this] {
        if (!MT_Content->isEditing())
            MT_Content->edit();
        MT_Content->setValue(desc_.typeNameField, TypeCombo->currentText());
    });
}

void TTaiZhang_Base_Form::DBLCB_WareHouseClick()
{
    guarded([this] {
        if (!MT_Content->isEditing())
            MT_Content->edit();
        MT_Content->setValue(u"WareHouseName"_s, DBLCB_WareHouse->currentText());
    });
}

void TTaiZhang_Base_Form::cxDBLCB_BalanceModeClick()
{
    guarded([this] {
        if (!MT_Content->isEditing())
            MT_Content->edit();
        MT_Content->setValue(u"BalanceModeName"_s, cxDBLCB_BalanceMode->currentText());
    });
}

void TTaiZhang_Base_Form::copyCustomer(const QVariant &customerKey)
{
    DSet_GetCustomer->close();
    DSet_GetCustomer->setParam(u"CustomerKeyID"_s, customerKey.toString());
    DSet_GetCustomer->open();
    if (!DSet_GetCustomer->isEmpty()) {
        const std::pair<const char16_t *, const char16_t *> copies[] = {
            {u"UnitName", u"CustomerName"},
            {u"Linkman", u"Linkman"},
            {u"LinkmanTel", u"LinkmanTel"},
            {u"UnitAddress", u"LinkmanAddress"},
        };
        for (const auto &[from, to] : copies) {
            const QVariant v = DSet_GetCustomer->value(QString::fromUtf16(from));
            if (!isBlank(v))
                MT_Content->setValue(QString::fromUtf16(to), v);
        }
    }
    DSet_GetCustomer->close();
}

void TTaiZhang_Base_Form::PartyComboClick()
{
    guarded([this] {
        if (!MT_Content->isEditing())
            MT_Content->edit();
        if (desc_.customerContact) {
            const QVariant key = PartyCombo->keyValue();
            if (!isBlank(key))
                copyCustomer(key);
        } else {
            MT_Content->setValue(desc_.partyNameField, PartyCombo->currentText());
        }
    });
}

void TTaiZhang_Base_Form::PartyButtonClick()
{
    guarded([this] {
        const QString key = desc_.chooseParty(PartyCombo->currentText().trimmed());
        DSet_Party->close();
        DSet_Party->open();
        if (!key.isEmpty()) {
            if (!MT_Content->isEditing())
                MT_Content->edit();
            MT_Content->setValue(desc_.partyKeyField, key);
            if (desc_.customerContact)
                copyCustomer(key);
            else
                MT_Content->setValue(desc_.partyNameField, PartyCombo->currentText());
        }
        RzPageControl_Content->setCurrentWidget(RzTabSheet_Content);
        PartyCombo->setFocus();
    });
}

void TTaiZhang_Base_Form::DBG_EditSortMarkingChanged()
{
    const QString order = DSet_Edit->connection().orderBy(DBG_Edit->sortMarkers());
    guarded([&] { openList(u"select * from "_s + desc_.headerTable + order); });
}

void TTaiZhang_Base_Form::BarPM_MDIPopup()
{
    const bool rows = DSet_Edit->isActive() && !DSet_Edit->isEmpty();
    BarBt_Modify_Edit->setEnabled(rows);
    BarBt_Del_Edit->setEnabled(rows);
}

// ---------------------------------------------------------------- keyboard and sizes

void TTaiZhang_Base_Form::resizeEvent(QResizeEvent *event)
{
    TBase_MDI_Form::resizeEvent(event);
    FormResize();
}

bool TTaiZhang_Base_Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBG_Edit->viewport() && event->type() == QEvent::MouseButtonPress)
        pressRow_ = DSet_Edit->recNo();
    else if (watched == RzPanel_Client && event->type() == QEvent::Resize)
        RzPanel_ClientResize();
    else if (watched == RzP_Content && event->type() == QEvent::Resize)
        FormResize();
    return TBase_MDI_Form::eventFilter(watched, event);
}

void TTaiZhang_Base_Form::FormResize()
{
    const int total = RzP_Content->width();
    const int side = total / 3;
    const int h = RzP_Content->height();
    RzP_Content1->setGeometry(0, 0, side, h);
    RzP_Content2->setGeometry(side, 0, total - 2 * side, h);
    RzP_Content3->setGeometry(total - side, 0, side, h);
    SetEditorWidths(side - 120);
}

void TTaiZhang_Base_Form::SetEditorWidths(int w)
{
    layout_->setEditorWidths(std::max(w, 0));
}

void TTaiZhang_Base_Form::RzPageControl_ContentChange()
{
    const int total = cxSplitter_Tools->height() - cxSplitter_Tools->handleWidth();
    const int lines = RzPageControl_Content->currentWidget() == RzTabSheet_Content
                          ? RzPanel_Client->height() - LinesGap
                          : LinesOnListPage;
    const int h = std::clamp(lines, 0, std::max(total, 0));
    cxSplitter_Tools->setSizes({total - h, h});
}

void TTaiZhang_Base_Form::RzPanel_ClientResize()
{
    if (RzPageControl_Content->currentWidget() == RzTabSheet_Content)
        RzPageControl_ContentChange();
    const QRect lines = RzP_Browse_Client->geometry();
    const int right = cxSplitter_Tools->mapTo(RzPanel_Client, lines.topRight()).x();
    RzP_Bottom->move(right - RzP_Bottom->width() + 1, 6);
    RzP_Bottom->raise();
}
