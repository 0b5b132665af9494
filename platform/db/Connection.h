#pragma once

#include "DbError.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

namespace mv {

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

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return inTransaction_; }

    // Runs a statement with named parameters; returns the number of rows it changed.
    int exec(const QString &sql, const SqlParams &params = {});
    // Runs a statement as it stands, without parameters (scripts).
    void execRaw(const QString &sql);
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const SqlParams &params = {});
    // A prepared and executed query positioned before its first row (for the data layer).
    QSqlQuery run(const QString &sql, const SqlParams &params = {});

    // Dialect.
    // Text put literally into SQL: quoted with the single quote, inner quotes doubled.
    static QString quoteText(const QString &value);
    // " DESC" that puts nulls last on both back ends.
    QString descNullsLast() const;
    // What follows an ascending sort key so that nulls come first on both back ends.
    QString ascNullsFirst() const;
    // A value as the driver should receive it for this back end.
    QVariant toDriverValue(const QVariant &v) const;

    // Canonical text form of date-times on SQLite.
    static QString canonicalDateTime(const QDateTime &dt);
    static QDateTime parseDateTime(const QString &text);

    // Rewrites ":Name" placeholders (outside quotes) into positional ones; names in order.
    static QString positionalSql(const QString &sql, QStringList *names);

Q_SIGNALS:
    void opened();
    void closed();

private:
    void registerSqliteFunctions();
    void openDriver(const QString &driver, const ConnectionParams &params, const std::function<void(QSqlDatabase &)> &setup);

    QString name_;
    ConnectionParams params_;
    bool inTransaction_ = false;
};

// The program's single connection.
Connection &ConnectMain();

// Rolls back in its destructor unless committed, so no failure path leaves a transaction open.
class Transaction {
public:
    explicit Transaction(Connection &c = ConnectMain());
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Connection &c_;
    bool done_ = false;
};

} // namespace mv
