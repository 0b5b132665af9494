#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

// The settings file ConfigParam.ini and the program's database connection.
//
// [DataBaseConnect] DatabaseType (0 = SQLite file at DatabasePath, 1 = PostgreSQL server),
// DatabasePath, ServerName (host or host:port), DatabaseName, UserName, PassWord (enciphered
// under ConfigPasswordKey); [system] AutoStartService. Without the file the default database
// file <appFolder>/Data/Korvane.db is used. The values read land in the process-wide settings
// of Sys_Functions.h.

// The settings file cannot be used (unreadable, malformed, DatabaseType not a whole number).
class ConfigError : public std::runtime_error {
public:
    explicit ConfigError(const QString &text);
    QString text() const { return text_; }

private:
    QString text_;
};

// Key text of the settings file's password: MARVESTA_CONFIG_PASSWORD_KEY from the environment,
// else the build's default.
QString ConfigPasswordKey();
// <appFolder>/ConfigParam.ini
QString ConfigFilePath();
// <appFolder>/Data/Korvane.db
QString DefaultDatabaseFile();

// Fills the connection settings, ConnStr, SqlQuote and the reminder horizons (30 days). False when
// the settings file exists but names no DatabaseType; throws ConfigError for a file that cannot
// be used.
bool ReadConnectionConfig();
// Where ReadConnectionConfig says the database is (Backend::None when it names none).
mv::ConnectionParams CurrentConnectionParams();
// A PostgreSQL server as the wizard and the settings name it: "host" or "host:port".
mv::ConnectionParams ServerConnectionParams(const QString &server, const QString &database,
                                            const QString &user, const QString &password);
// The ConnStr text of a connection: what it reaches, never its password.
QString ConnectionText(const mv::ConnectionParams &params);

// The tables without which a database is not one of this system (a database of another program
// opens as well as ours does): the accounts and the ledgers with their catalogues.
const QStringList &SystemTables();

// Reads the settings and (re)opens the connection; true when it is open. Any failure gives false,
// with no message; its cause (file, key, driver text) goes to the log.
bool ConnectDatabase(mv::Connection &connection = mv::ConnectMain());

// Writes DatabaseType=1 and the server settings (password enciphered) into ConfigParam.ini,
// keeping its other keys. The file is readable by its owner only and replaced in one step; false,
// with the old file untouched, when it cannot be written.
bool WriteConfig(const QString &server, const QString &database, const QString &user, const QString &password);

// This computer's name, at most 15 characters.
QString LocalComputerName();
