/*
 * Exercises the connection class on SQLite files in a temporary directory of each test, and the
 * script splitter, which needs no database. Where a proper database must exist first, it is made
 * with Qt's own driver under a separate connection name, which is removed before the data layer
 * opens the path. Expected failures arrive as DbError, and the tests then check what is left
 * behind: the file's bytes, the row count, the open transaction.
 */
#include "platform/db/Connection.h"
#include "platform/db/Decimal.h"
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
        // The first two rows have the same empty content; the flag alone tells a file that is
        // absent from one of zero bytes. The last row begins with the right text but has only zero
        // bytes after it, so a check of that text alone would let it through.
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("zero bytes") << QByteArray() << true;
        QTest::newRow("garbage") << QByteArray(4096, 'x') << true;
        QTest::newRow("empty header") << QByteArray("SQLite format 3") + QByteArray(200, '\0') << true;
    }
    void badFilesAreRefusedWithoutCreatingOne()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, create);
        QTemporaryDir dir;
        const QString path = dir.path() + u"/Korvane.db"_s;
        if (create) {
            // The block ends the life of f, which flushes and closes the file before the
            // connection looks at it.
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
        // SQLite by default creates a file that it is asked to open, so for the "missing" row the
        // path must still be absent after the refusal.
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
            // Opening alone writes nothing to the disk; setting a value in the header makes SQLite
            // write the first page.
            QSqlQuery(db).exec(u"PRAGMA user_version = 1"_s);
            db.close();
        }
        // The block above has to end first: removing a connection while a QSqlDatabase copy of it
        // lives leaves it in use, and Qt warns.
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
            // The same key again violates the primary key and throws, so commit is skipped and the
            // guard is destroyed while the exception passes through.
            c.exec(u"insert into t values (:k)"_s, {{u"k"_s, u"a"_s}});
            t.commit();
            QFAIL("duplicate key must fail");
        } catch (const mv::DbError &e) {
            QCOMPARE(e.kind(), mv::DbError::Kind::UniqueViolation);
        }
        QVERIFY(!c.inTransaction());
        // Zero, not one: the first insert had succeeded and was undone with the rest.
        QCOMPARE(c.scalar(u"select count(*) from t"_s).toInt(), 0);
        // A placeholder without a value is an error; it is not quietly bound as null.
        QVERIFY_THROWS_EXCEPTION(mv::DbError, c.exec(u"insert into t values (:missing)"_s));
    }

    // A database file made with the given statements, opened through the data layer.
    static void openMade(mv::Connection &c, const QString &path, const QStringList &statements)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"make"_s);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            for (const QString &s : statements)
                QVERIFY(QSqlQuery(db).exec(s));
            db.close();
        }
        QSqlDatabase::removeDatabase(u"make"_s);
        mv::ConnectionParams p;
        p.backend = mv::Backend::SQLite;
        p.path = path;
        c.open(p);
    }

    // Readers and a writer go on side by side: the file is switched to the write-ahead log.
    void sqliteFileUsesTheWriteAheadLog()
    {
        QTemporaryDir dir;
        mv::Connection c;
        openMade(c, dir.path() + u"/t.db"_s, {u"create table t (k text)"_s});
        QCOMPARE(c.scalar(u"PRAGMA journal_mode"_s).toString(), u"delete"_s); // opening alone changes nothing
        c.useWriteAheadLog();
        QCOMPARE(c.scalar(u"PRAGMA journal_mode"_s).toString(), u"wal"_s);
        mv::Connection reader;
        reader.open(c.params());
        reader.execRaw(u"BEGIN"_s); // a reader, as a long read of a window's rows is
        // BEGIN alone takes no snapshot in SQLite, the first read does. Without this select the
        // reader would see the row inserted next, and the second count would be 1.
        QCOMPARE(reader.scalar(u"select count(*) from t"_s).toInt(), 0);
        c.exec(u"insert into t values ('a')"_s); // not held up by the open reader
        QCOMPARE(reader.scalar(u"select count(*) from t"_s).toInt(), 0);
        reader.execRaw(u"COMMIT"_s);
        // With its transaction over, the reader takes a new snapshot and sees the row.
        QCOMPARE(reader.scalar(u"select count(*) from t"_s).toInt(), 1);
    }

    // A database whose decimal columns convert text to binary doubles refuses a decimal it cannot
    // keep exactly, naming the limit, and keeps one it can.
    void olderDatabaseRefusesDecimalsItCannotKeep_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("kept");
        // The border is 15 significant digits, before and after the point together: 9 + 6 are
        // kept, 14 whole digits are kept, while 11 + 6 = 17 and 14 + 6 = 20 are refused.
        QTest::newRow("15 digits") << u"123456789.123456"_s << true;
        QTest::newRow("largest whole") << u"99999999999999"_s << true;
        QTest::newRow("17 digits") << u"12345678901.234567"_s << false;
        QTest::newRow("20 digits") << u"99999999999999.999999"_s << false;
    }
    void olderDatabaseRefusesDecimalsItCannotKeep()
    {
        QFETCH(QString, value);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        mv::Connection c;
        openMade(c, dir.path() + u"/old.db"_s,
                 {u"create table sal_tWareHousingProduct (WareHousingProductKeyID text primary key, ProductAmount NUMERIC(20,6))"_s});
        const mv::SqlParams p{{u"a"_s, QVariant::fromValue(mv::Decimal::fromString(value))}};
        // Both outcomes go through here: a value that should be refused fails at QVERIFY(kept) if
        // the insert passes, and one that should be kept fails in the handler if it throws.
        try {
            c.exec(u"insert into sal_tWareHousingProduct values ('L1', :a)"_s, p);
            QVERIFY(kept);
            QCOMPARE(mv::Decimal::fromVariant(c.scalar(u"select ProductAmount from sal_tWareHousingProduct"_s)).toString(), value);
        } catch (const mv::DbError &e) {
            QVERIFY2(!kept, qPrintable(e.text()));
            QVERIFY2(e.text().contains(value) && e.text().contains(u"15 位有效数字"_s), qPrintable(e.text()));
            // A refused decimal leaves no row, so no rounded figure gets into the table.
            QCOMPARE(c.scalar(u"select count(*) from sal_tWareHousingProduct"_s).toInt(), 0);
        }
    }

    void scriptSplitting()
    {
        // Six semicolons, but only two end a statement: those in the line comment, the quoted
        // default, the $$ body and the block comment do not count. The last piece needs no
        // semicolon and comes back without the comment before it.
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
