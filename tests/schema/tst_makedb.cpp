// makedb, the build tool that makes Data/Korvane.db: a good script gives a complete database;
// a bad one fails loudly and leaves the output as it was.

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The tool sits in tools/ of the build folder, whose bin/Data holds the database it made.
QString makedbPath()
{
    QDir build = QFileInfo(QStringLiteral(MARVESTA_TEMPLATE_DB)).absoluteDir();
    build.cdUp();
    build.cdUp();
    return build.filePath(u"tools/makedb"_s);
}

struct Run {
    int exitCode;
    QString errors;
};

Run makedb(const QStringList &args)
{
    QProcess p;
    p.start(makedbPath(), args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, u"makedb did not finish"_s};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestMakeDb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void buildsTheShippedSchema();
    void refusesABadScript_data();
    void refusesABadScript();
    void wantsTwoArguments();
};

void TestMakeDb::initTestCase()
{
    QVERIFY2(QFileInfo(makedbPath()).isExecutable(), qPrintable(makedbPath()));
}

void TestMakeDb::buildsTheShippedSchema()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(u"Data/Korvane.db"_s); // the folder does not exist yet
    const Run r = makedb({QStringLiteral(MARVESTA_SCHEMA_DIR) + u"/sqlite.sql"_s, out});
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    QCOMPARE(QDir(dir.filePath(u"Data"_s)).entryList(QDir::Files), QStringList{u"Korvane.db"_s});
    QCOMPARE(QFile::permissions(out) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(QFile::permissions(dir.filePath(u"Data"_s)) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    mv::Connection c(u"made"_s);
    c.open({mv::Backend::SQLite, out});
    QCOMPARE(c.scalar(u"select count(*) from sqlite_master where type = 'table'"_s).toInt(), 51);
    QCOMPARE(c.scalar(u"select count(*) from sqlite_master where type = 'view'"_s).toInt(), 7);
    QCOMPARE(c.scalar(u"select count(*) from Staff_Privilege"_s).toInt(), 39);
    QVERIFY(!c.scalar(u"PRAGMA foreign_key_check"_s).isValid());
    QCOMPARE(c.scalar(u"PRAGMA journal_mode"_s).toString(), u"delete"_s);
    c.close();
}

void TestMakeDb::refusesABadScript_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown table")
        << QByteArray("CREATE TABLE a (x INTEGER PRIMARY KEY);\n\n-- a comment\n  INSERT INTO missing VALUES (1);\n")
        << u"bad.sql:4: no such table: missing"_s;
    QTest::newRow("row naming a missing row")
        << QByteArray("CREATE TABLE a (x INTEGER PRIMARY KEY);\nCREATE TABLE b (y INTEGER REFERENCES a (x));\n"
                      "INSERT INTO b VALUES (5);\n")
        << u"bad.sql:3: FOREIGN KEY constraint failed"_s;
    QTest::newRow("reference left broken at the end")
        << QByteArray("CREATE TABLE a (x INTEGER PRIMARY KEY);\n"
                      "CREATE TABLE b (y INTEGER REFERENCES a (x) DEFERRABLE INITIALLY DEFERRED);\n"
                      "INSERT INTO b VALUES (5);\n")
        << u"broken references"_s;
    QTest::newRow("syntax error")
        << QByteArray("CREATE TABLE a (x INTEGER PRIMARY KEY);\nCREATE TABEL b (y);\n") << u"bad.sql:2:"_s;
}

void TestMakeDb::refusesABadScript()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString scriptPath = dir.filePath(u"bad.sql"_s);
    writeFile(scriptPath, script);
    const QString out = dir.filePath(u"out.db"_s);
    writeFile(out, "the previous database");

    const Run r = makedb({scriptPath, out});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.errors.startsWith(u"makedb: "_s) && r.errors.contains(message), qPrintable(r.errors));
    QCOMPARE(readFile(out), QByteArray("the previous database"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{u"bad.sql"_s, u"out.db"_s}));
}

void TestMakeDb::wantsTwoArguments()
{
    const Run r = makedb({u"only-one.sql"_s});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.errors.contains(u"usage"_s));
}

QTEST_MAIN(TestMakeDb)
#include "tst_makedb.moc"
