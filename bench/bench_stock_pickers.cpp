// Times the opening of each stock and delivery picker over one warehouse or party of a generated
// ledger (window made, category tree loaded, first category listed, window shown) against the
// bare statement of that first list: read through the C library (sqlite3, libpq), every column of
// every row, and, as before, read row by row through the Qt driver.
//
//   marvesta_bench_pickers [--backend sqlite|postgresql|both] [--lines 100000,1000000] [--repeat 3]
//
// Databases as LedgerGenerator.h describes them; runs offscreen unless QT_QPA_PLATFORM says
// otherwise.
#include "Baselines.h"
#include "LedgerGenerator.h"

#include "platform/db/DataSet.h"
#include "platform/widgets/DialogRunner.h"
#include "stock/Choose_DeliveryChengPin_Frm.h"
#include "stock/Choose_DeliveryProduct_Frm.h"
#include "stock/Choose_StockpileChengPinInfo_Frm.h"
#include "stock/Choose_StockpileProductInfo_Frm.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

struct Case {
    const char *name;
    StockChooseKind kind;
    TChosenStockRows (*choose)(const QString &);
    QString scope;
};

// The first list's statement and parameters, as the picker builds them when it opens.
std::pair<QString, mv::SqlParams> firstList(const Case &k, int *rows)
{
    TChosenStockRows chosen;
    auto *form = new TChoose_Stock_Base_Form(k.kind, k.scope, chosen);
    form->InitCatalogTree();
    const auto out = std::pair{form->DS_ProductInfo->sql(), form->DS_ProductInfo->params()};
    *rows = form->DS_ProductInfo->recordCount();
    delete form;
    return out;
}

void measure(mv::Connection &c, const char *backend, int lines, int repeat)
{
    std::printf("\n%s, %d voucher lines\n", backend, lines);
    const Case cases[] = {
        {"stock raw materials", StockChooseKind::StockpileProducts, &ChooseStockpileProducts, bench::key("W", 0)},
        {"issued raw materials", StockChooseKind::DeliveredProducts, &ChooseDeliveredProducts, bench::key("D", 0)},
        {"stock machines", StockChooseKind::StockpileChengPin, &ChooseStockpileChengPin, bench::key("W", 0)},
        {"delivered machines", StockChooseKind::DeliveredChengPin, &ChooseDeliveredChengPin, bench::key("C", 0)},
    };
    for (const Case &k : cases) {
        int rows = 0;
        const auto [sql, params] = firstList(k, &rows);
        const double bare = bench::bestOf(repeat, [&] { bench::readAll(c, sql, params); });
        const bench::CRead cr = bench::readWithCLibrary(c, sql, params, repeat);
        double open = 1e300;
        for (int i = 0; i < repeat; ++i) {
            QElapsedTimer t;
            double shown = 0;
            mv::DialogRunner::push([&](QDialog *d) {
                shown = t.nsecsElapsed() / 1e6;
                d->reject();
            });
            t.start();
            k.choose(k.scope);
            open = std::min(open, shown);
        }
        std::printf("  %-22s %7d rows | C library list %7.1f ms (%s) | Qt driver list %7.1f ms | picker open %7.1f ms"
                    " | %5.2fx C, %5.2fx Qt\n",
                    k.name, rows, cr.allRowsMs, cr.allRowsWay, bare, open, open / cr.allRowsMs, open / bare);
        std::fflush(stdout);
    }
}

} // namespace

const char Usage[] = "usage: marvesta_bench_pickers [--backend sqlite|postgresql|both] [--lines 100000,1000000] [--repeat 3]\n";

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(app.arguments(), Usage);
    mv::DialogRunner::setScripted(true);
    return bench::runOnDatabases(options, mv::ConnectMain(), [&](mv::Connection &c, const char *name, int lines) {
        measure(c, name, lines, options.repeat);
    });
}
