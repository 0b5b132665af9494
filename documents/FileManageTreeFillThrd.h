#pragma once

#include "reference/CategoryTreeFill.h"

#include <QMetaType>
#include <QString>

namespace mv {
class Connection;
} // namespace mv

// What each node of a document folder or register category tree carries.
struct TFileManageNodeData {
    int ID = 0;
    QString Code;
    QString Name;
};

// Fills a tree view from a parent-key category table with integer ids (the document folders and
// the register categories). The root is no row: its id 0 is the parent of the first level. All
// the work is done by the constructor; the object is of no further use afterwards.
class TFileManageTreeFill : public TCategoryTreeFill<TFileManageTreeFill, TFileManageNodeData> {
public:
    TFileManageTreeFill(QTreeWidget *treeView, const TTreeFieldPack &fieldPack, const QString &tableName,
                        mv::Connection &connection);

    // The picture at an index of the document trees' image list (2 root, 5 folder, 6 open folder).
    static QIcon treeImage(int index);

    // The table as the data layer's tree loader reads it.
    static mv::ParentKeyTreeDesc treeDesc(const QString &tableName, const TTreeFieldPack &fieldPack);
};

Q_DECLARE_METATYPE(TFileManageNodeData)
