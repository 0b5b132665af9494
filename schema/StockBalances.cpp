#include "StockBalances.h"

#include "platform/db/SqlScript.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlDriver>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

static void initSchemaResource()
{
    Q_INIT_RESOURCE(schema);
}

namespace mv {

namespace {

const QString BeginMark = u"-- Stock balances: begin"_s;
const QString EndMark = u"-- Stock balances: end"_s;

// SQLite trigger bodies hold semicolons of their own: the library splits the script itself.
void runSqliteScript(Connection &c, const QString &script)
{
    const QVariant h = c.database().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw DbError(DbError::Kind::Other, u"SQLite handle unavailable"_s);
    sqlite3 *handle = *static_cast<sqlite3 *const *>(h.data());
    char *error = nullptr;
    if (sqlite3_exec(handle, script.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString text = QString::fromUtf8(error ? error : sqlite3_errmsg(handle));
        sqlite3_free(error);
        throw DbError(DbError::Kind::Other, u"无法建立库存余额：%1"_s.arg(text));
    }
}

} // namespace

QString stockBalanceScript(Backend backend)
{
    initSchemaResource();
    QFile f(backend == Backend::PostgreSQL ? u":/schema/postgresql.sql"_s : u":/schema/sqlite.sql"_s);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::Other, u"无法读取数据库定义：%1"_s.arg(f.fileName()));
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype from = text.indexOf(BeginMark);
    const qsizetype to = text.indexOf(EndMark, from);
    if (from < 0 || to < 0)
        throw DbError(DbError::Kind::Other, u"数据库定义中没有库存余额部分：%1"_s.arg(f.fileName()));
    return text.mid(from, to - from);
}

bool hasStockBalances(Connection &c)
{
    if (c.backend() == Backend::PostgreSQL)
        return !c.scalar(u"select to_regclass('bal_stockpileproduct')"_s).isNull();
    // Balances of integer millionths alone (before the millionths were kept apart) are replaced.
    return c.scalar(u"select 1 from pragma_table_info('bal_StockpileProduct') where name = 'WareHousingAmountMicro'"_s).isValid();
}

bool ensureStockBalances(Connection &c)
{
    if (hasStockBalances(c))
        return false;
    const QString script = stockBalanceScript(c.backend());
    if (c.backend() == Backend::PostgreSQL) {
        Transaction t(c, u"库存余额"_s);
        for (const QString &statement : splitSqlScript(script))
            c.execRaw(statement);
        t.commit();
        return true;
    }
    // The fill sorts every line by its item and writes the balances in one transaction: with the
    // sorts in memory and a page cache that holds what it writes, a million lines take seconds
    // instead of a minute of spilling pages.
    const QString cacheSize = c.scalar(u"PRAGMA cache_size"_s).toString();
    const QString tempStore = c.scalar(u"PRAGMA temp_store"_s).toString();
    const auto restore = [&] {
        c.execRaw(u"PRAGMA cache_size = "_s + QString::number(cacheSize.toInt()));
        c.execRaw(u"PRAGMA temp_store = "_s + QString::number(tempStore.toInt()));
    };
    c.execRaw(u"PRAGMA cache_size = -65536"_s);
    c.execRaw(u"PRAGMA temp_store = MEMORY"_s);
    try {
        Transaction t(c, u"库存余额"_s);
        if (c.scalar(u"select 1 from sqlite_master where name = 'bal_StockpileProduct'"_s).isValid())
            dropStockBalances(c);
        runSqliteScript(c, script);
        t.commit();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return true;
}

void dropStockBalances(Connection &c)
{
    Transaction t(c);
    QStringList drops;
    {
        QSqlQuery q = c.backend() == Backend::PostgreSQL
                          ? c.run(u"select 'FUNCTION', proname || '() CASCADE' from pg_proc where proname like 'bal\\_%'"
                                  " union all select 'TABLE', tablename || ' CASCADE' from pg_tables"
                                  " where schemaname = 'public' and tablename like 'bal\\_%'"_s)
                          : c.run(u"select upper(type), name from sqlite_master where type in ('trigger', 'table', 'view')"
                                  " and (name like 'bal\\_%' escape '\\' or name like 'view\\_Stockpile%' escape '\\'"
                                  " or name like 'view\\_Delivery%' escape '\\')"_s);
        while (q.next())
            drops << u"DROP "_s + q.value(0).toString() + u" IF EXISTS "_s + q.value(1).toString();
    }
    for (const QString &d : std::as_const(drops))
        c.execRaw(d);
    t.commit();
}

} // namespace mv
