/*
 * Drives the buyer query window through its menu command, search box, grid titles and export
 * button, and compares the grid and the written worksheet with rows put into sal_tCustomer
 * beforehand. The column, title and value lists share one order, so a single index picks the
 * field, its title and its value throughout. A test inserts its rows first and opens the window
 * afterwards, because opening already lists the buyers. The helpers then type, click and read the
 * grid's model back. Each test gets its own database, and cleanup() deletes the windows before
 * closing it.
 */
#include "support/TestSupport.h"

#include "app/Commands.h"
#include "app/DM_Frm.h"
#include "app/Sys_Functions.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/Messages.h"
#include "reference/Query_PeasantInfo_Frm.h"
#include "reference/ReferenceWindows.h"
#include "support/UserInput.h"
#include "support/WindowFixture.h"
#include "support/FileOpener.h"
#include "support/XlsxReader.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The thirteen columns as the query shows them.
const QStringList kColumns{u"UnitName"_s,    u"UnitAddress"_s, u"IDNumber"_s,   u"Birthday"_s,  u"Sex"_s,
                           u"Culture"_s,     u"LinkmanTel"_s,  u"LinkmanMobileTel"_s, u"PostalCode"_s,
                           u"PeasantSort"_s, u"SmallTowns"_s,  u"Bidada"_s,     u"Remark"_s};
// In the order of kColumns: layout() compares this list with the grid's headers, and exportSheet()
// reads it by column index for row 3 of the sheet.
const QStringList kTitles{u"姓名"_s,     u"地址"_s,     u"身份证号"_s, u"出生日期"_s, u"性别"_s,
                          u"文化程度"_s, u"联系电话"_s, u"手机号码"_s, u"邮编"_s,     u"农户种类"_s,
                          u"乡镇"_s,     u"村名"_s,     u"备注"_s};

// A buyer whose every column holds a text found nowhere in the other rows.
const QStringList kTarget{u"张三丰"_s,   u"北京路18号"_s, u"37010219491231002X"_s, u"1949年冬"_s,
                          u"女"_s,       u"初中"_s,       u"053188886666"_s,       u"13900001111"_s,
                          u"010020"_s,   u"牧民"_s,       u"城关镇"_s,             u"东村"_s,
                          u"种粮大户"_s};
// None of the texts looked for in search_data() occurs here, so a hit on this row means the search
// matched too much. The identity number has eighteen digits, more than a double holds exactly, so
// exporting it as a number would change its last digits.
const QStringList kOther{u"李四"_s,  u"南京街"_s, u"370102198001015555"_s, u"1980"_s, u"男"_s, u"高中"_s,
                         u"7777"_s, u"139"_s,    u"999"_s,                u"农民"_s, u"西镇"_s, u"南庄"_s,
                         u"无"_s};

// Added to a column number to say that Ctrl is held: 102 gives column 102 % 100 = 2 with Ctrl, and
// plain 2 gives column 2 without. This works as long as column numbers stay below 100.
constexpr int kCtrl = 100;

} // namespace

// The buyer query: the search over eleven columns, the sort by marked titles and the export.
class TestBuyerQuery : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;
    // Must stand before `opener`: members are initialised in the order of their declaration, and
    // the reference binds to a part of this object.
    mvtest::SheetExports exports;
    // Lives as long as the test object, so URLs from an earlier test or data row stay in it until
    // exportSheet() clears them.
    mvtest::FileOpener &opener = exports.opener;

    // Usable only between init() and cleanup(), as `db` is empty outside a running test.
    mv::Connection &conn() { return db->connection(); }

    // Writes one party with `values` in the order of kColumns. The list may be shorter, and the
    // remaining columns are then not named in the insert: sort() passes five values, which fill
    // UnitName to Sex. It must not be longer than kColumns.
    void insertParty(int ownerType, const QStringList &values)
    {
        // Sequence is 1 in all rows written here, so it cannot decide their order in the list.
        QString cols = u"CustomerKeyID, OwnerType, Sequence"_s;
        QString vals = u":k, :o, 1"_s;
        mv::SqlParams p{{u"k"_s, NewGuidString()}, {u"o"_s, ownerType}};
        // Column names come from the constant list and values travel as parameters: i = 0 adds
        // "UnitName" to the columns, ":v0" to the values and binds v0.
        for (qsizetype i = 0; i < values.size(); ++i) {
            cols += u", "_s + kColumns.at(i);
            vals += u", :v%1"_s.arg(i);
            p.insert(u"v%1"_s.arg(i), values.at(i));
        }
        conn().exec(u"insert into sal_tCustomer (%1) values (%2)"_s.arg(cols, vals), p);
    }

    // Runs the menu command and hands out the global window pointer; null when the command fails,
    // so callers check it before use.
    TQuery_PeasantInfo_Form *open()
    {
        if (!mvtest::runCommand(u"BarBt_Query_PeasantInfo"_s))
            return nullptr;
        return Query_PeasantInfo_Form;
    }

    // The first column from top to bottom, so comparing the result checks both which rows are
    // shown and their order.
    static QStringList names(TQuery_PeasantInfo_Form *w)
    {
        QStringList list;
        QAbstractItemModel *m = w->DBG_BaoBiao->model();
        for (int r = 0; r < m->rowCount(); ++r)
            list << m->index(r, 0).data().toString();
        return list;
    }

    // Clears the box first, since typed keys would otherwise join the text left there. An empty
    // `text` types nothing, which makes it a search with an empty box.
    static void search(TQuery_PeasantInfo_Form *w, const QString &text)
    {
        w->RzEd_DingWei->clear();
        mvtest::typeKeys(w->RzEd_DingWei, text);
        mvtest::clickButton(w, u"RzBitBtn_Search"_s);
    }

private Q_SLOTS:
    // Global data: Qt Test runs each test function once for each back end row added here.
    void initTestCase_data() { mvtest::addBackendRows(); }

    void initTestCase()
    {
        // The commands must be registered before open() can run one.
        RegisterReferenceWindows();
    }

    void init()
    {
        MV_OPEN_TEST_DB(db);
        // The export prints this account in its operator line, where exportSheet() expects it.
        CurrentOperator.ZhangHao = u"tester"_s;
        if (!DM_Form)
            DM_Form = new TDM_Form();
    }

    void cleanup()
    {
        // The windows go first: their queries work on the connection that db.reset() destroys.
        for (TBase_Form *f : TBase_Form::openForms())
            delete f;
        db.reset();
    }

    void layout()
    {
        TQuery_PeasantInfo_Form *w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), u"购机用户查询"_s);
        QCOMPARE(w->Label_MC->text(), u"查 询："_s);
        // The buddy is the widget that gets the focus when the label's shortcut is pressed.
        QCOMPARE(w->Label_MC->buddy(), w->RzEd_DingWei);
        QCOMPARE(w->RzEd_DingWei->maxLength(), 50);
        // isHidden() asks whether the button itself was hidden, whatever the state of its parents.
        QVERIFY(w->RzBitBtn_Print->isHidden());
        QVERIFY(!w->RzBitBtn_Search->isHidden());
        QVERIFY(!w->RzBitBtn_Excel->isHidden());
        QAbstractItemModel *m = w->DBG_BaoBiao->model();
        QStringList titles;
        for (int c = 0; c < m->columnCount(); ++c)
            titles << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // Compares the number of columns as well as their titles and order.
        QCOMPARE(titles, kTitles);
        QVERIFY(w->DBG_BaoBiao->isGridReadOnly());
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        const QStringList target{kTarget.first()};
        QTest::newRow("name") << u"三丰"_s << target;
        QTest::newRow("address") << u"北京"_s << target;
        QTest::newRow("identity number") << u"1231002X"_s << target;
        QTest::newRow("sex") << u"女"_s << target;
        QTest::newRow("education") << u"初中"_s << target;
        QTest::newRow("telephone") << u"88886666"_s << target;
        QTest::newRow("mobile") << u"00001111"_s << target;
        QTest::newRow("postal code") << u"010020"_s << target;
        QTest::newRow("household kind") << u"牧民"_s << target;
        QTest::newRow("township") << u"城关"_s << target;
        QTest::newRow("village") << u"东村"_s << target;
        // This text stands only in Birthday and the next one only in Remark. Finding nothing shows
        // that these two of the thirteen columns are left out of the search.
        QTest::newRow("birthday alone") << u"1949年"_s << QStringList();
        QTest::newRow("remark alone") << u"种粮"_s << QStringList();
        // The blanks have to be dropped before matching, as no stored name contains them.
        QTest::newRow("blanks around") << u"  三丰 "_s << target;
        QTest::newRow("nothing") << u"不存在"_s << QStringList();
        // Chinese names may sort differently under each database's collation, so search() orders
        // both lists itself before comparing them.
        QTest::newRow("empty: every buyer by name") << QString() << QStringList{u"张三丰"_s, u"李四"_s};
    }

    // One text is looked for inside eleven columns of the buyers, and of no other party.
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        insertParty(3, kTarget);
        insertParty(3, kOther);
        insertParty(1, kTarget); // a customer with the same texts is no buyer
        TQuery_PeasantInfo_Form *w = open();
        QVERIFY(w);
        search(w, text);
        QStringList got = names(w);
        // Sorting by QString's own comparison gives both sides the same order on either back end.
        // The other cases expect one row or none.
        if (text.isEmpty()) {
            std::sort(got.begin(), got.end());
            std::sort(found.begin(), found.end());
        }
        QCOMPARE(got, found);
    }

    // No search button is clicked here: opening the window has to run the first search. Two of the
    // three parties are of kind 3, so two rows are expected.
    void firstSearchListsEveryBuyer()
    {
        insertParty(3, kTarget);
        insertParty(3, kOther);
        insertParty(2, kTarget);
        TQuery_PeasantInfo_Form *w = open();
        QVERIFY(w);
        QCOMPARE(w->DBG_BaoBiao->model()->rowCount(), 2);
    }

    void sort_data()
    {
        // Clicks on titles (grid columns; kCtrl + column: with Ctrl held), then the names in order.
        QTest::addColumn<QList<int>>("clicks");
        // sort() inserts B, D, A, C, E with identity numbers 1, 2, 3, 4 and none; D and C have sex
        // F, the others M.
        QTest::addColumn<QStringList>("order");
        // E has no identity number: the smallest value on both back ends.
        QTest::newRow("first search by name")
            << QList<int>{} << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s};
        // The first plain click sorts downwards: C (4), A (3), D (2), B (1), and E, which has no
        // number, last.
        QTest::newRow("identity number down")
            << QList<int>{2} << QStringList{u"C"_s, u"A"_s, u"D"_s, u"B"_s, u"E"_s};
        // A second plain click on the same title turns the order round, which brings E to the
        // front.
        QTest::newRow("identity number up")
            << QList<int>{2, 2} << QStringList{u"E"_s, u"B"_s, u"D"_s, u"A"_s, u"C"_s};
        // Two clicks put F before M, and the Ctrl click adds the name downwards within each group:
        // D, C, then E, B, A.
        QTest::newRow("sex up, then name down")
            << QList<int>{4, 4, kCtrl + 0} << QStringList{u"D"_s, u"C"_s, u"E"_s, u"B"_s, u"A"_s};
        // One click puts M before F. Two Ctrl clicks on the identity number make it ascend within
        // each group: E (none), B (1), A (3), then D (2), C (4).
        QTest::newRow("sex down, then identity number up")
            << QList<int>{4, kCtrl + 2, kCtrl + 2} << QStringList{u"E"_s, u"B"_s, u"A"_s, u"D"_s, u"C"_s};
    }

    // Marked titles order the rows of the last search, first marked first.
    void sort()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, order);
        // name, identity number, sex
        for (const auto &[name, id, sex] : {std::tuple{u"B"_s, u"1"_s, u"M"_s}, std::tuple{u"D"_s, u"2"_s, u"F"_s},
                                            std::tuple{u"A"_s, u"3"_s, u"M"_s}, std::tuple{u"C"_s, u"4"_s, u"F"_s},
                                            std::tuple{u"E"_s, QString(), u"M"_s}})
            insertParty(3, {name, QString(), id, QString(), sex});
        // Checks the data itself: the null QString of E must be stored as null and not as an empty
        // text, since the expected orders are about a missing value.
        QCOMPARE(conn().scalar(u"select count(*) from sal_tCustomer where IDNumber is null"_s).toInt(), 1);
        TQuery_PeasantInfo_Form *w = open();
        QVERIFY(w);
        // Undoes the coding of kCtrl: 102 becomes a Ctrl click on column 2.
        for (int c : clicks)
            w->DBG_BaoBiao->clickTitle(c % kCtrl, c >= kCtrl);
        QCOMPARE(names(w), order);
    }

    // The sort takes the text in the search box now, and without markers no order is asked for.
    void sortRunsTheBoxText()
    {
        insertParty(3, kTarget);
        insertParty(3, kOther);
        TQuery_PeasantInfo_Form *w = open();
        QVERIFY(w);
        search(w, u"李"_s);
        QCOMPARE(names(w), QStringList{u"李四"_s});
        w->RzEd_DingWei->clear();
        // The new text is typed without a click on the search button, so only the click on the
        // title can bring it into the query.
        mvtest::typeKeys(w->RzEd_DingWei, u"三丰"_s);
        w->DBG_BaoBiao->clickTitle(0, false);
        QCOMPARE(names(w), QStringList{u"张三丰"_s});
        w->DBG_BaoBiao->clickTitle(0, true); // up
        w->DBG_BaoBiao->clickTitle(0, true); // removed
        QVERIFY(w->DBG_BaoBiao->sortMarkers().isEmpty());
        // Removing the last marker has to run the query again without its order clause, still with
        // the text in the box.
        QVERIFY(!w->Query_BaoBiao->sql().contains(u"ORDER BY"_s, Qt::CaseInsensitive));
        QCOMPARE(names(w), QStringList{u"张三丰"_s});
    }

    void exportSheet_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("clicks"); // on titles before the export, as in sort()
        QTest::addColumn<QStringList>("names");
        QTest::newRow("nothing found") << u"不存在"_s << QList<int>{} << QStringList();
        QTest::newRow("one buyer") << u"三丰"_s << QList<int>{} << QStringList{kTarget.first()};
        QTest::newRow("two buyers") << QString() << QList<int>{} << QStringList{kTarget.first(), kOther.first()};
        // The order of the names in these rows does not matter: exportSheet() uses only their
        // number and takes the order of the sheet from the grid.
        QTest::newRow("sorted by name, then identity number")
            << QString() << QList<int>{0, kCtrl + 2} << QStringList{kTarget.first(), kOther.first()};
    }

    // The list as a worksheet: title, titles in a bordered row 3 (without the grid's sort
    // marks), the records as text cells holding every digit, and the operator line two rows
    // below the last record.
    void exportSheet()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, names);
        insertParty(3, kTarget);
        insertParty(3, kOther);
        TQuery_PeasantInfo_Form *w = open();
        QVERIFY(w);
        search(w, text);
        for (int c : clicks)
            w->DBG_BaoBiao->clickTitle(c % kCtrl, c >= kCtrl);
        QCOMPARE(w->DBG_BaoBiao->model()->rowCount(), names.size());
        // The fetched `names` hides the method of the same name, hence `this->`. Reading the grid
        // before the export gives the order that the sheet must repeat.
        const QStringList shown = this->names(w);
        mv::MessageRecorder rec;
        opener.urls.clear();
        mvtest::clickButton(w, u"RzBitBtn_Excel"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(opener.urls.size(), 1);
        // recNo() counts from zero, so after an export of two buyers the query stands on record 1,
        // the last one.
        if (!names.isEmpty())
            QCOMPARE(w->Query_BaoBiao->recNo(), names.size() - 1);

        mvtest::XlsxBook book;
        QString error;
        QVERIFY2(book.open(opener.urls.first().toLocalFile(), &error), qPrintable(error));
        QCOMPARE(book.cell(u"E1"_s).text, u"购机用户查询"_s);
        QCOMPARE(book.cell(u"E1"_s).fontSize, 22.0);
        const int n = int(names.size());
        // Column 14 lies just outside the table and has to be empty and without a border.
        for (int c = 1; c <= 14; ++c) {
            const mvtest::XlsxCell title = book.cell(mvtest::XlsxBook::ref(3, c));
            QCOMPARE(title.text, c <= 13 ? kTitles.at(c - 1) : QString());
            // The border runs from row 3 to row n + 3. With n = 2, rows 3 to 5 are framed and row
            // 6 is not; with n = 0 only the title row is.
            for (int r = 3; r <= n + 4; ++r)
                QCOMPARE(book.cell(mvtest::XlsxBook::ref(r, c)).framed, r <= n + 3 && c <= 13);
        }
        // Records start in row 4. The name shown in the grid decides which of the two value lists
        // the row is compared with.
        for (int r = 0; r < n; ++r) {
            const QStringList &values = shown.at(r) == kTarget.first() ? kTarget : kOther;
            for (int c = 0; c < 13; ++c) {
                const mvtest::XlsxCell cell = book.cell(mvtest::XlsxBook::ref(4 + r, c + 1));
                QCOMPARE(cell.kind, mvtest::XlsxCell::Kind::Text);
                QCOMPARE(cell.text, values.at(c));
                QCOMPARE(cell.fontName, u"宋体"_s);
                QCOMPARE(cell.fontSize, 10.0);
            }
        }
        // The last record stands in row n + 3, so the operator line is in row n + 5: row 7 for two
        // buyers, row 5 for none.
        QCOMPARE(book.cell(mvtest::XlsxBook::ref(n + 5, 1)).text, u"制单员：tester"_s);
        QCOMPARE(book.cell(mvtest::XlsxBook::ref(n + 5, 5)).text,
                 u"打印时间："_s + QDate::currentDate().toString(u"yyyy-M-d"_s));
        // Nothing may follow the operator line.
        QCOMPARE(book.lastRow(), n + 5);
    }
};

QTEST_MAIN(TestBuyerQuery)
#include "tst_buyer_query.moc"
