#pragma once

#include "Connection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace mv {

// How the keys of a parent-key table are compared: as text (GUID keys) or as integers.
enum class TreeKeyKind { Text, Integer };

// Describes a table where each row names its parent row by key.
//
//   ParentKeyTreeDesc d;
//   d.table = u"J_ZhengShuType"_s;
//   d.keyColumn = u"ID"_s; d.parentColumn = u"ParentID"_s; d.nameColumn = u"Name"_s;
//   d.keyKind = TreeKeyKind::Integer; d.topParent = 0;
//   const ParentKeyTree tree = ParentKeyTree::load(ConnectMain(), d);
//   for (const ParentKeyTree::Node &n : tree.nodes()) ...   // depth first, parents before children
struct ParentKeyTreeDesc {
    QString table;
    QString keyColumn;
    QString parentColumn;
    QString nameColumn;
    TreeKeyKind keyKind = TreeKeyKind::Text;
    // The parent value of a top-level row. Invalid (the default): a NULL parent, and for text
    // keys also an empty text. Integer trees whose first level hangs on 0 set 0.
    QVariant topParent;
    // Sibling order: an ORDER BY list of columns; empty keeps the order the database returns.
    QString orderBy;
    // Optional WHERE condition (fixed text of the caller, values as named parameters).
    QString filter;
    SqlParams filterParams;
};

// A parent-key table read with one statement and built into a tree in memory. Rows whose
// parents lead to no top-level row are left out; a row met a second time on the way down (a
// loop in the stored data) is not descended into again, and such rows are logged.
class ParentKeyTree {
public:
    struct Node {
        QVariant key;      // as stored
        QVariant parent;   // as stored
        QString name;
        QVariantMap values; // every column of the row, by the name the database gives it
        int parentIndex = -1; // index in nodes() of the parent; -1 for a top-level row
        int depth = 0;        // 0 for a top-level row
        QList<int> children;  // indexes in nodes(), in sibling order

        QVariant value(const QString &column) const; // any column, name in any letter case
    };

    // Reads the table and builds the tree; database errors reach the caller as DbError.
    static ParentKeyTree load(Connection &connection, const ParentKeyTreeDesc &desc);

    // Every node in depth-first order: a parent always comes before its children.
    const QList<Node> &nodes() const { return nodes_; }
    // Indexes of the top-level rows, in sibling order.
    const QList<int> &topLevel() const { return top_; }
    bool isEmpty() const { return nodes_.isEmpty(); }
    // Index of the node with this key, -1 when the tree does not hold it.
    int indexOf(const QVariant &key) const;
    // The key itself and the keys of every node below it, each node after all of its own
    // descendants (the order in which a branch can be deleted). Empty for an unknown key.
    QVariantList branchKeysDeepestFirst(const QVariant &key) const;
    // The rows that were found to be their own ancestors, as "table: key" texts (also logged).
    const QStringList &loops() const { return loops_; }

private:
    QString keyText(const QVariant &v) const;

    ParentKeyTreeDesc desc_;
    QList<Node> nodes_;
    QList<int> top_;
    QHash<QString, int> index_;
    QStringList loops_;
};

} // namespace mv
