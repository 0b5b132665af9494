#pragma once

#include "platform/widgets/ErrorReport.h"

#include "ProductInfoTreeFillThrd.h"
#include "platform/db/CategoryTreeStore.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"

#include <QString>
#include <stdexcept>

class QTreeWidget;
class QWidget;
class QTreeWidgetItem;

// Raised when the root of a product category tree is to be deleted.
class TProductTreeError : public mv::UserError {
public:
    using mv::UserError::UserError;
};

// The operations on a product category tree (raw-material or finished-product categories): loads
// the tree view, adds a category beside or under a node, renames one, and deletes one with every
// category and item below it, written through the tree's store and followed in the view. Shows
// no message; statements the database refuses go to the log.
class TProductInfoTreeUtils {
public:
    using TNodeData = TProductInfoTreeFill::TNodeData;

    TProductInfoTreeUtils(QTreeWidget *treeView, mv::Connection &connection, const QString &tableName,
                          const TTreeFieldPack &fieldPack, const TChildTablePack &childPack);

    // Clears the tree view and fills it again.
    void LoadTree();
    // A new category beside `node` (absent: the selected node); true when it was stored.
    bool AddNode(const QString &name, const QString &code, QTreeWidgetItem *node = nullptr);
    // A new category under `node` (absent: the selected node); true when it was stored.
    bool AddChildNode(const QString &name, const QString &code, QTreeWidgetItem *node = nullptr);
    // New name and code of a category; true when the row was updated.
    bool ModifyNode(QTreeWidgetItem *node, const QString &name, const QString &code);
    // Deletes the category of `node` with every category below it and all their items, in one
    // transaction; true when done and the branch is gone from the tree. The root is refused
    // with TProductTreeError.
    bool DeleteNode(QTreeWidgetItem *node);
    // Whether the last failed DeleteNode was refused because a row is still referenced.
    bool LastDeleteReferenced() const { return lastDeleteReferenced_; }

    int GetNextSequence(const QString &fieldName, const QString &tableName);
    // Runs one statement; false (and a log line) when the database refuses it.
    bool ExecuteSQL(const QString &statement, const mv::SqlParams &params = {});

    QTreeWidget *treeView() const { return treeView_; }
    QTreeWidgetItem *rootNode() const;

private:
    enum class Placement { Beside, Under };
    bool addCategory(const QString &name, const QString &code, QTreeWidgetItem *node, Placement placement);
    // The store's statement run last, with its values, to the log.
    void logStatement();

    QTreeWidget *treeView_;
    mv::Connection &conn_;
    QString tableName_;
    TTreeFieldPack fieldPack_;
    mv::CategoryTreeStore store_;
    bool lastDeleteReferenced_ = false;
};

// The packs of the two product category trees (the browsers, the product pickers and the stock
// pickers describe their trees with these; the stock pickers give their own child table).
TTreeFieldPack ProductSortFieldPack();
TTreeFieldPack ChengPinSortFieldPack();
TChildTablePack ProductInfoChildPack();
TChildTablePack ChengPinInfoChildPack();

// What a catalogue window (browser or picker) knows of its catalogue: its tree, its item table and
// the statements that list the items of the root and of a branch.
struct TProductCatalogDesc {
    QString sortTable;
    TTreeFieldPack fieldPack;
    TChildTablePack childPack;
    QString itemTable;
    QString itemKeyField;
    QString dataSetName;
    QString allItemsSql;    // the list of the root
    QString branchItemsSql; // the list of a category: "%1" takes the key list
    QList<mv::FieldDef> fieldLabels;
};
TProductCatalogDesc ProductInfoCatalog();
TProductCatalogDesc ChengPinInfoCatalog();

// What the catalogue windows (browsers and pickers) do alike with their category tree.

// The tree view: no header, read-only, single selection, the selection still shown when the
// view loses the focus, a context menu asked of the window.
QTreeWidget *NewCatalogTreeView(QWidget *parent);
// Loads the tree and selects the root, or its first top-level category when it has one,
// without signalling: the caller lists the selection.
void LoadCatalogTree(TProductInfoTreeUtils &utils);
// The node's key and the keys of every node below it, quoted and joined by ",".
QString CatalogKeyList(QTreeWidgetItem *node);
// Appends the keys below a node: each child after all of its own descendants.
void CollectCatalogSubKeys(QTreeWidgetItem *node, QStringList &keys);
