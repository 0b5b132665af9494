/*
 * Runs the category store against a real database that init opens before each test and cleanup
 * drops after it, once for each row that addBackendRows registers. Two table descriptions steer
 * the store: one for integer keys that it draws itself, one for text keys that the caller hands
 * in. The tests write through the store and then read the tables back with plain SQL on the same
 * connection, so the checks do not lean on the store's own account of what it did. They also look
 * at the last statement and at the transaction state, since a deletion must close its transaction
 * whether it succeeds or is refused.
 */
#include "support/TestSupport.h"

#include "platform/db/CategoryTreeStore.h"
#include "platform/db/DbError.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

// The writes of a category tree on the data layer alone: categories added with a drawn integer
// key or a given text key, renamed, and deleted with their branch and items, all or nothing.
class TestCategoryTreeStore : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;
    // Usable only between init, which fills db, and cleanup, which resets it; do not keep the
    // reference past a test.
    mv::Connection &conn() { return db->connection(); }

    static mv::CategoryTreeTable folders()
    {
        mv::ParentKeyTreeDesc d;
        d.table = u"Experience_Catalog"_s;
        d.keyColumn = u"ID"_s;
        d.parentColumn = u"ParentID"_s;
        d.nameColumn = u"Name"_s;
        d.keyKind = mv::TreeKeyKind::Integer;
        // Top categories carry parent 0 here, the value numberedTree passes to addNumbered for
        // them. The text-keyed tree leaves topParent alone, and its top row has a null parent
        // instead.
        d.topParent = 0;
        return {d, u"Code"_s, u"ID"_s, u"Experience_File"_s, u"CatalogID"_s};
    }

    static mv::CategoryTreeTable sorts()
    {
        mv::ParentKeyTreeDesc d;
        d.table = u"sal_tProductSort"_s;
        d.keyColumn = u"ProductSortKeyID"_s;
        d.parentColumn = u"ParentKeyID"_s;
        d.nameColumn = u"ProductSortName"_s;
        d.orderBy = u"ProductSortName"_s;
        // After the tree come the code column, the name under which a key is bound (stampedTree
        // finds it in lastParams), the item table and the item column that points at the category.
        return {d, u"ProductSortNumber"_s, u"KeyID"_s, u"sal_tProductInfo"_s, u"ProductSortKeyID"_s};
    }

    // The rows of a table as "key/parent/name/code", by key.
    QStringList rows(const QString &sql)
    {
        QSqlQuery q = conn().run(sql);
        QStringList out;
        // The query must select four columns in this order. A null prints as empty text, so a top
        // row with no parent reads "K-A//A/A1".
        while (q.next())
            out << u"%1/%2/%3/%4"_s.arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                        q.value(3).toString());
        return out;
    }

    int count(const QString &table) { return conn().scalar(u"select count(*) from "_s + table).toInt(); }

private Q_SLOTS:
    void initTestCase_data() { mvtest::addBackendRows(); }
    void init() { MV_OPEN_TEST_DB(db); }
    void cleanup() { db.reset(); }

    // Integer keys drawn from the table; a branch goes with its files, a neighbour keeps its own.
    void numberedTree()
    {
        mv::CategoryTreeStore store(conn(), folders());
        // The row put in behind the store's back makes 7 the highest key, so the three keys drawn
        // next must be 8, 9 and 10.
        conn().exec(u"insert into Experience_Catalog (ID, ParentID, Name, Code) values (7, 0, 'hidden', '')"_s);
        const int a = store.addNumbered(0, u"甲"_s, u""_s);
        const int b = store.addNumbered(a, u"乙"_s, u"B"_s);
        const int c = store.addNumbered(0, u"丙"_s, u""_s);
        QCOMPARE((QList<int>{a, b, c}), (QList<int>{8, 9, 10}));
        store.rename(b, u"乙二"_s, u"B2"_s);
        int file = 0;
        for (int catalog : {a, b, c})
            conn().exec(u"insert into Experience_File (FileID, CatalogID, FileName) values (:f, :c, 'f')"_s,
                        {{u"f"_s, ++file}, {u"c"_s, catalog}});

        // Category 8 takes its child 9 along, and the files of both. Rows 7 and 10 stay, with the
        // one file of category 10.
        store.deleteBranch(a);
        QCOMPARE(rows(u"select ID, ParentID, Name, Code from Experience_Catalog order by ID"_s),
                 (QStringList{u"7/0/hidden/"_s, u"10/0/丙/"_s}));
        QCOMPARE(conn().scalar(u"select CatalogID from Experience_File"_s).toInt(), c);
        QCOMPARE(count(u"Experience_File"_s), 1);
        // The deletion ends its own transaction: the commit is the last statement the store
        // recorded.
        QCOMPARE(store.lastSql(), u"commit"_s);
        QVERIFY(!conn().inTransaction());
    }

    // Text keys given by the caller, stamped with the place and the operator; an item that a
    // voucher line names keeps the whole branch, and the refused statement stays readable.
    void stampedTree()
    {
        mv::CategoryTreeStore store(conn(), sorts());
        // An empty table gives 1, not null; once a row with 1 is stored, the next value is 2.
        QCOMPARE(store.nextValue(u"Sequence"_s, u"sal_tProductSort"_s), 1);
        store.addStamped(u"K-A"_s, QVariant(), u"A"_s, u"A1"_s, 1, u"tester"_s);
        QCOMPARE(store.nextValue(u"Sequence"_s, u"sal_tProductSort"_s), 2);
        store.addStamped(u"K-B"_s, u"K-A"_s, u"B"_s, u"B1"_s, 2, u"tester"_s);
        store.rename(u"K-B"_s, u"B'"_s, u"B2"_s);
        QCOMPARE(rows(u"select ProductSortKeyID, ParentKeyID, ProductSortName, ProductSortNumber from sal_tProductSort "
                      u"order by ProductSortKeyID"_s),
                 (QStringList{u"K-A//A/A1"_s, u"K-B/K-A/B'/B2"_s}));
        QCOMPARE(conn().scalar(u"select count(*) from sal_tProductSort where InputPeople = 'tester'"_s).toInt(), 2);

        // The chain that blocks the deletion: line L names item P, and P belongs to K-B, the
        // child. K-A has no item of its own, so the refusal must come from deeper in the branch.
        conn().exec(u"insert into sal_tProductInfo (ProductInfoKeyID, ProductSortKeyID, ProductName, Sequence) "
                    u"values ('P', 'K-B', 'p', 1)"_s);
        conn().exec(u"insert into sal_tWareHousingManage (WareHousingManageKeyID) values ('H')"_s);
        conn().exec(u"insert into sal_tWareHousingProduct (WareHousingProductKeyID, WareHousingManageKeyID, "
                    u"ProductInfoKeyID) values ('L', 'H', 'P')"_s);
        try {
            store.deleteBranch(u"K-A"_s);
            QFAIL("a branch with a referenced item was deleted");
        } catch (const mv::DbError &e) {
            QVERIFY(e.isReferenceViolation());
        }
        // Ending the failed transaction must not overwrite the recorded statement. The bound key
        // is K-B although K-A was to be deleted, which tells a caller where the branch was held.
        QVERIFY(store.lastSql().startsWith(u"Delete from sal_tProductInfo"_s));
        QCOMPARE(store.lastParams().value(u"KeyID"_s).toString(), u"K-B"_s);
        // Both categories and the item are still there, so nothing of the attempt was kept.
        QCOMPARE(count(u"sal_tProductSort"_s), 2);
        QCOMPARE(count(u"sal_tProductInfo"_s), 1);
        QVERIFY(!conn().inTransaction());
    }
};

QTEST_MAIN(TestCategoryTreeStore)
#include "tst_category_tree_store.moc"
