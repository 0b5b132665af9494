/*
 * Rebuilds a category tree view from a parent-key table: the view is cleared, a root made from the
 * field pack is added, and each row the loader returns becomes an item under its parent. Every
 * item carries its id and name as a TNodeData in Qt::UserRole, which the static accessors read and
 * write for other code as well.
 */
#include "FileManageTreeFillThrd.h"

#include "platform/widgets/Controls.h"
#include "platform/db/ParentKeyTree.h"

#include <QApplication>
#include <QStyle>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

TFileManageTreeFill::TFileManageTreeFill(QTreeWidget *treeView, const TTreeFieldPack &fieldPack,
                                         const QString &tableName, mv::Connection &connection)
    : treeView_(treeView), fieldPack_(fieldPack), tableName_(tableName), conn_(connection)
{
    FillTree();
}

TFileManageTreeFill::TNodeData TFileManageTreeFill::nodeData(const QTreeWidgetItem *item)
{
    // A null item yields default data, whose id 0 is also the root's.
    if (!item)
        return {};
    return item->data(0, Qt::UserRole).value<TNodeData>();
}

void TFileManageTreeFill::setNodeData(QTreeWidgetItem *item, const TNodeData &data)
{
    item->setData(0, Qt::UserRole, QVariant::fromValue(data));
}

QIcon TFileManageTreeFill::treeImage(int index)
{
    QStyle *style = QApplication::style();
    switch (index) {
    case 2:
        return style->standardIcon(QStyle::SP_DriveHDIcon);
    case 5:
        return style->standardIcon(QStyle::SP_DirClosedIcon);
    case 6:
        return style->standardIcon(QStyle::SP_DirOpenIcon);
    // An index without a case, such as 3, shows the file icon.
    default:
        return style->standardIcon(QStyle::SP_FileIcon);
    }
}

void TFileManageTreeFill::setNodeImages(QTreeWidgetItem *item, int image, int selectedImage)
{
    mv::setTreeNodeImages(item, image, selectedImage, &treeImage);
}

mv::ParentKeyTreeDesc TFileManageTreeFill::treeDesc(const QString &tableName, const TTreeFieldPack &fieldPack)
{
    mv::ParentKeyTreeDesc desc;
    desc.table = tableName;
    desc.keyColumn = fieldPack.KeyField;
    desc.parentColumn = fieldPack.ParentField;
    desc.nameColumn = fieldPack.NameField;
    desc.keyKind = mv::TreeKeyKind::Integer;
    desc.topParent = 0;
    return desc;
}

void TFileManageTreeFill::FillTree()
{
    treeView_->clear();
    const TNodeData rootData{0, QString(), fieldPack_.RootCaption};
    auto *root = new QTreeWidgetItem(treeView_, QStringList{fieldPack_.RootCaption});
    setNodeData(root, rootData);
    setNodeImages(root, fieldPack_.RootImage, fieldPack_.RootSelectedImage);

    // Children keep the order the rows come in; the loader stops where stored data loops.
    const mv::ParentKeyTree tree = mv::ParentKeyTree::load(conn_, treeDesc(tableName_, fieldPack_));
    QList<QTreeWidgetItem *> items;
    items.reserve(tree.nodes().size());
    for (const mv::ParentKeyTree::Node &n : tree.nodes()) {
        // The parent index counts into items, so a parent must come before its children and each
        // row must append exactly one item. With row A at index 0 (parent index -1) and row B
        // (parent index 0), A goes under the root and B under items[0], which is A.
        QTreeWidgetItem *parent = n.parentIndex < 0 ? root : items[n.parentIndex];
        const TNodeData child{n.key.toInt(), QString(), n.name};
        // A row with the root's id would hold every first-level category below itself: it is
        // its own ancestor, shown once and not descended into.
        if (child.ID == 0)
            WriteLog(tableName_ + u": 类别 0 是其自身的上级，已停止装入其下级"_s);
        auto *item = new QTreeWidgetItem(parent, QStringList{child.Name});
        setNodeData(item, child);
        setNodeImages(item, fieldPack_.LeafImage, fieldPack_.LeafSelectedImage);
        // A category starts with the leaf pictures and switches when a child arrives; the root
        // keeps its own.
        if (n.parentIndex >= 0)
            setNodeImages(parent, fieldPack_.ParentImage, fieldPack_.ParentSelectedImage);
        items.append(item);
    }
}
