#pragma once

#include "DbError.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

struct pg_conn;
struct sqlite3;

namespace mv {

namespace rows {
class Pool;
}

// What the program shows while a statement on its main thread waits for another writer: the wait
// began, it has lasted past Connection::LongWaitMs, it ended (the statement ran or gave up).
enum class DbWait { Started, Long, Ended };
using DbWaitHook = std::function<void(DbWait)>;
// Installs the hook for every connection; returns the one it replaces.
DbWaitHook setDbWaitHook(DbWaitHook hook);

enum class Backend { None, SQLite, PostgreSQL };

// Values for the named parameters (":Name") of a statement.
using SqlParams = QVariantMap;

// Where a connection goes: an SQLite file, or a PostgreSQL server and database.
struct ConnectionParams {
    Backend backend = Backend::None;
    QString path;     // SQLite: the database file
    QString host;     // PostgreSQL: host name, address or socket folder
    int port = 0;     // PostgreSQL: 0 for the default
    QString database; // PostgreSQL: database name
    QString user;
    QString password;
};

// The one database connection of the program (ConnectMain) or a side connection (tests, the
// server wizard). Everything that differs between the back ends is decided here.
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(const QString &name = {}, QObject *parent = nullptr);
    ~Connection() override;

    // Opens the database; throws DbError. An SQLite file must exist and be a database.
    void open(const ConnectionParams &params);
    void close();
    bool isOpen() const;
    Backend backend() const { return params_.backend; }
    const ConnectionParams &params() const { return params_; }
    QSqlDatabase database() const;

    // Transactions nest: the outermost is a database transaction (on SQLite a writer from its
    // start, BEGIN IMMEDIATE), each inner one a savepoint, so commit and rollback of an inner
    // one act on its own work only. A write lock that stays taken past the busy timeout raises
    // DbError::Kind::Busy and logs which operation waited (`operation`, when given).
    void begin(const QString &operation = {});
    void commit();
    void rollback();
    bool inTransaction() const { return depth_ > 0; }
    int transactionDepth() const { return depth_; }

    // SQLite: puts the file into the write-ahead log (it stays so), so that readers and one
    // writer go on side by side; a file that does not allow it (read-only, or a folder where
    // no shared-memory file can be made) keeps its journal, and the log says why. Called for the
    // program's own database only: a file of another program is left as it is.
    void useWriteAheadLog();

    // How long SQLite waits for another writer before giving up, and when the wait is told as long.
    static constexpr int BusyTimeoutMs = 5000;
    static constexpr int LongWaitMs = 1000;

    // A statement runs inside a scope: a wait for another writer is told to the wait hook when it
    // begins, and its end when the outermost scope ends (after the one more try, say).
    class WaitScope {
    public:
        explicit WaitScope(Connection &c) : c_(c) { ++c_.scopes_; }
        ~WaitScope();
        WaitScope(const WaitScope &) = delete;
        WaitScope &operator=(const WaitScope &) = delete;

    private:
        Connection &c_;
    };

    // Reads left open in chunks on this connection (the rest of a dataset's rows), each finished
    // (read to its end into its dataset) before a write or a transaction starts here: no write
    // changes rows under an open statement, and no old snapshot holds the connection.
    void addOpenRead(const void *owner, std::function<void()> finish);
    void removeOpenRead(const void *owner);

    // Lost connections (PostgreSQL). Before a statement, a connection the server has ended is
    // opened again with the same settings when no transaction is open (the statement never
    // reached the server); inside a transaction the statement fails as ConnectionLost until the
    // transaction has been rolled back. Before a write the open reads are finished.
    void beforeStatement(bool read);
    // After a statement failed: true when the connection had been lost and is open again, so that
    // a read runs once more; a write whose fate is unknown, and work inside a transaction, throw
    // ConnectionLost and are never sent again. False when the connection was not lost.
    bool recoverAfterFailure(bool read, const QString &sql);
    // Whether a statement only reads (select, show, values; with without a write).
    static bool isReadStatement(const QString &sql);
    // True when the server has ended or closed this libpq connection; asked without waiting for it.
    static bool pgConnectionLost(pg_conn *c);
    // PostgreSQL: the driver's libpq connection, asked for each time (a reopened one is new).
    pg_conn *pgHandle() const;

    // Runs a statement with named parameters; returns the number of rows it changed. Here and in
    // execRaw, scalar and run, a statement sent outside a transaction that ends in a deadlock or a
    // serialization failure (DbError::isConflict), or that found the database busy past the busy
    // timeout, is sent once more before the error is raised.
    int exec(const QString &sql, const SqlParams &params = {});
    // Runs a statement as it stands, without parameters (scripts).
    void execRaw(const QString &sql);
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const SqlParams &params = {});
    // A prepared and executed query positioned before its first row (for the data layer). Not
    // forward-only, the driver holds the whole result, so that other statements may run on the
    // connection while its rows are read (PostgreSQL's streamed result is dropped when one does).
    QSqlQuery run(const QString &sql, const SqlParams &params = {}, bool forwardOnly = true);

    // Dialect.
    // Text put literally into SQL: quoted with the single quote, inner quotes doubled.
    static QString quoteText(const QString &value);
    // Inside a transaction: makes other transactions that take generated keys of `name` wait
    // until this one ends (PostgreSQL: a transaction-level advisory lock; SQLite's write
    // transactions are one at a time already).
    void lockGeneratedKeys(const QString &name);
    // " DESC" that puts nulls last on both back ends.
    QString descNullsLast() const;
    // What follows an ascending sort key so that nulls come first on both back ends.
    QString ascNullsFirst() const;
    // " ORDER BY a, b DESC" over (column, ascending) keys with the nulls ordered as above (the
    // smallest value on both back ends); empty for no keys.
    QString orderBy(const QList<std::pair<QString, bool>> &keys) const;
    // " ORDER BY <column> DESC LIMIT 1" with nulls last: the clause that keeps only the latest
    // row by a column (the column is a fixed name of the caller, or a list ending in it).
    QString latestRowBy(const QString &column) const;
    // A value as the driver should receive it for this back end. Decimals go as exact text; an
    // SQLite database whose numeric columns keep binary doubles (made before they kept text)
    // refuses one of more than MaxDoubleDigits significant digits with DbError.
    QVariant toDriverValue(const QVariant &v) const;
    static constexpr int MaxDoubleDigits = 15;
    // The most significant digits a decimal column keeps exactly: MaxDoubleDigits on such an
    // older SQLite database, 0 (no limit beyond the column's) otherwise.
    int decimalDigitLimit() const;

    // Canonical text form of date-times on SQLite.
    static QString canonicalDateTime(const QDateTime &dt);
    static QDateTime parseDateTime(const QString &text);

    // Rewrites ":Name" placeholders (outside quotes) into positional ones: "?" for each, names in
    // order; or with `numbered` "$1", "$2" and so on, one number for each name (matched without
    // regard to case), names in the order of their numbers.
    static QString positionalSql(const QString &sql, QStringList *names, bool numbered = false);
    // The values for the named placeholders in order, as the driver should receive them; throws
    // DbError for a name without a value.
    QVariantList boundValues(const QStringList &names, const SqlParams &params) const;
    // The error of a statement that failed, logged when the database was busy.
    DbError statementError(const QSqlError &error, const QString &sql) const;
    // The first column of a table's primary key, empty when it has none (or is no table); asked of
    // the database once for each table while the connection stays open.
    QString primaryKeyOf(const QString &table);
    // What the data layer's statement readers keep with the connection: its side connections and
    // the statements left open.
    std::shared_ptr<rows::Pool> &readerPool() { return pool_; }

Q_SIGNALS:
    void opened();
    void closed();

private:
    void registerSqliteFunctions();
    sqlite3 *sqliteHandle() const;
    static int sqliteBusy(void *connection, int count);
    void announceWait(qint64 waitedMs);
    void pgSessionSettings();
    void reopen();
    DbError lostError(const QString &sql) const;
    void finishOpenReads();
    // Runs `send` (which throws DbError); once more after a lost connection was opened again.
    void sendRecovering(bool read, const QString &sql, const std::function<void()> &send);
    void openDriver(const QString &driver, const ConnectionParams &params, const std::function<void(QSqlDatabase &)> &setup);

    // Sends a statement; one that the server ended in a deadlock or serialization failure outside
    // a transaction is sent once more. Throws DbError.
    void sendOnce(QSqlQuery &q, const QString &sql, const std::function<bool()> &send);
    DbError busyError(const DbError &cause, const QString &operation) const;

    QString name_;
    ConnectionParams params_;
    int depth_ = 0;
    bool decimalsAsDoubles_ = false;
    std::shared_ptr<rows::Pool> pool_;
    QHash<QString, QString> primaryKeys_;
    bool open_ = false;
    // The server connection was lost; the transaction open then fails until it is rolled back.
    bool lost_ = false;
    struct OpenRead {
        const void *owner;
        std::function<void()> finish;
    };
    QList<OpenRead> openReads_;
    bool finishing_ = false;
    int scopes_ = 0;
    bool waitTold_ = false;
    bool longTold_ = false;
    QElapsedTimer busySince_;
};

// The program's single connection.
Connection &ConnectMain();

// Rolls back in its destructor unless committed, so no failure path leaves a transaction open.
// Guards nest: an inner guard covers a savepoint of the outer transaction.
class Transaction {
public:
    explicit Transaction(Connection &c = ConnectMain(), const QString &operation = {});
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Connection &c_;
    bool done_ = false;
};

} // namespace mv
