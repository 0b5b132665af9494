#include "PrivilegeTreeFillThrd.h"

#include "platform/db/Connection.h"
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

    const QList<QTreeWidgetItem *> nodes = tree_->allNodes();
    // All rows first: the checks below run queries of their own on the same connection.
    QList<int> granted;
    QSqlQuery grants = conn_.run(SqlGrants, {{u"PARTY_ROLE_ID"_s, userId_}});
    while (grants.next())
        granted.append(grants.value(u"PRIVILEGE_ID"_s).toInt());
    grants.finish();
    for (int id : std::as_const(granted)) {
        // A group's own grant says nothing about which of its members are granted.
        if (PrivilegeHasChildren(conn_, id))
            continue;
        for (QTreeWidgetItem *node : nodes) {
            if (node != root && nodeData(node).ID == id) {
                tree_->setChecked(node, true);
                break;
            }
        }
    }
}

void TPrivilegeTreeFill::FillChildren(QTreeWidgetItem *node, const TNodeData &data)
{
    QString sql = u"Select * from "_s + tableName_ + u" where "_s + parentField_;
    if (data.ID == -1)
        sql += u" IS NULL ORDER BY "_s + keyField_;
    else
        sql += u" ="_s + QString::number(data.ID) + u" ORDER BY "_s + keyField_;

    // Read all rows first: the recursion runs further queries on the same connection.
    QList<TNodeData> children;
    QSqlQuery q = conn_.run(sql);
    while (q.next()) {
        TNodeData child;
        child.ID = q.value(keyField_).toInt();
        child.Name = q.value(nameField_).toString();
        children.append(child);
    }
    q.finish();
    for (const TNodeData &child : std::as_const(children))
        FillChildren(addNode(node, child), child);
}

bool PrivilegeHasChildren(mv::Connection &connection, int id)
{
    QSqlQuery q = connection.run(SqlHasChildren, {{u"Parent_id"_s, id}});
    return q.next();
}
