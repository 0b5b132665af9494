/*
 * Checks how transaction guards nest and what a second writer is told, against real databases. The
 * global data rows run the tests once for each backend, and each run gets a table of its own with
 * a primary key, which lets a test provoke a refused insert. The helpers work on the main
 * connection, the same one the guards are opened on, so their inserts fall into whichever guard is
 * innermost. A guard that goes out of scope without a commit takes its work back.
 */
#include "DbLogCapture.h"
#include "platform/db/Connection.h"
#include "support/TestSupport.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// How the inner guard of guardsNest ends. The test data carries it as an int.
enum class Inner { Commits, Throws, DatabaseRefuses };

QList<int> storedKeys()
{
    QList<int> keys;
    QSqlQuery q = mv::ConnectMain().run(u"select k from t_tx order by k"_s);
    while (q.next())
        keys << q.value(0).toInt();
    return keys;
}

void insert(int k)
{
    mv::ConnectMain().exec(u"insert into t_tx (k) values (:k)"_s, {{u"k"_s, k}});
}

} // namespace

class TestTransactions : public QObject {
    Q_OBJECT
    std::unique_ptr<mvtest::TestDb> db;

private Q_SLOTS:
    void initTestCase_data() { mvtest::addBackendRows(); }
    void init()
    {
        MV_OPEN_TEST_DB(db);
        mv::ConnectMain().execRaw(u"create table t_tx (k integer primary key)"_s);
    }
    void cleanup() { db.reset(); }

    // An inner guard is a savepoint: its failure takes back its own work only, and the outer
    // transaction decides about everything.
    void guardsNest_data()
    {
        QTest::addColumn<int>("inner");
        QTest::addColumn<bool>("outerCommits");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("both commit") << int(Inner::Commits) << true << QList<int>{1, 2, 3, 4};
        QTest::newRow("inner throws") << int(Inner::Throws) << true << QList<int>{1, 4};
        QTest::newRow("inner refused by the database") << int(Inner::DatabaseRefuses) << true << QList<int>{1, 4};
        QTest::newRow("outer fails after the inner committed") << int(Inner::Commits) << false << QList<int>{};
        QTest::newRow("outer fails after the inner failed") << int(Inner::Throws) << false << QList<int>{};
    }
    // Keys 1 and 4 belong to the outer guard, 2 to the inner and 3 to the innermost. If the inner
    // one throws, 3 is lost with 2 although the innermost guard had committed, because that commit
    // only hands its work to the guard around it; 1 and 4 remain.
    void guardsNest()
    {
        QFETCH(int, inner);
        QFETCH(bool, outerCommits);
        QFETCH(QList<int>, expected);
        mv::Connection &c = mv::ConnectMain();
        try {
            mv::Transaction outer(c);
            insert(1);
            try {
                mv::Transaction in(c);
                QCOMPARE(c.transactionDepth(), 2);
                insert(2);
                // The refused insert throws before the innermost guard is opened, so 3 is never
                // written. PostgreSQL accepts no further statement after such an error until the
                // savepoint is rolled back, which the insert of 4 depends on.
                if (inner == int(Inner::DatabaseRefuses))
                    insert(1); // the key is taken
                {
                    mv::Transaction innermost(c);
                    insert(3);
                    innermost.commit();
                }
                if (inner == int(Inner::Throws))
                    throw std::runtime_error("inner");
                in.commit();
            } catch (const std::exception &) {
                // By now the inner guard has been destroyed and its work undone. An exception
                // where a commit was expected fails the test here.
                QVERIFY(inner != int(Inner::Commits));
            }
            QCOMPARE(c.transactionDepth(), 1);
            insert(4); // the outer transaction goes on after the inner one's failure
            if (!outerCommits)
                throw std::runtime_error("outer");
            outer.commit();
        } catch (const std::runtime_error &) {
            QVERIFY(!outerCommits);
        }
        QVERIFY(!c.inTransaction());
        QCOMPARE(storedKeys(), expected);
    }

    // On SQLite a second writer waits for the first; when the wait runs out the error says the
    // database is busy, and the log names the operation that waited.
    void writerThatWaitsTooLongIsTold()
    {
        if (db->backend() != mv::Backend::SQLite)
            QSKIP("PostgreSQL writers wait for row locks without a time limit");
        DbLogCapture log;
        mv::Connection other(u"other"_s);
        other.open(db->params());
        // Declared after its connection, so it is destroyed before it. The insert makes sure that
        // this guard holds SQLite's write lock.
        mv::Transaction first(other);
        other.exec(u"insert into t_tx (k) values (1)"_s);
        try {
            // The guard has to ask for the write lock when it is constructed, and not at its first
            // statement, for the error to come from this line.
            mv::Transaction second(mv::ConnectMain(), u"保存用户"_s);
            QFAIL("the second writer did not wait for the first");
        } catch (const mv::DbError &e) {
            QVERIFY(e.isBusy());
        }
        // The destructor does not run for a guard whose constructor threw, so the constructor must
        // leave the connection without an open transaction.
        QVERIFY(!mv::ConnectMain().inTransaction());
        QCOMPARE(log.lines.size(), 1);
        QVERIFY2(log.lines.first().contains(u"保存用户"_s), qPrintable(log.lines.first()));
        // The first writer is not harmed by the other's failed attempt and can still commit.
        first.commit();
        QCOMPARE(storedKeys(), QList<int>{1});
    }
};

// Needs no display, as the tests use no widgets.
QTEST_GUILESS_MAIN(TestTransactions)
#include "tst_transactions.moc"
