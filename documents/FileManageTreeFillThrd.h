#pragma once

#include "app/Sys_Functions.h"
#include "platform/widgets/Controls.h"

#include <QIcon>
#include <QMetaType>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace mv {
class Connection;
struct ParentKeyTreeDesc;
} // namespace mv

// Fills a tree view from a parent-key category table with integer ids (the document folders and
// the register categories). The root is no row: its id 0 is the parent of the first level. All
// the work is done by the constructor; the object is of no further use afterwards.
class TFileManageTreeFill {
public:
    // What each node carries (held by the node in Qt::UserRole).
    struct TNodeData {
        int ID = 0;
        QString Code;
        QString Name;
    };

    // Roles of the image indexes a node shows (normal, selected).
    static constexpr int ImageRole = mv::TreeImageRole;
    static constexpr int SelectedImageRole = mv::TreeSelectedImageRole;

    TFileManageTreeFill(QTreeWidget *treeView, const TTreeFieldPack &fieldPack, const QString &tableName,
                        mv::Connection &connection);

    static TNodeData nodeData(const QTreeWidgetItem *item);
    static void setNodeData(QTreeWidgetItem *item, const TNodeData &data);
    static void setNodeImages(QTreeWidgetItem *item, int image, int selectedImage);
    // The picture at an index of the document trees' image list (2 root, 5 folder, 6 open folder).
    static QIcon treeImage(int index);

    // The table as the data layer's tree loader reads it.
    static mv::ParentKeyTreeDesc treeDesc(const QString &tableName, const TTreeFieldPack &fieldPack);

private:
    void FillTree();

    QTreeWidget *treeView_;
    TTreeFieldPack fieldPack_;
    QString tableName_;
    mv::Connection &conn_;
};

Q_DECLARE_METATYPE(TFileManageTreeFill::TNodeData)
