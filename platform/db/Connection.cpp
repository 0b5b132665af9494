#include "Connection.h"

#include "DbLog.h"
#include "Decimal.h"
#include "RowReaders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlIndex>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <iterator>
#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>

namespace mv {

using namespace Qt::StringLiterals;

namespace {

// Year(x) and Month(x) over canonical date-time text: integers, null for null.
void sqlDatePart(sqlite3_context *ctx, int argc, sqlite3_value **argv, int from, int len)
{
    // The len argument selects the part: 4 gives the year, anything else the month. The text
    // '2024-03-05 10:00:00' yields 2024 or 3. Text that is not a date yields null instead of
    // failing the whole statement.
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const char *t = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    if (!t) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDateTime dt = Connection::parseDateTime(QString::fromUtf8(t));
    if (!dt.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    Q_UNUSED(from);
    Q_UNUSED(len);
    sqlite3_result_int(ctx, len == 4 ? dt.date().year() : dt.date().month());
}

void sqlYear(sqlite3_context *ctx, int argc, sqlite3_value **argv) { sqlDatePart(ctx, argc, argv, 0, 4); }
void sqlMonth(sqlite3_context *ctx, int argc, sqlite3_value **argv) { sqlDatePart(ctx, argc, argv, 5, 2); }

DbWaitHook &waitHook()
{
    static DbWaitHook hook;
    return hook;
}

bool onMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void tellWait(DbWait what)
{
    if (!waitHook())
        return;
    try {
        waitHook()(what);
    } catch (...) {
        // What the screen shows of a wait must not change the statement's outcome.
    }
}

} // namespace

DbWaitHook setDbWaitHook(DbWaitHook hook)
{
    return std::exchange(waitHook(), std::move(hook));
}

// Qt keeps connections in a global registry by name, and adding a name twice replaces the earlier
// connection. An unnamed connection therefore gets a unique generated name.
Connection::Connection(const QString &name, QObject *parent)
    : QObject(parent), name_(name.isEmpty() ? u"mv-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces) : name)
{
    Decimal::registerMetaType();
}

Connection::~Connection()
{
    close();
}

QSqlDatabase Connection::database() const
{
    // The false keeps Qt from opening the connection as a side effect of asking for it.
    return QSqlDatabase::database(name_, false);
}

bool Connection::isOpen() const
{
    // Open from open() to close(): the PostgreSQL driver calls itself closed once the server has
    // ended the connection, which is then opened again at the next statement.
    return open_ && QSqlDatabase::contains(name_);
}

void Connection::open(const ConnectionParams &params)
{
    close();
    if (params.backend == Backend::SQLite) {
        const QFileInfo file(params.path);
        if (params.path.isEmpty() || !file.exists())
            throw DbError(DbError::Kind::NotOpen, u"数据库文件不存在：%1"_s.arg(params.path));
        if (!file.isFile() || !file.isReadable())
            throw DbError(DbError::Kind::NotOpen, u"数据库文件不可读：%1"_s.arg(params.path));
        // SQLite would take an empty file for a new database and write one into it.
        if (file.size() == 0)
            throw DbError(DbError::Kind::NotOpen, u"数据库文件为空（0字节），不是数据库：%1"_s.arg(params.path));
        openDriver(u"QSQLITE"_s, params, [&](QSqlDatabase &db) {
            db.setDatabaseName(params.path);
            db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT="_s + QString::number(BusyTimeoutMs));
        });
        try {
            exec(u"PRAGMA foreign_keys = ON"_s);
            // "like" compares letters exactly, as on PostgreSQL.
            exec(u"PRAGMA case_sensitive_like = ON"_s);
            // Lets the stock views sort their groups on several cores.
            exec(u"PRAGMA threads = 4"_s);
            registerSqliteFunctions();
            // Our own wait in place of the driver's busy timeout, so that a wait can be shown.
            sqlite3_busy_handler(sqliteHandle(), &Connection::sqliteBusy, this);
            // Reading the catalogue proves the file is a database at all.
            scalar(u"select count(*) from sqlite_master"_s);
            // A database made before decimals were kept as text converts bound text to binary
            // doubles in its numeric columns.
            const QString declared = scalar(u"select type from pragma_table_info('sal_tWareHousingProduct') "
                                            "where name = 'ProductAmount'"_s).toString();
            decimalsAsDoubles_ = declared.startsWith(u"NUMERIC"_s, Qt::CaseInsensitive);
        } catch (...) {
            close();
            throw;
        }
    } else if (params.backend == Backend::PostgreSQL) {
        openDriver(u"QPSQL"_s, params, [&](QSqlDatabase &db) {
            db.setHostName(params.host);
            if (params.port > 0)
                db.setPort(params.port);
            db.setDatabaseName(params.database);
            db.setUserName(params.user);
            db.setPassword(params.password);
            db.setConnectOptions(u"connect_timeout=5"_s);
        });
        try {
            pgSessionSettings();
        } catch (...) {
            close();
            throw;
        }
    } else {
        throw DbError(DbError::Kind::NotOpen, u"未设置数据库类型"_s);
    }
    depth_ = 0;
    lost_ = false;
    Q_EMIT opened();
}

void Connection::pgSessionSettings()
{
    execRaw(u"SET client_min_messages = warning"_s);
    // Compiling the stock views' plans costs more than running them.
    execRaw(u"SET jit = off"_s);
}

void Connection::openDriver(const QString &driver, const ConnectionParams &params,
                            const std::function<void(QSqlDatabase &)> &setup)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name_);
        setup(db);
        if (db.open()) {
            params_ = params;
            open_ = true;
            return;
        }
        const DbError e = DbError::fromSqlError(db.lastError(), params.path.isEmpty() ? params.host + u'/' + params.database : params.path);
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw e;
    }
}

void Connection::close()
{
    // The readers' statements and side connections end before the connection they belong to.
    pool_.reset();
    primaryKeys_.clear();
    openReads_.clear();
    lost_ = false;
    open_ = false;
    if (!QSqlDatabase::contains(name_))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen()) {
            if (depth_ > 0)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name_);
    depth_ = 0;
    decimalsAsDoubles_ = false;
    params_ = ConnectionParams();
    Q_EMIT closed();
}

QString Connection::primaryKeyOf(const QString &table)
{
    const auto it = primaryKeys_.constFind(table);
    if (it != primaryKeys_.cend())
        return *it;
    const QSqlDatabase db = database();
    QSqlIndex pk = db.driver()->primaryIndex(table);
    if (pk.count() == 0) // PostgreSQL keeps unquoted names in lower case
        pk = db.driver()->primaryIndex(table.toLower());
    const QString key = pk.count() > 0 ? pk.fieldName(0) : QString();
    primaryKeys_.insert(table, key);
    return key;
}

void Connection::useWriteAheadLog()
{
    if (params_.backend != Backend::SQLite)
        return;
    QString mode;
    try {
        mode = scalar(u"PRAGMA journal_mode = WAL"_s).toString();
    } catch (const DbError &e) {
        mode = e.text();
    }
    if (mode.compare(u"wal"_s, Qt::CaseInsensitive) != 0)
        dbLog(u"数据库 %1 不能使用预写日志，仍用回滚日志（%2）"_s.arg(params_.path, mode));
}

sqlite3 *Connection::sqliteHandle() const
{
    const QVariant h = database().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw DbError(DbError::Kind::Other, u"SQLite handle unavailable"_s);
    return *static_cast<sqlite3 *const *>(h.data());
}

pg_conn *Connection::pgHandle() const
{
    if (params_.backend != Backend::PostgreSQL || !QSqlDatabase::contains(name_))
        return nullptr;
    const QSqlDatabase db = database();
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    // The driver names the type by its typedef or by its struct, depending on the Qt version.
    const bool pg = h.isValid() && (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0);
    return pg ? *static_cast<PGconn *const *>(h.data()) : nullptr;
}

void Connection::registerSqliteFunctions()
{
    sqlite3 *handle = sqliteHandle();
    sqlite3_create_function(handle, "Year", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlYear, nullptr, nullptr);
    sqlite3_create_function(handle, "Month", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlMonth, nullptr, nullptr);
}

void Connection::begin(const QString &operation)
{
    if (!isOpen())
        throw DbError(DbError::Kind::NotOpen, u"数据库未连接"_s);
    if (depth_ > 0) {
        // An inner transaction is a savepoint of the outer one.
        execRaw(u"SAVEPOINT mv_sp"_s + QString::number(depth_));
        ++depth_;
        return;
    }
    beforeStatement(false);
    WaitScope wait(*this);
    QSqlDatabase db = database();
    if (params_.backend == Backend::SQLite) {
        // A writer from the start: a second writer waits here for the busy timeout instead of
        // failing later on a lock it cannot upgrade.
        QSqlQuery q(db);
        if (!q.exec(u"BEGIN IMMEDIATE"_s)) {
            const DbError e = DbError::fromSqlError(q.lastError(), u"begin"_s);
            if (e.isBusy())
                throw busyError(e, operation);
            throw e;
        }
    } else {
        // A BEGIN leaves nothing behind on a lost connection: it may go again.
        sendRecovering(true, u"begin"_s, [&] {
            if (!db.transaction())
                throw DbError::fromSqlError(db.lastError(), u"begin"_s);
        });
    }
    depth_ = 1;
}

void Connection::commit()
{
    if (depth_ == 0)
        return;
    if (depth_ > 1) {
        --depth_;
        execRaw(u"RELEASE SAVEPOINT mv_sp"_s + QString::number(depth_));
        return;
    }
    if (lost_ || pgConnectionLost(pgHandle())) {
        lost_ = true;
        depth_ = 0;
        dbLog(u"与数据库服务器的连接已断开，事务未能提交"_s);
        throw lostError(u"commit"_s);
    }
    WaitScope wait(*this);
    QSqlDatabase db = database();
    if (!db.commit()) {
        const DbError e = DbError::fromSqlError(db.lastError(), u"commit"_s);
        db.rollback();
        depth_ = 0;
        if (pgConnectionLost(pgHandle())) {
            lost_ = true;
            dbLog(u"与数据库服务器的连接在提交时断开，事务是否已提交不能确定（%1）"_s.arg(e.text()));
            throw lostError(u"commit"_s);
        }
        throw e.isBusy() ? busyError(e, u"commit"_s) : e;
    }
    depth_ = 0;
}

void Connection::rollback()
{
    if (depth_ == 0)
        return;
    if (lost_) {
        // Nothing of the transaction is left on the server; the next work opens a new connection.
        --depth_;
        return;
    }
    if (depth_ > 1) {
        --depth_;
        const QString name = u"mv_sp"_s + QString::number(depth_);
        try {
            execRaw(u"ROLLBACK TO SAVEPOINT "_s + name);
            execRaw(u"RELEASE SAVEPOINT "_s + name);
        } catch (const DbError &) {
            // The outer transaction is unusable without its savepoint: end it as a whole.
            if (!lost_)
                database().rollback();
            depth_ = 0;
        }
        return;
    }
    database().rollback();
    depth_ = 0;
}

// Logs the wait and returns the error; throwing it is left to the caller. An empty operation is
// logged as a general write transaction.
DbError Connection::busyError(const DbError &cause, const QString &operation) const
{
    dbLog(u"数据库忙：%1 等待写入 %2 秒后仍未取得写锁（%3）"_s.arg(
        operation.isEmpty() ? u"写入事务"_s : operation, QString::number(BusyTimeoutMs / 1000), cause.text()));
    return DbError(DbError::Kind::Busy, cause.text(), cause.nativeCode());
}

QString Connection::positionalSql(const QString &sql, QStringList *names, bool numbered)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // Copy a quoted literal or identifier as it stands.
            const qsizetype start = i;
            ++i;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            out += QStringView(sql).mid(start, i - start + 1);
            continue;
        }
        if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            out += u"::"_s;
            ++i;
            continue;
        }
        if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            if (numbered) {
                // One number for each name, so that the server infers its type from every use.
                qsizetype at = 0;
                while (at < names->size() && names->at(at).compare(name, Qt::CaseInsensitive) != 0)
                    ++at;
                if (at == names->size())
                    names->append(name);
                out += u'$' + QString::number(at + 1);
            } else {
                names->append(name);
                out += u'?';
            }
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

QString Connection::canonicalDateTime(const QDateTime &dt)
{
    if (!dt.isValid())
        return {};
    // Milliseconds are written only when there are any, so whole seconds have a single text form:
    // 10:00:00 and not 10:00:00.000.
    return dt.time().msec() ? dt.toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s) : dt.toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

// Each form has to match the whole text, so a longer value is not cut short by a shorter form. A
// date alone gives the start of that day; empty or unreadable text gives an invalid value.
QDateTime Connection::parseDateTime(const QString &input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return {};
    static const QString forms[] = {u"yyyy-MM-dd HH:mm:ss.zzz"_s, u"yyyy-MM-dd HH:mm:ss"_s, u"yyyy-MM-dd HH:mm"_s,
                                    u"yyyy-MM-ddTHH:mm:ss.zzz"_s, u"yyyy-MM-ddTHH:mm:ss"_s, u"yyyy-MM-dd"_s};
    for (const QString &f : forms) {
        const QDateTime dt = QDateTime::fromString(text, f);
        if (dt.isValid())
            return dt;
    }
    const QDateTime iso = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Drops any zone offset and keeps the clock reading: 2024-03-05T10:00:00+08:00 stays 10:00
    // instead of being shifted.
    return iso.isValid() ? QDateTime(iso.date(), iso.time()) : QDateTime();
}

QVariant Connection::toDriverValue(const QVariant &v) const
{
    if (!v.isValid() || v.isNull()) {
        // Untyped nulls bind on both drivers.
        return QVariant(QMetaType::fromType<QString>());
    }
    const bool sqlite = params_.backend == Backend::SQLite;
    if (v.metaType() == QMetaType::fromType<Decimal>()) {
        // Exact text on both: SQLite's decimal columns keep it as it stands.
        const Decimal d = v.value<Decimal>();
        const QString text = d.toString();
        if (sqlite && decimalsAsDoubles_ && d.significantDigits() > MaxDoubleDigits)
            throw DbError(DbError::Kind::Other,
                          u"数值 %1 超出此数据库能精确保存的范围：这个 SQLite 数据库的数值列最多保存 %2 位有效数字"_s.arg(
                              text, QString::number(MaxDoubleDigits)));
        return text;
    }
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        // Text on both: SQLite keeps the canonical form, PostgreSQL casts it to timestamp
        // without any time-zone shift.
        return canonicalDateTime(v.toDateTime());
    case QMetaType::QDate:
        return canonicalDateTime(v.toDate().startOfDay());
    case QMetaType::Bool:
        return sqlite ? QVariant(v.toBool() ? 1 : 0) : QVariant(v.toBool());
    default:
        return v;
    }
}

QSqlQuery Connection::run(const QString &sql, const SqlParams &params, bool forwardOnly)
{
    if (!isOpen())
        throw DbError(DbError::Kind::NotOpen, u"数据库未连接"_s);
    const bool read = isReadStatement(sql);
    beforeStatement(read);
    WaitScope wait(*this);
    QStringList names;
    const QString text = positionalSql(sql, &names);
    const QVariantList values = boundValues(names, params);
    QSqlQuery out;
    sendRecovering(read, sql, [&] {
        // A new query each time, the failed one gone before the connection opens again: a
        // statement prepared on a lost connection is gone with it.
        QSqlQuery q(database());
        q.setForwardOnly(forwardOnly);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (names.isEmpty()) {
            sendOnce(q, sql, [&] { return q.exec(text); });
        } else {
            if (!q.prepare(text))
                throw statementError(q.lastError(), sql);
            for (const QVariant &v : values)
                q.addBindValue(v);
            sendOnce(q, sql, [&] { return q.exec(); });
        }
        out = std::move(q);
    });
    return out;
}

QVariantList Connection::boundValues(const QStringList &names, const SqlParams &params) const
{
    QVariantList out;
    out.reserve(names.size());
    for (const QString &name : names) {
        auto it = params.constFind(name);
        if (it == params.constEnd()) {
            // Parameter names are matched without regard to case, as the original drivers did.
            for (auto j = params.constBegin(); j != params.constEnd(); ++j) {
                if (j.key().compare(name, Qt::CaseInsensitive) == 0) {
                    it = j;
                    break;
                }
            }
        }
        if (it == params.constEnd())
            throw DbError(DbError::Kind::Other, u"缺少参数 :%1"_s.arg(name));
        out << toDriverValue(it.value());
    }
    return out;
}

void Connection::sendOnce(QSqlQuery &q, const QString &sql, const std::function<bool()> &send)
{
    if (send())
        return;
    DbError e = DbError::fromSqlError(q.lastError(), sql);
    // Outside a transaction the statement has left nothing behind, so it can go again; inside
    // one the transaction is lost and its owner decides.
    if ((e.isConflict() || e.isBusy()) && depth_ == 0) {
        dbLog(u"%1（%2），语句已重新执行一次：%3"_s.arg(e.isBusy() ? u"数据库忙"_s : u"数据库冲突"_s, e.nativeCode(),
                                                       sql.left(200)));
        if (send())
            return;
    }
    throw statementError(q.lastError(), sql);
}

DbError Connection::statementError(const QSqlError &error, const QString &sql) const
{
    DbError e = DbError::fromSqlError(error, sql);
    if (e.isBusy())
        dbLog(u"数据库忙：语句等待 %1 秒后仍未能执行：%2"_s.arg(QString::number(BusyTimeoutMs / 1000), sql));
    return e;
}

void Connection::execRaw(const QString &sql)
{
    if (!isOpen())
        throw DbError(DbError::Kind::NotOpen, u"数据库未连接"_s);
    const bool read = isReadStatement(sql);
    beforeStatement(read);
    WaitScope wait(*this);
    sendRecovering(read, sql.left(200), [&] {
        QSqlQuery q(database());
        sendOnce(q, sql.left(200), [&] { return q.exec(sql); });
    });
}

int Connection::exec(const QString &sql, const SqlParams &params)
{
    QSqlQuery q = run(sql, params);
    // Qt reports -1 when the number is unknown or the statement was a select.
    return q.numRowsAffected();
}

// The first column of the first row. No row at all gives an invalid variant.
QVariant Connection::scalar(const QString &sql, const SqlParams &params)
{
    QSqlQuery q = run(sql, params);
    if (!q.next())
        return {};
    return q.value(0);
}

int Connection::decimalDigitLimit() const
{
    return params_.backend == Backend::SQLite && decimalsAsDoubles_ ? MaxDoubleDigits : 0;
}

// Returns a complete SQL literal with its outer quotes: it's becomes 'it''s'. NUL characters are
// removed because PostgreSQL text cannot hold them.
QString Connection::quoteText(const QString &value)
{
    QString v = value;
    v.replace(u'\0', QString());
    return u'\'' + v.replace(u"'"_s, u"''"_s) + u'\'';
}

// The advisory lock lasts until the current transaction ends, so call this inside one; outside, it
// is released as soon as the statement finishes. SQLite needs no counterpart within begin, whose
// immediate transaction already holds the only write lock.
void Connection::lockGeneratedKeys(const QString &name)
{
    if (params_.backend == Backend::PostgreSQL)
        scalar(u"select pg_advisory_xact_lock(hashtext(:Name))"_s, {{u"Name"_s, name}});
}

// PostgreSQL puts nulls first in descending order, SQLite last; the suffix gives both the SQLite
// order.
QString Connection::descNullsLast() const
{
    return params_.backend == Backend::PostgreSQL ? u" DESC NULLS LAST"_s : u" DESC"_s;
}

QString Connection::ascNullsFirst() const
{
    // The ascending counterpart: here PostgreSQL would put nulls last, while SQLite already puts
    // them first.
    return params_.backend == Backend::PostgreSQL ? u" NULLS FIRST"_s : QString();
}

QString Connection::orderBy(const QList<std::pair<QString, bool>> &keys) const
{
    QStringList terms;
    for (const auto &[column, ascending] : keys)
        terms << column + (ascending ? ascNullsFirst() : descNullsLast());
    return terms.isEmpty() ? QString() : u" ORDER BY "_s + terms.join(u", "_s);
}

// A tail to append after any where clause. On SQLite the column ID gives " ORDER BY ID DESC LIMIT
// 1". The column goes in as it stands, so it must be a valid SQL name.
QString Connection::latestRowBy(const QString &column) const
{
    return u" ORDER BY "_s + column + descNullsLast() + u" LIMIT 1"_s;
}

// ---------------------------------------------------------------- waits for another writer

Connection::WaitScope::~WaitScope()
{
    if (--c_.scopes_ > 0 || !c_.waitTold_)
        return;
    c_.waitTold_ = c_.longTold_ = false;
    tellWait(DbWait::Ended);
}

int Connection::sqliteBusy(void *connection, int count)
{
    // SQLite's own schedule of sleeps, up to the busy timeout.
    static constexpr int Delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    auto *c = static_cast<Connection *>(connection);
    if (count == 0)
        c->busySince_.start();
    const qint64 waited = c->busySince_.elapsed();
    if (waited >= BusyTimeoutMs)
        return 0;
    c->announceWait(waited);
    const int delay = count < int(std::size(Delays)) ? Delays[count] : Delays[std::size(Delays) - 1];
    QThread::msleep(ulong(std::min<qint64>(delay, BusyTimeoutMs - waited)));
    return 1;
}

void Connection::announceWait(qint64 waitedMs)
{
    // Only statements of the program's own calls, on the thread of its windows.
    if (scopes_ == 0 || !onMainThread())
        return;
    if (!waitTold_) {
        waitTold_ = true;
        tellWait(DbWait::Started);
    }
    if (!longTold_ && waitedMs >= LongWaitMs) {
        longTold_ = true;
        tellWait(DbWait::Long);
    }
}

// ---------------------------------------------------------------- open reads

void Connection::addOpenRead(const void *owner, std::function<void()> finish)
{
    openReads_.append({owner, std::move(finish)});
}

void Connection::removeOpenRead(const void *owner)
{
    openReads_.removeIf([owner](const OpenRead &r) { return r.owner == owner; });
}

void Connection::finishOpenReads()
{
    if (finishing_ || openReads_.isEmpty())
        return;
    finishing_ = true;
    // Each read takes itself off the list as it ends; one that fails has closed its statement.
    const QList<OpenRead> reads = openReads_;
    for (const OpenRead &r : reads) {
        if (std::none_of(openReads_.cbegin(), openReads_.cend(), [&](const OpenRead &o) { return o.owner == r.owner; }))
            continue;
        try {
            r.finish();
        } catch (const std::exception &e) {
            dbLog(u"写入前读完列表时出错，列表未读完：%1"_s.arg(QString::fromUtf8(e.what())));
        } catch (...) {
            dbLog(u"写入前读完列表时出错，列表未读完"_s);
        }
        removeOpenRead(r.owner);
    }
    finishing_ = false;
}

// ---------------------------------------------------------------- lost connections

bool Connection::isReadStatement(const QString &sql)
{
    static const QRegularExpression lead(u"^[\\s(]*(select|show|values|with)\\b"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression writes(u"\\b(insert|update|delete|merge|into)\\b"_s, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = lead.match(sql);
    if (!m.hasMatch())
        return false;
    // "select ... into" makes a table; a "with" may carry a write.
    return !writes.match(sql).hasMatch();
}

bool Connection::pgConnectionLost(pg_conn *c)
{
    if (!c)
        return false;
    if (PQstatus(c) == CONNECTION_BAD)
        return true;
    const PGTransactionStatusType status = PQtransactionStatus(c);
    if (status == PQTRANS_ACTIVE || status == PQTRANS_UNKNOWN)
        return false; // a result on its way: its reader will hear of a loss
    // Between statements the server sends nothing unasked but the error it gives before it ends
    // the session, and the close itself.
    const int fd = PQsocket(c);
    if (fd < 0)
        return true;
    for (int i = 0; i < 3; ++i) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, i == 0 ? 0 : 50) <= 0)
            return false;
        if (!PQconsumeInput(c) || PQstatus(c) == CONNECTION_BAD)
            return true;
    }
    return PQstatus(c) == CONNECTION_BAD;
}

DbError Connection::lostError(const QString &sql) const
{
    const pg_conn *h = pgHandle();
    const QString why = h ? QString::fromUtf8(PQerrorMessage(h)).trimmed() : QString();
    return DbError(DbError::Kind::ConnectionLost,
                   u"与数据库服务器的连接已断开%1 [%2]"_s.arg(why.isEmpty() ? QString() : u"："_s + why, sql.left(200)));
}

void Connection::reopen()
{
    QSqlDatabase db = database();
    const QString where = params_.host + u'/' + params_.database;
    // The same driver object opens again, so that queries made on it before stay usable.
    db.close();
    if (!db.open()) {
        lost_ = true;
        const QString why = db.lastError().text();
        dbLog(u"不能重新连接数据库服务器 %1：%2"_s.arg(where, why));
        throw DbError(DbError::Kind::ConnectionLost, u"不能重新连接数据库服务器 %1：%2"_s.arg(where, why));
    }
    lost_ = false;
    pgSessionSettings();
    if (pool_)
        rows::serverReached(*pool_);
    dbLog(u"已重新连接数据库服务器 %1"_s.arg(where));
}

void Connection::beforeStatement(bool read)
{
    if (params_.backend == Backend::PostgreSQL && (lost_ || pgConnectionLost(pgHandle()))) {
        if (!lost_)
            dbLog(u"与数据库服务器的连接已断开：%1"_s.arg(QString::fromUtf8(PQerrorMessage(pgHandle())).trimmed()));
        lost_ = true;
        if (depth_ > 0) {
            dbLog(u"连接断开时有未完成的事务，事务中的操作已取消，未重新执行"_s);
            throw lostError(u"transaction"_s);
        }
        reopen();
    }
    if (!read)
        finishOpenReads();
}

bool Connection::recoverAfterFailure(bool read, const QString &sql)
{
    if (!pgConnectionLost(pgHandle()))
        return false;
    const QString why = QString::fromUtf8(PQerrorMessage(pgHandle())).trimmed();
    const DbError lost = lostError(sql);
    lost_ = true;
    if (depth_ > 0) {
        dbLog(u"与数据库服务器的连接在事务中断开（%1），事务中的操作已取消，未重新执行：%2"_s.arg(why, sql.left(200)));
        throw lost;
    }
    if (!read) {
        dbLog(u"与数据库服务器的连接在写入时断开（%1），写入是否已执行不能确定，未重新执行：%2"_s.arg(why, sql.left(200)));
        throw lost;
    }
    dbLog(u"与数据库服务器的连接在读取时断开（%1）"_s.arg(why));
    reopen();
    dbLog(u"读取语句在新连接上重新执行一次：%1"_s.arg(sql.left(200)));
    return true;
}

void Connection::sendRecovering(bool read, const QString &sql, const std::function<void()> &send)
{
    try {
        send();
    } catch (const DbError &) {
        if (!recoverAfterFailure(read, sql))
            throw;
        send();
    }
}

Connection &ConnectMain()
{
    // Created on first use and not deleted, so it stays usable while other static objects are
    // destroyed at exit.
    static Connection *main = new Connection(u"ConnectMain"_s);
    return *main;
}

Transaction::Transaction(Connection &c, const QString &operation) : c_(c)
{
    // If begin throws, the object was not constructed and its destructor does not run, so no outer
    // level is rolled back by mistake.
    c_.begin(operation);
}

Transaction::~Transaction()
{
    // Leaving the scope without commit, by return or exception, undoes this level. The connection
    // is held by reference and must outlive the object.
    if (!done_)
        c_.rollback();
}

void Transaction::commit()
{
    c_.commit();
    // Set only after the commit has returned, so one that throws still counts as not done.
    done_ = true;
}

} // namespace mv
