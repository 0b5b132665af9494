/*
 * Reads the same rows twice, through the Qt driver and directly from the statement handles, and
 * compares fields and values as text; further tests follow reads in chunks through writes,
 * transactions and lost connections. readThrough() sets the program-wide switch for direct reads,
 * opens a DataSet, and turns it into strings with describe() and values(). The tests work mostly
 * on the shared connection mv::ConnectMain(), which init() prepares and cleanup() gives up. The
 * whole set is repeated for each backend row.
 */
#include "platform/db/DataSet.h"
#include "DbLogCapture.h"
#include "platform/db/RowReaders.h"
#include "support/TestSupport.h"

#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;
using mv::DataSet;

// The data layer reads rows from the C libraries' statement handles; the Qt driver's reading is
// the reference: every field and value must come out as it did through the driver.
class TestRowReaders : public QObject {
    Q_OBJECT
    std::unique_ptr<mvtest::TestDb> db;

    // Asks the open connection, so it can be used only after init() and follows the backend row
    // being run.
    static bool sqlite() { return mv::ConnectMain().backend() == mv::Backend::SQLite; }

    // A table with a column of each type, and rows of the values each type meets.
    void makeTable()
    {
        // Both tables have k, s, i, n, d and b, the columns named in queries that run on either
        // backend. The others differ: only SQLite has e, only PostgreSQL has g, dd and tm.
        mv::Connection &c = mv::ConnectMain();
        // Column e is declared without a type, so its fields can be judged by their values alone.
        // SQLite converts what it can to the column's type and keeps the rest: '12.500000' in the
        // numeric column becomes the number 12.5, while 'abc' stays a text. The integer 3000000000
        // is too large for 32 bits, and the blob starting with 00 must not be cut at its zero
        // byte.
        if (sqlite()) {
            c.execRaw(u"create table t_kinds (k integer primary key, s varchar(20), i integer, n numeric(20,6), "
                      "d datetime, b boolean, f real, x blob, e, t text)"_s);
            // SQLite keeps whatever it is given: texts in number columns, numbers in text columns.
            c.execRaw(u"insert into t_kinds values "
                      "(1, '甲乙丙', 7, '12.500000', '2024-03-05 08:09:10', 1, 1.25, x'00ff10', 'free', '收发存'), "
                      "(2, '甲乙丙', 3000000000, 3.14159, '2024-03-05', 0, 2.5e-7, x'', 4, ''), "
                      "(3, 12, '  ', 'abc', 'not a date', 'true', '1.5', 'text in blob', 2.75, 'a''b'), "
                      "(4, 2.5, 12.0, -0.000001, '2024-03-05T08:09:10.123', '', 7, 5, null, ' lead'), "
                      "(5, null, null, null, null, null, null, null, null, null), "
                      "(6, '', -5, 99999999999999.999999, '2024-02-29 23:59', 'f', -3, null, x'41', '１２'), "
                      "(7, 'x', '12', ' 42 ', '2024-03-05 08:09:10.5', 2, 1e300, null, 'e', '12.50')"_s);
        } else {
            c.execRaw(u"create table t_kinds (k integer primary key, s varchar(20), i integer, g bigint, "
                      "n numeric(20,6), d timestamp, dd date, b boolean, f double precision, x bytea, t text, "
                      "tm time)"_s);
            // PostgreSQL refuses values of a wrong type, so these rows go to the limits of each
            // type: 9000000000 needs 64 bits, 99999999999999.999999 uses all 20 digits, more than
            // a double can hold, and NaN appears both as numeric and as double. The bytes in row 2
            // are empty, those in row 3 null.
            c.execRaw(u"insert into t_kinds values "
                      "(1, '甲乙丙', 7, 9000000000, 12.5, '2024-03-05 08:09:10', '2024-03-05', true, 1.25, "
                      "'\\x00ff10', '收发存', '08:09:10'), "
                      "(2, '甲乙丙', -3, -1, 3.14159, '2024-03-05 00:00:00', '2000-01-01', false, 2.5e-7, '\\x', '', "
                      "'00:00:00'), "
                      "(3, '', 0, 0, -0.000001, '2024-03-05 08:09:10.123', '1999-12-31', null, -3, null, 'a''b', null), "
                      "(4, null, null, null, null, null, null, null, null, null, null, null), "
                      "(5, 'x', 12, 12, 99999999999999.999999, '2024-02-29 23:59:00', '2024-02-29', true, 1e300, "
                      "'abc', '12.50', '23:59:59'), "
                      "(6, 'x', 12, 12, 'NaN', '2024-03-05 08:09:10.5', '2024-03-05', true, 'NaN', 'abc', ' lead', "
                      "'12:00:00')"_s);
        }
    }

    // Callers read in the order of Sequence, so K1 is row 0 and K2 row 1. With a chunk of 1, K2 is
    // still unread after open().
    static void twoWarehouses()
    {
        mv::ConnectMain().execRaw(u"insert into sal_tWareHouse (WareHouseKeyID, WareHouseNumber, WareHouseName, Sequence) "
                                  "values ('K1', '01', '库', 1), ('K2', '02', '库', 2)"_s);
    }

    // Puts all fields into one string, so a single QCOMPARE covers names, origin tables, sizes and
    // kinds, and their order too.
    static QString describe(const DataSet &ds)
    {
        QStringList out;
        for (int i = 0; i < ds.fieldCount(); ++i) {
            const mv::FieldDef &f = ds.field(i);
            out << u"%1|%2|%3|%4"_s.arg(f.name, f.originTable).arg(f.size).arg(int(f.kind));
        }
        return out.join(u"; "_s);
    }

    // Every value of the opened dataset: type, and the value as its text and its stored form.
    static QStringList values(DataSet &ds)
    {
        // recordCount() covers only the rows fetched so far; without this step a read in chunks
        // would be compared by its first chunk alone.
        ds.fetchAll();
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) {
            for (int i = 0; i < ds.fieldCount(); ++i) {
                const QVariant v = ds.value(r, i);
                // A null text and an empty text would look the same through toString(), so null
                // gets a mark of its own.
                QString text = v.isNull() ? u"<null>"_s : v.toString();
                // Milliseconds and the time spec are written out because two readers could agree
                // on the clock time and still differ in local time against UTC.
                if (v.metaType().id() == QMetaType::QDateTime)
                    text = v.toDateTime().toString(Qt::ISODateWithMs) + u'@' + QString::number(v.toDateTime().timeSpec());
                // Bytes become hex digits, since as text they could be cut or altered: x'00ff10'
                // gives 00ff10.
                if (v.metaType().id() == QMetaType::QByteArray)
                    text = QString::fromLatin1(v.toByteArray().toHex());
                // The type name at the end keeps a number 7 and a text 7 apart.
                out << u"%1:%2=%3 [%4]"_s.arg(r).arg(ds.field(i).name, text, QString::fromLatin1(v.typeName()));
            }
        }
        return out;
    }

    // Holds plain strings, so a result stays usable after its DataSet has closed.
    struct Read {
        QString fields;
        QStringList values;
    };
    // The switch must be set before open(), where the way of reading is chosen, and is set back
    // once all rows are in. If open() throws, the last step is skipped and cleanup() restores the
    // switch.
    static Read readThrough(bool direct, const QString &sql, int chunk, const mv::SqlParams &params = {})
    {
        mv::rows::setDirectReads(direct);
        DataSet ds;
        ds.setSql(sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            ds.setParam(it.key(), it.value());
        // A chunk of 0 reads all rows at once; any other number is the count of rows read by
        // open().
        ds.setFetchChunk(chunk);
        ds.open();
        // Values in braces are worked out from left to right: describe() sees the fields as they
        // are after open(), before values() fetches the rest.
        Read out{describe(ds), values(ds)};
        mv::rows::setDirectReads(true);
        return out;
    }

private Q_SLOTS:
    // Rows added here apply to the class as a whole: Qt Test runs every test once for each of
    // them.
    void initTestCase_data() { mvtest::addBackendRows(); }
    void init() { MV_OPEN_TEST_DB(db); }
    // Called after a failed test too, so a read that stopped halfway cannot leave the driver's way
    // of reading on for the next test.
    void cleanup()
    {
        mv::rows::setDirectReads(true);
        db.reset();
    }

    void sameFieldsAndValuesAsTheDriver_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("chunk");
        const QString all = u"select * from t_kinds order by k"_s;
        QTest::newRow("all columns, whole") << all << 0;
        // Two rows at a time split the 7 rows on SQLite and the 6 on PostgreSQL over several
        // fetches, so values of differing kinds fall into different chunks.
        QTest::newRow("all columns, in chunks") << all << 2;
        // Expressions have no declared type on SQLite: their kind comes from their values.
        const QString expr = u"select k, s || '' as se, i + 0 as ie, n * 1 as ne, count(*) over () as c from t_kinds order by k"_s;
        QTest::newRow("expressions, whole") << expr << 0;
        QTest::newRow("expressions, in chunks") << expr << 3;
        // Without a single row the fields must still come out alike, though there is no value to
        // judge them by.
        QTest::newRow("no rows") << u"select * from t_kinds where k < 0"_s << 2;
        QTest::newRow("a view of the schema") << u"select * from view_StockpileProductInfo"_s << 1000;
    }
    // Both reads use the same table, and the driver's result is the expected side of each
    // comparison.
    void sameFieldsAndValuesAsTheDriver()
    {
        QFETCH(QString, sql);
        QFETCH(int, chunk);
        makeTable();
        const Read driver = readThrough(false, sql, chunk);
        const Read direct = readThrough(true, sql, chunk);
        QCOMPARE(direct.fields, driver.fields);
        QCOMPARE(direct.values, driver.values);
    }

    void parametersBindAsTheDriverBindsThem()
    {
        makeTable();
        // Comparing with a null parameter gives null, which is not true, so the last condition
        // lets every row through. It is there to have a null bound. The other conditions each bind
        // a different type.
        const QString sql = u"select k, s from t_kinds where (s = :S or k = :K or n = :N or d = :D or b = :B) "
                            "and (s = :Nothing) is not true order by k"_s;
        // The key s is written small while the SQL has :S; the two must still find each other.
        const mv::SqlParams params{{u"s"_s, u"甲乙丙"_s},
                                   {u"K"_s, 5},
                                   {u"N"_s, QVariant::fromValue(mv::Decimal::fromString(u"-0.000001"_s))},
                                   {u"D"_s, QDateTime(QDate(2024, 2, 29), QTime(23, 59))},
                                   {u"B"_s, false},
                                   {u"Nothing"_s, QVariant()}};
        for (const int chunk : {0, 1}) {
            const Read driver = readThrough(false, sql, chunk, params);
            const Read direct = readThrough(true, sql, chunk, params);
            QCOMPARE(direct.values, driver.values);
            // Two empty results would be equal as well, so at least one row has to come back for
            // the comparison to mean anything.
            QVERIFY(!direct.values.isEmpty());
        }
        // The missing value is noticed by open(), not by setSql(), and the message names the
        // parameter as the SQL writes it.
        DataSet ds;
        ds.setSql(u"select k from t_kinds where k = :Missing"_s);
        try {
            ds.open();
            QFAIL("a missing parameter was not refused");
        } catch (const mv::DbError &e) {
            QCOMPARE(e.text(), u"缺少参数 :Missing"_s);
        }
    }

    // One DataSet goes through every failure, read whole and in chunks, and must be inactive after
    // each. SQL that is blank or holds just a comment counts as an error, not as an empty result.
    void statementErrorsAreClassified()
    {
        DataSet ds;
        for (const int chunk : {0, 1}) {
            ds.setFetchChunk(chunk);
            for (const QString &sql : {u"select * from no_such_table"_s, u"  "_s, u"-- nothing but a comment"_s}) {
                ds.setSql(sql);
                QVERIFY_THROWS_EXCEPTION(mv::DbError, ds.open());
                QVERIFY(!ds.isActive());
            }
        }
        // The connection goes on after the failure, in chunks as well.
        ds.setSql(u"select WareHouseKeyID from sal_tWareHouse"_s);
        ds.setFetchChunk(1);
        ds.open();
        // The table has no rows in this test; the point is that open() succeeds on the connection
        // that has just failed six times.
        QCOMPARE(ds.recordCount(), 0);
    }

    // A read in chunks left before its end, a second one beside it, the connection closed under
    // one: each ends cleanly, and the connection reads and writes on.
    void readsLeftOpen()
    {
        mv::Connection &c = mv::ConnectMain();
        {
            // One transaction around all 2500 inserts, so they are committed together and not one
            // by one.
            mv::Transaction t;
            // More rows than one block of a streamed read.
            for (int i = 0; i < 2500; ++i)
                c.exec(u"insert into sal_tWareHouse (WareHouseKeyID, WareHouseNumber, WareHouseName, Sequence) "
                       "values (:k, :n, :m, :s)"_s,
                       {{u"k"_s, u"K%1"_s.arg(i)}, {u"n"_s, u"%1"_s.arg(i, 4, 10, QChar(u'0'))}, {u"m"_s, u"库%1"_s.arg(i)}, {u"s"_s, i}});
            t.commit();
        }
        const QString sql = u"select WareHouseKeyID, Sequence from sal_tWareHouse order by Sequence"_s;
        auto a = std::make_unique<DataSet>();
        DataSet b;
        // Two unfinished reads of the same SQL stand open together; neither may disturb the other.
        for (DataSet *ds : {a.get(), &b}) {
            ds->setSql(sql);
            ds->setFetchChunk(10);
            ds->open();
            QCOMPARE(ds->recordCount(), 10);
            QVERIFY(ds->canFetchMore());
        }
        // fetchMore(20) adds to what is there: 10 + 20 = 30 rows.
        a->fetchMore(20);
        QCOMPARE(a->recordCount(), 30);
        a.reset(); // left before its end
        // A write reads the rest of the open read first.
        c.exec(u"update sal_tWareHouse set WareHouseName = 'x' where Sequence = 0"_s);
        // Dataset b had fetched 10 rows itself; the update above brought in the other 2490.
        QCOMPARE(b.recordCount(), 2500);
        QVERIFY(!b.canFetchMore());
        b.fetchAll();
        // Sequence runs from 0, so the row with index 2499 holds 2499: rows read on behalf of the
        // write keep their order.
        QCOMPARE(b.value(2499, 1).toInt(), 2499);
        // Each round drops its read after 10 of 2500 rows. Anything left behind by one would show
        // in the next round or in the count after the loop.
        for (int round = 0; round < 3; ++round) {
            DataSet again;
            again.setSql(sql);
            again.setFetchChunk(5);
            again.open();
            again.fetchMore(5);
            QCOMPARE(again.recordCount(), 10);
        }
        QCOMPARE(c.scalar(u"select count(*) from sal_tWareHouse"_s).toInt(), 2500);

        DataSet open;
        open.setSql(sql);
        open.setFetchChunk(10);
        open.open();
        // Taken before close(), because the same values are needed to open the connection again.
        const mv::ConnectionParams params = c.params();
        c.close();
        open.fetchAll(); // the statement ended with the connection: the rows read so far stay
        QCOMPARE(open.recordCount(), 10);
        c.open(params);
        // The inserts were committed, so they are all there through the reopened connection.
        QCOMPARE(c.scalar(u"select count(*) from sal_tWareHouse"_s).toInt(), 2500);
    }

    // A server that refuses the side connection of a read in chunks: the rows come over the
    // program's connection, and the log says why once.
    void refusedSideConnection()
    {
        mv::Connection &c = mv::ConnectMain();
        if (c.backend() != mv::Backend::PostgreSQL)
            QSKIP("a side connection is PostgreSQL's");
        twoWarehouses();
        // Roles belong to the whole PostgreSQL server and not to one database, so one left from an
        // earlier run could still exist and is dropped first.
        const QString role = u"mv_single_reader"_s;
        c.execRaw(u"drop role if exists "_s + role);
        // The limit of one connection is what brings about the refusal: the connection opened
        // below uses it up, and the server turns the second one away.
        c.execRaw(u"create role "_s + role + u" login connection limit 1"_s);
        // Covers the tables existing at this moment, so it has to come after the test database has
        // been set up.
        c.execRaw(u"grant select on all tables in schema public to "_s + role);
        // Runs when the function is left, also through a failed check. The privileges go first,
        // since PostgreSQL does not drop a role that still holds any.
        const auto dropRole = qScopeGuard([&] {
            c.execRaw(u"drop owned by "_s + role);
            c.execRaw(u"drop role "_s + role);
        });
        {
            mv::ConnectionParams params = c.params();
            params.user = role;
            params.password.clear();
            mv::Connection single;
            single.open(params);
            DbLogCapture log;
            // Two reads against one expected log line: the second must fall back without reporting
            // the reason again.
            for (int round = 0; round < 2; ++round) {
                DataSet ds(single);
                ds.setSql(u"select WareHouseKeyID from sal_tWareHouse order by Sequence"_s);
                // With two rows and a chunk of 1 the read is unfinished after open(), which is the
                // case that asks for a side connection.
                ds.setFetchChunk(1);
                ds.open();
                ds.fetchAll();
                QCOMPARE(ds.recordCount(), 2);
                QCOMPARE(ds.value(1, 0).toString(), u"K2"_s);
            }
            QCOMPARE(log.lines.size(), 1);
            QVERIFY2(log.lines[0].startsWith(u"不能建立读取用的数据库连接，改由主连接读取："_s), qPrintable(log.lines[0]));
        }
    }

    // A side connection kept between reads that the server has ended since: the next read makes
    // a new one.
    void endedSideConnection()
    {
        mv::Connection &c = mv::ConnectMain();
        if (c.backend() != mv::Backend::PostgreSQL)
            QSKIP("a side connection is PostgreSQL's");
        twoWarehouses();
        // Reads two rows one at a time and returns how many arrived. Called before and after the
        // server ends the side connection, it must give 2 both times.
        const auto read = [] {
            DataSet ds;
            ds.setSql(u"select WareHouseKeyID from sal_tWareHouse order by Sequence"_s);
            ds.setFetchChunk(1);
            ds.open();
            ds.fetchAll();
            return ds.recordCount();
        };
        QCOMPARE(read(), 2);
        // Ends every other session on this database; the condition on pg_backend_pid() spares the
        // one asking.
        const QString others = u"select count(pg_terminate_backend(pid)) from pg_stat_activity "
                               "where datname = current_database() and pid <> pg_backend_pid()"_s;
        // At least one session must have been ended, or no side connection was kept and the second
        // read would prove nothing.
        QVERIFY(c.scalar(others).toInt() >= 1);
        // pg_terminate_backend only sends a signal, so the sessions get a moment to end before the
        // next read.
        QTest::qWait(100);
        QCOMPARE(read(), 2);
    }

    void writesFinishOpenReads_data()
    {
        QTest::addColumn<QString>("write");
        // K8 is far beyond the first chunk of two rows, so it can appear in the list only if the
        // rest was read before the delete.
        QTest::newRow("delete of a row not read yet") << u"delete"_s;
        QTest::newRow("insert") << u"insert"_s;
        QTest::newRow("transaction begun") << u"transaction"_s;
        QTest::newRow("post of another dataset") << u"post"_s;
    }

    // A write on the connection, or a transaction begun on it, first reads the rest of each list
    // still read in chunks: the list holds the rows as they were before the write, all of them.
    void writesFinishOpenReads()
    {
        QFETCH(QString, write);
        mv::Connection &c = mv::ConnectMain();
        QStringList keys;
        // The keys gathered here, K1 to K9, are what the list must hold at the end, whichever
        // write is made. The name :k stands twice in the SQL and is given once.
        for (int i = 1; i <= 9; ++i) {
            keys << u"K%1"_s.arg(i);
            c.exec(u"insert into sal_tWareHouse (WareHouseKeyID, WareHouseNumber, WareHouseName, Sequence) "
                   "values (:k, :k, '库', :s)"_s,
                   {{u"k"_s, keys.last()}, {u"s"_s, i}});
        }
        DataSet list;
        list.setSql(u"select WareHouseKeyID from sal_tWareHouse order by Sequence"_s);
        list.setFetchChunk(2);
        list.open();
        QVERIFY(list.canFetchMore());
        // Sequence 0 sorts before K1, so a list read after this insert would start with K0.
        const QString insert = u"insert into sal_tWareHouse (WareHouseKeyID, WareHouseNumber, WareHouseName, Sequence) "
                               "values ('K0', '00', '库', 0)"_s;
        if (write == u"delete"_s) {
            c.exec(u"delete from sal_tWareHouse where WareHouseKeyID = 'K8'"_s);
        } else if (write == u"insert"_s) {
            c.exec(insert);
        } else if (write == u"transaction"_s) {
            mv::Transaction t(c);
            // Beginning the transaction is enough to finish the list; nothing has been written at
            // this point.
            QVERIFY(!list.canFetchMore());
            c.exec(insert);
            t.commit();
        } else {
            DataSet one;
            one.setSql(u"select * from sal_tWareHouse where WareHouseKeyID = 'K1'"_s);
            one.open();
            QVERIFY(list.canFetchMore()); // a read leaves the list as it is
            // The list is still open here, so it is the edit and its post that must read it to the
            // end.
            one.setValue(u"WareHouseName"_s, u"新"_s);
            one.post();
        }
        QVERIFY(!list.canFetchMore());
        QStringList read;
        for (int r = 0; r < list.recordCount(); ++r)
            read << list.value(r, 0).toString();
        // Compares the keys and their order: K8 is still in the list after its deletion, and K0 is
        // not.
        QCOMPARE(read, keys);
    }

    // Another program writes while a list is still read: this connection's next save goes
    // through at once, not held back by the old snapshot of the open read.
    void saveAfterAnotherProgramWrote()
    {
        mv::Connection &c = mv::ConnectMain();
        twoWarehouses();
        // In this mode SQLite lets another connection write while a read is open; otherwise the
        // insert below would meet the lock of the unfinished list.
        c.useWriteAheadLog(); // as on the program's own database
        DataSet list;
        list.setSql(u"select WareHouseKeyID from sal_tWareHouse order by Sequence"_s);
        list.setFetchChunk(1);
        list.open();
        QVERIFY(list.canFetchMore());
        mv::Connection other;
        other.open(c.params());
        other.exec(u"insert into sal_tWareHouse (WareHouseKeyID, WareHouseNumber, WareHouseName, Sequence) "
                   "values ('K3', '03', '库', 3)"_s);
        {
            // Beginning the transaction reads the list to its end and so lets go of its old
            // snapshot. SQLite does not let a connection write from a snapshot older than the last
            // commit, so the update would fail if the list still held it.
            mv::Transaction t(c, u"保存"_s);
            c.exec(u"update sal_tWareHouse set WareHouseName = '新' where WareHouseKeyID = 'K3'"_s);
            t.commit();
        }
        // The list stays at K1 and K2, because K3 was added after its read had begun.
        QCOMPARE(list.recordCount(), 2);
        QVERIFY(!list.canFetchMore());
        // Asked through the other connection, which sees the new name only if the save was
        // committed.
        QCOMPARE(other.scalar(u"select WareHouseName from sal_tWareHouse where WareHouseKeyID = 'K3'"_s).toString(), u"新"_s);
    }

    // Inside a transaction a read in chunks sees the transaction's own changes.
    void chunksInsideTransactionSeeItsChanges()
    {
        // The new row is not committed yet, and a separate connection could not see it. One row in
        // the result therefore shows that the read went over the connection holding the
        // transaction.
        mv::Connection &c = mv::ConnectMain();
        mv::Transaction t;
        c.exec(u"insert into sal_tWareHouse (WareHouseKeyID, WareHouseNumber, WareHouseName, Sequence) "
               "values ('T1', '01', '库', 1)"_s);
        DataSet ds;
        ds.setSql(u"select WareHouseKeyID from sal_tWareHouse"_s);
        ds.setFetchChunk(5);
        ds.open();
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(ds.value(0, 0).toString(), u"T1"_s);
        // Ends the read before the commit, while the transaction it belongs to is still open.
        ds.close();
        t.commit();
    }
};

// Starts only a QCoreApplication: these tests use no widgets and run without a display.
QTEST_GUILESS_MAIN(TestRowReaders)
#include "tst_row_readers.moc"
