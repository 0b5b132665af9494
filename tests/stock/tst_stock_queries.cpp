/*
 * Runs the two stock list windows, raw materials and finished machines, against a freshly loaded
 * test database and compares what they show, export and print with known rows. Most tests take a
 * window kind from their data table, open the window through its command, type into the filter
 * boxes, click a button and read back the dataset, the grid, the written worksheet or the prepared
 * report pages. The database, the list of opened files and the scripted dialogs are set up again
 * before a test runs, while the temporary directory and the file handler last for the whole run.
 * Expected counts and sums combine the fixture's rows with those the helpers here add.
 */
#include "support/TestSupport.h"

#include "../schema/StockFixture.h"
#include "app/Commands.h"
#include "app/Sys_Functions.h"
#include "platform/db/DataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/Messages.h"
#include "stock/Query_StockpileChengPinInfo_Frm.h"
#include "stock/Query_StockpileProductInfo_Frm.h"
#include "stock/StockWindows.h"
#include "support/UserInput.h"
#include "support/WindowFixture.h"
#include "support/XlsxReader.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;
using mvtest::XlsxBook;
using mvtest::XlsxCell;

// Lets the window kind travel through QVariant, which the data columns and QFETCH rely on. The
// macro has to stand at global scope, so it comes before the unnamed namespace.
Q_DECLARE_METATYPE(StockpileQueryKind)

namespace {

// Stands in for the desktop's program for .xlsx files.
class FileOpener : public QObject {
    Q_OBJECT
public:
    // Files handed over for opening, oldest first. The export tests take the path of the written
    // sheet from here, so the list is emptied before a test starts.
    QList<QUrl> urls;
public Q_SLOTS:
    // Has to stay an invokable slot taking one QUrl under this name: the URL handler is registered
    // with the string "open" and looked up at run time, so a rename would still compile.
    void open(const QUrl &url) { urls.append(url); }
};

// A machine whose factory number is all digits, and 200 more raw materials for the long list.
void addRows(mv::Connection &c, int extraMaterials)
{
    // One transaction holds all the inserts, up to 3001 of them for the longest list, and they
    // count only once it is committed.
    mv::Transaction t(c);
    // This line is there with extraMaterials at 0 as well, so the machine expectations include it:
    // one of the six rows and 1 of the total of 4. The leading zeros and twenty digits would be
    // lost if the number were ever handled as a numeric value.
    c.exec(u"INSERT INTO sal_tChengPinWareHousingProduct (ChengPinWareHousingProductKeyID, ChengPinWareHousingManageKeyID, "
           "ChengPinInfoKeyID, FactoryNumber, ProductAmount, Sequence) VALUES ('FL9', 'FH2', 'F2', '00123456789012345678', 1, 9)"_s);
    // Item i gets the key Xi, a number padded to at least three digits and a stock of 1. For i = 7
    // that is X7, ZZ-007 and 垫片7; for i = 1500 the number is ZZ-1500. Each item therefore adds one
    // row and 1 to the sum: 200 of them turn 3 rows and 8.25 into 203 rows and 208.25.
    for (int i = 1; i <= extraMaterials; ++i) {
        const QString key = u"X%1"_s.arg(i);
        c.run(u"INSERT INTO sal_tProductInfo (ProductInfoKeyID, ProductSortKeyID, ProductNumber, ProductName, MeasureUnitName, Sequence) "
              "VALUES (:k, 'PS1', :n, :name, '件', :s)"_s,
              {{u"k"_s, key}, {u"n"_s, u"ZZ-%1"_s.arg(i, 3, 10, QChar(u'0'))}, {u"name"_s, u"垫片%1"_s.arg(i)}, {u"s"_s, 10 + i}});
        c.run(u"INSERT INTO sal_tWareHousingProduct (WareHousingProductKeyID, WareHousingManageKeyID, ProductInfoKeyID, ProductAmount, Sequence) "
              "VALUES (:k, 'RH1', :p, 1, :s)"_s,
              {{u"k"_s, u"XL%1"_s.arg(i)}, {u"p"_s, key}, {u"s"_s, 10 + i}});
    }
    t.commit();
}

// Opens the window as the menu command does, then picks up the global pointer for that kind. The
// result may be null, so callers that test opening check it. Tests that look at the state before
// the event loop has run call the command themselves instead, because this helper waits for the
// lists.
TQuery_Stockpile_Form *openWindow(StockpileQueryKind kind)
{
    FindCommandOpener(kind == StockpileQueryKind::ProductInfo ? u"BarBt_PeiJianKuCun"_s : u"BarBt_ChengPinKuCun"_s)();
    TQuery_Stockpile_Form *w = kind == StockpileQueryKind::ProductInfo
                                   ? static_cast<TQuery_Stockpile_Form *>(Query_StockpileProductInfo_Form)
                                   : static_cast<TQuery_Stockpile_Form *>(Query_StockpileChengPinInfo_Form);
    // The window is on the screen and the event loop has run: its rows are painted and its filter
    // lists filled.
    const auto filled = [w] {
        // A list dataset becomes active when its list has been read, so one inactive dataset means
        // the window is still filling.
        for (mv::MemTable *list : w->listDataSets())
            if (!list->isActive())
                return false;
        return true;
    };
    // Gives the event loop at most 50 turns of 10 ms, and none if the lists are there already. A
    // null window ends the loop before filled() would use it. When the turns run out the window is
    // returned as it is, and the caller's own checks then fail.
    for (int turn = 0; w && turn < 50 && !filled(); ++turn)
        QTest::qWait(10);
    return w;
}

// The listed rows as "name/warehouse" (machines: "name/factory number/warehouse"), in grid order.
QStringList listed(TQuery_Stockpile_Form *w)
{
    mv::DataSet *ds = w->Query_BaoBiao;
    // The dataset itself tells the two lists apart, so callers need not pass the kind. A machine
    // without a factory number keeps its separator and comes out as "旋耕机//一号库".
    const bool machines = ds->hasField(u"FactoryNumber"_s);
    QStringList out;
    for (int r = 0; r < ds->recordCount(); ++r) {
        QString s = ds->value(r, ds->fieldIndex(u"ProductName"_s)).toString();
        if (machines)
            s += u'/' + ds->value(r, ds->fieldIndex(u"FactoryNumber"_s)).toString();
        out << s + u'/' + ds->value(r, ds->fieldIndex(u"WareHouseName"_s)).toString();
    }
    return out;
}

// Items named 量1 .. 量6 in warehouse W1, each with one of the quantities as its stock.
const QStringList Quantities{u"9"_s, u"10"_s, u"2.5"_s, u"1000000000.5"_s, u"20000000000"_s, u"-1000000000.5"_s};

// Stores one item and one stock line for each quantity, with the same key for both: index 0 gives
// Q0, named 量1, with 9 in stock. As the item number equals the name, the list's normal order by
// number is the order of Quantities. Call it before the window is opened or searched.
void addQuantities(mv::Connection &c, StockpileQueryKind kind)
{
    const bool machines = kind == StockpileQueryKind::ChengPinInfo;
    mv::Transaction t(c);
    for (int i = 0; i < Quantities.size(); ++i) {
        const QString key = u"Q%1"_s.arg(i);
        // One parameter set serves both inserts of an item; the item insert has no :a in its text.
        // The quantity is bound as a Decimal rather than a double, so it reaches the database as
        // written.
        const mv::SqlParams p{{u"k"_s, key}, {u"n"_s, u"量%1"_s.arg(i + 1)}, {u"s"_s, 20 + i},
                              {u"a"_s, QVariant::fromValue(mv::Decimal::fromString(Quantities[i]))}};
        if (machines) {
            c.exec(u"INSERT INTO sal_tChengPinInfo (ChengPinInfoKeyID, ChengPinSortKeyID, ProductNumber, ProductName, MeasureUnitName, Sequence) "
                   "VALUES (:k, 'CS1', :n, :n, '台', :s)"_s, p);
            c.exec(u"INSERT INTO sal_tChengPinWareHousingProduct (ChengPinWareHousingProductKeyID, ChengPinWareHousingManageKeyID, "
                   "ChengPinInfoKeyID, FactoryNumber, ProductAmount, Sequence) VALUES (:k, 'FH1', :k, :n, :a, :s)"_s, p);
        } else {
            c.exec(u"INSERT INTO sal_tProductInfo (ProductInfoKeyID, ProductSortKeyID, ProductNumber, ProductName, MeasureUnitName, Sequence) "
                   "VALUES (:k, 'PS1', :n, :n, '件', :s)"_s, p);
            c.exec(u"INSERT INTO sal_tWareHousingProduct (WareHousingProductKeyID, WareHousingManageKeyID, ProductInfoKeyID, ProductAmount, Sequence) "
                   "VALUES (:k, 'RH1', :k, :a, :s)"_s, p);
        }
    }
    t.commit();
}

// The texts of a column of the grid, in the order shown.
QStringList shownColumn(mv::DataGrid *g, const QString &field)
{
    // Reads the display text from the grid's model, not the dataset's values, so both the row
    // order and the number formatting are covered by a comparison.
    const int column = g->columnOf(field);
    QStringList out;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        out << g->model()->index(r, column).data().toString();
    return out;
}

// Takes a copy, so the caller's list keeps its order. Used where a test is about which rows are
// listed and not about their sequence.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// The date as the sheet prints it, with month and day not padded: March is 3, not 03.
QString today()
{
    return QDate::currentDate().toString(u"yyyy-M-d"_s);
}

} // namespace

// Qt Test runs init, the test and cleanup for every data row, so no row sees data another one
// inserted. Functions ending in _data supply the rows of the test they are named after.
class TestStockQueries : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;
    // Home of the temporary files for the whole run, removed with its contents when the test
    // object goes.
    QTemporaryDir tmp;
    // Registered as the handler for file URLs between initTestCase and cleanupTestCase, so it has
    // to outlive that span.
    FileOpener opener;

    // Replaces the text of a box by key events, as a user would, so that whatever the box does on
    // typing happens here too. Clearing comes first, because the keys would otherwise add to the
    // earlier text.
    void type(QComboBox *box, const QString &text)
    {
        box->lineEdit()->clear();
        mvtest::typeKeys(box->lineEdit(), text);
    }

private Q_SLOTS:
    // Rows added at this point are global test data: Qt Test repeats each test function for every
    // one of them, on top of the function's own data rows.
    void initTestCase_data() { mvtest::addBackendRows(); }

    void initTestCase()
    {
        // The substitutions let text in the two Chinese font families be drawn on a machine that
        // lacks them. The family name asked for stays the same, which is why the tests can still
        // compare with 宋体 and 黑体.
        QFont::insertSubstitution(u"宋体"_s, u"WenQuanYi Zen Hei"_s);
        QFont::insertSubstitution(u"黑体"_s, u"WenQuanYi Zen Hei"_s);
        // QDir::tempPath() and QTemporaryFile follow TMPDIR on Unix, so temporary files land in a
        // directory that is removed after the run.
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        QDesktopServices::setUrlHandler(u"file"_s, &opener, "open");
        RegisterStockWindows();
    }

    // The handler refers to a member of this object and must not stay registered after it.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(u"file"_s); }

    void init()
    {
        MV_OPEN_TEST_DB(db);
        stockfixture::load(db->connection());
        const QByteArray test(QTest::currentTestFunction());
        // The extra rows depend on the name of the running test, compared as text. Renaming one of
        // these two functions without changing the string here leaves it with no extra rows, and
        // its row count checks then fail.
        addRows(db->connection(), test == "longListMakesSeveralPages" ? 200 : test == "listsFollowAListReadInChunks" ? 1500 : 0);
        // Set anew each time because the print test puts another name here, while the export test
        // expects "tester" on the sheet.
        CurrentOperator.ZhangHao = u"tester"_s;
        mv::DialogRunner::clear();
        mv::DialogRunner::setScripted(true);
        opener.urls.clear();
    }

    void cleanup()
    {
        // The windows go first: their datasets work on the database that is closed afterwards.
        for (TBase_Form *f : TBase_Form::openForms())
            delete f;
        db.reset();
    }

    void windowsOpenWithEveryStockRow_data()
    {
        QTest::addColumn<StockpileQueryKind>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("third");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("thirdValues");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("sum");
        // Three rows but two names, since 螺栓 lies in two warehouses. The third box lists colours
        // for raw materials and engine power for machines, and in both an item without a value
        // puts a null in front.
        QTest::newRow("raw materials") << StockpileQueryKind::ProductInfo << u"原材料库存"_s << u"cxLCB_ProductColor"_s
                                       << QStringList{u"螺栓"_s, u"轴承"_s} << QStringList{QString(), u"黑"_s} << 3
                                       << u"8.25"_s;
        // The six rows are four of 旋耕机 and two of 播种机, one of the latter being the line that
        // addRows inserts.
        QTest::newRow("finished machines") << StockpileQueryKind::ChengPinInfo << u"成品库存"_s << u"cxLCB_MatchedPower"_s
                                           << QStringList{u"播种机"_s, u"旋耕机"_s} << QStringList{QString(), u"50马力"_s} << 6
                                           << u"4"_s;
    }

    void windowsOpenWithEveryStockRow()
    {
        QFETCH(StockpileQueryKind, kind);
        QFETCH(QString, caption);
        QFETCH(QString, third);
        QFETCH(QStringList, names);
        QFETCH(QStringList, thirdValues);
        QFETCH(int, rows);
        QFETCH(QString, sum);
        TQuery_Stockpile_Form *w = openWindow(kind);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(openWindow(kind), w); // one at a time
        // The third box has a different object name in each window, but the shared base pointer
        // must lead to that same box.
        QCOMPARE(w->findChild<QComboBox *>(third), w->cxLCB_Third);
        for (QComboBox *box : w->filterBoxes()) {
            QVERIFY(box->isEditable());
            QCOMPARE(box->maxVisibleItems(), 20);
            QCOMPARE(box->currentText(), QString());
            bool buddy = false;
            // Looks for a label whose buddy is this box, which is what lets the label's shortcut
            // key move the focus into it.
            for (QLabel *l : w->findChildren<QLabel *>())
                buddy = buddy || l->buddy() == box;
            QVERIFY(buddy);
        }
        QStringList listedNames;
        for (int i = 0; i < w->cxLCB_ProductName->count(); ++i)
            listedNames << w->cxLCB_ProductName->itemText(i);
        QCOMPARE(listedNames, names);
        QStringList listedThird;
        for (int i = 0; i < w->cxLCB_Third->count(); ++i)
            listedThird << w->cxLCB_Third->itemText(i);
        QCOMPARE(listedThird, thirdValues);

        QCOMPARE(w->Query_BaoBiao->recordCount(), rows);
        QString previous;
        for (int r = 0; r < rows; ++r) {
            const QString number = w->Query_BaoBiao->value(r, w->Query_BaoBiao->fieldIndex(u"ProductNumber"_s)).toString();
            // Numbers must not go down from row to row. Equal neighbours are allowed, as an item
            // has a row for each warehouse it lies in.
            QVERIFY(previous <= number);
            previous = number;
        }
        // stockColumn counts from 1, as worksheet columns do, while grid columns count from 0. The
        // export tests use it unchanged for the sheet and take off 1 for the grid.
        const int stock = w->descriptor().stockColumn - 1;
        QCOMPARE(w->DBG_BaoBiao->footerText(stock), sum);
        if (kind == StockpileQueryKind::ProductInfo)
            QCOMPARE(w->DBG_BaoBiao->footerText(0), u"合 计"_s);
        QCOMPARE(w->DBG_BaoBiao->model()->headerData(stock, Qt::Horizontal, Qt::DisplayRole).toString(), u"库存数量"_s);
    }

    // The filter lists hold the distinct values of the view's column, nulls first: an item whose
    // lines are all gone is not listed, a line without an item gives the empty entry.
    void filterListsHoldTheViewsValues_data()
    {
        QTest::addColumn<StockpileQueryKind>("kind");
        QTest::newRow("raw materials") << StockpileQueryKind::ProductInfo;
        QTest::newRow("finished machines") << StockpileQueryKind::ChengPinInfo;
    }

    void filterListsHoldTheViewsValues()
    {
        QFETCH(StockpileQueryKind, kind);
        mv::Connection &c = db->connection();
        // The item GONE gets a line that is deleted again, so it still exists as an item but has
        // no stock lines. All of this is done before the window opens, because the lists are read
        // then.
        c.exec(u"INSERT INTO sal_tProductInfo (ProductInfoKeyID, ProductSortKeyID, ProductNumber, ProductName, ProductModel, "
               "MeasureUnitName, Sequence) VALUES ('GONE', 'PS1', 'ZZ-GONE', '垫圈', 'M99', '盒', 90)"_s);
        c.exec(u"INSERT INTO sal_tWareHousingProduct (WareHousingProductKeyID, WareHousingManageKeyID, ProductInfoKeyID, "
               "ProductAmount, Sequence) VALUES ('GL1', 'RH1', 'GONE', 2, 90)"_s);
        c.exec(u"DELETE FROM sal_tWareHousingProduct WHERE WareHousingProductKeyID = 'GL1'"_s);
        // These lines name a warehousing document but no item, so the item columns of the view are
        // null for them while the warehouse is known.
        if (kind == StockpileQueryKind::ProductInfo)
            c.exec(u"INSERT INTO sal_tWareHousingProduct (WareHousingProductKeyID, WareHousingManageKeyID, ProductAmount, "
                   "Sequence) VALUES ('NL1', 'RH1', 1, 91)"_s);
        else
            c.exec(u"INSERT INTO sal_tChengPinWareHousingProduct (ChengPinWareHousingProductKeyID, "
                   "ChengPinWareHousingManageKeyID, FactoryNumber, ProductAmount, Sequence) VALUES ('NL2', 'FH2', 'N1', 1, 91)"_s);
        TQuery_Stockpile_Form *w = openWindow(kind);
        const TStockpileQueryDesc &d = w->descriptor();
        for (int i = 0; i < d.filters.size(); ++i) {
            const QString &f = d.filters[i].field;
            QStringList want;
            // The expected list comes straight from the view. Databases differ in where they sort
            // nulls, so the connection supplies the clause that puts them first.
            QSqlQuery q = c.run(u"SELECT DISTINCT "_s + f + u" FROM "_s + d.view + u" ORDER BY "_s + f + c.ascNullsFirst());
            while (q.next())
                want << q.value(0).toString();
            QComboBox *box = w->filterBoxes()[i];
            QStringList got;
            for (int r = 0; r < box->count(); ++r)
                got << box->itemText(r);
            QCOMPARE(got, want);
            // The list's dataset holds the same entries, the empty one as a null.
            mv::DataSet *list = w->listDataSets()[i];
            QCOMPARE(list->recordCount(), want.size());
            for (int r = 0; r < list->recordCount(); ++r) {
                QCOMPARE(list->value(r, 0).toString(), want[r]);
                // QString treats a null and an empty string as equal, so the comparison of texts
                // above would not notice an empty string in place of a null.
                QCOMPARE(list->value(r, 0).isNull(), want[r].isNull());
            }
            QVERIFY(!got.contains(u"垫圈"_s) && !got.contains(u"M99"_s) && !got.contains(u"盒"_s));
            // The warehouse box is left out because the line without an item still belongs to a
            // warehouse and adds no empty entry there.
            if (!d.filters[i].warehouse)
                QCOMPARE(got.value(0), QString()); // the line without an item
        }
    }

    // The rows are in the grid as the window comes up; the lists follow before the user can reach
    // a box, once the event loop runs.
    void rowsComeBeforeTheLists()
    {
        // The command is called directly and not through openWindow, which would run the event
        // loop and fill the lists before they could be seen empty.
        FindCommandOpener(u"BarBt_PeiJianKuCun"_s)();
        TQuery_Stockpile_Form *w = Query_StockpileProductInfo_Form;
        QVERIFY(w);
        QVERIFY(w->Query_BaoBiao->recordCount() > 0);
        QCOMPARE(w->cxLCB_ProductName->count(), 0);
        // QTRY_VERIFY runs the event loop while it waits, and that is what lets the lists be read.
        QTRY_VERIFY(w->cxLCB_ProductName->count() > 0);
        QCOMPARE(w->listDataSets()[0]->recordCount(), w->cxLCB_ProductName->count());
    }

    // A box clicked before the event loop came to its list has it at once; the others follow.
    void boxReachedEarlyIsFilledAtOnce_data()
    {
        QTest::addColumn<int>("box");
        // The index follows the order of filterBoxes(): name, model, colour, unit, warehouse.
        QTest::newRow("colour") << 2;
        QTest::newRow("warehouse") << 4;
    }

    void boxReachedEarlyIsFilledAtOnce()
    {
        QFETCH(int, box);
        FindCommandOpener(u"BarBt_PeiJianKuCun"_s)();
        TQuery_Stockpile_Form *w = Query_StockpileProductInfo_Form;
        QVERIFY(w);
        const QList<QComboBox *> boxes = w->filterBoxes();
        QCOMPARE(boxes[box]->count(), 0);
        // The click goes to the line edit, since that is the child widget an editable combo box
        // shows under the mouse.
        QTest::mouseClick(boxes[box]->lineEdit(), Qt::LeftButton);
        QVERIFY(boxes[box]->count() > 0);
        QStringList early;
        for (int r = 0; r < boxes[box]->count(); ++r)
            early << boxes[box]->itemText(r);
        // Still no event loop has come to the other lists, so entries in them would mean that the
        // click had filled more than its own box.
        for (int i = 0; i < boxes.size(); ++i) {
            if (i != box)
                QCOMPARE(boxes[i]->count(), 0);
        }
        // Once the remaining lists have arrived, the box that was filled early must hold the same
        // entries, neither doubled nor lost.
        QTRY_VERIFY(boxes[0]->count() > 0 && boxes[3]->count() > 0);
        QStringList later;
        for (int r = 0; r < boxes[box]->count(); ++r)
            later << boxes[box]->itemText(r);
        QCOMPARE(later, early);
    }

    // With more rows than the window reads before it shows them, the lists come once the rest is
    // read.
    void listsFollowAListReadInChunks()
    {
        FindCommandOpener(u"BarBt_PeiJianKuCun"_s)();
        TQuery_Stockpile_Form *w = Query_StockpileProductInfo_Form;
        QVERIFY(w);
        // Has to be checked before events are processed, as the remaining rows are read from the
        // event loop. The list has 1503 rows here, 1500 of them from addRows.
        QVERIFY(w->Query_BaoBiao->canFetchMore());
        QTRY_VERIFY(!w->Query_BaoBiao->canFetchMore());
        for (mv::MemTable *list : w->listDataSets())
            QTRY_VERIFY(list->isActive());
        // The 1500 added names plus 螺栓 and 轴承 make 1502, a count that cannot be reached from the
        // first chunk of rows alone.
        QVERIFY(w->cxLCB_ProductName->count() > 1500);
    }

    void filtersNarrowTheList_data()
    {
        QTest::addColumn<StockpileQueryKind>("kind");
        QTest::addColumn<QStringList>("typed"); // one text per box, in box order
        QTest::addColumn<QStringList>("rows");
        const auto raw = StockpileQueryKind::ProductInfo;
        const auto machines = StockpileQueryKind::ChengPinInfo;
        QTest::newRow("fragment of a name") << raw << QStringList{u"螺"_s, {}, {}, {}, {}}
                                            << QStringList{u"螺栓/一号库"_s, u"螺栓/二号库"_s};
        // Blanks in the name box are no condition, so all three rows stay. The unit box differs:
        // there a single blank is searched for and matches nothing.
        QTest::newRow("blank name adds nothing") << raw << QStringList{u"  "_s, {}, {}, {}, {}}
                                                 << QStringList{u"螺栓/一号库"_s, u"螺栓/二号库"_s, u"轴承/一号库"_s};
        QTest::newRow("model") << raw << QStringList{{}, u"20"_s, {}, {}, {}} << QStringList{u"轴承/一号库"_s};
        QTest::newRow("colour") << raw << QStringList{{}, {}, u"黑"_s, {}, {}} << QStringList{u"螺栓/一号库"_s, u"螺栓/二号库"_s};
        QTest::newRow("blank unit is a condition") << raw << QStringList{{}, {}, {}, u" "_s, {}} << QStringList{};
        QTest::newRow("name and warehouse") << raw << QStringList{u"螺栓"_s, {}, {}, {}, u"二号"_s} << QStringList{u"螺栓/二号库"_s};
        // The quote is part of the value searched for. It finds no row, and it must not break the
        // statement either.
        QTest::newRow("quote in a value") << raw << QStringList{u"螺'"_s, {}, {}, {}, {}} << QStringList{};
        QTest::newRow("power") << machines << QStringList{{}, {}, u"50"_s, {}, {}}
                               << QStringList{u"旋耕机//一号库"_s, u"旋耕机/A001/一号库"_s, u"旋耕机/A002/一号库"_s, u"旋耕机/A003/二号库"_s};
        QTest::newRow("machine name and unit") << machines << QStringList{u"播种"_s, {}, {}, u"台"_s, {}}
                                               << QStringList{u"播种机/00123456789012345678/二号库"_s, u"播种机/B001/一号库"_s};
    }

    void filtersNarrowTheList()
    {
        QFETCH(StockpileQueryKind, kind);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, rows);
        TQuery_Stockpile_Form *w = openWindow(kind);
        const QList<QComboBox *> boxes = w->filterBoxes();
        // An empty text means that the box is not touched at all. A text of blanks is not empty
        // and does get typed.
        for (int i = 0; i < boxes.size(); ++i)
            if (!typed[i].isEmpty())
                type(boxes[i], typed[i]);
        mvtest::clickButton(w, u"RzBitBtn_Search"_s);
        QCOMPARE(sorted(listed(w)), sorted(rows));
    }

    void sortKeepsTheSearchedRows()
    {
        mv::MessageRecorder messages;
        TQuery_Stockpile_Form *w = openWindow(StockpileQueryKind::ProductInfo);
        type(w->cxLCB_ProductName, u"螺"_s);
        mvtest::clickButton(w, u"RzBitBtn_Search"_s);
        const QString base = w->BaseSQL;
        // The statement carries a placeholder and not the typed text. BaseSQL is the searched
        // statement without any ordering, and the sort clauses below are appended to it.
        QVERIFY(base.endsWith(u" and (ProductName LIKE :ProductName)\n "_s));
        // Boxes edited after the search do not change what the sort lists.
        type(w->cxLCB_ProductName, u"轴"_s);
        type(w->cxLCB_WareHouseName, u"一号"_s);
        const int warehouse = w->DBG_BaoBiao->columnOf(u"WareHouseName"_s);
        const int model = w->DBG_BaoBiao->columnOf(u"ProductModel"_s);
        // The second argument says whether the title joins the titles already sorted by. A first
        // click sorts descending and the next one ascending, so 二号库 comes before 一号库 here.
        w->DBG_BaoBiao->clickTitle(warehouse, false);
        QCOMPARE(listed(w), (QStringList{u"螺栓/二号库"_s, u"螺栓/一号库"_s}));
        const QString asc = db->connection().ascNullsFirst();
        const QString desc = db->connection().descNullsLast();
        QCOMPARE(w->Query_BaoBiao->sql(), base + u" ORDER BY WareHouseName"_s + desc);
        w->DBG_BaoBiao->clickTitle(warehouse, false);
        QCOMPARE(listed(w), (QStringList{u"螺栓/一号库"_s, u"螺栓/二号库"_s}));
        QCOMPARE(w->Query_BaoBiao->sql(), base + u" ORDER BY WareHouseName"_s + asc);
        // Joins as the second key and starts descending, while the warehouse keeps its place and
        // direction. In sortMarkers() true stands for ascending.
        w->DBG_BaoBiao->clickTitle(model, true);
        QCOMPARE(w->Query_BaoBiao->sql(), base + u" ORDER BY WareHouseName"_s + asc + u", ProductModel"_s + desc);
        QCOMPARE(w->DBG_BaoBiao->sortMarkers(),
                 (QList<QPair<QString, bool>>{{u"WareHouseName"_s, true}, {u"ProductModel"_s, false}}));
        // With joining clicks a title goes from none to descending, ascending and back to none.
        // The model is descending now, so two clicks remove it; the warehouse is ascending and
        // needs one.
        w->DBG_BaoBiao->clickTitle(model, true);
        w->DBG_BaoBiao->clickTitle(model, true);
        w->DBG_BaoBiao->clickTitle(warehouse, true);
        QCOMPARE(w->Query_BaoBiao->sql(), base); // no marker: no ordering clause
        QCOMPARE(sorted(listed(w)), (QStringList{u"螺栓/一号库"_s, u"螺栓/二号库"_s}));
        QCOMPARE(w->BaseSQL, base);
        QVERIFY(messages.isEmpty());

        // Titles the machines' list does not sort by change nothing.
        TQuery_Stockpile_Form *m = openWindow(StockpileQueryKind::ChengPinInfo);
        const QString before = m->Query_BaoBiao->sql();
        m->DBG_BaoBiao->clickTitle(m->DBG_BaoBiao->columnOf(u"FactoryNumber"_s), false);
        QCOMPARE(m->Query_BaoBiao->sql(), before);
    }

    // Quantities of every size sort as numbers both ways, and show as they are stored.
    void quantitiesSortAsNumbers_data()
    {
        QTest::addColumn<StockpileQueryKind>("kind");
        QTest::newRow("raw materials") << StockpileQueryKind::ProductInfo;
        QTest::newRow("machines") << StockpileQueryKind::ChengPinInfo;
    }
    void quantitiesSortAsNumbers()
    {
        QFETCH(StockpileQueryKind, kind);
        addQuantities(db->connection(), kind);
        mv::MessageRecorder messages;
        TQuery_Stockpile_Form *w = openWindow(kind);
        // All six added items have 量 in their names, so the search leaves exactly these rows and
        // the fixture's items do not disturb the order or the sum.
        type(w->cxLCB_ProductName, u"量"_s);
        mvtest::clickButton(w, u"RzBitBtn_Search"_s);
        // Compared as text, "9" would stand above "20000000000" and "2.5" above "10", so this
        // order comes about only when the values are compared as numbers.
        const QStringList descending{u"20000000000"_s, u"1000000000.5"_s, u"10"_s, u"9"_s, u"2.5"_s, u"-1000000000.5"_s};
        QStringList ascending = descending;
        std::reverse(ascending.begin(), ascending.end());
        const int amount = w->DBG_BaoBiao->columnOf(u"StockpileProductAmount"_s);
        w->DBG_BaoBiao->clickTitle(amount, false);
        QCOMPARE(shownColumn(w->DBG_BaoBiao, u"StockpileProductAmount"_s), descending);
        w->DBG_BaoBiao->clickTitle(amount, false);
        QCOMPARE(shownColumn(w->DBG_BaoBiao, u"StockpileProductAmount"_s), ascending);
        // The two values of one billion and a half cancel each other: 20000000000 + 10 + 9 + 2.5 =
        // 20000000021.5.
        QCOMPARE(w->DBG_BaoBiao->footerText(amount), u"20000000021.5"_s);
        // A new search lists by number again, and no title keeps its marker.
        mvtest::clickButton(w, u"RzBitBtn_Search"_s);
        QCOMPARE(w->DBG_BaoBiao->sortMarkers(), (QList<QPair<QString, bool>>{}));
        QCOMPARE(shownColumn(w->DBG_BaoBiao, u"StockpileProductAmount"_s), Quantities);
        QVERIFY(messages.isEmpty());
    }

    void failingStatementKeepsTheRows()
    {
        TQuery_Stockpile_Form *w = openWindow(StockpileQueryKind::ProductInfo);
        const QStringList before = listed(w);
        // Taking the view away makes the window's next statement fail. PostgreSQL refuses to drop
        // a view that other objects depend on unless CASCADE is given.
        db->connection().exec(db->backend() == mv::Backend::PostgreSQL ? u"DROP VIEW view_StockpileProductInfo CASCADE"_s
                                                                        : u"DROP VIEW view_StockpileProductInfo"_s);
        mv::MessageRecorder messages;
        type(w->cxLCB_ProductName, u"螺"_s);
        mvtest::clickButton(w, u"RzBitBtn_Search"_s);
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.lastText().startsWith(u"执行查询出错"_s));
        QCOMPARE(listed(w), before);
        QVERIFY(!w->BaseSQL.contains(u"ProductName LIKE"_s)); // the last good search stays
        // Sorting runs the statement again, so it fails as well, adds a second message and again
        // leaves the old rows in place.
        w->DBG_BaoBiao->clickTitle(1, false);
        QCOMPARE(messages.count(), 2);
        QCOMPARE(listed(w), before);
        // The log file is named after the current day and lies below the test database's
        // application directory. Its entry starts with the window's caption, which tells whose
        // statement failed.
        QFile log(QDir(db->appDir()).filePath(u"log/KorvaneLog"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u".txt"_s));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(u"原材料库存 执行查询出错"_s));
    }

    void exportWritesTheSheet_data()
    {
        QTest::addColumn<StockpileQueryKind>("kind");
        QTest::addColumn<QString>("filter"); // typed into the name box
        QTest::addColumn<QString>("titleCell");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("sum");
        const QStringList raw{u"原材料编号"_s, u"原材料名称"_s, u"规格型号"_s, u"颜色"_s, u"单位"_s, u"库存数量"_s, u"仓库"_s};
        const QStringList machines{u"出厂编号"_s, u"成品名称"_s, u"规格型号"_s, u"配套动力"_s, u"发动机号"_s,
                                   u"补贴金额"_s, u"单位"_s, u"库存数量"_s, u"仓库"_s};
        QTest::newRow("raw materials") << StockpileQueryKind::ProductInfo << QString() << u"B1"_s << u"原材料库存表"_s
                                       << raw << 3 << u"8.25"_s;
        // The search finds nothing, and the export must still write the title, the column headings
        // and a sum of 0 without any message.
        QTest::newRow("no raw materials") << StockpileQueryKind::ProductInfo << u"无此物"_s << u"B1"_s << u"原材料库存表"_s
                                          << raw << 0 << u"0"_s;
        QTest::newRow("finished machines") << StockpileQueryKind::ChengPinInfo << QString() << u"C1"_s << u"成品库存表"_s
                                           << machines << 6 << u"4"_s;
    }

    void exportWritesTheSheet()
    {
        QFETCH(StockpileQueryKind, kind);
        QFETCH(QString, filter);
        QFETCH(QString, titleCell);
        QFETCH(QString, title);
        QFETCH(QStringList, titles);
        QFETCH(int, records);
        QFETCH(QString, sum);
        mv::MessageRecorder messages;
        TQuery_Stockpile_Form *w = openWindow(kind);
        if (!filter.isEmpty()) {
            type(w->cxLCB_ProductName, filter);
            mvtest::clickButton(w, u"RzBitBtn_Search"_s);
        }
        QCOMPARE(w->Query_BaoBiao->recordCount(), records);
        mvtest::clickButton(w, u"RzBitBtn_Excel"_s);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.lastText()));
        // The export hands the finished file to the desktop, which ends in the opener, so one URL
        // means one sheet written and opened.
        QCOMPARE(opener.urls.size(), 1);
        XlsxBook book;
        QString error;
        QVERIFY2(book.open(opener.urls.first().toLocalFile(), &error), qPrintable(error));

        QCOMPARE(book.cell(titleCell).text, title);
        QCOMPARE(book.cell(titleCell).fontSize, 22.0);
        const int n = int(titles.size());
        for (int c = 1; c <= n; ++c)
            QCOMPARE(book.cell(XlsxBook::ref(3, c)).text, titles[c - 1]);
        // The title is in row 1, the headings are in row 3 and the records start in row 4. With 3
        // records the last framed row is 6, the sum stands in row 7 and the operator and print
        // time in row 8; with no records last is 3, the heading row itself.
        const int last = 3 + records;
        mv::DataSet *ds = w->Query_BaoBiao;
        for (int r = 0; r < records; ++r) {
            const int row = 4 + r;
            const QString first = ds->text(r, ds->fieldIndex(w->descriptor().columns[0].field));
            // A missing value must leave the cell empty, not hold an empty text. The first column
            // is otherwise text, which for machines keeps the factory number digit by digit.
            QCOMPARE(book.cell(XlsxBook::ref(row, 1)).kind, first.isEmpty() ? XlsxCell::Kind::Empty : XlsxCell::Kind::Text);
            QCOMPARE(book.cell(XlsxBook::ref(row, 1)).text, first);
            const XlsxCell amount = book.cell(XlsxBook::ref(row, w->descriptor().stockColumn));
            QCOMPARE(amount.kind, XlsxCell::Kind::Number);
            QCOMPARE(amount.number, mv::Decimal::fromVariant(ds->value(r, ds->fieldIndex(u"StockpileProductAmount"_s))).toDouble());
            QCOMPARE(book.cell(XlsxBook::ref(row, 1)).fontName, u"宋体"_s);
        }
        if (kind == StockpileQueryKind::ChengPinInfo) {
            bool digits = false;
            for (int row = 4; row <= last; ++row)
                digits = digits || book.cell(XlsxBook::ref(row, 1)).text == u"00123456789012345678"_s;
            QVERIFY(digits);
            // An amount may be missing, so an empty cell is accepted as well as a number; only
            // text is wrong.
            for (int row = 4; row <= last; ++row)
                QVERIFY(book.cell(XlsxBook::ref(row, 6)).kind != XlsxCell::Kind::Text); // 补贴金额: numbers
        }
        // Goes one row and one column beyond the table, to see that the frame covers it completely
        // and stops at its edge.
        for (int r = 3; r <= last + 1; ++r)
            for (int c = 1; c <= n + 1; ++c)
                QCOMPARE(book.cell(XlsxBook::ref(r, c)).framed, r <= last && c <= n);
        QCOMPARE(book.cell(XlsxBook::ref(last + 1, 1)).text, u"库存数量统计："_s + sum);
        QCOMPARE(book.cell(XlsxBook::ref(last + 2, 1)).text, u"制单员：tester"_s);
        QCOMPARE(book.cell(XlsxBook::ref(last + 2, 5)).text, u"打印时间："_s + today());
        QCOMPARE(book.lastRow(), last + 2);
        // The export walks the rows: the last one is current afterwards.
        QCOMPARE(ds->recNo(), records - 1);
    }

    // A figure a worksheet number cannot hold exactly (more than 15 significant digits) goes into
    // the sheet as the text the grid shows; the others stay numbers.
    void exportKeepsFiguresAsShown()
    {
        // Twenty significant digits. As a double the value would round to 100000000000000 and no
        // longer match the grid.
        const QString largest = u"99999999999999.999999"_s;
        db->connection().exec(u"INSERT INTO sal_tProductInfo (ProductInfoKeyID, ProductSortKeyID, ProductNumber, ProductName, "
                              "MeasureUnitName, Sequence) VALUES ('BIG', 'PS1', 'ZZ-BIG', '大数', '件', 99)"_s);
        db->connection().exec(u"INSERT INTO sal_tWareHousingProduct (WareHousingProductKeyID, WareHousingManageKeyID, "
                              "ProductInfoKeyID, ProductAmount, Sequence) VALUES ('BIGL', 'RH1', 'BIG', :a, 99)"_s,
                              {{u"a"_s, QVariant::fromValue(mv::Decimal::fromString(largest))}});
        mv::MessageRecorder messages;
        TQuery_Stockpile_Form *w = openWindow(StockpileQueryKind::ProductInfo);
        mv::DataSet *ds = w->Query_BaoBiao;
        const int column = w->descriptor().stockColumn;
        mvtest::clickButton(w, u"RzBitBtn_Excel"_s);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.lastText()));
        XlsxBook book;
        QString error;
        QVERIFY2(book.open(opener.urls.value(0).toLocalFile(), &error), qPrintable(error));
        int found = 0;
        for (int r = 0; r < ds->recordCount(); ++r) {
            const XlsxCell amount = book.cell(XlsxBook::ref(4 + r, column));
            if (ds->value(r, ds->fieldIndex(u"ProductName"_s)).toString() == u"大数"_s) {
                ++found;
                // The grid column counts from 0 and the sheet column from 1, so both lines look at
                // the same figure. Record r of the list is in sheet row 4 + r.
                QCOMPARE(mvtest::cell(w->DBG_BaoBiao, r, column - 1), largest);
                QCOMPARE(amount.kind, XlsxCell::Kind::Text);
                QCOMPARE(amount.text, largest);
            } else {
                QCOMPARE(amount.kind, XlsxCell::Kind::Number);
            }
        }
        // Shows that the row with the large figure was really met, as the loop would also pass if
        // it were missing.
        QCOMPARE(found, 1);
    }

    void failingExportKeepsTheRows()
    {
        TQuery_Stockpile_Form *w = openWindow(StockpileQueryKind::ProductInfo);
        const QStringList before = listed(w);
        QTemporaryDir other;
        const QByteArray saved = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(other.path()));
        // A link to an existing directory takes the place, named after the user id, where the
        // export wants its own directory. The export must then give up with its message and open
        // nothing.
        QVERIFY(QFile::link(tmp.path(), other.path() + u"/marvesta-sheets-"_s + QString::number(::getuid())));
        mv::MessageRecorder messages;
        mvtest::clickButton(w, u"RzBitBtn_Excel"_s);
        // Put back straight after the click and before the results are compared, because a failed
        // comparison leaves the function at once and the changed directory would stay in force for
        // later tests.
        qputenv("TMPDIR", saved);
        QCOMPARE(messages.texts(), QStringList{u"无法输出数据到Excel，可能是系统中未安装Excel。"_s});
        QCOMPARE(messages.last().caption, u"输出错误"_s);
        QVERIFY(opener.urls.isEmpty());
        QCOMPARE(listed(w), before);
        QFile log(QDir(db->appDir()).filePath(u"log/KorvaneLog"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u".txt"_s));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(u"原材料库存 导出Excel出错"_s));
    }

    void printShowsTheList_data()
    {
        QTest::addColumn<StockpileQueryKind>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("number"); // the first line's number column
        QTest::newRow("raw materials") << StockpileQueryKind::ProductInfo << u"原材料库存表"_s << u"8.25"_s << u"YCL-001"_s;
        // The sum is looked up together with its label, since a bare 4 is also the number of the
        // fourth line. The first machine has no factory number, so there is no text to look for in
        // that column.
        QTest::newRow("finished machines") << StockpileQueryKind::ChengPinInfo << u"成品库存表"_s << u"库存数量：4"_s << QString();
    }

    void printShowsTheList()
    {
        QFETCH(StockpileQueryKind, kind);
        QFETCH(QString, title);
        QFETCH(QString, sum);
        QFETCH(QString, number);
        // A quote and square brackets in the operator's name have to reach the page unchanged.
        CurrentOperator.ZhangHao = u"o'k[x]"_s;
        TQuery_Stockpile_Form *w = openWindow(kind);
        // Printing goes through the rows but must return to the one that was current, here index
        // 1. The export, in contrast, ends on the last row.
        w->Query_BaoBiao->moveTo(1);
        mv::report::PreparedPage page;
        QString caption;
        // The handler is queued before the click, because the click runs the preview and does not
        // come back until the dialog is closed. The page is copied out, as the preview is finished
        // by the time it is examined.
        mv::DialogRunner::push([&](QDialog *d) {
            auto *preview = qobject_cast<mv::report::ReportPreview *>(d);
            QVERIFY(preview);
            caption = preview->windowTitle();
            // Pages are prepared while the dialog is already up, so the count and the contents are
            // final only after this wait.
            preview->prepared()->waitFinished();
            QCOMPARE(preview->prepared()->pageCount(), 1);
            page = preview->prepared()->page(0);
            preview->Btn_Close->click();
        });
        mvtest::clickButton(w, u"RzBitBtn_Print"_s);
        // Nothing left in the queue proves that the preview did open and the handler was run.
        QCOMPARE(mv::DialogRunner::pending(), 0);
        QCOMPARE(caption, w->windowTitle());
        QCOMPARE(w->Query_BaoBiao->recNo(), 1);

        const auto titleItems = page.itemsWithText(title);
        QCOMPARE(titleItems.size(), 1);
        QCOMPARE(titleItems[0].fontFamily, u"黑体"_s);
        QCOMPARE(titleItems[0].rect, QRectF(10, 11, 190, 12));
        QCOMPARE(page.itemsWithText(u"第1页/共1页"_s).size(), 1);
        const auto header = page.itemsWithText(u"序号"_s);
        QCOMPARE(header.size(), 1);
        QVERIFY(header[0].bold);
        QCOMPARE(header[0].rect.left(), 12.4);
        const double firstLine = header[0].rect.bottom();
        // The line numbers stand in the first column, one line below the other.
        QList<mv::report::PageItem> numbers;
        // The first column is recognised by its left edge. The heading 序号 has the same edge but
        // converts to 0, so it is not taken for a line number.
        for (const mv::report::PageItem &item : page.items)
            if (qFuzzyCompare(item.rect.left(), 12.4) && item.text.toInt() > 0)
                numbers.append(item);
        QCOMPARE(numbers.size(), w->Query_BaoBiao->recordCount());
        for (int line = 1; line <= numbers.size(); ++line) {
            QCOMPARE(numbers[line - 1].text, QString::number(line));
            QCOMPARE(numbers[line - 1].rect.top(), firstLine + (line - 1) * 6.6);
        }
        if (!number.isEmpty())
            QCOMPARE(page.itemsWithText(number).first().rect.top(), firstLine);
        const auto total = page.itemsWithText(sum);
        QCOMPARE(total.size(), 1);
        QCOMPARE(total[0].rect.left(), 148.6);
        QVERIFY(total[0].bold);
        QCOMPARE(page.itemsWithText(u"合计"_s).size(), 1);
        QCOMPARE(page.itemsWithText(u"编制：o'k[x]"_s).size(), 1);
        QCOMPARE(page.itemsWithText(u"复核："_s).size(), 1);
        const QDate d = QDate::currentDate();
        QCOMPARE(page.itemsWithText(u"%1年%2月%3日"_s.arg(d.year()).arg(d.month()).arg(d.day())).size(), 1);
    }

    void longListMakesSeveralPages()
    {
        TQuery_Stockpile_Form *w = openWindow(StockpileQueryKind::ProductInfo);
        // The fixture's 3 rows and the 200 that init adds for this test.
        QCOMPARE(w->Query_BaoBiao->recordCount(), 203);
        QList<mv::report::PreparedPage> pages;
        mv::DialogRunner::push([&](QDialog *d) {
            auto *preview = qobject_cast<mv::report::ReportPreview *>(d);
            preview->prepared()->waitFinished();
            // All pages are copied before the dialog is closed, since the checks follow after it.
            for (int i = 0; i < preview->prepared()->pageCount(); ++i)
                pages.append(preview->prepared()->page(i));
            preview->reject();
        });
        mvtest::clickButton(w, u"RzBitBtn_Print"_s);
        const int n = int(pages.size());
        // Makes sure that there are middle pages as well, so the checks for the first and last
        // page mean something.
        QVERIFY(n > 3);
        int lines = 0;
        for (int p = 0; p < n; ++p) {
            QCOMPARE(pages[p].itemsWithText(u"第%1页/共%2页"_s.arg(p + 1).arg(n)).size(), 1);
            QCOMPARE(pages[p].itemsWithText(u"原材料库存表"_s).size(), p == 0 ? 1 : 0);
            // The total, 8.25 + 200, belongs on the last page alone, just as the title belongs on
            // the first alone.
            QCOMPARE(pages[p].itemsWithText(u"208.25"_s).size(), p == n - 1 ? 1 : 0);
            // Looks for the next expected number only, and the count carries on from page to page.
            // A line that is missing or out of order stops it there, so reaching 203 means the
            // numbering runs from 1 to 203 unbroken.
            for (const mv::report::PageItem &item : pages[p].items)
                if (qFuzzyCompare(item.rect.left(), 12.4) && item.text == QString::number(lines + 1))
                    ++lines;
        }
        QCOMPARE(lines, 203);
    }
};

// Creates the QApplication that the widgets need and runs the class. The moc output is included
// after it because the Q_OBJECT classes are declared in a source file and not in a header.
QTEST_MAIN(TestStockQueries)
#include "tst_stock_queries.moc"
