/*
 * Finds the application folder, builds paths inside it, and narrows folders and files to their
 * owner's access.
 */
#include "AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mv {

QString appFolder()
{
    const QString home = qEnvironmentVariable("MARVESTA_HOME");
    QString dir = home.isEmpty() ? QCoreApplication::applicationDirPath() : home;
    // The size test keeps a bare "/" from being cut to an empty path.
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    return QDir::cleanPath(dir);
}

QString appPath(const QString &relative)
{
    return appFolder() + u'/' + relative;
}

bool makePrivateFolder(const QString &path)
{
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
        return false;
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions all = QFile::permissions(path);
    // The User bits describe the current user's own access, so they do not count as access by
    // others; 0755 has group and other bits and is reset to 0700.
    if (all & ~(ownerOnly | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser))
        QFile::setPermissions(path, ownerOnly);
    return true;
}

bool makePrivateFile(const QString &path)
{
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions all = QFile::permissions(path);
    if (!(all & ~(ownerOnly | QFile::ReadUser | QFile::WriteUser)))
        return true;
    return QFile::setPermissions(path, ownerOnly);
}

} // namespace mv
