#include "Baselines.h"

#include "LedgerGenerator.h"
#include "platform/db/DbError.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridFooter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QSqlDriver>
#include <QStringList>
#include <bit>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

// Every value read is folded in here, so that no read can be left out by the compiler.
volatile quint64 sink = 0;

void fold(const void *data, qsizetype size)
{
    const auto *p = static_cast<const unsigned char *>(data);
    sink = sink + quint64(size) + (size > 0 ? p[0] : 0);
}

double elapsedMs(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// ---------------------------------------------------------------- sqlite3

void readSqliteRow(sqlite3_stmt *s)
{
    const int n = sqlite3_column_count(s);
    for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(s, i)) {
        case SQLITE_INTEGER:
            sink = sink + quint64(sqlite3_column_int64(s, i));
            break;
        case SQLITE_FLOAT:
            // Its bits: a negative or huge figure has no unsigned value.
            sink = sink + std::bit_cast<quint64>(sqlite3_column_double(s, i));
            break;
        case SQLITE_TEXT:
            fold(sqlite3_column_text(s, i), sqlite3_column_bytes(s, i));
            break;
        case SQLITE_BLOB:
            fold(sqlite3_column_blob(s, i), sqlite3_column_bytes(s, i));
            break;
        default:
            break;
        }
    }
}

std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> prepareSqlite(sqlite3 *db, const QString &sql,
                                                                    const mv::SqlParams &params)
{
    sqlite3_stmt *raw = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> s(raw, &sqlite3_finalize);
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const int index = sqlite3_bind_parameter_index(raw, (u':' + it.key()).toUtf8().constData());
        if (index == 0)
            continue;
        const QVariant &v = it.value();
        if (v.isNull()) {
            sqlite3_bind_null(raw, index);
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(raw, index, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
            sqlite3_bind_double(raw, index, v.toDouble());
        } else {
            const QByteArray value = v.toString().toUtf8();
            sqlite3_bind_text(raw, index, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        }
    }
    return s;
}

// Prepares, binds and steps: to the first row when `all` is false, else to the end.
qint64 stepSqlite(sqlite3 *db, const QString &sql, const mv::SqlParams &params, bool all)
{
    const auto s = prepareSqlite(db, sql, params);
    qint64 rows = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        readSqliteRow(s.get());
        ++rows;
        if (!all)
            return rows;
    }
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
    return rows;
}

// ---------------------------------------------------------------- libpq

// "$1, $2..." in place of the named parameters, and their values as text in that order.
struct PqStatement {
    QByteArray sql;
    QList<QByteArray> values;
    QList<bool> nulls;
};

PqStatement pqStatement(const QString &sql, const mv::SqlParams &params)
{
    QStringList names;
    const QString marked = mv::Connection::positionalSql(sql, &names);
    QString out;
    int n = 0;
    QChar quote;
    for (const QChar ch : marked) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == u'\'' || ch == u'"') {
            quote = ch;
        } else if (ch == u'?') {
            out += u'$' + QString::number(++n);
            continue;
        }
        out += ch;
    }
    PqStatement st;
    st.sql = out.toUtf8();
    for (const QString &name : std::as_const(names)) {
        const QVariant v = params.value(name);
        st.nulls << v.isNull();
        st.values << v.toString().toUtf8();
    }
    return st;
}

struct PqConnection {
    PGconn *conn = nullptr;
    QString database;
    ~PqConnection() { PQfinish(conn); }
};

PqConnection kept;

// One libpq connection to the database `c` is on, kept while it stays the same database.
PGconn *pqConnection(mv::Connection &c)
{
    const mv::ConnectionParams &p = c.params();
    if (kept.conn && kept.database == p.database && PQstatus(kept.conn) == CONNECTION_OK)
        return kept.conn;
    PQfinish(kept.conn);
    const QByteArray host = p.host.toUtf8(), port = QByteArray::number(p.port), user = p.user.toUtf8(),
                     db = p.database.toUtf8(), password = p.password.toUtf8();
    // The session settings the program's connections use (jit off), so that the statement runs
    // as the window's does.
    const char *keys[] = {"host", "port", "user", "dbname", "options", password.isEmpty() ? nullptr : "password", nullptr};
    const char *values[] = {host.constData(), port.constData(), user.constData(), db.constData(),
                            "-c jit=off", password.constData(), nullptr};
    kept.conn = PQconnectdbParams(keys, values, 0);
    kept.database = p.database;
    if (PQstatus(kept.conn) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(kept.conn));
    return kept.conn;
}

void readPqRows(const PGresult *r)
{
    const int rows = PQntuples(r);
    const int cols = PQnfields(r);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            if (!PQgetisnull(r, row, col))
                fold(PQgetvalue(r, row, col), PQgetlength(r, row, col));
}

std::pair<QList<const char *>, int> pqValues(const PqStatement &st)
{
    QList<const char *> values;
    for (qsizetype i = 0; i < st.values.size(); ++i)
        values << (st.nulls[i] ? nullptr : st.values[i].constData());
    return {values, int(values.size())};
}

// In single-row mode: the time to the first row and the time to the last.
std::pair<double, double> pqSingleRows(PGconn *conn, const PqStatement &st)
{
    const auto [values, n] = pqValues(st);
    QElapsedTimer t;
    t.start();
    if (!PQsendQueryParams(conn, st.sql.constData(), n, nullptr, values.constData(), nullptr, nullptr, 0)
        || !PQsetSingleRowMode(conn))
        throw std::runtime_error(PQerrorMessage(conn));
    double first = -1;
    bool failed = false;
    while (PGresult *r = PQgetResult(conn)) {
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
            readPqRows(r);
            if (first < 0)
                first = elapsedMs(t);
        } else {
            failed = true;
        }
        PQclear(r);
    }
    if (failed)
        throw std::runtime_error(PQerrorMessage(conn));
    return {first, elapsedMs(t)};
}

qint64 pqAllRows(PGconn *conn, const PqStatement &st)
{
    const auto [values, n] = pqValues(st);
    PGresult *r = PQexecParams(conn, st.sql.constData(), n, nullptr, values.constData(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        const std::string why = PQerrorMessage(conn);
        PQclear(r);
        throw std::runtime_error(why);
    }
    readPqRows(r);
    const qint64 rows = PQntuples(r);
    PQclear(r);
    return rows;
}

} // namespace

sqlite3 *sqliteHandle(mv::Connection &c)
{
    if (c.backend() != mv::Backend::SQLite)
        return nullptr;
    const QVariant h = c.database().driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(h.data());
    return nullptr;
}

void closeCLibrary()
{
    PQfinish(kept.conn);
    kept.conn = nullptr;
}

CRead readWithCLibrary(mv::Connection &c, const QString &sql, const mv::SqlParams &params, int repeat)
{
    CRead out;
    try {
        if (sqlite3 *db = sqliteHandle(c)) {
            out.firstRowMs = bestOf(repeat, [&] { stepSqlite(db, sql, params, false); });
            out.allRowsWay = "sqlite3_step";
            out.allRowsMs = bestOf(repeat, [&] { out.rows = stepSqlite(db, sql, params, true); });
        } else if (c.backend() == mv::Backend::PostgreSQL) {
            PGconn *conn = pqConnection(c);
            const PqStatement st = pqStatement(sql, params);
            out.firstRowMs = 1e300;
            double streamed = 1e300;
            for (int i = 0; i < repeat; ++i) {
                const auto [first, last] = pqSingleRows(conn, st);
                out.firstRowMs = std::min(out.firstRowMs, first);
                streamed = std::min(streamed, last);
            }
            // The whole result at once or row by row, whichever libpq reads faster here.
            const double whole = bestOf(repeat, [&] { out.rows = pqAllRows(conn, st); });
            out.allRowsMs = std::min(whole, streamed);
            out.allRowsWay = whole <= streamed ? "PQexecParams" : "single-row mode";
        }
    } catch (const std::runtime_error &e) {
        throw mv::DbError(mv::DbError::Kind::Other, QString::fromUtf8(e.what()), {});
    }
    return out;
}

namespace {

// Watches a window as the user sees it: the first paint of the grid's rows, every paint of them,
// the paint of its footer once every row is there, and the longest turn of the event loop (the
// gap between two ticks of a zero-interval timer) from the first rows painted on, with and without
// the turn that painted them.
class ScreenWatch : public QObject {
public:
    ScreenWatch(QAbstractItemView *view, QWidget *footer, qint64 expectedRows, const std::function<bool()> &footerReady)
        : view_(view), footer_(footer), expected_(expectedRows), footerReady_(footerReady)
    {
        view->viewport()->installEventFilter(this);
        if (footer)
            footer->installEventFilter(this);
        clock_.start();
        ticks_.setInterval(0);
        QObject::connect(&ticks_, &QTimer::timeout, this, [this] { tick(); });
    }
    // Runs the event loop until the footer is painted over every row, or `giveUpMs` have passed.
    WindowTimes run(const QElapsedTimer &sinceCommand, qint64 giveUpMs)
    {
        since_ = &sinceCommand;
        ticks_.start();
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, &loop_, &QEventLoop::quit);
        giveUp.start(int(std::max<qint64>(1, giveUpMs - sinceCommand.elapsed())));
        loop_.exec();
        ticks_.stop();
        out_.rows = rows();
        return out_;
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Paint)
            return false;
        if (o == view_->viewport() && rows() > 0) {
            ++out_.paints;
            if (out_.firstRowsMs < 0)
                out_.firstRowsMs = elapsedMs(*since_);
        } else if (o == footer_ && out_.firstRowsMs >= 0 && rows() >= expected_ && footerReady_()) {
            footerPainted_ = true; // timed at the next tick, once the paint is done
        }
        return false;
    }

private:
    qint64 rows() const { return view_->model() ? view_->model()->rowCount() : 0; }
    void tick()
    {
        const double now = clock_.nsecsElapsed() / 1e6;
        if (out_.firstRowsMs >= 0 && lastTick_ >= 0) {
            out_.longestTurnMs = std::max(out_.longestTurnMs, now - lastTick_);
            // The turn that painted the first rows ends the wait for them.
            if (afterFirstPaint_)
                out_.longestReadingTurnMs = std::max(out_.longestReadingTurnMs, now - lastTick_);
            afterFirstPaint_ = true;
        }
        lastTick_ = now;
        if (footerPainted_ && out_.wholeMs < 0) {
            out_.wholeMs = elapsedMs(*since_);
            loop_.quit();
        }
    }

    QAbstractItemView *view_;
    QWidget *footer_;
    qint64 expected_;
    std::function<bool()> footerReady_;
    const QElapsedTimer *since_ = nullptr;
    QElapsedTimer clock_;
    QTimer ticks_;
    QEventLoop loop_;
    double lastTick_ = -1;
    bool footerPainted_ = false;
    bool afterFirstPaint_ = false;
    WindowTimes out_;
};

} // namespace

WindowTimes timeWindow(const std::function<void()> &command, const std::function<QAbstractItemView *()> &grid,
                       qint64 expectedRows, const std::function<bool()> &footerReady)
{
    constexpr qint64 GiveUpMs = 600000;
    QElapsedTimer t;
    t.start();
    command();
    QAbstractItemView *view = grid();
    // The grid reads on by itself; the benchmark only lets the event loop run, as a user waits.
    if (!view->isVisible())
        view->window()->show();
    auto *dataGrid = qobject_cast<mv::DataGrid *>(view);
    ScreenWatch watch(view, dataGrid ? static_cast<QWidget *>(dataGrid->footer()) : nullptr, expectedRows, footerReady);
    WindowTimes out = watch.run(t, GiveUpMs);
    if (out.rows < expectedRows)
        out.wholeMs = -1;
    return out;
}

WindowTimes bestWindow(int repeat, const std::function<void()> &command,
                       const std::function<QAbstractItemView *()> &grid, qint64 expectedRows,
                       const std::function<bool()> &footerReady, const std::function<void()> &close)
{
    WindowTimes best;
    for (int i = 0; i < repeat; ++i) {
        const WindowTimes w = timeWindow(command, grid, expectedRows, footerReady);
        close();
        if (w.firstRowsMs < 0 || w.wholeMs < 0)
            return w;
        if (best.firstRowsMs < 0 || w.firstRowsMs < best.firstRowsMs)
            best.firstRowsMs = w.firstRowsMs;
        if (best.wholeMs < 0 || w.wholeMs < best.wholeMs) {
            best.wholeMs = w.wholeMs;
            best.paints = w.paints;
        }
        best.longestTurnMs = std::max(best.longestTurnMs, w.longestTurnMs);
        best.longestReadingTurnMs = std::max(best.longestReadingTurnMs, w.longestReadingTurnMs);
        best.rows = w.rows;
    }
    return best;
}

Memory memory()
{
    QFile f(u"/proc/self/status"_s);
    Memory m;
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 2 && parts[0] == "VmHWM:")
                m.peakMb = parts[1].toDouble() / 1024;
            if (parts.size() >= 2 && parts[0] == "VmRSS:")
                m.rssMb = parts[1].toDouble() / 1024;
        }
    }
    return m;
}

} // namespace bench
