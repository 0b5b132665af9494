#include "Sys_Connection.h"

#include "Sys_Functions.h"
#include "platform/shell/AppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QSysInfo>
#include <QUuid>
#include <cstdio>

#ifndef MARVESTA_CONFIG_PASSWORD_KEY_DEFAULT
#error "MARVESTA_CONFIG_PASSWORD_KEY_DEFAULT must be set by the build"
#endif

using namespace Qt::StringLiterals;

namespace {

const QString KeyDatabaseType = u"DataBaseConnect/DatabaseType"_s;
const QString KeyDatabasePath = u"DataBaseConnect/DatabasePath"_s;
const QString KeyServerName = u"DataBaseConnect/ServerName"_s;
const QString KeyDatabaseName = u"DataBaseConnect/DatabaseName"_s;
const QString KeyUserName = u"DataBaseConnect/UserName"_s;
const QString KeyPassWord = u"DataBaseConnect/PassWord"_s;
const QString KeyAutoStartService = u"system/AutoStartService"_s;

// Where the last ReadConnectionConfig found the database.
mv::ConnectionParams &currentParams()
{
    static mv::ConnectionParams params;
    return params;
}

// A value of the settings file as text. A hand-written value with commas comes back from
// QSettings as a list; it is joined again. Values QSettings cannot turn into text count as empty.
QString iniText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QStringList:
        return v.toStringList().join(u',');
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.canConvert<QString>() ? v.toString() : QString();
    }
}

mv::ConnectionParams sqliteParams(const QString &path)
{
    mv::ConnectionParams p;
    p.backend = mv::Backend::SQLite;
    p.path = path;
    return p;
}

} // namespace

ConfigError::ConfigError(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}

QString ConfigPasswordKey()
{
    const QString fromEnvironment = qEnvironmentVariable("MARVESTA_CONFIG_PASSWORD_KEY");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QString::fromUtf8(MARVESTA_CONFIG_PASSWORD_KEY_DEFAULT);
}

QString ConfigFilePath()
{
    return mv::appPath(u"ConfigParam.ini"_s);
}

QString DefaultDatabaseFile()
{
    return mv::appPath(u"Data/Korvane.db"_s);
}

mv::ConnectionParams ServerConnectionParams(const QString &server, const QString &database, const QString &user,
                                            const QString &password)
{
    mv::ConnectionParams p;
    p.backend = mv::Backend::PostgreSQL;
    p.database = database;
    p.user = user;
    p.password = password;

    const QString s = server.trimmed();
    p.host = s;
    QString host;
    QString port;
    if (s.startsWith(u'[')) { // [IPv6 address]:port
        const qsizetype close = s.indexOf(u']');
        if (close > 0) {
            host = s.mid(1, close - 1);
            const QString rest = s.mid(close + 1);
            if (rest.isEmpty())
                p.host = host;
            else if (rest.startsWith(u':'))
                port = rest.mid(1);
        }
    } else if (s.count(u':') == 1) {
        const qsizetype colon = s.indexOf(u':');
        host = s.left(colon);
        port = s.mid(colon + 1);
    }
    if (!port.isEmpty()) {
        bool ok = false;
        const int n = port.toInt(&ok);
        // Anything else stays the host name as typed, and the connection fails on it.
        if (ok && n > 0 && n <= 65535 && !host.isEmpty()) {
            p.host = host;
            p.port = n;
        }
    }
    return p;
}

QString ConnectionText(const mv::ConnectionParams &p)
{
    switch (p.backend) {
    case mv::Backend::SQLite:
        return u"SQLite:"_s + p.path;
    case mv::Backend::PostgreSQL: {
        QString text = u"PostgreSQL:host="_s + p.host;
        if (p.port > 0)
            text += u";port="_s + QString::number(p.port);
        return text + u";dbname="_s + p.database + u";user="_s + p.user;
    }
    case mv::Backend::None:
        break;
    }
    return {};
}

mv::ConnectionParams CurrentConnectionParams()
{
    return currentParams();
}

bool ReadConnectionConfig()
{
    ConnStr.clear();
    currentParams() = mv::ConnectionParams();
    // SQLite files carry no password: the default file has none to supply.
    PassWord.clear();
    ZhengShuWakeDays = 30;
    BiaoZhunWakeDays = 30;

    const QString path = ConfigFilePath();
    const QFileInfo info(path);
    if (!info.exists()) {
        currentParams() = sqliteParams(DefaultDatabaseFile());
        ConnStr = ConnectionText(currentParams());
        SqlQuote = u"'"_s;
        return true;
    }
    if (!info.isFile() || !info.isReadable())
        throw ConfigError(u"无法读取配置文件：%1"_s.arg(path));

    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw ConfigError(u"配置文件格式错误：%1"_s.arg(path));

    const QString typeText = iniText(ini.value(KeyDatabaseType)).trimmed();
    if (typeText.isEmpty())
        return false;
    bool ok = false;
    const int type = typeText.toInt(&ok);
    if (!ok)
        throw ConfigError(u"配置文件的DatabaseType不是整数：%1"_s.arg(typeText));
    DatabaseType = type;

    DatabasePath = iniText(ini.value(KeyDatabasePath));
    ServerName = iniText(ini.value(KeyServerName));
    DatabaseName = iniText(ini.value(KeyDatabaseName));
    UserName = iniText(ini.value(KeyUserName));
    PassWord = DecodePassword(iniText(ini.value(KeyPassWord)), ConfigPasswordKey());
    SqlQuote = u"'"_s;
    AutoStartService = iniText(ini.value(KeyAutoStartService)) == u"ON";

    if (type == 0)
        currentParams() = sqliteParams(DatabasePath);
    else if (type == 1)
        currentParams() = ServerConnectionParams(ServerName, DatabaseName, UserName, PassWord);
    ConnStr = ConnectionText(currentParams());
    return true;
}

bool ConnectDatabase(mv::Connection &connection)
{
    try {
        if (!ReadConnectionConfig())
            return false;
        connection.close();
        const mv::ConnectionParams params = CurrentConnectionParams();
        if (params.backend == mv::Backend::None)
            return false;
        connection.open(params);
        return connection.isOpen();
    } catch (...) {
        // The caller decides what follows (the wizard); nothing is shown or logged here.
        return false;
    }
}

bool WriteConfig(const QString &server, const QString &database, const QString &user, const QString &password)
{
    const QString path = ConfigFilePath();
    QMap<QString, QVariant> kept;
    if (QFileInfo::exists(path)) {
        // Keep what the file holds besides our keys; a file we cannot read fully is left alone.
        QSettings old(path, QSettings::IniFormat);
        if (old.status() != QSettings::NoError)
            return false;
        const QStringList keys = old.allKeys();
        for (const QString &k : keys)
            kept.insert(k, old.value(k));
    }

    if (!QDir().mkpath(mv::appFolder()))
        return false;
    // The new file is made owner-only before anything is written into it, then put in place in
    // one rename, so that no reader ever sees a half-written or readable secret.
    const QString tmpPath = path + u'.' + QUuid::createUuid().toString(QUuid::Id128) + u".tmp"_s;
    {
        QFile tmp(tmpPath);
        if (!tmp.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
            return false;
        tmp.close();
    }
    bool written = false;
    {
        QSettings ini(tmpPath, QSettings::IniFormat);
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            ini.setValue(it.key(), it.value());
        ini.setValue(KeyDatabaseType, u"1"_s);
        ini.setValue(KeyServerName, server);
        ini.setValue(KeyDatabaseName, database);
        ini.setValue(KeyUserName, user);
        ini.setValue(KeyPassWord, EncodePassword(password, ConfigPasswordKey()));
        ini.sync();
        written = ini.status() == QSettings::NoError;
    }
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    if (written && (QFile::permissions(tmpPath) & ~(ownerOnly | QFile::ReadUser | QFile::WriteUser)))
        written = QFile::setPermissions(tmpPath, ownerOnly);
    if (written)
        written = std::rename(QFile::encodeName(tmpPath).constData(), QFile::encodeName(path).constData()) == 0;
    if (!written) {
        QFile::remove(tmpPath);
        return false;
    }
    return true;
}

QString LocalComputerName()
{
    return QSysInfo::machineHostName().left(15);
}
