/*
 * Saves accounts under generated integer keys and checks what happens when another save takes the
 * same key first. A clash on the key is retried with a new one, while a clash on the account name
 * goes back to the caller. Single-process tests force the clash through a supplied key function
 * and count its calls and the logged lines. The last test starts this same program twice as a
 * worker, and main() picks between the worker and the tests by the arguments.
 */
#include "DbLogCapture.h"
#include "platform/db/GeneratedKey.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QList<int> Grants{1, 101, 102};

// One account with its grants, as the user editor stores them, under a key taken by the
// mechanism. Returns the key.
int saveAccount(mv::Connection &c, const QString &account, const std::function<int()> &nextKey = {})
{
    // The save function can run more than once, each time with another id, so both the account and
    // its grants must use the id passed in and nothing kept from an earlier try. An empty nextKey
    // leaves the choice of key to the mechanism.
    return mv::saveWithGeneratedKey(
        c, u"Sys_Users"_s, u"UserID"_s,
        [&](int id) {
            c.exec(u"insert into Sys_Users (UserID, UserZhangHao, UserName, UserState, ChangPass) "
                   "values (:UserID, :UserZhangHao, :UserName, 0, :ChangPass)"_s,
                   {{u"UserID"_s, id}, {u"UserZhangHao"_s, account}, {u"UserName"_s, account}, {u"ChangPass"_s, false}});
            for (int g : Grants)
                c.exec(u"INSERT INTO Staff_Privilege (PARTY_ROLE_ID, PRIVILEGE_ID) VALUES (:PARTY_ROLE_ID, :PRIVILEGE_ID)"_s,
                       {{u"PARTY_ROLE_ID"_s, id}, {u"PRIVILEGE_ID"_s, g}});
        },
        nextKey);
}

// The worker process: saves `count` accounts named prefix1..prefixN on its own connection.
int runWorker(const QStringList &args)
{
    // The argument order must match the list built in twoProgramsSaveAtOnce(). args[1] is a file
    // path for SQLite and a host for PostgreSQL, so it is put in both fields and the backend
    // decides which one counts.
    mv::ConnectionParams p;
    p.backend = args[0] == u"sqlite" ? mv::Backend::SQLite : mv::Backend::PostgreSQL;
    p.path = args[1];
    p.host = args[1];
    p.port = args[2].toInt();
    p.database = args[3];
    p.user = args[4];
    const QString prefix = args[5];
    const int count = args[6].toInt();
    mv::Connection c(u"worker"_s);
    c.open(p);
    int failed = 0;
    for (int i = 1; i <= count; ++i) {
        try {
            saveAccount(c, prefix + QString::number(i));
        } catch (const mv::DbError &e) {
            ++failed;
            fprintf(stderr, "%s\n", qPrintable(e.text()));
        }
    }
    // Becomes the exit code of the process, so 0 means that each save succeeded.
    return failed;
}

} // namespace

class TestGeneratedKey : public QObject {
    Q_OBJECT
    std::unique_ptr<mvtest::TestDb> db;
    std::unique_ptr<DbLogCapture> log;

private Q_SLOTS:
    void initTestCase_data() { mvtest::addBackendRows(); }
    void init()
    {
        MV_OPEN_TEST_DB(db);
        // Starts after the database is open, so that lines logged while opening it do not upset
        // the counts in the tests.
        log = std::make_unique<DbLogCapture>();
    }
    void cleanup()
    {
        log.reset();
        db.reset();
    }

    // A key read before another user saved the same one (here: the seed account's 1) clashes;
    // the mechanism takes the next one. A clash on the account name is the user's and stays.
    void clashesOnTheKeyOnlyAreRetried_data()
    {
        QTest::addColumn<int>("staleKey");
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("tries");
        QTest::newRow("fresh key") << 0 << u"u1"_s << true << 1;
        QTest::newRow("key taken meanwhile") << 1 << u"u1"_s << true << 2;
        QTest::newRow("account name taken") << 0 << u"admin"_s << false << 1;
    }
    void clashesOnTheKeyOnlyAreRetried()
    {
        QFETCH(int, staleKey);
        QFETCH(QString, account);
        QFETCH(bool, saved);
        QFETCH(int, tries);
        mv::Connection &c = mv::ConnectMain();
        int calls = 0;
        auto nextKey = [&] {
            ++calls;
            // Only the first call can hand out the stale key, and 0 stands for none. With staleKey
            // 1 the first try hits the seed account, and the second reads the table again and gets
            // 2.
            return calls == 1 && staleKey ? staleKey : mv::nextIntegerKey(c, u"Sys_Users"_s, u"UserID"_s);
        };
        if (saved) {
            QCOMPARE(saveAccount(c, account, nextKey), 2);
        } else {
            try {
                saveAccount(c, account, nextKey);
                QFAIL("a duplicate account was saved");
            } catch (const mv::DbError &e) {
                QVERIFY(e.isUniqueViolation());
            }
        }
        QCOMPARE(calls, tries);
        // One line is logged for each retry, so a save that works at once, or fails for the name,
        // logs nothing.
        QCOMPARE(log->lines.size(), tries - 1);
        QVERIFY(!c.inTransaction());
        QCOMPARE(c.scalar(u"select count(*) from Sys_Users"_s).toInt(), saved ? 2 : 1);
        // Grants belong to key 2 only if the save went through: three rows then, otherwise none,
        // so nothing is left of a failed try.
        QCOMPARE(c.scalar(u"select count(*) from Staff_Privilege where PARTY_ROLE_ID = 2"_s).toInt(),
                 saved ? int(Grants.size()) : 0);
    }

    // Inside a caller's transaction the retry rolls back to its savepoint only.
    void retriesInsideAnOuterTransaction()
    {
        mv::Connection &c = mv::ConnectMain();
        mv::Transaction outer(c);
        // This row would be lost if the retry rolled back the whole transaction. On PostgreSQL the
        // rollback to the savepoint is also what makes the transaction usable again after the
        // failed insert.
        c.exec(u"insert into Sys_UsersSet (UserSetID, UserSetName) values (7, 'g')"_s);
        int calls = 0;
        // Key 1 is taken by the seed account, so the first try fails and the second gets 2.
        QCOMPARE(saveAccount(c, u"u1"_s, [&] { return ++calls == 1 ? 1 : 2; }), 2);
        outer.commit();
        QCOMPARE(c.scalar(u"select count(*) from Sys_UsersSet where UserSetID = 7"_s).toInt(), 1);
        QCOMPARE(c.scalar(u"select max(UserID) from Sys_Users"_s).toInt(), 2);
    }

    // Two programs saving accounts at once on one database: every save succeeds, every account
    // and grant is stored, each account under its own key.
    void twoProgramsSaveAtOnce()
    {
        const int count = 40;
        const mv::ConnectionParams p = db->params();
        const QString where = p.backend == mv::Backend::SQLite ? p.path : p.host;
        QList<QProcess *> workers;
        // Different prefixes keep the account names apart, so the two workers can clash on keys
        // only.
        for (const QString &prefix : {u"a"_s, u"b"_s}) {
            auto *w = new QProcess(this);
            // Passes the workers' error text on to the output of this test, where the reason for a
            // failed save can be read.
            w->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            w->start(QCoreApplication::applicationFilePath(),
                     {u"--worker"_s, p.backend == mv::Backend::SQLite ? u"sqlite"_s : u"postgresql"_s, where,
                      QString::number(p.port), p.database, p.user, prefix, QString::number(count)});
            workers << w;
        }
        // Waiting begins only after both have been started; waiting inside the first loop would
        // run them one after the other.
        for (QProcess *w : std::as_const(workers)) {
            QVERIFY(w->waitForFinished(300000));
            QCOMPARE(w->exitStatus(), QProcess::NormalExit);
            QCOMPARE(w->exitCode(), 0); // the number of failed saves
        }
        mv::Connection &c = mv::ConnectMain();
        // The seed account plus 2 x 40 makes 81, and the same number of distinct keys shows that
        // none was given out twice.
        QCOMPARE(c.scalar(u"select count(*) from Sys_Users"_s).toInt(), 1 + 2 * count);
        QCOMPARE(c.scalar(u"select count(distinct UserID) from Sys_Users"_s).toInt(), 1 + 2 * count);
        // The join counts grants that lead to a stored account: 2 x 40 x 3 = 240.
        QCOMPARE(c.scalar(u"select count(*) from Staff_Privilege p join Sys_Users u on u.UserID = p.PARTY_ROLE_ID "
                          "where u.UserZhangHao <> 'admin'"_s)
                     .toInt(),
                 2 * count * int(Grants.size()));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name, the switch and seven values make 9. This comes before the test run because
    // Qt Test would reject the switch as unknown.
    if (args.size() == 9 && args[1] == u"--worker")
        return runWorker(args.mid(2));
    TestGeneratedKey test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_generated_key.moc"
