/*
 * Loads an integer-keyed category table into a tree view and supplies the icons and table
 * description for it. The constructor hands the base class the root's data and a function that
 * turns each loaded row into node data. That data carries the id and name, while the code stays
 * null because it is not read here.
 */
#include "FileManageTreeFillThrd.h"

#include <QApplication>
#include <QStyle>

using namespace Qt::StringLiterals;

TFileManageTreeFill::TFileManageTreeFill(QTreeWidget *treeView, const TTreeFieldPack &fieldPack,
                                         const QString &tableName, mv::Connection &connection)
{
    fillTree(treeView, connection, treeDesc(tableName, fieldPack), fieldPack,
             TNodeData{0, QString(), fieldPack.RootCaption}, [&](const mv::ParentKeyTree::Node &n) {
                 const TNodeData child{n.key.toInt(), QString(), n.name};
                 // A row with the root's id would hold every first-level category below itself: it
                 // is its own ancestor, shown once and not descended into.
                 if (child.ID == 0)
                     WriteLog(tableName + u": 类别 0 是其自身的上级，已停止装入其下级"_s);
                 return child;
             });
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

mv::ParentKeyTreeDesc TFileManageTreeFill::treeDesc(const QString &tableName, const TTreeFieldPack &fieldPack)
{
    mv::ParentKeyTreeDesc desc = columnsDesc(tableName, fieldPack, mv::TreeKeyKind::Integer);
    // Rows whose parent is 0 form the first level: ID 4 with ParentID 0 sits directly under the
    // root, ID 9 with ParentID 4 below that.
    desc.topParent = 0;
    return desc;
}
