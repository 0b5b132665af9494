#pragma once

#include <QList>
#include <QString>

// The six stock ledgers.
enum class TaiZhangKind { PeiJianRuKu, PeiJianChuKu, PeiJianTuiKu, ChengPinRuKu, ChengPinChuKu, ChengPinTuiKu };

// Where one ledger keeps its vouchers and lines, and how it numbers them: what the voucher engine
// reads and writes. The window's editors, lists, messages and pickers are in LedgerDescriptors.h.
struct TaiZhangTables {
    TaiZhangKind kind;
    QString columnStem;     // WareHousing, Delivery, RetreatLibrary: the columns' common start
    QString headerTable;    // {H}
    QString keyField;       // {K}
    QString numberField;    // {N}
    QString dateField;      // {D}
    QString typeKeyField;   // {T}
    QString typeNameField;  // {TN}
    QString typeTable;
    QString prefix;
    bool partyRequired = false;
    QString partyKeyField;  // {P}
    QString partyNameField; // {PN}
    QString lineTable;
    QString lineKeyField;
    QString itemKeyField;
    bool finished = false;        // finished products rather than raw materials
    QString unitPriceField;       // StockUnitPrice or SalesUnitPrice
    QString totalPriceField;      // StockTotalPrice or SalesTotalPrice
    QString sourceSql;            // the source row of a new line

    QString listSql() const;    // the whole list, by number descending
    QString headerSql() const;  // one stored header by key
    QString linesSql() const;   // the lines of one header
    // Lines come from the stock of the warehouse or the deliveries to the party, one per machine.
    bool linesFromStock() const { return partyRequired; }
    bool linesPerMachine() const { return finished && partyRequired; }
};

const QList<TaiZhangTables> &TaiZhangTablesList();
const TaiZhangTables &TaiZhangTablesOf(TaiZhangKind kind);
