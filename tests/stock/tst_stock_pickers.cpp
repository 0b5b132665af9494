/*
 * Drives four modal pickers through Qt Test and checks both what they show and what they return.
 * Before a test row runs, init opens a database and fill loads the same small set of categories,
 * items, warehouses, parties and vouchers into it. A test pushes a lambda onto mv::DialogRunner
 * and then calls the picker's choose function; the lambda works the open dialog and copies what it
 * sees into the test's locals, which are compared after choose returns. The keys hash ties the
 * short names used in the tables to the generated database keys, so fill has to run before a scope
 * is looked up.
 */
#include "support/TestSupport.h"

#include "app/Sys_Functions.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/Messages.h"
#include "stock/Choose_DeliveryChengPin_Frm.h"
#include "stock/Choose_DeliveryProduct_Frm.h"
#include "stock/Choose_StockpileChengPinInfo_Frm.h"
#include "stock/Choose_StockpileProductInfo_Frm.h"
#include "support/UserInput.h"
#include "PickerInput.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

// Makes the enum known to QMetaType, through which addColumn and QFETCH store and fetch it in the
// test tables.
Q_DECLARE_METATYPE(StockChooseKind)

using namespace mvpick;

namespace {

// One picker as the ledgers call it.
struct Picker {
    // Takes the database key of a warehouse or party, not its name, and returns the chosen rows
    // once the dialog has closed; an empty list stands for no choice.
    TChosenStockRows (*choose)(const QString &);
    QString caption;
    // With itemKey and scopeKey, names the view and the two columns by which
    // chosenRowsFindTheirRowsAgain counts the source rows of a returned choice.
    QString view;
    QString itemKey;
    QString scopeKey;
    QString amountTitle; // title of the quantity column
};

// Maps a kind to its function and to the texts and column names expected of it. The switch has no
// default, so a compiler that checks enum switches can point out a kind that was added but not
// handled; the last kind breaks out to the final return, which also gives the function a value on
// every path.
Picker pickerOf(StockChooseKind kind)
{
    switch (kind) {
    case StockChooseKind::StockpileProducts:
        return {&ChooseStockpileProducts, u"选择库存原材料"_s, u"view_StockpileProductInfo"_s, u"ProductInfoKeyID"_s,
                u"WareHouseKeyID"_s, u"库存"_s};
    case StockChooseKind::DeliveredProducts:
        return {&ChooseDeliveredProducts, u"选择已出库原材料"_s, u"view_DeliveryProduct"_s, u"ProductInfoKeyID"_s,
                u"CustomerKeyID"_s, u"出库数量"_s};
    case StockChooseKind::StockpileChengPin:
        return {&ChooseStockpileChengPin, u"选择库存成品"_s, u"view_StockpileFactoryChengPin"_s,
                u"ChengPinInfoKeyID"_s, u"WareHouseKeyID"_s, u"库存"_s};
    case StockChooseKind::DeliveredChengPin:
        break;
    }
    return {&ChooseDeliveredChengPin, u"选择已出库成品"_s, u"view_DeliveryChengPin"_s, u"ChengPinInfoKeyID"_s,
            u"CustomerKeyID"_s, u"出库数量"_s};
}

// Tells the kinds whose rows are identified by a factory number as well as by item and scope, so
// lookups for them need one more condition.
bool isMachines(StockChooseKind kind)
{
    return kind == StockChooseKind::StockpileChengPin || kind == StockChooseKind::DeliveredChengPin;
}

} // namespace

// The four stock and delivery pickers as the stock-out and return ledgers use them: what each
// lists for its warehouse or party, the search, the ticks and the rows handed back.
class TestStockPickers : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;
    // Names share one hash, so a name used twice would replace the earlier key. Categories avoid
    // this with a tag: category A is stored as "RA" for raw materials and "FA" for machines.
    QHash<QString, QString> keys; // name -> key (warehouses, parties, items)

    // Valid only between init and cleanup, while db holds a database.
    mv::Connection &conn() { return db->connection(); }

    // Inserts one row under a new key and remembers that key by name. Both columns and values must
    // be empty or begin with a comma, because they are pasted straight after the key: a warehouse
    // gives "insert into sal_tWareHouse (WareHouseKeyID, WareHouseName, Sequence) values (:k, :n,
    // 1)". The parameter name k is taken by the key, and params is passed by value so that adding
    // it leaves the caller's map alone.
    QString add(const QString &table, const QString &keyField, const QString &name, const QString &columns,
                const QString &values, mv::SqlParams params = {})
    {
        const QString key = NewGuidString();
        params.insert(u"k"_s, key);
        conn().exec(u"insert into %1 (%2%3) values (:k%4)"_s.arg(table, keyField, columns, values), params);
        keys.insert(name, key);
        return key;
    }

    // A category named `name`, kept under the key tag + name.
    void sort(bool machine, const QString &name, const QString &parent)
    {
        const QString tag = machine ? u"F"_s : u"R"_s;
        // The parent has to be added before its children, since its key is read from keys; a name
        // not yet there would give an empty string as the parent. A category with no parent stores
        // NULL instead. The name column is ProductSortName in both tables.
        add(machine ? u"sal_tChengPinSort"_s : u"sal_tProductSort"_s,
            machine ? u"ChengPinSortKeyID"_s : u"ProductSortKeyID"_s, tag + name,
            u", ParentKeyID, ProductSortName, Sequence"_s, u", :p, :n, 1"_s,
            {{u"p"_s, parent.isEmpty() ? QVariant() : QVariant(keys.value(tag + parent))}, {u"n"_s, name}});
    }

    // Here sortName is the tagged category name, such as "RA1", and must already be in keys.
    // Model, unit and Sequence are the same for all items, so Sequence cannot decide the order
    // between them.
    void item(bool machine, const QString &name, const QString &number, const QString &sortName)
    {
        const QString table = machine ? u"sal_tChengPinInfo"_s : u"sal_tProductInfo"_s;
        const QString key = machine ? u"ChengPinInfoKeyID"_s : u"ProductInfoKeyID"_s;
        const QString sortKey = machine ? u"ChengPinSortKeyID"_s : u"ProductSortKeyID"_s;
        add(table, key, name, u", %1, ProductNumber, ProductName, ProductModel, MeasureUnitName, Sequence"_s.arg(sortKey),
            u", :s, :num, :n, 'M', '件', 1"_s, {{u"s"_s, keys.value(sortName)}, {u"num"_s, number}, {u"n"_s, name}});
    }

    // One voucher line: which item moved, under which factory number, and how many whole units.
    struct Line {
        QString item;
        QVariant factoryNumber; // machines only; a null QVariant stores NULL
        int amount;
    };

    // A voucher of a ledger ("WareHousing", "Delivery"; raw or finished) with its lines.
    void voucher(bool machine, const QString &ledger, const QString &warehouse, const QString &party,
                 const QList<Line> &lines)
    {
        // Table and column names are put together from the prefix and the ledger. For a machine
        // delivery that gives sal_tChengPinDeliveryManage with key ChengPinDeliveryManageKeyID,
        // and lines in sal_tChengPinDeliveryProduct; without the prefix, raw receipts go to
        // sal_tWareHousingManage and sal_tWareHousingProduct.
        const QString prefix = machine ? u"ChengPin"_s : QString();
        const QString header = u"sal_t"_s + prefix + ledger + u"Manage"_s;
        const QString headerKey = prefix + ledger + u"ManageKeyID"_s;
        const QString lineTable = u"sal_t"_s + prefix + ledger + u"Product"_s;
        const QString lineKey = prefix + ledger + u"ProductKeyID"_s;
        const QString itemKey = machine ? u"ChengPinInfoKeyID"_s : u"ProductInfoKeyID"_s;
        const QString h = NewGuidString();
        // Only a delivery header has a party column. The c parameter is passed for receipts as
        // well, although their statement has no :c, so exec must accept a parameter that the SQL
        // does not use.
        const bool delivery = ledger == u"Delivery";
        conn().exec(u"insert into %1 (%2, WareHouseKeyID%3, Sequence) values (:h, :w%4, 1)"_s.arg(
                        header, headerKey, delivery ? u", CustomerKeyID"_s : QString(), delivery ? u", :c"_s : QString()),
                    {{u"h"_s, h}, {u"w"_s, keys.value(warehouse)}, {u"c"_s, keys.value(party)}});
        // Lines are numbered from 1 in the order given, separately for each voucher.
        int seq = 0;
        for (const Line &l : lines) {
            mv::SqlParams p{{u"k"_s, NewGuidString()},
                            {u"h"_s, h},
                            {u"i"_s, keys.value(l.item)},
                            {u"a"_s, l.amount},
                            {u"s"_s, ++seq}};
            // A missing number is bound as a null of string type, while an empty string passes
            // through unchanged. The difference matters because fill stores both forms and the
            // tests expect the pickers to treat them alike.
            if (machine)
                p.insert(u"f"_s, l.factoryNumber.isNull() ? QVariant(QMetaType(QMetaType::QString)) : l.factoryNumber);
            conn().exec(u"insert into %1 (%2, %3, %4, ProductAmount, Sequence%5) values (:k, :h, :i, :a, :s%6)"_s.arg(
                            lineTable, lineKey, headerKey, itemKey, machine ? u", FactoryNumber"_s : QString(),
                            machine ? u", :f"_s : QString()),
                        p);
        }
    }

    // Categories A (with A1) and B in both catalogues; two warehouses, two production
    // departments, two customers; movements such that:
    //   W1 raw stock: 一号 0, 二号 1, 三号 1; W2: 一号 5
    //   D1 issued: 一号 5, 二号 1; D2 issued: 一号 2
    //   W1 machines: 甲/"" 1 (stored null), 乙/"" 1 (stored empty), 甲/"A,1|2" 1, 丙/"Z9" 0; W2: 甲/"W2-1" 1
    //   C1 delivered: 甲/"" 1, 乙/"" 1 (stored null), 甲/"A,1|2" 1, 丙/"Z9" 1; C2 nothing
    void fill()
    {
        // init calls fill again for each test row, and each call makes new keys, so the old ones
        // must not linger.
        keys.clear();
        for (const bool machine : {false, true}) {
            // B goes in before A with the same Sequence, so a picker that opens on A, as
            // listsItsScope expects, cannot simply be following the order of insertion.
            sort(machine, u"B"_s, {});
            sort(machine, u"A"_s, {});
            // Must follow A, whose key it looks up as its parent.
            sort(machine, u"A1"_s, u"A"_s);
        }
        item(false, u"一号"_s, u"P1"_s, u"RA"_s);
        item(false, u"二号"_s, u"P2"_s, u"RA1"_s);
        item(false, u"三号"_s, u"P3"_s, u"RB"_s);
        item(true, u"甲"_s, u"CP1"_s, u"FA"_s);
        item(true, u"乙"_s, u"CP2"_s, u"FA1"_s);
        item(true, u"丙"_s, u"CP3"_s, u"FB"_s);
        for (const QString &w : {u"W1"_s, u"W2"_s})
            add(u"sal_tWareHouse"_s, u"WareHouseKeyID"_s, w, u", WareHouseName, Sequence"_s, u", :n, 1"_s,
                {{u"n"_s, w}});
        // Departments and customers live in the same table and differ by OwnerType: 2 for D1 and
        // D2, 1 for C1 and C2.
        for (const auto &[name, owner] : {std::pair{u"D1"_s, 2}, {u"D2"_s, 2}, {u"C1"_s, 1}, {u"C2"_s, 1}})
            add(u"sal_tCustomer"_s, u"CustomerKeyID"_s, name, u", OwnerType, UnitName, Sequence"_s, u", :o, :n, 1"_s,
                {{u"o"_s, owner}, {u"n"_s, name}});

        // Stock is what was received less what was delivered from the same warehouse. For W1 that
        // is 5 - 5 = 0 for 一号, 2 - 1 = 1 for 二号 and 1 - 0 = 1 for 三号; for W2 it is 7 - 2 = 5 for
        // 一号.
        voucher(false, u"WareHousing"_s, u"W1"_s, {}, {{u"一号"_s, {}, 5}, {u"二号"_s, {}, 2}, {u"三号"_s, {}, 1}});
        voucher(false, u"WareHousing"_s, u"W2"_s, {}, {{u"一号"_s, {}, 7}});
        voucher(false, u"Delivery"_s, u"W1"_s, u"D1"_s, {{u"一号"_s, {}, 5}, {u"二号"_s, {}, 1}});
        voucher(false, u"Delivery"_s, u"W2"_s, u"D2"_s, {{u"一号"_s, {}, 2}});

        // 甲 comes in with a null number and goes out with an empty one, and 乙 the other way round.
        // Each must net to 2 - 1 = 1, which works only if the stock view counts null and empty as
        // the same number. 丙 nets to 1 - 1 = 0 and is the machine without stock that later tests
        // look for.
        voucher(true, u"WareHousing"_s, u"W1"_s, {},
                {{u"甲"_s, QVariant(), 2}, {u"乙"_s, u""_s, 2}, {u"甲"_s, u"A,1|2"_s, 2}, {u"丙"_s, u"Z9"_s, 1}});
        voucher(true, u"WareHousing"_s, u"W2"_s, {}, {{u"甲"_s, u"W2-1"_s, 1}});
        voucher(true, u"Delivery"_s, u"W1"_s, u"C1"_s,
                {{u"甲"_s, u""_s, 1}, {u"乙"_s, QVariant(), 1}, {u"甲"_s, u"A,1|2"_s, 1}, {u"丙"_s, u"Z9"_s, 1}});
    }

    // The scope each kind is opened on in these tests.
    static QString scopeOf(StockChooseKind kind)
    {
        // Returns a name to look up in keys, not a key. Stock kinds are opened on a warehouse,
        // issued raw materials on a department and delivered machines on a customer.
        switch (kind) {
        case StockChooseKind::StockpileProducts:
        case StockChooseKind::StockpileChengPin:
            return u"W1"_s;
        case StockChooseKind::DeliveredProducts:
            return u"D1"_s;
        case StockChooseKind::DeliveredChengPin:
            break;
        }
        return u"C1"_s;
    }

private Q_SLOTS:
    // Global data rows: Qt Test repeats every test function, with all its own rows, once for each
    // row added here.
    void initTestCase_data() { mvtest::addBackendRows(); }

    // Set once, before a test opens a dialog. The choose functions do not return while their
    // dialog is open, so the clicks have to come from a lambda pushed beforehand.
    void initTestCase() { mv::DialogRunner::setScripted(true); }

    void init()
    {
        // A new database for each test row lets a test drop views or add vouchers without
        // disturbing the next one. It has to be open before fill, which inserts through conn().
        MV_OPEN_TEST_DB(db);
        CurrentOperator.ZhangHao = u"tester"_s;
        fill();
    }

    void cleanup()
    {
        // A test that fails before its dialog opens leaves its lambda queued, holding references
        // to locals that no longer exist. Clearing the queue keeps the next test's dialog from
        // being handed that lambda.
        mv::DialogRunner::clear();
        db.reset();
    }

    // Each picker opens on the first category with its sub-categories, keeps to its warehouse or
    // party, and lists the whole scope under the root. Only the machine stock picker leaves out
    // what has no stock; the raw-material one lists a product whose stock is 0.
    void listsItsScope_data()
    {
        QTest::addColumn<StockChooseKind>("kind");
        QTest::addColumn<Listed>("firstCategory");
        QTest::addColumn<Listed>("root");
        QTest::addColumn<Listed>("amounts"); // the quantity column under the root, in list order
        // 一号 is in A and 二号 in its sub-category A1, so both show at the start; 三号 is in B and
        // appears only under the root.
        QTest::newRow("raw stock") << StockChooseKind::StockpileProducts << Listed{u"一号"_s, u"二号"_s}
                                   << Listed{u"一号"_s, u"二号"_s, u"三号"_s} << Listed{u"0"_s, u"1"_s, u"1"_s};
        // 三号 was never issued to D1, so the root adds nothing here. The amounts are the quantities
        // issued to D1, not what is left in stock.
        QTest::newRow("raw issued") << StockChooseKind::DeliveredProducts << Listed{u"一号"_s, u"二号"_s}
                                    << Listed{u"一号"_s, u"二号"_s} << Listed{u"5"_s, u"1"_s};
        // Both lists are the same because B holds only 丙, whose stock in W1 is 0. An entry reads
        // item name, slash, factory number, so "甲/" is the machine without a number.
        QTest::newRow("machine stock") << StockChooseKind::StockpileChengPin
                                       << Listed{u"甲/"_s, u"乙/"_s, u"甲/A,1|2"_s}
                                       << Listed{u"甲/"_s, u"乙/"_s, u"甲/A,1|2"_s} << Listed{u"1"_s, u"1"_s, u"1"_s};
        QTest::newRow("machines delivered") << StockChooseKind::DeliveredChengPin
                                            << Listed{u"甲/"_s, u"甲/A,1|2"_s, u"乙/"_s}
                                            << Listed{u"甲/"_s, u"甲/A,1|2"_s, u"乙/"_s, u"丙/Z9"_s}
                                            << Listed{u"1"_s, u"1"_s, u"1"_s, u"1"_s};
    }
    void listsItsScope()
    {
        QFETCH(StockChooseKind, kind);
        QFETCH(Listed, firstCategory);
        QFETCH(Listed, root);
        QFETCH(Listed, amounts);
        const Picker p = pickerOf(kind);
        QString caption;
        QString current;
        Listed opened;
        Listed all;
        Listed shownAmounts;
        QString amountTitle;
        mv::DialogRunner::push([&](QDialog *d) {
            caption = d->windowTitle();
            // Read before any click, so that it is the category the picker chose for itself.
            current = d->findChild<QTreeWidget *>(u"RzTv_Catalog"_s)->currentItem()->text(0);
            opened = listed(d);
            selectNode(d, u"全部分类"_s);
            all = listed(d);
            // The quantity column is found by its title because its position differs between raw
            // materials and machines.
            QAbstractItemModel *m = grid(d)->model();
            int amountColumn = -1;
            for (int c = 0; c < m->columnCount(); ++c) {
                if (m->headerData(c, Qt::Horizontal).toString() == p.amountTitle)
                    amountColumn = c;
            }
            // Column 0 holds the ticks, so a quantity column must lie beyond it; -1 means the
            // title was not found. A failed check here returns from the lambda only, and the
            // Cancel click below is then skipped.
            QVERIFY(amountColumn > 0);
            amountTitle = m->headerData(amountColumn, Qt::Horizontal).toString();
            for (int r = 0; r < m->rowCount(); ++r)
                shownAmounts << m->index(r, amountColumn).data().toString();
            mvtest::clickButton(d, u"RzBt_Cancel"_s);
        });
        QCOMPARE(p.choose(keys.value(scopeOf(kind))), TChosenStockRows{});
        QCOMPARE(caption, p.caption);
        QCOMPARE(current, u"A"_s);
        QCOMPARE(sorted(opened), sorted(firstCategory));
        // Rows whose ordering column ties come in either order.
        QCOMPARE(sorted(all), sorted(root));
        QCOMPARE(sorted(shownAmounts), sorted(amounts));
        QCOMPARE(amountTitle, p.amountTitle);
    }

    // Each picker comes up laid out as the user knows it: the tab captions, the columns in order
    // at their widths in characters of the grid's font, the tick column kept over the first
    // column, the narrow row indicator, the search box as its label's buddy, and the tree's
    // pictures (the computer at the root, an open folder over sub-categories, a closed one for
    // the others), the same when selected.
    void comesUpAsLaidOut_data()
    {
        QTest::addColumn<StockChooseKind>("kind");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("chars");
        // The columns shared by the two raw-material pickers, matched one to one with the widths
        // in rawChars. Each row below appends the last two columns to both lists, so titles and
        // widths must stay equally long.
        const QStringList raw{u"选择"_s, u"原材料编号"_s, u"原材料名称"_s, u"规格型号"_s, u"颜色"_s, u"单位"_s};
        const QList<int> rawChars{3, 12, 25, 15, 8, 5};
        const QStringList machine{u"选择"_s,     u"出厂编号"_s, u"成品名称"_s,     u"规格型号"_s,
                                  u"配套动力"_s, u"发动机号"_s, u"补贴金额(元)"_s, u"单位"_s};
        const QList<int> machineChars{3, 12, 25, 15, 15, 15, 12, 5};
        const QStringList rawTabs{u"原材料分类"_s, u"原材料信息"_s};
        const QStringList machineTabs{u"成品分类"_s, u"成品信息"_s};
        QTest::newRow("raw stock") << StockChooseKind::StockpileProducts << rawTabs
                                   << raw + QStringList{u"库存"_s, u"仓库"_s} << rawChars + QList<int>{8, 10};
        QTest::newRow("raw issued") << StockChooseKind::DeliveredProducts << rawTabs
                                    << raw + QStringList{u"出库数量"_s, u"生产部门"_s} << rawChars + QList<int>{9, 15};
        QTest::newRow("machine stock") << StockChooseKind::StockpileChengPin << machineTabs
                                       << machine + QStringList{u"库存"_s, u"仓库"_s}
                                       << machineChars + QList<int>{8, 12};
        QTest::newRow("machines delivered") << StockChooseKind::DeliveredChengPin << machineTabs
                                            << machine + QStringList{u"出库数量"_s, u"客户名称"_s}
                                            << machineChars + QList<int>{9, 15};
    }
    void comesUpAsLaidOut()
    {
        QFETCH(StockChooseKind, kind);
        QFETCH(QStringList, tabs);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, chars);
        QStringList shownTabs;
        QStringList shownTitles;
        QList<int> widths;
        QList<int> expectedWidths;
        // Starts at -1 while the comparison below falls back to -2, so a script that never
        // measured anything cannot pass by matching two defaults.
        int tickWidth = -1;
        bool tickOverFirstColumn = false;
        int indicatorWidth = -1;
        QString buddyText;
        QStringList wrongPictures;
        mv::DialogRunner::push([&](QDialog *d) {
            for (const QString &name : {u"RzPageControl_Catalog"_s, u"RzPageControl_Info"_s})
                shownTabs << d->findChild<QTabWidget *>(name)->tabText(0);
            mv::DataGrid *g = grid(d);
            const int charWidth = g->fontMetrics().horizontalAdvance(u'0');
            for (int c = 0; c < g->model()->columnCount(); ++c) {
                shownTitles << g->model()->headerData(c, Qt::Horizontal).toString();
                widths << g->columnWidth(c);
            }
            // A column is its count of characters times the width of '0', plus 10 pixels. With a
            // '0' 8 pixels wide, the 3 characters of the tick column give 34 and the 25 of the
            // name column give 210.
            for (const int n : std::as_const(chars))
                expectedWidths << n * charWidth + 10;
            // The ticks are drawn by a second table view laid over the grid. It must be visible,
            // begin at the left edge of the grid's viewport and be exactly as wide as column 0, or
            // it would cover part of the next column or leave some of its own uncovered.
            auto *fixed = g->findChild<QTableView *>(u"DBG_ProductInfo_Fixed"_s);
            tickWidth = fixed->columnWidth(0);
            tickOverFirstColumn = fixed->isVisible() && fixed->geometry().left() == g->viewport()->geometry().left()
                                  && fixed->width() == g->columnWidth(0);
            indicatorWidth = g->verticalHeader()->width();
            // Searches from the label's side, since a line edit does not know which label has it
            // as buddy. If none does, buddyText stays empty and the comparison fails.
            for (QLabel *label : d->findChildren<QLabel *>()) {
                if (label->buddy() == d->findChild<QLineEdit *>(u"RzEd_DingWei"_s))
                    buddyText = label->text();
            }
            auto *tree = d->findChild<QTreeWidget *>(u"RzTv_Catalog"_s);
            tree->expandAll();
            // QIcon has no equality operator, so icons are drawn at one fixed size and compared as
            // images.
            const auto picture = [](const QIcon &icon, QIcon::Mode mode) {
                return icon.pixmap(QSize(18, 18), mode).toImage();
            };
            const QList<std::pair<QString, QStyle::StandardPixmap>> pictures{{u"全部分类"_s, QStyle::SP_ComputerIcon},
                                                                             {u"A"_s, QStyle::SP_DirOpenIcon},
                                                                             {u"A1"_s, QStyle::SP_DirClosedIcon},
                                                                             {u"B"_s, QStyle::SP_DirClosedIcon}};
            for (const auto &[caption, standard] : pictures) {
                const QList<QTreeWidgetItem *> found = tree->findItems(caption, Qt::MatchRecursive | Qt::MatchExactly);
                // The expected image is the normal one for both modes. Qt derives a tinted picture
                // for a selected item when an icon has none of its own, so the tree's icons must
                // carry an explicit selected picture to pass.
                const QImage expected = picture(d->style()->standardIcon(standard), QIcon::Normal);
                // The size test comes first so that first() is not called on an empty list. A
                // caption found twice counts as wrong too.
                if (found.size() != 1 || picture(found.first()->icon(0), QIcon::Normal) != expected
                    || picture(found.first()->icon(0), QIcon::Selected) != expected)
                    wrongPictures << caption;
            }
            mvtest::clickButton(d, u"RzBt_Cancel"_s);
        });
        // The returned rows do not matter here; the call is made to run the script above.
        pickerOf(kind).choose(keys.value(scopeOf(kind)));
        QCOMPARE(shownTabs, tabs);
        QCOMPARE(shownTitles, titles);
        QCOMPARE(widths, expectedWidths);
        QCOMPARE(tickWidth, expectedWidths.value(0, -2));
        QVERIFY(tickOverFirstColumn);
        QCOMPARE(indicatorWidth, 20);
        QCOMPARE(buddyText, u"查询："_s);
        QCOMPARE(wrongPictures, QStringList{});
    }

    // A click on a row's indicator chooses that row alone, as a click on a row of a list does.
    void rowIndicatorChoosesItsRow()
    {
        const QString scope = keys.value(u"W1"_s);
        QString key;
        mv::DialogRunner::push([&](QDialog *d) {
            selectNode(d, u"全部分类"_s);
            mv::DataGrid *g = grid(d);
            mv::DataSet *ds = g->dataSet();
            QCOMPARE(ds->recordCount(), 3);
            // Ticks the first row before the indicator of the third is clicked. The expected
            // result holds the third row alone, so the click has to drop this earlier tick.
            clickTick(d, rowName(ds, 0));
            key = ds->value(2, ds->fieldIndex(u"ProductInfoKeyID"_s)).toString();
            QHeaderView *indicator = g->verticalHeader();
            // The key above is read by data set record, while the header works in model rows, so
            // the record number is converted before the click position is worked out.
            const int row = g->dataModel()->modelRow(2);
            // The click goes to the header's viewport, at half its width and at the row's top edge
            // plus half the row's height, well clear of the borders where a drag would resize a
            // section.
            QTest::mouseClick(indicator->viewport(), Qt::LeftButton, {},
                              QPoint(indicator->width() / 2,
                                     indicator->sectionViewportPosition(row) + g->rowHeight(row) / 2));
            mvtest::clickButton(d, u"RzBt_Ok"_s);
        });
        const TChosenStockRows chosen = ChooseStockpileProducts(scope);
        // Fails when the script stopped before it read a key, so the comparison below does not
        // rest on an empty one.
        QVERIFY(!key.isEmpty());
        QCOMPARE(chosen, (TChosenStockRows{{key, scope, QString()}}));
    }

    // Every listed row ticked and confirmed comes back in list order, carrying the keys and the
    // factory number (null, empty and "A,1|2" alike) that find its row of the view again.
    void chosenRowsFindTheirRowsAgain_data()
    {
        QTest::addColumn<StockChooseKind>("kind");
        QTest::newRow("raw stock") << StockChooseKind::StockpileProducts;
        QTest::newRow("raw issued") << StockChooseKind::DeliveredProducts;
        QTest::newRow("machine stock") << StockChooseKind::StockpileChengPin;
        QTest::newRow("machines delivered") << StockChooseKind::DeliveredChengPin;
    }
    void chosenRowsFindTheirRowsAgain()
    {
        QFETCH(StockChooseKind, kind);
        const Picker p = pickerOf(kind);
        const QString scope = keys.value(scopeOf(kind));
        TChosenStockRows inListOrder;
        mv::DialogRunner::push([&](QDialog *d) {
            selectNode(d, u"全部分类"_s);
            mv::DataSet *ds = grid(d)->dataSet();
            Listed names = listed(d);
            for (int r = 0; r < ds->recordCount(); ++r) {
                // Raw-material data sets have no FactoryNumber field; the index is then negative
                // and the expected number is left empty.
                const int fn = ds->fieldIndex(u"FactoryNumber"_s);
                inListOrder << TChosenStockRow{ds->value(r, ds->fieldIndex(p.itemKey)).toString(), scope,
                                               fn >= 0 ? ds->value(r, fn).toString() : QString()};
            }
            // Ticked from the last row up: the result still follows the list.
            std::reverse(names.begin(), names.end());
            // Rows are ticked by their listed name, so the names have to be unique within one
            // list; the factory number in them keeps the three 甲 and 乙 entries of W1 apart.
            for (const QString &n : std::as_const(names))
                clickTick(d, n);
            mvtest::clickButton(d, u"RzBt_Ok"_s);
        });
        const TChosenStockRows chosen = p.choose(scope);
        QCOMPARE(chosen.size(), inListOrder.size());
        // One row could not show whether order is kept. The shortest list, raw materials issued to
        // D1, has exactly two.
        QVERIFY(chosen.size() >= 2);
        for (int i = 0; i < chosen.size(); ++i) {
            QCOMPARE(chosen[i].ItemKeyID, inListOrder[i].ItemKeyID);
            QCOMPARE(chosen[i].ScopeKeyID, scope);
            QCOMPARE(chosen[i].FactoryNumber, inListOrder[i].FactoryNumber);
            // Qt treats a null and an empty QString as equal, so the comparison above cannot tell
            // them apart. The difference counts in SQL: a null string may be bound as NULL, and
            // FactoryNumber = NULL matches no row.
            QVERIFY(!chosen[i].FactoryNumber.isNull());
            // The source row, looked up as the voucher lines look it up.
            QString sql = u"select count(*) from %1 where (%2 = :Item) AND (%3 = :Scope)"_s.arg(p.view, p.itemKey,
                                                                                              p.scopeKey);
            mv::SqlParams params{{u"Item"_s, chosen[i].ItemKeyID}, {u"Scope"_s, chosen[i].ScopeKeyID}};
            if (isMachines(kind)) {
                sql += u" AND (FactoryNumber = :FactoryNumber)"_s;
                params.insert(u"FactoryNumber"_s, chosen[i].FactoryNumber);
            }
            // Exactly one row must match: none would mean the returned keys do not lead back to
            // the view, and two would mean they do not tell its rows apart. For the machine stored
            // with a null number it also requires the view to give an empty string.
            QCOMPARE(conn().scalar(sql, params).toInt(), 1);
        }
        if (isMachines(kind)) {
            QStringList numbers;
            for (const TChosenStockRow &r : chosen)
                numbers << r.FactoryNumber;
            QVERIFY(numbers.contains(u"A,1|2"_s));
            // Counting QString() finds empty strings as well, because the two compare equal.
            QCOMPARE(numbers.count(QString()), 2); // the machine stored with null and the one with ""
        }
    }

    // The search keeps to the scope and matches number (factory number in the machine stock
    // picker), name or model anywhere; it finds a machine without stock, which the tree hides.
    void searchWithinTheScope_data()
    {
        QTest::addColumn<StockChooseKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Listed>("found");
        // All three numbers, P1 to P3, contain "P", and 一号 is found although its stock is 0.
        QTest::newRow("raw stock by number") << StockChooseKind::StockpileProducts << u"P"_s
                                             << Listed{u"一号"_s, u"二号"_s, u"三号"_s};
        QTest::newRow("raw issued by name") << StockChooseKind::DeliveredProducts << u"二"_s << Listed{u"二号"_s};
        QTest::newRow("machine stock, no stock left") << StockChooseKind::StockpileChengPin << u"Z9"_s
                                                      << Listed{u"丙/Z9"_s};
        // Comma and bar are plain characters to the search and must not split the text.
        QTest::newRow("machine stock, separators") << StockChooseKind::StockpileChengPin << u"A,1|"_s
                                                   << Listed{u"甲/A,1|2"_s};
        // "W2" does occur in the factory number "W2-1", but that machine is in the other
        // warehouse.
        QTest::newRow("machine stock, other warehouse") << StockChooseKind::StockpileChengPin << u"W2"_s << Listed{};
        // Item numbers such as CP1 are not searched in this picker, whereas the row for delivered
        // machines below finds 甲 by exactly that.
        QTest::newRow("machine stock, not by item number")
            << StockChooseKind::StockpileChengPin << u"CP"_s << Listed{};
        QTest::newRow("machines delivered by number") << StockChooseKind::DeliveredChengPin << u"CP1"_s
                                                      << Listed{u"甲/"_s, u"甲/A,1|2"_s};
        // An empty text puts no limit on the search, so the whole scope of C1 is listed.
        QTest::newRow("machines delivered, everything") << StockChooseKind::DeliveredChengPin << QString()
                                                        << Listed{u"甲/"_s, u"甲/A,1|2"_s, u"乙/"_s, u"丙/Z9"_s};
    }
    void searchWithinTheScope()
    {
        QFETCH(StockChooseKind, kind);
        QFETCH(QString, text);
        QFETCH(Listed, found);
        Listed result;
        TChosenStockRows expected;
        mv::DialogRunner::push([&](QDialog *d) {
            search(d, text);
            result = listed(d);
            // With no hits nothing is ticked, expected stays empty, and confirming must return no
            // rows.
            if (!result.isEmpty()) {
                // Relies on the first listed name and record 0 being the same row, since the name
                // is used to tick it and the record to build the expected result.
                clickTick(d, result.first());
                mv::DataSet *ds = grid(d)->dataSet();
                const int fn = ds->fieldIndex(u"FactoryNumber"_s);
                expected << TChosenStockRow{ds->value(0, ds->fieldIndex(pickerOf(kind).itemKey)).toString(),
                                            keys.value(scopeOf(kind)), fn >= 0 ? ds->value(0, fn).toString() : QString()};
            }
            mvtest::clickButton(d, u"RzBt_Ok"_s);
        });
        const TChosenStockRows chosen = pickerOf(kind).choose(keys.value(scopeOf(kind)));
        QCOMPARE(sorted(result), sorted(found));
        QCOMPARE(chosen, expected);
    }

    // A double click on a row confirms that row, as "选定" does.
    void doubleClickConfirms()
    {
        mv::DialogRunner::push([&](QDialog *d) {
            search(d, u"A,1"_s);
            mv::DataGrid *g = grid(d);
            QCOMPARE(g->dataSet()->recordCount(), 1);
            // Column 2 is clear of column 0, where the overlaid tick view would receive the click
            // instead.
            const QRect r = g->visualRect(g->model()->index(0, 2));
            // The events are sent in the order a widget gets them for a real double click: press,
            // release, double click, release. The script clicks no button, so the row can come
            // back only if the double click confirmed it.
            QTest::mousePress(g->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, r.center());
        });
        const TChosenStockRow expected{keys.value(u"甲"_s), keys.value(u"W1"_s), u"A,1|2"_s};
        QCOMPARE(ChooseStockpileChengPin(keys.value(u"W1"_s)), TChosenStockRows{expected});
    }

    // The tree's lists of the machine stock picker leave out a machine whose stock is used up,
    // in every branch; a search shows it, and the next tree selection hides it again.
    void machinesWithoutStockHidden()
    {
        Listed branchB;
        Listed searched;
        Listed again;
        mv::DialogRunner::push([&](QDialog *d) {
            // 丙 is the only machine in B, so the branch must come up empty, which shows that the
            // filter works below the root as well.
            selectNode(d, u"B"_s);
            branchB = listed(d);
            search(d, u"丙"_s);
            searched = listed(d);
            selectNode(d, u"全部分类"_s);
            again = listed(d);
            mvtest::clickButton(d, u"RzBt_Cancel"_s);
        });
        ChooseStockpileChengPin(keys.value(u"W1"_s));
        QCOMPARE(branchB, Listed{});
        QCOMPARE(searched, Listed{u"丙/Z9"_s});
        QVERIFY(!again.contains(u"丙/Z9"_s));
        // The three left are 甲 and 乙 without a number and 甲 with "A,1|2".
        QCOMPARE(again.size(), 3);
    }

    // The machine stock picker lists a machine by its stock as a number at every size: what is
    // above zero, shown as stored, and never what is below it.
    void inStockFilterAtEverySize()
    {
        // The values would trip a filter that compares text or narrow integers: as text "10" sorts
        // before "9", 2.5 has a fraction, and 20000000000 is above the 32-bit limit of 2147483647.
        // The last one is negative and must not be listed.
        const QStringList amounts{u"9"_s, u"10"_s, u"2.5"_s, u"1000000000.5"_s, u"20000000000"_s, u"-1000000000.5"_s};
        const QString h = NewGuidString();
        // Inserted directly, because voucher takes whole amounts as int and could hold neither the
        // fractions nor the largest value.
        conn().exec(u"insert into sal_tChengPinWareHousingManage (ChengPinWareHousingManageKeyID, WareHouseKeyID, Sequence) "
                    "values (:h, :w, 1)"_s,
                    {{u"h"_s, h}, {u"w"_s, keys.value(u"W2"_s)}});
        // Each amount gets a factory number of its own, N0 to N5, so that it stays a separate
        // stock row and is not added to the others.
        for (int i = 0; i < amounts.size(); ++i)
            conn().exec(u"insert into sal_tChengPinWareHousingProduct (ChengPinWareHousingProductKeyID, ChengPinWareHousingManageKeyID, "
                        "ChengPinInfoKeyID, FactoryNumber, ProductAmount, Sequence) values (:k, :h, :i, :f, :a, :s)"_s,
                        {{u"k"_s, NewGuidString()}, {u"h"_s, h}, {u"i"_s, keys.value(u"乙"_s)}, {u"f"_s, u"N%1"_s.arg(i)},
                         {u"a"_s, QVariant::fromValue(mv::Decimal::fromString(amounts[i]))}, {u"s"_s, i + 1}});
        QMap<QString, QString> shown; // listed machine -> its stock as shown
        mv::DialogRunner::push([&](QDialog *d) {
            selectNode(d, u"全部分类"_s);
            QAbstractItemModel *m = grid(d)->model();
            const Listed names = listed(d);
            // If the title is missing the column stays -1, the model index is invalid and the
            // amounts read as empty, so the map comparison fails.
            int amountColumn = -1;
            for (int c = 0; c < m->columnCount(); ++c) {
                if (m->headerData(c, Qt::Horizontal).toString() == u"库存"_s)
                    amountColumn = c;
            }
            for (int r = 0; r < m->rowCount(); ++r)
                shown.insert(names.value(r), m->index(r, amountColumn).data().toString());
            mvtest::clickButton(d, u"RzBt_Cancel"_s);
        });
        ChooseStockpileChengPin(keys.value(u"W2"_s));
        // 甲/W2-1 comes from fill. 乙/N5, the negative amount, is absent, and comparing whole maps
        // fails if it or any other extra row is listed.
        const QMap<QString, QString> expected{{u"甲/W2-1"_s, u"1"_s}, {u"乙/N0"_s, u"9"_s}, {u"乙/N1"_s, u"10"_s},
                                              {u"乙/N2"_s, u"2.5"_s}, {u"乙/N3"_s, u"1000000000.5"_s},
                                              {u"乙/N4"_s, u"20000000000"_s}};
        QCOMPARE(shown, expected);
    }

    // Cancelling returns nothing whatever was ticked; so does confirming with nothing ticked, and
    // a scope that no row carries gives empty lists that can still be confirmed.
    void nothingChosen_data()
    {
        QTest::addColumn<StockChooseKind>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("scope");
        QTest::newRow("cancel after ticks") << StockChooseKind::StockpileChengPin << u"cancel"_s << u"W1"_s;
        QTest::newRow("close box") << StockChooseKind::DeliveredProducts << u"close"_s << u"D1"_s;
        QTest::newRow("confirm nothing") << StockChooseKind::DeliveredChengPin << u"none"_s << u"C1"_s;
        QTest::newRow("unknown scope") << StockChooseKind::StockpileProducts << u"none"_s << u"nowhere"_s;
        QTest::newRow("empty scope") << StockChooseKind::DeliveredChengPin << u"none"_s << QString();
    }
    void nothingChosen()
    {
        QFETCH(StockChooseKind, kind);
        QFETCH(QString, how);
        QFETCH(QString, scope);
        int rows = -1;
        mv::DialogRunner::push([&](QDialog *d) {
            rows = grid(d)->dataSet()->recordCount();
            // Confirms at once without ticking. The return ends the script only; the test goes on
            // after choose comes back.
            if (how == u"none") {
                mvtest::clickButton(d, u"RzBt_Ok"_s);
                return;
            }
            const Listed names = listed(d);
            // Both ticking cases have at least two rows to tick: three machines in W1 and two raw
            // materials issued to D1.
            clickTick(d, names.value(0));
            clickTick(d, names.value(1));
            if (how == u"cancel")
                mvtest::clickButton(d, u"RzBt_Cancel"_s);
            else
                d->close();
        });
        // A name missing from keys is used as the key itself, so "nowhere" and the empty string
        // reach the picker unchanged and match no row.
        const QString key = keys.value(scope, scope);
        QCOMPARE(pickerOf(kind).choose(key), TChosenStockRows{});
        // Expects no rows just for the scopes that fill did not create; for the others the count
        // is not checked.
        if (!keys.contains(scope))
            QCOMPARE(rows, 0);
        // The next call does not see an earlier choice.
        mv::DialogRunner::push([&](QDialog *d) { mvtest::clickButton(d, u"RzBt_Ok"_s); });
        // Confirms without a tick, so a choice kept from the first call would show up here as a
        // returned row.
        QCOMPARE(pickerOf(kind).choose(key), TChosenStockRows{});
    }

    // A database error in a later search or tree selection is shown, and the picker stays open
    // and can still be confirmed.
    void laterErrorKeepsThePickerOpen_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("search") << u"search"_s;
        QTest::newRow("tree") << u"tree"_s;
    }
    void laterErrorKeepsThePickerOpen()
    {
        QFETCH(QString, action);
        mv::MessageRecorder rec;
        bool open = false;
        mv::DialogRunner::push([&](QDialog *d) {
            // Dropped once the dialog is open, so its first queries have succeeded and the failure
            // comes from the search or tree selection that follows.
            conn().execRaw(u"drop view view_DeliveryChengPin"_s);
            if (action == u"search")
                search(d, u"甲"_s);
            else
                selectNode(d, u"B"_s);
            // Read before the confirm click, which closes the dialog in any case.
            open = d->isVisible();
            mvtest::clickButton(d, u"RzBt_Ok"_s);
        });
        QCOMPARE(ChooseDeliveredChengPin(keys.value(u"C1"_s)), TChosenStockRows{});
        // One failed query must give one message, not a second one from a repeated attempt.
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last().icon, QMessageBox::Critical);
        QVERIFY(open);
    }

    // A database error while the picker opens reaches the caller, and no window is left behind.
    void openingErrorReachesTheCaller()
    {
        conn().execRaw(u"drop view view_StockpileProduct"_s);
        conn().execRaw(u"drop view view_StockpileProductInfo"_s);
        bool shown = false;
        // The picker should fail before its dialog is shown, so this script is expected not to
        // run; it is there to record it if it does.
        mv::DialogRunner::push([&](QDialog *) { shown = true; });
        QVERIFY_THROWS_EXCEPTION(mv::DbError, ChooseStockpileProducts(keys.value(u"W1"_s)));
        QVERIFY(!shown);
        // Runs pending deleteLater calls now. Without it a form already marked for deletion would
        // still be among the top-level widgets and be counted as left behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TChoose_Stock_Base_Form *>(w));
        // The script was not used up, and it refers to the local variable shown, so it must go
        // before the test returns.
        mv::DialogRunner::clear();
    }
};

// Supplies main with a QApplication, which the dialogs need. The class is declared in a .cpp file,
// so the moc output with its slot table has to be included after it.
QTEST_MAIN(TestStockPickers)
#include "tst_stock_pickers.moc"
