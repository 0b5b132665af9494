// Times the stock-on-hand lists, their worksheet and their printed list over a generated ledger:
//  - the window opened (five filter lists and the first search, footer summed) and a search of
//    its own, against the bare statement of that search (time to its first row, and every column
//    of every row read);
//  - the worksheet of every listed row, against a bare libxlsxwriter write of the same cells;
//  - the printed list of the first 10,000 rows: the first page ready against the last, and the
//    peak memory of the process while the preview shows it.
//
//   marvesta_bench_stock [--backend sqlite|postgresql|both] [--lines 100000,1000000] [--repeat 3]
//
// Databases as LedgerGenerator.h describes them; runs offscreen unless QT_QPA_PLATFORM says
// otherwise.
#include "LedgerGenerator.h"

#include "platform/db/DataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DialogRunner.h"
#include "stock/Query_StockpileChengPinInfo_Frm.h"
#include "stock/Query_StockpileProductInfo_Frm.h"
#include "stock/StockReports.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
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

// Peak resident memory of the process in MB (VmHWM), and the current one (VmRSS).
std::pair<double, double> memoryMb()
{
    QFile f(u"/proc/self/status"_s);
    double peak = 0;
    double now = 0;
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 2 && parts[0] == "VmHWM:")
                peak = parts[1].toDouble() / 1024;
            if (parts.size() >= 2 && parts[0] == "VmRSS:")
                now = parts[1].toDouble() / 1024;
        }
    }
    return {peak, now};
}

double firstRowMs(mv::Connection &c, const QString &sql)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q = c.run(sql);
    q.next();
    return t.nsecsElapsed() / 1e6;
}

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

template <class Form>
void measureWindow(mv::Connection &c, Form *&global, const char *caption, int repeat)
{
    auto *probe = new Form;
    const QString sql = probe->BaseSQL + u" ORDER BY ProductNumber\n"_s;
    delete probe;
    const double first = bench::bestOf(repeat, [&] { firstRowMs(c, sql); });
    qint64 rows = 0;
    const double bare = bench::bestOf(repeat, [&] { rows = bench::readAll(c, sql); });
    QString sum;
    const double open = bench::bestOf(repeat, [&] {
        auto *w = new Form;
        global = w;
        sum = w->DBG_BaoBiao->footerText(w->descriptor().stockColumn - 1);
        delete w;
    });
    auto *w = new Form;
    global = w;
    const double search = bench::bestOf(repeat, [&] {
        w->RzBitBtn_SearchClick();
        sum = w->DBG_BaoBiao->footerText(w->descriptor().stockColumn - 1);
    });
    std::printf("  %-8s %8lld rows | bare first row %8.1f ms, all rows %8.1f ms | window opened %8.1f ms (%.2fx all rows)"
                " | search %8.1f ms (%.2fx first row, %.2fx all rows) | sum %s\n",
                caption, rows, first, bare, open, open / bare, search, search / first, search / bare, qPrintable(sum));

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
    delete w;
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
    const auto before = memoryMb();
    auto *preview = new mv::report::ReportPreview(report);
    preview->show();
    preview->prepared()->waitFinished();
    for (int p = 0; p < preview->prepared()->pageCount(); p += 25) {
        preview->showPage(p);
        QApplication::processEvents();
    }
    const auto during = memoryMb();
    delete preview;
    std::printf("  report of 10000 rows: %d pages, first page ready %.1f ms, last %.1f ms, %.1f KB deflated"
                " | memory before the preview %.0f MB, peak while previewing %.0f MB\n",
                pages, firstPage, lastPage, packed / 1024.0, before.second, during.first);
    std::fflush(stdout);
}

void measure(mv::Connection &c, const char *name, int lines, int repeat)
{
    std::printf("\n%s, %d voucher lines\n", name, lines);
    measureWindow(c, Query_StockpileProductInfo_Form, "原材料", repeat);
    measureWindow(c, Query_StockpileChengPinInfo_Form, "成品", repeat);
    measureReport(repeat);
}

} // namespace

const char Usage[] = "usage: marvesta_bench_stock [--backend sqlite|postgresql|both] [--lines 100000,1000000] [--repeat 3]\n";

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

#include "bench_stock_queries.moc"
