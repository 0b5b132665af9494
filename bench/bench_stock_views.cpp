// Fills a database with a realistic ledger and times a full read of the two stock views against a
// plain scan that sums ProductAmount over the same line tables (read and summed by the program),
// and against the database's own SUM over those tables.
//
//   marvesta_bench [--backend sqlite|postgresql|both] [--lines 100000,1000000] [--repeat 3]
//
// Databases as LedgerGenerator.h describes them.
#include "LedgerGenerator.h"

#include "platform/db/Decimal.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>

using namespace Qt::StringLiterals;
using bench::bestOf;
using bench::readAll;

namespace {

void measure(mv::Connection &c, const char *name, int lines, int repeat)
{
    std::printf("\n%s, %d voucher lines\n", name, lines);
    struct Case {
        const char *view;
        const char *tables[3];
    } cases[] = {{"view_StockpileProductInfo", {"sal_tWareHousingProduct", "sal_tDeliveryProduct", "sal_tRetreatLibraryProduct"}},
                 {"view_StockpileFactoryChengPin",
                  {"sal_tChengPinWareHousingProduct", "sal_tChengPinDeliveryProduct", "sal_tChengPinRetreatLibraryProduct"}}};
    for (const Case &k : cases) {
        qint64 rows = 0;
        const double view = bestOf(repeat, [&] { rows = readAll(c, u"select * from "_s + QString::fromLatin1(k.view)); });
        // The program's own scan: every line's quantity read and summed exactly.
        const double scan = bestOf(repeat, [&] {
            mv::Decimal total;
            for (const char *t : k.tables) {
                QSqlQuery qy = c.run(u"select ProductAmount from "_s + QString::fromLatin1(t));
                while (qy.next())
                    total += mv::Decimal::fromVariant(qy.value(0));
            }
        });
        // The database's own aggregate over the same tables.
        const double sum = bestOf(repeat, [&] {
            for (const char *t : k.tables)
                readAll(c, u"select sum(ProductAmount) from "_s + QString::fromLatin1(t));
        });
        std::printf("  %-30s %8lld rows | view %8.1f ms | scan %8.1f ms, ratio %5.2f | SQL sum %7.1f ms, ratio %6.2f\n",
                    k.view, rows, view, scan, scan > 0 ? view / scan : 0.0, sum, sum > 0 ? view / sum : 0.0);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(app.arguments());
    mv::Connection c(u"bench"_s);
    return bench::runOnDatabases(options, c, [&](mv::Connection &db, const char *name, int lines) {
        measure(db, name, lines, options.repeat);
    });
}
