#pragma once

#include "FileManageTreeFillThrd.h"
#include "platform/db/CategoryTreeStore.h"
#include "platform/db/Connection.h"

#include <QString>
#include <stdexcept>

class QTreeWidget;
class QTreeWidgetItem;

// Raised when the root of a category tree is to be deleted.
class TFileManageTreeError : public std::runtime_error {
public:
    explicit TFileManageTreeError(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

// The operations on an integer-keyed category tree (document folders, certificate and standard
// categories): adds a category beside or under a node, renames one, and deletes one with every
// category and item below it, writing each change at once through the tree's store and updating
// the tree view with it.
// Shows no message: a statement the database refuses goes to the log.
class TFileManageTreeUtils {
public:
    using TNodeData = TFileManageTreeFill::TNodeData;

    TFileManageTreeUtils(QTreeWidget *treeView, const TChildTablePack &childPack, const TTreeFieldPack &fieldPack,
                         const QString &tableName, mv::Connection &connection);

    // Clears the tree view and loads it again.
    void FillTree();
    // A new category beside / under `node` (absent: the selected node, else the root), selected
    // and with its label being edited; the new node, or null when it could not be stored.
    QTreeWidgetItem *AddSiblingNode(const QString &name, const QString &code, QTreeWidgetItem *node = nullptr);
    QTreeWidgetItem *AddChildNode(const QString &name, const QString &code, QTreeWidgetItem *node = nullptr);
    // Stores a new name and code; the node follows only when the row was updated.
    bool RenameNode(QTreeWidgetItem *node, const QString &name, const QString &code);
    // Deletes the category with all its descendants and their items, all or nothing; true when
    // done and the branch left the view. The root is refused with TFileManageTreeError.
    bool DeleteNode(QTreeWidgetItem *node);
    // The largest category id shown in the tree (0 with the root alone).
    int MaxNodeId() const;
    // Runs one change statement; false (and the statement in the log) when it fails.
    bool ExecSql(const QString &statement, const mv::SqlParams &params = {});

    QTreeWidget *treeView() const { return treeView_; }
    QTreeWidgetItem *rootNode() const;

private:
    enum class Placement { Beside, Under };
    QTreeWidgetItem *addNode(const QString &name, const QString &code, QTreeWidgetItem *node, Placement placement);
    // The store's statement run last, with its values, to the log.
    void logStatement();

    QTreeWidget *treeView_;
    mv::Connection &conn_;
    QString tableName_;
    TTreeFieldPack fieldPack_;
    mv::CategoryTreeStore store_;
};

// The columns and images shared by the three category trees (ID, ParentID, Name, Code).
TTreeFieldPack CategoryTreeFieldPack(const QString &rootCaption);

// The tree as a window first shows it: loaded, expanded whole, the root selected and then its
// first child when it has one (each selection reaching the window's handler).
void LoadCategoryTree(TFileManageTreeUtils &utils);

// Selects every node whose id is `id` (the last one stays selected) and returns the last such
// node, or null when none; 0 is the root.
QTreeWidgetItem *SelectNodeById(QTreeWidget *treeView, int id);
