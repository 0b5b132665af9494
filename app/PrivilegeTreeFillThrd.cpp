/*
 * Loads a privilege table into a check tree and then ticks what one user has been granted. Execute
 * clears the tree, adds the root and lets FillChildren build the nodes, which also records in
 * hasChildren_ the ids that have children. The grant pass relies on that set, so it must come
 * after the fill. A node's record travels in its Qt::UserRole data, and matching a grant to a node
 * goes through it.
 */
#include "PrivilegeTreeFillThrd.h"

#include "platform/db/Connection.h"
#include "platform/db/ParentKeyTree.h"
#include "platform/widgets/Controls.h"

#include <QSqlQuery>
#include <QTreeWidgetItem>

using namespace Qt::StringLiterals;

namespace {
const QString SqlGrants = u"select * from Staff_Privilege where PARTY_ROLE_ID = :PARTY_ROLE_ID order by PRIVILEGE_ID"_s;
const QString SqlHasChildren = u"select * from Privilege where Parent_Privilegeid = :Parent_id"_s;
} // namespace

TPrivilegeTreeFill::TPrivilegeTreeFill(mv::CheckTree *tree, const QString &nameField, const QString &parentField,
                                       const QString &keyField, const QString &rootCaption, int userId,
                                       const QString &tableName, mv::Connection &connection)
    : tree_(tree), nameField_(nameField), parentField_(parentField), keyField_(keyField), rootCaption_(rootCaption),
      userId_(userId), tableName_(tableName), conn_(connection)
{
    root_.ID = -1;
    root_.Name = rootCaption;
}

TPrivilegeTreeFill::TNodeData TPrivilegeTreeFill::nodeData(const QTreeWidgetItem *item)
{
    // A null item, or one with no record stored, yields ID -1, the same id the root carries.
    if (!item)
        return {};
    return item->data(0, Qt::UserRole).value<TNodeData>();
}

QTreeWidgetItem *TPrivilegeTreeFill::addNode(QTreeWidgetItem *parent, const TNodeData &data)
{
    return tree_->addNode(parent, data.Name, QVariant::fromValue(data));
}

void TPrivilegeTreeFill::Execute()
{
    tree_->clear();
    QTreeWidgetItem *root = addNode(nullptr, root_);
    FillChildren(root, root_);
    tree_->setChecked(root, false);

    // Taken after the fill, because the list has to include the nodes just added.
    const QList<QTreeWidgetItem *> nodes = tree_->allNodes();
    QList<int> granted;
    QSqlQuery grants = conn_.run(SqlGrants, {{u"PARTY_ROLE_ID"_s, userId_}});
    while (grants.next())
        granted.append(grants.value(u"PRIVILEGE_ID"_s).toInt());
    grants.finish();
    // With privilege 11 under 10 and grants for both, 10 is skipped because it is in hasChildren_,
    // and 11 gets ticked. A grant whose id has no node changes nothing.
    for (int id : std::as_const(granted)) {
        // A group's own grant says nothing about which of its members are granted.
        if (hasChildren_.contains(id))
            continue;
        for (QTreeWidgetItem *node : nodes) {
            // The root is excluded because its -1 is a marker, not a privilege id.
            if (node != root && nodeData(node).ID == id) {
                tree_->setChecked(node, true);
                break;
            }
        }
    }
}

void TPrivilegeTreeFill::FillChildren(QTreeWidgetItem *node, const TNodeData &data)
{
    mv::ParentKeyTreeDesc desc;
    desc.table = tableName_;
    desc.keyColumn = keyField_;
    desc.parentColumn = parentField_;
    desc.nameColumn = nameField_;
    desc.keyKind = mv::TreeKeyKind::Integer;
    desc.orderBy = keyField_;
    const mv::ParentKeyTree tree = mv::ParentKeyTree::load(conn_, desc);

    // The root's children are the top-level privileges; any other node's, those below its id.
    const QList<int> *start = &tree.topLevel();
    // An id that the table does not hold adds nothing and leaves hasChildren_ as it was.
    if (data.ID != -1) {
        const int at = tree.indexOf(data.ID);
        if (at < 0)
            return;
        start = &tree.nodes()[at].children;
    }
    // The set describes just the branch loaded last.
    hasChildren_.clear();
    QHash<int, QTreeWidgetItem *> items;
    for (int i : std::as_const(*start))
        items.insert(i, node);
    // Maps a node's index to the tree item it hangs under. If node 0 is top-level with child 1,
    // items starts as 0 to the given node; visiting 0 adds its item and enters 1 under it. A
    // parent must therefore come before its children in nodes(), or they are skipped.
    for (int i = 0; i < tree.nodes().size(); ++i) {
        const mv::ParentKeyTree::Node &n = tree.nodes()[i];
        QTreeWidgetItem *parent = items.value(i);
        if (!parent)
            continue; // outside the branch asked for
        TNodeData child;
        child.ID = n.key.toInt();
        child.Name = n.name;
        QTreeWidgetItem *item = addNode(parent, child);
        if (!n.children.isEmpty())
            hasChildren_.insert(child.ID);
        for (int c : n.children)
            items.insert(c, item);
    }
}
bool PrivilegeHasChildren(mv::Connection &connection, int id)
{
    // One row is enough for the answer, so the result is not read further.
    QSqlQuery q = connection.run(SqlHasChildren, {{u"Parent_id"_s, id}});
    return q.next();
}
