/*
 * Saves worksheets as xlsx files, reads them back with a separate reader and compares cells,
 * fonts, borders and column widths with the expected layout. The export tests also look at the
 * folder the file lands in, the messages shown and the URL handed to the desktop. For this they
 * lead TMPDIR to temporary folders and register a FileOpener for file URLs, which records what
 * would be opened. TMPDIR and the URL handler belong to the whole process, so a test that changes
 * TMPDIR puts it back for the next one.
 */
#include "platform/db/Decimal.h"
#include "platform/sheet/Worksheet.h"
#include "platform/widgets/Messages.h"
#include "support/FileOpener.h"
#include "support/XlsxReader.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using mvtest::XlsxBook;
using mvtest::FileOpener;
using mvtest::XlsxCell;

namespace {

// The cell addresses expected by the tests follow from this sheet: title in row 1, column titles
// in row 3, records from row 4 and the two added lines right below them. Records differ only in
// their number, 001, 002 and so on.
mv::sheet::Worksheet stockSheet(int records)
{
    mv::sheet::Worksheet sheet;
    sheet.setTitle(2, u"原材料库存表"_s);
    sheet.setColumnTitles({u"原材料编号"_s, u"原材料名称"_s, u"规格型号"_s, u"颜色"_s, u"单位"_s, u"库存数量"_s, u"仓库"_s});
    // The columns cover different kinds of value: a text of 18 digits that a double would round, a
    // null QVariant that has to give an empty cell, and a Decimal that has to give a numeric one.
    for (int r = 0; r < records; ++r)
        sheet.addRow({u"00%1"_s.arg(r + 1), u"螺栓"_s, u"410102199001011234"_s, QVariant(), u"个"_s,
                      QVariant::fromValue(mv::Decimal::fromString(u"12.5"_s)), u"一号库"_s});
    // Seven is the number of column titles; the frame check looks at column 8 as well to see that
    // the border stops.
    sheet.setBorderColumns(7);
    // Each pair is a column and its text, so one added line can fill several columns of the same
    // row.
    sheet.addLine({{1, u"库存数量统计：25"_s}});
    sheet.addLine({{1, u"制单员：admin"_s}, {5, u"打印时间：2024-3-5"_s}});
    return sheet;
}

} // namespace

class TestSheet : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    QByteArray oldTmp;

private Q_SLOTS:
    void initTestCase()
    {
        oldTmp = qgetenv("TMPDIR");
        // Exports follow TMPDIR, so from here on they land in tmp and are deleted with it.
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    }

    void cleanupTestCase()
    {
        qputenv("TMPDIR", oldTmp);
        QDesktopServices::unsetUrlHandler(u"file"_s);
    }

    void sheetHoldsTheTableAsLaidOut_data()
    {
        QTest::addColumn<int>("records");
        // An empty table still has its column titles, border and closing lines; only their rows
        // move up.
        QTest::newRow("no records") << 0;
        QTest::newRow("two records") << 2;
    }

    void sheetHoldsTheTableAsLaidOut()
    {
        QFETCH(int, records);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"stock.xlsx"_s);
        QString error;
        QVERIFY2(stockSheet(records).save(path, &error), qPrintable(error));
        XlsxBook book;
        QVERIFY2(book.open(path, &error), qPrintable(error));

        const XlsxCell title = book.cell(u"B1"_s);
        QCOMPARE(title.text, u"原材料库存表"_s);
        QCOMPARE(title.fontSize, 22.0);
        QCOMPARE(title.fontName, u"宋体"_s);
        QVERIFY(!book.has(u"A2"_s));
        QCOMPARE(book.cell(u"A3"_s).text, u"原材料编号"_s);
        QCOMPARE(book.cell(u"G3"_s).text, u"仓库"_s);
        QCOMPARE(book.cell(u"G3"_s).fontSize, 10.0);
        // Row of the last record: 5 for two records, and 3, the row of the column titles, for
        // none. The loop over the records then does not run.
        const int last = 3 + records;
        for (int r = 4; r <= last; ++r) {
            QCOMPARE(book.cell(XlsxBook::ref(r, 1)).kind, XlsxCell::Kind::Text);
            QCOMPARE(book.cell(XlsxBook::ref(r, 1)).text, u"00%1"_s.arg(r - 3));
            QCOMPARE(book.cell(XlsxBook::ref(r, 3)).text, u"410102199001011234"_s); // every digit kept
            QCOMPARE(book.cell(XlsxBook::ref(r, 3)).kind, XlsxCell::Kind::Text);
            QCOMPARE(book.cell(XlsxBook::ref(r, 6)).kind, XlsxCell::Kind::Number);
            QCOMPARE(book.cell(XlsxBook::ref(r, 6)).number, 12.5);
            QCOMPARE(book.cell(XlsxBook::ref(r, 4)).kind, XlsxCell::Kind::Empty);
        }
        // The border covers A3 to G of the last record and nothing else.
        for (int r = 1; r <= last + 2; ++r)
            for (int c = 1; c <= 8; ++c)
                QCOMPARE(book.cell(XlsxBook::ref(r, c)).framed, r >= 3 && r <= last && c <= 7);
        // The added lines follow without a gap: with two records they stand in rows 6 and 7, with
        // none in rows 4 and 5.
        QCOMPARE(book.cell(XlsxBook::ref(last + 1, 1)).text, u"库存数量统计：25"_s);
        QCOMPARE(book.cell(XlsxBook::ref(last + 2, 1)).text, u"制单员：admin"_s);
        QCOMPARE(book.cell(XlsxBook::ref(last + 2, 5)).text, u"打印时间：2024-3-5"_s);
        QCOMPARE(book.cell(XlsxBook::ref(last + 2, 5)).fontSize, 10.0);
        QCOMPARE(book.lastRow(), last + 2);
        // Fitted to the table: the identity numbers' column is wider than the units', and the
        // title of row 1 does not widen its column.
        QVERIFY(book.columnWidth(5) > 0);
        // Holds without records too, because the title of column 3 has four characters and that of
        // column 5 only two.
        QVERIFY(book.columnWidth(3) > book.columnWidth(5));
        // The width has to take all 18 digits of the specification text.
        if (records > 0)
            QVERIFY(book.columnWidth(3) >= 18);
        QVERIFY(book.columnWidth(2) < 20);
    }

    // A decimal a worksheet number holds exactly is a number; one of more than 15 significant
    // digits, which a number would round, is its text.
    void decimalsAreKeptExactly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("number");
        // Nine digits before the point and six after it make 15, the most a double is sure to give
        // back unchanged; the 16-digit row below has just one more.
        QTest::newRow("15 digits") << u"123456789.123456"_s << true;
        QTest::newRow("14 whole digits") << u"99999999999999"_s << true;
        QTest::newRow("16 digits") << u"1234567890.123456"_s << false;
        QTest::newRow("largest") << u"99999999999999.999999"_s << false;
        QTest::newRow("negative, 20 digits") << u"-99999999999999.999999"_s << false;
    }
    void decimalsAreKeptExactly()
    {
        QFETCH(QString, value);
        QFETCH(bool, number);
        mv::sheet::Worksheet sheet;
        sheet.setColumnTitles({u"库存数量"_s});
        sheet.addRow({QVariant::fromValue(mv::Decimal::fromString(value))});
        QTemporaryDir dir;
        const QString path = dir.filePath(u"n.xlsx"_s);
        QString error;
        QVERIFY2(sheet.save(path, &error), qPrintable(error));
        XlsxBook book;
        QVERIFY2(book.open(path, &error), qPrintable(error));
        // The first record stands in row 4 even though this sheet has no title.
        const XlsxCell c = book.cell(u"A4"_s);
        QCOMPARE(c.kind, number ? XlsxCell::Kind::Number : XlsxCell::Kind::Text);
        // Turning the double back into a Decimal and comparing its text shows that no digit was
        // lost on the way through the file.
        if (number)
            QCOMPARE(mv::Decimal::fromDouble(c.number).toString(), value);
        else
            QCOMPARE(c.text, value);
    }

    void exportOpensThePrivateFile()
    {
        FileOpener opener;
        QDesktopServices::setUrlHandler(u"file"_s, &opener, "open");
        mv::MessageRecorder messages;
        const QString path = mv::sheet::ExportWorksheet(stockSheet(1), u"原材料库存表"_s);
        QVERIFY(!path.isEmpty());
        QVERIFY(messages.isEmpty());
        QCOMPARE(opener.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
        const QFileInfo folder(QFileInfo(path).absolutePath());
        QCOMPARE(folder.absolutePath(), QDir(tmp.path()).absolutePath());
        // The mask keeps Qt's owner, group and other bits and leaves out the user bits, which
        // repeat the rights of the user running the test.
        QCOMPARE(int(folder.permissions() & 0x7077), int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)); // nobody else
        QVERIFY(QFileInfo(path).fileName().startsWith(u"原材料库存表-"_s));
        XlsxBook book;
        QString error;
        QVERIFY2(book.open(path, &error), qPrintable(error));
        QCOMPARE(book.cell(u"B1"_s).text, u"原材料库存表"_s);
    }

    // Each export removes what earlier runs left in the folder, but never a file still open:
    // held by a process, or marked open by an office program's lock file. This run's files,
    // and files of other kinds, stay.
    void exportRemovesEarlierRunsExports()
    {
        // A folder of its own, so that exports of the other tests do not turn up in the list
        // compared at the end.
        QTemporaryDir home;
        const QByteArray saved = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(home.path()));
        const QDir folder(home.path() + u"/marvesta-sheets-"_s + QString::number(::getuid()));
        QVERIFY(QDir().mkpath(folder.path()));
        const QDateTime yesterday = QDateTime::currentDateTime().addDays(-1);
        // The time can only be set while the file is open, so both happen here; the result tells
        // the caller whether the file was made and dated.
        const auto leave = [&folder](const QString &name, const QDateTime &when) {
            QFile f(folder.filePath(name));
            return f.open(QIODevice::WriteOnly) && f.setFileTime(when, QFileDevice::FileModificationTime);
        };
        QVERIFY(leave(u"old-a1.xlsx"_s, yesterday));
        QVERIFY(leave(u"old-a2.xlsx"_s, yesterday));
        QVERIFY(leave(u"held.xlsx"_s, yesterday));
        QVERIFY(leave(u"locked.xlsx"_s, yesterday));
        QVERIFY(leave(u".~lock.locked.xlsx#"_s, yesterday));
        QVERIFY(leave(u"notes.txt"_s, yesterday));
        // Its time is what sets this file apart from the old ones: it is not older than the
        // running process.
        QVERIFY(leave(u"this-run.xlsx"_s, QDateTime::currentDateTime()));
        // Stays open until the test returns, so the export finds the file in use by a process.
        QFile held(folder.filePath(u"held.xlsx"_s));
        QVERIFY(held.open(QIODevice::ReadOnly));
        FileOpener opener;
        QDesktopServices::setUrlHandler(u"file"_s, &opener, "open");
        mv::MessageRecorder messages;
        const QString path = mv::sheet::ExportWorksheet(stockSheet(1), u"原材料库存表"_s);
        // Put back before the checks, because a failing QVERIFY leaves the function at once.
        qputenv("TMPDIR", saved);
        QVERIFY(!path.isEmpty());
        QVERIFY(messages.isEmpty());
        // The lock file's name begins with a point, so it is listed only with QDir::Hidden.
        QStringList left = folder.entryList(QDir::Files | QDir::Hidden);
        left.removeOne(QFileInfo(path).fileName());
        left.sort();
        // Only old-a1.xlsx and old-a2.xlsx are gone: both are old, of the exported kind, and
        // neither held nor locked.
        QCOMPARE(left, (QStringList{u".~lock.locked.xlsx#"_s, u"held.xlsx"_s, u"locked.xlsx"_s, u"notes.txt"_s,
                                    u"this-run.xlsx"_s}));
    }

    void exportFailureShowsTheMessage_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("no program") << u"program"_s;
        QTest::newRow("folder of another") << u"link"_s;
        QTest::newRow("unwritable folder") << u"file"_s;
    }

    void exportFailureShowsTheMessage()
    {
        QFETCH(QString, failure);
        QTemporaryDir home;
        const QByteArray saved = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(home.path()));
        const QString folder = home.path() + u"/marvesta-sheets-"_s + QString::number(::getuid());
        FileOpener opener;
        // A handler without the named slot stands for a desktop without a program for the file.
        QDesktopServices::setUrlHandler(u"file"_s, &opener, failure == u"program" ? "missing" : "open");
        // The export folder's name is taken by a link, here to a folder that does exist, so the
        // export has to refuse the link itself.
        if (failure == u"link")
            QVERIFY(QFile::link(home.path(), folder));
        // A plain file under the folder's name makes it impossible to create the folder or write
        // into it.
        if (failure == u"file") {
            QFile f(folder);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        mv::MessageRecorder messages;
        QString reason;
        // The three causes give the same result for the caller: an empty path, one general message
        // and a filled reason.
        QCOMPARE(mv::sheet::ExportWorksheet(stockSheet(1), u"成品库存表"_s, nullptr, &reason), QString());
        qputenv("TMPDIR", saved);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text, u"无法输出数据到Excel，可能是系统中未安装Excel。"_s);
        QCOMPARE(messages.last().caption, u"输出错误"_s);
        QCOMPARE(messages.last().icon, QMessageBox::Critical);
        QVERIFY(!reason.isEmpty());
        QVERIFY(opener.urls.isEmpty());
    }
};

QTEST_MAIN(TestSheet)
#include "tst_sheet.moc"
