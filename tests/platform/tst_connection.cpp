/*
 * Checks the SQLite side of the connection against real files in temporary directories, and the
 * script splitter against text alone. Unusable files go to open() first. The transaction test then
 * makes a valid file through Qt's own driver, because the connection refuses to create one. The
 * tests share no state, so they can run in any order.
 */
#include "platform/db/Connection.h"
#include "platform/db/SqlScript.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestConnection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void badFilesAreRefusedWithoutCreatingOne_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("create");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("zero bytes") << QByteArray() << true;
        QTest::newRow("garbage") << QByteArray(4096, 'x') << true;
        // The first zero byte completes SQLite's 16-byte signature, so this file passes a check of
        // the signature alone and has to be refused for the empty header fields behind it.
        QTest::newRow("empty header") << QByteArray("SQLite format 3") + QByteArray(200, '\0') << true;
    }
    void badFilesAreRefusedWithoutCreatingOne()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, create);
        QTemporaryDir dir;
        const QString path = dir.path() + u"/Korvane.db"_s;
        if (create) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        mv::Connection c;
        mv::ConnectionParams p;
        p.backend = mv::Backend::SQLite;
        p.path = path;
        QVERIFY_THROWS_EXCEPTION(mv::DbError, c.open(p));
        QVERIFY(!c.isOpen());
        // SQLite normally creates a missing file on opening, so the refusal must also leave the
        // directory as it was.
        QCOMPARE(QFile::exists(path), create);
        if (create) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content); // the bad file is left as it was
        }
    }

    void transactionGuardRollsBack()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + u"/t.db"_s;
        {
            // A database file with its header (an empty file is no database).
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"make"_s);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery(db).exec(u"PRAGMA user_version = 1"_s);
            db.close();
        }
        // The handle and its query must be gone before the connection name is removed, hence the
        // inner block above.
        QSqlDatabase::removeDatabase(u"make"_s);
        mv::Connection c;
        mv::ConnectionParams p;
        p.backend = mv::Backend::SQLite;
        p.path = path;
        c.open(p);
        c.execRaw(u"create table t (k text primary key)"_s);
        try {
            mv::Transaction t(c);
            c.exec(u"insert into t values (:k)"_s, {{u"k"_s, u"a"_s}});
            // The repeated key throws before commit(), and unwinding destroys the guard, which
            // takes the first insert back too: the count below is 0, not 1.
            c.exec(u"insert into t values (:k)"_s, {{u"k"_s, u"a"_s}});
            t.commit();
            QFAIL("duplicate key must fail");
        } catch (const mv::DbError &e) {
            QCOMPARE(e.kind(), mv::DbError::Kind::UniqueViolation);
        }
        QVERIFY(!c.inTransaction());
        QCOMPARE(c.scalar(u"select count(*) from t"_s).toInt(), 0);
        // A text primary key in SQLite accepts NULL, so a placeholder without a value could
        // otherwise store a row unnoticed.
        QVERIFY_THROWS_EXCEPTION(mv::DbError, c.exec(u"insert into t values (:missing)"_s));
    }

    void scriptSplitting()
    {
        // Six semicolons stand in this text but only two split it; those in comments, quotes and
        // the $$ body do not.
        const QStringList s = mv::splitSqlScript(
            u"-- comment; here\ncreate table a (x text default 'a;b');\n"
            "create function f() returns int as $$ select 1; $$ language sql;\n/* ; */ select 2"_s);
        QCOMPARE(s.size(), 3);
        QVERIFY(s[0].contains(u"'a;b'"_s));
        QVERIFY(s[1].contains(u"$$ select 1; $$"_s));
        QCOMPARE(s[2], u"select 2"_s);
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
