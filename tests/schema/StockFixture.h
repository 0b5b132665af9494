/*
 * Runs one fixed list of INSERT statements on whichever connection it is given, then turns query
 * results into text that can be compared between the back ends. The load comes first, in one
 * transaction; after it, a query on a view goes through rows(), which picks the wanted columns by
 * name, spells each cell through normalised() and sorts the finished lines. Two connections loaded
 * this way should give equal lists for the same query. The statement list is the state the
 * functions share, and it does not change after it is built.
 */
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Decimal.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <algorithm>

// One set of vouchers over two warehouses for the stock views: stock-in, stock-out and returns of
// raw materials and finished machines, lines with a null quantity, null and empty factory numbers,
// and stock that goes below zero. Plain SQL that both back ends accept unchanged.
namespace stockfixture {

// The order of the statements matters: warehouses, units, sorts and articles come first, then each
// voucher header before the lines that carry its key. A reference the schema declares between them
// is then met as each statement runs. A new line therefore goes below its header, and a new header
// below the warehouse and customer it names. The keys are written out as literals, so a key used
// twice in one table collides where that table has a key on it, and the list is meant for one load
// per database.
inline const QStringList &statements()
{
    // The figures can be followed by hand. Of P2, warehouse W1 takes in 3.25 (RL3) and a line with
    // no quantity (RL4), then gives out 5 (RO2) and 1 (RO4): 3.25 - 6 = -2.75. Of P1 the same
    // voucher RH1 holds two lines, 10.5 and 2, so a sum has to gather 12.5 from both, while W2 has
    // 4 in and 1 out. Machine B001 comes in once and goes out as 2, which leaves -1. A001 comes
    // in, goes out and is returned, one piece each time.
    static const QStringList sql = {
        // reference rows
        QStringLiteral("INSERT INTO sal_tWareHouse (WareHouseKeyID, WareHouseNumber, WareHouseName, Sequence) VALUES ('W1', '01', '一号库', 1)"),
        QStringLiteral("INSERT INTO sal_tWareHouse (WareHouseKeyID, WareHouseNumber, WareHouseName, Sequence) VALUES ('W2', '02', '二号库', 2)"),
        QStringLiteral("INSERT INTO sal_tExpressCompany (ExpressCompanyKeyID, OwnerType, UnitNum, UnitName, Sequence) VALUES ('S1', 2, 'G01', '红星供应站', 1)"),
        QStringLiteral("INSERT INTO sal_tCustomer (CustomerKeyID, OwnerType, UnitNum, UnitName, Sequence) VALUES ('C1', 1, 'K01', '农机公司', 1)"),
        QStringLiteral("INSERT INTO sal_tCustomer (CustomerKeyID, OwnerType, UnitNum, UnitName, Sequence) VALUES ('C2', 2, 'B01', '装配车间', 2)"),
        QStringLiteral("INSERT INTO sal_tCustomer (CustomerKeyID, OwnerType, UnitNum, UnitName, Sequence) VALUES ('C3', 2, 'B02', '焊接车间', 3)"),
        QStringLiteral("INSERT INTO sal_tProductSort (ProductSortKeyID, ProductSortName, Sequence) VALUES ('PS1', '标准件', 1)"),
        QStringLiteral("INSERT INTO sal_tChengPinSort (ChengPinSortKeyID, ProductSortName, Sequence) VALUES ('CS1', '耕整机械', 1)"),
        QStringLiteral("INSERT INTO sal_tProductInfo (ProductInfoKeyID, ProductSortKeyID, ProductNumber, ProductName, ProductModel, ProductColor, MeasureUnitName, Sequence) "
                       "VALUES ('P1', 'PS1', 'YCL-001', '螺栓', 'M8', '黑', '个', 1)"),
        QStringLiteral("INSERT INTO sal_tProductInfo (ProductInfoKeyID, ProductSortKeyID, ProductNumber, ProductName, ProductModel, MeasureUnitName, Sequence) "
                       "VALUES ('P2', 'PS1', 'YCL-002', '轴承', '6204', '套', 2)"),
        QStringLiteral("INSERT INTO sal_tChengPinInfo (ChengPinInfoKeyID, ChengPinSortKeyID, ProductNumber, ProductName, ProductModel, MatchedPower, EngineNumbei, SubsidyMoney, MeasureUnitName, Sequence) "
                       "VALUES ('F1', 'CS1', 'CP-001', '旋耕机', '1GQN-200', '50马力', 'E-100', 1200.5, '台', 1)"),
        QStringLiteral("INSERT INTO sal_tChengPinInfo (ChengPinInfoKeyID, ChengPinSortKeyID, ProductNumber, ProductName, MeasureUnitName, Sequence) "
                       "VALUES ('F2', 'CS1', 'CP-002', '播种机', '台', 2)"),
        // raw materials: two stock-ins, three stock-outs, one return
        QStringLiteral("INSERT INTO sal_tWareHousingManage (WareHousingManageKeyID, WareHousingNumber, WareHousingDate, SupplierKeyID, SupplierName, WareHouseKeyID, WareHouseName, Sequence) "
                       "VALUES ('RH1', 'RK-2024-03-001', '2024-03-05 10:20:30', 'S1', '红星供应站', 'W1', '一号库', 1)"),
        QStringLiteral("INSERT INTO sal_tWareHousingManage (WareHousingManageKeyID, WareHousingNumber, WareHousingDate, WareHouseKeyID, WareHouseName, Sequence) "
                       "VALUES ('RH2', 'RK-2024-03-002', '2024-03-06 09:00:00', 'W2', '二号库', 2)"),
        QStringLiteral("INSERT INTO sal_tWareHousingProduct (WareHousingProductKeyID, WareHousingManageKeyID, ProductInfoKeyID, ProductAmount, StockUnitPrice, StockTotalPrice, Sequence) VALUES ('RL1', 'RH1', 'P1', 10.5, 2, 21, 1)"),
        QStringLiteral("INSERT INTO sal_tWareHousingProduct (WareHousingProductKeyID, WareHousingManageKeyID, ProductInfoKeyID, ProductAmount, StockUnitPrice, StockTotalPrice, Sequence) VALUES ('RL2', 'RH1', 'P1', 2, 2, 4, 2)"),
        QStringLiteral("INSERT INTO sal_tWareHousingProduct (WareHousingProductKeyID, WareHousingManageKeyID, ProductInfoKeyID, ProductAmount, StockUnitPrice, StockTotalPrice, Sequence) VALUES ('RL3', 'RH1', 'P2', 3.25, 2, 6.5, 3)"),
        QStringLiteral("INSERT INTO sal_tWareHousingProduct (WareHousingProductKeyID, WareHousingManageKeyID, ProductInfoKeyID, Sequence) VALUES ('RL4', 'RH1', 'P2', 4)"),
        QStringLiteral("INSERT INTO sal_tWareHousingProduct (WareHousingProductKeyID, WareHousingManageKeyID, ProductInfoKeyID, ProductAmount, StockUnitPrice, StockTotalPrice, Sequence) VALUES ('RL5', 'RH2', 'P1', 4, 2, 8, 5)"),
        QStringLiteral("INSERT INTO sal_tDeliveryManage (DeliveryManageKeyID, DeliveryNumber, DeliveryDate, CustomerKeyID, CustomerName, WareHouseKeyID, WareHouseName, Sequence) "
                       "VALUES ('RD1', 'CK-2024-03-001', '2024-03-07 08:00:00', 'C2', '装配车间', 'W1', '一号库', 1)"),
        QStringLiteral("INSERT INTO sal_tDeliveryManage (DeliveryManageKeyID, DeliveryNumber, DeliveryDate, CustomerKeyID, CustomerName, WareHouseKeyID, WareHouseName, Sequence) "
                       "VALUES ('RD2', 'CK-2024-03-002', '2024-03-07 09:00:00', 'C2', '装配车间', 'W2', '二号库', 2)"),
        QStringLiteral("INSERT INTO sal_tDeliveryManage (DeliveryManageKeyID, DeliveryNumber, DeliveryDate, CustomerKeyID, CustomerName, WareHouseKeyID, WareHouseName, Sequence) "
                       "VALUES ('RD3', 'CK-2024-03-003', '2024-03-08 09:00:00', 'C3', '焊接车间', 'W1', '一号库', 3)"),
        QStringLiteral("INSERT INTO sal_tDeliveryProduct (DeliveryProductKeyID, DeliveryManageKeyID, ProductInfoKeyID, ProductAmount, Sequence) VALUES ('RO1', 'RD1', 'P1', 5, 1)"),
        QStringLiteral("INSERT INTO sal_tDeliveryProduct (DeliveryProductKeyID, DeliveryManageKeyID, ProductInfoKeyID, ProductAmount, Sequence) VALUES ('RO2', 'RD1', 'P2', 5, 2)"),
        QStringLiteral("INSERT INTO sal_tDeliveryProduct (DeliveryProductKeyID, DeliveryManageKeyID, ProductInfoKeyID, ProductAmount, Sequence) VALUES ('RO3', 'RD2', 'P1', 1, 3)"),
        QStringLiteral("INSERT INTO sal_tDeliveryProduct (DeliveryProductKeyID, DeliveryManageKeyID, ProductInfoKeyID, ProductAmount, Sequence) VALUES ('RO4', 'RD3', 'P2', 1, 4)"),
        QStringLiteral("INSERT INTO sal_tRetreatLibraryManage (RetreatLibraryManageKeyID, RetreatLibraryNumber, RetreatLibraryDate, CustomerKeyID, CustomerName, WareHouseKeyID, WareHouseName, Sequence) "
                       "VALUES ('RR1', 'TK-2024-03-001', '2024-03-09 09:00:00', 'C2', '装配车间', 'W1', '一号库', 1)"),
        QStringLiteral("INSERT INTO sal_tRetreatLibraryProduct (RetreatLibraryProductKeyID, RetreatLibraryManageKeyID, ProductInfoKeyID, ProductAmount, Sequence) VALUES ('RT1', 'RR1', 'P1', 0.5, 1)"),
        // finished machines
        QStringLiteral("INSERT INTO sal_tChengPinWareHousingManage (ChengPinWareHousingManageKeyID, WareHousingNumber, WareHousingDate, WareHouseKeyID, WareHouseName, Sequence) "
                       "VALUES ('FH1', 'CPRK-2024-03-001', '2024-03-05 11:00:00', 'W1', '一号库', 1)"),
        QStringLiteral("INSERT INTO sal_tChengPinWareHousingManage (ChengPinWareHousingManageKeyID, WareHousingNumber, WareHousingDate, WareHouseKeyID, WareHouseName, Sequence) "
                       "VALUES ('FH2', 'CPRK-2024-03-002', '2024-03-05 12:00:00', 'W2', '二号库', 2)"),
        QStringLiteral("INSERT INTO sal_tChengPinWareHousingProduct (ChengPinWareHousingProductKeyID, ChengPinWareHousingManageKeyID, ChengPinInfoKeyID, FactoryNumber, ProductAmount, Sequence) VALUES ('FL1', 'FH1', 'F1', 'A001', 1, 1)"),
        QStringLiteral("INSERT INTO sal_tChengPinWareHousingProduct (ChengPinWareHousingProductKeyID, ChengPinWareHousingManageKeyID, ChengPinInfoKeyID, FactoryNumber, ProductAmount, Sequence) VALUES ('FL2', 'FH1', 'F1', 'A002', 1, 2)"),
        QStringLiteral("INSERT INTO sal_tChengPinWareHousingProduct (ChengPinWareHousingProductKeyID, ChengPinWareHousingManageKeyID, ChengPinInfoKeyID, FactoryNumber, ProductAmount, Sequence) VALUES ('FL3', 'FH1', 'F1', NULL, 1, 3)"),
        QStringLiteral("INSERT INTO sal_tChengPinWareHousingProduct (ChengPinWareHousingProductKeyID, ChengPinWareHousingManageKeyID, ChengPinInfoKeyID, FactoryNumber, ProductAmount, Sequence) VALUES ('FL4', 'FH1', 'F1', '', 1, 4)"),
        QStringLiteral("INSERT INTO sal_tChengPinWareHousingProduct (ChengPinWareHousingProductKeyID, ChengPinWareHousingManageKeyID, ChengPinInfoKeyID, FactoryNumber, ProductAmount, Sequence) VALUES ('FL5', 'FH1', 'F2', 'B001', 1, 5)"),
        QStringLiteral("INSERT INTO sal_tChengPinWareHousingProduct (ChengPinWareHousingProductKeyID, ChengPinWareHousingManageKeyID, ChengPinInfoKeyID, FactoryNumber, ProductAmount, Sequence) VALUES ('FL6', 'FH2', 'F1', 'A003', 1, 6)"),
        QStringLiteral("INSERT INTO sal_tChengPinDeliveryManage (ChengPinDeliveryManageKeyID, DeliveryNumber, DeliveryDate, CustomerKeyID, CustomerName, WareHouseKeyID, WareHouseName, Sequence) "
                       "VALUES ('FD1', 'CPCK-2024-03-001', '2024-03-10 08:00:00', 'C1', '农机公司', 'W1', '一号库', 1)"),
        QStringLiteral("INSERT INTO sal_tChengPinDeliveryProduct (ChengPinDeliveryProductKeyID, ChengPinDeliveryManageKeyID, ChengPinInfoKeyID, FactoryNumber, ProductAmount, Sequence) VALUES ('FO1', 'FD1', 'F1', 'A001', 1, 1)"),
        QStringLiteral("INSERT INTO sal_tChengPinDeliveryProduct (ChengPinDeliveryProductKeyID, ChengPinDeliveryManageKeyID, ChengPinInfoKeyID, FactoryNumber, ProductAmount, Sequence) VALUES ('FO2', 'FD1', 'F1', NULL, 1, 2)"),
        QStringLiteral("INSERT INTO sal_tChengPinDeliveryProduct (ChengPinDeliveryProductKeyID, ChengPinDeliveryManageKeyID, ChengPinInfoKeyID, FactoryNumber, ProductAmount, Sequence) VALUES ('FO3', 'FD1', 'F2', 'B001', 2, 3)"),
        QStringLiteral("INSERT INTO sal_tChengPinRetreatLibraryManage (ChengPinRetreatLibraryManageKeyID, RetreatLibraryNumber, RetreatLibraryDate, CustomerKeyID, CustomerName, WareHouseKeyID, WareHouseName, Sequence) "
                       "VALUES ('FR1', 'CPTK-2024-03-001', '2024-03-11 08:00:00', 'C1', '农机公司', 'W1', '一号库', 1)"),
        QStringLiteral("INSERT INTO sal_tChengPinRetreatLibraryProduct (ChengPinRetreatLibraryProductKeyID, ChengPinRetreatLibraryManageKeyID, ChengPinInfoKeyID, FactoryNumber, ProductAmount, Sequence) VALUES ('FT1', 'FR1', 'F1', 'A001', 1, 1)"),
    };
    // The list is static, so it is built on the first call and the reference stays valid until the
    // program ends. Callers walk it without a copy, and both back ends receive the very same text.
    return sql;
}

// Expects a database that already has the schema, with none of the fixture's keys in it. The
// statements run in list order on the caller's connection.
inline void load(mv::Connection &c)
{
    // One transaction spans all the inserts, so the commit is reached only after the last
    // statement has returned. An exception on the way leaves the function before that commit.
    mv::Transaction t(c);
    for (const QString &s : statements())
        c.exec(s);
    // Without this call the rows would not be committed, and the views would have nothing lasting
    // to read.
    t.commit();
}

// Columns whose values are decimals; compared by value, since the back ends spell them differently.
inline bool isDecimalColumn(const QString &lowerName)
{
    // The tests are case-sensitive, so the name has to arrive in lower case: "productamount" and
    // "stocktotalprice" match, "ProductAmount" does not. The first two tests look at the ending
    // and so cover a whole family of columns; the subsidy is matched by its full name. A view
    // column with a new decimal figure needs a matching name here, or it is compared by the
    // driver's own spelling.
    return lowerName.endsWith(u"amount") || lowerName.endsWith(u"totalprice") || lowerName == u"subsidymoney";
}

// A value as text that is the same on both back ends: decimals by value, null apart from empty.
inline QString normalised(const QString &lowerName, const QVariant &v)
{
    // Null has to be caught before the conversion, because QVariant::toString() gives an empty
    // string for it. Lines FL3 (null factory number) and FL4 (empty one) would otherwise look the
    // same, and a back end that mixed them up would pass.
    if (v.isNull())
        return QStringLiteral("<null>");
    // Going through mv::Decimal makes the spelling come from one type and not from the database
    // driver, which may hand over text, a double or a padded number for the same quantity.
    if (isDecimalColumn(lowerName))
        return mv::Decimal::fromVariant(v).toString();
    // What is left is compared in the driver's own text, so such a column has to read the same
    // from both back ends.
    return v.toString();
}

// Every row of a query as "column=value|..." with the columns in the order of `columns`
// (lower-case names); the rows sorted, so that the back ends' orders do not matter.
inline QStringList rows(mv::Connection &c, const QString &sql, const QStringList &columns, const mv::SqlParams &params = {})
{
    // The parameters are bound by the connection; the default is an empty set for queries without
    // placeholders, such as a plain select on a view.
    QSqlQuery q = c.run(sql, params);
    QStringList out;
    while (q.next()) {
        const QSqlRecord r = q.record();
        QStringList cells;
        // The caller's list decides which cells appear and in what order, not the query, so
        // columns of the result that are not asked for are left out.
        for (const QString &col : columns) {
            // A figure's exact text, where the view gives one beside its number, as the program reads it.
            int i = -1, exact = -1;
            // Columns are found by name, ignoring case, because PostgreSQL folds unquoted names to
            // lower case while SQLite keeps the spelling of the schema. The loop runs to the end
            // without a break, as the plain column and its exact companion can stand anywhere in
            // the record.
            for (int k = 0; k < r.count(); ++k) {
                if (r.fieldName(k).compare(col, Qt::CaseInsensitive) == 0)
                    i = k;
                // For "productamount" this looks for "productamount_exact", in any case.
                if (r.fieldName(k).compare(col + QStringLiteral("_Exact"), Qt::CaseInsensitive) == 0)
                    exact = k;
            }
            // The exact text wins only where it has a value. If it is null, the plain column is
            // used, so a figure that is null in both still comes out as "<null>".
            if (exact >= 0 && !q.value(exact).isNull())
                i = exact;
            // An absent column becomes a visible "<missing>" cell and not an error, so the
            // difference shows up in the compared lists. The requested name, not that of the
            // column read, chooses the decimal path: a name ending in "_exact" would fail
            // isDecimalColumn().
            cells << (i < 0 ? QStringLiteral("<missing>") : normalised(col.toLower(), q.value(i)));
        }
        out << cells.join(u'|');
    }
    // Equal rows are kept, not merged, so a view that returns a row twice on one side still gives
    // lists of different length.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace stockfixture
