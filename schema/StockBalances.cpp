/*
 * Detects, adds and removes the stock balance tables. Adding goes through the general schema plan,
 * while removal finds the objects by name prefix in the database's own catalogue.
 */
#include "StockBalances.h"

#include "SchemaUpdate.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace mv {

bool hasStockBalances(Connection &c)
{
    // to_regclass gives null for a missing table instead of raising an error.
    if (c.backend() == Backend::PostgreSQL)
        return !c.scalar(u"select to_regclass('bal_stockpileproduct')"_s).isNull();
    // Balances of integer millionths alone (before the millionths were kept apart) are replaced.
    return c.scalar(u"select 1 from pragma_table_info('bal_StockpileProduct') where name = 'WareHousingAmountMicro'"_s).isValid();
}

bool ensureStockBalances(Connection &c)
{
    // A plan that fills nothing is left unapplied, whatever else it holds; one that fills is
    // applied whole.
    const SchemaPlan plan = planSchemaUpdate(c);
    if (!plan.fills())
        return false;
    applySchemaUpdate(c, plan);
    return true;
}

void dropStockBalances(Connection &c)
{
    Transaction t(c);
    QStringList drops;
    {
        // CASCADE takes triggers along with their functions and views with their tables; SQLite
        // has no such clause, so its query lists them too.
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
    // Runs after the query's scope has closed, since SQLite refuses to drop tables while a select
    // is still open.
    for (const QString &d : std::as_const(drops))
        c.execRaw(d);
    t.commit();
}

} // namespace mv
