// Times the raw-material stock-in ledger (原材料入库) over a growing voucher list: its command run
// and its list page chosen, the event loop running as the user waits, until the list grid has
// painted its first rows and until it has painted its footer over the whole list (with the longest
// turn of the event loop meanwhile), against the window's own list statement, with its ORDER BY, read
// through the C library (sqlite3, libpq): time to its first row and to every column of every row.
// The same statement read through the Qt driver and read into the data layer are timed as well;
// and the next voucher number of a month with vouchers and of a month without, which should not
// grow with the list.
//
// Last, 50 lines are added to a stored voucher as the add command does, in one AddDetailLines of
// the chosen items, counting the statements sent (SQLite, through its trace hook) and the time per line.
//
//   marvesta_bench_ledgers [--backend sqlite|postgresql|both] [--vouchers 1000,10000,100000] [--repeat 3]
#include "Baselines.h"
#include "LedgerGenerator.h"
#include "app/Commands.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "stock/StockWindows.h"
#include "stock/TaiZhang_PeiJianRuKu_Frm.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTabWidget>
#include <cstdio>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace bench;

namespace {

constexpr int PerMonth = 400;

QString q(const QString &s) { return mv::Connection::quoteText(s); }

// Raw-material stock-in vouchers `from` to `to` - 1, PerMonth a month from the current month back.
void addVouchers(mv::Connection &c, int from, int to)
{
    mv::Transaction t(c);
    BatchInsert h(c, u"insert into sal_tWareHousingManage (WareHousingManageKeyID, WareHousingNumber, WareHousingDate, "
                     "WareHousingTypeName, SupplierName, WareHouseKeyID, WareHouseName, InvoiceNumber, TransactorName, "
                     "Remark, Sequence)"_s);
    const QDate now = QDate::currentDate();
    for (int v = from; v < to; ++v) {
        const QDate month = QDate(now.year(), now.month(), 1).addMonths(-(v / PerMonth));
        const QDate day = month.addDays((v % PerMonth) * month.daysInMonth() / PerMonth);
        const QString date = q(day.toString(u"yyyy-MM-dd"_s) + u" 00:00:00"_s);
        h.add({q(key("PJRK", v)), q(u"PJRK-%1-%2"_s.arg(month.toString(u"yyyy-MM"_s)).arg(v % PerMonth + 1, 3, 10, QChar(u'0'))),
               c.backend() == mv::Backend::PostgreSQL ? u"timestamp "_s + date : date, q(u"采购"_s),
               q(u"供应商%1"_s.arg(v % 50)), q(key("W", v % Warehouses)), q(u"仓库%1"_s.arg(v % Warehouses)), q(u"FP%1"_s.arg(v)), q(u"张三"_s),
               q(u"备注"_s), QString::number(v + 1)});
    }
    h.flush();
    t.commit();
    c.execRaw(u"analyze"_s);
}

void measure(mv::Connection &c, const char *name, int vouchers, int repeat)
{
    auto &global = TaiZhang_PeiJianRuKu_Form;
    const auto open = [&] {
        FindCommandOpener(u"BarBt_PeiJianRuKu"_s)();
        global->RzPageControl_Content->setCurrentWidget(global->TS_Browse);
    };
    const auto close = [&] {
        delete global.get();
        global = nullptr;
    };
    const auto grid = [&]() -> QAbstractItemView * { return global->DBG_Edit; };
    const auto footer = [&] {
        const QList<mv::GridColumn> columns = global->DBG_Edit->columns();
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].footer != mv::GridColumn::Footer::None && global->DBG_Edit->footerText(i).isEmpty())
                return false;
        return true;
    };
    // The list statement the window runs, as it runs it.
    open();
    const QString sql = global->DSet_Edit->sql();
    const mv::SqlParams params = global->DSet_Edit->params();
    close();
    const CRead cr = readWithCLibrary(c, sql, params, repeat);
    const double qt = bestOf(repeat, [&] { readAll(c, sql, params); });
    const double dataset = bestOf(repeat, [&] {
        mv::DataSet ds(c);
        ds.setSql(sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            ds.setParam(it.key(), it.value());
        ds.open();
    });
    const WindowTimes w = bestWindow(repeat, open, grid, cr.rows, footer, close);
    mv::DataSet query(c);
    TDanJuBianHaoPara p{u"PJRK-"_s, u"WareHousingNumber"_s, u"Sequence"_s, u"sal_tWareHousingManage"_s,
                        u"WareHousingDate"_s, QDateTime(QDate::currentDate(), QTime(0, 0))};
    constexpr int calls = 200;
    const double filled = bestOf(repeat, [&] {
        for (int i = 0; i < calls; ++i)
            MakeVoucherNumber(query, p);
    }) * 1000.0 / calls;
    p.BaseDate = p.BaseDate.addMonths(1);
    const double empty = bestOf(repeat, [&] {
        for (int i = 0; i < calls; ++i)
            MakeVoucherNumber(query, p);
    }) * 1000.0 / calls;
    std::printf("%-10s %7d vouchers | %s\n", name, vouchers, qPrintable(sql.simplified()));
    std::printf("%-10s %7d vouchers | C library first row %7.2f ms, all rows %7.1f ms (%s) | Qt driver %7.1f ms | "
                "list dataset %7.1f ms\n",
                name, vouchers, cr.firstRowMs, cr.allRowsMs, cr.allRowsWay, qt, dataset);
    if (w.firstRowsMs < 0 || w.wholeMs < 0)
        std::printf("%-10s %7d vouchers | the window did not show its %lld rows (%lld held)\n", name, vouchers, cr.rows, w.rows);
    else
        std::printf("%-10s %7d vouchers | window first rows painted %7.1f ms (%5.2fx C first row) | whole with footer "
                    "%7.1f ms (%5.2fx C all rows) | longest turn %5.1f ms, after the first paint %5.1f ms, %d paints\n",
                    name, vouchers, w.firstRowsMs, w.firstRowsMs / cr.firstRowMs, w.wholeMs, w.wholeMs / cr.allRowsMs,
                    w.longestTurnMs, w.longestReadingTurnMs, w.paints);
    std::printf("%-10s %7d vouchers | number: month with vouchers %7.1f us, month without %7.1f us\n", name, vouchers,
                filled, empty);
    std::fflush(stdout);
}

// Statements the SQLite connection runs while `f` runs; -1 on other back ends.
int statementsDuring(mv::Connection &c, const std::function<void()> &f)
{
    sqlite3 *handle = sqliteHandle(c);
    int count = 0;
    if (handle)
        sqlite3_trace_v2(
            handle, SQLITE_TRACE_STMT,
            [](unsigned, void *ctx, void *, void *) {
                ++*static_cast<int *>(ctx);
                return 0;
            },
            &count);
    f();
    if (handle)
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    return handle ? count : -1;
}

void measureLines(mv::Connection &c, const char *name, int repeat)
{
    constexpr int lines = 50;
    double best = 1e300;
    int statements = 0;
    for (int run = 0; run < repeat; ++run) {
        auto *w = new TTaiZhang_PeiJianRuKu_Form;
        w->show();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        QList<VoucherLineSource> rows;
        for (int i = 0; i < lines; ++i)
            rows.append({key("P", run * lines + i), {}, {}});
        statements = statementsDuring(c, [&] { w->AddDetailLines(rows); });
        best = std::min(best, t.nsecsElapsed() / 1e6);
        delete w;
    }
    std::printf("%-10s %d lines added | %7.1f ms, %5.2f ms a line", name, lines, best, best / lines);
    if (statements >= 0)
        std::printf(" | statements %d (%.2f a line)", statements, statements / double(lines));
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

const char Usage[] = "usage: marvesta_bench_ledgers [--backend sqlite|postgresql|both] [--vouchers 1000,10000,100000] [--repeat 3]\n";

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterStockWindows();
    // The list grows by vouchers, not by generated lines: --lines would be taken and mean nothing.
    Options options = parseOptions(app.arguments(), Usage, {u"--vouchers"_s}, {u"--lines"_s});
    QList<int> sizes{1000, 10000, 100000};
    if (options.extra.contains(u"--vouchers"_s))
        sizes = positiveNumbers(u"--vouchers"_s, options.extra.value(u"--vouchers"_s), Usage);
    // The catalogues and parties of the generated ledger, without its lines; the vouchers are
    // added here, the list growing from one size to the next.
    options.sizes = {0};
    return runOnDatabases(options, mv::ConnectMain(), [&](mv::Connection &c, const char *backend, int) {
        int made = 0;
        for (const int vouchers : std::as_const(sizes)) {
            addVouchers(c, made, vouchers);
            made = vouchers;
            measure(c, backend, vouchers, options.repeat);
        }
        measureLines(c, backend, options.repeat);
    });
}
