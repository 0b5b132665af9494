// Times the stock-on-hand lists, their worksheet and their printed list over a generated ledger:
//  - the window opened by its command (原材料库存, 成品库存: the window made, its five filter
//    lists, its first search) and a search of its own (执行查询), the event loop running as the
//    user waits, each until the grid has painted its first rows and until it has painted its
//    footer sum over the whole result, with the longest turn of the event loop meanwhile, against the window's
//    own statement, with its ORDER BY, read through the C library (sqlite3, libpq): time to its
//    first row and to every column of every row; the same read through the Qt driver as well;
//  - the resident memory of a process of its own that opens 成品库存 over the same database;
//  - the worksheet of every listed row, against a bare libxlsxwriter write of the same cells;
//  - the printed list of the first 10,000 rows: the first page ready against the last, and the
//    peak memory of the process while the preview shows it.
//
//   marvesta_bench_stock [--backend sqlite|postgresql|both] [--lines 100000,1000000] [--repeat 3]
//   marvesta_bench_stock --memory-of sqlite:FILE|postgresql:DATABASE   (run by the benchmark itself)
//
// Databases as LedgerGenerator.h describes them; runs offscreen unless QT_QPA_PLATFORM says
// otherwise.
#include "Baselines.h"
#include "LedgerGenerator.h"

#include "platform/db/DataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DialogRunner.h"
#include "stock/Query_StockpileChengPinInfo_Frm.h"
#include "stock/Query_StockpileProductInfo_Frm.h"
#include "stock/StockReports.h"
#include "stock/StockWindows.h"
#include "app/Commands.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {

// Swallows the request to open the written worksheet.
class NoOpener : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void open(const QUrl &) {}
};

// The same cells as the window's worksheet, written straight with libxlsxwriter.
void bareSheet(const mv::DataSet &ds, const QStringList &fields, const QString &path)
{
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    lxw_format *f = workbook_add_format(wb);
    format_set_font_name(f, "宋体");
    format_set_font_size(f, 10);
    format_set_border(f, LXW_BORDER_THIN);
    for (int c = 0; c < fields.size(); ++c)
        worksheet_write_string(ws, 2, lxw_col_t(c), fields[c].toUtf8().constData(), f);
    QList<int> cols;
    for (const QString &name : fields)
        cols << ds.fieldIndex(name);
    for (int r = 0; r < ds.recordCount(); ++r) {
        for (int c = 0; c < cols.size(); ++c) {
            const QVariant v = ds.value(r, cols[c]);
            if (v.isNull())
                worksheet_write_blank(ws, lxw_row_t(r + 3), lxw_col_t(c), f);
            else if (ds.field(cols[c]).kind == mv::FieldKind::Decimal)
                worksheet_write_number(ws, lxw_row_t(r + 3), lxw_col_t(c), mv::Decimal::fromVariant(v).toDouble(), f);
            else
                worksheet_write_string(ws, lxw_row_t(r + 3), lxw_col_t(c), v.toString().toUtf8().constData(), f);
        }
    }
    workbook_close(wb);
}

void printTimes(const char *caption, const char *what, const bench::WindowTimes &w, const bench::CRead &cr)
{
    if (w.firstRowsMs < 0 || w.wholeMs < 0) {
        std::printf("  %-8s %-13s did not show its %lld rows (%lld held)\n", caption, what, cr.rows, w.rows);
        return;
    }
    std::printf("  %-8s %-13s first rows painted %8.1f ms (%5.2fx C first row) | whole with footer %8.1f ms"
                " (%5.2fx C all rows) | longest turn %5.1f ms, after the first paint %5.1f ms, %d paints\n",
                caption, what, w.firstRowsMs, w.firstRowsMs / cr.firstRowMs, w.wholeMs, w.wholeMs / cr.allRowsMs,
                w.longestTurnMs, w.longestReadingTurnMs, w.paints);
}

template <class Form>
void measureWindow(mv::Connection &c, RegisteredWindow<Form> &global, const char *caption, const QString &command, int repeat)
{
    const auto open = [&] { FindCommandOpener(command)(); };
    const auto close = [&] {
        delete global.get();
        global = nullptr;
    };
    const auto grid = [&]() -> QAbstractItemView * { return global->DBG_BaoBiao; };
    const auto footer = [&] { return !global->DBG_BaoBiao->footerText(global->descriptor().stockColumn - 1).isEmpty(); };
    // The statement the window runs, as it runs it.
    open();
    const QString sql = global->Query_BaoBiao->sql();
    const mv::SqlParams params = global->Query_BaoBiao->params();
    close();
    std::printf("  %-8s %s\n", caption, qPrintable(sql.simplified()));
    const bench::CRead cr = bench::readWithCLibrary(c, sql, params, repeat);
    const double qt = bench::bestOf(repeat, [&] { bench::readAll(c, sql, params); });
    std::printf("  %-8s %8lld rows | C library first row %8.1f ms, all rows %8.1f ms (%s) | Qt driver all rows %8.1f ms (%.2fx C)\n",
                caption, cr.rows, cr.firstRowMs, cr.allRowsMs, cr.allRowsWay, qt, qt / cr.allRowsMs);
    printTimes(caption, "window opened", bench::bestWindow(repeat, open, grid, cr.rows, footer, close), cr);
    open();
    auto *w = global.get();
    const bench::WindowTimes search =
        bench::bestWindow(repeat, [&] { w->RzBitBtn_Search->click(); }, grid, cr.rows, footer, [] {});
    printTimes(caption, "search", search, cr);
    std::printf("  %-8s sum %s\n", caption, qPrintable(w->DBG_BaoBiao->footerText(w->descriptor().stockColumn - 1)));

    // The worksheet of every listed row.
    NoOpener opener;
    QDesktopServices::setUrlHandler(u"file"_s, &opener, "open");
    QTemporaryDir dir;
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const double sheet = bench::bestOf(repeat, [&] { w->RzBitBtn_ExcelClick(); });
    QStringList fields;
    for (const mv::GridColumn &col : w->descriptor().columns)
        fields << col.field;
    const double bareXlsx = bench::bestOf(repeat, [&] { bareSheet(*w->Query_BaoBiao, fields, dir.filePath(u"bare.xlsx"_s)); });
    QDesktopServices::unsetUrlHandler(u"file"_s);
    std::printf("  %-8s worksheet of %lld rows %8.1f ms | bare libxlsxwriter %8.1f ms | ratio %.2f\n", caption,
                qint64(w->Query_BaoBiao->recordCount()), sheet, bareXlsx, sheet / bareXlsx);
    close();
    std::fflush(stdout);
}

// The printed list of the first 10,000 rows of the raw-material list.
void measureReport(int repeat)
{
    auto *w = new TQuery_StockpileProductInfo_Form;
    Query_StockpileProductInfo_Form = w;
    mv::report::Report report(StockReportTemplate(w->descriptor().reportTemplate));
    report.setTitle(w->windowTitle());
    report.setVariable(u"DanName"_s, w->windowTitle());
    mv::DataSet *ds = w->Query_BaoBiao;
    mv::report::ReportData data({u"ProductNumber"_s, u"ProductName"_s, u"ProductModel"_s, u"ProductColor"_s,
                                 u"MeasureUnitName"_s, u"StockpileProductAmount"_s, u"WareHouseName"_s});
    const QStringList fields{u"ProductNumber"_s, u"ProductName"_s, u"ProductModel"_s, u"ProductColor"_s,
                             u"MeasureUnitName"_s, u"StockpileProductAmount"_s, u"WareHouseName"_s};
    for (int r = 0; r < 10000; ++r) {
        const int row = r % std::max(1, ds->recordCount());
        QVariantList values;
        QStringList texts;
        for (const QString &f : fields) {
            values << ds->value(row, ds->fieldIndex(f));
            texts << ds->text(row, ds->fieldIndex(f));
        }
        data.addRow(values, texts);
    }
    delete w;
    report.setData(data);
    double firstPage = 0;
    double lastPage = 0;
    int pages = 0;
    qint64 packed = 0;
    bench::bestOf(repeat, [&] {
        QElapsedTimer t;
        t.start();
        const auto prepared = report.prepare();
        prepared->page(0);
        firstPage = t.nsecsElapsed() / 1e6;
        prepared->waitFinished();
        lastPage = t.nsecsElapsed() / 1e6;
        pages = prepared->pageCount();
        packed = prepared->packedBytes();
    });
    const bench::Memory before = bench::memory();
    auto *preview = new mv::report::ReportPreview(report);
    preview->show();
    preview->prepared()->waitFinished();
    for (int p = 0; p < preview->prepared()->pageCount(); p += 25) {
        preview->showPage(p);
        QApplication::processEvents();
    }
    const bench::Memory during = bench::memory();
    delete preview;
    std::printf("  report of 10000 rows: %d pages, first page ready %.1f ms, last %.1f ms, %.1f KB deflated"
                " | memory before the preview %.0f MB, peak while previewing %.0f MB\n",
                pages, firstPage, lastPage, packed / 1024.0, before.rssMb, during.peakMb);
    std::fflush(stdout);
}

// The memory of a process that opens 成品库存 over the database `c` is on, run as a process of its
// own so that nothing the benchmark made before counts.
void measureMemory(mv::Connection &c)
{
    const mv::ConnectionParams &p = c.params();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {u"--memory-of"_s, c.backend() == mv::Backend::SQLite ? u"sqlite:"_s + p.path : u"postgresql:"_s + p.database});
    child.waitForFinished(-1);
    std::printf("  成品库存 open in a process of its own: %s\n", child.readAllStandardOutput().trimmed().constData());
    std::fflush(stdout);
}

// The process of measureMemory: the window opened by its command, every row fetched, the footer
// shown; then its resident memory, now and at its peak.
int holdWindow(const QString &database, const char *usage)
{
    mv::ConnectionParams p;
    if (database.startsWith(u"sqlite:"_s)) {
        p.backend = mv::Backend::SQLite;
        p.path = database.mid(7);
    } else if (database.startsWith(u"postgresql:"_s)) {
        p = bench::serverParams(database.mid(11));
    } else {
        std::fprintf(stderr, "--memory-of: sqlite:FILE or postgresql:DATABASE, not %s\n%s", qPrintable(database), usage);
        return 2;
    }
    try {
        mv::ConnectMain().open(p);
        FindCommandOpener(u"BarBt_ChengPinKuCun"_s)();
        auto *w = Query_StockpileChengPinInfo_Form.get();
        QAbstractItemModel *m = w->DBG_BaoBiao->model();
        while (m->canFetchMore({}))
            m->fetchMore({});
        const QString sum = w->DBG_BaoBiao->footerText(w->descriptor().stockColumn - 1);
        w->DBG_BaoBiao->viewport()->repaint();
        QApplication::processEvents();
        const bench::Memory now = bench::memory();
        std::printf("%d rows, sum %s | VmRSS %.0f MB, VmHWM %.0f MB\n", m->rowCount(), qPrintable(sum), now.rssMb, now.peakMb);
    } catch (const mv::DbError &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}

void measure(mv::Connection &c, const char *name, int lines, int repeat)
{
    std::printf("\n%s, %d voucher lines\n", name, lines);
    measureWindow(c, Query_StockpileProductInfo_Form, "原材料", u"BarBt_PeiJianKuCun"_s, repeat);
    measureWindow(c, Query_StockpileChengPinInfo_Form, "成品", u"BarBt_ChengPinKuCun"_s, repeat);
    measureMemory(c);
    measureReport(repeat);
}

} // namespace

const char Usage[] = "usage: marvesta_bench_stock [--backend sqlite|postgresql|both] [--lines 100000,1000000] [--repeat 3]\n"
                     "       marvesta_bench_stock --memory-of sqlite:FILE|postgresql:DATABASE\n";

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(app.arguments(), Usage, {u"--memory-of"_s});
    mv::DialogRunner::setScripted(true);
    RegisterStockWindows();
    if (options.extra.contains(u"--memory-of"_s))
        return holdWindow(options.extra.value(u"--memory-of"_s), Usage);
    return bench::runOnDatabases(options, mv::ConnectMain(), [&](mv::Connection &c, const char *name, int lines) {
        measure(c, name, lines, options.repeat);
    });
}

#include "bench_stock_queries.moc"
