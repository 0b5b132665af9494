#include "BackupRestore.h"

#include "Application.h"
#include "Sys_Functions.h"
#include "platform/db/Connection.h"
#include "platform/db/SqliteFile.h"
#include "platform/shell/AppFolder.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/ErrorReport.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUuid>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString BackupFilter = u"*.bak (*.bak)"_s;
// A backup's temporary in the folder of the backup.
const QString BackupStem = u".Korvane-backup"_s;
const QString ServerToolsText =
    u"当前连接的是数据库服务器，请用数据库服务器自己的工具（pg_dump / pg_restore）备份和还原数据库！"_s;
const QString NotThisSystemText = u"所选文件不是本系统的数据库，不能还原！"_s;
const QString DamagedCopyText = u"所选文件已损坏（完整性检查未通过），不能还原！"_s;
const QString BackupFailedText = u"备份数据库失败！"_s;
const QString RestoreFailedText = u"还原数据库失败！"_s;
const QString DamagedDatabaseReason = u"当前数据库已损坏（完整性检查未通过），不能备份。"_s;
const QString DamagedSafetyCopyQuestion =
    u"当前数据库已损坏（完整性检查未通过）。\n是否将当前数据库原样保存为还原前的备份，然后继续还原？"_s;

BackupFileChooser &chooser()
{
    static BackupFileChooser c;
    return c;
}

QString chooseFile(const BackupFileRequest &r, QWidget *parent)
{
    if (chooser())
        return chooser()(r);
    QFileDialog dlg(parent);
    dlg.setObjectName(r.dialogName);
    dlg.setNameFilter(r.filter);
    if (!r.directory.isEmpty())
        dlg.setDirectory(r.directory);
    if (r.kind == BackupFileRequest::Kind::Save) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        // An existing file is refused by the copy itself, not by the dialog.
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
        dlg.selectFile(r.fileName);
    } else {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
    }
    if (mv::DialogRunner::exec(&dlg) != QDialog::Accepted)
        return {};
    const QStringList files = dlg.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

// The backup folder when it exists or can be made; empty otherwise (the dialog then starts
// where it would anyway). Never reports anything.
QString prepareBackupFolder()
{
    const QString path = mv::appPath(u"Backup"_s);
    return mv::makePrivateFolder(path) ? path : QString();
}

// The save dialog of a backup: a dated file named after `prefix` in the backup folder.
BackupFileRequest backupSaveRequest(const QString &prefix)
{
    BackupFileRequest r;
    r.kind = BackupFileRequest::Kind::Save;
    r.dialogName = u"SaveDialog_Restore"_s;
    r.directory = prepareBackupFolder();
    r.fileName = BackupFileName(prefix, QDateTime::currentDateTime());
    r.filter = BackupFilter;
    return r;
}

// The file of the SQLite database the program is connected to; empty when there is none.
QString liveDatabaseFile()
{
    const mv::Connection &c = mv::ConnectMain();
    if (!c.isOpen() || c.backend() != mv::Backend::SQLite)
        return {};
    return QFileInfo(c.params().path).absoluteFilePath();
}

// A line that cannot be written (a full disk) does not change what the user is told.
void writeLogLine(const QString &text)
{
    mv::ErrorReport::logLine(text);
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Temporary names carry the process id, so that the leftovers of a killed process can be told
// from the work of one that still runs.
QString temporaryName(const QString &folder, const QString &stem)
{
    return folder + u'/' + stem + u"-p"_s + QString::number(::getpid()) + u'-'
           + QUuid::createUuid().toString(QUuid::Id128).left(8) + u".tmp"_s;
}

// Removes the files `stem`-p<pid>-*.tmp (with their journals) of processes that no longer run,
// and those of the older form `stem`-* that carry no process id.
void removeStaleTemporaries(const QString &folder, const QString &stem)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({stem + u"-*"_s}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QString rest = name.mid(stem.size() + 1);
        if (rest.startsWith(u'p')) {
            bool ok = false;
            const qint64 pid = rest.mid(1, rest.indexOf(u'-') - 1).toLongLong(&ok);
            if (ok && pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM))
                continue; // still at work
        }
        if (QFile::remove(dir.filePath(name)))
            writeLogLine(u"已删除中断的备份或还原留下的临时文件：%1"_s.arg(dir.filePath(name)));
    }
}

void removeWithJournals(const QString &path)
{
    for (const QString &suffix : {QString(), u"-journal"_s, u"-wal"_s, u"-shm"_s})
        QFile::remove(path + suffix);
}

bool syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// What a backup does with a database that fails its check.
enum class DamagedDatabase {
    Refuse, // a backup that cannot be trusted is no backup
    CopyAsItIs, // the safety copy before a restore, so that nothing is lost
};

// A consistent copy of the live database at `target`, written under a temporary name in the
// target's folder and given its name only when complete and checked; an existing file there is
// left alone. A damaged database is refused (`reason` then tells the user why), or copied page for
// page, damage and all, where asked.
bool backupTo(const QString &live, const QString &target, QString *reason,
              DamagedDatabase damaged = DamagedDatabase::Refuse)
{
    if (target.isEmpty())
        return false;
    bool asItIs = false;
    try {
        if (const QString damage = mv::sqlite::damageOf(mv::ConnectMain()); !damage.isEmpty()) {
            if (damaged == DamagedDatabase::Refuse) {
                writeLogLine(u"备份数据库失败：数据库 %1 已损坏：%2"_s.arg(live, damage));
                *reason = DamagedDatabaseReason;
                return false;
            }
            writeLogLine(u"数据库 %1 已损坏（%2），原样复制为 %3"_s.arg(live, damage, target));
            asItIs = true;
        }
    } catch (const mv::DbError &e) {
        writeLogLine(u"备份数据库失败：不能检查数据库 %1：%2"_s.arg(live, e.text()));
        return false;
    }
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
        writeLogLine(u"备份数据库失败：目标文件已存在：%1"_s.arg(target));
        return false;
    }
    const QString folder = QFileInfo(target).absolutePath();
    removeStaleTemporaries(folder, BackupStem);
    const QString tmp = temporaryName(folder, BackupStem);
    // The copy goes into an empty file made owner-only first: SQLite writes into it as it is and
    // gives its journal the same mode, so no other user can read the copy while it is written.
    {
        QFile empty(tmp);
        if (!empty.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)) {
            writeLogLine(u"备份数据库失败：%1 -> %2：%3"_s.arg(live, target, empty.errorString()));
            return false;
        }
    }
    try {
        if (asItIs)
            mv::sqlite::copyPagesTo(mv::ConnectMain(), tmp);
        else
            mv::ConnectMain().execRaw(u"VACUUM INTO "_s + mv::Connection::quoteText(tmp));
    } catch (const mv::DbError &e) {
        // Whatever a failed copy left behind (a full disk) is not a backup.
        removeWithJournals(tmp);
        writeLogLine(u"备份数据库失败：%1 -> %2：%3"_s.arg(live, target, e.text()));
        return false;
    }
    if (!syncPath(tmp, O_RDONLY)) {
        const QString cause = systemError();
        removeWithJournals(tmp);
        writeLogLine(u"备份数据库失败：写入 %1 未能完成：%2"_s.arg(tmp, cause));
        return false;
    }
    // What was written is read back before it gets its name (a copy made as it is was damaged).
    if (!asItIs) {
        if (const mv::sqlite::FileCheck check = mv::sqlite::checkFile(tmp); check.state != mv::sqlite::FileCheck::State::Whole) {
            removeWithJournals(tmp);
            writeLogLine(u"备份数据库失败：副本 %1 检查未通过：%2"_s.arg(tmp, check.detail));
            *reason = u"备份副本的完整性检查未通过。"_s;
            return false;
        }
    }
    // A hard link gives the name only when no file has it; the temporary name then goes.
    const QByteArray from = QFile::encodeName(tmp);
    const QByteArray to = QFile::encodeName(target);
    bool named = ::link(from.constData(), to.constData()) == 0;
    QString cause = systemError();
    if (!named && errno != EEXIST && !QFileInfo::exists(target)) {
        // File systems without hard links: rename, having checked the name is free.
        named = std::rename(from.constData(), to.constData()) == 0;
        cause = systemError();
    }
    removeWithJournals(tmp);
    if (!named) {
        writeLogLine(u"备份数据库失败：不能命名为 %1：%2"_s.arg(target, cause));
        return false;
    }
    syncPath(folder, O_RDONLY | O_DIRECTORY);
    return true;
}

bool copyInto(const QString &source, QFile &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (target.write(chunk) != chunk.size())
            return false;
    }
    if (in.error() != QFile::NoError || !target.flush())
        return false;
    return ::fsync(target.handle()) == 0;
}

// Where a restore's temporaries go and what their names begin with.
QString restoreStem(const QString &live)
{
    return QFileInfo(live).fileName() + u".restore"_s;
}

struct RestoreResult {
    enum class Outcome { Replaced, NotThisSystem, Damaged, Failed } outcome = Outcome::Failed;
    QString reason; // for the box of a failure, besides its message
};

// Whether the copy at `path` may be restored: a whole SQLite database with the tables of this system.
RestoreResult::Outcome judgeCopy(const QString &path, const QString &source)
{
    using State = mv::sqlite::FileCheck::State;
    const mv::sqlite::FileCheck check = mv::sqlite::checkFile(path);
    if (check.state == State::Damaged) {
        writeLogLine(u"还原数据库失败：%1 已损坏：%2"_s.arg(source, check.detail));
        return RestoreResult::Outcome::Damaged;
    }
    QStringList missing;
    for (const QString &t : SystemTables()) {
        if (!check.tables.contains(t.toLower()))
            missing << t;
    }
    if (check.state == State::NotADatabase || !missing.isEmpty()) {
        writeLogLine(u"还原数据库失败：%1 不是本系统的数据库（%2）"_s.arg(
            source, check.state == State::NotADatabase ? check.detail : u"没有表 "_s + missing.join(u"、"_s)));
        return RestoreResult::Outcome::NotThisSystem;
    }
    return RestoreResult::Outcome::Replaced;
}

// Puts a checked copy of `source` into the live database through SQLite's online backup, in one
// write transaction: other programs that hold the file open keep their connections, see the
// restored content and keep what they commit afterwards; the file is never swapped under them, so
// no write-ahead log meets a file it does not belong to. The copy is private to this process
// while it is made and checked, so that what was checked is what is restored.
RestoreResult restoreLiveDatabase(const QString &source, const QString &live)
{
    using Outcome = RestoreResult::Outcome;
    const QFileInfo liveInfo(live);
    const QString stem = restoreStem(live);
    removeStaleTemporaries(liveInfo.absolutePath(), stem);
    const QString tmpPath = temporaryName(liveInfo.absolutePath(), stem);
    QFile tmp(tmpPath);
    if (!tmp.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)) {
        writeLogLine(u"还原数据库失败：不能建立 %1：%2"_s.arg(tmpPath, tmp.errorString()));
        return {};
    }
    const auto dropCopy = qScopeGuard([&] { removeWithJournals(tmpPath); });
    if (!copyInto(source, tmp)) {
        writeLogLine(u"还原数据库失败：复制 %1 未能完成：%2"_s.arg(source, systemError()));
        return {};
    }
    tmp.close();
    if (const Outcome judged = judgeCopy(tmpPath, source); judged != Outcome::Replaced)
        return {judged, {}};

    mv::Connection &c = mv::ConnectMain();
    try {
        mv::sqlite::replaceContent(c, tmpPath);
    } catch (const mv::DbError &e) {
        writeLogLine(u"还原数据库失败：不能把 %1 写入 %2：%3"_s.arg(source, live, e.text()));
        // Another program held the database: nothing changed, and it may simply be tried again.
        return {Outcome::Failed, e.isBusy() ? u"其他程序正在写入数据库，数据库没有改变，请稍后再试。"_s : QString()};
    }
    // The restored database itself is checked before success is told.
    try {
        if (const QString damage = mv::sqlite::damageOf(c); !damage.isEmpty()) {
            writeLogLine(u"还原数据库失败：还原后的数据库 %1 检查未通过：%2"_s.arg(live, damage));
            return {Outcome::Failed, u"还原后的数据库检查未通过，请用还原前的备份再次还原。"_s};
        }
    } catch (const mv::DbError &e) {
        writeLogLine(u"还原数据库失败：不能检查还原后的数据库 %1：%2"_s.arg(live, e.text()));
        return {Outcome::Failed, u"还原后的数据库未能检查，请用还原前的备份再次还原。"_s};
    }
    writeLogLine(u"已从 %1 还原数据库 %2"_s.arg(source, live));
    return {Outcome::Replaced, {}};
}

QString withReason(const QString &message, const QString &reason)
{
    return reason.isEmpty() ? message : message + u'\n' + reason;
}

} // namespace

BackupFileChooser SetBackupFileChooser(BackupFileChooser c)
{
    BackupFileChooser old = chooser();
    chooser() = std::move(c);
    return old;
}

QString BackupFileName(const QString &prefix, const QDateTime &when)
{
    return prefix + when.toString(u"yyyy年MM月dd日 hh时mm分ss秒"_s) + u".bak"_s;
}

void BackupDatabase(QWidget *mainWindow)
{
    if (mv::ConnectMain().backend() == mv::Backend::PostgreSQL) {
        MsgInfo(ServerToolsText);
        return;
    }
    const QString live = liveDatabaseFile();
    const QString target = chooseFile(backupSaveRequest(QString::fromUtf16(DailyBackupPrefix)), mainWindow);
    if (target.isEmpty())
        return;
    QString reason;
    if (!live.isEmpty() && backupTo(live, target, &reason))
        MsgInfo(u"成功备份数据库！"_s);
    else
        MsgError(withReason(BackupFailedText, reason));
}

bool RestoreDatabase(QWidget *mainWindow)
{
    if (mv::ConnectMain().backend() == mv::Backend::PostgreSQL) {
        MsgInfo(ServerToolsText);
        return false;
    }
    if (!MsgConfirm(u"真的要还原数据库吗？"_s))
        return false;
    MsgInfo(u"即将进行数据库备份！"_s);

    const QString live = liveDatabaseFile();
    const QString safety = chooseFile(backupSaveRequest(QString::fromUtf16(PreRestoreBackupPrefix)), mainWindow);
    if (safety.isEmpty())
        return false;
    {
        TWaitCursor wait;
        QString reason;
        bool ok = !live.isEmpty() && backupTo(live, safety, &reason);
        wait.restore();
        // A damaged database is what a restore is for: its safety copy keeps it as it is.
        if (!ok && reason == DamagedDatabaseReason && MsgConfirm(DamagedSafetyCopyQuestion)) {
            TWaitCursor again;
            reason.clear();
            ok = backupTo(live, safety, &reason, DamagedDatabase::CopyAsItIs);
        }
        if (!ok) {
            MsgError(withReason(BackupFailedText, reason));
            return false;
        }
        MsgInfo(u"成功备份数据库,即将还原数据库！"_s);
    }

    BackupFileRequest open;
    open.kind = BackupFileRequest::Kind::Open;
    open.dialogName = u"OpenDialog_Backup"_s;
    open.directory = prepareBackupFolder();
    open.filter = BackupFilter;
    const QString source = chooseFile(open, mainWindow);
    if (source.isEmpty())
        return false;

    TWaitCursor wait;
    const RestoreResult result = restoreLiveDatabase(source, live);
    if (result.outcome != RestoreResult::Outcome::Replaced) {
        wait.restore();
        switch (result.outcome) {
        case RestoreResult::Outcome::NotThisSystem:
            MsgError(NotThisSystemText);
            break;
        case RestoreResult::Outcome::Damaged:
            MsgError(DamagedCopyText);
            break;
        default:
            MsgError(withReason(RestoreFailedText, result.reason));
            break;
        }
        return false;
    }
    MsgInfo(u"成功还原数据库,请退出重新登录系统！"_s);
    wait.restore();
    ExitAsk = false;
    // The program ends even when some other top-level window is still open.
    if (!mainWindow || mainWindow->window()->close())
        ApplicationTerminate();
    return true;
}

void RemoveBackupLeftovers(const QString &databaseFile)
{
    if (!databaseFile.isEmpty())
        removeStaleTemporaries(QFileInfo(databaseFile).absolutePath(), restoreStem(databaseFile));
    const QString backups = mv::appPath(u"Backup"_s);
    if (QFileInfo(backups).isDir())
        removeStaleTemporaries(backups, BackupStem);
}
