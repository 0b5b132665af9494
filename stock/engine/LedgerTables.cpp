/*
 * Turns a short spec of each stock ledger into the table names, column names and SQL texts that
 * the voucher engine works with. TaiZhangTablesList builds the descriptors once through makeTables
 * and keeps them; TaiZhangTablesOf picks one by kind. The SQL methods join those names into
 * statements, and the parameters of headerSql and linesSql carry the name of the key column they
 * filter.
 */
#include "LedgerTables.h"

#include "platform/db/Connection.h"

using namespace Qt::StringLiterals;

namespace {

struct TablesSpec {
    TaiZhangKind kind;
    QString headerTable;
    QString lineTable;
    QString columnStem; // WareHousing, Delivery, RetreatLibrary
    QString prefix;
    bool finished;
};

TaiZhangTables makeTables(const TablesSpec &s)
{
    TaiZhangTables d;
    d.kind = s.kind;
    d.headerTable = s.headerTable;
    d.lineTable = s.lineTable;
    // Cutting the five characters of sal_t and adding KeyID gives the key column:
    // sal_tChengPinDeliveryManage becomes ChengPinDeliveryManageKeyID. A table name in the spec
    // must therefore start with sal_t.
    const QString tablePart = s.headerTable.mid(QStringLiteral("sal_t").size()); // ChengPinDeliveryManage
    d.keyField = tablePart + u"KeyID"_s;
    d.lineKeyField = s.lineTable.mid(QStringLiteral("sal_t").size()) + u"KeyID"_s;
    d.itemKeyField = s.finished ? u"ChengPinInfoKeyID"_s : u"ProductInfoKeyID"_s;
    d.finished = s.finished;
    const QString &c = s.columnStem;
    d.columnStem = c;
    const bool stockIn = c == u"WareHousing"_s;
    d.numberField = c + u"Number"_s;
    d.dateField = c + u"Date"_s;
    d.typeKeyField = c + u"TypeKeyID"_s;
    d.typeNameField = c + u"TypeName"_s;
    // Built from the stem alone, so the raw and finished ledgers of one direction share a type
    // table: both Delivery kinds get sal_tDeliveryType.
    d.typeTable = u"sal_t"_s + c + u"Type"_s;
    d.prefix = s.prefix;
    // The stock-in ledgers name a supplier, which may be left out; the others a department or customer.
    d.partyRequired = !stockIn;
    d.partyKeyField = stockIn ? u"SupplierKeyID"_s : u"CustomerKeyID"_s;
    d.partyNameField = stockIn ? u"SupplierName"_s : u"CustomerName"_s;
    d.unitPriceField = stockIn ? u"StockUnitPrice"_s : u"SalesUnitPrice"_s;
    d.totalPriceField = stockIn ? u"StockTotalPrice"_s : u"SalesTotalPrice"_s;
    // Raw-material lines and finished stock-in lines start from the product's own row, found by
    // its key alone.
    if (!s.finished || stockIn) {
        d.sourceSql = s.finished ? u"select * from sal_tChengPinInfo where (ChengPinInfoKeyID = :ChengPinInfoKeyID)"_s
                                 : u"select * from sal_tProductInfo where (ProductInfoKeyID = :ProductInfoKeyID)"_s;
    } else {
        // A machine without a factory number is found by the empty text, whether stored empty or null.
        const bool stock = c == u"Delivery"_s;
        // The placeholders must match the names insertLine fills: WareHouseKeyID for Delivery,
        // CustomerKeyID for RetreatLibrary.
        d.sourceSql = (stock ? u"select * from view_StockpileFactoryChengPin"_s : u"select * from view_DeliveryChengPin"_s)
                      + u" where (ChengPinInfoKeyID = :ChengPinInfoKeyID)\n"_s
                      + (stock ? u" AND (WareHouseKeyID = :WareHouseKeyID) \n"_s : u" AND (CustomerKeyID = :CustomerKeyID) \n"_s)
                      + u" AND (COALESCE(FactoryNumber, '') = :FactoryNumber) "_s;
    }
    return d;
}

} // namespace

QString TaiZhangTables::listSql() const
{
    return u"select * from "_s + headerTable + mv::ConnectMain().orderBy({{numberField, false}});
}

QString TaiZhangTables::headerSql() const
{
    return u"select * from "_s + headerTable + u" where "_s + keyField + u" = :"_s + keyField + u" order by Sequence"_s;
}

QString TaiZhangTables::linesSql() const
{
    // The line table carries the header's key column under the same name, so keyField filters here
    // as well.
    return u"select * from "_s + lineTable + u" where "_s + keyField + u" = :"_s + keyField + u" order by Sequence"_s;
}

const QList<TaiZhangTables> &TaiZhangTablesList()
{
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid.
    static const QList<TaiZhangTables> table{
        makeTables({TaiZhangKind::PeiJianRuKu, u"sal_tWareHousingManage"_s, u"sal_tWareHousingProduct"_s,
                    u"WareHousing"_s, u"PJRK-"_s, false}),
        makeTables({TaiZhangKind::PeiJianChuKu, u"sal_tDeliveryManage"_s, u"sal_tDeliveryProduct"_s, u"Delivery"_s,
                    u"PJCK-"_s, false}),
        makeTables({TaiZhangKind::PeiJianTuiKu, u"sal_tRetreatLibraryManage"_s, u"sal_tRetreatLibraryProduct"_s,
                    u"RetreatLibrary"_s, u"PJTK-"_s, false}),
        makeTables({TaiZhangKind::ChengPinRuKu, u"sal_tChengPinWareHousingManage"_s,
                    u"sal_tChengPinWareHousingProduct"_s, u"WareHousing"_s, u"CPRK-"_s, true}),
        makeTables({TaiZhangKind::ChengPinChuKu, u"sal_tChengPinDeliveryManage"_s, u"sal_tChengPinDeliveryProduct"_s,
                    u"Delivery"_s, u"CPCK-"_s, true}),
        makeTables({TaiZhangKind::ChengPinTuiKu, u"sal_tChengPinRetreatLibraryManage"_s,
                    u"sal_tChengPinRetreatLibraryProduct"_s, u"RetreatLibrary"_s, u"CPTK-"_s, true}),
    };
    return table;
}

const TaiZhangTables &TaiZhangTablesOf(TaiZhangKind kind)
{
    for (const TaiZhangTables &d : TaiZhangTablesList()) {
        if (d.kind == kind)
            return d;
    }
    // Reaching this is undefined behaviour, so a new enum value needs its own makeTables entry in
    // the list.
    Q_UNREACHABLE();
}
