#pragma once

#include "PrivilegeTreeFillThrd.h"

#include <QString>

namespace mv {
class CheckTree;
class Connection;
} // namespace mv

// Keeps what the user editor's privilege tree is loaded from (tree, table, columns, root caption,
// user) and loads it on request.
class TPrivilegeTreeUtils {
public:
    using TNodeData = TPrivilegeTreeFill::TNodeData;

    TPrivilegeTreeUtils(mv::CheckTree *tree, const QString &rootCaption, const QString &nameField,
                        const QString &parentField, const QString &keyField, int userId, const QString &tableName,
                        mv::Connection &connection);

    // Rebuilds the tree; when it returns, the tree is complete and shows the user's grants.
    void FillTree();

    mv::CheckTree *tree() const { return tree_; }
    int userId() const { return userId_; }

private:
    mv::CheckTree *tree_;
    QString rootCaption_;
    QString nameField_;
    QString parentField_;
    QString keyField_;
    int userId_;
    QString tableName_;
    mv::Connection &conn_;
};
