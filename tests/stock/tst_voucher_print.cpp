/*
 * Prints stored vouchers through the preview dialog and checks the prepared page item by item:
 * text, position, font and frames. storeVoucher() writes a voucher with predictable numbers,
 * openLedger() shows it, and print() scripts the preview, takes its single page and closes it.
 * Expected positions are built up from the top of the header block, so they shift with the number
 * of header rows and of lines. Each test gets its own database and message recorder from init(),
 * and cleanup() fails the test if any message appeared.
 */
#include "LedgerFixture.h"

#include "platform/report/ReportPreview.h"

#include <QDir>
#include <QFont>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace mvledger;

namespace {

// The header block of each layout: the first label of each row, top to bottom.
QStringList firstLabels(char layout, const QString &caption)
{
    // Chooses the first character of the labels in layouts B and beyond: a caption ending in 退库
    // gives 退库单号, others give 出库单号. Layout A has fixed stock-in labels and does not use it.
    const QString word = caption.endsWith(u"退库"_s) ? u"退"_s : u"出"_s;
    switch (layout) {
    case 'A':
        return {u"入库单号:"_s, u"入库日期:"_s, u"经 办 人:"_s};
    case 'B':
        return {word + u"库单号:"_s, word + u"库日期:"_s, u"经 办 人:"_s};
    default:
        return {word + u"库单号:"_s, word + u"库日期:"_s, u"联 系 人:"_s, u"经 办 人:"_s};
    }
}

// Runs the external pdftotext tool, where "-" as the output name sends the text to standard
// output. If the tool is not installed the result is empty, and the caller's text checks then
// fail.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestVoucherPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;
    std::unique_ptr<mv::MessageRecorder> messages;

    mv::Connection &conn() { return db->connection(); }

    // A stored voucher of the ledger with `lines` lines, stored in reverse order of Sequence.
    void storeVoucher(const Ledger &l, int lines)
    {
        const Lookups k = insertLookups(conn(), l);
        const QString voucher = insertVoucher(conn(), l, l.prefix + u"2024-03-001"_s, QDate(2024, 3, 5), 1,
                                              u"WareHouseKeyID"_s, k.wareHouse);
        const bool stockIn = l.caption.endsWith(u"入库"_s);
        const bool machines = l.itemTable == u"sal_tChengPinInfo"_s;
        // Inserting from the highest Sequence down makes insertion order the opposite of the
        // expected print order, so lines printed as stored would be noticed.
        for (int i = lines; i >= 1; --i) {
            conn().exec(u"insert into %1 (%2, %3, ProductNumber, ProductName, ProductModel, MeasureUnitName, ProductAmount, %4, Sequence%5) "
                        "values (:l, :v, :num, :n, 'M8', '个', :a, :p, :s%6)"_s
                            .arg(l.lineTable, l.lineKey, l.key, stockIn ? u"StockUnitPrice"_s : u"SalesUnitPrice"_s,
                                 machines ? u", FactoryNumber"_s : QString(), machines ? u", :f"_s : QString()),
                        {{u"l"_s, NewGuidString()}, {u"v"_s, voucher}, {u"num"_s, u"N%1"_s.arg(i)},
                         {u"n"_s, u"件%1"_s.arg(i)}, {u"a"_s, u"%1.5"_s.arg(i)}, {u"p"_s, 2}, {u"s"_s, i},
                         {u"f"_s, u"00123456789%1"_s.arg(i)}});
        }
    }

    // Prints the shown voucher and returns its one page.
    mv::report::PreparedPage print(TTaiZhang_Base_Form *w, QString *caption = nullptr,
                                   std::shared_ptr<mv::report::PreparedReport> *kept = nullptr)
    {
        mv::report::PreparedPage page;
        // The script runs inside the click on SpBt_Print below, so page and the optional outputs
        // are filled before this method returns.
        mv::DialogRunner::push([&](QDialog *d) {
            auto *preview = qobject_cast<mv::report::ReportPreview *>(d);
            QVERIFY(preview);
            if (caption)
                *caption = preview->windowTitle();
            // The page count is final only when the report has been prepared completely, so this
            // wait has to come before the two reads below.
            preview->prepared()->waitFinished();
            QCOMPARE(preview->prepared()->pageCount(), 1);
            page = preview->prepared()->page(0);
            // Sharing ownership keeps the prepared report alive after the preview has closed, for
            // callers that go on to export it.
            if (kept)
                *kept = preview->prepared();
            preview->Btn_Close->click();
        });
        click(w, u"SpBt_Print"_s);
        return page;
    }

private Q_SLOTS:
    void initTestCase_data() { mvtest::addBackendRows(); }
    void initTestCase()
    {
        // The layouts ask for 宋体; the substitute is used where that font is not installed.
        QFont::insertSubstitution(u"宋体"_s, u"WenQuanYi Zen Hei"_s);
        RegisterStockWindows();
        mv::DialogRunner::setScripted(true);
    }

    void init()
    {
        MV_OPEN_TEST_DB(db);
        messages = std::make_unique<mv::MessageRecorder>();
        // This name is expected next to 编制 in the sign-off line.
        CurrentOperator.ZhangHao = u"tester"_s;
        // Created once and then reused by the later tests; cleanup() does not delete it.
        if (!DM_Form)
            DM_Form = new TDM_Form();
    }

    void cleanup()
    {
        // The windows are deleted first, while the database and the recorder they may still use
        // exist.
        for (TBase_Form *f : TBase_Form::openForms())
            delete f;
        mv::DialogRunner::clear();
        QVERIFY2(messages->isEmpty(), qPrintable(messages->lastText()));
        messages.reset();
        db.reset();
    }

    // Two rows per ledger: an empty voucher, where the totals follow the titles directly, and one
    // with three lines.
    void voucherPrintsInPlace_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("lines");
        for (const Ledger &l : ledgers()) {
            QTest::newRow(qPrintable(l.caption + u" 无明细"_s)) << l.command << 0;
            QTest::newRow(qPrintable(l.caption + u" 三行"_s)) << l.command << 3;
        }
    }

    void voucherPrintsInPlace()
    {
        QFETCH(QString, command);
        QFETCH(int, lines);
        const Ledger &l = ledger(command);
        storeVoucher(l, lines);
        TTaiZhang_Base_Form *w = openLedger(l);
        QVERIFY(w);
        QCOMPARE(w->DSet_Detail->recordCount(), lines);
        QString caption;
        const mv::report::PreparedPage page = print(w, &caption);
        QCOMPARE(caption, l.caption);

        const auto title = page.itemsWithText(l.caption + u"单"_s);
        QCOMPARE(title.size(), 1);
        QCOMPARE(title[0].rect, QRectF(25.6, 11.3, 158.8, 10.6));
        QCOMPARE(title[0].pointSize, 22.0);
        QVERIFY(title[0].bold);

        // Header block: three rows (four with the contact fields), labels and values in place.
        const double header = 10 + 13.2;
        const QStringList labels = firstLabels(l.layout, l.caption);
        // Offsets of the rows from the top of the header block at 23.2, so the first label is
        // expected at 27.4. The three-row layouts use slightly different steps from the four-row
        // one, hence two lists.
        const QList<double> tops = labels.size() == 4 ? QList<double>{4.2, 10.8, 17.4, 24.0} : QList<double>{4.2, 10.9, 17.5};
        for (int r = 0; r < labels.size(); ++r) {
            const auto label = page.itemsWithText(labels[r]);
            QCOMPARE(label.size(), 1);
            QCOMPARE(label[0].rect, QRectF(12.6, header + tops[r], 19.8, 6.6));
            QCOMPARE(label[0].frames, 0);
        }
        const auto number = page.itemsWithText(l.prefix + u"2024-03-001"_s);
        QCOMPARE(number.size(), 1);
        QCOMPARE(number[0].rect.topLeft(), QPointF(32.5, header + 4.2));
        QCOMPARE(page.itemsWithText(u"一号库"_s).size(), 1);
        QCOMPARE(page.itemsWithText(u"仓　　库:"_s)[0].rect.left(), 66.9);

        // Column titles, then the lines in Sequence order, numbered from 1.
        const double titlesAt = header + (labels.size() == 4 ? 31.7 : 25.1);
        // Asking for exactly one match also shows that the title row is not printed twice.
        const auto seq = page.itemsWithText(u"序号"_s);
        QCOMPARE(seq.size(), 1);
        QCOMPARE(seq[0].rect, QRectF(11.1, titlesAt, 11.9, 6.6));
        QVERIFY(seq[0].bold);
        QCOMPARE(seq[0].frames, int(mv::report::FrameAll));
        QCOMPARE(page.itemsWithText(l.itemTable == u"sal_tChengPinInfo"_s ? u"出厂编号"_s : u"原材料编号"_s).size(), 1);
        QCOMPARE(page.itemsWithText(u"金额(元)"_s)[0].rect.left(), 179.1);
        // With three header rows the first line starts at 23.2 + 31.8 = 55.0, with four at 23.2 +
        // 38.4 = 61.6. Each line is 6.6 high, so the third starts 13.2 further down.
        const double firstLine = header + (labels.size() == 4 ? 38.4 : 31.8);
        for (int i = 1; i <= lines; ++i) {
            const auto name = page.itemsWithText(u"件%1"_s.arg(i));
            QCOMPARE(name.size(), 1);
            QCOMPARE(name[0].rect.top(), firstLine + (i - 1) * 6.6);
            QVERIFY(!name[0].bold);
            // The factory number starts with zeros and must print as text; converted to a number
            // it would lose them. It has to stand on the same row as the name.
            if (l.itemTable == u"sal_tChengPinInfo"_s)
                QCOMPARE(page.itemsWithText(u"00123456789%1"_s.arg(i))[0].rect.top(), name[0].rect.top());
        }
        // Totals row after the last line, the sign-off line below it.
        const double footer = firstLine + lines * 6.6;
        // With no lines the footer equals firstLine; with three it lies 19.8 lower, at 74.8 in the
        // three-row layouts.
        const auto total = page.itemsWithText(u"合 计"_s);
        QCOMPARE(total.size(), 1);
        QCOMPARE(total[0].rect.top(), footer);
        QVERIFY(total[0].bold);
        const QString amounts = lines == 0 ? u"0.00"_s : u"7.50"_s; // 1.5 + 2.5 + 3.5
        const auto sum = page.itemsWithText(amounts);
        QCOMPARE(sum.size(), 1);
        QCOMPARE(sum[0].rect, QRectF(144.7, footer, 15.9, 6.6));
        // The money column: quantity times price per line (1.5, 2.5, 3.5 at 2) and their total.
        QStringList money;
        // The money cells are found by their left edge. The column title shares that edge, so the
        // test on the top keeps it out of the list.
        for (const mv::report::PageItem &item : page.items)
            if (qFuzzyCompare(item.rect.left(), 179.1) && item.rect.top() >= firstLine)
                money << item.text;
        // The order matters too: the lines from top to bottom, then the total, 3 + 5 + 7 = 15. An
        // empty voucher shows just the total "0".
        QCOMPARE(money, lines == 0 ? QStringList{u"0"_s} : (QStringList{u"3"_s, u"5"_s, u"7"_s, u"15"_s}));
        QCOMPARE(page.itemsWithText(u"编制:"_s)[0].rect.top(), footer + 8.8);
        QCOMPARE(page.itemsWithText(u"tester"_s)[0].rect.left(), 25.9);
        QCOMPARE(page.itemsWithText(u"复核:"_s)[0].rect.left(), 92.0);
        QCOMPARE(page.itemsWithText(QDate::currentDate().toString(u"yyyy-MM-dd"_s))[0].rect.left(), 173.5);
    }

    void headerTextsPrintAsTyped()
    {
        const Ledger &l = ledger(u"BarBt_ChengPinTuiKu"_s);
        storeVoucher(l, 1);
        TTaiZhang_Base_Form *w = openLedger(l);
        QVERIFY(w);
        // Quotes and square brackets are typed on purpose. Text such as [DanName] or [_RM_Page]
        // has the form of a report expression, but coming from the user it must be printed
        // literally.
        for (const auto &[editor, typed] : {std::pair{u"cxDBTxt_Remark"_s, u"O'Brien [x] [DanName]"_s},
                                           std::pair{u"cxDBTxt_Linkman"_s, u"张'三"_s},
                                           std::pair{u"cxDBTxt_LinkmanAddress"_s, u"[_RM_Page]号"_s}}) {
            auto *e = qobject_cast<QLineEdit *>(w->headerEditor(editor));
            QVERIFY2(e, qPrintable(editor));
            // Emptied first, so that the printed text is exactly what was typed and exact matching
            // works.
            e->clear();
            mvtest::typeKeys(e, typed);
        }
        const mv::report::PreparedPage page = print(w); // the edits are not saved
        QCOMPARE(page.itemsWithText(u"O'Brien [x] [DanName]"_s).size(), 1);
        QCOMPARE(page.itemsWithText(u"张'三"_s).size(), 1);
        QCOMPARE(page.itemsWithText(u"[_RM_Page]号"_s).size(), 1);
        QCOMPARE(page.itemsWithText(u"成品退库单"_s).size(), 1);
        // The remark label sits in the fourth header row, at offset 24.0.
        QCOMPARE(page.itemsWithText(u"备　　注:"_s)[0].rect.top(), 10 + 13.2 + 24.0);
    }

    void previewKeepsTheCurrentLineAndPrintsToPdf()
    {
        const Ledger &l = ledger(u"BarBt_PeiJianRuKu"_s);
        storeVoucher(l, 3);
        TTaiZhang_Base_Form *w = openLedger(l);
        QVERIFY(w);
        w->DSet_Detail->moveTo(1);
        std::shared_ptr<mv::report::PreparedReport> prepared;
        print(w, nullptr, &prepared);
        // Printing goes through all three lines, yet afterwards the data set and the grid must
        // both still be on the record chosen before.
        QCOMPARE(w->DSet_Detail->recNo(), 1);
        QCOMPARE(w->DBG_Detail->currentRecord(), 1);
        // The directory and the PDF in it are removed when this object goes out of scope.
        QTemporaryDir dir;
        QString error;
        const QString pdf = dir.filePath(u"voucher.pdf"_s);
        // The export works on the report kept by print(), after its preview has been closed.
        QVERIFY2(mv::report::exportPdf(*prepared, pdf, &error), qPrintable(error));
        const QString text = pdfText(pdf);
        // A sample from every part of the page: title, header block, first and last line, total
        // and sign-off. Only presence is checked, since positions are covered by
        // voucherPrintsInPlace().
        for (const QString &expected : {u"原材料入库单"_s, u"入库单号:"_s, u"PJRK-2024-03-001"_s, u"件1"_s, u"件3"_s,
                                        u"7.50"_s, u"编制:"_s, u"tester"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected + u"\n"_s + text));
    }
};

QTEST_MAIN(TestVoucherPrint)
#include "tst_voucher_print.moc"
