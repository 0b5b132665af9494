/*
 * Keeps a category tree view and its table in step. Each change goes to the store first and
 * touches the view only when the store raised no database error, so a refused change leaves the
 * nodes as they were. Node data set by the fill carries the ids that later adds, renames and
 * deletes use, so FillTree has to come first. Refused statements are logged and reported by a null
 * or false result.
 */
#include "FileManageTreeUtils.h"


#include <QSignalBlocker>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// A category without a code is stored with the empty code, never null.
QString storedCode(const QString &code)
{
    return code.isNull() ? u""_s : code;
}

// The statement with its values, as it goes to the log.
QString describe(const QString &statement, const mv::SqlParams &params)
{
    // Values follow the statement in brackets: a parameter ID of 7 and a Name of abc are written
    // as [:ID=7, :Name=abc].
    QStringList values;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        values << u':' + it.key() + u'=' + it.value().toString();
    return values.isEmpty() ? statement : statement + u" ["_s + values.join(u", "_s) + u']';
}

mv::CategoryTreeTable categoryTable(const QString &tableName, const TTreeFieldPack &fieldPack,
                                    const TChildTablePack &childPack)
{
    return {TFileManageTreeFill::treeDesc(tableName, fieldPack), fieldPack.NumberField, u"ID"_s, childPack.ChildTable,
            childPack.ChildKeyField};
}

} // namespace

TFileManageTreeUtils::TFileManageTreeUtils(QTreeWidget *treeView, const TChildTablePack &childPack,
                                           const TTreeFieldPack &fieldPack, const QString &tableName,
                                           mv::Connection &connection)
    : treeView_(treeView),
      conn_(connection),
      tableName_(tableName),
      fieldPack_(fieldPack),
      store_(connection, categoryTable(tableName, fieldPack, childPack))
{
}

QTreeWidgetItem *TFileManageTreeUtils::rootNode() const
{
    // Null while the view is empty, which is how addNode finds that there is nothing to add to.
    return treeView_->topLevelItemCount() > 0 ? treeView_->topLevelItem(0) : nullptr;
}

void TFileManageTreeUtils::FillTree()
{
    TFileManageTreeFill(treeView_, fieldPack_, tableName_, conn_);
    // Labels are edited by the program only (the windows start it); the root is no category.
    for (QTreeWidgetItemIterator it(treeView_); *it; ++it) {
        if ((*it)->parent())
            (*it)->setFlags((*it)->flags() | Qt::ItemIsEditable);
    }
}

int TFileManageTreeUtils::MaxNodeId() const
{
    // Ids 0, 4 and 9 in the view give 9. Rows the view does not show are not counted, so addNode
    // does not draw its new id from here.
    int top = 0;
    for (QTreeWidgetItemIterator it(treeView_); *it; ++it)
        top = std::max(top, TFileManageTreeFill::nodeData(*it).ID);
    return top;
}

void TFileManageTreeUtils::logStatement()
{
    WriteLog(describe(store_.lastSql(), store_.lastParams()));
}

bool TFileManageTreeUtils::ExecSql(const QString &statement, const mv::SqlParams &params)
{
    try {
        // Only database errors become a false result; anything else thrown goes on to the caller.
        conn_.exec(statement, params);
    } catch (const mv::DbError &) {
        WriteLog(describe(statement, params));
        return false;
    }
    return true;
}

QTreeWidgetItem *TFileManageTreeUtils::AddSiblingNode(const QString &name, const QString &code, QTreeWidgetItem *node)
{
    return addNode(name, code, node, Placement::Beside);
}

QTreeWidgetItem *TFileManageTreeUtils::AddChildNode(const QString &name, const QString &code, QTreeWidgetItem *node)
{
    return addNode(name, code, node, Placement::Under);
}

QTreeWidgetItem *TFileManageTreeUtils::addNode(const QString &name, const QString &code, QTreeWidgetItem *node,
                                               Placement placement)
{
    if (!node)
        node = treeView_->currentItem();
    if (!node)
        node = rootNode();
    if (!node)
        return nullptr;
    // The root can have no sibling, so both placements on it make a first-level category with
    // parent 0. For node 7 under node 3, Beside stores parent 3 and Under stores parent 7.
    const bool onRoot = !node->parent();
    int parentId = 0;
    if (!onRoot)
        parentId = placement == Placement::Beside ? TFileManageTreeFill::nodeData(node->parent()).ID
                                                  : TFileManageTreeFill::nodeData(node).ID;

    // The id is taken from the table inside the insert's transaction, so that rows the view
    // does not show and categories another user added meanwhile never clash with it.
    TNodeData data{0, QString(), name};
    try {
        data.ID = store_.addNumbered(parentId, name, storedCode(code));
    } catch (const mv::DbError &) {
        logStatement();
        return nullptr;
    }

    // The same choice as for parentId, now for the view: the new item must hang under the node
    // whose id was stored as its parent.
    QTreeWidgetItem *parentNode = placement == Placement::Beside && !onRoot ? node->parent() : node;
    auto *item = new QTreeWidgetItem(parentNode, QStringList{name});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // The data has to be on the item before setCurrentItem below, because a selection handler may
    // read the node's id at once.
    TFileManageTreeFill::setNodeData(item, data);
    TFileManageTreeFill::setNodeImages(item, fieldPack_.LeafImage, fieldPack_.LeafSelectedImage);
    // A node that gains a child takes the parent images; the root, which has no parent, keeps its
    // own.
    if (parentNode->parent())
        TFileManageTreeFill::setNodeImages(parentNode, fieldPack_.ParentImage, fieldPack_.ParentSelectedImage);
    parentNode->setExpanded(true);
    treeView_->setCurrentItem(item);
    treeView_->scrollToItem(item);
    // Opening the editor works only because the item was made editable above. The row already
    // exists under the given name, so giving up the edit still leaves a stored category.
    treeView_->editItem(item, 0);
    return item;
}

bool TFileManageTreeUtils::RenameNode(QTreeWidgetItem *node, const QString &name, const QString &code)
{
    if (!node || !node->parent())
        return false; // the root is no row of the table
    // A copy is changed, and it is written back only after the store has accepted the new name.
    TNodeData data = TFileManageTreeFill::nodeData(node);
    try {
        store_.rename(data.ID, name, storedCode(code));
    } catch (const mv::DbError &) {
        logStatement();
        return false;
    }
    data.Name = name;
    data.Code = code;
    TFileManageTreeFill::setNodeData(node, data);
    node->setText(0, name);
    return true;
}

bool TFileManageTreeUtils::DeleteNode(QTreeWidgetItem *node)
{
    if (!node)
        return false;
    // Checked before the store is called: the root's id is 0, the parent value of all first-level
    // rows.
    if (node == rootNode())
        throw TFileManageTreeError(u"禁止删除根节点！"_s);
    // The category goes with every descendant and item, or nothing of it goes.
    try {
        store_.deleteBranch(TFileManageTreeFill::nodeData(node).ID);
    } catch (const mv::DbError &) {
        logStatement();
        return false;
    }
    // Deleting the item takes it out of the view along with its child items, matching the branch
    // deleted from the table. Pointers to any of them are invalid afterwards.
    delete node;
    return true;
}

TTreeFieldPack CategoryTreeFieldPack(const QString &rootCaption)
{
    TTreeFieldPack pack;
    pack.KeyField = u"ID"_s;
    pack.ParentField = u"ParentID"_s;
    pack.NameField = u"Name"_s;
    pack.NumberField = u"Code"_s;
    pack.RootCaption = rootCaption;
    // These are indexes for TFileManageTreeFill::treeImage: 2 draws the root, 5 a closed folder
    // and 6 an open one. Leaves share the folder images, so an empty category still looks like a
    // folder.
    pack.RootImage = 2;
    pack.RootSelectedImage = 2;
    pack.ParentImage = 5;
    pack.ParentSelectedImage = 6;
    pack.LeafImage = 5;
    pack.LeafSelectedImage = 6;
    return pack;
}

void LoadCategoryTree(TFileManageTreeUtils &utils)
{
    QTreeWidget *tree = utils.treeView();
    {
        // Signals are held back only during the fill, so no handler sees a half-loaded tree. The
        // block ends before the selections below, which must reach the handlers.
        const QSignalBlocker block(tree);
        utils.FillTree();
    }
    tree->expandAll();
    QTreeWidgetItem *root = utils.rootNode();
    tree->setCurrentItem(root);
    if (root && root->childCount() > 0)
        tree->setCurrentItem(root->child(0));
}

QTreeWidgetItem *SelectNodeById(QTreeWidget *treeView, int id)
{
    QTreeWidgetItem *found = nullptr;
    // The search runs on after a match, so with a repeated id each match is selected in turn.
    // Without a match the selection stays as it was.
    for (QTreeWidgetItemIterator it(treeView); *it; ++it) {
        if (TFileManageTreeFill::nodeData(*it).ID == id) {
            treeView->setCurrentItem(*it);
            found = *it;
        }
    }
    return found;
}
