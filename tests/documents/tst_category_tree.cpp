#include "support/TestSupport.h"

#include "RegisterRows.h"
#include "documents/FileManageTreeUtils.h"
#include "platform/db/DataSet.h"

#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// One of the three integer-keyed category trees and the item table hung on it.
struct Tree {
    QString table;
    QString itemTable;
    QString caption;
};

Tree treeOf(const QString &name)
{
    if (name == u"folders")
        return {u"Experience_Catalog"_s, u"Experience_File"_s, u"文件分类目录"_s};
    if (name == u"certificates")
        return {u"J_ZhengShuType"_s, u"D_ZhengShuInfo"_s, u"证书类别目录"_s};
    return {u"J_BiaoZhunType"_s, u"D_BiaoZhunInfo"_s, u"标准类别目录"_s};
}

// "name(child,child(grandchild))" of a node's children, in tree order.
QString shape(QTreeWidgetItem *node)
{
    QStringList parts;
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem *c = node->child(i);
        parts << (c->childCount() ? c->text(0) + u'(' + shape(c) + u')' : c->text(0));
    }
    return parts.join(u',');
}

QTreeWidgetItem *find(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchRecursive | Qt::MatchExactly);
    return found.size() == 1 ? found.first() : nullptr;
}

} // namespace

// The category tree engine of the document folders and the register categories on its own: a
// tree view loaded from the table and changed through the engine, checked in the table.
class TestCategoryTree : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;
    std::unique_ptr<QTreeWidget> view;
    std::unique_ptr<TFileManageTreeUtils> utils;
    Tree t;

    mv::Connection &conn() { return db->connection(); }

    void load(const QString &tree)
    {
        t = treeOf(tree);
        const TTreeFieldPack pack = CategoryTreeFieldPack(t.caption);
        view = std::make_unique<QTreeWidget>();
        utils = std::make_unique<TFileManageTreeUtils>(view.get(), TChildTablePack{t.itemTable, u"CatalogID"_s}, pack,
                                                       t.table, conn());
        utils->FillTree();
    }

    QTreeWidgetItem *root() const { return view->topLevelItem(0); }

    void insertItem(int catalog, int id)
    {
        if (t.itemTable == u"Experience_File")
            conn().exec(u"insert into Experience_File (FileID, CatalogID, FileName) values (:i, :c, 'f')"_s,
                        {{u"i"_s, id}, {u"c"_s, catalog}});
        else
            regtest::insertRecord(conn(), t.itemTable.mid(2, t.itemTable.size() - 6), id, catalog,
                                  u"N"_s + QString::number(id), u"R"_s + QString::number(id));
    }

private Q_SLOTS:
    void initTestCase_data() { mvtest::addBackendRows(); }
    void init() { MV_OPEN_TEST_DB(db); }
    void cleanup()
    {
        utils.reset();
        view.reset();
        db.reset();
    }

    void trees_data()
    {
        QTest::addColumn<QString>("tree");
        QTest::newRow("folders") << u"folders"_s;
        QTest::newRow("certificates") << u"certificates"_s;
        QTest::newRow("standards") << u"standards"_s;
    }

    // The stored tree as the view shows it: children under their parents in the order read,
    // parents with the parent images, codes left empty, rows that no chain joins to the root
    // left out.
    void loadsTheStoredTree_data() { trees_data(); }
    void loadsTheStoredTree()
    {
        QFETCH(QString, tree);
        t = treeOf(tree);
        regtest::insertCategory(conn(), t.table, 1, 0, u"甲"_s);
        regtest::insertCategory(conn(), t.table, 2, 1, u"甲一"_s);
        regtest::insertCategory(conn(), t.table, 3, 0, u"乙"_s);
        regtest::insertCategory(conn(), t.table, 4, 2, u"甲一一"_s);
        regtest::insertCategory(conn(), t.table, 7, 9, u"孤"_s);
        conn().exec(u"update %1 set Code = 'C' where ID = 3"_s.arg(t.table));
        load(tree);
        QCOMPARE(view->topLevelItemCount(), 1);
        QCOMPARE(root()->text(0), t.caption);
        QCOMPARE(TFileManageTreeFill::nodeData(root()).ID, 0);
        QCOMPARE(shape(root()), u"甲(甲一(甲一一)),乙"_s);
        QTreeWidgetItem *a = find(view.get(), u"甲"_s);
        QCOMPARE(TFileManageTreeFill::nodeData(a).ID, 1);
        QCOMPARE(TFileManageTreeFill::nodeData(find(view.get(), u"乙"_s)).Code, QString());
        QCOMPARE(a->data(0, TFileManageTreeFill::ImageRole).toInt(), 5);
        QCOMPARE(a->data(0, TFileManageTreeFill::SelectedImageRole).toInt(), 6);
        QCOMPARE(root()->data(0, TFileManageTreeFill::ImageRole).toInt(), 2);
        QCOMPARE(utils->MaxNodeId(), 4);
    }

    // A row that is its own ancestor cannot make the load run forever: it stops there and says
    // so in the log.
    void aLoopStopsTheLoad_data() { trees_data(); }
    void aLoopStopsTheLoad()
    {
        QFETCH(QString, tree);
        t = treeOf(tree);
        regtest::insertCategory(conn(), t.table, 0, 3, u"环"_s);
        regtest::insertCategory(conn(), t.table, 3, 0, u"甲"_s);
        regtest::insertCategory(conn(), t.table, 5, 0, u"乙"_s);
        regtest::insertCategory(conn(), t.table, 8, 9, u"八"_s);
        regtest::insertCategory(conn(), t.table, 9, 8, u"九"_s);
        load(tree);
        QCOMPARE(shape(root()), u"甲(环),乙"_s);
        QVERIFY(regtest::todaysLog(db->appDir()).contains(t.table));
    }

    // Adding: ids from the table, parents by the place asked for, the new node selected.
    void addsCategories_data() { trees_data(); }
    void addsCategories()
    {
        QFETCH(QString, tree);
        load(tree);
        view->setCurrentItem(nullptr);
        QTreeWidgetItem *first = utils->AddChildNode(u"新添分类"_s, QString());
        QVERIFY(first);
        QCOMPARE(TFileManageTreeFill::nodeData(first).ID, 1);
        QCOMPARE(view->currentItem(), first);
        QTreeWidgetItem *second = utils->AddSiblingNode(u"It's \"q\""_s, QString(), root());
        QVERIFY(second);
        QTreeWidgetItem *sub = utils->AddChildNode(u"下"_s, QString(), first);
        QVERIFY(sub);
        QTreeWidgetItem *beside = utils->AddSiblingNode(u"旁"_s, QString(), sub);
        QVERIFY(beside);
        QCOMPARE(shape(root()), u"新添分类(下,旁),It's \"q\""_s);
        QCOMPARE(first->data(0, TFileManageTreeFill::ImageRole).toInt(), 5);
        mv::DataSet rows(conn());
        rows.setSql(u"select ID, ParentID, Name, Code from %1 order by ID"_s.arg(t.table));
        rows.open();
        QStringList stored;
        for (rows.first(); !rows.eof(); rows.next())
            stored << u"%1/%2/%3/%4"_s.arg(rows.asString(u"ID"_s), rows.asString(u"ParentID"_s),
                                           rows.asString(u"Name"_s), rows.asString(u"Code"_s));
        QCOMPARE(stored, (QStringList{u"1/0/新添分类/"_s, u"2/0/It's \"q\"/"_s, u"3/1/下/"_s, u"4/1/旁/"_s}));
    }

    // A row the view does not show may already hold the next id of the view: the new category
    // takes the next id of the table instead of failing.
    void anUnshownRowTakesNoIdAway_data() { trees_data(); }
    void anUnshownRowTakesNoIdAway()
    {
        QFETCH(QString, tree);
        t = treeOf(tree);
        regtest::insertCategory(conn(), t.table, 1, 0, u"甲"_s);
        regtest::insertCategory(conn(), t.table, 2, 8, u"孤"_s);
        load(tree);
        QCOMPARE(utils->MaxNodeId(), 1);
        QTreeWidgetItem *added = utils->AddSiblingNode(u"新"_s, QString(), find(view.get(), u"甲"_s));
        QVERIFY(added);
        QCOMPARE(TFileManageTreeFill::nodeData(added).ID, 3);
    }

    // Renaming writes name and code; a refused rename leaves the node as it was and is logged.
    void renames_data() { trees_data(); }
    void renames()
    {
        QFETCH(QString, tree);
        t = treeOf(tree);
        regtest::insertCategory(conn(), t.table, 1, 0, u"甲"_s);
        conn().exec(u"update %1 set Code = 'C' where ID = 1"_s.arg(t.table));
        load(tree);
        QTreeWidgetItem *a = find(view.get(), u"甲"_s);
        QVERIFY(utils->RenameNode(a, u" 'x' "_s, QString()));
        QCOMPARE(a->text(0), u" 'x' "_s);
        QCOMPARE(conn().scalar(u"select Name from %1 where ID = 1"_s.arg(t.table)).toString(), u" 'x' "_s);
        QCOMPARE(conn().scalar(u"select Code from %1 where ID = 1"_s.arg(t.table)).toString(), QString());
        QVERIFY(!utils->RenameNode(root(), u"根"_s, QString()));
    }

    // A category goes with everything below it and every item filed there.
    void deletesABranch_data() { trees_data(); }
    void deletesABranch()
    {
        QFETCH(QString, tree);
        t = treeOf(tree);
        regtest::insertCategory(conn(), t.table, 1, 0, u"甲"_s);
        regtest::insertCategory(conn(), t.table, 2, 1, u"甲一"_s);
        regtest::insertCategory(conn(), t.table, 3, 2, u"甲一一"_s);
        regtest::insertCategory(conn(), t.table, 4, 0, u"乙"_s);
        insertItem(3, 10);
        insertItem(1, 11);
        insertItem(4, 12);
        load(tree);
        QVERIFY_THROWS_EXCEPTION(TFileManageTreeError, utils->DeleteNode(root()));
        QVERIFY(utils->DeleteNode(find(view.get(), u"甲"_s)));
        QCOMPARE(shape(root()), u"乙"_s);
        QCOMPARE(regtest::count(conn(), t.table), 1);
        QCOMPARE(regtest::count(conn(), t.itemTable), 1);
    }

    // When one row of the branch cannot go, nothing of the branch goes, and the node stays.
    void aRefusedDeleteKeepsTheWholeBranch()
    {
        t = treeOf(u"certificates"_s);
        regtest::insertCategory(conn(), t.table, 1, 0, u"甲"_s);
        regtest::insertCategory(conn(), t.table, 2, 1, u"甲一"_s);
        regtest::insertCategory(conn(), t.table, 3, 1, u"甲二"_s);
        regtest::insertRecord(conn(), u"ZhengShu"_s, 1, 2, u"N1"_s, u"R1"_s);
        regtest::insertRecord(conn(), u"ZhengShu"_s, 2, 3, u"N2"_s, u"R2"_s);
        regtest::insertHistory(conn(), u"ZhengShu"_s, 1, 2, u"N2"_s);
        load(u"certificates"_s);
        QVERIFY(!utils->DeleteNode(find(view.get(), u"甲"_s)));
        QCOMPARE(shape(root()), u"甲(甲一,甲二)"_s);
        QCOMPARE(regtest::count(conn(), t.table), 3);
        QCOMPARE(regtest::count(conn(), t.itemTable), 2);
        QVERIFY(regtest::todaysLog(db->appDir()).contains(u"Delete from"_s));
    }

    void selectsById_data() { trees_data(); }
    void selectsById()
    {
        QFETCH(QString, tree);
        t = treeOf(tree);
        regtest::insertCategory(conn(), t.table, 5, 0, u"甲"_s);
        regtest::insertCategory(conn(), t.table, 6, 5, u"甲一"_s);
        load(tree);
        QCOMPARE(SelectNodeById(view.get(), 6), find(view.get(), u"甲一"_s));
        QCOMPARE(view->currentItem(), find(view.get(), u"甲一"_s));
        QCOMPARE(SelectNodeById(view.get(), 0), root());
        QCOMPARE(SelectNodeById(view.get(), 99), nullptr);
        QCOMPARE(view->currentItem(), root());
    }
};

QTEST_MAIN(TestCategoryTree)
#include "tst_category_tree.moc"
