// The balances behind the stock and delivery views: after any mix of voucher writes each view
// holds exactly the sums of the lines; a database made before the balances gets them, filled,
// when it is opened; writers of the same item on PostgreSQL do not stop each other.

#include "StockFixture.h"
#include "app/Sys_Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Decimal.h"
#include "schema/StockBalances.h"
#include "support/TestSupport.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>
#include <QtTest>
#include <array>
#include <thread>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// The six ledgers as the views see them.
struct Ledger {
    // These names go into the SQL text through arg(), since identifiers cannot be bound. headerKey
    // has to name a column of both tables, because the header and its lines are joined on it.
    QString header, headerKey, line, lineKey, itemKey;
    // Selects the item table and its key, and decides which extra columns a line has:
    // FactoryNumber when true, StockTotalPrice when false and the kind is 0.
    bool finished;
    int kind; // 0 stock-in, 1 stock-out, 2 return
    // Whether the header has a CustomerKeyID. Where it is false, Mix writes no party and the
    // delivery views take nothing from the ledger.
    bool party;
};

// The order matters within a Mix: it keeps its voucher and line keys in lists that run parallel to
// this one and picks a ledger by index.
const QList<Ledger> &ledgers()
{
    static const QList<Ledger> l = {
        {u"sal_tWareHousingManage"_s, u"WareHousingManageKeyID"_s, u"sal_tWareHousingProduct"_s, u"WareHousingProductKeyID"_s, u"ProductInfoKeyID"_s, false, 0, false},
        {u"sal_tDeliveryManage"_s, u"DeliveryManageKeyID"_s, u"sal_tDeliveryProduct"_s, u"DeliveryProductKeyID"_s, u"ProductInfoKeyID"_s, false, 1, true},
        {u"sal_tRetreatLibraryManage"_s, u"RetreatLibraryManageKeyID"_s, u"sal_tRetreatLibraryProduct"_s, u"RetreatLibraryProductKeyID"_s, u"ProductInfoKeyID"_s, false, 2, true},
        {u"sal_tChengPinWareHousingManage"_s, u"ChengPinWareHousingManageKeyID"_s, u"sal_tChengPinWareHousingProduct"_s, u"ChengPinWareHousingProductKeyID"_s, u"ChengPinInfoKeyID"_s, true, 0, false},
        {u"sal_tChengPinDeliveryManage"_s, u"ChengPinDeliveryManageKeyID"_s, u"sal_tChengPinDeliveryProduct"_s, u"ChengPinDeliveryProductKeyID"_s, u"ChengPinInfoKeyID"_s, true, 1, true},
        {u"sal_tChengPinRetreatLibraryManage"_s, u"ChengPinRetreatLibraryManageKeyID"_s, u"sal_tChengPinRetreatLibraryProduct"_s, u"ChengPinRetreatLibraryProductKeyID"_s, u"ChengPinInfoKeyID"_s, true, 2, true},
    };
    return l;
}

// A view and the lines it sums: `lines` gives one row per line with the view's keys, the line's
// quantities a0 (in), a1 (out), a2 (returned) and p (value in) as stored, and the names.
struct ViewCheck {
    QString view;
    // Joined in this order they form the text of a compared row, both in checkViews and in
    // expectedRows; a change of order in one place has to be made in the other.
    QStringList keys, figures, names;
    // expectedRows reads the columns by position: with k keys, the keys are at 0 to k-1, the four
    // quantities at k to k+3 and the names from k+4 on.
    QString lines;
    bool deliveries = false; // StockpileProductAmount is what was delivered, not what is on hand
};

// What a figure of the views is made of: in, out, returned, value in, on hand.
enum Figure { In, Out, Returned, Value, OnHand };

// The first four values of Figure are also indexes into the sums array of expectedRows, so they
// must stay in the order a0, a1, a2, p. OnHand has no slot there and is calculated from the
// others.
const QMap<QString, Figure> &figureOf()
{
    static const QMap<QString, Figure> f = {{u"WareHousingProductAmount"_s, In}, {u"DeliveryProductAmount"_s, Out},
                                            {u"RetreatLibraryProductAmount"_s, Returned}, {u"WareHousingStockTotalPrice"_s, Value},
                                            {u"StockpileProductAmount"_s, OnHand}};
    return f;
}

// Builds each check from the ledger table instead of from the views' own SQL, so that an error in
// a view or a trigger cannot repeat itself in the expected rows.
QList<ViewCheck> viewChecks()
{
    // keys: "expression AS name" over the line l and the header h
    const auto movements = [&](bool finished, const QStringList &keys, bool deliveriesOnly) {
        QStringList parts;
        for (const Ledger &l : ledgers()) {
            // Raw material and machines never meet in one view. A delivery view leaves out returns
            // as well as receipts, so goods that come back do not lower what was delivered.
            if (l.finished != finished || (deliveriesOnly && l.kind != 1))
                continue;
            QStringList cols = keys;
            // The quantity goes into the column of its kind and the others get 0: a stock-out line
            // of 5 gives a0 = 0, a1 = 5, a2 = 0. A null quantity counts as 0 but its row stays, so
            // an item with nothing but null lines is still expected, with zeros.
            for (int k = 0; k < 3; ++k)
                cols << (k == l.kind ? u"COALESCE(l.ProductAmount, 0)"_s : u"0"_s) + u" AS a%1"_s.arg(k);
            cols << (!finished && l.kind == 0 ? u"COALESCE(l.StockTotalPrice, 0)"_s : u"0"_s) + u" AS p"_s;
            // The inner join drops a line that has no header, and with it no warehouse or party.
            // The arg() with several strings fills the places in one pass, so inserted text is not
            // searched for markers again.
            parts << u"SELECT %1 FROM %2 h JOIN %3 l ON l.%4 = h.%4"_s.arg(cols.join(u", "_s), l.header, l.line, l.headerKey);
        }
        // UNION ALL, because two lines of the same item, warehouse and quantity are two movements;
        // a plain UNION would merge them and count the quantity once.
        return parts.join(u" UNION ALL "_s);
    };
    // One row per item, the second key (warehouse or party, or none) and, for machines, the
    // factory number; the names of the second key and of the item beside it.
    const auto check = [&](const QString &view, bool finished, const QString &second, bool factory, bool deliveriesOnly,
                           const QStringList &figures) {
        const QString item = finished ? u"ChengPinInfoKeyID"_s : u"ProductInfoKeyID"_s;
        ViewCheck v;
        v.view = view;
        v.figures = figures;
        v.deliveries = deliveriesOnly;
        QStringList keys{u"l.%1 AS %1"_s.arg(item)};
        v.keys = QStringList{item};
        // A left join, so that lines with a null item key keep their row and show null names. An
        // empty key is different: it finds the reference row whose key is ''.
        QString joins = u"LEFT JOIN %1 c ON c.%2 = m.%2"_s.arg(finished ? u"sal_tChengPinInfo"_s : u"sal_tProductInfo"_s, item);
        // in the order of v.names
        QStringList names;
        if (!second.isEmpty()) {
            // The warehouse or party comes from the header. One change to a voucher therefore
            // moves the quantities of its lines to another row of the view.
            keys << u"h.%1 AS %1"_s.arg(second);
            v.keys << second;
            const bool warehouse = second == u"WareHouseKeyID"_s;
            joins += warehouse ? u" LEFT JOIN sal_tWareHouse w ON w.WareHouseKeyID = m.WareHouseKeyID"_s
                               : u" LEFT JOIN sal_tCustomer w ON w.CustomerKeyID = m.CustomerKeyID"_s;
            names << (warehouse ? u"w.WareHouseName"_s : u"w.UnitName AS CustomerName"_s);
            v.names << (warehouse ? u"WareHouseName"_s : u"CustomerName"_s);
        }
        names << u"c.ProductNumber"_s;
        v.names << u"ProductNumber"_s;
        if (factory) {
            // A null factory number and an empty one are the same group, unlike the item,
            // warehouse and party keys, where null and '' stay two separate rows.
            keys << u"COALESCE(l.FactoryNumber, '') AS FactoryNumber"_s;
            v.keys << u"FactoryNumber"_s;
        }
        QStringList m;
        for (const QString &k : std::as_const(v.keys))
            m << u"m."_s + k;
        // The outer select keeps one row per line and does no summing; the adding is left to
        // expectedRows, which does it in Decimal and not in the number types of the database.
        v.lines = u"SELECT %1, m.a0, m.a1, m.a2, m.p, %2 FROM (%3) m %4"_s.arg(m.join(u", "_s), names.join(u", "_s),
                                                                              movements(finished, keys, deliveriesOnly), joins);
        return v;
    };
    const QStringList stock{u"WareHousingProductAmount"_s, u"DeliveryProductAmount"_s, u"RetreatLibraryProductAmount"_s,
                            u"StockpileProductAmount"_s};
    QStringList rawStock = stock;
    rawStock.insert(3, u"WareHousingStockTotalPrice"_s);
    const QStringList delivered{u"StockpileProductAmount"_s};
    // The two machine stock views differ in the factory number alone: the first has a row per
    // number, the second adds the numbers together. The last view has no second key, so it totals
    // an item over its warehouses.
    return {check(u"view_StockpileProductInfo"_s, false, u"WareHouseKeyID"_s, false, false, rawStock),
            check(u"view_StockpileFactoryChengPin"_s, true, u"WareHouseKeyID"_s, true, false, stock),
            check(u"view_StockpileChengPinInfo"_s, true, u"WareHouseKeyID"_s, false, false, stock),
            check(u"view_DeliveryProduct"_s, false, u"CustomerKeyID"_s, false, true, delivered),
            check(u"view_DeliveryChengPin"_s, true, u"CustomerKeyID"_s, true, true, delivered),
            check(u"view_StockpileProduct"_s, false, QString(), false, false, stock)};
}

// The rows a view must hold, summed exactly from the lines as stored, in the form of
// stockfixture::rows over the keys, the figures and the names.
QStringList expectedRows(mv::Connection &c, const ViewCheck &v)
{
    // Makes null visible. QVariant::toString gives an empty text for null, which would put null
    // keys and '' keys into one sum and hide a view that mixes them up.
    const auto cell = [](const QVariant &x) { return x.isNull() ? u"<null>"_s : x.toString(); };
    QMap<QString, std::array<mv::Decimal, 4>> sums;
    QMap<QString, QStringList> names;
    QSqlQuery q = c.run(v.lines);
    const int k = int(v.keys.size());
    while (q.next()) {
        QStringList key;
        for (int i = 0; i < k; ++i)
            key << cell(q.value(i));
        QStringList n;
        for (int i = 0; i < v.names.size(); ++i)
            n << cell(q.value(k + 4 + i));
        // The id serves to group the lines; the cells themselves are kept in names, so nothing has
        // to be split at the bars again. The item and warehouse names are part of it, but they
        // follow from the keys and do not divide a group.
        const QString id = key.join(u'|') + u'|' + n.join(u'|');
        names[id] = key + n;
        std::array<mv::Decimal, 4> &s = sums[id];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            // An unreadable quantity gives a warning and the loop goes on, so look for that
            // warning first when a comparison fails after it.
            s[i] += mv::Decimal::fromVariant(q.value(k + i), &ok);
            if (!ok)
                qWarning("unreadable quantity %s", qPrintable(q.value(k + i).toString()));
        }
    }
    QStringList out;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        const std::array<mv::Decimal, 4> &s = it.value();
        QStringList cells = names[it.key()].mid(0, k);
        for (const QString &f : v.figures) {
            // A delivery view calls its figure StockpileProductAmount too, and figureOf would make
            // that the stock on hand. For those views the sum of the stock-out lines is taken
            // instead.
            const Figure fig = v.deliveries ? Out : figureOf().value(f);
            // With 10 in, 4 out and 1 returned, the stock on hand is 10 - 4 + 1 = 7. It may fall
            // below zero, as the random lines are not held to what is in stock.
            cells << (fig == OnHand ? s[In] - s[Out] + s[Returned] : s[fig]).toString();
        }
        cells << names[it.key()].mid(k);
        out << cells.join(u'|');
    }
    // The map is ordered by keys and names, while the finished text has the figures between them.
    // checkViews compares whole lists, so the rows must be in the same order as those of
    // stockfixture::rows.
    std::sort(out.begin(), out.end());
    return out;
}

// Reference rows of every kind, with empty keys beside the real ones.
const QStringList &referenceRows()
{
    // The rows with the key '' let an empty key find a name while a null key finds none, so a view
    // that treats the two alike shows the wrong name and fails.
    static const QStringList sql = {
        u"INSERT INTO sal_tWareHouse (WareHouseKeyID, WareHouseNumber, WareHouseName, Sequence) VALUES ('W1', '01', '一号库', 1)"_s,
        u"INSERT INTO sal_tWareHouse (WareHouseKeyID, WareHouseNumber, WareHouseName, Sequence) VALUES ('W2', '02', '二号库', 2)"_s,
        u"INSERT INTO sal_tWareHouse (WareHouseKeyID, WareHouseNumber, WareHouseName, Sequence) VALUES ('', '00', '空键库', 3)"_s,
        u"INSERT INTO sal_tCustomer (CustomerKeyID, OwnerType, UnitNum, UnitName, Sequence) VALUES ('C1', 1, 'K01', '农机公司', 1)"_s,
        u"INSERT INTO sal_tCustomer (CustomerKeyID, OwnerType, UnitNum, UnitName, Sequence) VALUES ('C2', 2, 'B01', '装配车间', 2)"_s,
        u"INSERT INTO sal_tCustomer (CustomerKeyID, OwnerType, UnitNum, UnitName, Sequence) VALUES ('', 2, 'B00', '空键车间', 3)"_s,
        u"INSERT INTO sal_tProductInfo (ProductInfoKeyID, ProductNumber, ProductName, Sequence) VALUES ('P1', 'YCL-001', '螺栓', 1)"_s,
        u"INSERT INTO sal_tProductInfo (ProductInfoKeyID, ProductNumber, ProductName, Sequence) VALUES ('P2', 'YCL-002', '轴承', 2)"_s,
        u"INSERT INTO sal_tProductInfo (ProductInfoKeyID, ProductNumber, ProductName, Sequence) VALUES ('', 'YCL-000', '空键料', 3)"_s,
        u"INSERT INTO sal_tChengPinInfo (ChengPinInfoKeyID, ProductNumber, ProductName, Sequence) VALUES ('F1', 'CP-001', '旋耕机', 1)"_s,
        u"INSERT INTO sal_tChengPinInfo (ChengPinInfoKeyID, ProductNumber, ProductName, Sequence) VALUES ('F2', 'CP-002', '播种机', 2)"_s,
        u"INSERT INTO sal_tChengPinInfo (ChengPinInfoKeyID, ProductNumber, ProductName, Sequence) VALUES ('', 'CP-000', '空键机', 3)"_s,
    };
    return sql;
}

// Writes a seeded random mix of vouchers and lines: new vouchers, lines added, edited (quantity,
// value, item, factory number, voucher), deleted, and vouchers whose warehouse or party changes
// (to and from null) or that are deleted with their lines.
class Mix {
public:
    // One list of keys per ledger is made at once, since step() indexes them without checking. The
    // seed settles the choices, but the keys are new UUIDs in each run, so a repeated failure
    // names other keys.
    Mix(mv::Connection &c, quint32 seed) : c_(c), rng_(seed), headers_(ledgers().size()), lines_(ledgers().size()) {}

    void step()
    {
        // The number falls into bands: below 10 a new voucher, below 45 a new line, then the edits
        // and deletions. A band that does not suit the ledger falls to the next one that does: 58
        // on a stock-out ledger changes the item, 86 on a ledger without a party deletes a line.
        const int op = int(rng_.bounded(100));
        const int li = int(rng_.bounded(qsizetype(ledgers().size())));
        const Ledger &l = ledgers()[li];
        QStringList &hs = headers_[li];
        QStringList &ls = lines_[li];
        // With no voucher there is nothing to hang a line on, and with no line nothing to edit.
        // These two returns also make sure that the random picks below have a list that is not
        // empty.
        if (hs.isEmpty() || op < 10)
            return newVoucher(l, hs);
        if (ls.isEmpty() || op < 45)
            return newLine(l, hs, ls);
        // Copies and not references, because the keys are still used while entries are taken out
        // of the lists. The voucher is picked on its own and need not be the one the line belongs
        // to.
        const QString line = ls[rng_.bounded(ls.size())];
        const QString header = hs[rng_.bounded(hs.size())];
        // The column name becomes part of the SQL and the value is bound, so that null, '' and the
        // exact decimals reach the database as they are.
        const auto setLine = [&](const QString &col, const QVariant &v) {
            c_.exec(u"UPDATE %1 SET %2 = :v WHERE %3 = :k"_s.arg(l.line, col, l.lineKey), {{u"v"_s, v}, {u"k"_s, line}});
        };
        if (op < 57)
            setLine(u"ProductAmount"_s, amount());
        else if (op < 61 && !l.finished && l.kind == 0)
            setLine(u"StockTotalPrice"_s, amount());
        else if (op < 67)
            setLine(l.itemKey, item(l));
        else if (op < 72 && l.finished)
            setLine(u"FactoryNumber"_s, factoryNumber());
        else if (op < 76)
            setLine(l.headerKey, header);
        else if (op < 84)
            c_.exec(u"UPDATE %1 SET WareHouseKeyID = :v WHERE %2 = :k"_s.arg(l.header, l.headerKey), {{u"v"_s, warehouse()}, {u"k"_s, header}});
        else if (op < 90 && l.party)
            c_.exec(u"UPDATE %1 SET CustomerKeyID = :v WHERE %2 = :k"_s.arg(l.header, l.headerKey), {{u"v"_s, party()}, {u"k"_s, header}});
        else if (op < 96) {
            // The row goes first and the remembered key after it. The lists have to match the
            // tables, or a later step would update a row that is gone and test nothing.
            c_.exec(u"DELETE FROM %1 WHERE %2 = :k"_s.arg(l.line, l.lineKey), {{u"k"_s, line}});
            ls.removeOne(line);
        } else {
            // A voucher goes as the ledger lets it: its lines first, then the header.
            mv::Transaction t(c_);
            // The database is asked which lines the voucher has now, because an earlier step may
            // have moved lines between vouchers and the lists do not record which voucher a line
            // is in. It has to be read before the delete.
            QSqlQuery q = c_.run(u"SELECT %1 FROM %2 WHERE %3 = :k"_s.arg(l.lineKey, l.line, l.headerKey), {{u"k"_s, header}});
            while (q.next())
                ls.removeOne(q.value(0).toString());
            c_.exec(u"DELETE FROM %1 WHERE %2 = :k"_s.arg(l.line, l.headerKey), {{u"k"_s, header}});
            c_.exec(u"DELETE FROM %1 WHERE %2 = :k"_s.arg(l.header, l.headerKey), {{u"k"_s, header}});
            t.commit();
            hs.removeOne(header);
        }
    }

private:
    QString key() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }
    QVariant pick(const QStringList &values)
    {
        // One more than the number of values, the extra place standing for null: with three values
        // each of them and null come up one time in four.
        const qsizetype i = rng_.bounded(values.size() + 1);
        return i == values.size() ? QVariant() : QVariant(values[i]);
    }
    QVariant warehouse() { return pick({u"W1"_s, u"W2"_s, u""_s}); }
    QVariant party() { return pick({u"C1"_s, u"C2"_s, u""_s}); }
    QVariant item(const Ledger &l) { return l.finished ? pick({u"F1"_s, u"F2"_s, u""_s}) : pick({u"P1"_s, u"P2"_s, u""_s}); }
    QVariant factoryNumber() { return pick({u"A1"_s, u"A2"_s, u""_s}); }
    // Null now and then; otherwise up to six decimals, now and then negative, and now and then
    // at the edge of what a line holds or past what 64-bit millionths hold.
    QVariant amount()
    {
        if (rng_.bounded(10) == 0)
            return {};
        // The largest signed 64-bit number of millionths is 9223372036854.775807, which is in the
        // list. 10000000000000 would be 10^19 millionths and does not fit, so these values are
        // made from text and not from a raw integer.
        static const QStringList large{u"99999999999999.999999"_s, u"-99999999999999.999999"_s, u"10000000000000"_s,
                                       u"5000000000000"_s, u"12345678901.234567"_s, u"1234567890.123456"_s,
                                       u"9223372036854.775807"_s, u"-0.000001"_s};
        if (rng_.bounded(8) == 0)
            return QVariant::fromValue(mv::Decimal::fromString(large[rng_.bounded(large.size())]));
        // Usually 0 to 19.999999. One time in eight 10 is taken off, which gives -10 to 9.999999,
        // so about one of sixteen of these ordinary amounts is below zero.
        const qint64 millionths = qint64(rng_.bounded(20000000)) - (rng_.bounded(8) == 0 ? 10000000 : 0);
        return QVariant::fromValue(mv::Decimal::fromRaw(millionths));
    }

    void newVoucher(const Ledger &l, QStringList &hs)
    {
        const QString k = key();
        mv::SqlParams p{{u"k"_s, k}, {u"w"_s, warehouse()}};
        QString cols = l.headerKey + u", WareHouseKeyID"_s, vals = u":k, :w"_s;
        // Column, placeholder and bound value are added together, so the three stay matched; a
        // stock-in header has no party and gets none of them.
        if (l.party) {
            cols += u", CustomerKeyID"_s;
            vals += u", :c"_s;
            p.insert(u"c"_s, party());
        }
        c_.exec(u"INSERT INTO %1 (%2, Sequence) VALUES (%3, 1)"_s.arg(l.header, cols, vals), p);
        hs << k;
    }

    void newLine(const Ledger &l, const QStringList &hs, QStringList &ls)
    {
        const QString k = key();
        // The header list must not be empty here, which step() sees to. The voucher is any of the
        // ledger's, so lines collect on some vouchers and others stay empty.
        mv::SqlParams p{{u"k"_s, k}, {u"h"_s, hs[rng_.bounded(hs.size())]}, {u"i"_s, item(l)}, {u"a"_s, amount()}};
        QString cols = u"%1, %2, %3, ProductAmount"_s.arg(l.lineKey, l.headerKey, l.itemKey), vals = u":k, :h, :i, :a"_s;
        if (l.finished) {
            cols += u", FactoryNumber"_s;
            vals += u", :f"_s;
            p.insert(u"f"_s, factoryNumber());
        } else if (l.kind == 0) {
            cols += u", StockTotalPrice"_s;
            vals += u", :t"_s;
            // Drawn separately from the quantity, so a view that took the one column for the other
            // would show a wrong sum.
            p.insert(u"t"_s, amount());
        }
        c_.exec(u"INSERT INTO %1 (%2, Sequence) VALUES (%3, 1)"_s.arg(l.line, cols, vals), p);
        ls << k;
    }

    // Held by reference, so the connection must outlive the mix. olderDatabaseIsFilledWhenOpened
    // closes and reopens the same object and then goes on with the mix it had.
    mv::Connection &c_;
    QRandomGenerator rng_;
    QList<QStringList> headers_, lines_;
};

// Every row of every stock view, all columns, for comparing a database with itself later.
QStringList allViewRows(mv::Connection &c)
{
    QStringList out;
    for (const ViewCheck &v : viewChecks()) {
        // One row is asked for to learn the column names. The record has them even when the view
        // is empty, and this takes in columns that ViewCheck does not list, such as
        // StockpileProductAmount_Exact.
        QSqlQuery q = c.run(u"select * from "_s + v.view + u" LIMIT 1"_s);
        QStringList cols;
        // PostgreSQL folds unquoted names to lower case and SQLite keeps them as written; in lower
        // case the same column list serves both.
        for (int i = 0; i < q.record().count(); ++i)
            cols << q.record().fieldName(i).toLower();
        // Ends the select before the next one runs; on SQLite a statement left open would go on
        // holding its read lock.
        q.finish();
        for (const QString &row : stockfixture::rows(c, u"select * from "_s + v.view, cols))
            out << v.view + u": "_s + row;
    }
    return out;
}

} // namespace

class TestStockBalances : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase_data() { mvtest::addBackendRows(); }
    // Qt Test calls this before each data row as well as each plain test, so no test sees the
    // vouchers of another. The database has to be opened first, because c() goes through db_.
    void init()
    {
        MV_OPEN_TEST_DB(db_);
        mv::Transaction t(c());
        for (const QString &s : referenceRows())
            c().exec(s);
        t.commit();
    }
    void cleanup() { db_.reset(); }

    void viewsEqualTheLines_data();
    void viewsEqualTheLines();
    void olderDatabaseIsFilledWhenOpened();
    void largeQuantitiesAreKeptExactly_data();
    void largeQuantitiesAreKeptExactly();
    void lineBeyondTheColumnIsRefused();
    void writersOfOneItemBothCommit();
    void conflictIsSentOnceMore();
    void twoProgramsSavingVouchersBothSave();

private:
    // Usable between init() and cleanup() alone; outside them db_ is empty.
    mv::Connection &c() { return db_->connection(); }
    // Both directions of EXCEPT between each view and the sums of the lines are empty.
    void checkViews(const QString &when);
    std::unique_ptr<mvtest::TestDb> db_;
};

// QFAIL returns from this method and not from the test that called it. A caller that goes on to
// other work has to look at currentTestFailed(), as viewsEqualTheLines does.
void TestStockBalances::checkViews(const QString &when)
{
    for (const ViewCheck &v : viewChecks()) {
        QStringList columns;
        for (const QString &n : v.keys + v.figures + v.names)
            columns << n.toLower();
        const QStringList shown = stockfixture::rows(c(), u"SELECT * FROM "_s + v.view, columns);
        const QStringList expected = expectedRows(c(), v);
        if (shown == expected)
            continue;
        // The first pass looks for rows the view has and the lines do not give, the second for the
        // reverse. A wrong sum is in both sets, and is reported from the view's side.
        for (const auto &[a, b, where] : {std::tuple{shown, expected, u"the view"_s}, std::tuple{expected, shown, u"the lines"_s}}) {
            for (const QString &row : a) {
                if (!b.contains(row))
                    QFAIL(qPrintable(u"%1, %2: %3 only in %4"_s.arg(when, v.view, row, where)));
            }
        }
        // Reached when each row is found on the other side but not as often: a view that shows a
        // row twice passes both searches, because contains() does not count.
        QFAIL(qPrintable(u"%1, %2: rows differ in number"_s.arg(when, v.view)));
    }
}

void TestStockBalances::viewsEqualTheLines_data()
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : {11u, 2026u, 90017u})
        QTest::addRow("seed %u", seed) << seed;
}

void TestStockBalances::viewsEqualTheLines()
{
    QFETCH(quint32, seed);
    Mix mix(c(), seed);
    for (int i = 1; i <= 600; ++i) {
        mix.step();
        // The check adds up all the lines again, so it is made six times in the 600 steps and not
        // after each one. A failure thus points to one of the last hundred writes.
        if (i % 100 == 0) {
            checkViews(u"after %1 writes"_s.arg(i));
            if (QTest::currentTestFailed())
                return;
        }
    }
    // These three make sure the mix really produced the awkward groups: empty factory numbers,
    // null warehouses and empty party keys. Without them the comparison could pass with none of
    // those cases present.
    QVERIFY(c().scalar(u"select count(*) from view_StockpileFactoryChengPin where FactoryNumber = ''"_s).toInt() > 0);
    QVERIFY(c().scalar(u"select count(*) from view_StockpileProductInfo where WareHouseKeyID is null"_s).toInt() > 0);
    QVERIFY(c().scalar(u"select count(*) from view_DeliveryProduct where CustomerKeyID = ''"_s).toInt() > 0);
}

void TestStockBalances::olderDatabaseIsFilledWhenOpened()
{
    Mix mix(c(), 4711);
    for (int i = 0; i < 400; ++i)
        mix.step();
    const QStringList before = allViewRows(c());
    QVERIFY(before.size() > 20);

    // What a database made before the balances holds: the lines and views of the same names.
    const bool lite = c().backend() == mv::Backend::SQLite;
    mv::dropStockBalances(c());
    {
        mv::Transaction t(c());
        // A view of the right name with other columns, so finding the name must not be enough to
        // take the balances as present. The next view selects from this one, so the fill also
        // meets views that depend on each other.
        c().execRaw(u"CREATE VIEW view_StockpileProductInfo AS SELECT ProductInfoKeyID, SUM(ProductAmount) AS StockpileProductAmount "
                    "FROM sal_tWareHousingProduct GROUP BY ProductInfoKeyID"_s);
        c().execRaw(u"CREATE VIEW view_StockpileProduct AS SELECT * FROM view_StockpileProductInfo"_s);
        t.commit();
    }
    QVERIFY(!mv::hasStockBalances(c()));
    // Triggers left behind would go on writing to balances that are gone. On SQLite the query
    // covers tables and indexes too, on PostgreSQL the triggers.
    QCOMPARE(c().scalar(lite ? u"select count(*) from sqlite_master where name like 'bal%'"_s
                             : u"select count(*) from pg_trigger where tgname like 'bal%'"_s).toInt(), 0);

    // Opened as the program opens its database, through the settings.
    c().close();
    if (!lite)
        QVERIFY(WriteConfig(db_->params().host + u':' + QString::number(db_->params().port), db_->pgDatabase(),
                            db_->params().user, QString()));
    QVERIFY(ConnectDatabase(c()));
    QVERIFY(mv::hasStockBalances(c()));
    // Compared as text over all columns of the views, so the fill has to give the same values as
    // the triggers did line by line, and not merely close ones.
    QCOMPARE(allViewRows(c()), before);
    checkViews(u"after the fill"_s);
    // The result is true when balances were made and false when they were already there. A second
    // call that filled again would mean the work is repeated at each opening.
    QVERIFY(!mv::ensureStockBalances(c()));

    // The triggers came with the fill.
    for (int i = 0; i < 100; ++i)
        mix.step();
    checkViews(u"after writes on the filled balances"_s);
}

void TestStockBalances::largeQuantitiesAreKeptExactly_data()
{
    QTest::addColumn<QStringList>("amounts"); // stock-in lines of one item in one warehouse
    QTest::addColumn<int>("deleted");         // how many of the first lines are deleted again
    QTest::addColumn<QString>("onHand");
    QTest::newRow("past 64-bit millionths") << QStringList{u"10000000000000"_s} << 0 << u"10000000000000"_s;
    QTest::newRow("largest line") << QStringList{u"99999999999999.999999"_s} << 0 << u"99999999999999.999999"_s;
    // The total has fifteen digits before the point, one more than a single line may have, so a
    // balance needs more room than the column it sums.
    QTest::newRow("two largest lines")
        << QStringList{u"99999999999999.999999"_s, u"99999999999999.999999"_s} << 0 << u"199999999999999.999998"_s;
    // The total goes up to 10000000000001.501 and comes back to 1.501. Near 10^13 neighbouring
    // doubles are about 0.002 apart, so a floating-point balance would lose the 0.001 and not get
    // it back.
    QTest::newRow("large lines deleted again")
        << QStringList{u"5000000000000"_s, u"5000000000000"_s, u"1.5"_s, u"0.001"_s} << 2 << u"1.501"_s;
    QTest::newRow("below zero") << QStringList{u"-99999999999999.999999"_s, u"0.000001"_s} << 0 << u"-99999999999999.999998"_s;
    QTest::newRow("sixteen and seventeen digits")
        << QStringList{u"12345678901.234567"_s, u"1234567890.123456"_s} << 0 << u"13580246791.358023"_s;
}

void TestStockBalances::largeQuantitiesAreKeptExactly()
{
    QFETCH(QStringList, amounts);
    QFETCH(int, deleted);
    QFETCH(QString, onHand);
    c().exec(u"INSERT INTO sal_tWareHousingManage (WareHousingManageKeyID, WareHouseKeyID, Sequence) VALUES ('H1', 'W1', 1)"_s);
    for (int i = 0; i < amounts.size(); ++i)
        c().exec(u"INSERT INTO sal_tWareHousingProduct (WareHousingProductKeyID, WareHousingManageKeyID, ProductInfoKeyID, "
                 "ProductAmount, StockTotalPrice, Sequence) VALUES (:k, 'H1', 'P1', :a, :a, :s)"_s,
                 {{u"k"_s, u"L%1"_s.arg(i)}, {u"a"_s, QVariant::fromValue(mv::Decimal::fromString(amounts[i]))}, {u"s"_s, i}});
    // Deletes from the front, so the lines that remain are amounts.mid(deleted), which the read in
    // Sequence order is compared with.
    for (int i = 0; i < deleted; ++i)
        c().exec(u"DELETE FROM sal_tWareHousingProduct WHERE WareHousingProductKeyID = :k"_s, {{u"k"_s, u"L%1"_s.arg(i)}});

    // What the program reads: the lines as stored, and the stock on hand.
    const auto read = [&](const QString &sql, const QString &field) {
        QStringList out;
        mv::DataSet d;
        d.setSql(sql);
        d.open();
        for (d.first(); !d.eof(); d.next())
            out << d.asDecimal(field).toString();
        return out;
    };
    // Compared as text, so the amounts in the data rows must be written the way Decimal::toString
    // writes them, without extra zeros.
    QCOMPARE(read(u"select ProductAmount from sal_tWareHousingProduct order by Sequence"_s, u"ProductAmount"_s),
             amounts.mid(deleted));
    const QString stock = u"select StockpileProductAmount, StockpileProductAmount_Exact from view_StockpileProductInfo where ProductInfoKeyID = 'P1'"_s;
    const QString total = u"select StockpileProductAmount, StockpileProductAmount_Exact from view_StockpileProduct where ProductInfoKeyID = 'P1'"_s;
    QCOMPARE(read(stock, u"StockpileProductAmount"_s), QStringList{onHand});
    QCOMPARE(read(total, u"StockpileProductAmount"_s), QStringList{onHand});
    checkViews(u"after the lines"_s);

    // The fill of an older database gives the same.
    mv::dropStockBalances(c());
    // True is required here, as it shows that the balances were built anew and the comparison
    // below does not read the old ones.
    QVERIFY(mv::ensureStockBalances(c()));
    QCOMPARE(read(stock, u"StockpileProductAmount"_s), QStringList{onHand});
    checkViews(u"after the fill"_s);
}

void TestStockBalances::lineBeyondTheColumnIsRefused()
{
    c().exec(u"INSERT INTO sal_tWareHousingManage (WareHousingManageKeyID, WareHouseKeyID, Sequence) VALUES ('H1', 'W1', 1)"_s);
    const QString insert = u"INSERT INTO sal_tWareHousingProduct (WareHousingProductKeyID, WareHousingManageKeyID, ProductInfoKeyID, "
                           "ProductAmount, Sequence) VALUES ('L1', 'H1', 'P1', :a, 1)"_s;
    try {
        // Fifteen digits before the point, where decimal(20,6) leaves room for fourteen.
        c().exec(insert, {{u"a"_s, QVariant::fromValue(mv::Decimal::fromString(u"100000000000000"_s))}});
        QFAIL("a quantity beyond decimal(20,6) was stored");
    } catch (const mv::DbError &e) {
        // The wording is checked on SQLite, where the message has to name the largest quantity
        // allowed. On PostgreSQL it is enough that the insert fails.
        if (c().backend() == mv::Backend::SQLite)
            QVERIFY2(e.text().contains(u"99999999999999.999999"_s), qPrintable(e.text()));
    }
    // Neither the line nor a balance row may remain: a refused insert has to take back whatever
    // its triggers had already written.
    QCOMPARE(c().scalar(u"select count(*) from sal_tWareHousingProduct"_s).toInt(), 0);
    QCOMPARE(c().scalar(u"select count(*) from view_StockpileProductInfo"_s).toInt(), 0);
}

void TestStockBalances::writersOfOneItemBothCommit()
{
    if (c().backend() != mv::Backend::PostgreSQL)
        QSKIP("SQLite lets one writer at a time");
    for (const QString &s : {u"INSERT INTO sal_tDeliveryManage (DeliveryManageKeyID, WareHouseKeyID, CustomerKeyID, Sequence) VALUES ('D1', 'W1', 'C1', 1)"_s,
                             u"INSERT INTO sal_tDeliveryManage (DeliveryManageKeyID, WareHouseKeyID, CustomerKeyID, Sequence) VALUES ('D2', 'W1', 'C1', 2)"_s})
        c().exec(s);
    const QString line = u"INSERT INTO sal_tDeliveryProduct (DeliveryProductKeyID, DeliveryManageKeyID, ProductInfoKeyID, ProductAmount, Sequence) "
                         "VALUES (:k, :h, 'P1', :a, 1)"_s;
    const mv::ConnectionParams params = db_->params();

    mv::Connection first(u"first"_s);
    first.open(params);
    // Left open on purpose: until the commit this transaction holds the locks on the balance rows
    // that the second writer needs.
    first.begin();
    first.exec(line, {{u"k"_s, u"L1"_s}, {u"h"_s, u"D1"_s}, {u"a"_s, QVariant::fromValue(mv::Decimal::fromString(u"1.25"_s))}});

    // Starts with a text so that a thread that never reached its insert fails the comparison
    // below; success clears it.
    QString secondError = u"not run"_s;
    std::thread second([&] {
        // Opened inside the thread, because a Qt database connection may be used only in the
        // thread that made it. The error is kept as text and checked after the join, as an
        // exception that leaves a std::thread ends the process.
        mv::Connection c2(u"second"_s);
        try {
            c2.open(params);
            c2.exec(line, {{u"k"_s, u"L2"_s}, {u"h"_s, u"D2"_s}, {u"a"_s, QVariant::fromValue(mv::Decimal::fromString(u"2.5"_s))}});
            secondError.clear();
        } catch (const mv::DbError &e) {
            secondError = e.text();
        }
    });
    // The second writer waits for the first one's balance rows, then goes on.
    bool waiting = false;
    // Waits up to 3000 times 10 ms, about 30 seconds, until the server reports a session waiting
    // for a lock. This makes sure that the two writers really met.
    for (int i = 0; i < 3000 && !waiting; ++i) {
        waiting = c().scalar(u"select count(*) from pg_stat_activity where datname = current_database() and wait_event_type = 'Lock'"_s).toInt() > 0;
        if (!waiting)
            QThread::msleep(10);
    }
    // The commit and the join come before any check. A failed QVERIFY returns at once, and
    // destroying a thread that has not been joined would end the whole test program.
    first.commit();
    second.join();
    QVERIFY(waiting);
    QCOMPARE(secondError, QString());
    QCOMPARE(c().scalar(u"select count(*) from sal_tDeliveryProduct"_s).toInt(), 2);
    QCOMPARE(mv::Decimal::fromVariant(c().scalar(u"select DeliveryProductAmount from view_StockpileProductInfo where ProductInfoKeyID = 'P1' and WareHouseKeyID = 'W1'"_s)).toString(),
             u"3.75"_s);
    checkViews(u"after two writers"_s);
}

void TestStockBalances::conflictIsSentOnceMore()
{
    if (c().backend() != mv::Backend::PostgreSQL)
        QSKIP("deadlocks and serialization failures are PostgreSQL's");
    // A statement that fails with the given code while the probe's sequence is below `upTo`.
    c().execRaw(u"CREATE SEQUENCE conflict_probe"_s);
    // nextval is not undone when a statement fails or is rolled back, so the sequence counts each
    // attempt, the failed ones too. With upto = 1 the first attempt gets 1 and raises, the second
    // gets 2 and returns.
    c().execRaw(u"CREATE FUNCTION conflict_probe(code text, upto integer) RETURNS integer LANGUAGE plpgsql AS $$ "
                "BEGIN IF nextval('conflict_probe') <= upto THEN RAISE EXCEPTION 'probe' USING ERRCODE = code; END IF; RETURN 1; END $$"_s);
    const auto sends = [&] {
        // Right after a restart last_value is already 1, before any call. A result of 1 therefore
        // means at most one send; here the raised error shows that there was one.
        return c().scalar(u"select last_value from conflict_probe"_s).toInt();
    };
    const auto restart = [&] { c().execRaw(u"ALTER SEQUENCE conflict_probe RESTART"_s); };

    for (const QString &code : {u"40001"_s, u"40P01"_s}) {
        restart();
        QCOMPARE(c().scalar(u"select conflict_probe(:c, 1)"_s, {{u"c"_s, code}}).toInt(), 1);
        QCOMPARE(sends(), 2);

        restart();
        try {
            // With upto = 5 both the first and the second attempt fail. The count of 2 afterwards
            // shows that the statement is repeated once and then given up, not tried until it
            // works.
            c().scalar(u"select conflict_probe(:c, 5)"_s, {{u"c"_s, code}});
            QFAIL("a second conflict must be raised");
        } catch (const mv::DbError &e) {
            QVERIFY(e.isConflict());
            QCOMPARE(e.nativeCode(), code);
        }
        QCOMPARE(sends(), 2);
    }

    // Inside a transaction the transaction is lost: the statement is not sent again.
    restart();
    c().begin();
    try {
        c().scalar(u"select conflict_probe('40001', 1)"_s);
        QFAIL("the conflict must be raised");
    } catch (const mv::DbError &e) {
        QVERIFY(e.isConflict());
    }
    // Needed before the count is read, since PostgreSQL refuses further statements in a failed
    // transaction. The rollback leaves the sequence as it is.
    c().rollback();
    QCOMPARE(sends(), 1);

    // Other errors are not sent again.
    restart();
    QVERIFY_THROWS_EXCEPTION(mv::DbError, c().scalar(u"select conflict_probe('23505', 1)"_s));
    QCOMPARE(sends(), 1);
}

// Two programs save vouchers of ten lines of the same item at once, as the ledger windows do: a
// voucher with its lines in one transaction, then each line's quantity on its own, while the
// stock is read in between. Every write of both succeeds and no line is left without quantity.
void TestStockBalances::twoProgramsSavingVouchersBothSave()
{
    const mv::ConnectionParams params = db_->params();
    constexpr int Vouchers = 15;
    // Runs in two threads at once. They share the parameters, which are just read; each has its
    // own connection and its own error text, so no lock is needed between them.
    const auto program = [&](const QString &name, QString *error) {
        mv::Connection c(name);
        try {
            c.open(params);
            c.useWriteAheadLog(); // as the program opens its database
            for (int v = 0; v < Vouchers; ++v) {
                // The program's name is part of each key, as in first-0 for a voucher and
                // first-0-3 for a line, so the two never insert the same key and what they compete
                // for is the balance row of P1 in W1.
                const QString header = u"%1-%2"_s.arg(name).arg(v);
                {
                    mv::Transaction t(c, u"保存单据"_s);
                    c.exec(u"INSERT INTO sal_tWareHousingManage (WareHousingManageKeyID, WareHouseKeyID, Sequence) VALUES (:h, 'W1', 1)"_s,
                           {{u"h"_s, header}});
                    // The lines go in without a quantity, so ProductAmount is null until the
                    // updates below. An update that was lost would leave a null, which the count
                    // after the joins looks for.
                    for (int l = 0; l < 10; ++l)
                        c.exec(u"INSERT INTO sal_tWareHousingProduct (WareHousingProductKeyID, WareHousingManageKeyID, ProductInfoKeyID, Sequence) "
                               "VALUES (:k, :h, 'P1', :s)"_s,
                               {{u"k"_s, u"%1-%2"_s.arg(header).arg(l)}, {u"h"_s, header}, {u"s"_s, l}});
                    t.commit();
                }
                for (int l = 0; l < 10; ++l) {
                    c.exec(u"UPDATE sal_tWareHousingProduct SET ProductAmount = :a WHERE WareHousingProductKeyID = :k"_s,
                           {{u"a"_s, QVariant::fromValue(mv::Decimal::fromString(u"1.5"_s))}, {u"k"_s, u"%1-%2"_s.arg(header).arg(l)}});
                    c.scalar(u"SELECT StockpileProductAmount FROM view_StockpileProductInfo WHERE ProductInfoKeyID = 'P1'"_s);
                }
            }
        } catch (const mv::DbError &e) {
            *error = e.text();
        }
    };
    QString firstError, secondError;
    std::thread first(program, u"first"_s, &firstError);
    std::thread second(program, u"second"_s, &secondError);
    // Both are joined before the first comparison, because the threads use the lambda's references
    // to local variables and write the error texts.
    first.join();
    second.join();
    QCOMPARE(firstError, QString());
    QCOMPARE(secondError, QString());
    QCOMPARE(c().scalar(u"select count(*) from sal_tWareHousingProduct where ProductAmount is null"_s).toInt(), 0);
    QCOMPARE(c().scalar(u"select count(*) from sal_tWareHousingProduct"_s).toInt(), 2 * Vouchers * 10);
    // Ten lines of 1.5 make 15 a voucher, and two programs of 15 vouchers make 2 * 15 * 15 = 450.
    // One lost balance update would leave the stock 1.5 short even with every line in place.
    QCOMPARE(mv::Decimal::fromVariant(c().scalar(u"select StockpileProductAmount from view_StockpileProductInfo where ProductInfoKeyID = 'P1'"_s)).toString(),
             mv::Decimal(2 * Vouchers * 15).toString());
    checkViews(u"after two programs"_s);
}

QTEST_MAIN(TestStockBalances)
#include "tst_stock_balances.moc"
