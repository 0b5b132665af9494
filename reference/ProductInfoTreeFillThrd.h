#pragma once

#include "app/Sys_Functions.h"
#include "platform/widgets/Controls.h"
#include "platform/db/ParentKeyTree.h"

#include <QIcon>
#include <QMetaType>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace mv {
class Connection;
} // namespace mv

// Fills a tree view from a parent-key category table with text keys (the product category
// trees), read in one statement by the tree loader. All the work is done by the constructor; the object is of no further use afterwards.
class TProductInfoTreeFill {
public:
    // What each node carries (held by the node in Qt::UserRole).
    struct TNodeData {
        QString KeyID;  // empty for the root
        QString Number; // the category's code
        QString Name;   // the category's name; the root's caption for the root
    };

    // Roles of the image indexes a node shows (normal, selected).
    static constexpr int ImageRole = mv::TreeImageRole;
    static constexpr int SelectedImageRole = mv::TreeSelectedImageRole;

    TProductInfoTreeFill(QTreeWidget *treeView, mv::Connection &connection, const QString &tableName,
                         const TTreeFieldPack &fieldPack);

    static TNodeData nodeData(const QTreeWidgetItem *item);
    static void setNodeData(QTreeWidgetItem *item, const TNodeData &data);
    // Shows the pictures of the window's image list at these indexes.
    static void setNodeImages(QTreeWidgetItem *item, int image, int selectedImage);
    // The picture of an index of the catalogue trees' image list (12 root, 9 category with
    // sub-categories, 11 category without).
    static QIcon treeImage(int index);
    // The category table as the tree loader reads it: text keys, siblings by name.
    static mv::ParentKeyTreeDesc treeDesc(const QString &tableName, const TTreeFieldPack &fieldPack);

private:
    void FillTree();

    QTreeWidget *treeView_;
    QString tableName_;
    QString numberField_;
    QString rootCaption_;
    mv::Connection &conn_;
    TTreeFieldPack fieldPack_;
    TNodeData root_;
};

Q_DECLARE_METATYPE(TProductInfoTreeFill::TNodeData)
