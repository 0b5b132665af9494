#include "Sys_Connection.h"

#include "BackupRestore.h"
#include "IniFile.h"
#include "Sys_Functions.h"
#include "platform/shell/AppFolder.h"
#include "SchemaUpdate_Frm.h"
#include "schema/SchemaUpdate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QSysInfo>
#include <QUuid>
#include <cstdio>

#ifndef MARVESTA_CONFIG_PASSWORD_KEY_DEFAULT
#error "MARVESTA_CONFIG_PASSWORD_KEY_DEFAULT must be set by the build"
#endif

using namespace Qt::StringLiterals;

namespace {

// Reader and writer share these names; if one is changed, the value stored under the old name in
// existing files is no longer found.
const QString SectionConnect = u"DataBaseConnect"_s;
const QString KeyDatabaseType = u"DatabaseType"_s;
const QString KeyDatabasePath = u"DatabasePath"_s;
const QString KeyServerName = u"ServerName"_s;
const QString KeyDatabaseName = u"DatabaseName"_s;
const QString KeyUserName = u"UserName"_s;
const QString KeyPassWord = u"PassWord"_s;
const QString SectionSystem = u"system"_s;
const QString KeyAutoStartService = u"AutoStartService"_s;

// Diagnosis of the settings and the connection goes to the day's log; a log that cannot be
// written changes nothing of what follows.
void logCause(const QString &text)
{
    try {
        WriteLog(text);
    } catch (...) {
    }
}

// A database made by an earlier version gets what the shipped schema adds (the stock balances
// among it); one that refuses, or an account that may not change it, is used as it is.
void updateSchema(mv::Connection &connection)
{
    mv::SchemaPlan plan;
    try {
        plan = mv::planSchemaUpdate(connection);
    } catch (const mv::DbError &e) {
        if (mv::isPrivilegeError(e))
            logCause(u"账户无权在数据库 %1 中建立比较用的结构，未与本版本的数据库定义比较，按原样使用：%2"_s.arg(ConnStr, e.text()));
        else
            logCause(u"无法将数据库 %1 与本版本的数据库定义比较，按原样使用：%2"_s.arg(ConnStr, e.text()));
        return;
    }
    for (const QString &kept : std::as_const(plan.kept))
        logCause(u"数据库 %1 与数据库定义不同，未改动：%2"_s.arg(ConnStr, kept));
    if (plan.empty())
        return;
    try {
        const QStringList did = RunSchemaUpdate(connection, plan);
        for (const QString &step : did)
            logCause(u"数据库 %1 已按数据库定义更新：%2"_s.arg(ConnStr, step));
    } catch (const mv::DbError &e) {
        if (mv::isPrivilegeError(e))
            logCause(u"账户无权更改数据库 %1 的结构，未按数据库定义更新，按原样使用：%2"_s.arg(ConnStr, e.text()));
        else
            logCause(u"无法按数据库定义更新数据库 %1，未改动，按原样使用：%2"_s.arg(ConnStr, e.text()));
    } catch (const std::exception &e) {
        logCause(u"无法按数据库定义更新数据库 %1，未改动，按原样使用：%2"_s.arg(ConnStr, QString::fromUtf8(e.what())));
    }
}

// The tables of SystemTables() that the database lacks.
QStringList missingSystemTables(mv::Connection &c)
{
    QSet<QString> present;
    QSqlQuery q = c.run(c.backend() == mv::Backend::PostgreSQL
                            ? u"select table_name from information_schema.tables where table_schema = current_schema()"_s
                            : u"select name from sqlite_master where type = 'table'"_s);
    while (q.next())
        present.insert(q.value(0).toString().toLower());
    QStringList missing;
    for (const QString &t : SystemTables()) {
        if (!present.contains(t.toLower()))
            missing << t;
    }
    return missing;
}

} // namespace

const QStringList &SystemTables()
{
    static const QStringList tables = {
        u"Sys_Users"_s, u"Privilege"_s, u"sal_tWareHouse"_s, u"sal_tCustomer"_s, u"sal_tProductInfo"_s,
        u"sal_tChengPinInfo"_s, u"sal_tWareHousingManage"_s, u"sal_tWareHousingProduct"_s,
        u"sal_tDeliveryManage"_s, u"sal_tDeliveryProduct"_s, u"sal_tRetreatLibraryManage"_s,
        u"sal_tRetreatLibraryProduct"_s, u"sal_tChengPinWareHousingManage"_s, u"sal_tChengPinWareHousingProduct"_s,
        u"sal_tChengPinDeliveryManage"_s, u"sal_tChengPinDeliveryProduct"_s, u"sal_tChengPinRetreatLibraryManage"_s,
        u"sal_tChengPinRetreatLibraryProduct"_s};
    return tables;
}

namespace {

// Where the last ReadConnectionConfig found the database.
mv::ConnectionParams &currentParams()
{
    // Built on first use and kept until the program ends; each ReadConnectionConfig replaces its
    // contents.
    static mv::ConnectionParams params;
    return params;
}

mv::ConnectionParams sqliteParams(const QString &path)
{
    mv::ConnectionParams p;
    p.backend = mv::Backend::SQLite;
    p.path = path;
    return p;
}

} // namespace

// The text is kept twice: as UTF-8 for what() and unconverted as a QString.
ConfigError::ConfigError(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}

QString ConfigPasswordKey()
{
    // An unset variable and an empty one both fall back to the key set by the build.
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

// Splits an optional port off the server text. "db1:5433" gives host db1 and port 5433,
// "[::1]:5433" gives host ::1 and port 5433, and "[::1]" gives the host alone. "db1:99999" is out
// of range, so the whole text stays the host and no port is set.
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
        // Split only at a single colon: a bare IPv6 address such as ::1 has several and stays
        // whole.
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

// Leaves the password out, as this text goes into log messages. A port is named only when one was
// set: "PostgreSQL:host=db1;port=5433;dbname=Korvane;user=postgres".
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

// Has three outcomes: true when the settings were read or no file exists, false when the file
// names no database type, and ConfigError when the file cannot be read or the type is not a whole
// number.
bool ReadConnectionConfig()
{
    // Cleared before anything can fail, so that a throw or an early false leaves no parameters of
    // an earlier read behind.
    ConnStr.clear();
    currentParams() = mv::ConnectionParams();
    // SQLite files carry no password: the default file has none to supply.
    PassWord.clear();
    ZhengShuWakeDays = 30;
    BiaoZhunWakeDays = 30;

    const QString path = ConfigFilePath();
    const QFileInfo info(path);
    // A missing file counts as configured; the server settings in the globals keep what they held.
    if (!info.exists()) {
        currentParams() = sqliteParams(DefaultDatabaseFile());
        ConnStr = ConnectionText(currentParams());
        SqlQuote = u"'"_s;
        return true;
    }
    if (!info.isFile() || !info.isReadable())
        throw ConfigError(u"无法读取配置文件：%1"_s.arg(path));

    IniFile ini;
    if (!ini.load(path))
        throw ConfigError(u"配置文件无法读取或不是文本文件：%1（%2）"_s.arg(path, ini.problems().join(u"; "_s)));
    for (const QString &problem : ini.problems())
        logCause(u"配置文件 %1 有无法识别的内容，已跳过：%2"_s.arg(path, problem));

    const QString typeText = ini.value(SectionConnect, KeyDatabaseType).trimmed();
    if (typeText.isEmpty()) {
        logCause(u"配置文件 %1 未设置 [%2] %3，转入数据库连接设置"_s.arg(path, SectionConnect, KeyDatabaseType));
        return false;
    }
    bool ok = false;
    const int type = typeText.toInt(&ok);
    if (!ok)
        throw ConfigError(u"配置文件 %1 的 %2 不是整数：%3"_s.arg(path, KeyDatabaseType, typeText));
    DatabaseType = type;

    DatabasePath = ini.value(SectionConnect, KeyDatabasePath);
    ServerName = ini.value(SectionConnect, KeyServerName);
    DatabaseName = ini.value(SectionConnect, KeyDatabaseName);
    UserName = ini.value(SectionConnect, KeyUserName);
    PassWord = DecodePassword(ini.value(SectionConnect, KeyPassWord), ConfigPasswordKey());
    SqlQuote = u"'"_s;
    // Only the exact text ON switches this on; "on" leaves it off.
    AutoStartService = ini.value(SectionSystem, KeyAutoStartService) == u"ON";

    if (type != 0 && type != 1)
        logCause(u"配置文件 %1 的 %2=%3 不是已知的数据库类型（0 数据库文件，1 数据库服务器）"_s.arg(
            path, KeyDatabaseType, QString::number(type)));
    // Another number, say 7, leaves the parameters as reset above and still returns true;
    // ConnectDatabase tests for Backend::None before it opens anything.
    if (type == 0)
        currentParams() = sqliteParams(DatabasePath);
    else if (type == 1)
        currentParams() = ServerConnectionParams(ServerName, DatabaseName, UserName, PassWord);
    ConnStr = ConnectionText(currentParams());
    return true;
}

bool ConnectDatabase(mv::Connection &connection)
{
    // An install or a copy may have left the user's data open to others.
    mv::tightenPrivateFolders();
    try {
        if (!ReadConnectionConfig())
            return false;
        connection.close();
        const mv::ConnectionParams params = CurrentConnectionParams();
        if (params.backend == mv::Backend::None)
            return false;
        connection.open(params);
        const QStringList missing = missingSystemTables(connection);
        if (!missing.isEmpty()) {
            connection.close();
            logCause(u"数据库 %1 不是本系统的数据库（没有表 %2），转入数据库连接设置"_s.arg(ConnStr, missing.join(u"、"_s)));
            return false;
        }
        // What a killed backup or restore left (a full-size copy) goes at the next start.
        RemoveBackupLeftovers(params.backend == mv::Backend::SQLite ? params.path : QString());
        connection.useWriteAheadLog();
        updateSchema(connection);
        return connection.isOpen();
    } catch (const ConfigError &e) {
        logCause(e.text());
    } catch (const mv::DbError &e) {
        logCause(u"无法连接数据库 %1：%2"_s.arg(ConnStr, e.text()));
    } catch (const std::exception &e) {
        logCause(u"无法连接数据库 %1：%2"_s.arg(ConnStr, QString::fromUtf8(e.what())));
    }
    // The caller decides what follows (the wizard); nothing is shown here.
    return false;
}

bool WriteConfig(const QString &server, const QString &database, const QString &user, const QString &password)
{
    const QString path = ConfigFilePath();
    IniFile ini;
    // Keep what the file holds besides our keys; a file we cannot read fully is left alone.
    if (QFileInfo::exists(path) && !ini.load(path))
        return false;
    // Only server settings are written, hence the fixed type 1. DatabasePath is not touched and
    // keeps its value in the file.
    ini.setValue(SectionConnect, KeyDatabaseType, u"1"_s);
    ini.setValue(SectionConnect, KeyServerName, server);
    ini.setValue(SectionConnect, KeyDatabaseName, database);
    ini.setValue(SectionConnect, KeyUserName, user);
    ini.setValue(SectionConnect, KeyPassWord, EncodePassword(password, ConfigPasswordKey()));

    if (!QDir().mkpath(mv::appFolder()))
        return false;
    // The new file is made owner-only before anything is written into it, then put in place in
    // one rename, so that no reader ever sees a half-written or readable secret.
    const QString tmpPath = path + u'.' + QUuid::createUuid().toString(QUuid::Id128) + u".tmp"_s;
    {
        // NewOnly makes the open fail if the name is already taken. The file is closed at once
        // because ini.save writes to it by name.
        QFile tmp(tmpPath);
        if (!tmp.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
            return false;
        tmp.close();
    }
    bool written = ini.save(tmpPath);
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // Checked again after saving, in case that changed the permissions. Qt reports the current
    // user's rights beside the owner's, so those bits are allowed as well; any group or other bit
    // leads to a reset.
    if (written && (QFile::permissions(tmpPath) & ~(ownerOnly | QFile::ReadUser | QFile::WriteUser)))
        written = QFile::setPermissions(tmpPath, ownerOnly);
    if (written)
        written = std::rename(QFile::encodeName(tmpPath).constData(), QFile::encodeName(path).constData()) == 0;
    // Removes the temporary copy with its encoded password; the previous settings file is still in
    // place.
    if (!written) {
        QFile::remove(tmpPath);
        return false;
    }
    return true;
}

QString LocalComputerName()
{
    // Longer names are cut: one of 20 characters loses its last five. An empty host name stays
    // empty, and knownServers skips it.
    return QSysInfo::machineHostName().left(15);
}
