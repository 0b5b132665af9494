#pragma once

#include <QString>
#include <QStringList>

namespace mv {

class Connection;

// Splits an SQL script into statements: at ";" outside quotes, dollar quotes and comments.
QStringList splitSqlScript(const QString &script);
// Runs every statement of a script file in one transaction; throws DbError on the first failure.
void runSqlScriptFile(Connection &connection, const QString &path);

} // namespace mv
