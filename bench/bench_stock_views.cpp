// Fills a database with a realistic ledger and times a full read of each stock and delivery view
// against the transfer limit: the same rows read, through the same client path, from a plain
// table that already holds them. Then the stock of one item in one warehouse (one machine, one
// party) against the full read, the fill of the balances from every line, as when a database
// made before them is opened, and the comparison with the shipped schema that every start makes.
//
//   marvesta_bench [--backend sqlite|postgresql|both] [--lines 100000,1000000] [--repeat 3]
//
// Databases as LedgerGenerator.h describes them.
#include "LedgerGenerator.h"

#include "schema/SchemaUpdate.h"
#include "schema/StockBalances.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

using namespace Qt::StringLiterals;
using bench::bestOf;
using bench::readAll;

namespace {

struct Case {
    const char *view;
    const char *keys; // the columns that pick one row
};

const Case cases[] = {
    {"view_StockpileProductInfo", "ProductInfoKeyID,WareHouseKeyID"},
    {"view_StockpileFactoryChengPin", "ChengPinInfoKeyID,WareHouseKeyID,FactoryNumber"},
    {"view_StockpileChengPinInfo", "ChengPinInfoKeyID,WareHouseKeyID"},
    {"view_DeliveryProduct", "ProductInfoKeyID,CustomerKeyID"},
    {"view_DeliveryChengPin", "ChengPinInfoKeyID,CustomerKeyID,FactoryNumber"},
};

void measure(mv::Connection &c, const char *name, int lines, int repeat)
{
    std::printf("\n%s, %d voucher lines\n", name, lines);
    for (const Case &k : cases) {
        const QString view = QString::fromLatin1(k.view);
        qint64 rows = 0;
        const double full = bestOf(repeat, [&] { rows = readAll(c, u"select * from "_s + view); });

        // The transfer limit: the view's rows as a table of their own.
        const QString copy = u"bench_copy"_s;
        c.execRaw(u"drop table if exists "_s + copy);
        c.execRaw(u"create table "_s + copy + u" as select * from "_s + view);
        const double transfer = bestOf(repeat, [&] { readAll(c, u"select * from "_s + copy); });
        c.execRaw(u"drop table "_s + copy);

        // One row by its keys: the row in the middle of the view.
        const QStringList keys = QString::fromLatin1(k.keys).split(u',');
        mv::SqlParams params;
        {
            QSqlQuery q = c.run(u"select "_s + keys.join(u", "_s) + u" from "_s + view + u" where "_s + keys.first()
                                + u" is not null and "_s + keys.value(1) + u" is not null order by "_s + keys.join(u", "_s)
                                + u" LIMIT 1 OFFSET "_s + QString::number(rows / 2));
            if (q.next())
                for (int i = 0; i < keys.size(); ++i)
                    params.insert(keys[i], q.value(i));
        }
        QStringList where;
        for (const QString &key : keys)
            where << u"("_s + key + u" = :"_s + key + u")"_s;
        const QString oneSql = u"select * from "_s + view + u" where "_s + where.join(u" AND "_s);
        qint64 found = 0;
        const double one = bestOf(repeat * 20, [&] { found = readAll(c, oneSql, params); });
        std::printf("  %-30s %8lld rows | view %8.1f ms | transfer %8.1f ms, ratio %5.2f | one row (%lld) %7.3f ms, 1/%.0f of the view\n",
                    k.view, rows, full, transfer, transfer > 0 ? full / transfer : 0.0, found, one, one > 0 ? full / one : 0.0);
    }

    // The fill, as the opening of an older database makes it.
    mv::dropStockBalances(c);
    QElapsedTimer t;
    t.start();
    mv::ensureStockBalances(c);
    std::printf("  balances filled from %d lines in %.0f ms\n", lines, t.nsecsElapsed() / 1e6);
    // What every start then pays: the comparison with the shipped schema that finds nothing.
    const double check = bestOf(repeat, [&] { mv::planSchemaUpdate(c); });
    std::printf("  comparison with the shipped schema, nothing to bring: %.1f ms\n", check);
    std::fflush(stdout);
}

} // namespace

const char Usage[] = "usage: marvesta_bench [--backend sqlite|postgresql|both] [--lines 100000,1000000] [--repeat 3]\n";

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(app.arguments(), Usage);
    mv::Connection c(u"bench"_s);
    return bench::runOnDatabases(options, c, [&](mv::Connection &db, const char *name, int lines) {
        measure(db, name, lines, options.repeat);
    });
}
