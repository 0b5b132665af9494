#pragma once

#include "CategoryTreeFill.h"

#include <QMetaType>
#include <QString>

namespace mv {
class Connection;
} // namespace mv

// What each node of a product category tree carries.
struct TProductInfoNodeData {
    QString KeyID;  // empty for the root
    QString Number; // the category's code
    QString Name;   // the category's name; the root's caption for the root
};

// Fills a tree view from a parent-key category table with text keys (the product category
// trees), siblings by name. All the work is done by the constructor; the object is of no further
// use afterwards.
class TProductInfoTreeFill : public TCategoryTreeFill<TProductInfoTreeFill, TProductInfoNodeData> {
public:
    TProductInfoTreeFill(QTreeWidget *treeView, mv::Connection &connection, const QString &tableName,
                         const TTreeFieldPack &fieldPack);

    // The picture of an index of the catalogue trees' image list (12 root, 9 category with
    // sub-categories, 11 category without).
    static QIcon treeImage(int index);
    // The category table as the tree loader reads it: text keys, siblings by name.
    static mv::ParentKeyTreeDesc treeDesc(const QString &tableName, const TTreeFieldPack &fieldPack);
};

Q_DECLARE_METATYPE(TProductInfoNodeData)
