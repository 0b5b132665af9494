#pragma once

#include "app/Sys_Functions.h"
#include "platform/db/ParentKeyTree.h"
#include "platform/widgets/Controls.h"

#include <QIcon>
#include <QTreeWidget>
#include <QVariant>

// What the category tree fills have alike. A node holds its data (a Node, in Qt::UserRole) and
// the indexes of its pictures; the tree is a root captioned by the field pack with the rows of a
// parent-key category table below it, read in one statement by the tree loader. `Fill` names
// the pictures of its image list with a static `QIcon treeImage(int index)`.
template <class Fill, class Node>
class TCategoryTreeFill {
public:
    using TNodeData = Node;

    // Roles of the image indexes a node shows (normal, selected).
    static constexpr int ImageRole = mv::TreeImageRole;
    static constexpr int SelectedImageRole = mv::TreeSelectedImageRole;

    static TNodeData nodeData(const QTreeWidgetItem *item)
    {
        if (!item)
            return {};
        return item->data(0, Qt::UserRole).template value<TNodeData>();
    }

    static void setNodeData(QTreeWidgetItem *item, const TNodeData &data)
    {
        item->setData(0, Qt::UserRole, QVariant::fromValue(data));
    }

    // Shows the pictures of the image list at these indexes.
    static void setNodeImages(QTreeWidgetItem *item, int image, int selectedImage)
    {
        mv::setTreeNodeImages(item, image, selectedImage, &Fill::treeImage);
    }

protected:
    // The table's key, parent and name columns as the field pack names them.
    static mv::ParentKeyTreeDesc columnsDesc(const QString &tableName, const TTreeFieldPack &fieldPack,
                                             mv::TreeKeyKind keyKind)
    {
        mv::ParentKeyTreeDesc desc;
        desc.table = tableName;
        desc.keyColumn = fieldPack.KeyField;
        desc.parentColumn = fieldPack.ParentField;
        desc.nameColumn = fieldPack.NameField;
        desc.keyKind = keyKind;
        return desc;
    }

    // Empties the view and fills it: the root holding `rootData`, then a node for each row, its
    // data made by `makeNode`, children in the order the rows come. The loader stops where
    // stored data loops.
    template <class MakeNode>
    static void fillTree(QTreeWidget *treeView, mv::Connection &connection, const mv::ParentKeyTreeDesc &desc,
                         const TTreeFieldPack &fieldPack, const TNodeData &rootData, MakeNode makeNode)
    {
        treeView->clear();
        auto *root = new QTreeWidgetItem(treeView, QStringList{fieldPack.RootCaption});
        setNodeData(root, rootData);
        setNodeImages(root, fieldPack.RootImage, fieldPack.RootSelectedImage);

        const mv::ParentKeyTree tree = mv::ParentKeyTree::load(connection, desc);
        QList<QTreeWidgetItem *> items;
        items.reserve(tree.nodes().size());
        for (const mv::ParentKeyTree::Node &n : tree.nodes()) {
            QTreeWidgetItem *parent = n.parentIndex < 0 ? root : items[n.parentIndex];
            const TNodeData child = makeNode(n);
            auto *item = new QTreeWidgetItem(parent, QStringList{child.Name});
            setNodeData(item, child);
            setNodeImages(item, fieldPack.LeafImage, fieldPack.LeafSelectedImage);
            if (n.parentIndex >= 0)
                setNodeImages(parent, fieldPack.ParentImage, fieldPack.ParentSelectedImage);
            items.append(item);
        }
    }
};
