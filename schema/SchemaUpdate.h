#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace mv {

// Brings a database made by an earlier version up to the shipped schema when it is opened. The
// shipped script is built into a scratch database of the same back end (an in-memory SQLite
// database, a schema of a transaction that is rolled back on PostgreSQL), and both catalogues
// are read the same way, so that the server's own spelling of a definition never shows as a
// difference. What holds no data, or only adds, is brought: tables (with their seed or balance
// rows), indexes, columns that allow null or have a default, views, triggers and their functions.
// Everything else is left as it is and reported.

// One step of an update: what the log and the progress window say, and its statements.
struct SchemaChange {
    QString text;
    QStringList statements;
    // A view that is created only where it is missing once the replaced views are dropped (a
    // dropped view takes the views built on it along on PostgreSQL).
    QString viewIfMissing;
    // Fills a new table from the rows already stored (the stock balances).
    bool fills = false;
};

struct SchemaPlan {
    // Session settings the script asks for (work memory of the balance fill).
    QStringList settings;
    // Balance tables of another form: dropped first and made again from the stored lines.
    bool rebuildBalances = false;
    // Views, triggers and indexes whose definition differs, dropped before the changes.
    QStringList drops;
    QList<SchemaChange> changes; // in the order of the script
    // Differences that are not brought, for the log: the database keeps them.
    QStringList kept;

    bool empty() const { return !rebuildBalances && drops.isEmpty() && changes.isEmpty(); }
    bool fills() const;
};

// The made schema script of `backend` that the program carries.
QString shippedSchemaScript(Backend backend);

// Compares the database with `script` (the shipped script when empty); reads only. Throws
// DbError when the comparison cannot be made (on PostgreSQL, an account that may not create
// the scratch schema).
SchemaPlan planSchemaUpdate(Connection &c, const QString &script = {});

// Called before each step (done of total) and once at the end (total of total).
using SchemaProgress = std::function<void(int done, int total, const QString &text)>;

// Runs a plan in one transaction and returns what it did, a line a step, for the log; throws
// DbError (and changes nothing) when the database refuses.
QStringList applySchemaUpdate(Connection &c, const SchemaPlan &plan, const SchemaProgress &progress = {});

// Whether a failure was the account's missing right to change the schema.
bool isPrivilegeError(const DbError &e);

} // namespace mv
