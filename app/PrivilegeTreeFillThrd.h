#pragma once

#include <QMetaType>
#include <QSet>
#include <QString>

class QTreeWidgetItem;

namespace mv {
class CheckTree;
class Connection;
} // namespace mv

// Builds the privilege tree of the user editor from the privilege table (read once, through the
// tree loader) and checks the user's grants. Runs once, to completion, on the GUI thread that owns the tree and the connection.
class TPrivilegeTreeFill {
public:
    // What each node of the tree carries (owned by the node, in Qt::UserRole).
    struct TNodeData {
        qint32 ID = -1; // the privilege id; -1 for the root
        QString Code;   // not used by this tree
        QString Name;   // the node's caption
    };

    TPrivilegeTreeFill(mv::CheckTree *tree, const QString &nameField, const QString &parentField,
                       const QString &keyField, const QString &rootCaption, int userId, const QString &tableName,
                       mv::Connection &connection);

    // Loads the whole tree and shows the grants; database errors reach the caller.
    void Execute();
    // Adds the children of one node and all below them, from one read of the privilege table.
    void FillChildren(QTreeWidgetItem *node, const TNodeData &data);

    // The data of a node (a default record for a node without one).
    static TNodeData nodeData(const QTreeWidgetItem *item);

private:
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const TNodeData &data);

    mv::CheckTree *tree_;
    QString nameField_;
    QString parentField_;
    QString keyField_;
    QString rootCaption_;
    int userId_;
    QString tableName_;
    mv::Connection &conn_;
    TNodeData root_;
    QSet<int> hasChildren_; // privileges that other privileges hang on
};

Q_DECLARE_METATYPE(TPrivilegeTreeFill::TNodeData)

// True when some privilege has `id` as its parent.
bool PrivilegeHasChildren(mv::Connection &connection, int id);
