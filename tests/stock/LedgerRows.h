/*
 * Describes each ledger as one row of strings and flags, then builds test data and SQL from that
 * row, so the same helpers serve all six ledgers. A test's data function lists the commands with
 * addLedgerRows, and the test turns its command back into a row with ledger(). That row and an
 * open connection then go to the insert helpers. insertVoucher returns the key that insertLine
 * needs, so the voucher comes first. Table and column names are spliced into the SQL text from the
 * row, while keys, dates and most names travel as bound parameters.
 */
#pragma once

#include "support/TestSupport.h"

#include "core/RuleFunctions.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTest>

// The six ledgers as a storekeeper meets them: the menu command, the tables and the words the
// windows show, and rows written straight into their tables.
namespace mvledger {

using namespace Qt::StringLiterals;

// Rows are filled by position in ledgers(), so a field added or moved here must be added or moved
// in all six initialisers. Two neighbouring strings swapped by mistake would still compile.
struct Ledger {
    QString command;
    QString caption;
    QString header;
    // Names the key column in the header table and also the column in lineTable that points back
    // to the voucher; insertLine relies on both uses.
    QString key;
    QString number;
    QString date;
    QString typeTable;
    // Equals typeTable without its first five characters plus "KeyID"; insertLookups builds the
    // column name that way instead of reading this field.
    QString typeKey;
    QString typeName;
    QString prefix;
    QString partyTable; // empty: the ledger has no required party
    QString partyKey;
    // Written to the OwnerType column of the party row: 1 for the two 'C' ledgers, 2 for the other
    // four.
    int ownerType;
    bool partyRequired;
    // Can differ from partyKey: the two 'A' ledgers store the party under SupplierKeyID, though
    // its own table calls the key ExpressCompanyKeyID.
    QString partyField; // key column of the party in the header
    QString lineTable;
    QString lineKey;
    QString itemTable;
    QString itemKey;
    char layout;
};

inline const QList<Ledger> &ledgers()
{
    // Built once, on the first call, and kept until the program ends, so references to its
    // elements stay valid for every caller.
    static const QList<Ledger> list{
        {u"BarBt_PeiJianRuKu"_s, u"原材料入库"_s, u"sal_tWareHousingManage"_s, u"WareHousingManageKeyID"_s,
         u"WareHousingNumber"_s, u"WareHousingDate"_s, u"sal_tWareHousingType"_s, u"WareHousingTypeKeyID"_s,
         u"WareHousingTypeName"_s, u"PJRK-"_s, u"sal_tExpressCompany"_s, u"ExpressCompanyKeyID"_s, 2, false,
         u"SupplierKeyID"_s, u"sal_tWareHousingProduct"_s, u"WareHousingProductKeyID"_s, u"sal_tProductInfo"_s,
         u"ProductInfoKeyID"_s, 'A'},
        {u"BarBt_PeiJianChuKu"_s, u"原材料出库"_s, u"sal_tDeliveryManage"_s, u"DeliveryManageKeyID"_s,
         u"DeliveryNumber"_s, u"DeliveryDate"_s, u"sal_tDeliveryType"_s, u"DeliveryTypeKeyID"_s,
         u"DeliveryTypeName"_s, u"PJCK-"_s, u"sal_tCustomer"_s, u"CustomerKeyID"_s, 2, true, u"CustomerKeyID"_s,
         u"sal_tDeliveryProduct"_s, u"DeliveryProductKeyID"_s, u"sal_tProductInfo"_s, u"ProductInfoKeyID"_s, 'B'},
        {u"BarBt_PeiJianTuiKu"_s, u"原材料退库"_s, u"sal_tRetreatLibraryManage"_s, u"RetreatLibraryManageKeyID"_s,
         u"RetreatLibraryNumber"_s, u"RetreatLibraryDate"_s, u"sal_tRetreatLibraryType"_s,
         u"RetreatLibraryTypeKeyID"_s, u"RetreatLibraryTypeName"_s, u"PJTK-"_s, u"sal_tCustomer"_s,
         u"CustomerKeyID"_s, 2, true, u"CustomerKeyID"_s, u"sal_tRetreatLibraryProduct"_s,
         u"RetreatLibraryProductKeyID"_s, u"sal_tProductInfo"_s, u"ProductInfoKeyID"_s, 'B'},
        {u"BarBt_ChengPinRuKu"_s, u"成品入库"_s, u"sal_tChengPinWareHousingManage"_s,
         u"ChengPinWareHousingManageKeyID"_s, u"WareHousingNumber"_s, u"WareHousingDate"_s, u"sal_tWareHousingType"_s,
         u"WareHousingTypeKeyID"_s, u"WareHousingTypeName"_s, u"CPRK-"_s, u"sal_tExpressCompany"_s,
         u"ExpressCompanyKeyID"_s, 2, false, u"SupplierKeyID"_s, u"sal_tChengPinWareHousingProduct"_s,
         u"ChengPinWareHousingProductKeyID"_s, u"sal_tChengPinInfo"_s, u"ChengPinInfoKeyID"_s, 'A'},
        {u"BarBt_ChengPinChuKu"_s, u"成品出库"_s, u"sal_tChengPinDeliveryManage"_s, u"ChengPinDeliveryManageKeyID"_s,
         u"DeliveryNumber"_s, u"DeliveryDate"_s, u"sal_tDeliveryType"_s, u"DeliveryTypeKeyID"_s,
         u"DeliveryTypeName"_s, u"CPCK-"_s, u"sal_tCustomer"_s, u"CustomerKeyID"_s, 1, true, u"CustomerKeyID"_s,
         u"sal_tChengPinDeliveryProduct"_s, u"ChengPinDeliveryProductKeyID"_s, u"sal_tChengPinInfo"_s,
         u"ChengPinInfoKeyID"_s, 'C'},
        {u"BarBt_ChengPinTuiKu"_s, u"成品退库"_s, u"sal_tChengPinRetreatLibraryManage"_s,
         u"ChengPinRetreatLibraryManageKeyID"_s, u"RetreatLibraryNumber"_s, u"RetreatLibraryDate"_s,
         u"sal_tRetreatLibraryType"_s, u"RetreatLibraryTypeKeyID"_s, u"RetreatLibraryTypeName"_s, u"CPTK-"_s,
         u"sal_tCustomer"_s, u"CustomerKeyID"_s, 1, true, u"CustomerKeyID"_s, u"sal_tChengPinRetreatLibraryProduct"_s,
         u"ChengPinRetreatLibraryProductKeyID"_s, u"sal_tChengPinInfo"_s, u"ChengPinInfoKeyID"_s, 'C'},
    };
    return list;
}

inline const Ledger &ledger(const QString &command)
{
    // The loop variable must stay a reference: a copy would die on return and leave the caller
    // with a dangling Ledger.
    for (const Ledger &l : ledgers()) {
        if (l.command == command)
            return l;
    }
    // The command must match a row exactly, including case. An unknown one is undefined behaviour,
    // not an empty result.
    Q_UNREACHABLE();
}

// Adds one row per ledger to a _data() table with a "command" column.
inline void addLedgerRows(const QString &suffix = {})
{
    // Each row carries a single QString, so "command" has to be the table's only column. A suffix
    // keeps the tags distinct when a table gets the six ledgers more than once.
    for (const Ledger &l : ledgers())
        QTest::newRow(qPrintable(l.caption + suffix)) << l.command;
}

// The lookup rows every ledger picks from, written straight into the catalogues.
struct Lookups {
    QString type;
    QString wareHouse;
    QString balanceMode;
    // Key of the row in the ledger's partyTable, the value a header holds in its partyField
    // column.
    QString party;
};

inline Lookups insertLookups(mv::Connection &c, const Ledger &l)
{
    // Four separate keys, in the order the fields are declared. A second call on the same database
    // adds new rows with the same numbers and names, so a search by shown text can no longer tell
    // them apart.
    Lookups k{NewGuidString(), NewGuidString(), NewGuidString(), NewGuidString()};
    // Cuts the "sal_t" prefix: sal_tDeliveryType gives DeliveryType, and so the columns
    // DeliveryTypeKeyID, DeliveryTypeNumber and DeliveryTypeName.
    const QString stem = l.typeTable.mid(5); // WareHousingType ...
    c.exec(u"insert into %1 (%2KeyID, %2Number, %2Name, Sequence) values (:k, '01', :n, 1)"_s.arg(l.typeTable, stem),
           {{u"k"_s, k.type}, {u"n"_s, u"采购"_s}});
    c.exec(u"insert into sal_tWareHouse (WareHouseKeyID, WareHouseNumber, WareHouseName, Sequence) values (:k, '01', :n, 1)"_s,
           {{u"k"_s, k.wareHouse}, {u"n"_s, u"一号库"_s}});
    c.exec(u"insert into sal_tBalanceMode (BalanceModeKeyID, BalanceModeNumber, BalanceModeName, Sequence) values (:k, '01', :n, 1)"_s,
           {{u"k"_s, k.balanceMode}, {u"n"_s, u"现金"_s}});
    // Runs for every ledger, including those whose partyRequired is false, so partyTable and
    // partyKey must be filled in.
    c.exec(u"insert into %1 (%2, OwnerType, UnitNum, UnitName, Sequence) values (:k, :o, '01', :n, 1)"_s.arg(
               l.partyTable, l.partyKey),
           {{u"k"_s, k.party}, {u"o"_s, l.ownerType}, {u"n"_s, u"东方"_s}});
    return k;
}

// A stored voucher; returns its key.
inline QString insertVoucher(mv::Connection &c, const Ledger &l, const QString &number, const QDate &date,
                             int sequence, const QString &extraColumn = {}, const QVariant &extraValue = {})
{
    const QString key = NewGuidString();
    // Both strings stay without their closing bracket until the exec, so that one more column and
    // its placeholder can be appended. With CustomerKeyID as the extra column, the lists end in
    // "Sequence, CustomerKeyID)" and ":s, :x)".
    QString sql = u"insert into %1 (%2, %3, %4, Sequence"_s.arg(l.header, l.key, l.number, l.date);
    QString values = u"values (:k, :n, :d, :s"_s;
    // Every voucher is stamped 09:30 on its date, so vouchers of one day differ by number and
    // sequence, not by time.
    mv::SqlParams p{{u"k"_s, key}, {u"n"_s, number}, {u"d"_s, QDateTime(date, QTime(9, 30))}, {u"s"_s, sequence}};
    // The column name goes into the SQL as it stands and only its value is bound. With an empty
    // name, extraValue is ignored.
    if (!extraColumn.isEmpty()) {
        sql += u", "_s + extraColumn;
        values += u", :x"_s;
        p.insert(u"x"_s, extraValue);
    }
    c.exec(sql + u") "_s + values + u")"_s, p);
    return key;
}

// A line of a voucher, on a new catalogue item.
inline void insertLine(mv::Connection &c, const Ledger &l, const QString &voucherKey)
{
    // The item is written before the line that refers to it. Each call makes another item, all
    // numbered N1, and another line with Sequence 1, so several lines on one voucher differ only
    // in their keys.
    const QString item = NewGuidString();
    c.exec(u"insert into %1 (%2, ProductNumber, ProductName, ProductModel, Sequence) values (:k, 'N1', :n, 'M', 1)"_s
               .arg(l.itemTable, l.itemKey),
           {{u"k"_s, item}, {u"n"_s, u"螺栓"_s}});
    c.exec(u"insert into %1 (%2, %3, %4, ProductName, Sequence) values (:l, :v, :i, :n, 1)"_s.arg(l.lineTable, l.lineKey,
                                                                                                 l.key, l.itemKey),
           {{u"l"_s, NewGuidString()}, {u"v"_s, voucherKey}, {u"i"_s, item}, {u"n"_s, u"螺栓"_s}});
}

} // namespace mvledger
