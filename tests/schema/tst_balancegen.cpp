// balancegen, the build tool that makes the schema scripts: the stock balance section goes where
// the source's one marker line stands, and the scripts that ship carry what it makes. A source
// without exactly one marker, or a call it cannot read, fails loudly and leaves the output as it was.

#include "BuildTools.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using mvtest::readFile;
using mvtest::writeFile;

mvtest::ToolRun balancegen(const QStringList &args)
{
    return mvtest::runTool(u"balancegen"_s, args);
}

const QByteArray Begin = "-- Stock balances: begin\n";
const QByteArray End = "-- Stock balances: end\n";

QByteArray section(const QByteArray &script)
{
    const qsizetype from = script.indexOf(Begin);
    const qsizetype to = script.indexOf(End, from);
    return from < 0 || to < 0 ? QByteArray() : script.mid(from, to + End.size() - from);
}

} // namespace

class TestBalanceGen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void placesTheSectionAtTheMarker_data();
    void placesTheSectionAtTheMarker();
    void refusesASourceItCannotUse_data();
    void refusesASourceItCannotUse();
    void wantsADialectAndTwoFiles_data();
    void wantsADialectAndTwoFiles();
};

void TestBalanceGen::initTestCase()
{
    QVERIFY2(QFileInfo(mvtest::toolPath(u"balancegen"_s)).isExecutable(), qPrintable(mvtest::toolPath(u"balancegen"_s)));
}

void TestBalanceGen::placesTheSectionAtTheMarker_data()
{
    QTest::addColumn<QString>("dialect");
    QTest::newRow("sqlite") << u"sqlite"_s;
    QTest::newRow("postgresql") << u"postgresql"_s;
}

// The text around the marker is kept as it stands, and the section is the one the shipped
// script of the dialect carries, where no marker is left.
void TestBalanceGen::placesTheSectionAtTheMarker()
{
    QFETCH(QString, dialect);
    QTemporaryDir dir;
    const QString source = dir.filePath(u"in.sql"_s);
    const QString out = dir.filePath(u"made/out.sql"_s); // the folder does not exist yet
    writeFile(source, "-- before\nCREATE TABLE t (x INTEGER);\n--@ stock balances: here\n-- after\n");

    const mvtest::ToolRun r = balancegen({dialect, source, out});
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    const QByteArray made = readFile(out);
    const QByteArray balances = section(made);
    QVERIFY(balances.size() > 10000);
    QCOMPARE(made, "-- before\nCREATE TABLE t (x INTEGER);\n" + balances + "-- after\n");
    QCOMPARE(QDir(dir.filePath(u"made"_s)).entryList(QDir::Files), QStringList{u"out.sql"_s});

    const QByteArray shipped = readFile(QStringLiteral(MARVESTA_SCHEMA_DIR) + u"/"_s + dialect + u".sql"_s);
    QCOMPARE(section(shipped), balances);
    QVERIFY(!shipped.contains("\n--@"));
}

void TestBalanceGen::refusesASourceItCannotUse_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("message");

    QTest::newRow("no marker") << QByteArray("CREATE TABLE t (x INTEGER);\n") << u"no marker line"_s;
    QTest::newRow("two markers") << QByteArray("--@ stock balances\nCREATE TABLE t (x INTEGER);\n--@ stock balances\n")
                                 << u"more than once"_s;
    QTest::newRow("no source") << QByteArray() << u"cannot read"_s; // empty: no file at all
}

void TestBalanceGen::refusesASourceItCannotUse()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(u"in.sql"_s);
    if (!source.isEmpty())
        writeFile(sourcePath, source);
    const QString out = dir.filePath(u"out.sql"_s);
    writeFile(out, "the previous script");

    const mvtest::ToolRun r = balancegen({u"sqlite"_s, sourcePath, out});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.errors.startsWith(u"balancegen: "_s) && r.errors.contains(message), qPrintable(r.errors));
    QCOMPARE(readFile(out), QByteArray("the previous script"));
    QStringList expected{u"out.sql"_s};
    if (!source.isEmpty())
        expected.prepend(u"in.sql"_s);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), expected);
}

void TestBalanceGen::wantsADialectAndTwoFiles_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("nothing") << QStringList();
    QTest::newRow("unknown dialect") << QStringList{u"mysql"_s, u"in.sql"_s, u"out.sql"_s};
    QTest::newRow("no output") << QStringList{u"sqlite"_s, u"in.sql"_s};
}

void TestBalanceGen::wantsADialectAndTwoFiles()
{
    QFETCH(QStringList, args);
    const mvtest::ToolRun r = balancegen(args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.errors.contains(u"usage"_s));
}

QTEST_MAIN(TestBalanceGen)
#include "tst_balancegen.moc"
