/*
 * Loads trees from tables of key and parent columns and compares their shape as one line of text.
 * fill() writes the rows, load() reads them according to a description, and outline() turns the
 * result into something like "A(B(C),D),E". Much of the data is deliberately damaged: rows whose
 * parent is missing are left out quietly, while rows that form a loop are left out, counted and
 * logged. Each test has its own database, so the table name can be used again.
 */
#include "DbLogCapture.h"
#include "platform/db/ParentKeyTree.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The tree as text: siblings joined by ",", children in brackets after their parent's name.
QString outline(const mv::ParentKeyTree &tree, const QList<int> &level)
{
    // Children are held as positions in nodes(), not as keys, so the recursion follows them
    // directly. It ends only because the loaded tree contains no loop.
    QStringList parts;
    for (int i : level) {
        const mv::ParentKeyTree::Node &n = tree.nodes()[i];
        parts << (n.children.isEmpty() ? n.name : n.name + u'(' + outline(tree, n.children) + u')');
    }
    return parts.join(u',');
}

} // namespace

class TestParentKeyTree : public QObject {
    Q_OBJECT
    std::unique_ptr<mvtest::TestDb> db;
    std::unique_ptr<DbLogCapture> log;

    // Rows as "key|parent|name" with "~" for NULL, into a table without a primary key, so that
    // the stored data can hold what a damaged database holds.
    void fill(const QString &table, bool integerKeys, const QStringList &rows)
    {
        const QString type = integerKeys ? u"integer"_s : u"varchar(40)"_s;
        mv::ConnectMain().execRaw(u"create table "_s + table + u" (k "_s + type + u", p "_s + type
                                  + u", n varchar(40), c integer)"_s);
        // Numbers the rows from 1 in the order given, which lets a test sort by insertion order or
        // its reverse.
        int c = 0;
        for (const QString &row : rows) {
            const QStringList f = row.split(u'|');
            // An empty variant is bound as NULL. An empty text stays a text, since splitting
            // "b||X" keeps its empty middle part, so both kinds of missing parent can be stored.
            auto value = [&](const QString &v) -> QVariant {
                if (v == u"~")
                    return {};
                return integerKeys ? QVariant(v.toInt()) : QVariant(v);
            };
            mv::ConnectMain().exec(u"insert into "_s + table + u" (k, p, n, c) values (:k, :p, :n, :c)"_s,
                                   {{u"k"_s, value(f[0])}, {u"p"_s, value(f[1])}, {u"n"_s, f[2]}, {u"c"_s, ++c}});
        }
    }

private Q_SLOTS:
    void initTestCase_data() { mvtest::addBackendRows(); }
    void init()
    {
        MV_OPEN_TEST_DB(db);
        log = std::make_unique<DbLogCapture>();
    }
    void cleanup()
    {
        log.reset();
        db.reset();
    }

    void buildsTheTreeInOneRead_data()
    {
        QTest::addColumn<bool>("integerKeys");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("loops");
        // X has an empty parent and Y a null one, so both are on top, sorted by name. D names a
        // parent that does not exist and vanishes without counting as a loop.
        QTest::newRow("text keys, null and empty parents on top, orphans left out")
            << false << QStringList{u"a|~|Y"_s, u"b||X"_s, u"c|a|C"_s, u"e|c|E"_s, u"d|zz|D"_s} << u"n"_s
            << u"X,Y(C(E))"_s << 0;
        // C was inserted third and B second, so falling order puts C first.
        QTest::newRow("siblings in the order asked for") << false
                                                          << QStringList{u"a|~|A"_s, u"b|a|B"_s, u"c|a|C"_s}
                                                          << u"c desc"_s << u"A(C,B)"_s << 0;
        QTest::newRow("a row that is its own parent") << false << QStringList{u"a|~|A"_s, u"b|b|B"_s} << u"n"_s
                                                      << u"A"_s << 1;
        // Neither row can be reached from the top. The pair counts as one loop, not two, and C is
        // not affected.
        QTest::newRow("two rows that are each other's parent")
            << false << QStringList{u"a|b|A"_s, u"b|a|B"_s, u"c|~|C"_s} << u"n"_s << u"C"_s << 1;
        // Key 1 occurs twice. A goes on top and B below it, but A2 carries key 1 again under B,
        // and following it would lead back to B for ever; it is dropped and counted.
        QTest::newRow("integer keys on 0, a duplicated key loops below the top")
            << true << QStringList{u"1|0|A"_s, u"2|1|B"_s, u"1|2|A2"_s, u"3|0|C"_s} << u"c"_s << u"A(B),C"_s << 1;
    }
    void buildsTheTreeInOneRead()
    {
        QFETCH(bool, integerKeys);
        QFETCH(QStringList, rows);
        QFETCH(QString, orderBy);
        QFETCH(QString, expected);
        QFETCH(int, loops);
        fill(u"t_tree"_s, integerKeys, rows);
        mv::ParentKeyTreeDesc desc;
        desc.table = u"t_tree"_s;
        desc.keyColumn = u"k"_s;
        desc.parentColumn = u"p"_s;
        desc.nameColumn = u"n"_s;
        desc.orderBy = orderBy;
        // Text keys keep the description's defaults, where null and empty parents mark the top.
        // Integer keys need a value for it, here 0.
        if (integerKeys) {
            desc.keyKind = mv::TreeKeyKind::Integer;
            desc.topParent = 0;
        }
        const mv::ParentKeyTree tree = mv::ParentKeyTree::load(mv::ConnectMain(), desc);
        QCOMPARE(outline(tree, tree.topLevel()), expected);
        QCOMPARE(tree.loops().size(), loops);
        // Each loop is logged once, so damaged data is noticed although the load succeeds.
        QCOMPARE(log->lines.size(), loops);
        for (const mv::ParentKeyTree::Node &n : tree.nodes()) {
            if (n.parentIndex >= 0) // parents come first, and depth follows them
                QCOMPARE(n.depth, tree.nodes()[n.parentIndex].depth + 1);
        }
    }

    void filterAndBranchKeys()
    {
        fill(u"t_tree"_s, true, {u"1|0|A"_s, u"2|1|B"_s, u"3|2|C"_s, u"4|1|D"_s, u"5|0|E"_s, u"6|1|X"_s});
        mv::ParentKeyTreeDesc desc;
        desc.table = u"t_tree"_s;
        desc.keyColumn = u"k"_s;
        desc.parentColumn = u"p"_s;
        desc.nameColumn = u"n"_s;
        desc.keyKind = mv::TreeKeyKind::Integer;
        desc.topParent = 0;
        desc.orderBy = u"k"_s;
        // The condition carries a named parameter, whose value is bound from the list below. It
        // hides X, so its key 6 is unknown to the tree.
        desc.filter = u"n <> :Hidden"_s;
        desc.filterParams = {{u"Hidden"_s, u"X"_s}};
        const mv::ParentKeyTree tree = mv::ParentKeyTree::load(mv::ConnectMain(), desc);
        QCOMPARE(outline(tree, tree.topLevel()), u"A(B(C),D),E"_s);
        QList<int> branch;
        for (const QVariant &k : tree.branchKeysDeepestFirst(1))
            branch << k.toInt();
        // Children come before their parent: 3 under 2, then 2, then 4, and the start of the
        // branch last. Deleting in this order never removes a parent that still has children.
        QCOMPARE(branch, (QList<int>{3, 2, 4, 1}));
        // The third row has 3 in its counter column, which the description does not mention; the
        // column can still be read from the node.
        QCOMPARE(tree.nodes()[tree.indexOf(3)].value(u"C"_s).toInt(), 3); // any column, any case
        // A key that is not in the tree gives an empty list, not an error.
        QVERIFY(tree.branchKeysDeepestFirst(6).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestParentKeyTree)
#include "tst_parent_key_tree.moc"
