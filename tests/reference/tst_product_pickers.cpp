/*
 * Drives the two product picker dialogs through simulated mouse and keyboard input and checks the
 * keys they return. A test fills the catalogue tables with a small fixed tree, pushes a script
 * onto DialogRunner and only then calls the choose function, whose dialog the script operates and
 * ends. Scripts copy what they see into captured locals, and most checks run after the choose call
 * has returned. The table set and the name-to-key map are shared by the helpers and rebuilt by
 * each fill, while the database is opened afresh before every test run.
 */
#include "support/TestSupport.h"

#include "CatalogueRows.h"

#include "app/Sys_Functions.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/Messages.h"
#include "reference/Choose_ChengPinInfo_Frm.h"
#include "reference/Choose_ProductInfo_Frm.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// One of the two pickers with its tables.
struct Picker {
    QString caption;
    QString sortTable;
    QString sortKey;
    QString itemTable;
    QString itemKey;
    // Column of the item table that holds the category's key. In both pickers it has the same name
    // as sortKey, which is the key column of the category table itself.
    QString itemSortKey;
    QString nameTitle; // title of the name column
};

// The values are positional and must follow the field order of Picker. True gives the set that
// goes with ChooseProductInfo, false the one for ChooseChengPinInfo.
Picker pickerOf(bool raw)
{
    if (raw)
        return {u"选择原材料"_s,         u"sal_tProductSort"_s, u"ProductSortKeyID"_s, u"sal_tProductInfo"_s,
                u"ProductInfoKeyID"_s, u"ProductSortKeyID"_s, u"原材料名称"_s};
    return {u"选择成品"_s,         u"sal_tChengPinSort"_s, u"ChengPinSortKeyID"_s, u"sal_tChengPinInfo"_s,
            u"ChengPinInfoKeyID"_s, u"ChengPinSortKeyID"_s, u"成品名称"_s};
}

// Row and column are indexes of the grid's model. A row of -1, as rowOf gives for an unknown name,
// yields an invalid rectangle and fails the check. That failure returns from this helper only, and
// the calling script goes on.
void clickCell(mv::DataGrid *g, int row, int column, Qt::KeyboardModifiers mods = {})
{
    // The tick column is the grid's fixed column, drawn over the grid's left edge.
    auto *fixed = g->findChild<QTableView *>(u"DBG_ProductInfo_Fixed"_s);
    if (column == 0 && fixed && fixed->isVisible()) {
        const QRect r = fixed->visualRect(fixed->model()->index(row, 0));
        QVERIFY(r.isValid());
        QTest::mouseClick(fixed->viewport(), Qt::LeftButton, mods, r.center());
        return;
    }
    const QRect r = g->visualRect(g->model()->index(row, column));
    QVERIFY(r.isValid());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, mods, r.center());
}

// Takes the list by value, so the caller's list keeps its order.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

// The two product pickers as the voucher lines and the certificate dialog use them: the tree,
// the search, ticking, ranges and the keys they return.
class TestProductPickers : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;
    // Set by fill, and read by the insert helpers to know which tables to write.
    Picker p;
    QHash<QString, QString> keys; // item name -> key

    mv::Connection &conn() { return db->connection(); }

    // A null parent makes a top-level category. The returned key serves as the parent of a
    // subcategory or as the category of an item.
    QString insertSort(const QVariant &parent, const QString &name)
    {
        return insertCatalogueSort(conn(), p.sortTable, p.sortKey, parent, name);
    }

    // Names must differ within one fill, because a repeated name would replace the earlier key in
    // the map.
    void insertItem(const QString &sortKey, const QString &number, const QString &name)
    {
        keys.insert(name, insertCatalogueItem(conn(), p.itemTable, p.itemKey, p.itemSortKey, sortKey, number, name));
    }

    // A: P1..P3, under it A1: P4; B: two names that differ in one character.
    void fill(bool raw)
    {
        // Must come first, since the inserts below take their table and column names from p.
        p = pickerOf(raw);
        keys.clear();
        // B goes in before A, so a picker that opens on A cannot owe that to insertion order.
        const QString b = insertSort(QVariant(), u"B"_s);
        const QString a = insertSort(QVariant(), u"A"_s);
        const QString a1 = insertSort(a, u"A1"_s);
        insertItem(a, u"P1"_s, u"一号"_s);
        insertItem(a, u"P2"_s, u"二号"_s);
        insertItem(a, u"P3"_s, u"三号"_s);
        insertItem(a1, u"P4"_s, u"四号"_s);
        insertItem(b, u"P5"_s, u"特_殊"_s);
        insertItem(b, u"P6"_s, u"特X殊"_s);
    }

    static mv::DataGrid *grid(QDialog *d) { return d->findChild<mv::DataGrid *>(u"DBG_ProductInfo"_s); }

    // Reads the data set behind the grid, not the painted cells, so rows scrolled out of view
    // count too. The order is the data set's, which is why callers sort lists of several names.
    static QStringList listedNames(QDialog *d)
    {
        mv::DataSet *ds = grid(d)->dataSet();
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->value(r, ds->fieldIndex(u"ProductName"_s)).toString();
        return out;
    }

    // The model row showing an item.
    static int rowOf(QDialog *d, const QString &name)
    {
        // The record number is not used as the row directly; the grid's model translates it, as
        // the two numberings may differ.
        mv::DataGrid *g = grid(d);
        mv::DataSet *ds = g->dataSet();
        for (int r = 0; r < ds->recordCount(); ++r) {
            if (ds->value(r, ds->fieldIndex(u"ProductName"_s)).toString() == name)
                return g->dataModel()->modelRow(r);
        }
        return -1;
    }

    // The multi flag matters for the finished products only; ChooseProductInfo takes no such
    // argument.
    QString choose(bool raw, bool multi = true) { return raw ? ChooseProductInfo() : ChooseChengPinInfo(multi); }

    // Sorted, so that a comparison does not depend on the order of ticking. A name that was never
    // inserted gives an empty string here.
    QStringList keysOf(const QStringList &names)
    {
        QStringList out;
        for (const QString &n : names)
            out << keys.value(n);
        return sorted(out);
    }

private Q_SLOTS:
    // Rows added here are global test data: Qt Test runs every test function once per row,
    // combined with the function's own rows.
    void initTestCase_data() { mvtest::addBackendRows(); }

    void initTestCase() { mv::DialogRunner::setScripted(true); }

    void init()
    {
        MV_OPEN_TEST_DB(db);
        CurrentOperator.ZhangHao = u"tester"_s;
    }

    void cleanup()
    {
        // Drops scripts that a failed test left unused, which would otherwise meet the next test's
        // dialog.
        mv::DialogRunner::clear();
        db.reset();
    }

    void pickers_data()
    {
        QTest::addColumn<bool>("raw");
        QTest::newRow("raw") << true;
        QTest::newRow("finished") << false;
    }

    // The picker opens on the first top-level category and its branch, with nothing chosen.
    void opensOnTheFirstCategory_data() { pickers_data(); }
    void opensOnTheFirstCategory()
    {
        QFETCH(bool, raw);
        fill(raw);
        QString caption;
        QString current;
        QStringList names;
        // Starts at -1 so that the later comparison with 0 fails if the script never ran.
        int chosen = -1;
        QString tickTitle;
        QString nameTitle;
        mv::DialogRunner::push([&](QDialog *d) {
            caption = d->windowTitle();
            current = d->findChild<QTreeWidget *>(u"RzTv_Catalog"_s)->currentItem()->text(0);
            names = listedNames(d);
            chosen = int(grid(d)->selectionModel()->selectedRows().size());
            tickTitle = grid(d)->model()->headerData(0, Qt::Horizontal).toString();
            // The name column is at index 2 in the raw material picker and at 1 in the other.
            nameTitle = grid(d)->model()->headerData(raw ? 2 : 1, Qt::Horizontal).toString();
            mvtest::clickButton(d, u"RzBt_Cancel"_s);
        });
        QCOMPARE(choose(raw), QString());
        QCOMPARE(caption, p.caption);
        QCOMPARE(current, u"A"_s);
        // The branch takes in the subcategory: three items of A plus 四号 from A1, and neither item
        // of B.
        QCOMPARE(sorted(names), sorted({u"一号"_s, u"二号"_s, u"三号"_s, u"四号"_s}));
        QCOMPARE(chosen, 0);
        QCOMPARE(tickTitle, u"选择"_s);
        QCOMPARE(nameTitle, p.nameTitle);
    }

    // Ticking three rows and confirming gives their three keys, joined by "," without blanks.
    void threeTicksGiveThreeKeys_data() { pickers_data(); }
    void threeTicksGiveThreeKeys()
    {
        QFETCH(bool, raw);
        fill(raw);
        mv::DialogRunner::push([&](QDialog *d) {
            // The row is looked up again before each click. 四号 lies in A1, so the choice spans two
            // categories.
            for (const QString &n : {u"一号"_s, u"三号"_s, u"四号"_s})
                clickCell(grid(d), rowOf(d, n), 0);
            mvtest::clickButton(d, u"RzBt_Ok"_s);
        });
        const QString result = choose(raw);
        QVERIFY(!result.contains(u' '));
        const QStringList parts = result.split(u',');
        QCOMPARE(parts.size(), 3);
        QCOMPARE(sorted(parts), keysOf({u"一号"_s, u"三号"_s, u"四号"_s}));
        // With three keys of 36 characters and two commas the whole result is 110 characters long.
        for (const QString &k : parts)
            QCOMPARE(k.size(), 36);
    }

    // The tick column stays at the left when the grid scrolls sideways.
    void tickColumnStaysInPlace()
    {
        fill(true);
        int before = -1;
        int after = -1;
        bool scrolled = false;
        // Starts at 0, so the check for a negative position fails unless the script has measured
        // the scrolled grid.
        int gridTickPosition = 0;
        mv::DialogRunner::push([&](QDialog *d) {
            mv::DataGrid *g = grid(d);
            auto *fixed = g->findChild<QTableView *>(u"DBG_ProductInfo_Fixed"_s);
            QVERIFY(fixed && fixed->isVisible());
            // Measured in the grid's coordinates, so that the two readings can be compared.
            before = fixed->mapTo(g, QPoint(0, 0)).x();
            g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
            scrolled = g->horizontalScrollBar()->value() > 0;
            gridTickPosition = g->columnViewportPosition(0);
            after = fixed->mapTo(g, QPoint(0, 0)).x();
            // Ticks after scrolling, to show that the fixed column still takes clicks and acts on
            // the right row.
            clickCell(g, rowOf(d, u"二号"_s), 0);
            mvtest::clickButton(d, u"RzBt_Ok"_s);
        });
        QCOMPARE(ChooseProductInfo(), keys.value(u"二号"_s));
        QVERIFY(scrolled);
        // The grid's own column went out of sight; the fixed one is where it was.
        QVERIFY(gridTickPosition < 0);
        QCOMPARE(after, before);
    }

    // A second click on a tick clears it; the others stay.
    void tickingTwiceClears()
    {
        fill(true);
        mv::DialogRunner::push([&](QDialog *d) {
            mv::DataGrid *g = grid(d);
            clickCell(g, rowOf(d, u"一号"_s), 0);
            clickCell(g, rowOf(d, u"二号"_s), 0);
            // The ticks go 一号 on, 二号 on, 一号 off, which leaves 二号 alone.
            clickCell(g, rowOf(d, u"一号"_s), 0);
            mvtest::clickButton(d, u"RzBt_Ok"_s);
        });
        QCOMPARE(ChooseProductInfo(), keys.value(u"二号"_s));
    }

    // Cancelling or closing returns nothing, whatever was ticked; confirming nothing too.
    void nothingWhenCancelledOrNoneChosen_data()
    {
        QTest::addColumn<bool>("raw");
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel") << true << u"cancel"_s;
        QTest::newRow("close box") << false << u"close"_s;
        QTest::newRow("confirm nothing") << true << u"none"_s;
    }
    void nothingWhenCancelledOrNoneChosen()
    {
        QFETCH(bool, raw);
        QFETCH(QString, how);
        fill(raw);
        mv::DialogRunner::push([&](QDialog *d) {
            if (how == u"none") {
                mvtest::clickButton(d, u"RzBt_Ok"_s);
                return;
            }
            clickCell(grid(d), rowOf(d, u"一号"_s), 0);
            clickCell(grid(d), rowOf(d, u"二号"_s), 0);
            if (how == u"cancel")
                mvtest::clickButton(d, u"RzBt_Cancel"_s);
            else
                d->close();
        });
        QCOMPARE(choose(raw), QString());
        // The next call does not see an earlier choice.
        mv::DialogRunner::push([&](QDialog *d) { d->close(); });
        QCOMPARE(choose(raw), QString());
    }

    // A plain click chooses that row alone; Shift+click chooses the range up to it.
    void shiftClickChoosesARange_data() { pickers_data(); }
    void shiftClickChoosesARange()
    {
        QFETCH(bool, raw);
        fill(raw);
        QStringList range;
        mv::DialogRunner::push([&](QDialog *d) {
            mv::DataGrid *g = grid(d);
            // Column 1 is used because a click on column 0 would go to the fixed tick column. Rows
            // are given by number, as only the count matters.
            clickCell(g, 0, 1);
            // From row 0 to row 2 makes three chosen rows: 0, 1 and 2.
            clickCell(g, 2, 1, Qt::ShiftModifier);
            auto *picker = static_cast<TProductChoose_Form *>(d);
            range << QString::number(picker->chosenRows().size());
            // A plain click inside the range must drop the other two rows, leaving one key to
            // return.
            clickCell(g, 1, 2);
            mvtest::clickButton(d, u"RzBt_Ok"_s);
        });
        const QString result = choose(raw);
        QCOMPARE(range, QStringList{u"3"_s});
        // An empty string also splits into one part, so the length check that follows is what
        // proves a key came back.
        QCOMPARE(result.split(u',').size(), 1);
        QCOMPARE(result.size(), 36);
    }

    // The search covers the whole catalogue with "%" and "_" as wildcards; another category
    // then lists its own items again.
    void searchThenCategory()
    {
        fill(true);
        QStringList found;
        QStringList all;
        QStringList afterSelect;
        QString current;
        mv::DialogRunner::push([&](QDialog *d) {
            auto *box = d->findChild<QLineEdit *>(u"RzEd_DingWei"_s);
            QVERIFY(box);
            QCOMPARE(box->maxLength(), 50);
            // The pattern typed is "P_". It fits all six numbers, P1 to P6, while no name contains
            // a P, so six hits also show that numbers are searched and that B is covered although
            // A is selected.
            QTest::keyClicks(box, u"P"_s);
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, u"_"_s, Qt::NoModifier);
            mvtest::clickButton(d, u"Btn_Find"_s);
            all = listedNames(d);
            box->clear();
            // keyClicks reduces each character to Latin-1, which would lose 特 and 殊, so key events
            // carrying the text are sent instead. As a wildcard, "_" matches both 特_殊 and 特X殊;
            // taken literally it would find only the first.
            for (const QString &ch : {u"特"_s, u"_"_s, u"殊"_s})
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, ch, Qt::NoModifier);
            mvtest::clickButton(d, u"Btn_Find"_s);
            found = listedNames(d);
            // Read after both searches: the hits belong to B, yet the tree must still stand on A.
            current = d->findChild<QTreeWidget *>(u"RzTv_Catalog"_s)->currentItem()->text(0);
            auto *tree = d->findChild<QTreeWidget *>(u"RzTv_Catalog"_s);
            QTreeWidgetItem *a1 = tree->findItems(u"A1"_s, Qt::MatchRecursive).first();
            // A1 is a child of A and has no rectangle to click while its parent is collapsed.
            tree->expandAll();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(a1).center());
            afterSelect = listedNames(d);
            mvtest::clickButton(d, u"RzBt_Cancel"_s);
        });
        ChooseProductInfo();
        QCOMPARE(all.size(), 6);
        QCOMPARE(sorted(found), sorted({u"特_殊"_s, u"特X殊"_s}));
        QCOMPARE(current, u"A"_s);
        QCOMPARE(afterSelect, QStringList{u"四号"_s});
    }

    // Single choice: no tick column; a double click returns that row's key.
    void singleChoiceByDoubleClick()
    {
        fill(false);
        bool tickHidden = false;
        mv::DialogRunner::push([&](QDialog *d) {
            mv::DataGrid *g = grid(d);
            tickHidden = g->isColumnHidden(0);
            // Column 1 is the name column in the finished product picker.
            const QRect r = g->visualRect(g->model()->index(rowOf(d, u"二号"_s), 1));
            // A double click as the mouse makes it: press, release, double click, release.
            QTest::mousePress(g->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
            // No button is pressed afterwards: the double click alone must confirm the choice and
            // end the dialog.
            QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, r.center());
        });
        QCOMPARE(ChooseChengPinInfo(false), keys.value(u"二号"_s));
        QVERIFY(tickHidden);

        mv::DialogRunner::push([&](QDialog *d) {
            // tickHidden is still true from the first dialog, so the final check passes only if
            // this script ran and found the column shown.
            tickHidden = grid(d)->isColumnHidden(0);
            d->close();
        });
        ChooseChengPinInfo(true);
        QVERIFY(!tickHidden);
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestProductPickers)
#include "tst_product_pickers.moc"
