/*
 * Finds the application folder and the files in it, and makes folders and files that only their
 * owner can use. Paths inside it go through appPath(), so setting MARVESTA_HOME moves them
 * together; programFile() alone falls back to the executable's folder. makeOwnFolder() is the
 * stricter maker: it also refuses links and other users' folders.
 */
#include "AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace mv {

QString appFolder()
{
    const QString home = qEnvironmentVariable("MARVESTA_HOME");
    QString dir = home.isEmpty() ? QCoreApplication::applicationDirPath() : home;
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    return QDir::cleanPath(dir);
}

QString appPath(const QString &relative)
{
    return appFolder() + u'/' + relative;
}

QString programFile(const QString &relative)
{
    const QString inHome = appPath(relative);
    if (QFileInfo::exists(inHome))
        return inHome;
    const QString beside = QCoreApplication::applicationDirPath() + u'/' + relative;
    // When neither exists, the path in the application folder is returned, so the caller still
    // gets a name.
    return QFileInfo::exists(beside) ? beside : inHome;
}

bool makePrivateFolder(const QString &path)
{
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
        return false;
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions all = QFile::permissions(path);
    // Qt also reports the current user's rights as User flags, so both sets are taken out before
    // looking for more. 0755 is narrowed, 0700 is left alone.
    if (all & ~(ownerOnly | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser))
        QFile::setPermissions(path, ownerOnly);
    return true;
}

QString makeOwnFolder(const QString &path)
{
    // This also drops a trailing slash, with which lstat() would follow a link.
    const QString clean = QDir::cleanPath(path);
    const QString parent = QFileInfo(clean).absolutePath();
    if (!QDir().mkpath(parent))
        return u"无法建立文件夹 %1"_s.arg(parent);
    const QByteArray name = QFile::encodeName(clean);
    // A folder that is already there is no error yet; the checks below judge it.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return u"无法建立文件夹 %1：%2"_s.arg(clean, QString::fromLocal8Bit(std::strerror(errno)));
    // lstat: a link is judged as itself, never by what it points to.
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return u"无法建立文件夹 %1：%2"_s.arg(clean, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(st.st_mode))
        return u"文件夹 %1 是一个链接"_s.arg(clean);
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return u"文件夹 %1 不属于当前用户"_s.arg(clean);
    // The mode can differ through the umask or in a folder made before; 07777 takes in the special
    // bits too.
    if ((st.st_mode & 07777) != 0700 && ::chmod(name.constData(), 0700) != 0)
        return u"无法设置文件夹 %1 的权限"_s.arg(clean);
    return {};
}

bool makePrivateFile(const QString &path)
{
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions all = QFile::permissions(path);
    if (!(all & ~(ownerOnly | QFile::ReadUser | QFile::WriteUser)))
        return true;
    return QFile::setPermissions(path, ownerOnly);
}

void tightenPrivateFolders()
{
    for (const QString &name : {QStringLiteral("Data"), QStringLiteral("log"), QStringLiteral("Backup")}) {
        const QString path = appPath(name);
        const QFileInfo info(path);
        // isDir() follows links, so they are ruled out separately.
        if (info.isDir() && !info.isSymLink())
            makePrivateFolder(path);
    }
    const QString db = appPath(QStringLiteral("Data/Korvane.db"));
    const QFileInfo info(db);
    if (info.isFile() && !info.isSymLink())
        makePrivateFile(db);
}

} // namespace mv
