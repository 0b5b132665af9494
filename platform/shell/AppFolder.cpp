#include "AppFolder.h"

#include <QCoreApplication>
#include <QDir>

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

} // namespace mv
