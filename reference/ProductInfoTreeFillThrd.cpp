#include "ProductInfoTreeFillThrd.h"
#include "platform/widgets/Controls.h"


#include <QApplication>
#include <QStyle>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

TProductInfoTreeFill::TProductInfoTreeFill(QTreeWidget *treeView, mv::Connection &connection,
                                           const QString &tableName, const TTreeFieldPack &fieldPack)
    : treeView_(treeView),
      tableName_(tableName),
      numberField_(fieldPack.NumberField),
      rootCaption_(fieldPack.RootCaption),
      conn_(connection),
      fieldPack_(fieldPack)
{
    FillTree();
}

TProductInfoTreeFill::TNodeData TProductInfoTreeFill::nodeData(const QTreeWidgetItem *item)
{
    if (!item)
        return {};
    return item->data(0, Qt::UserRole).value<TNodeData>();
}

void TProductInfoTreeFill::setNodeData(QTreeWidgetItem *item, const TNodeData &data)
{
    item->setData(0, Qt::UserRole, QVariant::fromValue(data));
}

QIcon TProductInfoTreeFill::treeImage(int index)
{
    // Made once: a tree of thousands of nodes asked the style for each of them.
    struct Icons {
        QIcon root, open, closed, leaf;
    };
    static const Icons icons = [] {
        QStyle *style = QApplication::style();
        return Icons{style->standardIcon(QStyle::SP_ComputerIcon), style->standardIcon(QStyle::SP_DirOpenIcon),
                     style->standardIcon(QStyle::SP_DirClosedIcon), style->standardIcon(QStyle::SP_FileIcon)};
    }();
    switch (index) {
    case 12:
        return icons.root;
    case 9:
        return icons.open;
    case 11:
        return icons.closed;
    default:
        return icons.leaf;
    }
}

void TProductInfoTreeFill::setNodeImages(QTreeWidgetItem *item, int image, int selectedImage)
{
    mv::setTreeNodeImages(item, image, selectedImage, &treeImage);
}

mv::ParentKeyTreeDesc TProductInfoTreeFill::treeDesc(const QString &tableName, const TTreeFieldPack &fieldPack)
{
    mv::ParentKeyTreeDesc desc;
    desc.table = tableName;
    desc.keyColumn = fieldPack.KeyField;
    desc.parentColumn = fieldPack.ParentField;
    desc.nameColumn = fieldPack.NameField;
    desc.keyKind = mv::TreeKeyKind::Text;
    desc.orderBy = fieldPack.NameField;
    return desc;
}

void TProductInfoTreeFill::FillTree()
{
    treeView_->clear();
    root_ = TNodeData{QString(), QString(), rootCaption_};
    auto *root = new QTreeWidgetItem(treeView_, QStringList{rootCaption_});
    setNodeData(root, root_);
    setNodeImages(root, fieldPack_.RootImage, fieldPack_.RootSelectedImage);

    const mv::ParentKeyTree tree = mv::ParentKeyTree::load(conn_, treeDesc(tableName_, fieldPack_));
    QList<QTreeWidgetItem *> items;
    items.reserve(tree.nodes().size());
    for (const mv::ParentKeyTree::Node &n : tree.nodes()) {
        QTreeWidgetItem *parent = n.parentIndex < 0 ? root : items[n.parentIndex];
        const TNodeData child{n.key.toString(), n.value(numberField_).toString(), n.name};
        auto *item = new QTreeWidgetItem(parent, QStringList{child.Name});
        setNodeData(item, child);
        setNodeImages(item, fieldPack_.LeafImage, fieldPack_.LeafSelectedImage);
        if (n.parentIndex >= 0)
            setNodeImages(parent, fieldPack_.ParentImage, fieldPack_.ParentSelectedImage);
        items.append(item);
    }
}
