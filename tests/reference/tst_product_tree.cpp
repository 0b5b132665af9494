/*
 * Drives TProductInfoTreeUtils against real tables and checks the QTreeWidget and the stored rows
 * side by side after each operation. A Tree record holds the table names, key names and field
 * packs of one category hierarchy, so one test body can run on raw materials or on finished
 * products just by changing t. Qt Test calls init, then the test, then cleanup; inside a test, t
 * is set first, rows are inserted with plain SQL where needed, and load then builds the engine and
 * fills the widget. The insert helpers and load read t, so nothing can be inserted or loaded
 * before it is set.
 */
#include "support/TestSupport.h"

#include "app/Sys_Functions.h"
#include "platform/db/DataSet.h"
#include "reference/ProductInfoTreeUtils.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// One of the two product category trees and the tables hung on it.
struct Tree {
    QString table;
    QString key;
    QString itemTable;
    QString itemKey;
    // Column of the item table that holds the category key; in both trees it has the same name as
    // key.
    QString itemSortKey;
    QString voucherTable;
    // Serves twice: as the key column of the voucher header and as the column of the line table
    // that points back to the header. itemKey is shared between the item and line tables in the
    // same way.
    QString voucherKey;
    QString lineTable;
    QString lineKey;
    TTreeFieldPack fields;
    TChildTablePack child;
};

// The braces fill Tree in declaration order and nine of the members are plain strings, so a value
// in the wrong place would still compile and only show up as a failing statement. Keep both lists
// in step with the struct.
Tree treeOf(const QString &name)
{
    if (name == u"raw")
        return {u"sal_tProductSort"_s,
                u"ProductSortKeyID"_s,
                u"sal_tProductInfo"_s,
                u"ProductInfoKeyID"_s,
                u"ProductSortKeyID"_s,
                u"sal_tWareHousingManage"_s,
                u"WareHousingManageKeyID"_s,
                u"sal_tWareHousingProduct"_s,
                u"WareHousingProductKeyID"_s,
                ProductSortFieldPack(),
                ProductInfoChildPack()};
    // Taken for every name other than "raw", so a misspelt tree name in a data row silently tests
    // the finished products.
    return {u"sal_tChengPinSort"_s,
            u"ChengPinSortKeyID"_s,
            u"sal_tChengPinInfo"_s,
            u"ChengPinInfoKeyID"_s,
            u"ChengPinSortKeyID"_s,
            u"sal_tChengPinWareHousingManage"_s,
            u"ChengPinWareHousingManageKeyID"_s,
            u"sal_tChengPinWareHousingProduct"_s,
            u"ChengPinWareHousingProductKeyID"_s,
            ChengPinSortFieldPack(),
            ChengPinInfoChildPack()};
}

// Direct children only, in display order, so comparing the list checks the sorting as well as the
// contents.
QStringList childTexts(QTreeWidgetItem *node)
{
    QStringList out;
    for (int i = 0; i < node->childCount(); ++i)
        out << node->child(i)->text(0);
    return out;
}

// Searches one level only and gives the first match, or nullptr when no child has that text.
// Deeper nodes are reached by chaining calls from parent to child.
QTreeWidgetItem *childNamed(QTreeWidgetItem *node, const QString &name)
{
    for (int i = 0; i < node->childCount(); ++i) {
        if (node->child(i)->text(0) == name)
            return node->child(i);
    }
    return nullptr;
}

// The image number sits under a custom role of column 0. The tests expect 12 for the root, 9 for a
// category with children and 11 for one without; a node that never had the role set would read as
// 0 and match none of them.
int image(QTreeWidgetItem *node)
{
    return node->data(0, TProductInfoTreeFill::ImageRole).toInt();
}

} // namespace

// The product category tree engine on both category tables: loading, adding beside and under,
// renaming, and deleting a branch with its items as one whole.
class TestProductTree : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;
    // Set at the start of each test body, because the table names differ per data row and init
    // does not know them.
    Tree t;
    QTreeWidget *view = nullptr;
    std::unique_ptr<TProductInfoTreeUtils> utils;

    mv::Connection &conn() { return db->connection(); }

    // Writes the row without the engine, so a test can store states of its own choosing. The
    // parent is a QVariant so that null, an empty string and a real key can all be stored; the
    // code is derived from the name, "A" giving "A-C".
    QString insertSort(const QVariant &parent, const QString &name, int sequence)
    {
        const QString key = NewGuidString();
        // Table and column names go in through arg because SQL cannot bind identifiers; the values
        // are bound.
        conn().exec(u"insert into %1 (%2, ParentKeyID, ProductSortName, ProductSortNumber, Sequence) "
                    u"values (:k, :p, :n, :c, :s)"_s.arg(t.table, t.key),
                    {{u"k"_s, key}, {u"p"_s, parent}, {u"n"_s, name}, {u"c"_s, QString(name + u"-C"_s)}, {u"s"_s, sequence}});
        return key;
    }

    // The name is derived from the number, so "5" is stored as "件5"; the returned key lets a test
    // find out which item survived.
    QString insertItem(const QString &sortKey, const QString &number)
    {
        const QString key = NewGuidString();
        conn().exec(u"insert into %1 (%2, %3, ProductNumber, ProductName) values (:k, :s, :n, :m)"_s.arg(
                        t.itemTable, t.itemKey, t.itemSortKey),
                    {{u"k"_s, key}, {u"s"_s, sortKey}, {u"n"_s, number}, {u"m"_s, QString(u"件"_s + number)}});
        return key;
    }

    // A voucher with one line naming the item, as the ledgers write them.
    void referenceByVoucher(const QString &itemKey)
    {
        const QString header = NewGuidString();
        // The header goes in first so that the line has an existing voucher to point to.
        conn().exec(u"insert into %1 (%2) values (:h)"_s.arg(t.voucherTable, t.voucherKey), {{u"h"_s, header}});
        conn().exec(u"insert into %1 (%2, %3, %4) values (:l, :h, :i)"_s.arg(t.lineTable, t.lineKey, t.voucherKey,
                                                                                t.itemKey),
                    {{u"l"_s, NewGuidString()}, {u"h"_s, header}, {u"i"_s, itemKey}});
    }

    int count(const QString &table) { return conn().scalar(u"select count(*) from "_s + table).toInt(); }

    // A second call replaces the engine and fills the same widget again, so node pointers taken
    // earlier must be fetched anew, as addsBesideAndUnder does with its root.
    void load()
    {
        utils = std::make_unique<TProductInfoTreeUtils>(view, conn(), t.table, t.fields, t.child);
        utils->LoadTree();
    }

    // From here on the database refuses every insert into and update of the category table.
    void refuseWrites()
    {
        // Call this after the test rows are in place, since insertSort on the category table would
        // be refused too. Deletes and reads still work.
        if (db->backend() == mv::Backend::SQLite) {
            // A SQLite trigger handles a single event, so the loop makes two: refuse_insert and
            // refuse_update.
            for (const QString &event : {u"insert"_s, u"update"_s})
                conn().execRaw(u"create trigger refuse_%1 before %1 on %2 begin select raise(abort, 'refused'); end"_s
                                   .arg(event, t.table));
            return;
        }
        // The function has to exist before the trigger that names it; here one trigger covers both
        // events.
        conn().execRaw(u"create function refuse_write() returns trigger language plpgsql as "
                       u"$$ begin raise exception 'refused'; end $$"_s);
        conn().execRaw(u"create trigger refuse_write before insert or update on %1 for each row "
                       u"execute function refuse_write()"_s.arg(t.table));
    }

    QString logText()
    {
        QFile f(db->appDir() + u"/log/KorvaneLog"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u".txt"_s);
        // No file yet means nothing has been logged, and the empty text still works as the
        // "before" part of a later comparison, since every string starts with the empty one.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll());
    }

private Q_SLOTS:
    // Qt Test treats this as the global data table: each test function runs once for every row
    // added here, multiplied by its own rows. A test using trees_data therefore runs twice per
    // global row.
    void initTestCase_data()
    {
        mvtest::addBackendRows();
    }

    void init()
    {
        MV_OPEN_TEST_DB(db);
        // The account that addsBesideAndUnder expects to find in InputPeople of the rows the
        // engine inserts.
        CurrentOperator.ZhangHao = u"tester"_s;
        view = new QTreeWidget;
    }

    // Runs after failed tests as well. The engine goes first because it was built on the widget
    // and the connection, and the database goes last.
    void cleanup()
    {
        utils.reset();
        delete view;
        view = nullptr;
        db.reset();
    }

    // Shared by the other _data slots. Qt Test does not run a slot ending in _data as a test of
    // its own, so it needs no matching function.
    void trees_data()
    {
        QTest::addColumn<QString>("tree");
        QTest::newRow("raw") << u"raw"_s;
        QTest::newRow("finished") << u"finished"_s;
    }

    void emptyTableShowsOnlyTheRoot_data() { trees_data(); }
    void emptyTableShowsOnlyTheRoot()
    {
        QFETCH(QString, tree);
        t = treeOf(tree);
        load();
        QCOMPARE(view->topLevelItemCount(), 1);
        QTreeWidgetItem *root = view->topLevelItem(0);
        QCOMPARE(root->text(0), u"全部分类"_s);
        QCOMPARE(root->childCount(), 0);
        QCOMPARE(image(root), 12);
        // The root stands for no stored category, which its empty key shows.
        QVERIFY(TProductInfoTreeFill::nodeData(root).KeyID.isEmpty());
    }

    // Name order at every level, empty parent keys at the top, orphans left out, images by shape.
    void loadsByNameAndShape_data() { trees_data(); }
    // The sequences run against the names: B has 1 and A has 2, A2 has 3 and A1 has 4. Sorting by
    // Sequence or by insertion would give B, A and A2, A1, so only ordering by name passes.
    void loadsByNameAndShape()
    {
        QFETCH(QString, tree);
        t = treeOf(tree);
        // One top-level row has a null parent and the next an empty string; both must end up under
        // the root.
        const QString b = insertSort(QVariant(), u"B"_s, 1);
        const QString a = insertSort(u""_s, u"A"_s, 2);
        insertSort(a, u"A2"_s, 3);
        const QString a1 = insertSort(a, u"A1"_s, 4);
        insertSort(a1, u"A1x"_s, 5);
        // No row has this parent key, so neither this category nor the one below it can be reached
        // from the root.
        const QString orphan = insertSort(u"NO-SUCH-KEY"_s, u"Orphan"_s, 6);
        insertSort(orphan, u"BelowOrphan"_s, 7);
        load();

        QTreeWidgetItem *root = view->topLevelItem(0);
        QCOMPARE(childTexts(root), (QStringList{u"A"_s, u"B"_s}));
        QTreeWidgetItem *na = childNamed(root, u"A"_s);
        QCOMPARE(childTexts(na), (QStringList{u"A1"_s, u"A2"_s}));
        QCOMPARE(childTexts(childNamed(na, u"A1"_s)), QStringList{u"A1x"_s});
        QCOMPARE(image(root), 12);
        QCOMPARE(image(na), 9);
        QCOMPARE(image(childNamed(na, u"A1"_s)), 9);
        QCOMPARE(image(childNamed(na, u"A2"_s)), 11);
        QCOMPARE(image(childNamed(root, u"B"_s)), 11);
        QCOMPARE(TProductInfoTreeFill::nodeData(childNamed(root, u"B"_s)).KeyID, b);
        QCOMPARE(TProductInfoTreeFill::nodeData(na).Number, u"A-C"_s);
        QCOMPARE(view->findItems(u"Orphan"_s, Qt::MatchRecursive).size(), 0);
        QCOMPARE(view->findItems(u"BelowOrphan"_s, Qt::MatchRecursive).size(), 0);
    }

    // A three-level tree built with the engine: parents, sequences, audit columns and nodes.
    void addsBesideAndUnder_data() { trees_data(); }
    void addsBesideAndUnder()
    {
        QFETCH(QString, tree);
        t = treeOf(tree);
        load();
        QTreeWidgetItem *root = view->topLevelItem(0);
        // AddNode is first called without a node, so it works from the current item.
        view->setCurrentItem(root);

        // Beside the root: a top-level category; under the root: one as well.
        QVERIFY(utils->AddNode(u"整机"_s, u"01"_s));
        // A successful add makes the new node current, which is how the test gets hold of each
        // one.
        QTreeWidgetItem *top = view->currentItem();
        QCOMPARE(top->parent(), root);
        QVERIFY(utils->AddChildNode(u"配件"_s, u"02"_s, root));
        QCOMPARE(childTexts(root), (QStringList{u"整机"_s, u"配件"_s}));
        QVERIFY(utils->AddChildNode(u"拖拉机"_s, u"0101"_s, top));
        QTreeWidgetItem *second = view->currentItem();
        QCOMPARE(second->parent(), top);
        // The first child turns the leaf into a branch, so its image has to change from 11 to 9.
        QCOMPARE(image(top), 9);
        QVERIFY(utils->AddChildNode(u"轮式"_s, u"010101"_s, second));
        QTreeWidgetItem *third = view->currentItem();
        QCOMPARE(third->parent(), second);
        // Beside a level-2 category: filed under the level-1 parent.
        QVERIFY(utils->AddNode(u"收割机"_s, u"0102"_s, second));
        QTreeWidgetItem *sibling = view->currentItem();
        QCOMPARE(sibling->parent(), top);

        // Looks up the stored row by the key kept in the node, so a count of 1 also proves that
        // node and row share that key. The tuple holds count, parent, sequence, operator, name and
        // code, in that order.
        auto rowOf = [&](QTreeWidgetItem *node) {
            mv::DataSet ds(conn());
            ds.setSql(u"select * from %1 where %2 = :k"_s.arg(t.table, t.key));
            ds.setParam(u"k"_s, TProductInfoTreeFill::nodeData(node).KeyID);
            ds.open();
            return std::make_tuple(ds.recordCount(), ds.value(u"ParentKeyID"_s), ds.asInt(u"Sequence"_s),
                                   ds.asString(u"InputPeople"_s), ds.asString(u"ProductSortName"_s),
                                   ds.asString(u"ProductSortNumber"_s));
        };
        QCOMPARE(std::get<0>(rowOf(top)), 1);
        // Top-level categories are stored with a null parent, not an empty one, whether they were
        // added beside the root or under it.
        QVERIFY(std::get<1>(rowOf(top)).isNull());
        QCOMPARE(std::get<2>(rowOf(top)), 1);
        QCOMPARE(std::get<3>(rowOf(top)), u"tester"_s);
        QVERIFY(std::get<1>(rowOf(root->child(1))).isNull());
        QCOMPARE(std::get<2>(rowOf(root->child(1))), 2);
        const QString topKey = TProductInfoTreeFill::nodeData(top).KeyID;
        QCOMPARE(std::get<1>(rowOf(second)).toString(), topKey);
        QCOMPARE(std::get<1>(rowOf(third)).toString(), TProductInfoTreeFill::nodeData(second).KeyID);
        QCOMPARE(std::get<1>(rowOf(sibling)).toString(), topKey);
        // It is the fifth add: 整机 1, 配件 2, 拖拉机 3, 轮式 4, 收割机 5. Numbering runs over the whole
        // table, not per parent.
        QCOMPARE(std::get<2>(rowOf(sibling)), 5);
        QCOMPARE(std::get<4>(rowOf(third)), u"轮式"_s);
        QCOMPARE(std::get<5>(rowOf(third)), u"010101"_s);

        // A new load shows the same tree in name order.
        load();
        root = view->topLevelItem(0);
        // This is code point order: 整 (U+6574) comes before 配 (U+914D), and 拖 (U+62D6) before 收
        // (U+6536). A pinyin collation would reverse both pairs.
        QCOMPARE(childTexts(root), (QStringList{u"整机"_s, u"配件"_s}));
        QCOMPARE(childTexts(childNamed(root, u"整机"_s)), (QStringList{u"拖拉机"_s, u"收割机"_s}));
    }

    // The highest stored Sequence plus one, whatever the order of the rows.
    void nextSequenceFollowsTheHighest()
    {
        t = treeOf(u"raw"_s);
        // The highest value is stored first, so taking the last row would give 8 and counting the
        // rows would give 3 instead of 42.
        insertSort(QVariant(), u"X"_s, 41);
        insertSort(QVariant(), u"Y"_s, 7);
        load();
        QCOMPARE(utils->GetNextSequence(u"Sequence"_s, t.table), 42);
        // An empty table starts at 1. The table is an argument, so it need not be the one the
        // engine was built for.
        QCOMPARE(utils->GetNextSequence(u"Sequence"_s, u"sal_tChengPinSort"_s), 1);
    }

    void renameChangesNameAndCodeOnly_data() { trees_data(); }
    void renameChangesNameAndCodeOnly()
    {
        QFETCH(QString, tree);
        t = treeOf(tree);
        const QString k = insertSort(QVariant(), u"旧"_s, 9);
        // insertSort leaves InputPeople out, so a name other than the current operator "tester" is
        // put in; a rename that stamped the operator would then be noticed.
        conn().exec(u"update %1 set InputPeople = 'someone' where %2 = :k"_s.arg(t.table, t.key), {{u"k"_s, k}});
        load();
        QTreeWidgetItem *node = view->topLevelItem(0)->child(0);
        QVERIFY(utils->ModifyNode(node, u"新"_s, u"N1"_s));
        QCOMPARE(node->text(0), u"新"_s);
        QCOMPARE(TProductInfoTreeFill::nodeData(node).Number, u"N1"_s);
        mv::DataSet ds(conn());
        ds.setSql(u"select * from "_s + t.table);
        ds.open();
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(ds.asString(u"ProductSortName"_s), u"新"_s);
        QCOMPARE(ds.asString(u"ProductSortNumber"_s), u"N1"_s);
        // A rename that took a new number would store 10, the highest plus one.
        QCOMPARE(ds.asInt(u"Sequence"_s), 9);
        QCOMPARE(ds.asString(u"InputPeople"_s), u"someone"_s);
    }

    // A branch three levels deep goes with every item filed anywhere in it; the rest stays.
    void deletesBranchWithItems_data() { trees_data(); }
    void deletesBranchWithItems()
    {
        QFETCH(QString, tree);
        t = treeOf(tree);
        // A, B, C and D form one chain with an item at each level, while Other and its item lie
        // outside it. Four of the five categories and four of the five items must go.
        const QString a = insertSort(QVariant(), u"A"_s, 1);
        const QString b = insertSort(a, u"B"_s, 2);
        const QString c = insertSort(b, u"C"_s, 3);
        const QString d = insertSort(c, u"D"_s, 4);
        const QString other = insertSort(QVariant(), u"Other"_s, 5);
        insertItem(a, u"1"_s);
        insertItem(b, u"2"_s);
        insertItem(c, u"3"_s);
        insertItem(d, u"4"_s);
        const QString kept = insertItem(other, u"5"_s);
        load();
        QTreeWidgetItem *root = view->topLevelItem(0);
        QTreeWidgetItem *na = childNamed(root, u"A"_s);

        QVERIFY(utils->DeleteNode(na));
        QCOMPARE(childTexts(root), QStringList{u"Other"_s});
        QCOMPARE(count(t.table), 1);
        QCOMPARE(count(t.itemTable), 1);
        // The count alone would not tell which item is left, so its key is compared; with one row
        // remaining the query needs no where clause.
        QCOMPARE(conn().scalar(u"select %1 from %2"_s.arg(t.itemKey, t.itemTable)).toString(), kept);
    }

    void rootIsNeverDeleted()
    {
        t = treeOf(u"raw"_s);
        insertSort(QVariant(), u"A"_s, 1);
        load();
        try {
            // For the root the engine throws instead of returning false, so the next line is
            // reached only when no exception came.
            utils->DeleteNode(view->topLevelItem(0));
            QFAIL("the root was deleted");
        } catch (const TProductTreeError &e) {
            QCOMPARE(e.text(), u"禁止删除根节点！"_s);
        }
        QCOMPARE(view->topLevelItem(0)->childCount(), 1);
        QCOMPARE(count(t.table), 1);
    }

    // An item of the branch named by a voucher line: the whole delete is refused and nothing
    // of the branch goes, on either back end; the refusal is told and logged.
    void referencedItemKeepsTheWholeBranch_data()
    {
        QTest::addColumn<QString>("tree");
        // Index into the items of the chain: 0 is filed under A, 1 under B and 2 under C.
        QTest::addColumn<int>("referencedLevel");
        QTest::newRow("raw, deepest item") << u"raw"_s << 2;
        QTest::newRow("raw, top item") << u"raw"_s << 0;
        QTest::newRow("finished, deepest item") << u"finished"_s << 2;
        QTest::newRow("finished, middle item") << u"finished"_s << 1;
    }
    void referencedItemKeepsTheWholeBranch()
    {
        QFETCH(QString, tree);
        QFETCH(int, referencedLevel);
        t = treeOf(tree);
        const QString a = insertSort(QVariant(), u"A"_s, 1);
        const QString b = insertSort(a, u"B"_s, 2);
        const QString c = insertSort(b, u"C"_s, 3);
        // A braced list is evaluated from left to right, so the position of each key equals its
        // level in the branch.
        const QStringList items{insertItem(a, u"1"_s), insertItem(b, u"2"_s), insertItem(c, u"3"_s)};
        referenceByVoucher(items[referencedLevel]);
        load();
        QTreeWidgetItem *na = childNamed(view->topLevelItem(0), u"A"_s);

        QVERIFY(!utils->DeleteNode(na));
        QVERIFY(utils->LastDeleteReferenced());
        // All three rows must remain in both tables whichever level is referenced, so anything
        // deleted before the refusal has to be undone.
        QCOMPARE(count(t.table), 3);
        QCOMPARE(count(t.itemTable), 3);
        QCOMPARE(view->findItems(u"C"_s, Qt::MatchRecursive).size(), 1);
        QCOMPARE(childTexts(view->topLevelItem(0)), QStringList{u"A"_s});
        QVERIFY(!conn().inTransaction());
        QVERIFY2(logText().contains(u"Delete from "_s + t.itemTable), qPrintable(logText()));

        // Once the voucher line is gone the same branch can be deleted.
        conn().exec(u"delete from "_s + t.lineTable);
        // The node pointer from before the refusal is used again, which works only because the
        // failed delete left the tree untouched.
        QVERIFY(utils->DeleteNode(na));
        QCOMPARE(count(t.table), 0);
        QCOMPARE(count(t.itemTable), 0);
    }

    // A statement the database refuses: no row changes, the tree stays as it was, and the
    // statement goes to the log as one line.
    void refusedStatementLeavesTheTree_data()
    {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("logged");
        QTest::newRow("raw, beside") << u"raw"_s << u"beside"_s << u"insert into sal_tProductSort"_s;
        QTest::newRow("finished, under") << u"finished"_s << u"under"_s << u"insert into sal_tChengPinSort"_s;
        QTest::newRow("raw, rename") << u"raw"_s << u"rename"_s << u"update sal_tProductSort"_s;
        QTest::newRow("finished, rename") << u"finished"_s << u"rename"_s << u"update sal_tChengPinSort"_s;
    }
    void refusedStatementLeavesTheTree()
    {
        QFETCH(QString, tree);
        QFETCH(QString, operation);
        QFETCH(QString, logged);
        t = treeOf(tree);
        insertSort(QVariant(), u"A"_s, 1);
        load();
        QTreeWidgetItem *root = view->topLevelItem(0);
        QTreeWidgetItem *a = root->child(0);
        // The "beside" and "under" cases pass no node and so depend on the current item; rename
        // names its node.
        view->setCurrentItem(a);
        refuseWrites();
        // Kept so that the lines written by the refused statement can be told from earlier ones.
        const QString before = logText();

        bool done = true;
        if (operation == u"beside")
            done = utils->AddNode(u"New"_s, u"N1"_s);
        else if (operation == u"under")
            done = utils->AddChildNode(u"New"_s, u"N1"_s);
        else
            done = utils->ModifyNode(a, u"New"_s, u"N1"_s);
        QVERIFY(!done);
        QCOMPARE(childTexts(root), QStringList{u"A"_s});
        QCOMPARE(a->childCount(), 0);
        QCOMPARE(a->text(0), u"A"_s);
        QCOMPARE(TProductInfoTreeFill::nodeData(a).Name, u"A"_s);
        QCOMPARE(TProductInfoTreeFill::nodeData(a).Number, u"A-C"_s);
        // Still a leaf image: a refused child must not have turned the node into a branch.
        QCOMPARE(image(a), 11);
        QCOMPARE(view->currentItem(), a);
        QCOMPARE(count(t.table), 1);
        QCOMPARE(conn().scalar(u"select ProductSortName from "_s + t.table).toString(), u"A"_s);
        QCOMPARE(conn().scalar(u"select ProductSortNumber from "_s + t.table).toString(), u"A-C"_s);
        QVERIFY(!conn().inTransaction());

        QVERIFY(logText().startsWith(before));
        // Cuts off the earlier text and splits the rest at line ends; the empty piece after the
        // last one is dropped, so one entry counts as one line.
        const QStringList lines = logText().mid(before.size()).split(u"\r\n"_s, Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(logged), qPrintable(lines.first()));
        // The logged statement must show the bound value as a quoted literal, not just the
        // placeholder.
        QVERIFY2(lines.first().contains(u"'N1'"_s), qPrintable(lines.first()));
    }
};

// QTreeWidget needs a QApplication, which QTEST_MAIN creates when Qt Widgets is linked. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestProductTree)
#include "tst_product_tree.moc"
