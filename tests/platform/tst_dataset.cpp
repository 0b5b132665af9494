/*
 * Tests datasets from both sides: tables held in memory, and SQL results that are read whole or in
 * chunks and written back by key. The SQL tests put rows in through ConnectMain(), whose data the
 * datasets read without being given a connection, and check writes with a second dataset or a
 * scalar query. A database is opened for each test and data row and dropped afterwards, so keys
 * such as K1 can be used again. Date-time tests depend on the process's time zone, which they
 * change and must put back for the tests that follow.
 */
#include "platform/db/DataSet.h"
#include "platform/db/StoredValues.h"
#include "support/TestSupport.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <ctime>

using namespace Qt::StringLiterals;
using mv::DataSet;
using mv::Decimal;
using mv::FieldKind;

class TestDataSet : public QObject {
    Q_OBJECT
    std::unique_ptr<mvtest::TestDb> db;

    void insertWareHouse(const QString &key, const QString &number, const QString &name, int seq)
    {
        // InputDate and IsVisible are the same for each row; writesBackByKey compares against
        // these very values, so change them together.
        mv::ConnectMain().exec(u"insert into sal_tWareHouse (WareHouseKeyID, WareHouseNumber, WareHouseName, Sequence, "
                               "IsVisible, InputDate) values (:k, :n, :m, :s, :v, :d)"_s,
                               {{u"k"_s, key}, {u"n"_s, number}, {u"m"_s, name}, {u"s"_s, seq}, {u"v"_s, true},
                                {u"d"_s, QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10))}});
    }

    // The same date-time value as far as a caller can tell: null or not, type, instant, zone.
    static void compareDateTimes(const QVariant &got, const QVariant &want, bool instant = true)
    {
        QCOMPARE(got.isNull(), want.isNull());
        QCOMPARE(got.metaType(), want.metaType());
        // A null has no date to compare; that it is null, and of the wanted type, has been checked
        // by now.
        if (want.isNull())
            return;
        const QDateTime g = got.toDateTime();
        const QDateTime w = want.toDateTime();
        QCOMPARE(g.isValid(), w.isValid());
        if (!w.isValid())
            return;
        QCOMPARE(g.date(), w.date());
        QCOMPARE(g.time(), w.time());
        QCOMPARE(g.timeSpec(), w.timeSpec());
        // Without the instant only the wall time counts. In Berlin 02:30 on 2024-10-27 is both
        // +02:00 and +01:00, with the same date and time but a different offset and daylight flag.
        if (!instant)
            return;
        QCOMPARE(g.offsetFromUtc(), w.offsetFromUtc());
        QCOMPARE(g.isDaylightTime(), w.isDaylightTime());
    }

    // Sets the process's time zone for one test and puts the former one back.
    class ZoneScope {
    public:
        // An empty zone makes the scope do nothing, at either end. The former value is read here
        // in the initialisers, before the body overwrites it.
        explicit ZoneScope(const QByteArray &zone) : set_(!zone.isEmpty()), had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ"))
        {
            if (set_) {
                qputenv("TZ", zone);
                // Makes the C library read TZ again; without it, conversions may go on in the
                // former zone.
                tzset();
            }
        }
        ~ZoneScope()
        {
            if (!set_)
                return;
            // Unset and empty are kept apart, because the C library takes an unset TZ as the
            // system's zone and an empty one as UTC.
            if (had_)
                qputenv("TZ", old_);
            else
                qunsetenv("TZ");
            tzset();
        }

    private:
        bool set_;
        bool had_;
        QByteArray old_;
    };

private Q_SLOTS:
    void initTestCase_data() { mvtest::addBackendRows(); }
    void init() { MV_OPEN_TEST_DB(db); }
    void cleanup() { db.reset(); }

    void memoryTableStatesAndNavigation()
    {
        mv::MemTable t;
        t.addField(u"Name"_s, FieldKind::String, 10, u"名称"_s);
        t.addField(u"Amount"_s, FieldKind::Decimal);
        t.createTable();
        QCOMPARE(t.state(), DataSet::State::Browse);
        QVERIFY(t.isEmpty() && t.bof() && t.eof());
        // Attached after createTable, so the change to Browse on opening is not counted.
        QSignalSpy states(&t, &DataSet::stateChanged);
        t.append();
        QCOMPARE(t.state(), DataSet::State::Insert);
        t.setValue(u"name"_s, u"甲"_s); // names match without regard to case
        t.setValue(u"Amount"_s, u"1.50"_s);
        t.post();
        t.append();
        t.setValue(u"Name"_s, QString()); // empty text is kept apart from null
        t.post();
        t.append();
        // Cancelling an appended row removes it again, which is why two rows are left and not
        // three.
        t.cancel();
        QCOMPARE(t.recordCount(), 2);
        // One signal for each append, post and cancel: three appends, two posts and one cancel
        // make 6. Setting values adds none.
        QCOMPARE(states.count(), 6);
        t.first();
        QVERIFY(t.bof());
        // The text "1.50" became a Decimal when it was assigned, and the trailing zero is not
        // kept.
        QCOMPARE(t.asDecimal(u"Amount"_s).toString(), u"1.5"_s);
        QCOMPARE(t.text(u"Amount"_s), u"1.5"_s);
        t.next();
        QVERIFY(!t.isNull(u"Name"_s));
        QVERIFY(t.isNull(u"Amount"_s));
        // Stepping past the last row is what sets eof; standing on the last row does not.
        t.next();
        QVERIFY(t.eof());
        // Found although the cursor is at the end: the search does not merely go forward from the
        // current row.
        QVERIFY(t.locate(u"Name"_s, u"甲"_s));
        QCOMPARE(t.recNo(), 0);
        // A search without a hit leaves the cursor where it was; the edit and cancel that follow
        // still work on the first row.
        QVERIFY(!t.locate(u"Name"_s, u"乙"_s));
        t.edit();
        t.setValue(u"Name"_s, u"丙"_s);
        t.cancel();
        QCOMPARE(t.asString(u"Name"_s), u"甲"_s);
        // An unknown field name throws; it does not read as null.
        QVERIFY_THROWS_EXCEPTION(mv::DbError, t.value(u"Missing"_s));
    }

    // Decimals written through a dataset read back as they were written, on both back ends.
    void decimalsReloadExactly_data()
    {
        QTest::addColumn<QString>("value");
        // The largest values have 14 + 6 = 20 digits, more than a binary double can hold, and
        // 0.000001 is the smallest step of six places. A detour through double on the way in or
        // out would show in the compared text.
        for (const QString &v : {u"1234567890.123456"_s, u"12345678901.234567"_s, u"99999999999999.999999"_s,
                                 u"-99999999999999.999999"_s, u"0.000001"_s, u"10000000000000"_s, u"0"_s})
            QTest::newRow(qPrintable(v)) << v;
    }
    void decimalsReloadExactly()
    {
        QFETCH(QString, value);
        {
            DataSet ds;
            ds.setSql(u"select * from sal_tProductInfo"_s);
            ds.open();
            ds.append();
            ds.setValue(u"ProductInfoKeyID"_s, u"P1"_s);
            ds.setValue(u"ProductNumber"_s, u"YCL-001"_s);
            ds.setValue(u"ProductName"_s, u"螺栓"_s);
            ds.setValue(u"Sequence"_s, 1);
            ds.setValue(u"StockUnitPrice"_s, QVariant::fromValue(Decimal::fromString(value)));
            ds.post();
        }
        // A second dataset, after the first is gone, so the value comes from the table and not
        // from the row still held in memory.
        DataSet read;
        read.setSql(u"select StockUnitPrice from sal_tProductInfo"_s);
        read.open();
        QCOMPARE(read.field(u"StockUnitPrice"_s).kind, FieldKind::Decimal);
        QCOMPARE(read.asDecimal(u"StockUnitPrice"_s).toString(), value);
        QCOMPARE(read.text(u"StockUnitPrice"_s), value);
    }

    void hooksRefuseAndCalculate()
    {
        mv::MemTable t;
        t.addField(u"Qty"_s, FieldKind::Decimal);
        t.addField(u"Price"_s, FieldKind::Decimal);
        mv::FieldDef money;
        money.name = u"Money"_s;
        money.kind = FieldKind::Decimal;
        money.calculated = true;
        t.addField(money);
        t.calcFields = [](DataSet &d) {
            // Multiplies and rounds in decimal: 3 x 1.005 is exactly 3.015 and gives 3.02. As a
            // binary double 1.005 lies slightly lower, and the result would be 3.01.
            d.setValue(u"Money"_s, QVariant::fromValue(Decimal::mulRound(d.asDecimal(u"Qty"_s), d.asDecimal(u"Price"_s), 2)));
        };
        // The hook refuses a post by throwing. The dataset then stays in Insert with the row as
        // typed, so the same row can be completed and posted below.
        t.beforePost = [](DataSet &d) {
            if (d.isNull(u"Qty"_s))
                throw mv::Abort();
        };
        t.createTable();
        t.append();
        QVERIFY_THROWS_EXCEPTION(mv::Abort, t.post());
        QCOMPARE(t.state(), DataSet::State::Insert);
        t.setValue(u"Qty"_s, u"3"_s);
        t.setValue(u"Price"_s, u"1.005"_s);
        // Read before the post: the calculated field already follows the values of a row still
        // being entered.
        QCOMPARE(t.text(u"Money"_s), u"3.02"_s);
        t.post();
        QCOMPARE(t.state(), DataSet::State::Browse);
    }

    void writesBackByKey()
    {
        insertWareHouse(u"K1"_s, u"01"_s, u"一号库"_s, 1);
        DataSet ds;
        ds.setSql(u"select * from sal_tWareHouse order by Sequence"_s);
        ds.open();
        QCOMPARE(ds.recordCount(), 1);
        // The key was found without being named through setUpdateTable. It is compared in lower
        // case since back ends may report column names in their own case.
        QCOMPARE(ds.keyField().toLower(), u"warehousekeyid"_s);
        QCOMPARE(ds.field(u"Sequence"_s).kind, FieldKind::Integer);
        QCOMPARE(ds.field(u"InputDate"_s).kind, FieldKind::DateTime);
        QCOMPARE(ds.field(u"IsVisible"_s).kind, FieldKind::Boolean);
        QCOMPARE(ds.asDateTime(u"InputDate"_s), QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10)));
        QCOMPARE(ds.asBool(u"IsVisible"_s), true);

        // Setting a value while browsing starts the edit by itself; edit() need not be called
        // first.
        ds.setValue(u"WareHouseName"_s, u"总库"_s);
        QCOMPARE(ds.state(), DataSet::State::Edit);
        ds.post();
        ds.append();
        ds.setValue(u"WareHouseKeyID"_s, u"K2"_s);
        ds.setValue(u"WareHouseName"_s, u"二号库"_s);
        ds.setValue(u"Sequence"_s, 2);
        ds.post();

        // Reads K1 back through a bound parameter. Together with the count of 2 it shows that the
        // edit changed the old row and the append added just one.
        DataSet check;
        check.setSql(u"select * from sal_tWareHouse where WareHouseKeyID = :k"_s);
        check.setParam(u"k"_s, u"K1"_s);
        check.open();
        QCOMPARE(check.asString(u"WareHouseName"_s), u"总库"_s);
        QCOMPARE(mv::ConnectMain().scalar(u"select count(*) from sal_tWareHouse"_s).toInt(), 2);

        ds.first();
        // The row goes from the table at once, without a post; the count is taken before any
        // refresh.
        ds.remove();
        QCOMPARE(mv::ConnectMain().scalar(u"select count(*) from sal_tWareHouse"_s).toInt(), 1);
        // Runs the select again, which now gives only K2.
        ds.refresh();
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(ds.asString(u"WareHouseKeyID"_s), u"K2"_s);
    }

    // A result read in chunks: the first rows at open, the others as they are asked for, while
    // other statements run on the same connection.
    void chunksAreReadAsAsked()
    {
        for (int i = 1; i <= 7; ++i)
            insertWareHouse(u"K%1"_s.arg(i), u"%1"_s.arg(i, 2, 10, QChar(u'0')), u"库%1"_s.arg(i), i);
        DataSet ds;
        ds.setSql(u"select WareHouseKeyID, WareHouseName, Sequence from sal_tWareHouse order by Sequence"_s);
        ds.setFetchChunk(3);
        QSignalSpy fetched(&ds, &DataSet::rowsFetched);
        QSignalSpy finished(&ds, &DataSet::allRowsFetched);
        ds.open();
        QCOMPARE(ds.recordCount(), 3);
        QVERIFY(ds.canFetchMore());
        // A plain read on the connection neither breaks the half-read result nor pulls in its
        // rows: rowsFetched further down still counts a single chunk.
        QCOMPARE(mv::ConnectMain().scalar(u"select count(*) from sal_tWareHouse"_s).toInt(), 7);
        // Index 2 is the last of the three rows read, so next() has to fetch indexes 3 to 5 before
        // it can stand on K4.
        ds.moveTo(2);
        ds.next(); // past the rows read: reads on
        QCOMPARE(ds.asString(u"WareHouseKeyID"_s), u"K4"_s);
        QCOMPARE(ds.recordCount(), 6);
        QCOMPARE(fetched.count(), 1);
        // The signal carries the first and last index of the new rows, both counted from zero and
        // included.
        QCOMPARE(fetched.at(0), (QVariantList{3, 5}));
        // A write on the connection reads the rest first: what it adds is not among the rows.
        insertWareHouse(u"K0"_s, u"00"_s, u"库0"_s, 0);
        // Six rows were read and K7 was outstanding, which makes 7. Had the select still been
        // running after the insert, K0 with its Sequence of 0 could have turned up or upset the
        // order.
        QCOMPARE(ds.recordCount(), 7);
        QVERIFY(ds.locate(u"WareHouseName"_s, u"库7"_s));
        QCOMPARE(ds.recNo(), 6);
        QVERIFY(!ds.canFetchMore());
        // The end of the result is announced once, although several calls after it could have
        // noticed it again.
        QCOMPARE(finished.count(), 1);
        QStringList keys;
        for (int r = 0; r < ds.recordCount(); ++r)
            keys << ds.value(r, 0).toString();
        // Checks the seams between chunks: no row is missing, repeated or out of order.
        QCOMPARE(keys, (QStringList{u"K1"_s, u"K2"_s, u"K3"_s, u"K4"_s, u"K5"_s, u"K6"_s, u"K7"_s}));

        // Opened again: from the start; an append goes after every row.
        ds.close();
        ds.open();
        QCOMPARE(ds.recordCount(), 3);
        // The last row is known only when everything has been read, so this fetches the remaining
        // five: 3 + 5 = 8, K0 now included.
        ds.last();
        QCOMPARE(ds.recordCount(), 8);
        QCOMPARE(ds.asString(u"WareHouseKeyID"_s), u"K7"_s);
        ds.close();
        ds.open();
        ds.setUpdateTable(u"sal_tWareHouse"_s, u"WareHouseKeyID"_s);
        ds.append();
        // The append reads the rest first. With only three rows read, the new row would otherwise
        // stand at index 3, in the way of those still to come; it belongs at 8, after indexes 0 to
        // 7.
        QCOMPARE(ds.recNo(), 8);
        ds.cancel();
        QCOMPARE(ds.recordCount(), 8);
    }

    // A figure with its exact text beside it (as the stock views give them): the figure takes the
    // exact text where there is one, and the dataset keeps no column for the text, whole or in chunks.
    void exactFiguresTakeTheirPlace_data()
    {
        QTest::addColumn<int>("chunk");
        QTest::newRow("whole") << 0;
        // Chunks of one row are the hard case: the first chunk holds only Sequence 1, whose exact
        // text is null, so the replacement cannot be decided from the first rows alone.
        QTest::newRow("in chunks") << 1;
    }
    void exactFiguresTakeTheirPlace()
    {
        QFETCH(int, chunk);
        for (int i = 1; i <= 3; ++i)
            insertWareHouse(u"K%1"_s.arg(i), u"%1"_s.arg(i), u"库%1"_s.arg(i), i);
        const bool sqlite = mv::ConnectMain().backend() == mv::Backend::SQLite;
        // SQLite gets the figure as quoted text, since a bare number of 20 digits would become a
        // double and lose some. The other back end has an exact numeric type and casts to it.
        const QString exact = sqlite ? u"'12345678901234.123456'"_s : u"cast('12345678901234.123456' as numeric(32,6))"_s;
        DataSet ds;
        ds.setSql(u"select WareHouseKeyID, Sequence + 0.5 as Q, case when Sequence = 2 then %1 end as Q_Exact, "
                  "Sequence from sal_tWareHouse order by Sequence"_s.arg(exact));
        if (chunk > 0)
            ds.setFetchChunk(chunk);
        ds.open();
        ds.fetchAll();
        // Four columns are selected but three fields remain. Sequence therefore moves from index 3
        // to 2, which the loop below relies on.
        QCOMPARE(ds.fieldCount(), 3);
        QCOMPARE(ds.fieldIndex(u"Q_Exact"_s), -1);
        QCOMPARE(ds.fieldIndex(u"Sequence"_s), 2);
        QCOMPARE(ds.recordCount(), 3);
        // Rows 1 and 3 keep Sequence + 0.5, that is 1.5 and 3.5. Row 2 would be 2.5, but its exact
        // text takes over.
        const QStringList expected{u"1.5"_s, u"12345678901234.123456"_s, u"3.5"_s};
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(Decimal::fromVariant(ds.value(r, 1)), Decimal::fromString(expected[r]));
            QCOMPARE(ds.value(r, 2).toInt(), r + 1);
        }
    }

    // A long list closed (its rows freed by a worker) and opened again: nothing of it is left while
    // closed, and it comes back whole.
    void longListClosedAndOpenedAgain()
    {
        constexpr int N = 40'000;
        DataSet ds;
        // A recursive query makes the rows, so no table has to be filled with 40,000 of them.
        ds.setSql(u"with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                  "select i, 'row ' || i as Label from n order by i"_s.arg(N));
        // The second round uses the same dataset right after close, while the old rows may still
        // be being freed; any that were left over would make the count exceed N.
        for (int round = 0; round < 2; ++round) {
            ds.open();
            ds.fetchAll();
            QCOMPARE(ds.recordCount(), N);
            QCOMPARE(ds.value(N - 1, 1).toString(), u"row %1"_s.arg(N));
            ds.close();
            QVERIFY(!ds.isActive());
            QCOMPARE(ds.recordCount(), 0);
            QVERIFY(ds.eof());
        }
    }

    // Columns that are expressions (without a declared type on SQLite) with their kind declared,
    // read in chunks as the lists read them: each value as the test computes it from what it
    // stored, in every chunk, whether asked for or read in the background.
    void expressionColumnsReadInChunks_data()
    {
        QTest::addColumn<bool>("inBackground");
        QTest::newRow("asked for") << false;
        QTest::newRow("in the background") << true;
    }
    void expressionColumnsReadInChunks()
    {
        QFETCH(bool, inBackground);
        // With chunks of 5 this takes five reads, the last with only 3 rows, so an incomplete
        // final chunk is covered too.
        constexpr int N = 23;
        for (int i = 1; i <= N; ++i)
            insertWareHouse(u"K%1"_s.arg(i, 2, 10, QChar(u'0')), u"%1"_s.arg(i), u"库%1"_s.arg(i), i);
        DataSet ds;
        ds.setSql(u"select WareHouseKeyID, Sequence * 3 as Triple, Sequence * 0.25 as Quarter, "
                  "WareHouseName || '号' as Label, case when Sequence % 2 = 0 then null else Sequence end as Odd "
                  "from sal_tWareHouse order by Sequence"_s);
        // Kinds are declared before open, for the expressions only. The plain key column is not
        // declared and still has index 0, so Triple is 1 and Odd is 4 as in the select list.
        ds.addField(u"Triple"_s, FieldKind::Integer);
        ds.addField(u"Quarter"_s, FieldKind::Decimal);
        ds.addField(u"Label"_s, FieldKind::String);
        ds.addField(u"Odd"_s, FieldKind::Integer);
        ds.setFetchChunk(5);
        ds.open();
        QCOMPARE(ds.recordCount(), 5);
        QVERIFY(ds.canFetchMore());
        if (inBackground) {
            ds.fetchInBackground();
            // The background read returns before the rows are in; the macro keeps the event loop
            // running until none are outstanding, or fails after its time limit.
            QTRY_VERIFY(!ds.canFetchMore());
        } else {
            while (ds.canFetchMore())
                ds.fetchMore(5);
        }
        QVERIFY(!ds.isIncomplete());
        QCOMPARE(ds.recordCount(), N);
        QCOMPARE(ds.field(u"Quarter"_s).kind, FieldKind::Decimal);
        for (int r = 0; r < N; ++r) {
            const int i = r + 1;
            QCOMPARE(ds.value(r, 1).toLongLong(), qlonglong(3 * i));
            // Each value must have the type of the first row's, so that a later chunk cannot
            // switch, say, from one integer type to another.
            QCOMPARE(ds.value(r, 1).metaType(), ds.value(0, 1).metaType());
            // Multiples of 0.25 are exact in binary, so the double computed here prints without
            // error: 0.25 for row 1, 5.75 for row 23.
            QCOMPARE(Decimal::fromVariant(ds.value(r, 2)).toString(), QString::number(i * 0.25));
            QCOMPARE(ds.value(r, 3).toString(), u"库%1号"_s.arg(i));
            QCOMPARE(ds.value(r, 4).isNull(), i % 2 == 0);
            if (i % 2 != 0)
                QCOMPARE(ds.value(r, 4).toInt(), i);
        }
    }

    void updateOfVanishedRowFails()
    {
        insertWareHouse(u"K1"_s, u"01"_s, u"一号库"_s, 1);
        DataSet ds;
        ds.setSql(u"select * from sal_tWareHouse"_s);
        ds.open();
        // Deletes the row behind the dataset's back; the dataset still shows it and its update
        // will match no row.
        mv::ConnectMain().exec(u"delete from sal_tWareHouse"_s);
        ds.setValue(u"WareHouseName"_s, u"x"_s);
        try {
            ds.post();
            QFAIL("an update that changes no row must fail");
        } catch (const mv::DbError &e) {
            QCOMPARE(e.kind(), mv::DbError::Kind::NoRowChanged);
        }
        // The failed post keeps the edit open, so what was typed is not lost.
        QCOMPARE(ds.state(), DataSet::State::Edit);
    }

    void refusedDeleteIsReferenceViolation()
    {
        insertWareHouse(u"K1"_s, u"01"_s, u"一号库"_s, 1);
        // The voucher header refers to K1, which makes the database refuse the deletion of that
        // warehouse.
        mv::ConnectMain().exec(u"insert into sal_tWareHousingManage (WareHousingManageKeyID, WareHouseKeyID, Sequence) "
                               "values ('H1', 'K1', 1)"_s);
        DataSet ds;
        ds.setSql(u"select * from sal_tWareHouse"_s);
        ds.open();
        try {
            mv::Transaction t;
            // Throws before commit is reached. The guard then rolls back as it goes out of scope,
            // hence no open transaction at the end.
            ds.remove();
            t.commit();
            QFAIL("delete of a referenced warehouse must be refused");
        } catch (const mv::DbError &e) {
            QVERIFY2(e.isReferenceViolation(), qPrintable(e.text()));
        }
        // The dataset keeps its row when the database refuses the deletion, so the list and the
        // table still agree.
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(mv::ConnectMain().scalar(u"select count(*) from sal_tWareHouse"_s).toInt(), 1);
        QVERIFY(!mv::ConnectMain().inTransaction());
    }

    void decimalsAndDatesRoundTrip()
    {
        // The header goes in before the line, because the line's WareHousingManageKeyID points to
        // it.
        mv::ConnectMain().exec(u"insert into sal_tWareHousingManage (WareHousingManageKeyID, WareHousingDate, Sequence) "
                               "values ('H1', :d, 1)"_s,
                               {{u"d"_s, QDate(2024, 12, 31)}});
        mv::ConnectMain().exec(u"insert into sal_tWareHousingProduct (WareHousingProductKeyID, WareHousingManageKeyID, "
                               "ProductAmount, StockUnitPrice, Sequence) values ('L1', 'H1', :a, :p, 1)"_s,
                               {{u"a"_s, QVariant::fromValue(Decimal::fromString(u"0.1"_s))},
                                {u"p"_s, QVariant::fromValue(Decimal::fromString(u"123456789.123456"_s))}});
        DataSet ds;
        ds.setSql(u"select * from sal_tWareHousingProduct"_s);
        ds.open();
        QCOMPARE(ds.field(u"ProductAmount"_s).kind, FieldKind::Decimal);
        QCOMPARE(ds.asDecimal(u"StockUnitPrice"_s).toString(), u"123456789.123456"_s);
        QCOMPARE(ds.text(u"ProductAmount"_s), u"0.1"_s);
        // SQLite has no Year or Month function of its own, so the statement runs there only with
        // the data layer's help. The last condition compares a stored plain date with a bound
        // midnight: 31 December must still count as not later than itself.
        const QVariant n = mv::ConnectMain().scalar(
            u"select count(*) from sal_tWareHousingManage where Year(WareHousingDate) = :y and Month(WareHousingDate) = :m "
            "and WareHousingDate <= :last"_s,
            {{u"y"_s, 2024}, {u"m"_s, 12}, {u"last"_s, QDateTime(QDate(2024, 12, 31), QTime(0, 0))}});
        QCOMPARE(n.toInt(), 1);
    }

    void storedDateTexts_data()
    {
        // The rows carry no expected value. The test takes what Connection::parseDateTime makes of
        // each text as the measure, so unreadable texts belong here as well: they must read as
        // null.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("zone"); // empty: the machine's own
        QTest::addColumn<bool>("twice");      // the local time occurs twice in that zone
        const auto row = [](const char *name, const QString &text, const QByteArray &zone = {}, bool twice = false) {
            QTest::newRow(name) << text << zone << twice;
        };
        const QByteArray berlin("Europe/Berlin");
        row("date only", u"2024-03-05"_s);
        row("seconds", u"2024-03-05 08:09:10"_s);
        row("milliseconds", u"2024-03-05 08:09:10.123"_s);
        row("one fraction digit", u"2024-03-05 08:09:10.5"_s);
        row("two fraction digits", u"2024-03-05 08:09:10.12"_s);
        row("four fraction digits", u"2024-03-05 08:09:10.1234"_s);
        row("minutes", u"2024-03-05 08:09"_s);
        row("T seconds", u"2024-03-05T08:09:10"_s);
        row("T milliseconds", u"2024-03-05T08:09:10.123"_s);
        row("T minutes", u"2024-03-05T08:09"_s);
        row("last instant of a year", u"2024-12-31 23:59:59.999"_s);
        row("leap day", u"2024-02-29 00:00:00"_s);
        row("early year", u"0999-01-01"_s);
        row("blanks around", u" 2024-03-05 08:09:10 "_s);
        row("hour 24", u"2024-03-05 24:00:00"_s);
        row("UTC mark", u"2024-03-05T08:09:10Z"_s);
        row("offset", u"2024-03-05T08:09:10+08:00"_s);
        row("comma fraction", u"2024-03-05 08:09:10,123"_s);
        // Null, empty and blank text are three cases: the test stores the first as SQL null and
        // the other two as text.
        row("null", QString());
        row("empty", u""_s);
        row("blank", u"   "_s);
        row("words", u"not a date"_s);
        row("no such day", u"2024-02-30"_s);
        row("no such hour", u"2024-03-05 25:00:00"_s);
        row("one-digit month", u"2024-3-5"_s);
        row("digits only", u"20240305"_s);
        row("full-width digits", u"２０２４-03-05"_s);
        row("summer time", u"2024-07-01 12:00:00"_s, berlin);
        // Berlin's clocks went from 02:00 to 03:00 that night, so 02:30 did not exist.
        row("hour skipped in spring", u"2024-03-31 02:30:00"_s, berlin);
        // Clocks went back from 03:00 to 02:00, so 02:30 came twice; the flag is set for this row
        // alone.
        row("hour twice in autumn", u"2024-10-27 02:30:00"_s, berlin, true);
        // Midnight lies before the change, so the day starts in summer time although most of it is
        // winter time.
        row("day of the autumn change", u"2024-10-27"_s, berlin);
    }

    // A stored date-time reads as the general parser of the connection reads its text, whether it
    // is read with the rows (again in a later row) or assigned to a field.
    void storedDateTexts()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, zone);
        QFETCH(bool, twice);
        // Set before the text is parsed, so that the wanted value and the values read are worked
        // out in the same zone. Its destructor restores the zone on the early returns below as
        // well.
        const ZoneScope zoneScope(zone);
        const QDateTime parsed = mv::Connection::parseDateTime(text);
        // An unreadable text is wanted as a plain null variant without a type, not as an invalid
        // QDateTime; compareDateTimes checks the type too.
        const QVariant want = parsed.isValid() ? QVariant(parsed) : QVariant();

        // The C library answers a local time that occurs twice by what it was asked last: ask
        // it of a winter time first, so that a reader leaving that choice to it would show.
        const auto askWinter = [] { QVERIFY(QDateTime(QDate(2024, 12, 1), QTime(12, 0)).isValid()); };
        mv::MemTable t;
        t.addField(u"D"_s, FieldKind::DateTime);
        t.createTable();
        t.append();
        askWinter();
        t.setValue(u"D"_s, text);
        compareDateTimes(t.value(u"D"_s), want);

        mv::Connection &c = mv::ConnectMain();
        const QString insert = u"insert into sal_tWareHousingManage (WareHousingManageKeyID, WareHousingDate, Sequence) "
                               "values (:k, :d, :s)"_s;
        QVariant before = want; // what the data layer gave before for this value
        bool instant = true;
        if (c.backend() == mv::Backend::SQLite) {
            const QVariant stored = text.isNull() ? QVariant() : QVariant(text);
            c.exec(insert, {{u"k"_s, u"H1"_s}, {u"d"_s, stored}, {u"s"_s, 1}});
            // A different date between two equal texts: a reader that remembers the text it
            // converted last must not carry H2's value over to H3, nor get H3 wrong the second
            // time.
            c.exec(insert, {{u"k"_s, u"H2"_s}, {u"d"_s, u"2000-01-01 00:00:00"_s}, {u"s"_s, 2}});
            c.exec(insert, {{u"k"_s, u"H3"_s}, {u"d"_s, stored}, {u"s"_s, 3}});
        } else {
            // The server keeps only what its timestamp type takes; it hands back date-times.
            if (!parsed.isValid())
                return;
            try {
                // The three rows go in together or not at all. A text that parseDateTime takes but
                // the server refuses ends the test without failing it.
                mv::Transaction tr;
                for (int i = 1; i <= 3; ++i) {
                    c.exec(insert, {{u"k"_s, u"H%1"_s.arg(i)}, {u"d"_s, i == 2 ? u"2000-01-01 00:00:00"_s : text.trimmed()}, {u"s"_s, i}});
                }
                tr.commit();
            } catch (const mv::DbError &) {
                return;
            }
            const QDateTime bare = c.scalar(u"select WareHousingDate from sal_tWareHousingManage where Sequence = 1"_s).toDateTime();
            // Rebuilt from date and time alone, as local time, so that the zone the driver
            // attached plays no part in the comparison.
            before = QDateTime(bare.date(), bare.time());
            // Which of the two instants of a local time that occurs twice this rebuilding means
            // is left to the C library, which picks by what it was asked last: only the wall
            // time can be compared there.
            instant = !twice;
        }
        DataSet ds;
        ds.setSql(u"select * from sal_tWareHousingManage order by Sequence"_s);
        askWinter();
        ds.open();
        QCOMPARE(ds.recordCount(), 3);
        // Rows 0 and 2 hold the same text and must both match; row 1 shows that the text between
        // them was read for itself.
        compareDateTimes(ds.value(0, ds.fieldIndex(u"WareHousingDate"_s)), before, instant);
        compareDateTimes(ds.value(1, ds.fieldIndex(u"WareHousingDate"_s)), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
        compareDateTimes(ds.value(2, ds.fieldIndex(u"WareHousingDate"_s)), before, instant);
    }

    // Naming the system's zone at start changes no local time, and a zone already named stays.
    void systemZoneHeldAtStart()
    {
        const bool had = qEnvironmentVariableIsSet("TZ");
        const QByteArray old = qgetenv("TZ");
        // A guard, because a failed QCOMPARE returns from the middle of the test and the changed
        // zone would then leak into later ones.
        const auto restore = qScopeGuard([&] {
            if (had)
                qputenv("TZ", old);
            else
                qunsetenv("TZ");
            tzset();
        });
        qunsetenv("TZ");
        tzset();
        // One date in winter and one in summer, so both offsets are compared in a zone that
        // changes its clocks.
        const QList<QDateTime> times{QDateTime(QDate(2024, 1, 15), QTime(12, 0)), QDateTime(QDate(2024, 7, 15), QTime(12, 0))};
        // Offsets are noted as numbers while TZ is still unset; asked for later, they might be
        // computed under the new setting.
        QList<int> offsets;
        for (const QDateTime &t : times)
            offsets << t.offsetFromUtc();
        mv::stored::holdSystemZone();
        // The leading colon tells the C library that a file is named, not a zone rule.
        QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
        // Builds new date-times from the same wall times, so their offsets are worked out after TZ
        // was set.
        for (int i = 0; i < times.size(); ++i)
            QCOMPARE(QDateTime(times[i].date(), times[i].time()).offsetFromUtc(), offsets[i]);
        qputenv("TZ", "Europe/Berlin");
        mv::stored::holdSystemZone();
        QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin"));
    }

    void namedParametersOutsideQuotesOnly()
    {
        QStringList names;
        const QString sql = mv::Connection::positionalSql(
            u"select ':x' as a, \"b:c\" from t where x = :First and y = :Second and z = :First"_s, &names);
        // One name for each question mark, in binding order. First appears twice because it is
        // used twice, and positional binding needs its value both times; the colons inside either
        // kind of quotes yield no name.
        QCOMPARE(names, (QStringList{u"First"_s, u"Second"_s, u"First"_s}));
        QCOMPARE(sql, u"select ':x' as a, \"b:c\" from t where x = ? and y = ? and z = ?"_s);
        QCOMPARE(mv::Connection::quoteText(u"it's"_s), u"'it''s'"_s);
    }

    void maxPlusOneRunsOnBothBackends()
    {
        const QString sql = u"select Sequence from sal_tWareHouse"_s + mv::ConnectMain().latestRowBy(u"Sequence"_s);
        // An empty table gives an invalid variant, not 0, so a caller can tell "no row" from a
        // stored zero.
        QVERIFY(!mv::ConnectMain().scalar(sql).isValid());
        insertWareHouse(u"K1"_s, u"01"_s, u"a"_s, 41);
        insertWareHouse(u"K2"_s, u"02"_s, u"b"_s, 7);
        // The row with the highest Sequence wins, 41, although the row with 7 was inserted last.
        QCOMPARE(mv::ConnectMain().scalar(sql).toInt(), 41);
    }
};

QTEST_GUILESS_MAIN(TestDataSet)
#include "tst_dataset.moc"
