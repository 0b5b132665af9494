#include "BackupRestore.h"

#include "Application.h"
#include "Sys_Functions.h"
#include "platform/db/Connection.h"
#include "platform/shell/AppFolder.h"
#include "platform/widgets/DialogRunner.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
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
const QString ServerToolsText =
    u"当前连接的是数据库服务器，请用数据库服务器自己的工具（pg_dump / pg_restore）备份和还原数据库！"_s;
const QString NotThisSystemText = u"所选文件不是本系统的数据库，不能还原！"_s;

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

void logFailure(const QString &text)
{
    try {
        WriteLog(text);
    } catch (...) {
    }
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
            logFailure(u"已删除中断的备份或还原留下的临时文件：%1"_s.arg(dir.filePath(name)));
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

// A consistent copy of the live database at `target`, written under a temporary name in the
// target's folder and given its name only when complete; an existing file there is left alone.
bool backupTo(const QString &live, const QString &target)
{
    if (target.isEmpty())
        return false;
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
        logFailure(u"备份数据库失败：目标文件已存在：%1"_s.arg(target));
        return false;
    }
    const QString folder = QFileInfo(target).absolutePath();
    removeStaleTemporaries(folder, u".Korvane-backup"_s);
    const QString tmp = temporaryName(folder, u".Korvane-backup"_s);
    // The copy goes into an empty file made owner-only first: SQLite writes into it as it is and
    // gives its journal the same mode, so no other user can read the copy while it is written.
    {
        QFile empty(tmp);
        if (!empty.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)) {
            logFailure(u"备份数据库失败：%1 -> %2：%3"_s.arg(live, target, empty.errorString()));
            return false;
        }
    }
    try {
        mv::ConnectMain().execRaw(u"VACUUM INTO "_s + mv::Connection::quoteText(tmp));
    } catch (const mv::DbError &e) {
        // Whatever a failed copy left behind (a full disk) is not a backup.
        removeWithJournals(tmp);
        logFailure(u"备份数据库失败：%1 -> %2：%3"_s.arg(live, target, e.text()));
        return false;
    }
    if (!syncPath(tmp, O_RDONLY)) {
        const QString cause = systemError();
        removeWithJournals(tmp);
        logFailure(u"备份数据库失败：写入 %1 未能完成：%2"_s.arg(tmp, cause));
        return false;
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
        logFailure(u"备份数据库失败：不能命名为 %1：%2"_s.arg(target, cause));
        return false;
    }
    syncPath(folder, O_RDONLY | O_DIRECTORY);
    return true;
}

// A readable SQLite database, undamaged, with the tables of this system.
bool isDatabaseOfThisSystem(const QString &path)
{
    const QString name = u"mv-restore-check-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(path);
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(u"PRAGMA quick_check"_s) && q.next() && q.value(0).toString() == u"ok") {
                q.finish();
                QStringList names;
                for (const QString &t : SystemTables())
                    names << mv::Connection::quoteText(t.toLower());
                ok = q.exec(u"select count(*) from sqlite_master where type = 'table' and lower(name) in ("_s
                            + names.join(u", "_s) + u")"_s)
                     && q.next() && q.value(0).toInt() == SystemTables().size();
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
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

enum class RestoreOutcome { Replaced, NotThisSystem, Failed };

// Replaces the live file with a checked copy of `source`: the copy is made beside the live file
// and renamed over it, so the live database is either the old one or the new one, never half.
RestoreOutcome replaceLiveDatabase(const QString &source, const QString &live)
{
    const QFileInfo liveInfo(live);
    const QString stem = liveInfo.fileName() + u".restore"_s;
    removeStaleTemporaries(liveInfo.absolutePath(), stem);
    const QString tmpPath = temporaryName(liveInfo.absolutePath(), stem);
    QFile tmp(tmpPath);
    if (!tmp.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)) {
        logFailure(u"还原数据库失败：不能建立 %1：%2"_s.arg(tmpPath, tmp.errorString()));
        return RestoreOutcome::Failed;
    }
    if (!copyInto(source, tmp)) {
        const QString cause = systemError();
        tmp.close();
        removeWithJournals(tmpPath);
        logFailure(u"还原数据库失败：复制 %1 未能完成：%2"_s.arg(source, cause));
        return RestoreOutcome::Failed;
    }
    tmp.close();
    if (!isDatabaseOfThisSystem(tmpPath)) {
        removeWithJournals(tmpPath);
        logFailure(u"还原数据库失败：%1 不是本系统的数据库"_s.arg(source));
        return RestoreOutcome::NotThisSystem;
    }
    QFile::setPermissions(tmpPath, QFile::permissions(live));

    mv::Connection &c = mv::ConnectMain();
    const mv::ConnectionParams params = c.params();
    c.close();
    const bool renamed = std::rename(QFile::encodeName(tmpPath).constData(), QFile::encodeName(live).constData()) == 0;
    if (!renamed) {
        logFailure(u"还原数据库失败：不能替换 %1：%2"_s.arg(live, systemError()));
        removeWithJournals(tmpPath);
    } else {
        syncPath(liveInfo.absolutePath(), O_RDONLY | O_DIRECTORY);
    }
    try {
        c.open(params);
    } catch (const mv::DbError &) {
        // The program ends after a restore; the next start opens the file afresh.
    }
    return renamed ? RestoreOutcome::Replaced : RestoreOutcome::Failed;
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
    if (!live.isEmpty() && backupTo(live, target))
        MsgInfo(u"成功备份数据库！"_s);
    else
        MsgError(u"备份数据库失败！"_s);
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
        const bool ok = !live.isEmpty() && backupTo(live, safety);
        wait.restore();
        if (!ok) {
            MsgError(u"备份数据库失败！"_s);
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
    const RestoreOutcome outcome = replaceLiveDatabase(source, live);
    if (outcome != RestoreOutcome::Replaced) {
        wait.restore();
        MsgError(outcome == RestoreOutcome::NotThisSystem ? NotThisSystemText : u"还原数据库失败！"_s);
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
