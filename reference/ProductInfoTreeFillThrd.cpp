/*
 * Supplies the product-specific parts of the shared category tree fill: the table description, the
 * data put on each node and the pictures. The constructor passes the description and the node data
 * to fillTree, which does the loading.
 */
#include "ProductInfoTreeFillThrd.h"

#include <QApplication>
#include <QStyle>

using namespace Qt::StringLiterals;

TProductInfoTreeFill::TProductInfoTreeFill(QTreeWidget *treeView, mv::Connection &connection,
                                           const QString &tableName, const TTreeFieldPack &fieldPack)
{
    const QString numberField = fieldPack.NumberField;
    // The root gets an empty key; addCategory in TProductInfoTreeUtils relies on this to give
    // top-level categories a NULL parent.
    fillTree(treeView, connection, treeDesc(tableName, fieldPack), fieldPack,
             TNodeData{QString(), QString(), fieldPack.RootCaption}, [&](const mv::ParentKeyTree::Node &n) {
                 return TNodeData{n.key.toString(), n.value(numberField).toString(), n.name};
             });
}

QIcon TProductInfoTreeFill::treeImage(int index)
{
    // Made once: a tree of thousands of nodes asked the style for each of them.
    struct Icons {
        QIcon root, open, closed, leaf;
    };
    // Built on the first call from the application's style, so a later change of style does not
    // reach these icons.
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

mv::ParentKeyTreeDesc TProductInfoTreeFill::treeDesc(const QString &tableName, const TTreeFieldPack &fieldPack)
{
    mv::ParentKeyTreeDesc desc = columnsDesc(tableName, fieldPack, mv::TreeKeyKind::Text);
    desc.orderBy = fieldPack.NameField;
    return desc;
}
