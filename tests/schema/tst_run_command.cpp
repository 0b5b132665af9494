// The run command (scripts/run-program.sh, what `make run` and ./run.sh start) as a user meets it:
// the application folder in the user's data folder, made at the first run and kept by every later
// one whatever happens to the build folder; the database of the earlier layout moved there once;
// no database made beside a stray write-ahead log; and the program, ended by a signal, leaving
// its database whole with no log beside it.

#include "BuildTools.h"

#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

using mvtest::buildPath;
using mvtest::readFile;
using mvtest::writeFile;

// A build folder of its own, as the run command reads one: the program, its schema and
// translations, and makedb, linked from the real build. Deleting it is `make clean`.
class BuildFolder {
public:
    BuildFolder()
    {
        const QString real = buildPath();
        QDir().mkpath(bin());
        QDir().mkpath(path() + u"/tools"_s);
        for (const QString &name : {u"marvesta"_s, u"schema"_s, u"translations"_s})
            QFile::link(real + u"/bin/"_s + name, bin() + u'/' + name);
        QFile::link(real + u"/tools/makedb"_s, path() + u"/tools/makedb"_s);
    }
    QString path() const { return dir_.path() + u"/build"_s; }
    QString bin() const { return path() + u"/bin"_s; }
    QString oldDatabase() const { return bin() + u"/Data/Korvane.db"_s; }
    void clean() const { QDir(path()).removeRecursively(); }

private:
    QTemporaryDir dir_;
};

// The user's home and data folder.
class User {
public:
    QString dataHome() const { return dir_.path() + u"/share"_s; }
    QString appFolder() const { return dataHome() + u"/marvesta"_s; }
    QString database() const { return appFolder() + u"/Data/Korvane.db"_s; }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(u"MARVESTA_HOME"_s);
        env.insert(u"HOME"_s, dir_.path());
        env.insert(u"XDG_DATA_HOME"_s, dataHome());
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        return env;
    }

private:
    QTemporaryDir dir_;
};

struct Finished {
    bool started = false; // the program ran and opened its database
    int exitCode = -1;
    QString output;
};

QString runScript()
{
    return QStringLiteral(MARVESTA_SOURCE_DIR) + u"/scripts/run-program.sh"_s;
}

bool waitForFile(const QString &path, QProcess &p)
{
    for (int i = 0; i < 300; ++i) {
        if (QFileInfo::exists(path))
            return true;
        if (p.state() == QProcess::NotRunning)
            return false;
        QTest::qWait(50);
    }
    return false;
}

// Runs the run command; once the program has its database open (its shared memory file appears),
// ends it with `signo` as a logout or Ctrl+C would. A refusal ends the command by itself.
Finished run(const User &user, const BuildFolder &build, int signo = SIGTERM)
{
    QProcess p;
    p.setProcessEnvironment(user.environment());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(u"bash"_s, {runScript(), build.path()});
    Finished f;
    if (!p.waitForStarted())
        return f;
    f.started = waitForFile(user.database() + u"-shm"_s, p);
    if (f.started)
        ::kill(static_cast<pid_t>(p.processId()), signo);
    if (p.state() != QProcess::NotRunning && !p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        f.output = u"did not end"_s;
        return f;
    }
    f.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    f.output = QString::fromUtf8(p.readAll());
    return f;
}

int modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

qulonglong inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

QStringList filesBeside(const QString &db)
{
    return QDir(QFileInfo(db).path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// A row of the user's: what a user adds in the program, here through the database.
void addRow(const QString &db, const QString &text)
{
    mv::Connection c(u"user"_s);
    c.open({mv::Backend::SQLite, db});
    c.execRaw(u"create table if not exists MyNotes (t text)"_s);
    c.exec(u"insert into MyNotes values (:t)"_s, {{u"t"_s, text}});
    c.close();
}

QStringList rows(const QString &db)
{
    mv::Connection c(u"user"_s);
    c.open({mv::Backend::SQLite, db});
    QStringList out;
    if (c.scalar(u"select count(*) from sqlite_master where name = 'MyNotes'"_s).toInt() == 1)
        out = c.scalar(u"select group_concat(t, ',') from (select t from MyNotes order by t)"_s).toString().split(u',');
    c.close();
    return out;
}

// A database of the earlier layout in the build's bin/Data, with rows still in its write-ahead
// log, as a program that was killed leaves it.
void makeEarlierDatabase(const BuildFolder &build, const QString &text)
{
    const QString db = build.oldDatabase();
    QTemporaryDir made;
    const QString source = made.filePath(u"Korvane.db"_s);
    const mvtest::ToolRun r =
        mvtest::runTool(u"makedb"_s, {buildPath() + u"/bin/schema/sqlite.sql"_s, source});
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    mv::Connection c(u"earlier"_s);
    c.open({mv::Backend::SQLite, source});
    c.scalar(u"PRAGMA journal_mode = WAL"_s);
    c.scalar(u"PRAGMA wal_autocheckpoint = 0"_s);
    c.execRaw(u"create table MyNotes (t text)"_s);
    c.exec(u"insert into MyNotes values (:t)"_s, {{u"t"_s, text}});
    QVERIFY(QFileInfo(source + u"-wal"_s).size() > 0);
    QDir().mkpath(QFileInfo(db).path());
    QVERIFY(QFile::copy(source, db));
    QVERIFY(QFile::copy(source + u"-wal"_s, db + u"-wal"_s));
    c.close();
}

} // namespace

class TestRunCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void keepsTheUsersFolderOutsideTheBuild();
    void endsCleanlyOnASignal_data();
    void endsCleanlyOnASignal();
    void movesTheEarlierDatabaseOnce();
    void leavesTheEarlierDatabaseBesideOneOfTheUsers();
    void leavesADatabaseInUseWhereItIs();
    void refusesBesideAStrayLog_data();
    void refusesBesideAStrayLog();
};

void TestRunCommand::initTestCase()
{
    QVERIFY2(QFileInfo(buildPath() + u"/bin/marvesta"_s).isExecutable(), qPrintable(buildPath()));
    QVERIFY(QFileInfo::exists(runScript()));
}

// ./run.sh, a row added, `make clean`, ./run.sh again: the same database with the row.
void TestRunCommand::keepsTheUsersFolderOutsideTheBuild()
{
    User user;
    BuildFolder build;
    Finished f = run(user, build);
    QVERIFY2(f.started && f.exitCode == 0, qPrintable(f.output));
    QVERIFY2(f.output.contains(user.appFolder()), qPrintable(f.output));
    QCOMPARE(modeOf(user.appFolder()), 0700);
    QCOMPARE(modeOf(user.appFolder() + u"/Data"_s), 0700);
    QCOMPARE(modeOf(user.database()), 0600);
    QVERIFY(!QFileInfo::exists(build.oldDatabase()));
    addRow(user.database(), u"a voucher of mine"_s);
    const qulonglong inode = inodeOf(user.database());

    build.clean();
    BuildFolder rebuilt;
    f = run(user, rebuilt);
    QVERIFY2(f.started && f.exitCode == 0, qPrintable(f.output));
    QCOMPARE(inodeOf(user.database()), inode);
    QCOMPARE(rows(user.database()), QStringList{u"a voucher of mine"_s});
}

void TestRunCommand::endsCleanlyOnASignal_data()
{
    QTest::addColumn<int>("signo");
    QTest::addColumn<QString>("name");
    QTest::newRow("logout") << int(SIGTERM) << u"SIGTERM"_s;
    QTest::newRow("Ctrl+C") << int(SIGINT) << u"SIGINT"_s;
    QTest::newRow("terminal closed") << int(SIGHUP) << u"SIGHUP"_s;
}

// No question, the connection closed: SQLite folds its log back into the file.
void TestRunCommand::endsCleanlyOnASignal()
{
    QFETCH(int, signo);
    QFETCH(QString, name);
    User user;
    BuildFolder build;
    const Finished f = run(user, build, signo);
    QVERIFY2(f.started && f.exitCode == 0, qPrintable(f.output));
    QCOMPARE(filesBeside(user.database()), QStringList{u"Korvane.db"_s});
    const QStringList logs = QDir(user.appFolder() + u"/log"_s).entryList(QDir::Files);
    QCOMPARE(logs.size(), 1);
    const QString log = QString::fromUtf8(readFile(user.appFolder() + u"/log/"_s + logs.first()));
    QVERIFY2(log.contains(u"程序收到结束信号 "_s + name), qPrintable(log));
}

void TestRunCommand::movesTheEarlierDatabaseOnce()
{
    User user;
    BuildFolder build;
    makeEarlierDatabase(build, u"kept in the build folder"_s);
    Finished f = run(user, build);
    QVERIFY2(f.started && f.exitCode == 0, qPrintable(f.output));
    QVERIFY2(f.output.contains(u"moved the database of an earlier version, "_s + build.oldDatabase()), qPrintable(f.output));
    QVERIFY(filesBeside(build.oldDatabase()).isEmpty());
    QCOMPARE(rows(user.database()), QStringList{u"kept in the build folder"_s});

    f = run(user, build);
    QVERIFY2(f.started && f.exitCode == 0, qPrintable(f.output));
    QVERIFY2(!f.output.contains(u"moved"_s), qPrintable(f.output));
    QCOMPARE(rows(user.database()), QStringList{u"kept in the build folder"_s});
}

// Both folders hold a database: the user's folder wins, the other is named and left alone.
void TestRunCommand::leavesTheEarlierDatabaseBesideOneOfTheUsers()
{
    User user;
    BuildFolder build;
    Finished f = run(user, build);
    QVERIFY2(f.started && f.exitCode == 0, qPrintable(f.output));
    addRow(user.database(), u"in the data folder"_s);
    makeEarlierDatabase(build, u"in the build folder"_s);
    const QByteArray earlier = readFile(build.oldDatabase());
    const QByteArray earlierLog = readFile(build.oldDatabase() + u"-wal"_s);

    f = run(user, build);
    QVERIFY2(f.started && f.exitCode == 0, qPrintable(f.output));
    QVERIFY2(f.output.contains(u"using "_s + user.database()) && f.output.contains(build.oldDatabase()),
             qPrintable(f.output));
    QCOMPARE(rows(user.database()), QStringList{u"in the data folder"_s});
    QCOMPARE(readFile(build.oldDatabase()), earlier);
    QCOMPARE(readFile(build.oldDatabase() + u"-wal"_s), earlierLog);
}

// Moved while another program has it open, its rows would go on into a file nobody opens.
void TestRunCommand::leavesADatabaseInUseWhereItIs()
{
    User user;
    BuildFolder build;
    makeEarlierDatabase(build, u"in use"_s);
    mv::Connection other(u"other"_s);
    other.open({mv::Backend::SQLite, build.oldDatabase()});
    const Finished f = run(user, build);
    other.close();
    QCOMPARE(f.started, false);
    QCOMPARE(f.exitCode, 1);
    QVERIFY2(f.output.contains(build.oldDatabase() + u" is open in another program (process "_s
                               + QString::number(QCoreApplication::applicationPid())),
             qPrintable(f.output));
    QVERIFY(QFileInfo::exists(build.oldDatabase()));
    QVERIFY(!QFileInfo::exists(user.database()));
}

void TestRunCommand::refusesBesideAStrayLog_data()
{
    QTest::addColumn<bool>("earlierDatabase");
    QTest::newRow("first run") << false;
    QTest::newRow("earlier database to move") << true;
}

// The user moved Data/Korvane.db aside and left its log: no database is made or moved in there.
void TestRunCommand::refusesBesideAStrayLog()
{
    QFETCH(bool, earlierDatabase);
    User user;
    BuildFolder build;
    if (earlierDatabase)
        makeEarlierDatabase(build, u"earlier"_s);
    QDir().mkpath(user.appFolder() + u"/Data"_s);
    const QString stray = user.database() + u"-wal"_s;
    writeFile(stray, "rows of the database moved aside");

    const Finished f = run(user, build);
    QCOMPARE(f.started, false);
    QCOMPARE(f.exitCode, 1);
    QVERIFY2(f.output.contains(u"found "_s + stray + u" without "_s + user.database()), qPrintable(f.output));
    QVERIFY2(f.output.contains(u"nothing was changed"_s), qPrintable(f.output));
    QCOMPARE(filesBeside(user.database()), QStringList{u"Korvane.db-wal"_s});
    QCOMPARE(readFile(stray), QByteArray("rows of the database moved aside"));
    QCOMPARE(QFileInfo::exists(build.oldDatabase()), earlierDatabase);
}

QTEST_MAIN(TestRunCommand)
#include "tst_run_command.moc"
