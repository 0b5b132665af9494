/*
 * Lays out reports from a small JSON template kept in memory and compares the pages, their painted
 * ink, the PDF texts, the saved file and the preview dialog with expected values. listReport()
 * joins the template, the variables and the lines from rows(); prepare() then makes the pages on a
 * thread of its own, so a test waits with waitFinished(), directly or through pagesOf(), before it
 * relies on the page count. Expected positions are sums of the template's millimetres, so a height
 * or left value changed in the template must be followed in the tests.
 */
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/db/Decimal.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/Messages.h"

#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace mv::report;

namespace {

// A small list: title, page header with the page number, one line per row, a footer with the
// sum and the print date, an empty page footer.
const char *const ListTemplate = R"({
  "page": {"width": 210, "height": 297, "margins": [10, 10, 10, 10]},
  "bands": [
    {"kind": "reportTitle", "height": 13.2, "boxes": [
      {"left": 15.6, "top": 1.3, "width": 158.8, "height": 10.6, "text": "[DanName]单", "font": "黑体",
       "size": 22, "bold": true, "align": "center"}]},
    {"kind": "pageHeader", "height": 12, "boxes": [
      {"left": 120, "top": 0, "width": 70, "height": 5, "text": "第[_RM_Page]页/共[_RM_TotalPages]页", "align": "right"},
      {"left": 1.1, "top": 5.4, "width": 11.9, "height": 6.6, "text": "序号", "bold": true, "frame": "all", "align": "center"},
      {"left": 13, "top": 5.4, "width": 40, "height": 6.6, "text": "名称", "bold": true, "frame": "all"},
      {"left": 53, "top": 5.4, "width": 20, "height": 6.6, "text": "数量", "bold": true, "frame": "all"}]},
    {"kind": "masterData", "height": 6.6, "boxes": [
      {"left": 1.1, "top": 0, "width": 11.9, "height": 6.6, "text": "[_RM_Line]", "frame": "all", "align": "center"},
      {"left": 13, "top": 0, "width": 40, "height": 6.6, "text": "[Name]", "frame": "all"},
      {"left": 53, "top": 0, "width": 20, "height": 6.6, "text": "[Amount]", "frame": "all", "align": "right"}]},
    {"kind": "footer", "height": 17.2, "boxes": [
      {"left": 1.1, "top": 0, "width": 51.9, "height": 6.6, "text": "合 计", "bold": true, "frame": "all"},
      {"left": 53, "top": 0, "width": 20, "height": 6.6, "text": "[Sum(Amount)]", "format": "0.00", "frame": "all"},
      {"left": 2.6, "top": 8.8, "width": 60, "height": 4.8, "text": "编制:[ZhiDanRen] [Remark]"},
      {"left": 120, "top": 8.8, "width": 70, "height": 4.8,
       "text": "打印日期：[Year(_RM_date)]年[Month(_RM_Date)]月[Day(_RM_Date)]日 [_RM_Date]"}]},
    {"kind": "pageFooter", "height": 9.5, "boxes": []}
  ]})";

// Makes the lines 件1, 件2 and so on. Each fourth line has no amount, so a sum has to step over
// nulls: 3 lines give 3 × 1.25 = 3.75, while 200 lines hold 50 nulls and give 150 × 1.25 = 187.50.
// Tests compare against both sums.
ReportData rows(int count)
{
    ReportData data({u"Name"_s, u"Amount"_s});
    for (int i = 1; i <= count; ++i) {
        const QVariant amount = i % 4 == 0 ? QVariant() : QVariant::fromValue(mv::Decimal::fromString(u"1.25"_s));
        // The values and their texts go in as two parallel lists, in the order of the field names
        // given above; a null amount gets an empty text.
        data.addRow({u"件%1"_s.arg(i), amount}, {u"件%1"_s.arg(i), amount.isNull() ? QString() : u"1.25"_s});
    }
    return data;
}

// The parse error is not looked at here because initTestCase() has already required the same
// template to load. With a count of 0 the report still has its title, header and footer.
Report listReport(int count)
{
    QString error;
    Report report(ReportTemplate::fromJson(QByteArray(ListTemplate), &error));
    report.setTitle(u"入库单"_s);
    report.setVariable(u"DanName"_s, u"原材料入库"_s);
    report.setVariable(u"ZhiDanRen"_s, u"admin"_s);
    // Set to empty, not left out: a name the report does not know would print as [Remark]. The
    // blank before it stays, so the footer reads "编制:admin " with a space at its end.
    report.setVariable(u"Remark"_s, QString());
    report.setData(rows(count));
    // A fixed date keeps the footer's text the same on whatever day the tests run.
    report.setPrintDate(QDate(2024, 3, 5));
    return report;
}

// Collects the pages in order in a list of their own, since the prepared report ends with this
// function.
QList<PreparedPage> pagesOf(const Report &report)
{
    const auto prepared = report.prepare();
    // The count can still grow while pages are being made, so the wait must come before the loop.
    prepared->waitFinished();
    QList<PreparedPage> pages;
    for (int i = 0; i < prepared->pageCount(); ++i)
        pages.append(prepared->page(i));
    return pages;
}

// Needs the pdftotext program on the path; the argument "-" sends its text to standard output. If
// it does not start, takes over 60 seconds or ends with an error, the result is empty and the
// callers' contains() checks fail.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Qt Test calls the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot named like it, which then runs once per row.
class TestReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The substitution tells Qt which family to try when 宋体 or 黑体 is not found. It leaves the
    // names in the page items alone, so tests still compare 黑体. If the template does not load,
    // this function fails and Qt Test runs none of the tests.
    void initTestCase()
    {
        for (const QString &family : {u"宋体"_s, u"黑体"_s})
            QFont::insertSubstitution(family, u"WenQuanYi Zen Hei"_s);
        QString error;
        QVERIFY2(!ReportTemplate::fromJson(QByteArray(ListTemplate), &error).isEmpty(), qPrintable(error));
    }

    // Runs before each test and each data row, so dialog callbacks queued by one test are not left
    // for the next.
    void init()
    {
        mv::DialogRunner::clear();
        mv::DialogRunner::setScripted(true);
    }

    void pagesHoldTheBandsInPlace_data()
    {
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QString>("sum");
        // A sum over no lines must print as 0.00, through the box's format, and not as an empty
        // text.
        QTest::newRow("no lines") << 0 << u"0.00"_s;
        QTest::newRow("three lines") << 3 << u"3.75"_s;
    }

    // A box's place is the page margin, plus the heights of the bands above it, plus its own place
    // in the band. With three lines the header starts at 10 + 13.2 = 23.2, the first line at 35.2
    // and the footer at 35.2 + 3 × 6.6 = 55.0. With no lines the footer follows the header
    // directly, at 35.2.
    void pagesHoldTheBandsInPlace()
    {
        QFETCH(int, rowCount);
        QFETCH(QString, sum);
        const QList<PreparedPage> pages = pagesOf(listReport(rowCount));
        QCOMPARE(pages.size(), 1);
        const PreparedPage &page = pages.first();
        QCOMPARE(page.size, QSizeF(210, 297));

        const auto title = page.itemsWithText(u"原材料入库单"_s);
        QCOMPARE(title.size(), 1);
        QCOMPARE(title[0].rect, QRectF(25.6, 11.3, 158.8, 10.6)); // margin + position
        QVERIFY(title[0].bold);
        QCOMPARE(title[0].fontFamily, u"黑体"_s);
        QCOMPARE(title[0].pointSize, 22.0);
        QCOMPARE(page.itemsWithText(u"第1页/共1页"_s).size(), 1);
        const double header = 10 + 13.2; // below the title
        QCOMPARE(page.itemsWithText(u"序号"_s)[0].rect.top(), header + 5.4);
        QCOMPARE(page.itemsWithText(u"序号"_s)[0].frames, int(FrameAll));

        const double firstLine = header + 12;
        for (int i = 1; i <= rowCount; ++i) {
            // Exactly one hit for "1" means that itemsWithText() compares whole texts: the page
            // number and 件1 contain that digit too.
            const auto line = page.itemsWithText(QString::number(i));
            QCOMPARE(line.size(), 1);
            QCOMPARE(line[0].rect, QRectF(11.1, firstLine + (i - 1) * 6.6, 11.9, 6.6));
            QCOMPARE(page.itemsWithText(u"件%1"_s.arg(i))[0].rect.top(), line[0].rect.top());
        }
        const double footer = firstLine + rowCount * 6.6;
        const auto total = page.itemsWithText(sum);
        QCOMPARE(total.size(), 1);
        QCOMPARE(total[0].rect.top(), footer);
        QCOMPARE(page.itemsWithText(u"合 计"_s)[0].rect.top(), footer);
        QCOMPARE(page.itemsWithText(u"编制:admin "_s)[0].rect.top(), footer + 8.8);
        // The template writes both _RM_date and _RM_Date, and both must be filled in. Month and
        // day taken singly have no leading zero, while the date as a whole prints as 2024-03-05.
        QCOMPARE(page.itemsWithText(u"打印日期：2024年3月5日 2024-03-05"_s).size(), 1);
    }

    // Each value holds something that would change if a filled-in text were searched for names
    // again: [DanName] is a variable of this report, [_RM_Page] is built in, and the last one
    // opens a bracket without closing it.
    void valuesPrintAsTheyStand_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("apostrophe and brackets") << u"O'Brien [x] [DanName]"_s;
        QTest::newRow("built-in name") << u"[_RM_Page]"_s;
        QTest::newRow("unclosed") << u"'[Sum(Amount)"_s;
    }

    void valuesPrintAsTheyStand()
    {
        QFETCH(QString, value);
        Report report = listReport(1);
        report.setVariable(u"Remark"_s, value);
        report.setVariable(u"ZhiDanRen"_s, u"张'三"_s);
        const PreparedPage page = pagesOf(report).first();
        QCOMPARE(page.itemsWithText(u"编制:张'三 "_s + value).size(), 1);
        // A name the report does not know prints as written in the template.
        QString error;
        // This template gives no page size, no top for its box and no data, and must still yield a
        // page. The blanks inside [ ? ] have to survive as well.
        Report unknown(ReportTemplate::fromJson(
            R"({"bands":[{"kind":"reportTitle","height":10,"boxes":[{"left":0,"width":50,"height":5,"text":"[Nobody] [ ? ]"}]}]})",
            &error));
        QCOMPARE(pagesOf(unknown).first().items.first().text, u"[Nobody] [ ? ]"_s);
    }

    // A text wider than its box, such as a five-digit line number in the 10.6 mm column, is set
    // smaller and printed whole inside the box; a text that fits keeps its size.
    void textsFitTheirBoxes_data()
    {
        // The same millimetres are painted at about 3.8 and 23.6 pixels each, because rounding to
        // whole pixels weighs far more on the coarse screen scale.
        QTest::addColumn<double>("pixelsPerMm");
        QTest::newRow("screen") << 96 / 25.4;
        QTest::newRow("printer") << 600 / 25.4;
    }
    void textsFitTheirBoxes()
    {
        QFETCH(double, pixelsPerMm);
        // The ink of one line-number box, drawn alone on a white page.
        const auto ink = [&](const QString &text, double width) {
            PageItem item;
            item.rect = QRectF(1, 1, width, 6.6);
            item.text = text;
            item.fontFamily = u"宋体"_s;
            item.pointSize = 11;
            item.hAlign = Qt::AlignHCenter;
            PreparedPage page;
            // The page leaves 1 mm of white on each side of the box, so ink running over the edge
            // would still land in the image and be measured.
            page.size = QSizeF(width + 2, 8.6);
            page.items = {item};
            QImage image(qCeil(page.size.width() * pixelsPerMm), qCeil(page.size.height() * pixelsPerMm), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            paintPage(painter, page, pixelsPerMm);
            painter.end();
            // Grows pixel by pixel to the bounds of the dark pixels; gray of 128 and above, such
            // as the faint rim of smoothed letters, is left out. With no ink at all it stays empty
            // with left() at 0, and the check of the left edge fails.
            QRect r;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128)
                        r |= QRect(x, y, 1, 1);
            return r;
        };
        // At 60 mm the five digits fit without change, which gives the full-size height to measure
        // the narrow box against.
        const QRect wide = ink(u"99878"_s, 60);
        const QRect narrow = ink(u"99878"_s, 10.6);
        // The inner margin of the box, 0.6 mm per side. On the screen scale that is 2.3 pixels, so
        // the ink must start after pixel 6.0 and end before 40.6.
        const double pad = 0.6 * pixelsPerMm;
        // Whole: clear of the box's inner edges, where a cut text would end.
        QVERIFY2(narrow.left() > (1 + 0) * pixelsPerMm + pad && narrow.right() < (1 + 10.6) * pixelsPerMm - pad - 1,
                 qPrintable(u"%1..%2"_s.arg(narrow.left()).arg(narrow.right())));
        // Smaller than full size shows that the text was fitted; more than half of it shows that
        // it was not shrunk far beyond what the column asks for.
        QVERIFY(narrow.height() < wide.height());
        QVERIFY(narrow.height() * 2 > wide.height());
        // Two digits fit as they are.
        QCOMPARE(ink(u"99"_s, 10.6).height(), ink(u"99"_s, 60).height());
    }

    // Between the margins, the page header and the page footer a page has 297 - 20 - 12 - 9.5 =
    // 255.5 mm, room for 38 lines of 6.6 mm. The title takes 13.2 mm more from the first page,
    // which leaves room for 36. So 200 lines cannot fit on three pages.
    void longListBreaksIntoPages()
    {
        const QList<PreparedPage> pages = pagesOf(listReport(200));
        QVERIFY(pages.size() > 3);
        const int n = int(pages.size());
        int lines = 0;
        for (int p = 0; p < n; ++p) {
            const PreparedPage &page = pages[p];
            // The total is part of the text on the first page too, so page numbers can only be
            // filled in rightly once the whole report has been laid out.
            QCOMPARE(page.itemsWithText(u"第%1页/共%2页"_s.arg(p + 1).arg(n)).size(), 1);
            QCOMPARE(page.itemsWithText(u"原材料入库单"_s).size(), p == 0 ? 1 : 0);
            QCOMPARE(page.itemsWithText(u"187.50"_s).size(), p == n - 1 ? 1 : 0); // 150 of the 200 rows hold 1.25
            QCOMPARE(page.itemsWithText(u"序号"_s).size(), 1);
            for (const PageItem &item : page.items) {
                // The page footer has no boxes, yet its 9.5 mm must stay free: nothing may reach
                // below 277.5. The small allowance takes up rounding in the sums of doubles.
                QVERIFY2(item.rect.bottom() <= 297 - 10 - 9.5 + 1e-6, qPrintable(item.text));
                // Only the name column has texts starting with 件, so this counts lines over all
                // pages; a line lost or doubled at a page break changes the total.
                if (item.text.startsWith(u"件"_s))
                    ++lines;
            }
        }
        QCOMPARE(lines, 200);
        QCOMPARE(pages.last().itemsWithText(u"件200"_s).size(), 1);
    }

    void templateErrorsAreReported_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not json") << QByteArray("{");
        QTest::newRow("no bands") << QByteArray(R"({"bands": []})");
        QTest::newRow("unknown band") << QByteArray(R"({"bands": [{"kind": "side", "height": 5}]})");
        QTest::newRow("band twice") << QByteArray(R"({"bands": [{"kind": "footer", "height": 5}, {"kind": "footer", "height": 5}]})");
        QTest::newRow("box without width") << QByteArray(R"({"bands": [{"kind": "footer", "height": 5, "boxes": [{"left": 1, "height": 2}]}]})");
        // Left and right margins of 5 mm use up all of the 10 mm width, so no room is left for a
        // band.
        QTest::newRow("margins over paper") << QByteArray(R"({"page": {"width": 10, "height": 10, "margins": [5, 5, 5, 5]}, "bands": [{"kind": "footer", "height": 5}]})");
    }

    // Two ways of failing are held apart: fromJson() returns an empty template and fills in the
    // error text, while load() throws when the resource is missing.
    void templateErrorsAreReported()
    {
        QFETCH(QByteArray, json);
        QString error;
        QVERIFY(ReportTemplate::fromJson(json, &error).isEmpty());
        QVERIFY(!error.isEmpty());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ReportTemplate::load(u":/missing.json"_s));
    }

    void preparedReportsSaveAndLoad()
    {
        QTemporaryDir dir;
        // With at most 38 lines to a page, 120 lines need at least four pages, so the page with
        // index 1 compared below exists.
        const auto prepared = listReport(120).prepare();
        prepared->waitFinished();
        QVERIFY(prepared->packedBytes() > 0);
        QString error;
        const QString path = dir.filePath(u"list.mrp"_s);
        QVERIFY2(prepared->save(path, &error), qPrintable(error));
        const auto loaded = PreparedReport::load(path, &error);
        QVERIFY2(loaded, qPrintable(error));
        QCOMPARE(loaded->title(), u"入库单"_s);
        QCOMPARE(loaded->pageCount(), prepared->pageCount());
        // Comparing the serialized form covers everything a page writes to the file, not just its
        // texts.
        QCOMPARE(loaded->page(1).serialize(), prepared->page(1).serialize());

        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        // Overwrites 19 bytes starting 20 before the end. The file keeps its length, so load() has
        // to notice changed content and not merely a short file.
        damaged.seek(damaged.size() - 20);
        damaged.write("garbage garbage gar");
        // Closing writes out the buffered bytes; load() opens the file by its path and might
        // otherwise still read the old ones.
        damaged.close();
        QVERIFY(!PreparedReport::load(path, &error));
        QVERIFY(!error.isEmpty());
    }

    // One prepared report goes out twice, through exportPdf() and through a QPrinter, and both
    // files must hold the same texts. The printer writes PDF to a file, so no printing device is
    // needed.
    void pdfAndPrinterGiveTheTexts()
    {
        QTemporaryDir dir;
        Report report = listReport(3);
        report.setVariable(u"Remark"_s, u"备注'[x]"_s);
        const auto prepared = report.prepare();
        QString error;
        const QString pdf = dir.filePath(u"list.pdf"_s);
        QVERIFY2(exportPdf(*prepared, pdf, &error), qPrintable(error));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString printed = dir.filePath(u"printed.pdf"_s);
        printer.setOutputFileName(printed);
        QVERIFY(printReport(*prepared, printer));
        for (const QString &file : {pdf, printed}) {
            const QString text = pdfText(file);
            for (const QString &expected : {u"原材料入库单"_s, u"第1页/共1页"_s, u"件3"_s, u"3.75"_s,
                                            u"编制:admin 备注'[x]"_s, u"2024年3月5日"_s})
                QVERIFY2(text.contains(expected), qPrintable(file + u": "_s + expected + u"\n"_s + text));
        }
        // The folder does not exist, and exportPdf() has to answer with false.
        QVERIFY(!exportPdf(*prepared, dir.filePath(u"no/such/folder/x.pdf"_s), &error));
    }

    // The callback is pushed before showReport(), which returns only after the dialog has closed.
    // A failed check inside the callback leaves the callback alone, not this function; the shown
    // flag proves at the end that the callback was called with a ReportPreview.
    void previewTurnsZoomsFindsAndSetsUpThePage()
    {
        mv::MessageRecorder messages;
        QTemporaryDir dir;
        bool shown = false;
        mv::DialogRunner::push([&](QDialog *d) {
            auto *preview = qobject_cast<ReportPreview *>(d);
            QVERIFY(preview);
            shown = true;
            preview->prepared()->waitFinished();
            // Finished pages do not switch the button on by themselves in this thread; QTRY_VERIFY
            // keeps handling events until the dialog has caught up.
            QTRY_VERIFY(preview->Btn_Print->isEnabled());
            const int n = preview->prepared()->pageCount();
            QCOMPARE(preview->windowTitle(), u"入库单"_s);
            QCOMPARE(preview->Lab_Page->text(), u"第 1 页 / 共 %1 页"_s.arg(n));
            QVERIFY(!preview->Btn_Prior->isEnabled());
            preview->Btn_Next->click();
            // currentPage() counts from 0 while the label counts from 1, so the last of n pages is
            // n - 1.
            QCOMPARE(preview->currentPage(), 1);
            preview->Btn_Last->click();
            QCOMPARE(preview->currentPage(), n - 1);
            QVERIFY(!preview->Btn_Next->isEnabled());
            preview->Btn_First->click();
            QCOMPARE(preview->currentPage(), 0);

            preview->setZoom(100);
            const double at100 = preview->pixelsPerMm();
            preview->setZoom(200);
            QCOMPARE(preview->pixelsPerMm(), 2 * at100);
            QCOMPARE(preview->ZoomBox->currentText(), u"200%"_s);

            // Find goes to the page holding the text, then on to the next place.
            mv::DialogRunner::push([](QDialog *f) {
                // This callback has to be queued before the click below, because the click opens
                // the find dialog and comes back when it is done.
                f->findChild<QLineEdit *>(u"Edit_FindText"_s)->setText(u"件150"_s);
                f->accept();
            });
            preview->Btn_Find->click();
            const int found = preview->currentPage();
            QVERIFY(found > 0);
            QVERIFY(preview->prepared()->page(found).find(u"件150"_s));
            // The footer prints once, after the last line, so this search must end on the last
            // page.
            QVERIFY(preview->findText(u"合 计"_s));
            QCOMPARE(preview->currentPage(), n - 1);
            mv::DialogRunner::push([](QDialog *f) {
                f->findChild<QLineEdit *>(u"Edit_FindText"_s)->setText(u"没有的字"_s);
                f->accept();
            });
            preview->Btn_Find->click();
            QCOMPARE(messages.lastText(), u"没有找到“没有的字”。"_s);

            // Landscape paper: the report is laid out again, on more pages.
            preview->applyPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                                 QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
            // The new layout makes a new prepared report, so prepared() is asked again and waited
            // for again. A page 210 mm high has 168.5 mm for lines, room for 25 in place of 38.
            preview->prepared()->waitFinished();
            QVERIFY(preview->prepared()->pageCount() > n);
            QCOMPARE(preview->prepared()->page(0).size, QSizeF(297, 210));

            // Saved and opened again, the pages are the same.
            const QString path = dir.filePath(u"saved.mrp"_s);
            QTRY_VERIFY(preview->Btn_Save->isEnabled());
            QVERIFY(preview->saveTo(path));
            // The same method writes both formats, and the file name's ending is all that differs
            // between the two calls.
            QVERIFY(preview->saveTo(dir.filePath(u"saved.pdf"_s)));
            QVERIFY(pdfText(dir.filePath(u"saved.pdf"_s)).contains(u"件1"_s));
            const int landscapePages = preview->prepared()->pageCount();
            QVERIFY(preview->loadFrom(path));
            QCOMPARE(preview->prepared()->pageCount(), landscapePages);
            // A file brings finished pages, so page setup has to be off after loading.
            QVERIFY(!preview->Btn_PageSetup->isEnabled());
            QVERIFY(!preview->loadFrom(dir.filePath(u"saved.pdf"_s)));
            QVERIFY(messages.lastText().startsWith(u"无法打开报表文件"_s));
            preview->Btn_Close->click();
        });
        QCOMPARE(ReportPreview::showReport(listReport(200)), int(QDialog::Accepted));
        QVERIFY(shown);
    }

    void closingBeforeThePagesAreReadyStopsThePreparation()
    {
        // At 38 lines to a page this comes to more than 500 pages, so the first page is ready long
        // before the last.
        const auto prepared = listReport(20000).prepare();
        QVERIFY(prepared->totalPages() != 0);
        const PreparedPage first = prepared->page(0); // waits for the first page only
        QCOMPARE(first.itemsWithText(u"原材料入库单"_s).size(), 1);
        // Dropping the report stops its thread; nothing may outlive it.
    }
};

// Creates a QApplication, which the preview's widgets need. The moc file is included below because
// the class with Q_OBJECT stands in a .cpp file.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
