/*
 * Drives the data grid and its model over a small in-memory table and checks what the screen, the
 * table and the grid's signals show afterwards. Before a test, init builds a three-row table and
 * attaches a new grid; the test sets columns, usually shows the window, then sends clicks and
 * keys. Keys go to whichever widget has the focus, so the grid must be shown and active before
 * typing. Message boxes and dialogs are answered by recorders or handlers set up ahead of the
 * action that opens them. Expected rows, sums and texts derive from the rows made in init unless a
 * test replaces them.
 */
#include "platform/db/DbError.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/Messages.h"
#include "support/FailureLog.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using mv::DataGrid;
using mv::DataSet;
using mv::FieldKind;
using mv::GridColumn;

using Markers = QList<QPair<QString, bool>>;
// A marker pairs a field name with a direction: false goes with ▼ in the title, true with ▲. The
// meta type lets a test data column carry the whole list from addColumn to QFETCH.
Q_DECLARE_METATYPE(Markers)

namespace {

// A double click as the mouse makes it: press, release, double click, release.
void doubleClick(QWidget *w, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint pos)
{
    QTest::mousePress(w, button, mods, pos);
    QTest::mouseRelease(w, button, mods, pos);
    QTest::mouseDClick(w, button, mods, pos);
    QTest::mouseRelease(w, button, mods, pos);
}

// Gives a point in the header viewport's coordinates, so clicks must be sent to h->viewport().
// With the standard widths and no scrolling, section 1 starts at 120 and is 100 wide, which gives
// x = 170.
QPoint titleCentre(QHeaderView *h, int section)
{
    return QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
}

} // namespace

// The data grid over in-memory tables, used with the mouse and keyboard.
class TestWidgetsGrid : public QObject {
    Q_OBJECT

    std::unique_ptr<mv::MemTable> t;
    // The grid works on a raw pointer to the table held by t. Being declared after t, it is also
    // destroyed before it.
    std::unique_ptr<DataGrid> grid;

    // Appends and posts one row. Arguments left out are stored as null, which differs from false
    // or 0 in the tests of check boxes and footers. Amounts are mostly passed as text so that
    // decimals such as 0.1 don't go through a double.
    void addRow(const QString &name, const QVariant &amount, const QVariant &flag = {}, const QVariant &qty = {})
    {
        t->append();
        t->setValue(u"Name"_s, name);
        t->setValue(u"Amount"_s, amount);
        t->setValue(u"Flag"_s, flag);
        t->setValue(u"Qty"_s, qty);
        t->post();
    }

    // The tests address these columns by index: 0 Name, 1 Amount, 2 Flag, 3 Qty. Between them they
    // cover a text, a sum, a missing and a count footer, a title of the column's own with a line
    // break, and a column that can't be sorted. The widths add up to 360, which fits the 500 of
    // showGrid, so cells can be clicked without scrolling sideways.
    QList<GridColumn> standardColumns()
    {
        GridColumn name;
        name.field = u"Name"_s;
        name.width = 120;
        name.footer = GridColumn::Footer::Text;
        name.footerText = u"合 计"_s;
        name.footerAlignment = Qt::AlignCenter;
        GridColumn amount;
        amount.field = u"Amount"_s;
        amount.width = 100;
        amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
        amount.footer = GridColumn::Footer::Sum;
        GridColumn flag;
        flag.field = u"Flag"_s;
        flag.title = u"启用\n标志"_s;
        flag.width = 60;
        GridColumn qty;
        qty.field = u"Qty"_s;
        qty.width = 80;
        qty.footer = GridColumn::Footer::Count;
        qty.sortable = false;
        return {name, amount, flag, qty};
    }

    // Needed before any test that presses keys, as they are sent to the application's focus
    // widget, and that exists only while a window is active. The check returns from this helper
    // alone; the calling test goes on with the failure recorded.
    void showGrid()
    {
        grid->resize(500, 300);
        grid->show();
        grid->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(grid.get()));
        grid->setFocus();
    }

    // From the first cell of the current row: over to `column`, F2, the text over the cell's own,
    // typed or committed by the input method, then Return.
    static void typeIntoCell(int column, const QString &text, bool inputMethod)
    {
        for (int i = 0; i < column; ++i)
            mvtest::pressFocusKey(Qt::Key_Right);
        mvtest::pressFocusKey(Qt::Key_F2);
        // An open cell editor takes the focus, so it is found there. A column with a pick list
        // opens a combo box instead and would fail the check, so this helper suits plain text
        // cells only.
        auto *ed = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(ed);
        ed->selectAll();
        if (inputMethod)
            mvtest::typeWithInputMethod(ed, text);
        else
            mvtest::typeIntoFocus(text);
        mvtest::pressFocusKey(Qt::Key_Return);
    }

    // visualRect and the click both use viewport coordinates. Nothing is scrolled here, so the
    // cell must already be in view.
    void clickCell(int row, int column)
    {
        const QRect r = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Reads the title through the model, so the result includes the sort arrow and, with several
    // markers, its position, as in "数量 ▼2".
    QString title(int column) const
    {
        return grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }

private Q_SLOTS:
    // Runs before every test function and again for every data row, so changes to the table never
    // carry over. The amounts add up to 0.1 + 0.2 + 1.50 = 1.8, and the flags are true, false and
    // null. The size 8 of Name is the limit that the cell editor test relies on. The cursor goes
    // back to the first record because adding rows leaves it elsewhere.
    void init()
    {
        t = std::make_unique<mv::MemTable>();
        t->addField(u"Name"_s, FieldKind::String, 8, u"名称"_s);
        t->addField(u"Amount"_s, FieldKind::Decimal, 0, u"数量"_s);
        t->addField(u"Flag"_s, FieldKind::Boolean, 0, u"启用"_s);
        t->addField(u"Qty"_s, FieldKind::Integer, 0, u"件数"_s);
        t->createTable();
        addRow(u"甲"_s, u"0.1"_s, true, 1);
        addRow(u"乙"_s, u"0.2"_s, false, 2);
        addRow(u"丙"_s, u"1.50"_s, QVariant(), 3);
        t->first();
        grid = std::make_unique<DataGrid>();
        grid->setDataSet(t.get());
    }

    // The grid goes first because it still refers to the table. After a test that handed the grid
    // over with release(), the pointer is null and the reset does nothing. Clearing the runner
    // keeps a dialog handler that was never used from answering a dialog in the next test.
    void cleanup()
    {
        grid.reset();
        t.reset();
        mv::DialogRunner::clear();
    }

    void modelStaysConsistent()
    {
        // The tester listens to the model's signals and checks its rules at each change, so most
        // of this test lies in the operations themselves: a wrong begin or end of a row insertion
        // or removal fails without a comparison of its own.
        QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid->setColumns(standardColumns());
        t->append();
        t->setValue(u"Name"_s, u"丁"_s);
        t->post();
        t->first();
        t->insert();
        t->setValue(u"Name"_s, u"戊"_s);
        t->cancel();
        t->moveTo(1);
        t->insert();
        t->post();
        t->edit();
        t->setValue(u"Amount"_s, u"3"_s);
        t->cancel();
        t->moveTo(2);
        t->remove();
        t->last();
        t->remove();
        // Three rows, plus 丁 and the blank row posted at position 1, less the two removed, leave
        // three. The cancelled insert and the cancelled edit must not change the count.
        QCOMPARE(grid->model()->rowCount(), t->recordCount());
        t->emptyTable();
        QCOMPARE(grid->model()->rowCount(), 0);
        // Closing and reopening an empty table must leave the model ready to take rows again, so
        // one added row gives a count of exactly one.
        t->close();
        t->open();
        addRow(u"己"_s, 1);
        QCOMPARE(grid->model()->rowCount(), 1);

        // A model without own columns shows every visible field.
        mv::DataSetModel bare;
        // Attached before the data set is, so that the change from no data to the table's rows is
        // checked too.
        QAbstractItemModelTester tester2(&bare, QAbstractItemModelTester::FailureReportingMode::QtTest);
        bare.setDataSet(t.get());
        QCOMPARE(bare.columnCount(), 4);
        QCOMPARE(bare.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u"名称"_s);
        addRow(u"庚"_s, 2);
        // Two models now follow the same table, the grid's and this one, and the new row must
        // reach both.
        QCOMPARE(bare.rowCount(), 2);
    }

    void cellsShowTheFieldsDefaultTexts()
    {
        QList<GridColumn> cols = standardColumns();
        GridColumn fixed;
        fixed.field = u"Amount"_s;
        // Shows Amount a second time, as column 4, with two decimals: the stored 1.50 reads "1.5"
        // in column 1 and "1.50" here.
        fixed.displayFormat = u"2"_s;
        cols.append(fixed);
        grid->setColumns(cols);
        // The callback sets colours for odd rows only and leaves both arguments untouched for the
        // others. The model must then return no background at all for row 0, so that the view's
        // own colours apply.
        grid->setRowColour([](int row, QColor &bg, QColor &fg) {
            if (row % 2 == 1) {
                bg = QColor(227, 232, 242);
                fg = Qt::blue;
            }
        });
        QAbstractItemModel *m = grid->model();
        QCOMPARE(m->index(2, 1).data().toString(), u"1.5"_s); // a decimal's default text
        QCOMPARE(m->index(2, 4).data().toString(), u"1.50"_s);
        QCOMPARE(m->index(0, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(m->index(2, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked)); // null
        // A Boolean cell is drawn by its check state alone; a text here would appear beside the
        // box.
        QVERIFY(m->index(0, 2).data(Qt::DisplayRole).toString().isEmpty());
        QCOMPARE(m->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(227, 232, 242));
        QCOMPARE(m->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        QVERIFY(!m->index(0, 0).data(Qt::BackgroundRole).isValid());
        QCOMPARE(title(0), u"名称"_s);          // the field's label
        QCOMPARE(title(2), u"启用\n标志"_s);    // the column's own title
        QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable)); // read-only by default
        QCOMPARE(grid->columnWidth(0), 120);
    }

    void multiLineTitlesMakeTheHeaderTaller()
    {
        QList<GridColumn> one = standardColumns();
        // Swaps the two-line title for a one-line one and leaves the other columns as they are, so
        // a larger size hint in the second measurement can only come from the second line.
        one[2].title = u"启用"_s;
        grid->setColumns(one);
        const int single = grid->horizontalHeader()->sizeHint().height();
        grid->setColumns(standardColumns());
        QVERIFY(grid->horizontalHeader()->sizeHint().height() > single);
    }

    void footerShowsExactSumsCountsAndTexts_data()
    {
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("sum");
        // In binary floating point 0.1 + 0.2 gives 0.30000000000000004, and ten times 0.1 added up
        // gives slightly less than 1. These rows pass only if the sum is done in decimal, and they
        // also expect trailing zeros to be dropped, "1" rather than "1.0".
        QTest::newRow("tenths") << QStringList{u"0.1"_s, u"0.2"_s} << u"0.3"_s;
        QTest::newRow("ten dimes") << QStringList(10, u"0.1"_s) << u"1"_s;
        QTest::newRow("six places") << QStringList{u"0.000001"_s, u"1234567.999999"_s} << u"1234568"_s;
        // The null amount adds nothing to the sum, -2.5 + 0.25 = -2.25, but its row still counts,
        // so the count footer shows 3.
        QTest::newRow("negative and null") << QStringList{u"-2.5"_s, QString(), u"0.25"_s} << u"-2.25"_s;
        QTest::newRow("none") << QStringList() << u"0"_s;
    }

    void footerShowsExactSumsCountsAndTexts()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QString, sum);
        t->emptyTable();
        // isNull, not isEmpty, marks the missing amount: the default QString() in the data row
        // becomes a null value in the table.
        for (const QString &a : std::as_const(amounts))
            addRow(u"行"_s, a.isNull() ? QVariant() : QVariant(a));
        grid->setColumns(standardColumns());
        grid->setFooterVisible(true);
        QCOMPARE(grid->footerText(0), u"合 计"_s);
        QCOMPARE(grid->footerText(1), sum);
        QCOMPARE(grid->footerText(2), QString());
        // Qty is never filled in by these rows, so the count is one of records and not of values
        // present.
        QCOMPARE(grid->footerText(3), QString::number(amounts.size()));
    }

    void footerFollowsChanges()
    {
        grid->setColumns(standardColumns());
        grid->setFooterVisible(true);
        QCOMPARE(grid->footerText(1), u"1.8"_s);
        t->moveTo(2);
        // The change isn't posted, yet the footer must already include it: 0.1 + 0.2 + 0.7 = 1.
        // Cancelling brings back 1.50 and with it 1.8.
        t->setValue(u"Amount"_s, u"0.7"_s);
        QCOMPARE(grid->footerText(1), u"1"_s);
        t->cancel();
        QCOMPARE(grid->footerText(1), u"1.8"_s);
        addRow(u"丁"_s, u"0.05"_s);
        QCOMPARE(grid->footerText(1), u"1.85"_s);
        QCOMPARE(grid->footerText(3), u"4"_s);
        t->first();
        t->remove();
        // Removing the first row takes 0.1 off 1.85. After the close below, the count must fall to
        // 0 rather than keep its last value.
        QCOMPARE(grid->footerText(1), u"1.75"_s);
        QCOMPARE(grid->footerText(3), u"3"_s);
        t->close();
        QCOMPARE(grid->footerText(3), u"0"_s);
    }

    // A count's own text follows the number.
    void countFooterCarriesItsText()
    {
        QList<GridColumn> columns = standardColumns();
        columns[3].footerText = u" 条记录"_s;
        grid->setColumns(columns);
        grid->setFooterVisible(true);
        QCOMPARE(grid->footerText(3), u"3 条记录"_s);
        t->first();
        t->remove();
        QCOMPARE(grid->footerText(3), u"2 条记录"_s);
    }

    void footerSitsUnderTheRows()
    {
        // With the three rows from init this makes 43, far more than fit a window 300 high, so the
        // last record can only be seen by scrolling.
        for (int i = 0; i < 40; ++i)
            addRow(u"行%1"_s.arg(i), i);
        grid->setColumns(standardColumns());
        showGrid();
        QVERIFY(!grid->isFooterVisible());
        const int fullHeight = grid->viewport()->height();
        grid->setFooterVisible(true);
        QVERIFY(grid->isFooterVisible());
        QWidget *footer = reinterpret_cast<QWidget *>(grid->footer());
        QCOMPARE(footer->geometry().bottom(), grid->viewport()->geometry().bottom());
        QCOMPARE(footer->geometry().right(), grid->viewport()->geometry().right());
        QVERIFY(footer->isVisible());
        // The footer lies over the bottom of the viewport instead of making it shorter. That is
        // why the last rows need extra room to scroll clear of it, which is checked next.
        QCOMPARE(grid->viewport()->height(), fullHeight);
        // The last record can be scrolled clear of the footer.
        t->last();
        // Moving the table to its last record, number 42, must also scroll the grid. The rectangle
        // is taken after that, so it shows where the row came to rest.
        const QRect last = grid->visualRect(grid->model()->index(t->recNo(), 0));

        QVERIFY(last.bottom() < grid->viewport()->height() - footer->height());
        grid->setFooterVisible(false);
        QVERIFY(footer->isHidden());
    }

    void sortMarkingByTitleClicks_data()
    {
        // columns and ctrl run in parallel, one entry per click. A title shows a position number
        // only when several markers are set: "▼" alone, "▼2" as the second of two.
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QList<bool>>("ctrl");
        QTest::addColumn<Markers>("markers");
        QTest::addColumn<QString>("amountTitle");
        QTest::newRow("first click points down") << QList<int>{1} << QList<bool>{false} << Markers{{u"Amount"_s, false}}
                                                 << u"数量 ▼"_s;
        QTest::newRow("second click points up") << QList<int>{1, 1} << QList<bool>{false, false}
                                                << Markers{{u"Amount"_s, true}} << u"数量 ▲"_s;
        QTest::newRow("plain click replaces") << QList<int>{1, 0} << QList<bool>{false, false}
                                              << Markers{{u"Name"_s, false}} << u"数量"_s;
        QTest::newRow("ctrl adds in order") << QList<int>{0, 1} << QList<bool>{false, true}
                                            << Markers{{u"Name"_s, false}, {u"Amount"_s, false}} << u"数量 ▼2"_s;
        QTest::newRow("ctrl toggles") << QList<int>{0, 1, 1} << QList<bool>{false, true, true}
                                      << Markers{{u"Name"_s, false}, {u"Amount"_s, true}} << u"数量 ▲2"_s;
        QTest::newRow("third ctrl removes") << QList<int>{0, 1, 1, 1} << QList<bool>{false, true, true, true}
                                            << Markers{{u"Name"_s, false}} << u"数量"_s;
        // The clicks take Amount down, then up, then Ctrl adds Name behind it, and the last
        // Ctrl-click is the third on Amount and removes it. Name moves up to first place and keeps
        // its direction.
        QTest::newRow("ctrl removes the first") << QList<int>{1, 1, 0, 1} << QList<bool>{false, false, true, true}
                                                << Markers{{u"Name"_s, false}} << u"数量"_s;
        // Qty has sortable switched off, so the click leaves no marker and sends no signal.
        QTest::newRow("unclickable title") << QList<int>{3} << QList<bool>{false} << Markers{} << u"数量"_s;
    }

    void sortMarkingByTitleClicks()
    {
        QFETCH(QList<int>, columns);
        QFETCH(QList<bool>, ctrl);
        QFETCH(Markers, markers);
        QFETCH(QString, amountTitle);
        grid->setColumns(standardColumns());
        showGrid();
        QSignalSpy changed(grid.get(), &DataGrid::sortMarkingChanged);
        QHeaderView *h = grid->horizontalHeader();
        int expected = 0;
        for (int i = 0; i < columns.size(); ++i) {
            const Qt::KeyboardModifiers mods = ctrl[i] ? Qt::ControlModifier : Qt::NoModifier;
            QTest::mouseClick(h->viewport(), Qt::LeftButton, mods, titleCentre(h, columns[i]));
            // Counts the signals due so far; a click on a column that can't be sorted adds none.
            if (grid->columns()[columns[i]].sortable)
                ++expected;
            if (ctrl[i]) {
                // A Ctrl-click is reported when Ctrl is released.
                QCOMPARE(changed.count(), expected - 1);
                // mouseClick passes Ctrl as a modifier of the mouse event only and sends no key
                // events, so the release has to be sent by hand. It goes to the focus widget,
                // which is the grid since showGrid.
                QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control);
            }
            QCOMPARE(changed.count(), expected);
        }
        QCOMPARE(grid->sortMarkers(), markers);
        QCOMPARE(title(1), amountTitle);
        // The grid never reorders its rows itself: the window queries again.
        QCOMPARE(grid->model()->index(0, 0).data().toString(), u"甲"_s);
        QCOMPARE(grid->model()->index(2, 0).data().toString(), u"丙"_s);
    }

    void sortMarkersSetByCode()
    {
        grid->setColumns(standardColumns());
        QSignalSpy changed(grid.get(), &DataGrid::sortMarkingChanged);
        // Names are matched without regard to case and come back in the field's own spelling,
        // Amount for amount. A name with no column is left out, so Name takes second place and
        // shows "▼2".
        grid->setSortMarkers({{u"amount"_s, true}, {u"Name"_s, false}, {u"Nothing"_s, true}});
        QCOMPARE(grid->sortMarkers(), (Markers{{u"Amount"_s, true}, {u"Name"_s, false}}));
        QCOMPARE(title(0), u"名称 ▼2"_s);
        // Markers set by code send no signal; only clicks on titles do, including those made
        // through clickTitle.
        QCOMPARE(changed.count(), 0);
        grid->clickTitle(2, true); // no Ctrl held: reported at once
        QCOMPARE(changed.count(), 1);
        QCOMPARE(grid->sortMarkers().size(), 3);
        grid->clearSortMarkers();
        QVERIFY(grid->sortMarkers().isEmpty());
        QCOMPARE(title(0), u"名称"_s);
        // With marking switched off a title click must leave the empty list as it is.
        grid->setSortMarking(false);
        grid->clickTitle(0, false);
        QVERIFY(grid->sortMarkers().isEmpty());
        // Re-reading the rows keeps the marking.
        grid->setSortMarking(true);
        grid->clickTitle(0, false);
        t->close();
        t->open();
        QCOMPARE(grid->sortMarkers(), (Markers{{u"Name"_s, false}}));
    }

    void ctrlClickIsReportedOnFocusLoss()
    {
        grid->setColumns(standardColumns());
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        // Adding the grid to the layout makes it a child of host, which deletes it at the end of
        // this test, so the unique_ptr has to give it up to avoid a second delete. The columns are
        // set above, as grid is null from here on. The table lives until cleanup and so outlasts
        // the grid.
        DataGrid *g = grid.release();
        layout->addWidget(g);
        auto *other = new QLineEdit(&host);
        layout->addWidget(other);
        host.show();
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        QSignalSpy changed(g, &DataGrid::sortMarkingChanged);
        QHeaderView *h = g->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::ControlModifier, titleCentre(h, 0));
        QCOMPARE(changed.count(), 0);
        // Clicking the header must leave the focus on the grid, for otherwise the grid wouldn't
        // see the loss of focus that stands in for the release of Ctrl.
        QCOMPARE(QApplication::focusWidget(), g);
        // In an active window setFocus delivers the focus events before it returns, so the signal
        // can be checked without waiting.
        other->setFocus();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(g->sortMarkers(), (Markers{{u"Name"_s, false}}));
    }

    void currentRowFollowsTheDataSetBothWays()
    {
        grid->setColumns(standardColumns());
        showGrid();
        QCOMPARE(grid->currentRecord(), 0);
        t->moveTo(2);
        QCOMPARE(grid->currentIndex().row(), 2);
        clickCell(1, 1);
        QCOMPARE(t->recNo(), 1);
        QCOMPARE(grid->currentRecord(), 1);
        mvtest::pressFocusKey(Qt::Key_Down);
        QCOMPARE(t->recNo(), 2);
        QCOMPARE(t->recordCount(), 3); // a read-only grid appends nothing
        // The vertical header marks the current record by its state: ▶ while browsing, ✎ during an
        // edit and * on a new row, as the tests below show.
        QCOMPARE(grid->model()->headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), u"▶"_s);
    }

    void editingInTheGridWritesAndPostsOnLeavingTheRow()
    {
        grid->setColumns(standardColumns());
        grid->setGridReadOnly(false);
        showGrid();
        clickCell(1, 0);
        // Typing on a cell opens its editor with that text. The table isn't touched until Return
        // commits the editor, which is what starts the record's edit.
        mvtest::typeIntoFocus(u"改"_s);
        QCOMPARE(t->state(), DataSet::State::Browse); // still in the cell editor
        mvtest::pressFocusKey(Qt::Key_Return);
        QCOMPARE(t->state(), DataSet::State::Edit);
        QCOMPARE(t->asString(u"Name"_s), u"改"_s);
        QCOMPARE(grid->model()->headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), u"✎"_s);
        // Leaving the row posts the edit. The name is then read by row and column, since the
        // current record is already 2.
        clickCell(2, 1);
        QCOMPARE(t->state(), DataSet::State::Browse);
        QCOMPARE(t->recNo(), 2);
        QCOMPARE(t->value(1, 0).toString(), u"改"_s);

        // An editor opened and closed without a change starts no edit.
        mvtest::pressFocusKey(Qt::Key_F2);
        mvtest::pressFocusKey(Qt::Key_Return);
        QCOMPARE(t->state(), DataSet::State::Browse);

        // Decimal cells take text; the footer follows.
        grid->setFooterVisible(true);
        mvtest::pressFocusKey(Qt::Key_F2);
        QLineEdit *ed = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(ed);
        ed->selectAll();
        mvtest::typeIntoFocus(u"2.25"_s);
        mvtest::pressFocusKey(Qt::Key_Return);
        QCOMPARE(t->asDecimal(u"Amount"_s).toString(), u"2.25"_s);
        // The footer counts the value that is still unposted: 0.1 + 0.2 + 2.25 = 2.55.
        QCOMPARE(grid->footerText(1), u"2.55"_s);
        // Escape outside a cell editor cancels the record's edit.
        mvtest::pressFocusKey(Qt::Key_Escape);
        QCOMPARE(t->state(), DataSet::State::Browse);
        QCOMPARE(t->asDecimal(u"Amount"_s).toString(), u"1.5"_s);
    }

    void cellEditorTakesTheFieldSizeAndPickList()
    {
        QList<GridColumn> cols = standardColumns();
        cols[0].pickList = QStringList{u"甲"_s, u"丁等"_s};
        GridColumn plain;
        plain.field = u"Name"_s;
        // Name appears twice: column 0 with a pick list and column 4 without, so one grid shows
        // both the combo box and the plain line editor. Four steps to the right reach column 4,
        // and Home leads back to column 0.
        cols.append(plain);
        grid->setColumns(cols);
        grid->setGridReadOnly(false);
        showGrid();
        for (int i = 0; i < 4; ++i)
            mvtest::pressFocusKey(Qt::Key_Right);
        mvtest::pressFocusKey(Qt::Key_F2);
        auto *ed = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(ed);
        QCOMPARE(ed->maxLength(), 8);
        // Hides any earlier tip, so that the text read below comes from this typing.
        QToolTip::hideText();
        ed->selectAll();
        mvtest::typeIntoFocus(u"一二三四五六七八九"_s); // one key beyond the field's size
        QCOMPARE(ed->text(), u"一二三四五六七八"_s);
        QCOMPARE(QToolTip::text(), u"这里最多输入 8 个字符。"_s);
        mvtest::pressFocusKey(Qt::Key_Escape);
        mvtest::pressFocusKey(Qt::Key_Home);
        mvtest::pressFocusKey(Qt::Key_F2);
        auto *box = qobject_cast<QComboBox *>(QApplication::focusWidget());
        QVERIFY(box);
        QCOMPARE(box->count(), 2);
        box->setCurrentIndex(1);
        mvtest::pressFocusKey(Qt::Key_Return);
        QCOMPARE(t->asString(u"Name"_s), u"丁等"_s);
    }

    void checkCellsToggleByClick()
    {
        grid->setColumns(standardColumns());
        grid->setGridReadOnly(false);
        showGrid();
        QAbstractItemModel *m = grid->model();
        // Writes the check state through the model while record 0 is current. The write must first
        // move the table to record 1, then start an edit there and leave it unposted.
        QVERIFY(m->setData(m->index(1, 2), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(t->recNo(), 1);
        QCOMPARE(t->value(u"Flag"_s), QVariant(true));
        QCOMPARE(t->state(), DataSet::State::Edit);
    }

    void badNumbersAreRefusedWithAMessage_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("decimal") << 1 << u"abc"_s << u"“abc”不是有效的数值。"_s;
        // The text must be refused as a whole; reading only its leading digit would store 1 and
        // give no message.
        QTest::newRow("integer") << 3 << u"1x"_s << u"“1x”不是有效的数值。"_s;
    }

    void badNumbersAreRefusedWithAMessage()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        mv::MessageRecorder rec;
        grid->setColumns(standardColumns());
        grid->setGridReadOnly(false);
        showGrid();
        typeIntoCell(column, typed, false);
        QCOMPARE(rec.texts(), QStringList{message});
        QCOMPARE(rec.last().icon, QMessageBox::Critical);
        // A refused text must not even start an edit, so the state stays Browse and both fields
        // keep their values from init, 0.1 and 1.
        QCOMPARE(t->state(), DataSet::State::Browse);
        QCOMPARE(t->asDecimal(u"Amount"_s).toString(), u"0.1"_s);
        QCOMPARE(t->asInt(u"Qty"_s), 1);
    }

    // Cells read full-width digits and signs as ASCII and 年 月 日 in a date, typed or committed by
    // the input method; grouping marks and impossible dates are refused quoting what was typed.
    void cellsReadChineseInput_data()
    {
        // Counts the fields of the test's own table, 0 Amount, 1 Qty and 2 Day, not the standard
        // columns.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("inputMethod");
        QTest::addColumn<QString>("stored"); // empty: refused with the message
        QTest::addColumn<QString>("message");
        QTest::newRow("decimal keys") << 0 << u"－１２．５"_s << false << u"-12.5"_s << QString();
        QTest::newRow("integer committed") << 1 << u"＋１２"_s << true << u"12"_s << QString();
        // The full-width digits alone would be accepted; it is the grouping comma that gets the
        // text refused, and the message repeats it in full width as typed.
        QTest::newRow("full-width grouping") << 0 << u"１，０００"_s << false << QString() << u"“１，０００”不是有效的数值。"_s;
        QTest::newRow("date 年月日") << 2 << u"2027年1月5日"_s << false << u"2027-01-05"_s << QString();
        QTest::newRow("date committed") << 2 << u"２０２７年１月５日"_s << true << u"2027-01-05"_s << QString();
        // Eight digits without separators are read as year, month and day, so 20270105 becomes
        // 2027-01-05.
        QTest::newRow("date digits") << 2 << u"２０２７０１０５"_s << false << u"2027-01-05"_s << QString();
        QTest::newRow("impossible date") << 2 << u"2027年2月30日"_s << false << QString() << u"“2027年2月30日”不是有效的日期。"_s;
    }
    void cellsReadChineseInput()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(bool, inputMethod);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        mv::MemTable lines;
        lines.addField(u"Amount"_s, FieldKind::Decimal, 0, u"数量"_s);
        lines.addField(u"Qty"_s, FieldKind::Integer, 0, u"件数"_s);
        lines.addField(u"Day"_s, FieldKind::DateTime, 0, u"日期"_s);
        lines.createTable();
        lines.append();
        lines.setValue(u"Qty"_s, 1);
        lines.post();
        // No columns are set, so the grid shows the table's fields in their order, and a column
        // index is also the field index used further down.
        grid->setDataSet(&lines);
        grid->setGridReadOnly(false);
        mv::MessageRecorder rec;
        showGrid();
        typeIntoCell(column, typed, inputMethod);
        const QString field = lines.field(column).name;
        if (stored.isEmpty()) {
            QCOMPARE(rec.texts(), QStringList{message});
            QCOMPARE(lines.state(), DataSet::State::Browse);
        } else {
            QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
            const QVariant v = lines.value(field);
            // Dates are compared without their time of day. Both number fields go through
            // asDecimal, so the integer 12 is compared as the text "12".
            QCOMPARE(column == 2 ? v.toDateTime().date().toString(u"yyyy-MM-dd"_s) : lines.asDecimal(field).toString(), stored);
        }
        // The table is a local of this test and the grid lives on until cleanup, so the grid lets
        // go of it first.
        grid->setDataSet(nullptr);
    }

    void refusedPostKeepsTheRow_data()
    {
        QTest::addColumn<bool>("abort");
        QTest::addColumn<bool>("ownHandler");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("handled");
        QTest::addColumn<QStringList>("logged");
        // An own handler takes the place of the box and the log entry. Without one, a database
        // error shows a general text and its detail goes to the log, while an abort leaves no
        // trace in either. In all four cases the row must stay.
        QTest::newRow("error, own handler") << false << true << QStringList() << QStringList{u"名称不能为空"_s}
                                            << QStringList();
        QTest::newRow("error, default box") << false << false << QStringList{u"保存出错！"_s} << QStringList()
                                            << QStringList{u"名称不能为空"_s};
        QTest::newRow("abort, own handler") << true << true << QStringList() << QStringList{u"abort"_s} << QStringList();
        QTest::newRow("abort, silent") << true << false << QStringList() << QStringList() << QStringList();
    }

    void refusedPostKeepsTheRow()
    {
        QFETCH(bool, abort);
        QFETCH(bool, ownHandler);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, handled);
        QFETCH(QStringList, logged);
        mv::MessageRecorder rec;
        mvtest::FailureLog failures;
        QStringList seen;
        if (ownHandler) {
            grid->setErrorHandler([&seen](const std::exception &e) {
                // The DbError carries its message in text(); for other exceptions, here the abort,
                // what() is used, which gives the expected "abort".
                const auto *db = dynamic_cast<const mv::DbError *>(&e);
                seen << (db ? db->text() : QString::fromUtf8(e.what()));
            });
        }
        // Refuses the post of any row whose name is empty, either by the silent abort or by an
        // error with a message.
        t->beforePost = [abort](DataSet &d) {
            if (d.asString(u"Name"_s).isEmpty()) {
                if (abort)
                    throw mv::Abort();
                throw mv::DbError(mv::DbError::Kind::Other, u"名称不能为空"_s);
            }
        };
        grid->setColumns(standardColumns());
        grid->setGridReadOnly(false);
        showGrid();
        clickCell(1, 0);
        mvtest::pressFocusKey(Qt::Key_F2);
        auto *ed = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(ed);
        ed->clear();
        mvtest::pressFocusKey(Qt::Key_Return);
        QCOMPARE(t->state(), DataSet::State::Edit);
        clickCell(2, 0);
        QCOMPARE(t->state(), DataSet::State::Edit);
        QCOMPARE(t->recNo(), 1);
        QCOMPARE(grid->currentIndex().row(), 1);
        // The click has already aimed at row 2 when the post fails, so the selection has to return
        // to row 1 along with the current cell; otherwise the highlighted row and the edited one
        // would differ.
        QVERIFY(grid->selectionModel()->isRowSelected(1, {}));
        QVERIFY(!grid->selectionModel()->isRowSelected(2, {}));
        QCOMPARE(rec.texts(), boxes);
        QCOMPARE(seen, handled);
        QCOMPARE(failures.lines(), logged);
        // The keyboard is refused the same way.
        mvtest::pressFocusKey(Qt::Key_Up);
        QCOMPARE(t->recNo(), 1);
        QCOMPARE(grid->currentIndex().row(), 1);
    }

    void downFromTheLastRowAppends()
    {
        int inserted = 0;
        // Fills a default and counts the insertions. The default must not make the row count as
        // filled in, or the second Down would append another.
        t->afterInsert = [&inserted](DataSet &d) {
            ++inserted;
            d.setValue(u"Qty"_s, 9);
        };
        grid->setColumns(standardColumns());
        grid->setGridReadOnly(false);
        showGrid();
        t->last();
        mvtest::pressFocusKey(Qt::Key_Down);
        QCOMPARE(t->state(), DataSet::State::Insert);
        QCOMPARE(t->recordCount(), 4);
        QCOMPARE(grid->currentIndex().row(), 3);
        mvtest::pressFocusKey(Qt::Key_Down); // a blank new row is not doubled
        QCOMPARE(t->recordCount(), 4);
        QCOMPARE(inserted, 1);
        mvtest::pressFocusKey(Qt::Key_Escape);
        // Escape on a new row removes it altogether, so the table and the model are both back to
        // three rows.
        QCOMPARE(t->recordCount(), 3);
        QCOMPARE(grid->model()->rowCount(), 3);
        mvtest::pressFocusKey(Qt::Key_Insert);
        QCOMPARE(t->recordCount(), 4);
        QCOMPARE(t->state(), DataSet::State::Insert);
        // The row added by Insert is found through recNo, so the check doesn't depend on where it
        // was placed.
        QCOMPARE(grid->model()->headerData(t->recNo(), Qt::Vertical, Qt::DisplayRole).toString(), u"*"_s);
    }

    // Each operation of the grid itself is there only when allowed.
    void allowedOperations_data()
    {
        // The flags travel as a plain int and are turned back with fromInt in the test. The row
        // counts start from three: 4 means a row was added, 2 that one was deleted.
        QTest::addColumn<int>("ops");
        QTest::addColumn<int>("rowsAfterInsertKey");
        QTest::addColumn<int>("rowsAfterDownAtTheEnd");
        QTest::addColumn<bool>("cellEdits");
        QTest::addColumn<int>("rowsAfterCtrlDelete");
        using O = DataGrid::Operation;
        QTest::newRow("all") << int(O::Insert | O::Edit | O::Delete) << 4 << 4 << true << 2;
        QTest::newRow("edit and delete (voucher lines)") << int(O::Edit | O::Delete) << 3 << 3 << true << 2;
        QTest::newRow("insert only") << int(DataGrid::Operations(O::Insert)) << 4 << 4 << false << 3;
        QTest::newRow("none") << 0 << 3 << 3 << false << 3;
    }
    void allowedOperations()
    {
        QFETCH(int, ops);
        QFETCH(int, rowsAfterInsertKey);
        QFETCH(int, rowsAfterDownAtTheEnd);
        QFETCH(bool, cellEdits);
        QFETCH(int, rowsAfterCtrlDelete);
        mv::MessageRecorder rec;
        grid->setColumns(standardColumns());
        grid->setAllowedOperations(DataGrid::Operations::fromInt(ops));
        showGrid();
        clickCell(0, 0);
        mvtest::pressFocusKey(Qt::Key_Insert);
        QCOMPARE(t->recordCount(), rowsAfterInsertKey);
        // Drops the row that was just added, if there is one, so that the next step starts from
        // three rows again and row 2 is the last.
        if (t->isEditing())
            t->cancel();
        clickCell(2, 0);
        mvtest::pressFocusKey(Qt::Key_Down);
        QCOMPARE(t->recordCount(), rowsAfterDownAtTheEnd);
        if (t->isEditing())
            t->cancel();
        clickCell(1, 0);
        mvtest::pressFocusKey(Qt::Key_F2);
        // The focus stays on the grid when F2 is ignored, so a line editor in focus shows that the
        // cell was opened.
        QCOMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr, cellEdits);
        if (cellEdits)
            mvtest::pressFocusKey(Qt::Key_Escape);
        clickCell(1, 0);
        // The answer is set before the key, because the question is asked and answered while the
        // key press is being handled.
        rec.answer(QMessageBox::Yes);
        mvtest::pressFocusKey(Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(t->recordCount(), rowsAfterCtrlDelete);
        if (rowsAfterCtrlDelete == 2) {
            QCOMPARE(rec.texts(), QStringList{u"删除记录吗？"_s});
            // With 乙 deleted from position 1, 丙 moves up and becomes the current record. In the
            // cases without deletion the question mustn't be asked at all.
            QCOMPARE(t->asString(u"Name"_s), u"丙"_s);
        } else {
            QVERIFY(rec.isEmpty());
        }
    }

    void ctrlDeleteAsksFirst()
    {
        mv::MessageRecorder rec;
        grid->setColumns(standardColumns());
        grid->setGridReadOnly(false);
        showGrid();
        clickCell(0, 0);
        rec.answer(QMessageBox::No);
        mvtest::pressFocusKey(Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(t->recordCount(), 3);
        // No is the default button, so pressing Return without reading the question keeps the
        // record.
        QCOMPARE(rec.last().defaultButton, QMessageBox::No);
    }

    // A new row left as its insert defaults made it is dropped, not posted; one typed into stays.
    void untouchedNewRowIsDroppedOnLeaving_data()
    {
        QTest::addColumn<bool>("drops");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("current");
        // The new row is the last one, so dropping or keeping it doesn't shift row 0, and 甲 is
        // current in all three cases. Only the row count tells them apart.
        QTest::newRow("dropped") << true << false << 3 << u"甲"_s;
        QTest::newRow("typed into: posted") << true << true << 4 << u"甲"_s;
        QTest::newRow("grid that keeps new rows") << false << false << 4 << u"甲"_s;
    }
    void untouchedNewRowIsDroppedOnLeaving()
    {
        QFETCH(bool, drops);
        QFETCH(bool, typed);
        QFETCH(int, rows);
        QFETCH(QString, current);
        t->afterInsert = [](DataSet &d) { d.setValue(u"Qty"_s, 9); };
        grid->setColumns(standardColumns());
        grid->setGridReadOnly(false);
        grid->setDropUntouchedNewRow(drops);
        showGrid();
        clickCell(2, 0);
        mvtest::pressFocusKey(Qt::Key_Down);
        QCOMPARE(t->state(), DataSet::State::Insert);
        // The row already holds the default quantity 9 but still counts as untouched, whether or
        // not the grid is set to drop such rows. Only the text entered below changes that.
        QCOMPARE(grid->isUntouchedNewRow(), true);
        if (typed) {
            mvtest::pressFocusKey(Qt::Key_F2);
            mvtest::typeIntoFocus(u"丁"_s);
            mvtest::pressFocusKey(Qt::Key_Return);
            QVERIFY(!grid->isUntouchedNewRow());
        } else if (drops) {
            // Another Insert adds nothing while the blank row waits.
            mvtest::pressFocusKey(Qt::Key_Insert);
            QCOMPARE(t->recordCount(), 4);
        }
        // Clicking another row settles the new one: it is dropped if untouched and dropping is on,
        // and posted otherwise. Either way the table ends up in Browse.
        clickCell(0, 0);
        QCOMPARE(t->state(), DataSet::State::Browse);
        QCOMPARE(t->recordCount(), rows);
        QCOMPARE(t->asString(u"Name"_s), current);
        QCOMPARE(grid->currentRecord(), 0);
    }

    void findNextFromTheCurrentCell()
    {
        grid->setColumns(standardColumns());
        showGrid();
        QVERIFY(grid->findNext(u"乙"_s));
        QCOMPARE(t->recNo(), 1);
        QVERIFY(!grid->findNext(u"乙"_s)); // no wrap round
        // The third argument asks for a match of the whole cell. The search compares the displayed
        // text, "1.5", although the amount was entered as 1.50.
        QVERIFY(grid->findNext(u"1.5"_s, 1, true));
        QCOMPARE(t->recNo(), 2);
        QCOMPARE(grid->currentIndex().column(), 1);
        t->first();
        QVERIFY(!grid->findNext(u"1."_s, 1, true)); // whole cell
        // As part of a cell, "1." is found in "1.5" but not in "0.1" or "0.2", so the search
        // passes row 1 and stops at row 2.
        QVERIFY(grid->findNext(u"1."_s, 1, false));
        QCOMPARE(t->recNo(), 2);
        t->emptyTable();
        addRow(u"Abc"_s, 1);
        addRow(u"abc"_s, 2);
        t->first();
        grid->setCurrentIndex(grid->model()->index(0, 1));
        QVERIFY(grid->findNext(u"abc"_s, 0, false, true));
        QCOMPARE(t->recNo(), 1);
    }

    void findDialogRunsFromCtrlF()
    {
        mv::MessageRecorder rec;
        grid->setColumns(standardColumns());
        showGrid();
        bool ran = false;
        // The handler is pushed before the key press because the dialog runs inside it, and the
        // test goes on only once the dialog is closed. A failed check in the handler returns from
        // the handler alone, so ran only proves that it was started.
        mv::DialogRunner::push([&](QDialog *dlg) {
            ran = true;
            auto *text = dlg->findChild<QLineEdit *>(u"Edit_FindText"_s);
            auto *column = dlg->findChild<QComboBox *>(u"Combo_FindColumn"_s);
            auto *next = dlg->findChild<QPushButton *>(u"Btn_FindNext"_s);
            QVERIFY(text && column && next && dlg->findChild<QCheckBox *>(u"Check_WholeCell"_s)
                    && dlg->findChild<QCheckBox *>(u"Check_CaseSensitive"_s));
            QCOMPARE(column->itemText(0), u"所有列"_s);
            // The entry for all columns comes first, so grid column 2 is item 3. The line break of
            // its title is left out in the list.
            QCOMPARE(column->itemText(3), u"启用标志"_s);
            QVERIFY(!next->isEnabled());
            text->setFocus();
            mvtest::typeIntoFocus(u"丙"_s);
            QTest::mouseClick(next, Qt::LeftButton);
            QCOMPARE(t->recNo(), 2);
            QVERIFY(rec.isEmpty());
            // The search continues behind the match in the last row and doesn't wrap round, so the
            // second click must report that nothing was found.
            QTest::mouseClick(next, Qt::LeftButton);
            QCOMPARE(rec.texts(), QStringList{u"找不到“丙”。"_s});
            QTest::mouseClick(dlg->findChild<QPushButton *>(u"Btn_Close"_s), Qt::LeftButton);
        });
        mvtest::pressFocusKey(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(ran);
        // The handler must have been used up by exactly this dialog.
        QCOMPARE(mv::DialogRunner::pending(), 0);
    }

    void doubleClickOnATitleBorderFitsTheColumn()
    {
        t->emptyTable();
        addRow(u"很长很长的名称"_s, 1);
        grid->setColumns(standardColumns());
        showGrid();
        QHeaderView *h = grid->horizontalHeader();
        grid->setColumnWidth(0, 20);
        // Points at the last pixel inside the section, within reach of the resize handle. With the
        // section at 0 and 20 wide, x is 19.
        const QPoint border(h->sectionViewportPosition(0) + h->sectionSize(0) - 1, h->height() / 2);
        doubleClick(h->viewport(), Qt::LeftButton, {}, border);
        // The seven characters of the name need well over 40 pixels. The bound is kept loose
        // because the exact width depends on the font.
        QVERIFY(grid->columnWidth(0) > 40);
    }

    void doubleClickOnARecord()
    {
        grid->setColumns(standardColumns());
        showGrid();
        QSignalSpy spy(grid.get(), &DataGrid::recordDoubleClicked);
        const QRect r = grid->visualRect(grid->model()->index(2, 0));
        doubleClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(spy.count(), 1);
        // The signal's first argument is the record number, and the double click has also made
        // that record current.
        QCOMPARE(spy.at(0).at(0).toInt(), 2);
        QCOMPARE(t->recNo(), 2);
        grid->setGridReadOnly(false); // an editable grid edits instead
        doubleClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        // The count stays at 1 because a double click in an editable grid must not send the signal
        // again.
        QCOMPARE(spy.count(), 1);
    }
};

// Provides a main with a QApplication, which widgets need. The test class is declared in a source
// file, so its moc output has to be included after it.
QTEST_MAIN(TestWidgetsGrid)
#include "tst_widgets_grid.moc"
