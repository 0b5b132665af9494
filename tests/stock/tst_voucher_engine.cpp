/*
 * Runs the voucher rules against a database opened for each data row, once per backend. Each test
 * first stores its own vouchers, lines or catalogue items through the shared connection, then
 * calls VoucherEngine, and mostly reads the result back with plain SQL, so what the engine or a
 * dataset reports is checked against what is stored. The `_data` slots build the cases and run
 * before a connection exists, so they use only the static ledger descriptions. Where a call has to
 * fail, the tests also check that no transaction is left open or that the stored rows are
 * unchanged.
 */
#include "LedgerRows.h"

#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "stock/engine/VoucherEngine.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;
using namespace mvledger;

// Makes HeaderFault known to Qt's meta-type system, through which addColumn and QFETCH carry the
// `fault` column of checkHeader.
Q_DECLARE_METATYPE(HeaderFault)

// The rules of the six ledgers without a window: voucher numbers at the bounds of a month, the
// checks and the write of a header, the delete of a voucher, line amounts, and lines added in
// one transaction where a failing line keeps the ones before it.
class TestVoucherEngine : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;
    // Dereferences `db`, so it may be called only between init() and cleanup(), never from a
    // `_data` slot.
    mv::Connection &conn() { return db->connection(); }

    static const Ledger &ledgerOf(TaiZhangKind kind)
    {
        // The enum's number is the index, so ledgers() has to list its entries in the order of the
        // TaiZhangKind values.
        return ledgers()[int(kind)];
    }

    // A decimal from its text, "null" for none; and back.
    static QVariant value(const QString &s)
    {
        // The word "null" becomes a null QVariant, not a zero: lines without a quantity or a price
        // are cases of their own here.
        return s == u"null"_s ? QVariant() : QVariant::fromValue(mv::Decimal::fromString(s));
    }
    // Null is tested before the conversion so that a missing amount reads "null" and can't be
    // confused with "0". Amounts are compared as text, so an expected value has to be written the
    // way Decimal prints it: "0", not "0.00".
    static QString textOf(const QVariant &v) { return v.isNull() ? u"null"_s : mv::Decimal::fromVariant(v).toString(); }

    static QString kindName(TaiZhangKind kind)
    {
        // Prefixes the data row names, which tells the same case apart between ledgers. It needs
        // no database, as the `_data` slots call it before init() has run.
        return ledgerOf(kind).caption;
    }

    // Catalogue items of the ledger by name; "gone" stands for an item deleted meanwhile (a key
    // with no row).
    QStringList itemKeys(const Ledger &l, const QStringList &names)
    {
        // Returns one key per name, in the order of the names. A "gone" name gets a fresh key but
        // no insert, so {"gone", "螺栓"} gives two keys and one catalogue row. The key also serves
        // as ProductNumber, which keeps the numbers distinct without the caller naming them.
        QStringList keys;
        for (const QString &name : names) {
            keys << NewGuidString();
            if (name != u"gone"_s)
                conn().exec(u"insert into %1 (%2, ProductNumber, ProductName, Sequence) values (:k, :k, :n, 1)"_s.arg(
                                l.itemTable, l.itemKey),
                            {{u"k"_s, keys.last()}, {u"n"_s, name}});
        }
        return keys;
    }

    // A buffer with the columns of the ledger's header table, as the window keeps it.
    void openBuffer(mv::MemTable &buffer, const TaiZhangTables &d)
    {
        // The list query is opened only for its field definitions; none of its rows are copied.
        // The buffer ends up with one appended, empty row, which the setValue calls of saveHeader
        // fill.
        mv::DataSet list(conn());
        list.setSql(d.listSql());
        list.open();
        for (int i = 0; i < list.fieldCount(); ++i) {
            mv::FieldDef def = list.field(i);
            def.originTable.clear();
            buffer.addField(def);
        }
        buffer.open();
        buffer.append();
    }

    // Makes the database refuse a line named `name` of `lineTable`, as a rule of its own would:
    // before the row is written, or (`after`) once it is, where SQLite's RAISE(FAIL) leaves the
    // row in place and only a savepoint takes it back.
    void refuseLinesNamed(const QString &lineTable, const QString &name, bool after = false)
    {
        // The trigger and function names are fixed, so this can be called once per database; a
        // second call would fail on the existing name. The product name is quoted into the text
        // because a trigger definition takes no bound parameters.
        const QString when = after ? u"after"_s : u"before"_s;
        if (conn().backend() == mv::Backend::SQLite) {
            conn().execRaw(u"create trigger mv_refuse %1 insert on %2 when new.ProductName = %3 begin select raise(%4, "
                           u"'line refused'); end"_s.arg(when, lineTable, mv::Connection::quoteText(name),
                                                          after ? u"fail"_s : u"abort"_s));
        } else {
            // PostgreSQL needs a function for the trigger to call. `return new` lets the other
            // lines through: a null from a before trigger would silently skip the row. Once the
            // exception is raised, the transaction accepts nothing more until a rollback, so
            // earlier lines survive only if the engine returns to a savepoint.
            conn().execRaw(u"create function mv_refuse() returns trigger as $$ begin "
                           u"if new.ProductName = %1 then raise exception 'line refused'; end if; return new; end "
                           u"$$ language plpgsql"_s.arg(mv::Connection::quoteText(name)));
            conn().execRaw(u"create trigger mv_refuse %1 insert on %2 for each row execute function mv_refuse()"_s.arg(
                when, lineTable));
        }
    }

    QStringList storedLines(const Ledger &l, const QString &voucher)
    {
        // Reads the table itself and not a dataset, so it can serve as the reference for what a
        // dataset shows. The order by Sequence makes the order in which lines were added part of
        // the comparison.
        QSqlQuery q = conn().run(u"select ProductName from %1 where %2 = :v order by Sequence"_s.arg(l.lineTable, l.key),
                                 {{u"v"_s, voucher}});
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        return names;
    }

private Q_SLOTS:
    // Rows added here are global data in Qt Test: each test function runs all of its own rows once
    // for each of them.
    void initTestCase_data() { mvtest::addBackendRows(); }
    // Runs before each data row. The tests rely on starting with empty ledgers: saveHeader counts
    // exactly two headers, and "empty month" expects serial 001. The triggers of refuseLinesNamed
    // must not reach the next row either.
    void init() { MV_OPEN_TEST_DB(db); }
    void cleanup() { db.reset(); }

    void nextNumber_data()
    {
        QTest::addColumn<int>("kind");
        // Stored vouchers as "number|date-time|Sequence"; the day the new number is made for.
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("expected");
        const QDate may15(2024, 5, 15);
        // Streams the kind as the first column and returns the row, so the callers go on with
        // `stored`, `day` and `expected` in that order.
        const auto row = [](const char *name, TaiZhangKind kind) -> QTestData & {
            return QTest::newRow(qPrintable(kindName(kind) + u": "_s + QString::fromUtf8(name))) << int(kind);
        };
        // Two basic cases for each ledger prove that prefix, table and field names fit together.
        // The finer rules below are tried on one ledger, as they vary the stored data and not the
        // tables.
        for (const TaiZhangTables &d : TaiZhangTablesList()) {
            const QString p = d.prefix;
            row("empty month", d.kind) << QStringList{} << may15 << p + u"2024-05-001"_s;
            row("second of the month", d.kind) << QStringList{p + u"2024-05-001|2024-05-03 09:30|1"_s} << may15
                                               << p + u"2024-05-002"_s;
        }
        const TaiZhangKind k = TaiZhangKind::ChengPinTuiKu;
        row("00:00 on the first counts", k) << QStringList{u"CPTK-2024-05-004|2024-05-01 00:00|1"_s} << may15
                                            << u"CPTK-2024-05-005"_s;
        // The month runs from 00:00 on its first day up to, but not including, 00:00 on the first
        // of the next. If this June voucher counted, the result would be 005 and not 001.
        row("00:00 on the first of the next month does not", k)
            << QStringList{u"CPTK-2024-06-004|2024-06-01 00:00|1"_s} << may15 << u"CPTK-2024-05-001"_s;
        // The lower bound from the other side: counting this April voucher would give 010.
        row("last second of the month before does not", k)
            << QStringList{u"CPTK-2024-04-009|2024-04-30 23:59:59|1"_s} << may15 << u"CPTK-2024-05-001"_s;
        row("last second of the month counts", k) << QStringList{u"CPTK-2024-05-009|2024-05-31 23:59:59|1"_s} << may15
                                                  << u"CPTK-2024-05-010"_s;
        // The January voucher has the higher Sequence, so it would win if the upper bound were
        // wrong at the turn of the year, giving 004. Only 007 lies in December, hence 008.
        row("December into January", k) << QStringList{u"CPTK-2025-01-003|2025-01-01 00:00|2"_s,
                                                       u"CPTK-2024-12-007|2024-12-31 18:00|1"_s}
                                        << QDate(2024, 12, 31) << u"CPTK-2024-12-008"_s;
        // The day asked for is the 1st and the stored voucher is from the 29th: the whole month
        // counts, including dates after the given day.
        row("leap day", k) << QStringList{u"CPTK-2024-02-011|2024-02-29 10:00|1"_s} << QDate(2024, 2, 1)
                           << u"CPTK-2024-02-012"_s;
        // Sequence decides which voucher was created last, not the size of the number: 012 has
        // Sequence 7 and 050 has Sequence 1, so the next one is 013.
        row("gap: continues from the one created last", k)
            << QStringList{u"CPTK-2024-05-050|2024-05-02 09:00|1"_s, u"CPTK-2024-05-012|2024-05-03 09:00|7"_s} << may15
            << u"CPTK-2024-05-013"_s;
        // Here the voucher with the highest Sequence, 9, has the earlier date and the lower
        // number. The answer 004 follows from its 003, although 005 is already in use and will be
        // the next number after that.
        row("gap: a higher number created earlier", k)
            << QStringList{u"CPTK-2024-05-003|2024-05-02 09:00|9"_s, u"CPTK-2024-05-005|2024-05-03 09:00|4"_s} << may15
            << u"CPTK-2024-05-004"_s;
        row("099 then 100", k) << QStringList{u"CPTK-2024-05-099|2024-05-02 09:00|1"_s} << may15 << u"CPTK-2024-05-100"_s;
        // Three digits are the least width, not a limit: the serial grows to four.
        row("999 then 1000", k) << QStringList{u"CPTK-2024-05-999|2024-05-02 09:00|1"_s} << may15 << u"CPTK-2024-05-1000"_s;
        // The whole serial has to be read. Taking the last three characters of 1000 would give 000
        // and lead back to 001.
        row("1000 then 1001", k) << QStringList{u"CPTK-2024-05-1000|2024-05-02 09:00|1"_s} << may15
                                 << u"CPTK-2024-05-1001"_s;
        // The last created voucher, Sequence 2, ends in 12A, which is no number. The count then
        // starts again at 001; it doesn't fall back to the 005 of the voucher before.
        row("serial ending in a letter", k) << QStringList{u"CPTK-2024-05-005|2024-05-02 09:00|1"_s,
                                                           u"CPTK-2024-05-12A|2024-05-03 09:00|2"_s}
                                            << may15 << u"CPTK-2024-05-001"_s;
        row("serial of letters", k) << QStringList{u"CPTK-2024-05-ABC|2024-05-02 09:00|1"_s} << may15
                                    << u"CPTK-2024-05-001"_s;
        row("shortened to two characters", k) << QStringList{u"X1|2024-05-02 09:00|1"_s} << may15 << u"CPTK-2024-05-001"_s;
        row("empty number", k) << QStringList{u"|2024-05-02 09:00|1"_s} << may15 << u"CPTK-2024-05-001"_s;
        // A number without a dash is read as a serial as a whole, so 041 gives 042, while the new
        // number still gets the usual prefix and month.
        row("digits without a dash", k) << QStringList{u"041|2024-05-02 09:00|1"_s} << may15 << u"CPTK-2024-05-042"_s;
    }

    void nextNumber()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, stored);
        QFETCH(QDate, day);
        QFETCH(QString, expected);
        const TaiZhangTables &d = TaiZhangTablesOf(TaiZhangKind(kind));
        for (const QString &s : std::as_const(stored)) {
            // The three parts are number, date-time and Sequence. An empty number, as in
            // "|2024-05-02 09:00|1", still splits into three.
            const QStringList parts = s.split(u'|');
            // The length of the date text picks its format: "2024-05-01 00:00" has 16 characters,
            // and a longer text carries seconds, which the cases at the last second of a month
            // need.
            conn().exec(u"insert into %1 (%2, %3, %4, Sequence) values (:k, :n, :d, :s)"_s.arg(d.headerTable, d.keyField,
                                                                                              d.numberField, d.dateField),
                        {{u"k"_s, NewGuidString()},
                         {u"n"_s, parts[0]},
                         {u"d"_s, QDateTime::fromString(parts[1], parts[1].size() > 16 ? u"yyyy-MM-dd HH:mm:ss"_s
                                                                                       : u"yyyy-MM-dd HH:mm"_s)},
                         {u"s"_s, parts[2].toInt()}});
        }
        VoucherEngine engine(d, conn());
        QCOMPARE(engine.nextNumber(day), expected);
        // The number reserves nothing.
        QCOMPARE(engine.nextNumber(day), expected);
    }

    void lineAmount_data()
    {
        QTest::addColumn<QString>("quantity"); // "null": none
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");   // "null": none
        QTest::addColumn<bool>("fits");
        // 3 x 12.345 = 37.035, exactly half a cent over 37.03, so it goes up to 37.04.
        QTest::newRow("rounds half up") << u"3"_s << u"12.345"_s << u"37.04"_s << true;
        // Tells half-up from rounding to the even digit, which would give 0.
        QTest::newRow("half a cent") << u"1"_s << u"0.005"_s << u"0.01"_s << true;
        QTest::newRow("just under half a cent") << u"1"_s << u"0.004999"_s << u"0"_s << true;
        // -2.345 lies halfway between -2.34 and -2.35; the one farther from zero is taken, so a
        // negative line mirrors the positive one.
        QTest::newRow("negative rounds away from zero") << u"-1"_s << u"2.345"_s << u"-2.35"_s << true;
        QTest::newRow("six places each") << u"0.000001"_s << u"0.000001"_s << u"0"_s << true;
        // The exact product is 6172839450.6172835. The quantity has more digits than a double
        // holds reliably, so the case needs decimal arithmetic throughout.
        QTest::newRow("seventeen digits") << u"12345678901.234567"_s << u"0.5"_s << u"6172839450.62"_s << true;
        QTest::newRow("fourteen digits") << u"99999999999999"_s << u"1"_s << u"99999999999999"_s << true;
        QTest::newRow("negative fourteen digits") << u"-99999999999999"_s << u"1"_s << u"-99999999999999"_s << true;
        // The fit is judged on the rounded amount: the product has fourteen digits before the
        // point, but rounding to cents carries it to 100000000000000, which has fifteen.
        // lineAmount still returns the amount; only lineAmountFits says no.
        QTest::newRow("rounds up to fifteen digits") << u"99999999999999.995"_s << u"1"_s << u"100000000000000"_s
                                                     << false;
        QTest::newRow("fifteen digits") << u"99999999999999"_s << u"2"_s << u"199999999999998"_s << false;
        // Without a quantity or a price there is no amount, not an amount of zero. The `fits`
        // value of these two rows is a filler that the test doesn't look at.
        QTest::newRow("no quantity") << u"null"_s << u"2"_s << u"null"_s << true;
        QTest::newRow("no price") << u"2"_s << u"null"_s << u"null"_s << true;
    }

    // Quantity x price to two places, half away from zero, exactly; whether the amount column keeps it.
    void lineAmount()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QFETCH(bool, fits);
        const QVariant got = VoucherEngine::lineAmount(value(quantity), value(price));
        QCOMPARE(textOf(got), amount);
        // lineAmountFits takes two Decimals, which can't express a missing value, so it is asked
        // only when both are there.
        if (quantity != u"null"_s && price != u"null"_s)
            QCOMPARE(VoucherEngine::lineAmountFits(mv::Decimal::fromString(quantity), mv::Decimal::fromString(price)), fits);
    }

    void editLine_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("quantity"); // "null": none
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");   // shown and stored; "null": none; "refused": the entry is
        for (TaiZhangKind k : {TaiZhangKind::PeiJianRuKu, TaiZhangKind::ChengPinChuKu}) {
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(kindName(k) + u": "_s + QString::fromUtf8(name))) << int(k);
            };
            row("rounded to cents") << u"3"_s << u"12.345"_s << u"37.04"_s;
            row("no quantity") << u"null"_s << u"2"_s << u"null"_s;
            row("no price") << u"2"_s << u"null"_s << u"null"_s;
            // 99999999999999 x 2 = 199999999999998 has fifteen digits before the point, one more
            // than the amount column keeps.
            row("beyond the amount column") << u"99999999999999"_s << u"2"_s << u"refused"_s;
        }
    }

    // A line as the window edits it: the quantity typed after the price is checked, the amount
    // shown follows it, and posting stores the shown amount in the total column.
    void editLine()
    {
        QFETCH(int, kind);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        const TaiZhangTables &d = TaiZhangTablesOf(TaiZhangKind(kind));
        const Ledger &l = ledgerOf(d.kind);
        const QString voucher = insertVoucher(conn(), l, u"V-1"_s, QDate(2024, 5, 1), 1);
        // One line is enough: openLines has to find exactly this one, and the final select can
        // then read the total by voucher alone.
        insertLine(conn(), l, voucher);
        // Declared before `lines`, whose callbacks hold a reference to it; the dataset is
        // therefore destroyed first.
        VoucherEngine engine(d, conn());
        mv::DataSet lines(conn());
        lines.addField(u"ProductAmount"_s, mv::FieldKind::Decimal);
        lines.addField(d.unitPriceField, mv::FieldKind::Decimal);
        // The shown amount is a field of the dataset only, filled by calcFields. The stored total
        // is another column, which beforePost has to bring into line with it.
        mv::FieldDef shown;
        shown.name = u"Cal_StockTotalPrice"_s;
        shown.kind = mv::FieldKind::Decimal;
        shown.calculated = true;
        lines.addField(shown);
        lines.calcFields = [&](mv::DataSet &ds) { engine.calcLineAmount(ds); };
        lines.beforePost = [&](mv::DataSet &ds) { engine.prepareLinePost(ds); };
        engine.openLines(lines, voucher);
        QCOMPARE(lines.recordCount(), 1);

        lines.edit();
        // The price goes in first so that the check of the quantity finds it in the row: the
        // refusal depends on the product of both.
        lines.setValue(d.unitPriceField, value(price));
        const int field = lines.fieldIndex(u"ProductAmount"_s);
        // Asks about the value before it is set. The row still holds the old quantity, and the new
        // one is passed as an argument.
        const QString refusal = engine.lineEntryRefusal(lines, 0, field, value(quantity));
        QCOMPARE(refusal.isEmpty(), amount != u"refused"_s);
        // A refused quantity is never set or posted, so the case ends here.
        if (!refusal.isEmpty())
            return;
        lines.setValue(field, value(quantity));
        // Read before posting: the shown amount has to follow the change of the quantity at once.
        QCOMPARE(textOf(lines.value(u"Cal_StockTotalPrice"_s)), amount);
        engine.postLine(lines);
        QVERIFY(!lines.isEditing());
        // Selected from the table, as the dataset would only show what it believes to have
        // written. For a line without a price the column must be null, not 0.
        const QVariant stored = conn().scalar(u"select %1 from %2 where %3 = :v"_s.arg(d.totalPriceField, l.lineTable, l.key),
                                              {{u"v"_s, voucher}});
        QCOMPARE(textOf(stored), amount);
        // A line not being edited is left as it is.
        engine.postLine(lines);
        QVERIFY(!lines.isEditing());
    }

    void checkHeader_data()
    {
        QTest::addColumn<int>("kind");
        // Date, number, type, warehouse, party key, party text; "-" for none.
        QTest::addColumn<QStringList>("entry");
        QTest::addColumn<HeaderFault>("fault");
        const QStringList full{u"2024-05-01"_s, u"V-1"_s, u"T"_s, u"W"_s, u"P"_s, u"东方"_s};
        // Copies the complete entry and replaces the named positions, so each case shows only what
        // differs from a valid header.
        const auto with = [&](std::initializer_list<std::pair<int, QString>> changes) {
            QStringList e = full;
            for (const auto &[i, v] : changes)
                e[i] = v;
            return e;
        };
        for (const TaiZhangTables &d : TaiZhangTablesList()) {
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(kindName(d.kind) + u": "_s + QString::fromUtf8(name))) << int(d.kind);
            };
            row("complete") << full << HeaderFault::None;
            // Two faults at once fix the order of the checks: the date is reported, not the
            // number. The case without warehouse and party does the same further down the list.
            row("no date, no number") << with({{0, u"-"_s}, {1, u"-"_s}}) << HeaderFault::DateMissing;
            // A number of blanks counts as none, in keeping with saveHeader, which trims the
            // number before it is stored.
            row("number of blanks") << with({{1, u"  "_s}}) << HeaderFault::NumberMissing;
            row("no type") << with({{2, u"-"_s}}) << HeaderFault::TypeMissing;
            row("no warehouse, no party") << with({{3, u"-"_s}, {4, u"-"_s}}) << HeaderFault::WareHouseMissing;
            row("no party") << with({{4, u"-"_s}, {5, u"-"_s}})
                            << (d.partyRequired ? HeaderFault::PartyMissing : HeaderFault::None);
            // A text without a key means that a name was typed but matched no party. Where the
            // party is required this is PartyMissing like an empty field; where it is optional it
            // gets a fault of its own, as ignoring it would drop what the user typed.
            row("a party name that names none") << with({{4, u"-"_s}})
                                                << (d.partyRequired ? HeaderFault::PartyMissing : HeaderFault::PartyUnknown);
            // Blanks are no name: an optional party counts as left out and the header passes.
            row("a party name of blanks") << with({{4, u"-"_s}, {5, u"  "_s}})
                                          << (d.partyRequired ? HeaderFault::PartyMissing : HeaderFault::None);
        }
    }

    // The checks of a header save, in their order; the supplier may be left out, but not named wrongly.
    void checkHeader()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, entry);
        QFETCH(HeaderFault, fault);
        // Turns "-" into a null QVariant, which is distinct from an empty text.
        const auto v = [&](int i) { return entry[i] == u"-"_s ? QVariant() : QVariant(entry[i]); };
        const HeaderEntry e{entry[0] == u"-"_s ? QVariant() : QVariant(QDate::fromString(entry[0], Qt::ISODate)),
                            entry[1] == u"-"_s ? QString() : entry[1],
                            v(2),
                            v(3),
                            v(4),
                            entry[5] == u"-"_s ? QString() : entry[5]};
        // The test stores no type, warehouse or party for the keys T, W and P, yet "complete"
        // passes: the check asks whether values are given, not whether their rows exist.
        VoucherEngine engine(TaiZhangTablesOf(TaiZhangKind(kind)), conn());
        QCOMPARE(engine.checkHeader(e), fault);
    }

    void saveHeader_data()
    {
        QTest::addColumn<int>("kind");
        for (const TaiZhangTables &d : TaiZhangTablesList())
            QTest::newRow(qPrintable(kindName(d.kind))) << int(d.kind);
    }

    // A new header gets a key, the next Sequence, its number trimmed and the stamps; a stored one is
    // written over by key; one deleted meanwhile is refused and nothing is written.
    void saveHeader()
    {
        QFETCH(int, kind);
        const TaiZhangTables &d = TaiZhangTablesOf(TaiZhangKind(kind));
        const Ledger &l = ledgerOf(d.kind);
        // A stored voucher with Sequence 41 makes the expected Sequence of the new one 42, and
        // shows whether a save touches other headers.
        insertVoucher(conn(), l, u"V-0"_s, QDate(2024, 5, 1), 41);
        VoucherEngine engine(d, conn());
        mv::MemTable buffer;
        openBuffer(buffer, d);
        buffer.setValue(d.numberField, u"  V-1 "_s);
        buffer.setValue(d.dateField, QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
        buffer.setValue(u"Remark"_s, u"新"_s);
        // One second of slack, so that an InputDate stored without its fraction of a second
        // doesn't seem older than the save.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const QString key = engine.saveHeader(buffer, u"tester"_s);
        // The length of a GUID text with hyphens and without braces: 32 digits and 4 hyphens.
        QCOMPARE(key.size(), 36);
        // The trimmed number is written back to the buffer too, not only to the table.
        QCOMPARE(buffer.asString(d.numberField), u"V-1"_s);
        const QString row = u"select %1, Sequence, InputPeople, InputDate, Remark from %2 where %3 = :k"_s.arg(
            d.numberField, d.headerTable, d.keyField);
        {
            QSqlQuery q = conn().run(row, {{u"k"_s, key}});
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), u"V-1"_s);
            QCOMPARE(q.value(1).toInt(), 42);
            QCOMPARE(q.value(2).toString(), u"tester"_s);
            QVERIFY(mv::DataSet::storedDateTime(q.value(3)).toDateTime() >= before);
            QCOMPARE(q.value(4).toString(), u"新"_s);
        }

        // As the window does after a save: the buffer shows the stored row.
        {
            // Copying the stored row also puts the key into the buffer. That key is what turns the
            // next saveHeader from an insert into an update.
            mv::DataSet stored(conn());
            stored.setSql(d.headerSql());
            stored.setParam(d.keyField, key);
            stored.open();
            for (int i = 0; i < buffer.fieldCount(); ++i)
                buffer.setValue(i, stored.value(buffer.field(i).name));
        }
        buffer.setValue(u"Remark"_s, u"改"_s);
        // Same key, same Sequence 42, new stamp: an update keeps the voucher's place in the order
        // that nextNumber relies on.
        QCOMPARE(engine.saveHeader(buffer, u"other"_s), key);
        {
            QSqlQuery q = conn().run(row, {{u"k"_s, key}});
            QVERIFY(q.next());
            QCOMPARE(q.value(1).toInt(), 42);
            QCOMPARE(q.value(2).toString(), u"other"_s);
            QCOMPARE(q.value(4).toString(), u"改"_s);
        }
        // V-0 and V-1: the second save must not have added a row.
        const int headers = conn().scalar(u"select count(*) from "_s + d.headerTable).toInt();
        QCOMPARE(headers, 2);

        // A key that no row has stands in for a header deleted by someone else. The update then
        // changes no row, which has to surface as NoRowChanged and must not end in an insert.
        buffer.setValue(d.keyField, NewGuidString());
        try {
            engine.saveHeader(buffer, u"tester"_s);
            QFAIL("a header deleted meanwhile was saved");
        } catch (const mv::DbError &e) {
            QCOMPARE(e.kind(), mv::DbError::Kind::NoRowChanged);
        }
        QCOMPARE(conn().scalar(u"select count(*) from "_s + d.headerTable).toInt(), headers);
        QVERIFY(!engine.headerWriter()->isActive());
    }

    void deleteVoucher_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("situation");
        for (const TaiZhangTables &d : TaiZhangTablesList()) {
            for (const char *s : {"free", "with lines", "failing inside"})
                QTest::newRow(qPrintable(kindName(d.kind) + u": "_s + QString::fromUtf8(s))) << int(d.kind) << QString::fromUtf8(s);
        }
    }

    // A voucher is deleted in one transaction; one with lines is refused, and nothing is deleted.
    void deleteVoucher()
    {
        QFETCH(int, kind);
        QFETCH(QString, situation);
        const TaiZhangTables &d = TaiZhangTablesOf(TaiZhangKind(kind));
        const Ledger &l = ledgerOf(d.kind);
        // A second voucher that must survive in each situation, which proves that the delete is
        // limited to the given key.
        const QString other = insertVoucher(conn(), l, u"V-1"_s, QDate(2024, 5, 1), 1);
        const QString key = insertVoucher(conn(), l, u"V-2"_s, QDate(2024, 5, 2), 2);
        if (situation == u"with lines"_s)
            insertLine(conn(), l, key);
        VoucherEngine engine(d, conn());
        const QString count = u"select count(*) from %1 where %2 = :k"_s.arg(d.headerTable, d.keyField);
        bool ranInside = false;
        // Passed to deleteVoucher to run inside its transaction. An exception thrown here has to
        // undo the delete already made, as the count of 1 further down checks.
        const auto inside = [&] {
            ranInside = true;
            if (situation == u"failing inside"_s)
                throw mv::DbError(mv::DbError::Kind::Other, u"list"_s);
        };
        if (situation == u"free"_s) {
            engine.deleteVoucher(key, inside);
            QCOMPARE(conn().scalar(count, {{u"k"_s, key}}).toInt(), 0);
        } else {
            try {
                engine.deleteVoucher(key, inside);
                QFAIL("the delete went through");
            } catch (const mv::DbError &e) {
                // With lines, the database's own reference rule refuses the delete. Otherwise the
                // error is the one thrown by the callback, passed on to the caller.
                QCOMPARE(e.isReferenceViolation(), situation == u"with lines"_s);
            }
            QCOMPARE(conn().scalar(count, {{u"k"_s, key}}).toInt(), 1);
            QCOMPARE(storedLines(l, key).size(), situation == u"with lines"_s ? 1 : 0);
        }
        // With lines the delete fails first, so the callback must not run at all.
        QCOMPARE(ranInside, situation != u"with lines"_s);
        QCOMPARE(conn().scalar(count, {{u"k"_s, other}}).toInt(), 1);
        QVERIFY(!conn().inTransaction());
    }

    void addLines_data()
    {
        QTest::addColumn<int>("kind");
        // The chosen items by name: "gone" has no catalogue row any more, "拒绝" the database refuses.
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("gone");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("refusedAfterWrite");
        for (TaiZhangKind k : {TaiZhangKind::PeiJianRuKu, TaiZhangKind::ChengPinRuKu}) {
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(kindName(k) + u": "_s + QString::fromUtf8(name))) << int(k);
            };
            row("all added in order") << QStringList{u"齿轮"_s, u"螺栓"_s, u"轴承"_s}
                                      << QStringList{u"齿轮"_s, u"螺栓"_s, u"轴承"_s} << 0 << false << false;
            row("gone rows skipped") << QStringList{u"gone"_s, u"螺栓"_s, u"gone"_s, u"轴承"_s}
                                     << QStringList{u"螺栓"_s, u"轴承"_s} << 2 << false << false;
            for (const bool after : {false, true}) {
                const char *const keeps = after ? "a line refused once written keeps the ones before"
                                                : "a refused line keeps the ones before";
                // The refused line is fourth: the two lines before it stay, and the one after it
                // is never tried. The missing item before it is skipped without ending the
                // command.
                row(keeps) << QStringList{u"齿轮"_s, u"gone"_s, u"螺栓"_s, u"拒绝"_s, u"轴承"_s}
                           << QStringList{u"齿轮"_s, u"螺栓"_s} << 1 << true << after;
                // Nothing precedes the refused line, so the voucher stays empty although a good
                // item follows.
                row(after ? "the first line refused once written" : "the first line refused")
                    << QStringList{u"拒绝"_s, u"螺栓"_s} << QStringList{} << 0 << true << after;
            }
        }
    }

    // One transaction for the command and a savepoint for each line: a refused line is undone, the
    // lines before it are stored and shown, the rest are not tried. Sequences continue from the
    // highest of the whole line table.
    void addLines()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, stored);
        QFETCH(int, gone);
        QFETCH(bool, fails);
        QFETCH(bool, refusedAfterWrite);
        const TaiZhangTables &d = TaiZhangTablesOf(TaiZhangKind(kind));
        const Ledger &l = ledgerOf(d.kind);
        const QString other = insertVoucher(conn(), l, u"V-1"_s, QDate(2024, 5, 1), 1);
        insertLine(conn(), l, other);
        // The only line so far belongs to the other voucher. With its Sequence at 7, the new lines
        // have to start at 8; counting within the voucher alone would start lower.
        conn().exec(u"update %1 set Sequence = 7"_s.arg(l.lineTable));
        const QString voucher = insertVoucher(conn(), l, u"V-2"_s, QDate(2024, 5, 2), 2);
        QList<VoucherLineSource> rows;
        for (const QString &key : itemKeys(l, chosen))
            rows << VoucherLineSource{key, {}, {}};
        // Set up after the helper rows are in and before the engine writes. The trigger sits on
        // the line table, so the catalogue item of the same name could still be stored.
        refuseLinesNamed(l.lineTable, u"拒绝"_s, refusedAfterWrite);

        VoucherEngine engine(d, conn());
        mv::DataSet lines(conn());
        engine.openLines(lines, voucher);
        VoucherEngine::LinesAdded result;
        bool failed = false;
        try {
            // When this throws, `result` isn't assigned, which is why the counts are compared only
            // for the cases that succeed.
            result = engine.addLines(lines, voucher, rows, u"tester"_s);
        } catch (const mv::DbError &) {
            failed = true;
        }
        QCOMPARE(failed, fails);
        QVERIFY(!conn().inTransaction());
        if (!fails) {
            QCOMPARE(result.added, int(stored.size()));
            QCOMPARE(result.gone, gone);
        }
        QCOMPARE(storedLines(l, voucher), stored);
        // The dataset shows what is stored.
        QStringList shown;
        // After a failure as well, the dataset must hold the lines that were kept and not the
        // refused one.
        for (int r = 0; r < lines.recordCount(); ++r)
            shown << lines.value(r, lines.fieldIndex(u"ProductName"_s)).toString();
        QCOMPARE(shown, stored);
        QVERIFY(!lines.isEditing());
        // FactoryNumber is selected only for the finished ledgers, where it is checked as the
        // fourth column.
        QSqlQuery q = conn().run(u"select Sequence, InputPeople, IsVisible%1 from %2 where %3 = :v order by Sequence"_s.arg(
                                     d.finished ? u", FactoryNumber"_s : QString(), l.lineTable, l.key),
                                 {{u"v"_s, voucher}});
        // Each row must be one higher than the one before. Skipped items leave no gap: "gone", 螺栓,
        // "gone", 轴承 gives 8 and 9.
        int sequence = 7;
        while (q.next()) {
            QCOMPARE(q.value(0).toInt(), ++sequence);
            QCOMPARE(q.value(1).toString(), u"tester"_s);
            QVERIFY(q.value(2).toBool());
            // The finished stock-in's serial is typed by the user: empty text, not null.
            if (d.finished)
                QCOMPARE(q.value(3), QVariant(u""_s));
        }
        // A later command goes on from what is stored.
        const QString washer = itemKeys(l, {u"垫圈"_s}).first();
        // Uses the same engine and dataset, also after a failed command, so an error must leave
        // both usable. The new line comes last by Sequence, behind the lines kept before.
        result = engine.addLines(lines, voucher, {VoucherLineSource{washer, {}, {}}}, u"tester"_s);
        QCOMPARE(result.added, 1);
        QCOMPARE(storedLines(l, voucher), stored + QStringList{u"垫圈"_s});
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this .cpp, so its
// meta-object code must be compiled along with it.
QTEST_MAIN(TestVoucherEngine)
#include "tst_voucher_engine.moc"
