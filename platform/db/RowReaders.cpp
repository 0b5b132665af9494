/*
 * Runs a statement and hands its rows out one at a time, either straight from the SQLite or libpq
 * handle or from a QSqlQuery. open() chooses the reader, whose constructor has the statement
 * executed and fills the columns; the caller must then call start() before next(), because next()
 * looks up the settled kinds by column index. A Pool belonging to the connection tracks the
 * readers that hold native handles, so that these end before the connection does, and keeps idle
 * PostgreSQL side connections for later reads. Readers refer to the pool weakly, so their clean-up
 * also works once it is gone.
 */
#include "RowReaders.h"

#include "DbLog.h"

#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <charconv>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace mv::rows {

using namespace Qt::StringLiterals;

namespace {

// Read only in open(), so a change affects statements opened afterwards; readers already open go
// on as they are.
bool directOn = true;

// True for empty text too. The cast is needed because plain char may be signed: a byte such as
// 0xE5 would then be negative and never compare as 0x80 or more.
bool ascii(const char *text, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

void setDirectReads(bool on)
{
    directOn = on;
}

// ---------------------------------------------------------------- values

void Reader::start(const QVector<FieldKind> &kinds, const QVector<bool> &known, bool share)
{
    // Both lists are indexed by column number, so they need an entry for each of columns_.
    kinds_ = kinds;
    known_ = known;
    share_ = share;
    if (share)
        texts_.start(kinds);
}

QVariant Reader::stored(int column, QVariant v)
{
    return stored::storedForm(kinds_[column], std::move(v), dates_);
}

QString Reader::sharedText(int column, const char *text, int bytes)
{
    return share_ ? texts_.share(column, text, bytes) : QString::fromUtf8(text, bytes);
}

// Takes short cuts for String and for Decimal texts that parse; whatever is left goes to stored()
// as a QString, so a Decimal column holding "abc" is still judged by the general conversion.
QVariant Reader::storedText(int column, const char *text, int bytes)
{
    switch (kinds_[column]) {
    case FieldKind::String:
        return sharedText(column, text, bytes);
    case FieldKind::Decimal:
        // fromLatin1 takes each byte for one character, which agrees with UTF-8 only below 0x80.
        if (ascii(text, bytes)) {
            bool ok = false;
            const Decimal d = Decimal::fromLatin1(text, bytes, &ok);
            if (ok)
                return QVariant::fromValue(d);
        }
        break;
    default:
        break;
    }
    return stored(column, QString::fromUtf8(text, bytes));
}

// Called once per row, after its last value, so that the text sharing can tell one row from the
// next.
void Reader::rowDone()
{
    if (share_)
        texts_.rowDone();
}

// ---------------------------------------------------------------- the pool of a connection

namespace {

// A reader whose statement or side connection must end before the connection closes.
class Held : public Reader {
public:
    // Must leave the reader harmless: next() then returns false, and the destructor finds nothing
    // more to free.
    virtual void release() = 0;
};

} // namespace

// Created on first use and owned through the connection's readerPool(). It holds the enlisted
// readers as plain pointers, so each must delist itself before it dies.
class Pool {
public:
    explicit Pool(const ConnectionParams &params) : params_(params) {}
    // While the last shared_ptr destroys the pool, the readers' weak pointers already lock to
    // null. A PostgreSQL reader therefore closes its side connection itself in release() instead
    // of giving it back to a pool that is ending.
    ~Pool()
    {
        // The loop walks a copy, so a reader that removes itself from live_ cannot disturb the
        // iteration.
        const QSet<Held *> live = live_;
        for (Held *r : live)
            r->release();
        for (PGconn *c : std::as_const(idle_))
            PQfinish(c);
    }
    void enlist(Held *r) { live_.insert(r); }
    void delist(Held *r) { live_.remove(r); }

    // A side connection to the same PostgreSQL database, idle; null when the server refuses one
    // (the reason logged), and from then on for as long as the program's connection is open.
    PGconn *take()
    {
        // Remembering the refusal spares later reads another connection attempt, which may wait
        // for the whole timeout; serverReached() lifts it.
        if (refused_)
            return nullptr;
        while (!idle_.isEmpty()) {
            PGconn *c = idle_.takeLast();
            // One kept idle that the server has ended since (a restart) is dropped.
            if (!Connection::pgConnectionLost(c) && PQtransactionStatus(c) == PQTRANS_IDLE)
                return c;
            PQfinish(c);
        }
        // These byte arrays need names of their own: the value list holds bare pointers into them,
        // which must stay valid until PQconnectdbParams returns.
        const QByteArray host = params_.host.toUtf8(), port = QByteArray::number(params_.port),
                         db = params_.database.toUtf8(), user = params_.user.toUtf8(), password = params_.password.toUtf8();
        QList<const char *> keys{"dbname", "connect_timeout", "client_encoding", "options"};
        // Values pair with the keys by position. The UTF8 encoding and the ISO date style are what
        // the parsing in PgReader relies on; with another date style, Qt::ISODate would not read
        // the texts.
        QList<const char *> values{db.constData(), "5", "UTF8", "-c client_min_messages=warning -c jit=off -c DateStyle=ISO"};
        const auto add = [&](const char *key, const QByteArray &value) {
            // A setting left out falls back on libpq's own default.
            if (!value.isEmpty()) {
                keys << key;
                values << value.constData();
            }
        };
        add("host", host);
        if (params_.port > 0)
            add("port", port);
        add("user", user);
        add("password", password);
        // libpq finds the end of the list by a null keyword; the values get one too so that both
        // lists stay the same length.
        keys << nullptr;
        values << nullptr;
        PGconn *c = PQconnectdbParams(keys.constData(), values.constData(), 0);
        if (PQstatus(c) != CONNECTION_OK) {
            dbLog(u"不能建立读取用的数据库连接，改由主连接读取：%1"_s.arg(QString::fromUtf8(PQerrorMessage(c)).trimmed()));
            refused_ = true;
            // libpq returns a connection object even when connecting failed, and it must still be
            // freed, but only after its error message has been read.
            PQfinish(c);
            return nullptr;
        }
        return c;
    }
    // Takes over ownership: the caller must not use the connection afterwards, as it may already
    // be closed.
    void give(PGconn *c)
    {
        // Two kept for the next reads; more are closed.
        if (PQstatus(c) == CONNECTION_OK && PQtransactionStatus(c) == PQTRANS_IDLE && idle_.size() < 2)
            idle_.append(c);
        else
            PQfinish(c);
    }
    // Filled by PgReader::tableName() and kept as long as the pool, so each table is looked up
    // once for all reads of the connection.
    QHash<Oid, QString> tables; // the names of the tables that columns come from
    void serverReached() { refused_ = false; }

private:
    bool refused_ = false;
    ConnectionParams params_;
    QList<PGconn *> idle_;
    QSet<Held *> live_;
};

// Pool is defined only in this source file, so callers elsewhere go through this function to reach
// its method.
void serverReached(Pool &pool)
{
    pool.serverReached();
}

namespace {

// The reference points at the connection's own slot, so the pool made here stays alive there after
// the returned pointer is dropped.
std::shared_ptr<Pool> poolOf(Connection &c)
{
    std::shared_ptr<Pool> &p = c.readerPool();
    if (!p)
        p = std::make_shared<Pool>(c.params());
    return p;
}

// ---------------------------------------------------------------- the Qt driver

class QtReader : public Reader {
public:
    // The query has already been executed. On SQLite the statement handle is fetched as well,
    // because the declared type of a column tells more than the record's metatype.
    explicit QtReader(QSqlQuery q, Backend backend) : q_(std::move(q))
    {
        const QSqlRecord rec = q_.record();
        sqlite3_stmt *stmt = nullptr;
        if (backend == Backend::SQLite) {
            const QVariant h = q_.result()->handle();
            // The type name is checked before the cast, since the variant's data is read as a
            // pointer to a handle, hence the extra dereference.
            if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
                stmt = *static_cast<sqlite3_stmt *const *>(h.data());
        }
        columns_.resize(rec.count());
        for (int i = 0; i < rec.count(); ++i) {
            const QSqlField f = rec.field(i);
            Column &c = columns_[i];
            c.name = f.name();
            c.table = f.tableName();
            // Only lengths from 1 to 99999 count as a size: 255 stays 255, while -1 and 100000
            // both become 0.
            c.size = f.length() > 0 && f.length() < 100000 ? f.length() : 0;
            // numeric (1700) and float8 (701) both map to double; only numeric is used.
            c.kind = stmt ? stored::kindFromSqliteDecl(sqlite3_column_decltype(stmt, i), &c.known)
                          : stored::kindFromMetaType(f.metaType().id(), &c.known);
        }
    }
    bool next(QVector<QVariant> &row) override
    {
        if (!q_.next())
            return false;
        for (int i = 0; i < columns_.size(); ++i) {
            QVariant &v = row.emplace_back(q_.value(i));
            if (known_[i]) {
                // Converted before sharing, so that texts are compared and shared in their stored
                // form.
                v = stored(i, std::move(v));
                if (share_)
                    texts_.share(i, v);
            } else if (v.isNull()) {
                // A typed null becomes an invalid QVariant, the same value the other readers
                // return for null.
                v = QVariant();
            }
        }
        rowDone();
        return true;
    }

private:
    QSqlQuery q_;
};

// ---------------------------------------------------------------- SQLite

class SqliteReader : public Held {
public:
    // Prepares, binds and takes the first step, so errors appear when the reader is opened. A
    // throw from a constructor skips the destructor, so failures after enlisting must call
    // finish() themselves.
    SqliteReader(Connection &c, const QString &sql, const SqlParams &params) : pool_(poolOf(c)), conn_(&c), sql_(sql)
    {
        const QVariant h = c.database().driver()->handle();
        if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
            throw DbError(DbError::Kind::Other, u"SQLite handle unavailable"_s);
        // The database handle stays the Qt driver's; it is used here but not closed.
        db_ = *static_cast<sqlite3 *const *>(h.data());
        QStringList names;
        const QByteArray text = Connection::positionalSql(sql, &names).toUtf8();
        // The values follow the order of the names that positionalSql collected, so bind() can
        // number them by position.
        const QVariantList values = c.boundValues(names, params);
        // A failed prepare leaves stmt_ null and the reader is not enlisted yet, so nothing needs
        // freeing on this path.
        if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt_, nullptr) != SQLITE_OK)
            throw error(c, sql, u"Unable to execute statement"_s, sqlite3_extended_errcode(db_));
        if (!stmt_) // blanks or a comment only
            throw DbError(DbError::Kind::Other, u"语句为空 [%1]"_s.arg(sql));
        poolOf(c)->enlist(this);
        bind(values);
        const int n = sqlite3_column_count(stmt_);
        columns_.resize(n);
        for (int i = 0; i < n; ++i) {
            Column &col = columns_[i];
            col.name = QString::fromUtf8(sqlite3_column_name(stmt_, i)).remove(u'"');
            // Null for a column computed by an expression, which then has an empty table name.
            const char *table = sqlite3_column_table_name(stmt_, i);
            col.table = table ? QString::fromUtf8(table) : QString();
            col.kind = stored::kindFromSqliteDecl(sqlite3_column_decltype(stmt_, i), &col.known);
        }
        // The statement runs now, as a query does when it is executed; busy past the timeout
        // outside a transaction it runs once more.
        Connection::WaitScope wait(c);
        // With two rows, this step reaches row 1 and the first next() returns it without stepping;
        // the second next() steps to row 2, and the third meets SQLITE_DONE and returns false.
        int rc = sqlite3_step(stmt_);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && c.transactionDepth() == 0) {
            dbLog(u"%1（%2），语句已重新执行一次：%3"_s.arg(u"数据库忙"_s, QString::number(rc), sql.left(200)));
            // The statement must be reset before it can start again; its bound values survive the
            // reset and need no second bind().
            sqlite3_reset(stmt_);
            rc = sqlite3_step(stmt_);
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            // The error is built before finish(), because its text comes from the database handle
            // and describes the latest call on it.
            const DbError e = error(c, sql, u"Unable to fetch row"_s, rc);
            finish();
            throw e;
        }
        hasRow_ = rc == SQLITE_ROW;
        // An empty result finalizes the statement at once, so it holds no locks while the reader
        // lives on; the columns stay readable.
        if (!hasRow_)
            finish();
    }
    ~SqliteReader() override { finish(); }
    void release() override { finish(); }

    bool next(QVector<QVariant> &row) override
    {
        // Null after the last row, an error or release(). Testing it first also keeps conn_ from
        // being used after the connection has closed.
        if (!stmt_)
            return false;
        if (!hasRow_) {
            Connection::WaitScope wait(*conn_);
            const int rc = sqlite3_step(stmt_);
            if (rc == SQLITE_DONE) {
                finish();
                return false;
            }
            if (rc != SQLITE_ROW) {
                const DbError e = error(*conn_, sql_, u"Unable to fetch row"_s, rc);
                finish();
                throw e;
            }
        }
        // Marks the current row as used, so the next call steps on.
        hasRow_ = false;
        // SQLite's text and blob pointers last only until the next step, so all values are copied
        // out now.
        for (int i = 0; i < columns_.size(); ++i)
            row.emplace_back(value(i));
        rowDone();
        return true;
    }

private:
    // SQLite gives a type to each value rather than to the column, so it is asked for every cell;
    // one column may yield an integer in one row and a text in the next.
    QVariant value(int i)
    {
        const int type = sqlite3_column_type(stmt_, i);
        switch (type) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER: {
            const QVariant v(qlonglong(sqlite3_column_int64(stmt_, i)));
            return known_[i] ? stored(i, v) : v;
        }
        case SQLITE_FLOAT: {
            const QVariant v(sqlite3_column_double(stmt_, i));
            return known_[i] ? stored(i, v) : v;
        }
        case SQLITE_BLOB: {
            const QVariant v(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt_, i)), sqlite3_column_bytes(stmt_, i)));
            return known_[i] ? stored(i, v) : v;
        }
        default: {
            // The text must be fetched before its length: fetching may convert the value to UTF-8,
            // and the byte count has to be that of the converted form.
            const char *t = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, i));
            const int bytes = sqlite3_column_bytes(stmt_, i);
            return known_[i] ? storedText(i, t, bytes) : QVariant(QString::fromUtf8(t, bytes));
        }
        }
    }
    void bind(const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &v = values[i];
            // SQLite numbers parameters from 1, so values[0] goes to parameter 1.
            const int at = i + 1;
            // Tested before the type, so that a null carrying a type binds as NULL and not as 0 or
            // an empty text.
            if (v.isNull()) {
                sqlite3_bind_null(stmt_, at);
                continue;
            }
            switch (v.metaType().id()) {
            case QMetaType::Int:
            case QMetaType::Bool:
            case QMetaType::Short:
            case QMetaType::UShort:
                sqlite3_bind_int(stmt_, at, v.toInt());
                break;
            // Unsigned int goes the 64-bit way because a value such as 3000000000 does not fit the
            // 32-bit bind.
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
                sqlite3_bind_int64(stmt_, at, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                sqlite3_bind_double(stmt_, at, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the local
                // array ends with this case, before the statement runs.
                sqlite3_bind_blob(stmt_, at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            // Types without a case of their own, dates among them, are bound as the text
            // QVariant::toString gives.
            default: {
                const QByteArray t = v.toString().toUtf8();
                sqlite3_bind_text(stmt_, at, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
    }
    DbError error(const Connection &c, const QString &sql, const QString &what, int code) const
    {
        return c.statementError(QSqlError(what, QString::fromUtf8(sqlite3_errmsg(db_)), QSqlError::StatementError,
                                          QString::number(code)),
                                sql);
    }
    // May run more than once: the null test prevents a second finalize, and delisting an absent
    // reader does nothing.
    void finish()
    {
        if (stmt_) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
        }
        if (const std::shared_ptr<Pool> pool = pool_.lock())
            pool->delist(this);
    }

    // Weak: closing the connection ends the pool, which finalizes the statement first.
    std::weak_ptr<Pool> pool_;
    sqlite3 *db_ = nullptr;
    sqlite3_stmt *stmt_ = nullptr;
    bool hasRow_ = false;
    Connection *conn_ = nullptr;
    QString sql_;
};

// ---------------------------------------------------------------- PostgreSQL

// The types of PostgreSQL's catalogue, as the Qt driver maps them.
enum PgOid : Oid {
    BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, RegprocOid = 24, OidOid = 26, XidOid = 28,
    CidOid = 29, Float4Oid = 700, Float8Oid = 701, AbstimeOid = 702, ReltimeOid = 703, DateOid = 1082, TimeOid = 1083,
    TimestampOid = 1114, TimestampTzOid = 1184, NumericOid = 1700, TimeTzOid = 1266, BitOid = 1560, VarbitOid = 1562
};

// Numeric shares Double with the float types, so callers that must keep its digits check the Oid
// as well. Types not listed are treated as text.
int metaTypeOf(Oid t)
{
    switch (t) {
    case BoolOid:
        return QMetaType::Bool;
    case Int8Oid:
        return QMetaType::LongLong;
    case Int2Oid:
    case Int4Oid:
    case OidOid:
    case RegprocOid:
    case XidOid:
    case CidOid:
        return QMetaType::Int;
    case NumericOid:
    case Float4Oid:
    case Float8Oid:
        return QMetaType::Double;
    case AbstimeOid:
    case ReltimeOid:
    case DateOid:
        return QMetaType::QDate;
    case TimeOid:
    case TimeTzOid:
        return QMetaType::QTime;
    case TimestampOid:
    case TimestampTzOid:
        return QMetaType::QDateTime;
    case ByteaOid:
        return QMetaType::QByteArray;
    default:
        return QMetaType::QString;
    }
}

// A float8 text as the server writes it ("NaN" and "Infinity" included); 0 for anything else.
double floatOf(const char *t, int bytes)
{
    double v = 0;
    const char *end = t + bytes;
    // std::from_chars accepts a leading minus but no plus, so the plus is stepped over.
    if (bytes > 0 && (*t == '+'))
        ++t;
    // An empty text is reported as an error and gives 0, as does a number outside the range of
    // double.
    if (std::from_chars(t, end, v).ec != std::errc())
        return 0;
    return v;
}

// The length the Qt driver gives a column of a result.
int lengthOf(const PGresult *r, int i)
{
    constexpr int VarHeader = 4;
    // libpq reports a negative size for types of variable length; the type modifier then supplies
    // the declared length, if there is one.
    int len = PQfsize(r, i);
    const int mod = PQfmod(r, i);
    switch (PQftype(r, i)) {
    case TimestampOid:
    case TimestampTzOid:
        break;
    case NumericOid:
        if (mod != -1)
            len = mod >> 16;
        break;
    case BitOid:
    case VarbitOid:
        len = mod;
        break;
    default:
        // The modifier counts a 4-byte header: varchar(50) carries 54 and gives 50. Plain text has
        // -1 and stays -1, which first() turns into size 0.
        if (len == -1 && mod >= VarHeader)
            len = mod - VarHeader;
    }
    return len;
}

// Reads the rows of one statement in single-row mode: streamed over a side connection of the
// pool, or read to the end at once over the program's own connection (`borrowed`), whose driver
// must not see a statement of its own interleaved.
class PgReader : public Held {
public:
    PgReader(Connection &c, PGconn *pg, bool borrowed, const QString &sql, const SqlParams &params)
        : pool_(poolOf(c)), conn_(&c), sql_(sql), pg_(pg), borrowed_(borrowed)
    {
        pool_.lock()->enlist(this);
        // A throwing constructor does not run the destructor, so the outer catch calls end() to
        // delist the reader and return its connection.
        try {
            QStringList names;
            // The text and the arguments are kept as members so that send() can run a second time
            // without rebuilding them.
            text_ = Connection::positionalSql(sql, &names, true).toUtf8();
            setArguments(c.boundValues(names, params));
            try {
                send();
                first();
            } catch (const DbError &e) {
                if (!borrowed_ && PQstatus(pg_) == CONNECTION_BAD) {
                    // A side connection kept idle that the server or the network has ended since:
                    // a new one.
                    PQfinish(pg_);
                    pg_ = pool_.lock()->take();
                    // The original error goes on to the caller. pg_ is null by now, so end() does
                    // not touch the connection freed above.
                    if (!pg_)
                        throw;
                } else if ((e.isConflict() || e.isBusy()) && c.transactionDepth() == 0) {
                    // Outside a transaction nothing of the statement stays, so it can go again.
                    dbLog(u"%1（%2），语句已重新执行一次：%3"_s.arg(e.isBusy() ? u"数据库忙"_s : u"数据库冲突"_s,
                                                                   e.nativeCode(), sql.left(200)));
                } else {
                    // A failure on the borrowed connection that is not repeated here reaches
                    // open(), which may recover the connection and build a new reader.
                    throw;
                }
                // Outside the inner try, so a second failure is final and the statement is
                // repeated at most once.
                send();
                first();
            }
        } catch (...) {
            end();
            throw;
        }
    }
    ~PgReader() override { end(); }
    void release() override { end(); }

    // Hands out the row held in res_, then reads one ahead. An error in fetching the following row
    // is therefore thrown by the call that has just filled this one.
    bool next(QVector<QVariant> &row) override
    {
        if (!res_)
            return false;
        for (int i = 0; i < columns_.size(); ++i)
            row.emplace_back(value(i));
        rowDone();
        PQclear(res_);
        // Cleared before fetch(), which may call end(); a pointer left here would be freed twice.
        res_ = nullptr;
        fetch();
        return true;
    }

private:
    // The values in the server's text form; byte arrays go as they are.
    void setArguments(const QVariantList &values)
    {
        for (const QVariant &v : values) {
            nulls_.append(v.isNull());
            binary_.append(!v.isNull() && v.metaType().id() == QMetaType::QByteArray);
            if (v.isNull()) {
                // A placeholder that keeps the three lists in step; send() passes a null pointer
                // for it, which libpq takes as SQL NULL.
                args_.append(QByteArray());
                continue;
            }
            switch (v.metaType().id()) {
            case QMetaType::Bool:
                args_.append(v.toBool() ? "true" : "false");
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                // Seventeen significant digits bring any finite double back unchanged; 0.1 is sent
                // as 0.10000000000000001.
                args_.append(QByteArray::number(v.toDouble(), 'g', 17));
                break;
            case QMetaType::QByteArray:
                args_.append(v.toByteArray());
                break;
            default:
                args_.append(v.toString().toUtf8());
            }
        }
    }
    void send()
    {
        QList<const char *> values;
        QList<int> lengths, formats;
        for (int i = 0; i < args_.size(); ++i) {
            // The pointers refer into args_, which must not change until the query has been sent.
            values << (nulls_[i] ? nullptr : args_[i].constData());
            lengths << int(args_[i].size());
            formats << (binary_[i] ? 1 : 0);
        }
        // Without a type list the server infers the parameter types. The final 0 asks for results
        // in text form, which value() and raw() parse.
        if (!PQsendQueryParams(pg_, text_.constData(), int(args_.size()), nullptr, values.constData(), lengths.constData(),
                               formats.constData(), 0)) {
            const QString text = QString::fromUtf8(PQerrorMessage(pg_)).trimmed();
            throw conn_->statementError(QSqlError(u"Unable to send query"_s, text, QSqlError::ConnectionError), sql_);
        }
        // Must come after sending and before the first PQgetResult. Otherwise the rows would
        // arrive together as PGRES_TUPLES_OK, which first() and fetch() take for the end of the
        // rows.
        PQsetSingleRowMode(pg_);
    }
    // The first result: the columns, and the first row when there is one.
    void first()
    {
        PGresult *r = PQgetResult(pg_);
        const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK) {
            const QString text = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(pg_)).trimmed();
            const QString code = r ? QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
            PQclear(r);
            // libpq accepts no new command until the results of the old one are read to the end,
            // so the repeat in the constructor depends on this.
            drain();
            throw conn_->statementError(QSqlError(u"Unable to create query"_s, text, QSqlError::StatementError, code), sql_);
        }
        const int n = PQnfields(r);
        columns_.resize(n);
        types_.resize(n);
        for (int i = 0; i < n; ++i) {
            Column &c = columns_[i];
            c.name = QString::fromUtf8(PQfname(r, i));
            types_[i] = PQftype(r, i);
            c.kind = stored::kindFromMetaType(metaTypeOf(types_[i]), &c.known);
            const int len = lengthOf(r, i);
            c.size = len > 0 && len < 100000 ? len : 0;
            c.table = tableName(PQftable(r, i));
        }
        // In single-row mode each row has this status and a result without rows closes the set.
        // PGRES_TUPLES_OK at the start thus means an empty set, though it still describes the
        // columns.
        if (status == PGRES_SINGLE_TUPLE) {
            res_ = r;
        } else {
            PQclear(r);
            drain();
        }
    }
    // The name of a table by its number, kept by the pool. The stream's own connection is busy
    // sending the result, so the program's connection asks for it, as the Qt driver does; a read
    // over the program's connection names none, as the driver's forward-only reads do not.
    QString tableName(Oid table)
    {
        // InvalidOid marks a column that comes from no table, such as an expression.
        if (table == InvalidOid || borrowed_)
            return {};
        const std::shared_ptr<Pool> pool = pool_.lock();
        const auto it = pool->tables.constFind(table);
        if (it != pool->tables.cend())
            return *it;
        const QString name = conn_->scalar(u"select relname from pg_class where oid = :Oid"_s, {{u"Oid"_s, qlonglong(table)}})
                                 .toString();
        pool->tables.insert(table, name);
        return name;
    }
    void fetch()
    {
        PGresult *r = PQgetResult(pg_);
        // No further result counts as a normal end.
        const ExecStatusType status = r ? PQresultStatus(r) : PGRES_TUPLES_OK;
        if (status == PGRES_SINGLE_TUPLE) {
            res_ = r;
            return;
        }
        if (status == PGRES_TUPLES_OK) {
            PQclear(r);
            // Reading to the end leaves the connection idle, a condition for give() to keep it
            // instead of closing it.
            drain();
            end();
            return;
        }
        const QString text = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        const QString code = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        PQclear(r);
        drain();
        // Ends the reader before throwing, so a later next() returns false.
        end();
        throw conn_->statementError(QSqlError(u"Unable to fetch row"_s, text, QSqlError::StatementError, code), sql_);
    }
    void drain()
    {
        while (PGresult *r = PQgetResult(pg_))
            PQclear(r);
    }
    // Gives the side connection back; a stream left before its end is cancelled first.
    void end()
    {
        if (res_) {
            PQclear(res_);
            res_ = nullptr;
        }
        const std::shared_ptr<Pool> pool = pool_.lock();
        if (pool)
            pool->delist(this);
        if (!pg_)
            return;
        if (borrowed_) {
            // The rest is read and dropped: a cancel would end the program's transaction.
            drain();
        } else {
            // Either test shows a command still unfinished, for instance when the caller stops
            // reading after a few rows.
            if (PQisBusy(pg_) || PQtransactionStatus(pg_) == PQTRANS_ACTIVE) {
                if (PGcancel *cancel = PQgetCancel(pg_)) {
                    char buf[256];
                    PQcancel(cancel, buf, sizeof buf);
                    PQfreeCancel(cancel);
                }
                // The cancel is only a request; the remaining results, including the error it
                // causes, must still be read before the connection can be reused.
                drain();
            }
            // After the connection closed, its side connections go with it.
            if (pool)
                pool->give(pg_);
            else
                PQfinish(pg_);
        }
        pg_ = nullptr;
    }

    QVariant value(int i)
    {
        // A result in single-row mode holds one row, hence row index 0 here and below.
        if (PQgetisnull(res_, 0, i))
            return {};
        const char *t = PQgetvalue(res_, 0, i);
        const int bytes = PQgetlength(res_, 0, i);
        if (!known_[i])
            return raw(i, t, bytes);
        const Oid type = types_[i];
        // The server's text can be converted directly only where the column type matches the kind.
        // An integer column settled as String first goes through raw(), so that stored() sees the
        // value the Qt driver would give.
        if ((kinds_[i] == FieldKind::String && metaTypeOf(type) == QMetaType::QString)
            || (kinds_[i] == FieldKind::Decimal && type == NumericOid))
            return storedText(i, t, bytes);
        // Only the type without a time zone takes this path; a timestamptz needs the shift to
        // local time made in raw().
        if (kinds_[i] == FieldKind::DateTime && type == TimestampOid)
            return dates_.read(QString::fromLatin1(t, bytes));
        return stored(i, raw(i, t, bytes));
    }
    // The value as the Qt driver gives it.
    QVariant raw(int i, const char *t, int bytes) const
    {
        // A view without a copy, valid only while res_ is held; each branch builds its own value
        // from the bytes.
        const QByteArray text = QByteArray::fromRawData(t, bytes);
        const Oid type = types_[i];
        switch (metaTypeOf(type)) {
        case QMetaType::Bool:
            return QVariant(bool(t[0] == 't'));
        case QMetaType::Int:
            return QVariant(text.toInt());
        case QMetaType::LongLong:
            return QVariant(text.toLongLong());
        case QMetaType::Double:
            // Numeric stays text so that no digits are lost by way of a double.
            if (type == NumericOid)
                return QString::fromLatin1(text);
            return QVariant(floatOf(t, bytes));
        case QMetaType::QDate:
            return QVariant(QDate::fromString(QString::fromLatin1(text), Qt::ISODate));
        case QMetaType::QTime:
            return QVariant(QTime::fromString(QString::fromLatin1(text), Qt::ISODate));
        case QMetaType::QDateTime: {
            QString s = QString::fromLatin1(text);
            if (type == TimestampTzOid) {
                // "+08" as ISO wants it: "+08:00".
                if (s.size() > 3 && (s[s.size() - 3] == u'+' || s[s.size() - 3] == u'-'))
                    s += u":00"_s;
                return QVariant(QDateTime::fromString(s, Qt::ISODate).toLocalTime());
            }
            return QVariant(QDateTime::fromString(s, Qt::ISODate));
        }
        case QMetaType::QByteArray: {
            size_t n = 0;
            unsigned char *b = PQunescapeBytea(reinterpret_cast<const unsigned char *>(t), &n);
            QByteArray out(reinterpret_cast<const char *>(b), qsizetype(n));
            // libpq allocated this buffer, so libpq frees it, after out has copied its n bytes.
            PQfreemem(b);
            return out;
        }
        default:
            return QString::fromUtf8(t, bytes);
        }
    }

    std::weak_ptr<Pool> pool_;
    Connection *conn_;
    QString sql_;
    QByteArray text_;
    QList<QByteArray> args_;
    QList<bool> nulls_, binary_;
    PGconn *pg_;
    // When true, pg_ belongs to the Qt driver and is not closed or pooled here.
    bool borrowed_;
    // The row the next call will hand out; null means there are no more.
    PGresult *res_ = nullptr;
    QVector<Oid> types_;
};

} // namespace

std::unique_ptr<Reader> open(Connection &c, const QString &sql, const SqlParams &params, bool streamed)
{
    if (!c.isOpen())
        throw DbError(DbError::Kind::NotOpen, u"数据库未连接"_s);
    c.beforeStatement(true);
    if (directOn && c.backend() == Backend::SQLite)
        return std::make_unique<SqliteReader>(c, sql, params);
    // Inside a transaction the rows must be read where its changes are seen.
    if (directOn && c.backend() == Backend::PostgreSQL) {
        // A streamed read inside a transaction skips both branches and goes to the Qt driver on
        // the program's connection.
        if (streamed && !c.inTransaction()) {
            // Without a side connection the read falls through to the Qt driver.
            if (PGconn *pg = poolOf(c)->take())
                return std::make_unique<PgReader>(c, pg, false, sql, params);
        } else if (!streamed) {
            // The program's connection, where its driver has no result of its own open. Its
            // handle is asked for each time: a lost connection opened again has a new one.
            for (int attempt = 0;; ++attempt) {
                PGconn *pg = c.pgHandle();
                const PGTransactionStatusType status = pg ? PQtransactionStatus(pg) : PQTRANS_UNKNOWN;
                // A connection busy with a command or in a failed transaction is left to the Qt
                // driver.
                if (!pg || PQstatus(pg) != CONNECTION_OK || (status != PQTRANS_IDLE && status != PQTRANS_INTRANS))
                    break;
                try {
                    return std::make_unique<PgReader>(c, pg, true, sql, params);
                } catch (const DbError &) {
                    // One recovery at most: a second failure is thrown, as is a first one that
                    // recoverAfterFailure turns down.
                    if (attempt > 0 || !c.recoverAfterFailure(true, sql))
                        throw;
                }
            }
        }
    }
    // The Qt driver's streamed PostgreSQL result is dropped when another statement runs, so a
    // streamed read there holds the whole result.
    return std::make_unique<QtReader>(c.run(sql, params, !(streamed && c.backend() == Backend::PostgreSQL)), c.backend());
}

} // namespace mv::rows
