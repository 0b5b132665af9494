/*
 * Drives BackupDatabase and RestoreDatabase against a throwaway database and judges them by what
 * they leave behind: message texts, files, permissions, log lines and rows. Message boxes are
 * recorded and answered from a queue, and file dialogs are answered by a scripted chooser, so both
 * must be set up before the call under test. The program's connection, ExitAsk and the terminated
 * flag are global, so they are put back around each test. For the tests that kill a backup or
 * restore midway, the same executable starts itself again as a worker process, which main()
 * recognises by its arguments.
 */
#include "MainWindowFixture.h"
#include "app/BackupRestore.h"
#include "app/Sys_Connection.h"
#include "app/Sys_Functions.h"
#include "platform/db/SqliteFile.h"
#include "platform/shell/AppFolder.h"
#include "platform/widgets/Messages.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QMap>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>
#include <QWidget>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The tests compare recorded boxes with these texts as whole lists, so one changed character, or
// one box more or less, fails them. A wording changed in the program has to be changed here too.
const QString Confirm = u"真的要还原数据库吗？"_s;
const QString AboutToBackup = u"即将进行数据库备份！"_s;
const QString SafetyDone = u"成功备份数据库,即将还原数据库！"_s;
const QString BackupOk = u"成功备份数据库！"_s;
const QString BackupFailed = u"备份数据库失败！"_s;
const QString RestoreOk = u"成功还原数据库,请退出重新登录系统！"_s;
const QString NotThisSystem = u"所选文件不是本系统的数据库，不能还原！"_s;
const QString DamagedCopy = u"所选文件已损坏（完整性检查未通过），不能还原！"_s;
const QString DamagedDatabase = u"备份数据库失败！\n当前数据库已损坏（完整性检查未通过），不能备份。"_s;
const QString DamagedSafetyQuestion =
    u"当前数据库已损坏（完整性检查未通过）。\n是否将当前数据库原样保存为还原前的备份，然后继续还原？"_s;
const QString RestoreBusy = u"还原数据库失败！\n其他程序正在写入数据库，数据库没有改变，请稍后再试。"_s;

// Answers the file dialogs in order; "<proposed>" stands for the proposed name in the proposed
// folder. Records what the program asked for.
class ScriptedChooser {
public:
    // The installed function captures `this`, so the object has to stay where it is for as long as
    // dialogs may be asked for. The chooser it replaces is kept so that the destructor can put it
    // back.
    explicit ScriptedChooser(QStringList answers) : answers_(std::move(answers))
    {
        previous_ = SetBackupFileChooser([this](const BackupFileRequest &r) {
            requests.append(r);
            // Once the script has run out, the answer is an empty name, which the program takes as
            // a cancelled dialog. An empty script therefore cancels the first dialog.
            if (answers_.isEmpty())
                return QString();
            const QString a = answers_.takeFirst();
            return a == u"<proposed>" ? r.directory + u'/' + r.fileName : a;
        });
    }
    // Nested choosers have to end in reverse order, as locals do, or a chooser that is already
    // gone would be installed again.
    ~ScriptedChooser() { SetBackupFileChooser(previous_); }
    // Filled before the answer is looked up, so a dialog that ends up cancelled is counted as
    // well. An empty list proves that no dialog was asked for.
    QList<BackupFileRequest> requests;

private:
    QStringList answers_;
    BackupFileChooser previous_;
};

// Adds a marker row by which a test later recognises the state of a database. The name also serves
// as the number, and the key is a fresh UUID. Passing another connection lets the row come from
// "another program".
void addWareHouse(const QString &name, mv::Connection &c = mv::ConnectMain())
{
    c.exec(u"insert into sal_tWareHouse (WareHouseKeyID, WareHouseNumber, WareHouseName, Sequence, "
                           "IsVisible, InputDate) values (:k, :n, :m, 1, :v, :d)"_s,
                           {{u"k"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)},
                            {u"n"_s, name},
                            {u"m"_s, name},
                            {u"v"_s, true},
                            {u"d"_s, QDateTime::currentDateTime()}});
}

// True for exactly one match: a name inserted twice would read as absent, so each marker name is
// added once per database.
bool hasWareHouse(const QString &name, mv::Connection &c = mv::ConnectMain())
{
    return c
        .scalar(u"select count(*) from sal_tWareHouse where WareHouseName = :m"_s, {{u"m"_s, name}})
        .toInt() == 1;
}

mv::ConnectionParams sqliteAt(const QString &path)
{
    mv::ConnectionParams p;
    p.backend = mv::Backend::SQLite;
    p.path = path;
    return p;
}

// Whether the SQLite file at `path` holds the warehouse `name` (read on a side connection).
bool fileHasWareHouse(const QString &path, const QString &name)
{
    mv::Connection side{QString()};
    side.open(sqliteAt(path));
    return hasWareHouse(name, side);
}

// Overwrites the head of an index's root page in the SQLite file at `path`, which nothing may
// hold open: a page as a failing disk leaves it, which only a check of the file notices.
void damageAPage(const QString &path)
{
    // SQLite numbers pages from 1, so page 5 at 4096 bytes a page starts at 4 * 4096 = 16384. Page
    // 1 is left out because it holds the file header, and damage there would make the file look
    // like no database at all instead of a damaged one.
    qint64 offset = 0;
    {
        // The inner block ends the side connection before the raw write below.
        mv::Connection side{QString()};
        side.open(sqliteAt(path));
        const int page = side.scalar(u"select min(rootpage) from sqlite_master where type = 'index' and rootpage > 1"_s).toInt();
        offset = qint64(page - 1) * side.scalar(u"PRAGMA page_size"_s).toInt();
    }
    QFile f(path);
    // A failed check in a helper returns from the helper only: the test is marked as failed, but
    // its caller runs on.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(offset));
    // The first byte of a b-tree page gives its type, and 0xff is none of the valid ones, so an
    // integrity check has to stumble over this page.
    QCOMPARE(f.write(QByteArray(64, '\xff')), qint64(64));
}

// A file that cannot be opened reads as empty, so a missing log simply contains none of the texts
// looked for.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces what the file held. The folder has to exist already, since opening a file does not make
// it.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// One file a day, named by the current date: on 5 March 2024 it is log/KorvaneLog20240305.txt.
// Tests pass it to QVERIFY2 as well, so a failure prints the whole log.
QString todaysLog()
{
    return QString::fromUtf8(
        readAll(mv::appPath(u"log/KorvaneLog"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u".txt"_s)));
}

// Every permission bit beyond the owner's. Tests mask a file's permissions with it and expect
// nothing to remain, whatever the owner may do.
const auto OthersMayRead = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                           | QFile::WriteOther | QFile::ExeOther;

// The second program of the killed-backup test: backs the database up to `target` and is killed
// while it writes.
int backupWorker(const QString &database, const QString &target)
{
    mv::ConnectionParams p;
    p.backend = mv::Backend::SQLite;
    p.path = database;
    mv::ConnectMain().open(p);
    // Takes the boxes, so that the worker does not stop at one nobody can answer.
    mv::MessageRecorder messages;
    ScriptedChooser chooser({target});
    BackupDatabase();
    // The exit code says nothing about the outcome; the test judges by the files in the backup
    // folder.
    return 0;
}

// The second program of the killed-restore test: restores the database from `source` (a pipe
// that the test fills) and is killed while it copies. The usual umask, so that a temporary made
// without its own mode would show.
int restoreWorker(const QString &database, const QString &source)
{
    ::umask(022);
    mv::ConnectMain().open(sqliteAt(database));
    mv::MessageRecorder messages;
    messages.answer(QMessageBox::Yes);
    // The first dialog is for the copy made before the restore and gets a real file; the second
    // gets the pipe, so the worker first waits on the test once it reads the chosen file.
    ScriptedChooser chooser({u"<proposed>"_s, source});
    RestoreDatabase();
    return 0;
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of its _data slot, with init and
// cleanup around each run. A row therefore starts from its own database, not from what the row
// before it left.
class TestBackupRestore : public QObject {
    Q_OBJECT
    std::unique_ptr<mvtest::TestDb> db;

    // Needs a live `db`, so it cannot be called between db.reset() and the making of the next one.
    QString backupDir() const { return db->appDir() + u"/Backup"_s; }
    // Sees finished backups only: the temporaries start with a dot and end in .tmp, so they
    // neither match the pattern nor count without QDir::Hidden. A folder that does not exist gives
    // an empty list.
    QStringList backups() const { return QDir(backupDir()).entryList({u"*.bak"_s}, QDir::Files, QDir::Name); }
    // A backup under the proposed name; its path, empty when it failed.
    QString dailyBackup()
    {
        // Recorder and chooser end with this call, so the boxes and requests that a test records
        // afterwards are its own.
        mv::MessageRecorder m;
        ScriptedChooser c({u"<proposed>"_s});
        BackupDatabase();
        return m.texts() == QStringList{BackupOk} ? c.requests.first().directory + u'/' + c.requests.first().fileName
                                                  : QString();
    }

private Q_SLOTS:
    void init()
    {
        db = std::make_unique<mvtest::TestDb>(mv::Backend::SQLite);
        // A successful restore sets this to false, so it has to be true beforehand for a test to
        // see the change, and for a refused restore to show that it left it alone.
        ExitAsk = true;
        ResetApplicationTerminated();
    }
    void cleanup()
    {
        // Runs after a failed check too, so a test that stops halfway does not pass its global
        // state on to the next.
        db.reset();
        ResetApplicationTerminated();
        mv::DialogRunner::clear();
    }

    void backupMakesDatedCopyInBackupFolder()
    {
        addWareHouse(u"备份前"_s);
        // The folder must be missing at first: this shows that the backup makes it itself, which
        // is why its permissions are checked below along with those of the copy.
        QVERIFY(!QFileInfo::exists(backupDir()));
        mv::MessageRecorder messages;
        ScriptedChooser chooser({u"<proposed>"_s});
        BackupDatabase();

        QCOMPARE(chooser.requests.size(), 1);
        const BackupFileRequest r = chooser.requests.first();
        QCOMPARE(r.dialogName, u"SaveDialog_Restore"_s);
        QCOMPARE(r.kind, BackupFileRequest::Kind::Save);
        QCOMPARE(r.filter, u"*.bak (*.bak)"_s);
        QCOMPARE(r.directory, backupDir());
        // Anchored at both ends, so nothing may come before or after the dated name. A match is
        // checked instead of an exact name because the time of the call is not known.
        static const QRegularExpression name(
            u"^Korvane_Ver1\\.0日常备份_\\d{4}年\\d{2}月\\d{2}日 \\d{2}时\\d{2}分\\d{2}秒\\.bak$"_s);
        QVERIFY2(name.match(r.fileName).hasMatch(), qPrintable(r.fileName));

        QCOMPARE(messages.texts(), QStringList{BackupOk});
        QCOMPARE(messages.last().icon, QMessageBox::Information);
        const QString copy = backupDir() + u'/' + r.fileName;
        QVERIFY(fileHasWareHouse(copy, u"备份前"_s));
        QCOMPARE(QFile::permissions(copy) & OthersMayRead, QFile::Permissions());
        QCOMPARE(QFile::permissions(backupDir()) & OthersMayRead, QFile::Permissions());
        // With hidden files listed, a temporary or journal left beside the copy would show up
        // here.
        QCOMPARE(QDir(backupDir()).entryList(QDir::Files | QDir::Hidden), QStringList{r.fileName});
        QVERIFY(hasWareHouse(u"备份前"_s)); // the program goes on with its connection
    }

    void killedBackupLeavesNoBackup()
    {
        // Enough data that the copy takes a while.
        mv::ConnectMain().execRaw(u"create table big (k integer primary key, b blob)"_s);
        // 300000 rows of 120 random bytes make about 36 MB.
        mv::ConnectMain().execRaw(u"with recursive n(x) as (select 1 union all select x + 1 from n where x < 300000) "
                                  "insert into big select x, randomblob(120) from n"_s);
        QVERIFY(QDir().mkpath(backupDir()));
        const QString target = backupDir() + u"/killed.bak"_s;
        QProcess worker;
        worker.start(QCoreApplication::applicationFilePath(), {u"--backup-worker"_s, db->sqlitePath(), target});
        QVERIFY(worker.waitForStarted());
        bool killedWhileWriting = false;
        // The wait of one millisecond is also the pause between looks into the folder. If the
        // worker ends by itself, the loop ends with the flag still false and the test fails
        // instead of passing without having killed anything.
        while (!worker.waitForFinished(1)) {
            const QStringList writing = QDir(backupDir()).entryList({u".Korvane-backup-*"_s}, QDir::Files | QDir::Hidden);
            // The copy is the whole database: nobody else may read it while it is written.
            for (const QString &f : writing)
                QCOMPARE(QFile::permissions(backupDir() + u'/' + f) & OthersMayRead, QFile::Permissions());
            // SIGKILL cannot be caught, so the worker gets no chance to tidy up. Waiting for it
            // afterwards makes sure that the process has really ended before the next backup runs.
            if (!writing.isEmpty()) {
                ::kill(pid_t(worker.processId()), SIGKILL);
                killedWhileWriting = true;
                worker.waitForFinished();
                break;
            }
        }
        QVERIFY2(killedWhileWriting, "the backup ended before it could be killed");
        // The copy grows under its temporary name, so an interrupted backup never shows under the
        // name the user chose.
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(backups().isEmpty());

        // The next backup clears what the killed one left.
        mv::MessageRecorder messages;
        ScriptedChooser chooser({u"<proposed>"_s});
        BackupDatabase();
        QCOMPARE(messages.texts(), QStringList{BackupOk});
        // The full listing, hidden files included, equals the list of backups, so the killed
        // worker's temporary is gone and the single file left is the new backup.
        QCOMPARE(QDir(backupDir()).entryList(QDir::Files | QDir::Hidden), backups());
        QCOMPARE(backups().size(), 1);
    }

    // A full file system: on a small tmpfs where this machine lets the test mount one, else with
    // a file-size limit that makes every write past it fail.
    void backupOnAFullFileSystemLeavesNothing()
    {
        QTemporaryDir small;
        // Mounting needs root, so for other users the && stops before the command is tried. A
        // refused mount, as in many containers, leads to the file-size limit in the same way.
        const bool mounted = ::geteuid() == 0
                             && QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=256k"_s,
                                                               u"tmpfs"_s, small.path()})
                                    == 0;
        // Declared after `small` and so run before it: the file system has to be unmounted before
        // QTemporaryDir removes the folder.
        auto unmount = qScopeGuard([&] {
            if (mounted)
                QProcess::execute(u"umount"_s, {small.path()});
        });
        const QString folder = mounted ? small.path() : backupDir();
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + u"/full.bak"_s;
        mv::MessageRecorder messages;
        ScriptedChooser chooser({target});
        {
            rlimit old{};
            ::getrlimit(RLIMIT_FSIZE, &old);
            // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored,
            // it leaves the write to fail with an error that the backup can report.
            auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            if (!mounted) {
                rlimit limited = old;
                // 131072 bytes. Only the soft limit is lowered, because a process without
                // privileges could not raise a lowered hard limit again.
                limited.rlim_cur = 128 * 1024;
                ::setrlimit(RLIMIT_FSIZE, &limited);
            }
            // The limit covers every file this process writes, so it is lifted right after the
            // call, with no check in between that could leave the function early.
            BackupDatabase();
            ::setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
        }
        QCOMPARE(messages.texts(), QStringList{BackupFailed});
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList()); // nor its journal
        // The box says only that the backup failed; the log has to name the file it was meant for.
        QVERIFY2(todaysLog().contains(u"备份数据库失败"_s) && todaysLog().contains(target), qPrintable(todaysLog()));
        QVERIFY(mv::ConnectMain().isOpen());
    }

    void backupFileName()
    {
        // Month, day, minute and second have one digit each, so a missing leading zero would show:
        // 3 has to become 03 and 9 has to become 09.
        const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
        QCOMPARE(BackupFileName(QString::fromUtf16(DailyBackupPrefix), when),
                 u"Korvane_Ver1.0日常备份_2024年03月05日 14时07分09秒.bak"_s);
        QCOMPARE(BackupFileName(QString::fromUtf16(PreRestoreBackupPrefix), when),
                 u"Korvane_Ver1.0还原数据前备份_2024年03月05日 14时07分09秒.bak"_s);
    }

    void backupFailureLosesNothing_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("existing file") << u"existing"_s;
        QTest::newRow("backup folder cannot be made") << u"blocked"_s;
        QTest::newRow("folder missing") << u"nofolder"_s;
    }
    void backupFailureLosesNothing()
    {
        QFETCH(QString, situation);
        // Kept by the "existing" and "blocked" rows; the third row replaces it with a path whose
        // folders do not exist.
        QString target = backupDir() + u"/old.bak"_s;
        if (situation == u"existing") {
            QDir().mkpath(backupDir());
            writeFile(target, "keep me");
        } else if (situation == u"blocked") {
            // A plain file under the folder's name keeps the folder from being made, and then
            // nothing can be created below that path either.
            writeFile(backupDir(), "a file where the folder should be");
        } else {
            // The backup makes its own folder but not the folders of a path the user chose, so
            // this one has to fail.
            target = db->appDir() + u"/no/such/folder/x.bak"_s;
        }
        mv::MessageRecorder messages;
        ScriptedChooser chooser({target});
        BackupDatabase();
        QCOMPARE(messages.texts(), QStringList{BackupFailed});
        QCOMPARE(messages.last().icon, QMessageBox::Critical);
        QVERIFY2(todaysLog().contains(u"备份数据库失败"_s) && todaysLog().contains(target), qPrintable(todaysLog()));
        // A name already taken counts as a failure and the old file keeps its bytes. In the other
        // two situations nothing may have appeared at the target.
        if (situation == u"existing")
            QCOMPARE(readAll(target), QByteArray("keep me"));
        else
            QVERIFY(!QFileInfo(target).isFile());
        // The dialog still opens when the backup folder cannot be made, but then it proposes no
        // folder.
        if (situation == u"blocked")
            QVERIFY(chooser.requests.first().directory.isEmpty());
        QVERIFY(mv::ConnectMain().isOpen());
    }

    void backupCancelledWritesNothing()
    {
        mv::MessageRecorder messages;
        ScriptedChooser chooser({});
        BackupDatabase();
        // Cancelling is no failure: there is no box of any kind.
        QVERIFY(messages.isEmpty());
        QVERIFY(backups().isEmpty());
    }

    void goodRestoreReplacesDataAndEndsProgram()
    {
        // This row goes into the backup, and the one added after the backup does not, so the two
        // names tell the restored state from the one before it.
        addWareHouse(u"旧数据"_s);
        {
            mv::MessageRecorder m;
            ScriptedChooser c({u"<proposed>"_s});
            BackupDatabase();
            QCOMPARE(m.texts(), QStringList{BackupOk});
        }
        const QString daily = backupDir() + u'/' + backups().first();
        addWareHouse(u"新数据"_s);
        // Read before the restore, because the restored file has to end up with the permissions
        // the live one had.
        const auto livePermissions = QFile::permissions(db->sqlitePath());
        // What earlier restores left when they were killed (a process that no longer runs, and
        // the older form of the name) goes first.
        writeFile(db->appDir() + u"/Data/Korvane.db.restore-p2147483646-0badf00d.tmp"_s, "half");
        writeFile(db->appDir() + u"/Data/Korvane.db.restore-AbC123"_s, "half");

        QWidget mainWindow;
        mainWindow.show();
        mv::MessageRecorder messages;
        messages.answer(QMessageBox::Yes);
        // The dialogs come in this order: where to put the copy of the current data, then which
        // backup to restore.
        ScriptedChooser chooser({u"<proposed>"_s, daily});
        QVERIFY(RestoreDatabase(&mainWindow));

        QCOMPARE(messages.texts(), (QStringList{Confirm, AboutToBackup, SafetyDone, RestoreOk}));
        // With No as the default, a stray press of Enter does not replace the database.
        QCOMPARE(messages.boxes().first().defaultButton, QMessageBox::No);
        QCOMPARE(chooser.requests.size(), 2);
        QCOMPARE(chooser.requests[0].dialogName, u"SaveDialog_Restore"_s);
        QVERIFY(chooser.requests[0].fileName.startsWith(u"Korvane_Ver1.0还原数据前备份_"_s));
        QCOMPARE(chooser.requests[1].dialogName, u"OpenDialog_Backup"_s);
        QCOMPARE(chooser.requests[1].kind, BackupFileRequest::Kind::Open);
        QCOMPARE(chooser.requests[1].directory, backupDir());

        QVERIFY(!ExitAsk);
        QVERIFY(!mainWindow.isVisible());
        // The safety copy holds the data as it was just before the restore.
        QVERIFY(fileHasWareHouse(backupDir() + u'/' + chooser.requests[0].fileName, u"新数据"_s));
        // The live database is the chosen copy, with its permissions kept, and nothing is left beside it.
        QVERIFY(fileHasWareHouse(db->sqlitePath(), u"旧数据"_s));
        // The live database held both rows before the restore, so finding the old row alone would
        // prove nothing; the new one has to be gone as well.
        QVERIFY(!fileHasWareHouse(db->sqlitePath(), u"新数据"_s));
        QCOMPARE(QFile::permissions(db->sqlitePath()), livePermissions);
        // The two planted leftovers have to be gone too, not only what this restore made itself.
        QCOMPARE(QDir(db->appDir() + u"/Data"_s).entryList(QDir::Files), QStringList{u"Korvane.db"_s});
        QVERIFY(mv::ConnectMain().isOpen());
        // Read on the program's own connection, which therefore has to show the restored rows and
        // not the earlier state.
        QVERIFY(hasWareHouse(u"旧数据"_s));
    }

    void restoreFromTheMainWindowEndsTheProgramWithoutAsking()
    {
        addWareHouse(u"旧数据"_s);
        {
            mv::MessageRecorder m;
            ScriptedChooser c({u"<proposed>"_s});
            BackupDatabase();
        }
        const QString daily = backupDir() + u'/' + backups().first();
        addWareHouse(u"新数据"_s);

        mvframe::resetProgramState();
        auto main = mvframe::makeMainWindow(*db);
        QVERIFY(mv::ConnectMain().isOpen());
        // The sign-in has to be queued before the command is triggered, because the command asks
        // for it while it runs.
        mvframe::pushSignIn(u"admin"_s, {QString()});
        main->command(u"BarBt_Login"_s)->trigger();
        // Still true after the sign-in, so the false found below comes from the restore.
        QVERIFY(ExitAsk);
        QAction *restore = main->command(u"BarBt_HuanYuanShuJu"_s);
        QVERIFY(restore->isEnabled());

        mv::MessageRecorder messages;
        messages.answer(QMessageBox::Yes);
        ScriptedChooser chooser({u"<proposed>"_s, daily});
        restore->trigger();

        // No "是否确定退出Marvesta？": the window closes and the program ends.
        QCOMPARE(messages.texts(), (QStringList{Confirm, AboutToBackup, SafetyDone, RestoreOk}));
        QVERIFY(!ExitAsk);
        QVERIFY(!main->isVisible());
        QVERIFY(ApplicationTerminated());
        QVERIFY(fileHasWareHouse(db->sqlitePath(), u"旧数据"_s));
        QVERIFY(!fileHasWareHouse(db->sqlitePath(), u"新数据"_s));
        main.reset();
        // Objects given to deleteLater normally wait for an event loop. Sending these events now
        // destroys them while the test's database still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The signed-in operator is global and would otherwise carry over into the tests that
        // follow.
        CurrentOperator = TCaoZuoYuanInfo();
    }

    void restoreRefusesFileOfAnotherKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal");
        // The second column holds the expected last box, so each kind of file is checked for its
        // own reason of refusal.
        QTest::newRow("text file") << u"text"_s << NotThisSystem;
        QTest::newRow("empty file") << u"empty"_s << NotThisSystem;
        QTest::newRow("database of another program") << u"foreign"_s << NotThisSystem;
        // A copy of this system's database that is damaged is refused as damaged.
        QTest::newRow("truncated copy") << u"truncated"_s << DamagedCopy;
        QTest::newRow("copy with a damaged page") << u"damaged"_s << DamagedCopy;
    }
    void restoreRefusesFileOfAnotherKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        addWareHouse(u"现有数据"_s);
        const QString chosen = db->appDir() + u"/chosen.bak"_s;
        if (kind == u"text") {
            // Each line is 19 bytes in UTF-8, so 500 of them make 9500 bytes: the file has some
            // bulk, and its content, not its size, has to give it away.
            writeFile(chosen, QByteArray("这不是数据库\n").repeated(500));
        } else if (kind == u"empty") {
            writeFile(chosen, {});
        } else if (kind == u"foreign") {
            const QString conn = u"foreign-db"_s;
            {
                // The database and query objects must be gone before removeDatabase is called,
                // because Qt warns about a connection still in use; hence the inner block.
                QSqlDatabase f = QSqlDatabase::addDatabase(u"QSQLITE"_s, conn);
                f.setDatabaseName(chosen);
                QVERIFY(f.open());
                QSqlQuery q(f);
                // A valid SQLite file with a table of this name is still refused, so one matching
                // table name does not make it a database of this system.
                QVERIFY(q.exec(u"create table Sys_Users (UserID integer)"_s));
                QVERIFY(q.exec(u"create table Other (ID integer)"_s));
                f.close();
            }
            QSqlDatabase::removeDatabase(conn);
        } else if (kind == u"truncated") {
            const QByteArray whole = readAll(db->sqlitePath());
            // The first half keeps the header and the leading pages, so the file still passes for
            // this system's database, but pages that it refers to are missing.
            writeFile(chosen, whole.left(whole.size() / 2));
        } else {
            QVERIFY(QFile::copy(db->sqlitePath(), chosen));
            damageAPage(chosen);
        }
        // Taken before the call and compared byte for byte afterwards: a refused file must not
        // have touched the live database at all.
        const QByteArray before = readAll(db->sqlitePath());

        QWidget mainWindow;
        mainWindow.show();
        mv::MessageRecorder messages;
        messages.answer(QMessageBox::Yes);
        ScriptedChooser chooser({u"<proposed>"_s, chosen});
        QVERIFY(!RestoreDatabase(&mainWindow));

        // The chosen file is judged after the copy of the current data has been made, so that copy
        // exists even when the restore is refused.
        QCOMPARE(messages.texts(), (QStringList{Confirm, AboutToBackup, SafetyDone, refusal}));
        QCOMPARE(messages.last().icon, QMessageBox::Critical);
        // A refused restore leaves the program running as before: it still asks on exit and its
        // window stays open.
        QVERIFY(ExitAsk);
        QVERIFY(mainWindow.isVisible());
        QCOMPARE(readAll(db->sqlitePath()), before);
        QCOMPARE(QDir(db->appDir() + u"/Data"_s).entryList(QDir::Files), QStringList{u"Korvane.db"_s});
        QVERIFY(mv::ConnectMain().isOpen());
        QVERIFY(hasWareHouse(u"现有数据"_s));
    }

    void restoreStopsEarly_data()
    {
        QTest::addColumn<int>("confirmAnswer");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expectedTexts");
        QTest::addColumn<int>("safetyCopies");
        // Each row gives the answers up to the point where the restore stops, the boxes seen by
        // then and the number of backups left in the folder.
        QTest::newRow("answered No") << int(QMessageBox::No) << QStringList{} << QStringList{Confirm} << 0;
        QTest::newRow("safety copy cancelled")
            << int(QMessageBox::Yes) << QStringList{} << QStringList{Confirm, AboutToBackup} << 0;
        // The one row that leaves a file: the copy of the current data was finished before the
        // second dialog was cancelled, and it is kept.
        QTest::newRow("choice of copy cancelled") << int(QMessageBox::Yes) << QStringList{u"<proposed>"_s}
                                                  << QStringList{Confirm, AboutToBackup, SafetyDone} << 1;
        // Without that copy the restore goes no further. SafetyDone is missing from the expected
        // boxes, and the dialog for the backup to restore is not reached.
        QTest::newRow("safety copy fails")
            << int(QMessageBox::Yes) << QStringList{u"/no/such/folder/x.bak"_s}
            << QStringList{Confirm, AboutToBackup, BackupFailed} << 0;
    }
    void restoreStopsEarly()
    {
        QFETCH(int, confirmAnswer);
        QFETCH(QStringList, files);
        QFETCH(QStringList, expectedTexts);
        QFETCH(int, safetyCopies);
        addWareHouse(u"现有数据"_s);
        const QByteArray before = readAll(db->sqlitePath());
        QWidget mainWindow;
        mainWindow.show();
        mv::MessageRecorder messages;
        messages.answer(QMessageBox::StandardButton(confirmAnswer));
        ScriptedChooser chooser(files);
        QVERIFY(!RestoreDatabase(&mainWindow));
        QCOMPARE(messages.texts(), expectedTexts);
        // Counts the files in the backup folder, so the unusable path of the last row adds
        // nothing.
        QCOMPARE(backups().size(), safetyCopies);
        QVERIFY(ExitAsk);
        QVERIFY(mainWindow.isVisible());
        QCOMPARE(readAll(db->sqlitePath()), before);
        QVERIFY(hasWareHouse(u"现有数据"_s));
    }

    void damagedDatabaseIsNotCopied_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("备份") << false;
        QTest::newRow("safety copy of 还原") << true;
    }

    // A damaged database is not copied: the backup fails with the reason in its box and in the
    // log, and no copy is written that a restore would later refuse.
    void damagedDatabaseIsNotCopied()
    {
        QFETCH(bool, restore);
        addWareHouse(u"现有数据"_s);
        const mv::ConnectionParams params = mv::ConnectMain().params();
        // The file is changed behind SQLite's back, so no connection may have it open. The
        // parameters are read first so that the same database can be opened again afterwards.
        mv::ConnectMain().close();
        damageAPage(db->sqlitePath());
        mv::ConnectMain().open(params);
        mv::MessageRecorder messages;
        // Answers are used up in the order of the boxes: Yes to the restore, Ok to the notice of
        // the backup, No to the copy of the damaged file. Without the Ok in the middle, the No
        // would reach the wrong box.
        messages.answer(QMessageBox::Yes);
        messages.answer(QMessageBox::Ok);
        messages.answer(QMessageBox::No); // no copy of the damaged database as it is
        ScriptedChooser chooser({u"<proposed>"_s, u"<proposed>"_s});
        QWidget mainWindow;
        mainWindow.show();
        if (restore)
            QVERIFY(!RestoreDatabase(&mainWindow));
        else
            BackupDatabase(&mainWindow);
        // The question about copying the file as it is belongs to the restore. Answered No, the
        // restore ends in the same failure box as a plain backup.
        const QStringList expected = restore ? QStringList{Confirm, AboutToBackup, DamagedSafetyQuestion, DamagedDatabase}
                                             : QStringList{DamagedDatabase};
        QCOMPARE(messages.texts(), expected);
        QCOMPARE(messages.last().icon, QMessageBox::Critical);
        QVERIFY2(todaysLog().contains(u"备份数据库失败：数据库 "_s + db->sqlitePath() + u" 已损坏"_s), qPrintable(todaysLog()));
        QCOMPARE(QDir(backupDir()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(mainWindow.isVisible());
        QVERIFY(hasWareHouse(u"现有数据"_s));
    }

    // A damaged database is what a restore is for: asked, its safety copy keeps it page for page,
    // damage and all, and the restore then puts the chosen backup in its place.
    void damagedDatabaseIsRestoredAfterACopyAsItIs()
    {
        // This row is in the backup and has to come back; the one added after the backup has to be
        // gone at the end.
        addWareHouse(u"备份中的"_s);
        const QString daily = dailyBackup();
        QVERIFY(!daily.isEmpty());
        addWareHouse(u"损坏前"_s);
        const mv::ConnectionParams params = mv::ConnectMain().params();
        mv::ConnectMain().close();
        damageAPage(db->sqlitePath());
        // Read after the damage and before the restore, as the measure for the copy made on the
        // way.
        const QByteArray damaged = readAll(db->sqlitePath());
        mv::ConnectMain().open(params);

        mv::MessageRecorder messages;
        messages.answer(QMessageBox::Yes);
        messages.answer(QMessageBox::Ok);
        // The third box asks whether to keep the damaged database as it is; this Yes is what lets
        // the restore go on.
        messages.answer(QMessageBox::Yes);
        ScriptedChooser chooser({u"<proposed>"_s, daily});
        QWidget mainWindow;
        mainWindow.show();
        QVERIFY(RestoreDatabase(&mainWindow));
        QCOMPARE(messages.texts(), (QStringList{Confirm, AboutToBackup, DamagedSafetyQuestion, SafetyDone, RestoreOk}));
        const QString safety = chooser.requests.first().directory + u'/' + chooser.requests.first().fileName;
        // Equal size and a failing check together show that the damaged file itself was copied,
        // not a repaired or rebuilt one.
        QCOMPARE(readAll(safety).size(), damaged.size());
        QCOMPARE(mv::sqlite::checkFile(safety).state, mv::sqlite::FileCheck::State::Damaged);
        QVERIFY(todaysLog().contains(u"原样复制为 "_s + safety));
        // An empty answer means no damage was found: the broken page went away with the database
        // it belonged to.
        QVERIFY(mv::sqlite::damageOf(mv::ConnectMain()).isEmpty());
        QVERIFY(hasWareHouse(u"备份中的"_s));
        QVERIFY(!hasWareHouse(u"损坏前"_s));
    }

    void restoreBesideAnotherConnection_data()
    {
        QTest::addColumn<bool>("otherWrites");
        QTest::newRow("the other connection idle") << false;
        QTest::newRow("the other connection writing through the restore") << true;
    }

    // Another program holds the same file, with rows of its own committed and still in the
    // write-ahead log. The restore goes into the live database: the other program keeps its
    // connection, sees what was restored and keeps what it commits afterwards. A restore that
    // cannot have the database says so and changes nothing.
    void restoreBesideAnotherConnection()
    {
        QFETCH(bool, otherWrites);
        mv::Connection &main = mv::ConnectMain();
        main.useWriteAheadLog();
        // Without automatic checkpoints, committed rows stay in the write-ahead log. The setting
        // belongs to a connection, so the second one below needs it as well.
        main.execRaw(u"PRAGMA wal_autocheckpoint = 0"_s);
        // A copy of some size, so that restoring it takes many pages.
        main.execRaw(u"create table bulk (k integer primary key, b blob)"_s);
        // 20000 rows of 200 bytes are about 4 MB, close to a thousand pages of 4096 bytes.
        main.execRaw(u"with recursive n(x) as (select 1 union all select x + 1 from n where x < 20000) "
                     "insert into bulk select x, randomblob(200) from n"_s);
        addWareHouse(u"备份中的"_s);
        const QString daily = dailyBackup();
        QVERIFY(!daily.isEmpty());
        addWareHouse(u"备份之后"_s);

        mv::Connection other{QString()};
        other.open(sqliteAt(db->sqlitePath()));
        other.execRaw(u"PRAGMA wal_autocheckpoint = 0"_s);
        addWareHouse(u"另一程序还原前"_s, other);
        // Makes sure the case is real: if the log were empty, the restore would have no rows
        // outside the main file to deal with.
        QVERIFY(QFileInfo(db->sqlitePath() + u"-wal"_s).size() > 0);
        if (otherWrites) {
            // The insert takes the write lock and the open transaction keeps it. SQLite allows one
            // writer at a time, so the restore cannot get its turn.
            other.begin();
            addWareHouse(u"另一程序写入中"_s, other);
        }

        QWidget mainWindow;
        mainWindow.show();
        mv::MessageRecorder messages;
        messages.answer(QMessageBox::Yes);
        ScriptedChooser chooser({u"<proposed>"_s, daily});
        QCOMPARE(RestoreDatabase(&mainWindow), !otherWrites);
        if (otherWrites) {
            // The copy of the current data still succeeds, because in this mode readers are not
            // held up by a writer. It is the restore itself that finds the database busy.
            QCOMPARE(messages.texts(), (QStringList{Confirm, AboutToBackup, SafetyDone, RestoreBusy}));
            QVERIFY(mainWindow.isVisible());
            // The transaction left open through the refused restore has to commit as if nothing
            // had happened.
            other.commit();
        } else {
            QCOMPARE(messages.texts(), (QStringList{Confirm, AboutToBackup, SafetyDone, RestoreOk}));
            QVERIFY(!mainWindow.isVisible());
            // The other program reads the restored database on the connection it had.
            QVERIFY(hasWareHouse(u"备份中的"_s, other));
            QVERIFY(!hasWareHouse(u"另一程序还原前"_s, other));
        }
        // What the other program commits after the restore has reported is kept.
        addWareHouse(u"另一程序还原后"_s, other);
        QVERIFY(hasWareHouse(u"另一程序还原后"_s));
        other.close();
        // Closing the last connection moves the log into the database file, so the checks below
        // read the final state through a fresh connection.
        main.close();
        QCOMPARE(QDir(db->appDir() + u"/Data"_s).entryList({u"*.restore-*"_s}, QDir::Files | QDir::Hidden), QStringList());

        mv::Connection after{QString()};
        after.open(sqliteAt(db->sqlitePath()));
        QCOMPARE(after.scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        QVERIFY(hasWareHouse(u"备份中的"_s, after));
        QVERIFY(hasWareHouse(u"另一程序还原后"_s, after));
        // Restored or left as it was, as the restore told.
        QCOMPARE(hasWareHouse(u"备份之后"_s, after), otherWrites);
        QCOMPARE(hasWareHouse(u"另一程序还原前"_s, after), otherWrites);
        QCOMPARE(hasWareHouse(u"另一程序写入中"_s, after), otherWrites);
        // Holds in both cases, because the table was filled before the backup and not changed
        // since.
        QCOMPARE(after.scalar(u"select count(*) from bulk"_s).toInt(), 20000);
    }

    // A restore killed while it copies the chosen file leaves its temporary, which nobody else
    // could read while it was written; the next connect clears it, and the database is unchanged.
    void killedRestoreLeavesNothingAfterTheNextConnect()
    {
        addWareHouse(u"现有数据"_s);
        const QByteArray before = readAll(db->sqlitePath());
        const QString dataDir = db->appDir() + u"/Data"_s;
        const QString chosen = db->appDir() + u"/chosen.bak"_s;
        // With a pipe as the chosen file, the test decides when data arrives, so the worker can be
        // stopped reliably in the middle of its copy.
        QCOMPARE(::mkfifo(QFile::encodeName(chosen).constData(), 0600), 0);
        QProcess worker;
        worker.start(QCoreApplication::applicationFilePath(), {u"--restore-worker"_s, db->sqlitePath(), chosen});
        QVERIFY(worker.waitForStarted());
        // Ends the worker even if a check below fails and leaves the function; otherwise it could
        // wait on the pipe forever.
        auto stop = qScopeGuard([&] {
            worker.kill();
            worker.waitForFinished();
        });
        // The worker opens the chosen file once its temporary is made.
        int fd = -1;
        QDeadlineTimer deadline(60000);
        // Opening a pipe for writing with O_NONBLOCK fails as long as nobody has it open for
        // reading, so success tells that the worker has reached the chosen file. The loop also
        // ends when the worker dies or after 60 seconds.
        while ((fd = ::open(QFile::encodeName(chosen).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0
               && !deadline.hasExpired() && worker.state() == QProcess::Running)
            ::usleep(2000);
        QVERIFY2(fd >= 0, "the restore never read the chosen file");
        auto closeFd = qScopeGuard([&] { ::close(fd); });
        const QStringList writing = QDir(dataDir).entryList({u"Korvane.db.restore-*"_s}, QDir::Files | QDir::Hidden);
        QCOMPARE(writing.size(), 1);
        // The temporary's name carries the id of the process that made it: worker 4321 writes
        // Korvane.db.restore-p4321-, followed by more. Later cleaning goes by this id.
        QVERIFY2(writing.first().startsWith(u"Korvane.db.restore-p"_s + QString::number(worker.processId()) + u'-'),
                 qPrintable(writing.first()));
        QCOMPARE(QFile::permissions(dataDir + u'/' + writing.first()) & OthersMayRead, QFile::Permissions());
        // Half of a database goes in, then the worker is killed.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        // In blocking mode the write waits while the pipe is full, so all of the half gets
        // through. The test keeps its end open, so the worker sees no end of file and cannot take
        // the half for the whole.
        const QByteArray half = before.left(before.size() / 2);
        QCOMPARE(::write(fd, half.constData(), size_t(half.size())), ssize_t(half.size()));
        ::kill(pid_t(worker.processId()), SIGKILL);
        QVERIFY(worker.waitForFinished());
        // The kill leaves the temporary in place, which gives the connect below something to
        // clear, while the live database has not changed by a byte.
        QCOMPARE(QDir(dataDir).entryList({u"Korvane.db.restore-*"_s}, QDir::Files | QDir::Hidden), writing);
        QCOMPARE(readAll(db->sqlitePath()), before);

        mv::Connection next{QString()};
        QVERIFY(ConnectDatabase(next));
        // The pattern wants a dot after Korvane.db, so it matches the temporaries but not the
        // database itself.
        QCOMPARE(QDir(dataDir).entryList({u"Korvane.db.*"_s}, QDir::Files | QDir::Hidden), QStringList());
        // Removing a leftover is noted in the log with its full path.
        QVERIFY2(todaysLog().contains(dataDir + u'/' + writing.first()), qPrintable(todaysLog()));
        QVERIFY(hasWareHouse(u"现有数据"_s, next));
    }

    void onlyLeftoversOfEndedProcessesGo_data()
    {
        QTest::addColumn<QString>("action");
        // The folders whose leftovers the action clears.
        QTest::addColumn<QStringList>("cleared");
        QTest::newRow("connect") << u"connect"_s << QStringList{u"Data"_s, u"Backup"_s};
        // A plain backup clears its own folder only; the restore leftover in Data has to stay.
        QTest::newRow("备份") << u"backup"_s << QStringList{u"Backup"_s};
        QTest::newRow("还原") << u"restore"_s << QStringList{u"Data"_s, u"Backup"_s};
    }

    // The temporaries of a backup or restore that still runs in another process are its work in
    // progress: only those of processes that have ended go.
    void onlyLeftoversOfEndedProcessesGo()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, cleared);
        addWareHouse(u"现有数据"_s);
        // Made before the leftovers are planted: it creates the Backup folder they go into, and as
        // a backup it would itself clear the ended one.
        const QString daily = dailyBackup();
        QVERIFY(!daily.isEmpty());
        QProcess running;
        // Any live process will do, since the file name holds nothing but its id. The guard below
        // ends it long before the 60 seconds are over.
        running.start(u"sleep"_s, {u"60"_s});
        QVERIFY(running.waitForStarted());
        auto stop = qScopeGuard([&] {
            running.kill();
            running.waitForFinished();
        });
        const QString runs = u"-p"_s + QString::number(running.processId()) + u"-00c0ffee.tmp"_s;
        // Linux does not give out process ids this high, so the file belongs to no running
        // process.
        const QString ended = u"-p2147483646-0badf00d.tmp"_s;
        // From each folder to the beginning of its temporaries' names; both share the same ending
        // of process id and suffix.
        const QMap<QString, QString> stems{{u"Data"_s, u"Korvane.db.restore"_s}, {u"Backup"_s, u".Korvane-backup"_s}};
        for (auto it = stems.cbegin(); it != stems.cend(); ++it) {
            writeFile(db->appDir() + u'/' + it.key() + u'/' + it.value() + runs, "at work");
            writeFile(db->appDir() + u'/' + it.key() + u'/' + it.value() + ended, "left");
        }

        mv::MessageRecorder messages;
        messages.answer(QMessageBox::Yes);
        // The proposed name is exact to the second, so a second backup within the same second
        // could meet the first one's file and fail, as an existing file is not overwritten. A name
        // of its own avoids that.
        ScriptedChooser chooser(action == u"backup" ? QStringList{backupDir() + u"/second.bak"_s}
                                                    : QStringList{u"<proposed>"_s, daily});
        mv::Connection next{QString()};
        if (action == u"connect") {
            QVERIFY(ConnectDatabase(next));
        } else if (action == u"backup") {
            BackupDatabase();
            QCOMPARE(messages.texts(), QStringList{BackupOk});
        } else {
            QVERIFY(RestoreDatabase());
        }

        for (auto it = stems.cbegin(); it != stems.cend(); ++it) {
            const QString at = db->appDir() + u'/' + it.key() + u'/' + it.value();
            // The content is compared too, so a file that was deleted and written anew would not
            // pass.
            QCOMPARE(readAll(at + runs), QByteArray("at work"));
            // The leftover of the ended process goes exactly where the row says; in the other
            // folder it has to be still there.
            QCOMPARE(QFileInfo::exists(at + ended), !cleared.contains(it.key()));
        }
    }

    // A copy made with another page size goes into a database kept in write-ahead-log form, which
    // takes pages of its own size only.
    void restoreCopyOfAnotherPageSize()
    {
        mv::ConnectMain().useWriteAheadLog();
        addWareHouse(u"旧数据"_s);
        const QString daily = dailyBackup();
        QVERIFY(!daily.isEmpty());
        {
            mv::Connection copy{QString()};
            copy.open(sqliteAt(daily));
            // SQLite does not change the page size of a database in write-ahead-log mode, so the
            // copy leaves that mode first. The new size takes effect with the VACUUM, which
            // rebuilds the file.
            copy.execRaw(u"PRAGMA journal_mode = DELETE"_s);
            copy.execRaw(u"PRAGMA page_size = 8192"_s);
            copy.execRaw(u"VACUUM"_s);
            // If both sizes were equal, the test would pass without having tried anything.
            QVERIFY(copy.scalar(u"PRAGMA page_size"_s).toInt() != mv::ConnectMain().scalar(u"PRAGMA page_size"_s).toInt());
        }
        addWareHouse(u"新数据"_s);
        mv::MessageRecorder messages;
        messages.answer(QMessageBox::Yes);
        ScriptedChooser chooser({u"<proposed>"_s, daily});
        QVERIFY(RestoreDatabase());
        QCOMPARE(messages.texts().last(), RestoreOk);
        QVERIFY(hasWareHouse(u"旧数据"_s));
        QVERIFY(!hasWareHouse(u"新数据"_s));
        QCOMPARE(mv::ConnectMain().scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        // The copy was no longer in this mode, so the restore must not carry the copy's journal
        // mode over to the live database.
        QCOMPARE(mv::ConnectMain().scalar(u"PRAGMA journal_mode"_s).toString(), u"wal"_s);
    }

    void serverDatabaseIsLeftToServerTools()
    {
        // Drops the SQLite database that init made. If the test is skipped below, `db` stays
        // empty, which cleanup can handle.
        db.reset();
        if (!mvtest::pgAvailable()) {
            // Where CI promises the server, its absence is a failure; elsewhere the test is
            // skipped.
            if (mvtest::ciMode())
                QFAIL("PostgreSQL test server not reachable (CI=true)");
            QSKIP("PostgreSQL test server not available");
        }
        db = std::make_unique<mvtest::TestDb>(mv::Backend::PostgreSQL);
        addWareHouse(u"服务器数据"_s);
        QWidget mainWindow;
        mainWindow.show();
        mv::MessageRecorder messages;
        messages.answer(QMessageBox::Yes);
        // The answers are there to be left unused: had a dialog been asked for, it would have been
        // recorded and a file written.
        ScriptedChooser chooser({u"<proposed>"_s, u"<proposed>"_s});
        BackupDatabase(&mainWindow);
        QVERIFY(!RestoreDatabase(&mainWindow));
        const QString text =
            u"当前连接的是数据库服务器，请用数据库服务器自己的工具（pg_dump / pg_restore）备份和还原数据库！"_s;
        // One box for each call. The restore does not even ask for confirmation before it
        // declines.
        QCOMPARE(messages.texts(), (QStringList{text, text}));
        QCOMPARE(messages.last().icon, QMessageBox::Information);
        QVERIFY(chooser.requests.isEmpty());
        QVERIFY(!QFileInfo::exists(backupDir()));
        QVERIFY(ExitAsk);
        QVERIFY(mainWindow.isVisible());
        QVERIFY(hasWareHouse(u"服务器数据"_s));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Four arguments are the program's own path, the switch and two paths. This has to come before
    // the tests, or a worker would run the whole suite and start workers of its own.
    if (args.size() == 4 && args[1] == u"--backup-worker")
        return backupWorker(args[2], args[3]);
    if (args.size() == 4 && args[1] == u"--restore-worker")
        return restoreWorker(args[2], args[3]);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestBackupRestore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_backup_restore.moc"
