#include "ProductInfoTreeFillThrd.h"

#include "platform/db/DataSet.h"

#include <QApplication>
#include <QStyle>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

TProductInfoTreeFill::TProductInfoTreeFill(QTreeWidget *treeView, mv::Connection &connection,
                                           const QString &tableName, const TTreeFieldPack &fieldPack)
    : treeView_(treeView),
      tableName_(tableName),
      keyField_(fieldPack.KeyField),
      parentField_(fieldPack.ParentField),
      nameField_(fieldPack.NameField),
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
    QStyle *style = QApplication::style();
    switch (index) {
    case 12:
        return style->standardIcon(QStyle::SP_ComputerIcon);
    case 9:
        return style->standardIcon(QStyle::SP_DirOpenIcon);
    case 11:
        return style->standardIcon(QStyle::SP_DirClosedIcon);
    default:
        return style->standardIcon(QStyle::SP_FileIcon);
    }
}

void TProductInfoTreeFill::setNodeImages(QTreeWidgetItem *item, int image, int selectedImage)
{
    item->setData(0, ImageRole, image);
    item->setData(0, SelectedImageRole, selectedImage);
    QIcon icon;
    const QIcon normal = treeImage(image);
    const QIcon selected = treeImage(selectedImage);
    for (const QSize &size : normal.availableSizes())
        icon.addPixmap(normal.pixmap(size), QIcon::Normal);
    for (const QSize &size : selected.availableSizes())
        icon.addPixmap(selected.pixmap(size), QIcon::Selected);
    if (icon.isNull())
        icon = normal;
    item->setIcon(0, icon);
}

void TProductInfoTreeFill::FillTree()
{
    treeView_->clear();
    root_ = TNodeData{QString(), QString(), rootCaption_};
    auto *root = new QTreeWidgetItem(treeView_, QStringList{rootCaption_});
    setNodeData(root, root_);
    setNodeImages(root, fieldPack_.RootImage, fieldPack_.RootSelectedImage);
    FillChildren(root, root_);
}

void TProductInfoTreeFill::FillChildren(QTreeWidgetItem *node, const TNodeData &data)
{
    mv::DataSet query(conn_);
    if (data.KeyID.isEmpty()) {
        query.setSql(u"Select * from "_s + tableName_ + u" where "_s + parentField_ + u" IS NULL OR "_s + parentField_
                     + u" = ''"_s + u" order by "_s + nameField_);
    } else {
        query.setSql(u"Select * from "_s + tableName_ + u" where "_s + parentField_ + u" = :ParentKey"_s
                     + u" order by "_s + nameField_);
        query.setParam(u"ParentKey"_s, data.KeyID);
    }
    query.open();
    const bool underRoot = node->parent() == nullptr;
    for (query.first(); !query.eof(); query.next()) {
        const TNodeData child{query.value(keyField_).toString(), query.value(numberField_).toString(),
                              query.value(nameField_).toString()};
        auto *item = new QTreeWidgetItem(node, QStringList{child.Name});
        setNodeData(item, child);
        setNodeImages(item, fieldPack_.LeafImage, fieldPack_.LeafSelectedImage);
        if (!underRoot)
            setNodeImages(node, fieldPack_.ParentImage, fieldPack_.ParentSelectedImage);
        // An empty key would read the top level again below itself.
        if (!child.KeyID.isEmpty())
            FillChildren(item, child);
    }
}
