#include "DbLogCapture.h"
#include "platform/db/DataSet.h"
#include "support/TestSupport.h"

#include <QSqlQuery>
#include <QTest>
#include <thread>

using namespace Qt::StringLiterals;

// The server ends the program's connection (a restart, an administrator): the data layer opens it
// again. Reads, and statements that never reached the server, run on the new one; a write whose
// fate is unknown and the work of a transaction fail as lost and are never sent twice.
class TestLostConnection : public QObject {
    Q_OBJECT
    std::unique_ptr<mvtest::TestDb> db;
    mv::Connection &c() { return mv::ConnectMain(); }

    QList<int> stored()
    {
        QList<int> keys;
        QSqlQuery q = c().run(u"select k from t_lost order by k"_s);
        while (q.next())
            keys << q.value(0).toInt();
        return keys;
    }
    void insert(int k) { c().exec(u"insert into t_lost (k, name) values (:k, 'x')"_s, {{u"k"_s, k}}); }
    int backendPid() { return c().scalar(u"select pg_backend_pid()"_s).toInt(); }

    // Ends the backend of the program's connection from a second one.
    void endBackend() { QVERIFY(mvtest::endPgBackend(db->params(), backendPid())); }

private Q_SLOTS:
    void initTestCase_data() { mvtest::addBackendRows(); }
    void init()
    {
        {
            QFETCH_GLOBAL(QString, backend);
            if (backend != u"postgresql"_s)
                QSKIP("a server connection is PostgreSQL's");
        }
        MV_OPEN_TEST_DB(db);
        c().execRaw(u"create table t_lost (k integer primary key, name varchar(20))"_s);
    }
    void cleanup() { db.reset(); }

    void workAfterTheEnd_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("read after the end") << u"read"_s << false << QList<int>{};
        QTest::newRow("write after the end: it never reached the server") << u"write"_s << false << QList<int>{1};
        QTest::newRow("transaction begun after the end") << u"transaction"_s << false << QList<int>{1, 2};
        QTest::newRow("transaction open at the end") << u"open transaction"_s << true << QList<int>{3};
        QTest::newRow("read cut off while it runs: read again") << u"running read"_s << false << QList<int>{};
        QTest::newRow("write cut off while it runs: never sent again") << u"running write"_s << true << QList<int>{3};
    }

    // What the next work does after the program's backend was ended; the work after it runs on
    // the new connection, and the log says the connection was opened again.
    void workAfterTheEnd()
    {
        QFETCH(QString, work);
        QFETCH(bool, lost);
        QFETCH(QList<int>, expected);
        DbLogCapture log;
        const int before = backendPid();
        std::thread ender;
        bool failedAsLost = false;
        try {
            if (work == u"read"_s) {
                endBackend();
                QCOMPARE(c().scalar(u"select count(*) from t_lost"_s).toInt(), 0);
            } else if (work == u"write"_s) {
                endBackend();
                insert(1);
            } else if (work == u"transaction"_s) {
                endBackend();
                mv::Transaction t;
                insert(1);
                insert(2);
                t.commit();
            } else if (work == u"open transaction"_s) {
                mv::Transaction t;
                insert(1);
                endBackend();
                insert(2);
                t.commit();
            } else if (work == u"running read"_s) {
                ender = mvtest::endPgBackendWhileItSleeps(db->params(), backendPid());
                QCOMPARE(c().scalar(u"select 7 from pg_sleep(0.5)"_s).toInt(), 7);
            } else {
                ender = mvtest::endPgBackendWhileItSleeps(db->params(), backendPid());
                c().exec(u"insert into t_lost (k, name) select 1, 'x' from pg_sleep(1)"_s);
            }
        } catch (const mv::DbError &e) {
            QVERIFY2(e.isConnectionLost(), qPrintable(e.text()));
            failedAsLost = true;
        }
        if (ender.joinable())
            ender.join();
        QCOMPARE(failedAsLost, lost);
        QVERIFY(!c().inTransaction());
        if (lost)
            insert(3);
        QCOMPARE(stored(), expected);
        QVERIFY(backendPid() != before);
        QVERIFY2(log.lines.filter(u"已重新连接数据库服务器"_s).size() == 1, qPrintable(log.lines.join(u'\n')));
        if (work == u"running read"_s)
            QVERIFY2(!log.lines.filter(u"读取语句在新连接上重新执行一次"_s).isEmpty(), qPrintable(log.lines.join(u'\n')));
    }

    // Datasets open at the time go on over the new connection: a record opened before is saved
    // by its key, a list still read in chunks is read to its end, a new list opens.
    void openDatasetsGoOn()
    {
        DbLogCapture log;
        for (int k = 1; k <= 5; ++k)
            insert(k);
        mv::DataSet record;
        record.setSql(u"select k, name from t_lost where k = 2"_s);
        record.open();
        mv::DataSet list;
        list.setSql(u"select k from t_lost order by k"_s);
        list.setFetchChunk(2);
        list.open();
        QVERIFY(list.canFetchMore());
        endBackend();
        list.fetchAll();
        QCOMPARE(list.recordCount(), 5);
        record.setValue(u"name"_s, u"新"_s);
        record.post();
        QCOMPARE(c().scalar(u"select name from t_lost where k = 2"_s).toString(), u"新"_s);
        mv::DataSet again;
        again.setSql(u"select k from t_lost where name = :n"_s);
        again.setParam(u"n"_s, u"新"_s);
        again.open();
        QCOMPARE(again.recordCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLostConnection)
#include "tst_lost_connection.moc"
