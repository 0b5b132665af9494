#include "platform/db/DbError.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/GridFooter.h"
#include "platform/widgets/Messages.h"
#include "support/FailureLog.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using mv::DataGrid;
using mv::DataSet;
using mv::GridColumn;

// An editable grid over a real table: what is typed into the cells reaches the database.
class TestWidgetsGridDb : public QObject {
    Q_OBJECT
    std::unique_ptr<mvtest::TestDb> db;

    void insertWareHouse(const QString &key, const QString &number, const QString &name, int seq)
    {
        mv::ConnectMain().exec(u"insert into sal_tWareHouse (WareHouseKeyID, WareHouseNumber, WareHouseName, Sequence, "
                               "IsVisible) values (:k, :n, :m, :s, :v)"_s,
                               {{u"k"_s, key}, {u"n"_s, number}, {u"m"_s, name}, {u"s"_s, seq}, {u"v"_s, true}});
    }

    // Queries the table rather than the DataSet, so it shows only what was really written. A
    // missing key gives an empty string.
    QString nameOf(const QString &key)
    {
        return mv::ConnectMain()
            .scalar(u"select WareHouseName from sal_tWareHouse where WareHouseKeyID = :k"_s, {{u"k"_s, key}})
            .toString();
    }

    // The order matters to the tests: number is column 0 and name is column 1, so one Right key
    // goes from number to name.
    QList<GridColumn> columns()
    {
        GridColumn number;
        number.field = u"WareHouseNumber"_s;
        number.title = u"编号"_s;
        number.width = 100;
        GridColumn name;
        name.field = u"WareHouseName"_s;
        name.title = u"仓库名称"_s;
        name.width = 200;
        return {number, name};
    }

    // Warehouses 1..n, sequence i each.
    void insertWareHouses(int n)
    {
        mv::Transaction t(mv::ConnectMain());
        for (int i = 1; i <= n; ++i)
            insertWareHouse(u"K%1"_s.arg(i, 3, 10, QChar(u'0')), u"%1"_s.arg(i, 3, 10, QChar(u'0')), u"库%1"_s.arg(i), i);
        t.commit();
    }

    // The numbers, names and sequences of the warehouses in order, read in chunks of `chunk`;
    // with `more` columns as stored (which is the order they were added in): a sort would compute
    // those for every row before the first.
    static void openInChunks(DataSet &ds, int chunk, const QString &more = {})
    {
        ds.setSql(u"select WareHouseNumber, WareHouseName, Sequence"_s + more + u" from sal_tWareHouse"_s
                  + (more.isEmpty() ? u" order by Sequence"_s : QString()));
        ds.setFetchChunk(chunk);
        ds.open();
    }

    // A grid counting the warehouses and summing their sequences in its footer.
    QList<GridColumn> footerColumns()
    {
        QList<GridColumn> cols = columns();
        cols[0].footer = GridColumn::Footer::Count;
        GridColumn seq;
        seq.field = u"Sequence"_s;
        seq.footer = GridColumn::Footer::Sum;
        cols << seq;
        return cols;
    }

    static void waitForTheLastRow(DataSet &ds)
    {
        QTRY_VERIFY(!ds.canFetchMore());
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase_data() { mvtest::addBackendRows(); }
    void init()
    {
        MV_OPEN_TEST_DB(db);
        bool found = false;
        const QStringList tables = mv::ConnectMain().database().tables();
        // Backends may fold the case of table names, so the match ignores case.
        for (const QString &t : tables)
            found = found || t.compare(u"sal_tWareHouse"_s, Qt::CaseInsensitive) == 0;
        if (!found)
            QSKIP("table sal_tWareHouse is not in the schema yet");
    }
    // The DataSet and grid are locals of the test function, so they are already destroyed when the
    // database is released here.
    void cleanup() { db.reset(); }

    // Over a dataset read in chunks the grid shows the first rows; its footer, its find and the
    // views' own fetching see every row.
    void gridReadsTheRestAsNeeded()
    {
        for (int i = 1; i <= 9; ++i)
            insertWareHouse(u"K%1"_s.arg(i), u"%1"_s.arg(i, 2, 10, QChar(u'0')), u"库%1"_s.arg(i), i);
        DataSet ds;
        ds.setSql(u"select WareHouseKeyID, WareHouseNumber, WareHouseName, Sequence from sal_tWareHouse order by Sequence"_s);
        ds.setFetchChunk(4);
        ds.open();
        DataGrid grid;
        QList<GridColumn> cols = columns();
        cols[0].footer = GridColumn::Footer::Count;
        cols[0].footerText = u" 个"_s;
        GridColumn seq;
        seq.field = u"Sequence"_s;
        seq.footer = GridColumn::Footer::Sum;
        cols << seq;
        grid.setColumns(cols);
        grid.setFooterVisible(true);
        grid.setDataSet(&ds);
        QCOMPARE(grid.model()->rowCount(), 4);
        QVERIFY(grid.model()->canFetchMore({}));
        grid.model()->fetchMore({}); // a view's ask reads several screens at once: here the rest
        QCOMPARE(grid.model()->rowCount(), 9);
        QVERIFY(!grid.model()->canFetchMore({}));

        // The find goes past the rows read so far.
        ds.close();
        ds.open();
        QCOMPARE(grid.model()->rowCount(), 4);
        QVERIFY(grid.findNext(u"库9"_s));
        QCOMPARE(ds.recNo(), 8);
        QCOMPARE(grid.currentIndex().row(), 8);

        // The footer counts and sums every row; between other events the grid reads the rest.
        ds.close();
        ds.open();
        QCOMPARE(grid.footerText(0), u"9 个"_s);
        QCOMPARE(grid.footerText(2), u"45"_s);
        QCOMPARE(grid.model()->rowCount(), 9);
        ds.close();
        ds.open();
        QCOMPARE(grid.model()->rowCount(), 4);
        QCOMPARE(grid.footer()->text(2), QString());
        for (int turns = 0; turns < 100 && ds.canFetchMore(); ++turns)
            QCoreApplication::processEvents();
        QVERIFY(!ds.canFetchMore());
        QCOMPARE(grid.model()->rowCount(), 9);
        QCOMPARE(grid.footer()->text(2), u"45"_s);

        // The tester asks for more rows at every signal it checks, and watches each row reported.
        QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        ds.close();
        ds.open();
        for (int turns = 0; turns < 100 && ds.canFetchMore(); ++turns)
            QCoreApplication::processEvents();
        QCOMPARE(grid.model()->rowCount(), 9);
    }

    // The end of a read in chunks is seen only by a fetch that reads nothing more when the last
    // chunk took the last row exactly; the footer painted blank before must still show the figures.
    void footerSumWhenTheLastChunkEndsTheRows_data()
    {
        QTest::addColumn<int>("laterChunks");
        QTest::addColumn<bool>("inBackground");
        for (const int chunks : {0, 1, 3}) {
            QTest::addRow("%d later chunks, asked for", chunks) << chunks << false;
            QTest::addRow("%d later chunks, in the background", chunks) << chunks << true;
        }
    }
    void footerSumWhenTheLastChunkEndsTheRows()
    {
        QFETCH(int, laterChunks);
        QFETCH(bool, inBackground);
        constexpr int Chunk = 4;
        const int n = Chunk * (1 + laterChunks);
        insertWareHouses(n);
        DataSet ds;
        openInChunks(ds, Chunk);
        DataGrid grid;
        grid.setColumns(footerColumns());
        grid.setFooterVisible(true);
        grid.resize(400, 300);
        if (inBackground) {
            grid.show();
            grid.setDataSet(&ds);
            waitForTheLastRow(ds);
        } else {
            grid.setDataSet(&ds);
            while (ds.canFetchMore()) {
                grid.footer()->grab(); // painted between chunks: the footer has no figures yet
                QCOMPARE(grid.footer()->text(2), QString());
                ds.fetchMore(Chunk);
            }
        }
        grid.footer()->grab();
        QCOMPARE(grid.footer()->text(2), QString::number(n * (n + 1) / 2));
        QCOMPARE(grid.footer()->text(0), QString::number(n));
        QCOMPARE(grid.model()->rowCount(), n);
    }

    // Ctrl+End goes to the last row of the whole result, and the keys typed before it is there
    // wait for it; End alone stays in the row, and the scroll bar taken to its end shows the last row.
    void aMoveToTheEndReadsTheRestFirst()
    {
        constexpr int N = 60;
        insertWareHouses(N);
        DataSet ds;
        openInChunks(ds, 10); // more rows than the grid shows: its scroll bars stay as they are
        DataGrid grid;
        grid.setColumns(footerColumns());
        grid.setFooterVisible(true);
        grid.resize(600, 200);
        grid.setDataSet(&ds);
        grid.show();
        grid.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        // Read again: the keys come before the event loop turns again, so before the rest.
        ds.close();
        ds.open();
        QCOMPARE(grid.currentIndex().column(), 0);
        QTest::keyClick(&grid, Qt::Key_End);
        QCOMPARE(grid.currentIndex().row(), 0);
        QCOMPARE(grid.currentIndex().column(), 2);
        QVERIFY(ds.canFetchMore());
        QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&grid, Qt::Key_Up); // typed before the last row is read
        QVERIFY(ds.canFetchMore());
        waitForTheLastRow(ds);
        QCOMPARE(ds.recordCount(), N);
        QCOMPARE(ds.recNo(), N - 2);
        QCOMPARE(ds.asString(u"WareHouseName"_s), u"库%1"_s.arg(N - 1));
        QCOMPARE(grid.currentIndex().row(), N - 2);
        QCOMPARE(grid.footerText(2), QString::number(N * (N + 1) / 2));

        ds.close();
        ds.open();
        QVERIFY(ds.canFetchMore());
        QScrollBar *bar = grid.verticalScrollBar();
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        waitForTheLastRow(ds);
        QTRY_COMPARE(bar->value(), bar->maximum());
        QCOMPARE(grid.model()->rowCount(), N);
        const int footerTop = grid.viewport()->height() - grid.footer()->heightHint();
        QCOMPARE(grid.rowAt(footerTop - 1), N - 1);
    }

    // A read that fails after its first rows: the failure is reported once; the rows read stay
    // shown, with no figure in the footer, and the status bar says that the list is incomplete.
    // Every call that needs every row refuses with the error; a new read that succeeds clears it.
    void aReadThatFailsMidwayLeavesTheListIncomplete()
    {
        insertWareHouses(8);
        const bool pg = mv::ConnectMain().backend() == mv::Backend::PostgreSQL;
        // An error at the sixth row: SQLite's abs of the smallest integer, PostgreSQL's division by zero.
        const QString failing = pg ? u", 1 / (Sequence - 6) as Bad"_s
                                   : u", abs(-9223372036854775807 - (Sequence = 6)) as Bad"_s;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *grid = new DataGrid(&window);
        layout->addWidget(grid);
        auto *bar = new mv::PanelStatusBar(&window);
        bar->addPanel(100);
        bar->addPanel(0);
        bar->setPanelText(1, u"就绪"_s);
        layout->addWidget(bar);
        grid->setColumns(footerColumns());
        grid->setFooterVisible(true);
        DataSet ds;
        ds.addField(u"Bad"_s, mv::FieldKind::Integer);
        openInChunks(ds, 3, failing);
        QCOMPARE(ds.recordCount(), 3);
        mv::MessageRecorder rec;
        mvtest::FailureLog log;
        grid->setDataSet(&ds);
        window.show();
        QTRY_VERIFY(ds.isIncomplete());
        QCoreApplication::processEvents();
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last().icon, QMessageBox::Critical);
        QCOMPARE(rec.lastText(), mv::OperationFailedText);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(!ds.canFetchMore());
        QCOMPARE(ds.recordCount(), 5);
        QCOMPARE(grid->model()->rowCount(), 5);
        QVERIFY(window.isVisible());
        QCOMPARE(grid->footerText(0), QString());
        QCOMPARE(grid->footerText(2), QString());
        QCOMPARE(bar->panelText(1), mv::IncompleteListText);
        QVERIFY(ds.readError());
        QVERIFY_THROWS_EXCEPTION(mv::DbError, ds.fetchAll());
        QVERIFY_THROWS_EXCEPTION(mv::DbError, ds.last());
        QCOMPARE(ds.recordCount(), 5);
        QCOMPARE(rec.count(), 1);

        // Read again without the failing column: whole, and the status bar as before.
        ds.close();
        ds.clearFields();
        openInChunks(ds, 3);
        QVERIFY(!ds.isIncomplete());
        QCOMPARE(bar->panelText(1), u"就绪"_s);
        QCOMPARE(grid->footerText(2), u"36"_s);
    }

    void typedCellsArePostedWhenTheRowIsLeft()
    {
        insertWareHouse(u"K1"_s, u"01"_s, u"一号库"_s, 1);
        insertWareHouse(u"K2"_s, u"02"_s, u"二号库"_s, 2);
        DataSet ds;
        ds.setSql(u"select * from sal_tWareHouse order by Sequence"_s);
        ds.open();
        DataGrid grid;
        grid.setDataSet(&ds);
        grid.setColumns(columns());
        grid.setGridReadOnly(false);
        grid.resize(400, 300);
        grid.show();
        grid.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();

        mvtest::pressFocusKey(Qt::Key_Right);
        mvtest::pressFocusKey(Qt::Key_F2);
        auto *ed = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        // Focus must have moved to the cell editor; a null here ends the test before the pointer
        // is used.
        QVERIFY(ed);
        ed->selectAll();
        mvtest::typeIntoFocus(u"总库"_s);
        mvtest::pressFocusKey(Qt::Key_Return);
        // Return closes the cell editor but does not post: the row remains in Edit until Down
        // leaves it.
        QCOMPARE(ds.state(), DataSet::State::Edit);
        QCOMPARE(nameOf(u"K1"_s), u"一号库"_s); // not yet written
        mvtest::pressFocusKey(Qt::Key_Down);
        QCOMPARE(ds.state(), DataSet::State::Browse);
        // recNo counts from 0, so 1 is the second and last row, K2.
        QCOMPARE(ds.recNo(), 1);
        QCOMPARE(nameOf(u"K1"_s), u"总库"_s);

        // Down from the last row makes a new row; its defaults come from the insert hook.
        ds.afterInsert = [](DataSet &d) {
            // The key must be set here because the grid has no column for it, and nameOf later
            // looks the row up by K3.
            d.setValue(u"WareHouseKeyID"_s, u"K3"_s);
            d.setValue(u"Sequence"_s, 3);
        };
        mvtest::pressFocusKey(Qt::Key_Down);
        QCOMPARE(ds.state(), DataSet::State::Insert);
        // The current column is still the name column, so this text becomes the new row's
        // WareHouseName.
        mvtest::typeIntoFocus(u"三号库"_s);
        mvtest::pressFocusKey(Qt::Key_Return);
        // Moving up leaves the inserted row, which posts it.
        mvtest::pressFocusKey(Qt::Key_Up);
        QCOMPARE(ds.state(), DataSet::State::Browse);
        QCOMPARE(nameOf(u"K3"_s), u"三号库"_s);
    }

    void aRefusedWriteKeepsTheRowAndIsReported()
    {
        insertWareHouse(u"K1"_s, u"01"_s, u"一号库"_s, 1);
        insertWareHouse(u"K2"_s, u"02"_s, u"二号库"_s, 2);
        DataSet ds;
        ds.setSql(u"select * from sal_tWareHouse order by Sequence"_s);
        ds.open();
        // The row vanished under us: the update finds nothing and fails.
        mv::ConnectMain().exec(u"delete from sal_tWareHouse where WareHouseKeyID = 'K1'"_s);
        // Must exist before the failing key press so that the message is captured and can be
        // counted.
        mv::MessageRecorder rec;
        DataGrid grid;
        grid.setDataSet(&ds);
        grid.setColumns(columns());
        grid.setGridReadOnly(false);
        grid.show();
        grid.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        mvtest::pressFocusKey(Qt::Key_F2);
        auto *ed = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(ed);
        mvtest::typeIntoFocus(u"9"_s);
        mvtest::pressFocusKey(Qt::Key_Return);
        mvtest::pressFocusKey(Qt::Key_Down);
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last().icon, QMessageBox::Critical);
        QVERIFY(!rec.lastText().isEmpty());
        // After the refusal the edit stays pending, and the DataSet and grid must agree on row 0;
        // otherwise later typing would land in a different record from the one shown.
        QCOMPARE(ds.state(), DataSet::State::Edit);
        QCOMPARE(ds.recNo(), 0);
        QCOMPARE(grid.currentIndex().row(), 0);
    }
};

QTEST_MAIN(TestWidgetsGridDb)
#include "tst_widgets_griddb.moc"
