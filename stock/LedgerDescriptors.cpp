/*
 * Builds the descriptors of the six stock ledger windows from short specs. makeLedger starts from
 * the ledger's TaiZhangTables, derives editor names and messages from columnStem, and lets the
 * party kind choose the header fields, Enter chain, list columns and party picker. Layout and
 * chain functions come in pairs and refer to editors by name, so an editor renamed in one must be
 * renamed in the other. The table is built on first use and then only read.
 */
#include "LedgerDescriptors.h"

#include "reference/Choose_Customer_Frm.h"
#include "reference/Choose_GongYingShang_Frm.h"
#include "reference/Choose_ProductionDept_Frm.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int NumberSize = 100;

// The header fields of layout A (the two stock-in ledgers).
QList<HeaderField> layoutA(const QString &dateEditor, const QString &typeEditor)
{
    // Each entry reads editor, label, field, kind, size, panel, row, required, hidden. The
    // transactor, for instance, takes 50 characters and sits in panel 2 (right) at row 1, 30
    // pixels below the first row. Size 0 goes with editors that aren't text.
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
    // The chain is a ring: Remark leads back to DanHao. Only the step to the warehouse combo has a
    // fallback, and it names the editor that follows the warehouse, so a locked combo is simply
    // skipped.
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
    // `stem` builds the field names and `word` the labels: with Delivery and 出库 the first entry
    // edits DeliveryNumber under 出库单号：. The invoice number and balance mode stay in the list but
    // are marked hidden.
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
    // Leaves out the two hidden editors of layout B. The steps into the department and warehouse
    // combos carry a fallback: from the date, a locked department sends Enter on to the type
    // editor.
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
    // Four rows in each panel, twelve editors; unlike layout B it shows the invoice number and
    // balance mode.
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
    // Visits all twelve editors, but in panel 2 it goes to rows 2 and 3 (balance mode, invoice
    // number) before rows 0 and 1 (transactor, remark), so the order can't be inferred from the
    // layout.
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

// The list shows names (TypeName, SupplierName) where the header edits keys (TypeKeyID,
// SupplierKeyID). No entry gives flags, so the defaults of LedgerColumn make all nine sortable and
// visible.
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
    // The two optional flags are sortable, then visible: the first four columns can't be sorted,
    // and the balance mode is listed but not visible.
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
    // Goes only into formName; field and editor names are built from columnStem, which comes from
    // the tables.
    QString stem;      // PeiJianRuKu ...
    QString caption;
    PartyKind party;
};

TaiZhangDescriptor makeLedger(const LedgerSpec &s)
{
    TaiZhangDescriptor d;
    // Copies just the TaiZhangTables part of the descriptor. It has to come first, since
    // columnStem, partyRequired and finished are read from d below.
    static_cast<TaiZhangTables &>(d) = TaiZhangTablesOf(s.kind);
    d.formName = u"TaiZhang_"_s + s.stem + u"_Form"_s;
    d.caption = s.caption;
    const QString &c = d.columnStem;
    // With a columnStem of Delivery the next three names become DSet_DeliveryType,
    // DBLCB_DeliveryType and DBDate_DeliveryDate.
    d.typeListName = u"DSet_"_s + c + u"Type"_s;
    d.typeEditor = u"DBLCB_"_s + c + u"Type"_s;
    d.dateEditor = u"DBDate_"_s + c + u"Date"_s;
    d.party = s.party;
    d.lockParty = d.partyRequired;
    d.customerContact = s.party == PartyKind::Customer;
    // Any stem other than WareHousing or Delivery counts as a return, here and in addHint, so a
    // further stem would need its own case in both.
    const QString word = c == u"WareHousing"_s ? u"入库"_s : c == u"Delivery"_s ? u"出库"_s : u"退库"_s;
    d.typeMissing = u"请选择"_s + word + u"类型！"_s;
    // The voucher number belongs between the two halves, as in 真的要删除：出库单号为 X 的出库记录吗？
    d.deleteBefore = u"真的要删除："_s + word + u"单号为 "_s;
    d.deleteAfter = u" 的"_s + word + u"记录吗？"_s;
    const bool finished = d.finished;
    d.pendingLines = finished ? u"成品列表数据已更改，是/否保存？"_s : u"原材料列表数据已更改，是/否保存？"_s;
    d.menuAdd = finished ? u"新增成品"_s : u"新增原材料"_s;
    d.menuDelete = finished ? u"删除成品"_s : u"删除原材料"_s;
    d.enterVoucherFirst = u"请先输入"_s + s.caption + u"信息！"_s;
    if (!finished) {
        d.addHint = c == u"WareHousing"_s ? u"选择原材料"_s : c == u"Delivery"_s ? u"选择库存原材料"_s : u"选择已出库原材料"_s;
        d.deleteHint = u"删除原材料"_s;
    }
    d.lineTab = !finished ? u"<原材料、外协件>列表"_s : c == u"WareHousing"_s ? u"<生产成品>列表"_s : u"<成品>列表"_s;
    // No default label, so a compiler can warn when a PartyKind is added without a case. The
    // layout, fields, chain and columns set in one case belong together.
    switch (s.party) {
    // partyMissing stays empty here, as layout A doesn't mark the supplier as required. layoutA
    // has the WareHousing field names written in, so this party fits only that stem.
    case PartyKind::GongYingShang:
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
        d.partyListName = u"DSet_CustomerName"_s;
        d.chooseParty = &ChooseProductionDept;
        d.partyEditor = u"DBLCB_CustomerName"_s;
        d.partyButton = u"SpBt_ChooseCustomerName"_s;
        d.layout = HeaderLayout::B;
        d.fields = layoutB(word, c, d.dateEditor, d.typeEditor);
        d.enterChain = chainB(d.dateEditor, d.typeEditor);
        d.columns = stockOutColumns(word, c, u"生产部门"_s);
        break;
    // The three kinds share one layout, but customerContact above is set for Customer alone.
    case PartyKind::Customer:
    case PartyKind::ManuFacturer:
    case PartyKind::PeasantInfo: // no ledger names a buyer
        d.partyMissing = u"请选择客户名称！"_s;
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

const QList<TaiZhangDescriptor> &TaiZhangDescriptors()
{
    // Filled once on the first call, in the order stock-in, stock-out, return, for raw materials
    // and then for machines. References to its entries stay valid because nothing changes the
    // list.
    static const QList<TaiZhangDescriptor> table{
        makeLedger({TaiZhangKind::PeiJianRuKu, u"PeiJianRuKu"_s, u"原材料入库"_s, PartyKind::GongYingShang}),
        makeLedger({TaiZhangKind::PeiJianChuKu, u"PeiJianChuKu"_s, u"原材料出库"_s, PartyKind::ProductionDept}),
        makeLedger({TaiZhangKind::PeiJianTuiKu, u"PeiJianTuiKu"_s, u"原材料退库"_s, PartyKind::ProductionDept}),
        makeLedger({TaiZhangKind::ChengPinRuKu, u"ChengPinRuKu"_s, u"成品入库"_s, PartyKind::GongYingShang}),
        makeLedger({TaiZhangKind::ChengPinChuKu, u"ChengPinChuKu"_s, u"成品出库"_s, PartyKind::Customer}),
        makeLedger({TaiZhangKind::ChengPinTuiKu, u"ChengPinTuiKu"_s, u"成品退库"_s, PartyKind::Customer}),
    };
    return table;
}

const TaiZhangDescriptor &TaiZhangDescriptorOf(TaiZhangKind kind)
{
    for (const TaiZhangDescriptor &d : TaiZhangDescriptors()) {
        if (d.kind == kind)
            return d;
    }
    // Each TaiZhangKind asked for must have an entry in the table above; getting here is undefined
    // behaviour.
    Q_UNREACHABLE();
}
