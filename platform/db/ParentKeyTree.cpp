/*
 * Reads a whole table with one query and arranges its rows into a tree held as a flat list, in
 * which nodes refer to each other by index. load() does all the building: it fetches the rows,
 * groups them by parent key, walks down from the top-level rows and finally looks for loops among
 * the rows that walk left out. Keys are compared through keyText(), in the building as well as in
 * later lookups. The finished tree answers indexOf() and branchKeysDeepestFirst() from memory.
 */
#include "ParentKeyTree.h"

#include "DbLog.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace mv {

using namespace Qt::StringLiterals;

// An exact match is tried first; only when that fails are the columns scanned without regard to
// letter case. An unknown column gives an invalid QVariant.
QVariant ParentKeyTree::Node::value(const QString &column) const
{
    const auto it = values.constFind(column);
    if (it != values.constEnd())
        return it.value();
    for (auto j = values.constBegin(); j != values.constEnd(); ++j) {
        if (j.key().compare(column, Qt::CaseInsensitive) == 0)
            return j.value();
    }
    return {};
}

// Brings equal keys of different types to one text: for integer trees the number 7 and the text
// "007" both become "7". Text keys are compared exactly, letter case included.
QString ParentKeyTree::keyText(const QVariant &v) const
{
    if (desc_.keyKind == TreeKeyKind::Integer) {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        return ok ? QString::number(n) : v.toString().trimmed();
    }
    return v.toString();
}

ParentKeyTree ParentKeyTree::load(Connection &connection, const ParentKeyTreeDesc &desc)
{
    ParentKeyTree tree;
    tree.desc_ = desc;

    // Table, filter and order go into the statement as they are, so they must be fixed texts;
    // values belong in filterParams.
    QString sql = u"select * from "_s + desc.table;
    if (!desc.filter.isEmpty())
        sql += u" where "_s + desc.filter;
    if (!desc.orderBy.isEmpty())
        sql += u" order by "_s + desc.orderBy;

    // Every row first, in the statement's order; the tree is built from them in memory.
    QList<Node> rows;
    {
        QSqlQuery q = connection.run(sql, desc.filterParams);
        while (q.next()) {
            const QSqlRecord rec = q.record();
            Node row;
            for (int i = 0; i < rec.count(); ++i)
                row.values.insert(rec.fieldName(i), rec.value(i));
            row.key = row.value(desc.keyColumn);
            row.parent = row.value(desc.parentColumn);
            row.name = row.value(desc.nameColumn).toString();
            rows.append(row);
        }
    }

    const QString topKey = desc.topParent.isValid() ? tree.keyText(desc.topParent) : QString();
    // With topParent set, a NULL parent is not top level. Such a row also enters no child list, so
    // it stays out of the tree.
    auto isTopLevel = [&](const Node &row) {
        if (desc.topParent.isValid())
            return !row.parent.isNull() && tree.keyText(row.parent) == topKey;
        return row.parent.isNull() || (desc.keyKind == TreeKeyKind::Text && row.parent.toString().isEmpty());
    };

    QHash<QString, QList<int>> childrenOf; // parent key -> rows, in statement order
    QList<int> topRows;
    for (int i = 0; i < rows.size(); ++i) {
        if (isTopLevel(rows[i]))
            topRows.append(i);
        else if (!rows[i].parent.isNull())
            childrenOf[tree.keyText(rows[i].parent)].append(i);
    }

    // Depth first, parents before children, with an explicit stack so that no depth of stored
    // data can exhaust the call stack.
    QSet<QString> seen;
    QList<bool> placed(rows.size(), false);
    struct Pending {
        int row;
        int parentIndex;
        int depth;
    };
    QList<Pending> stack;
    // Pushed in reverse, because the stack hands out its last entry first: siblings A, B, C go in
    // as C, B, A and come out in statement order.
    for (qsizetype i = topRows.size() - 1; i >= 0; --i)
        stack.append({topRows[i], -1, 0});
    while (!stack.isEmpty()) {
        const Pending p = stack.takeLast();
        const QString key = tree.keyText(rows[p.row].key);
        if (seen.contains(key)) {
            // Met again below itself: the stored data loops here.
            tree.loops_.append(desc.table + u": "_s + key);
            continue;
        }
        seen.insert(key);
        placed[p.row] = true;
        Node node = rows[p.row];
        node.parentIndex = p.parentIndex;
        node.depth = p.depth;
        // The parent was appended before its children were pushed, so parentIndex already refers
        // to a stored node. Indexes stay valid while the list grows.
        const int index = int(tree.nodes_.size());
        tree.nodes_.append(node);
        tree.index_.insert(key, index);
        if (p.parentIndex < 0)
            tree.top_.append(index);
        else
            tree.nodes_[p.parentIndex].children.append(index);
        const QList<int> kids = childrenOf.value(key);
        for (qsizetype i = kids.size() - 1; i >= 0; --i)
            stack.append({kids[i], index, p.depth + 1});
    }

    // Rows left out because their chain of parents turns back on itself: one line per loop.
    QHash<QString, int> firstRowOf;
    for (int i = 0; i < rows.size(); ++i)
        firstRowOf.insert(tree.keyText(rows[i].key), i);
    QSet<QString> handled;
    for (int i = 0; i < rows.size(); ++i) {
        QSet<QString> chain;
        int at = i;
        // Climbs from an unplaced row towards its ancestors. With parents 1→2, 2→3 and 3→1, the
        // walk from 1 returns to 1 and logs that key; the walks from 2 and 3 then stop at once
        // because their keys are in `handled`. A missing parent ends the climb with -1.
        while (at >= 0 && !placed[at] && !isTopLevel(rows[at]) && !rows[at].parent.isNull()) {
            const QString key = tree.keyText(rows[at].key);
            if (handled.contains(key))
                break;
            if (chain.contains(key)) {
                tree.loops_.append(desc.table + u": "_s + key);
                break;
            }
            chain.insert(key);
            at = firstRowOf.value(tree.keyText(rows[at].parent), -1);
        }
        handled.unite(chain);
    }

    for (const QString &loop : std::as_const(tree.loops_))
        dbLog(u"树形数据存在循环引用，已停止在重复节点："_s + loop);
    return tree;
}

int ParentKeyTree::indexOf(const QVariant &key) const
{
    return index_.value(keyText(key), -1);
}

// Each node is visited twice: first it is pushed back as expanded beneath its children, then it is
// output. If 1 has children 2 and 3, and 2 has child 4, the result is 4, 2, 3, 1.
QVariantList ParentKeyTree::branchKeysDeepestFirst(const QVariant &key) const
{
    QVariantList out;
    const int start = indexOf(key);
    if (start < 0)
        return out;
    // Post-order: each node after all of its own descendants.
    struct Visit {
        int index;
        bool expanded;
    };
    QList<Visit> stack{{start, false}};
    while (!stack.isEmpty()) {
        Visit v = stack.takeLast();
        if (v.expanded) {
            out.append(nodes_[v.index].key);
            continue;
        }
        stack.append({v.index, true});
        const QList<int> &kids = nodes_[v.index].children;
        for (qsizetype i = kids.size() - 1; i >= 0; --i)
            stack.append({kids[i], false});
    }
    return out;
}

} // namespace mv
