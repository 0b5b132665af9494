#include "FileManageTreeFillThrd.h"

#include "platform/db/DataSet.h"

#include <QApplication>
#include <QHash>
#include <QSet>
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
    default:
        return style->standardIcon(QStyle::SP_FileIcon);
    }
}

void TFileManageTreeFill::setNodeImages(QTreeWidgetItem *item, int image, int selectedImage)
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

void TFileManageTreeFill::FillTree()
{
    treeView_->clear();
    const TNodeData rootData{0, QString(), fieldPack_.RootCaption};
    auto *root = new QTreeWidgetItem(treeView_, QStringList{fieldPack_.RootCaption});
    setNodeData(root, rootData);
    setNodeImages(root, fieldPack_.RootImage, fieldPack_.RootSelectedImage);

    // One read of the table; the children of each parent keep the order the rows came in.
    mv::DataSet rows(conn_);
    rows.setSql(u"select "_s + fieldPack_.KeyField + u", "_s + fieldPack_.ParentField + u", "_s + fieldPack_.NameField
                + u" from "_s + tableName_);
    rows.open();
    QHash<int, QList<TNodeData>> children;
    for (rows.first(); !rows.eof(); rows.next()) {
        const TNodeData child{rows.value(fieldPack_.KeyField).toInt(), QString(),
                              rows.value(fieldPack_.NameField).toString()};
        children[rows.value(fieldPack_.ParentField).toInt()].append(child);
    }
    rows.close();

    // Depth first from the root. A row met again (its own ancestor) is left out and logged, so
    // that damaged data cannot make the load run forever.
    QSet<int> seen{0};
    struct Pending {
        QTreeWidgetItem *node;
        int id;
    };
    QList<Pending> stack{{root, 0}};
    while (!stack.isEmpty()) {
        const Pending at = stack.takeLast();
        const QList<TNodeData> kids = children.value(at.id);
        QList<Pending> below;
        for (const TNodeData &child : kids) {
            if (seen.contains(child.ID)) {
                WriteLog(tableName_ + u": 类别 "_s + QString::number(child.ID) + u" 是其自身的上级，已停止装入"_s);
                continue;
            }
            seen.insert(child.ID);
            auto *item = new QTreeWidgetItem(at.node, QStringList{child.Name});
            setNodeData(item, child);
            setNodeImages(item, fieldPack_.LeafImage, fieldPack_.LeafSelectedImage);
            if (at.node != root)
                setNodeImages(at.node, fieldPack_.ParentImage, fieldPack_.ParentSelectedImage);
            below.append({item, child.ID});
        }
        // Reversed onto the stack, so the first child's branch is walked first.
        for (auto it = below.crbegin(); it != below.crend(); ++it)
            stack.append(*it);
    }
}
