// makedb, the tool that makes Data/Korvane.db: a good script gives a complete database; a bad one
// fails loudly and leaves the output as it was. The database that the run command and the install
// make is the user's from then on: neither replaces it.

#include "BuildTools.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using mvtest::buildPath;
using mvtest::readFile;
using mvtest::writeFile;
using Run = mvtest::ToolRun;

QString makedbPath()
{
    return mvtest::toolPath(u"makedb"_s);
}

Run makedb(const QStringList &args)
{
    return mvtest::runTool(u"makedb"_s, args);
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
    void keepLeavesAnExistingDatabase();
    void refusesBesideAStrayLog_data();
    void refusesBesideAStrayLog();
    void reinstallKeepsTheDatabase();
    void installRefuses_data();
    void installRefuses();
};

namespace {

// What the user did to the database: a table of their own and a new administrator password.
void changeAsTheUserWould(const QString &path)
{
    mv::Connection c(u"user"_s);
    c.open({mv::Backend::SQLite, path});
    c.execRaw(u"create table MyNotes (t text)"_s);
    c.execRaw(u"update Sys_Users set UserPass = 'changed' where UserZhangHao = 'admin'"_s);
    c.close();
}

bool keptTheUsersChanges(const QString &path)
{
    mv::Connection c(u"user"_s);
    c.open({mv::Backend::SQLite, path});
    const bool kept = c.scalar(u"select count(*) from sqlite_master where name = 'MyNotes'"_s).toInt() == 1
                      && c.scalar(u"select UserPass from Sys_Users where UserZhangHao = 'admin'"_s).toString() == u"changed"_s;
    c.close();
    return kept;
}

// The install of the build into `prefix` (cmake --install), or make install with the default
// prefix under `home` when `prefix` is empty; errors holds all its output.
Run installInto(const QString &prefix, const QString &home = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QTemporaryDir release; // where a release build would go, were the prefix not refused
    if (prefix.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home);
        env.remove(u"PREFIX"_s);
        p.setProcessEnvironment(env);
        p.start(u"make"_s, {u"-C"_s, QStringLiteral(MARVESTA_SOURCE_DIR), u"--no-print-directory"_s, u"install"_s,
                          u"RELEASE="_s + release.path()});
    } else {
        p.start(u"cmake"_s, {u"--install"_s, buildPath(), u"--prefix"_s, prefix});
    }
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, u"the install did not finish"_s};
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

QStringList filesUnder(const QString &path)
{
    QStringList out;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next().mid(path.size());
    out.sort();
    return out;
}

const auto NotOwner = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                      | QFile::ExeOther;

} // namespace

void TestMakeDb::initTestCase()
{
    // A failure here stops the remaining tests, so a missing tool is reported once, with its path.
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
    // A deferred reference lets the insert pass, so the fault shows only in a later check, and the
    // expected message has no line number.
    QTest::newRow("reference left broken at the end")
        << QByteArray("CREATE TABLE a (x INTEGER PRIMARY KEY);\n"
                      "CREATE TABLE b (y INTEGER REFERENCES a (x) DEFERRABLE INITIALLY DEFERRED);\n"
                      "INSERT INTO b VALUES (5);\n")
        << u"broken references"_s;
    // Only the position is expected here, as the rest of the message is SQLite's own wording.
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
    // An output file that already exists shows whether a failed run touches it.
    writeFile(out, "the previous database");

    const Run r = makedb({scriptPath, out});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.errors.startsWith(u"makedb: "_s) && r.errors.contains(message), qPrintable(r.errors));
    QCOMPARE(readFile(out), QByteArray("the previous database"));
    // The listing would also show a half-made database left beside the output.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{u"bad.sql"_s, u"out.db"_s}));
}

void TestMakeDb::wantsTwoArguments()
{
    const Run r = makedb({u"only-one.sql"_s});
    // Wrong usage ends with 2, which keeps it apart from the 1 of a failed script.
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.errors.contains(u"usage"_s));
}

// What the run command does on every run: the database is made where none exists, and one that exists
// stays as the user left it, whatever the schema is now.
void TestMakeDb::keepLeavesAnExistingDatabase()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(u"Data/Korvane.db"_s);
    const QString schema = QStringLiteral(MARVESTA_SCHEMA_DIR) + u"/sqlite.sql"_s;
    Run r = makedb({u"--keep"_s, schema, out});
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    QVERIFY(QFileInfo::exists(out));
    changeAsTheUserWould(out);

    // A changed schema (as a pull brings) and the next build.
    const QString newer = dir.filePath(u"sqlite.sql"_s);
    writeFile(newer, readFile(schema) + "\nCREATE TABLE added_later (x INTEGER);\n");
    r = makedb({u"--keep"_s, newer, out});
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    QVERIFY(keptTheUsersChanges(out));
    QCOMPARE(QDir(dir.filePath(u"Data"_s)).entryList(QDir::Files | QDir::Hidden), QStringList{u"Korvane.db"_s});
}

// A log left by a database that was moved away (or deleted) would be taken by a new file of that
// name as its own: makedb makes none there, names the files and leaves them as they are.
void TestMakeDb::refusesBesideAStrayLog_data()
{
    QTest::addColumn<QStringList>("sideFiles");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<bool>("databaseThere");

    QTest::newRow("write-ahead log, as the build and the install make it") << QStringList{u"-wal"_s} << true << false;
    QTest::newRow("shared memory file alone") << QStringList{u"-shm"_s} << true << false;
    QTest::newRow("both, a fresh database") << QStringList{u"-wal"_s, u"-shm"_s} << false << false;
    QTest::newRow("log of the database it would replace") << QStringList{u"-wal"_s} << false << true;
}

void TestMakeDb::refusesBesideAStrayLog()
{
    QFETCH(QStringList, sideFiles);
    QFETCH(bool, keep);
    QFETCH(bool, databaseThere);

    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(u"Data"_s)));
    const QString out = dir.filePath(u"Data/Korvane.db"_s);
    if (databaseThere)
        writeFile(out, "the previous database");
    for (const QString &side : std::as_const(sideFiles))
        writeFile(out + side, "rows of a database moved away");
    const QStringList before = QDir(dir.filePath(u"Data"_s)).entryList(QDir::Files | QDir::Hidden);

    QStringList args{QStringLiteral(MARVESTA_SCHEMA_DIR) + u"/sqlite.sql"_s, out};
    if (keep)
        args.prepend(u"--keep"_s);
    const Run r = makedb(args);
    QCOMPARE(r.exitCode, 1);
    for (const QString &side : std::as_const(sideFiles))
        QVERIFY2(r.errors.contains(out + side), qPrintable(r.errors));
    QVERIFY2(r.errors.contains(u"nothing was changed"_s), qPrintable(r.errors));
    QCOMPARE(QDir(dir.filePath(u"Data"_s)).entryList(QDir::Files | QDir::Hidden), before);
    for (const QString &side : std::as_const(sideFiles))
        QCOMPARE(readFile(out + side), QByteArray("rows of a database moved away"));
    if (databaseThere)
        QCOMPARE(readFile(out), QByteArray("the previous database"));
}

// An update of the program installs it again into the same folder.
void TestMakeDb::reinstallKeepsTheDatabase()
{
    QTemporaryDir prefix;
    const auto install = [&] {
        const Run r = installInto(prefix.path());
        if (r.exitCode != 0)
            qWarning().noquote() << r.errors;
        return r.exitCode == 0;
    };
    QVERIFY(install());
    const QString data = prefix.filePath(u"Data"_s);
    const QString db = data + u"/Korvane.db"_s;
    QCOMPARE(QFile::permissions(data) & NotOwner, QFile::Permissions());
    QCOMPARE(QFile::permissions(db) & NotOwner, QFile::Permissions());
    changeAsTheUserWould(db);
    // Opened up by hand meanwhile: the install closes it again.
    QVERIFY(QFile::setPermissions(data, QFile::permissions(data) | QFile::ReadOther | QFile::ExeOther));
    QVERIFY(QFile::setPermissions(db, QFile::permissions(db) | QFile::ReadOther));

    QVERIFY(install());
    QVERIFY(keptTheUsersChanges(db));
    QCOMPARE(QFile::permissions(data) & NotOwner, QFile::Permissions());
    QCOMPARE(QFile::permissions(db) & NotOwner, QFile::Permissions());
    QVERIFY(QFileInfo(prefix.filePath(u"marvesta"_s)).isExecutable());
    QVERIFY(QFileInfo::exists(prefix.filePath(u"schema/postgresql.sql"_s)));
}

// The install copies nothing into a git work tree (a clone named ~/marvesta held the program and
// the database among its sources), nor beside a stray write-ahead log.
void TestMakeDb::installRefuses_data()
{
    QTest::addColumn<QString>("prefix"); // under the test's folder; empty: make install's default
    QTest::addColumn<QString>("workTree"); // a folder made a git work tree, or none
    QTest::addColumn<QString>("stray");   // a file left in the prefix, or none
    QTest::addColumn<QString>("message");

    QTest::newRow("inside a work tree") << u"/clone/opt/marvesta"_s << u"/clone"_s << QString()
                                        << u"lies inside the git work tree"_s;
    QTest::newRow("default prefix, the home a work tree") << QString() << u"/"_s << QString()
                                                          << u"lies inside the git work tree"_s;
    QTest::newRow("a write-ahead log without its database") << u"/opt"_s << QString() << u"/opt/Data/Korvane.db-wal"_s
                                                            << u"without"_s;
    QTest::newRow("a shared memory file without its database") << u"/opt"_s << QString()
                                                               << u"/opt/Data/Korvane.db-shm"_s << u"without"_s;
}

void TestMakeDb::installRefuses()
{
    QFETCH(QString, prefix);
    QFETCH(QString, workTree);
    QFETCH(QString, stray);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString root = QDir(dir.path()).canonicalPath();
    if (!workTree.isEmpty())
        QVERIFY(QDir().mkpath(root + workTree + u"/.git"_s));
    if (!stray.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(root + stray).path()));
        writeFile(root + stray, "rows of a database moved away");
    }
    const QStringList before = filesUnder(root);

    const Run r = prefix.isEmpty() ? installInto(QString(), root) : installInto(root + prefix);
    QVERIFY2(r.exitCode != 0, qPrintable(r.errors));
    QVERIFY2(r.errors.contains(message), qPrintable(r.errors));
    QVERIFY2(r.errors.contains(u"nothing was installed"_s), qPrintable(r.errors));
    if (prefix.isEmpty())
        QVERIFY2(r.errors.contains(root + u"/.local/opt/marvesta"_s), qPrintable(r.errors));
    if (!stray.isEmpty())
        QVERIFY2(r.errors.contains(root + stray), qPrintable(r.errors));
    QCOMPARE(filesUnder(root), before);
}

QTEST_MAIN(TestMakeDb)
#include "tst_makedb.moc"
