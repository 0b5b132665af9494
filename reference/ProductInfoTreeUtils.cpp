/*
 * Keeps a category table and the tree that shows it in step, and holds the settings of the two
 * product catalogues. Adding, renaming and deleting change the database through store_ first and
 * the tree only once that has succeeded, so a database error leaves the tree as it was. Category
 * nodes carry the key of their row, which links the two sides and from which the key lists for the
 * item queries are built. The tree has to be loaded before categories can be added, because a new
 * node needs a root to hang from.
 */
#include "ProductInfoTreeUtils.h"

#include "Add_ChengPinInfo_Frm.h"
#include "Add_ProductInfo_Frm.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/Controls.h"

#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// The statement with its values, as it goes to the log.
QString describe(const QString &sql, const mv::SqlParams &params)
{
    QString text = sql;
    // A null value is written as NULL and any other as quoted text, numbers included. The result
    // is only for reading in the log and is not executed.
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QString shown = it.value().isNull() ? u"NULL"_s : mv::Connection::quoteText(it.value().toString());
        text.replace(u':' + it.key(), shown);
    }
    return text;
}

mv::CategoryTreeTable categoryTable(const QString &tableName, const TTreeFieldPack &fieldPack,
                                    const TChildTablePack &childPack)
{
    return {TProductInfoTreeFill::treeDesc(tableName, fieldPack), fieldPack.NumberField, u"KeyID"_s,
            childPack.ChildTable, childPack.ChildKeyField};
}

} // namespace

// Only stores the settings; the tree view is not filled until LoadTree is called.
TProductInfoTreeUtils::TProductInfoTreeUtils(QTreeWidget *treeView, mv::Connection &connection,
                                             const QString &tableName, const TTreeFieldPack &fieldPack,
                                             const TChildTablePack &childPack)
    : treeView_(treeView),
      conn_(connection),
      tableName_(tableName),
      fieldPack_(fieldPack),
      store_(connection, categoryTable(tableName, fieldPack, childPack))
{
}

QTreeWidgetItem *TProductInfoTreeUtils::rootNode() const
{
    return treeView_->topLevelItemCount() > 0 ? treeView_->topLevelItem(0) : nullptr;
}

// clear() deletes the existing items, so node pointers kept from before this call are no longer
// valid.
void TProductInfoTreeUtils::LoadTree()
{
    treeView_->clear();
    TProductInfoTreeFill(treeView_, conn_, tableName_, fieldPack_);
}

int TProductInfoTreeUtils::GetNextSequence(const QString &fieldName, const QString &tableName)
{
    return store_.nextValue(fieldName, tableName);
}

// Writes the statement the store ran last, so it has to be called before the store is used again.
void TProductInfoTreeUtils::logStatement()
{
    WriteLog(describe(store_.lastSql(), store_.lastParams()));
}

// Runs a statement outside the store and turns a DbError into false. It logs its own arguments,
// because logStatement would show the store's last statement instead.
bool TProductInfoTreeUtils::ExecuteSQL(const QString &statement, const mv::SqlParams &params)
{
    try {
        conn_.exec(statement, params);
    } catch (const mv::DbError &) {
        WriteLog(describe(statement, params));
        return false;
    }
    return true;
}

bool TProductInfoTreeUtils::AddNode(const QString &name, const QString &code, QTreeWidgetItem *node)
{
    return addCategory(name, code, node, Placement::Beside);
}

bool TProductInfoTreeUtils::AddChildNode(const QString &name, const QString &code, QTreeWidgetItem *node)
{
    return addCategory(name, code, node, Placement::Under);
}

// With category A directly under the root, Beside gives a NULL parent key, as the root's key is
// empty, and Under gives A's key. For the root itself both put the category directly below it with
// a NULL parent key, so the tree keeps a single root. A null node stands for the current item and,
// failing that, for the root; without a root the result is false.
bool TProductInfoTreeUtils::addCategory(const QString &name, const QString &code, QTreeWidgetItem *node,
                                        Placement placement)
{
    if (!node)
        node = treeView_->currentItem();
    // The key is made here and not by the database, so the row and the node share it without
    // reading it back.
    TNodeData data{NewGuidString(), code, name};
    if (!node)
        node = rootNode();
    if (!node)
        return false;

    QVariant parentKey; // NULL: a top-level category
    if (placement == Placement::Beside) {
        if (node->parent()) {
            const QString key = TProductInfoTreeFill::nodeData(node->parent()).KeyID;
            if (!key.isEmpty())
                parentKey = key;
        }
    } else if (node->parent()) {
        const QString key = TProductInfoTreeFill::nodeData(node).KeyID;
        if (!key.isEmpty())
            parentKey = key;
    }

    int sequence = 0;
    try {
        sequence = GetNextSequence(u"Sequence"_s, tableName_);
    } catch (const mv::DbError &) {
        if (placement == Placement::Under)
            logStatement();
        return false;
    }

    try {
        store_.addStamped(data.KeyID, parentKey, name, code, sequence, CurrentOperator.ZhangHao);
    } catch (const mv::DbError &) {
        logStatement();
        return false;
    }

    QTreeWidgetItem *parentNode = node;
    if (placement == Placement::Beside && node->parent())
        parentNode = node->parent();
    // The node is appended after its siblings; the order by name comes back with the next
    // LoadTree.
    auto *item = new QTreeWidgetItem(parentNode, QStringList{name});
    TProductInfoTreeFill::setNodeData(item, data);
    TProductInfoTreeFill::setNodeImages(item, fieldPack_.LeafImage, fieldPack_.LeafSelectedImage);
    // A parent that had no children until now changes to the parent picture. The root has no
    // parent itself and keeps its own picture.
    if (parentNode->parent())
        TProductInfoTreeFill::setNodeImages(parentNode, fieldPack_.ParentImage, fieldPack_.ParentSelectedImage);
    parentNode->setExpanded(true);
    // Emits currentItemChanged, upon which the browser lists the new category.
    treeView_->setCurrentItem(item);
    return true;
}

// Keeps the key and replaces name and code, in the row first and then in the node's data and
// caption. The node stays where it is, even if the new name would sort elsewhere.
bool TProductInfoTreeUtils::ModifyNode(QTreeWidgetItem *node, const QString &name, const QString &code)
{
    if (!node || !node->parent())
        return false; // the root is no row of the table
    TNodeData data = TProductInfoTreeFill::nodeData(node);
    try {
        store_.rename(data.KeyID, name, code);
    } catch (const mv::DbError &) {
        logStatement();
        return false;
    }
    data.Name = name;
    data.Number = code;
    TProductInfoTreeFill::setNodeData(node, data);
    node->setText(0, name);
    return true;
}

bool TProductInfoTreeUtils::DeleteNode(QTreeWidgetItem *node)
{
    if (!node)
        return false;
    if (node == rootNode())
        throw TProductTreeError(u"禁止删除根节点！"_s);
    // Cleared before the attempt, so that LastDeleteReferenced does not report the outcome of an
    // earlier delete.
    lastDeleteReferenced_ = false;
    const QString key = TProductInfoTreeFill::nodeData(node).KeyID;
    // The whole branch goes, or nothing of it: one refused row keeps every row of the branch.
    try {
        store_.deleteBranch(key);
    } catch (const mv::DbError &e) {
        lastDeleteReferenced_ = e.isReferenceViolation();
        logStatement();
        return false;
    }
    // Deleting the item also takes it out of the tree and deletes its child items, matching the
    // rows removed with the branch. The caller's pointer is invalid from here on.
    delete node;
    return true;
}

namespace {

// The category tables of both catalogues use the same columns except for the key, which is why
// only its name is passed in. The picture numbers are the indexes treeImage understands.
TTreeFieldPack sortFieldPack(const QString &keyField)
{
    TTreeFieldPack pack;
    pack.KeyField = keyField;
    pack.ParentField = u"ParentKeyID"_s;
    pack.NameField = u"ProductSortName"_s;
    pack.NumberField = u"ProductSortNumber"_s;
    pack.RootCaption = u"全部分类"_s;
    pack.RootImage = 12;
    pack.RootSelectedImage = 12;
    pack.ParentImage = 9;
    pack.ParentSelectedImage = 9;
    pack.LeafImage = 11;
    pack.LeafSelectedImage = 11;
    return pack;
}

} // namespace

TTreeFieldPack ProductSortFieldPack()
{
    return sortFieldPack(u"ProductSortKeyID"_s);
}

TTreeFieldPack ChengPinSortFieldPack()
{
    return sortFieldPack(u"ChengPinSortKeyID"_s);
}

TChildTablePack ProductInfoChildPack()
{
    TChildTablePack pack;
    pack.ChildTable = u"sal_tProductInfo"_s;
    // The column of the item table that holds the key of the item's category.
    pack.ChildKeyField = u"ProductSortKeyID"_s;
    return pack;
}

TChildTablePack ChengPinInfoChildPack()
{
    TChildTablePack pack;
    pack.ChildTable = u"sal_tChengPinInfo"_s;
    pack.ChildKeyField = u"ChengPinSortKeyID"_s;
    return pack;
}

QTreeWidget *NewCatalogTreeView(QWidget *parent)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(u"RzTv_Catalog"_s);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setIconSize(QSize(18, 18));
    tree->setIndentation(21);
    // Makes right clicks arrive as customContextMenuRequested, which the browser answers with its
    // own menu.
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    mv::keepSelectionVisible(tree);
    return tree;
}

// Selects the first category below the root, or the root when there is none. The caller has to act
// on that selection itself, as InitCatalogTree does.
void LoadCatalogTree(TProductInfoTreeUtils &utils)
{
    QTreeWidget *tree = utils.treeView();
    // Keeps the clearing, filling and selecting below from triggering a listing for each change of
    // the current node.
    const QSignalBlocker block(tree);
    utils.LoadTree();
    QTreeWidgetItem *root = utils.rootNode();
    tree->setCurrentItem(root);
    if (root) {
        root->setExpanded(true);
        if (root->childCount() > 0)
            tree->setCurrentItem(root->child(0));
    }
}

// For A with child B and grandchild C the result is the quoted keys of A, C, B: the node first,
// then deeper nodes ahead of their parents. The order makes no difference inside an in (...)
// condition. A null node gives an empty string.
QString CatalogKeyList(QTreeWidgetItem *node)
{
    if (!node)
        return {};
    QStringList keys{mv::Connection::quoteText(TProductInfoTreeFill::nodeData(node).KeyID)};
    CollectCatalogSubKeys(node, keys);
    return keys.join(u',');
}

void CollectCatalogSubKeys(QTreeWidgetItem *node, QStringList &keys)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem *child = node->child(i);
        CollectCatalogSubKeys(child, keys);
        keys << mv::Connection::quoteText(TProductInfoTreeFill::nodeData(child).KeyID);
    }
}

TProductCatalogDesc ProductInfoCatalog()
{
    TProductCatalogDesc s;
    s.sortTable = u"sal_tProductSort"_s;
    s.fieldPack = ProductSortFieldPack();
    s.childPack = ProductInfoChildPack();
    s.itemTable = u"sal_tProductInfo"_s;
    s.itemKeyField = u"ProductInfoKeyID"_s;
    s.dataSetName = u"DSet_ProductInfo"_s;
    s.allItemsSql = u"select * from sal_tProductInfo order by ProductNumber"_s;
    // %1 takes the result of CatalogKeyList, whose keys are already quoted, so no quotes belong
    // around it.
    s.branchItemsSql = u"select * from sal_tProductInfo where ProductSortKeyID in (%1) order by ProductNumber"_s;
    s.fieldLabels = ProductInfoFields();
    return s;
}

// ChengPinSortKeyID is used by fieldPack, by childPack and inside branchItemsSql, so a change of
// that column name has to reach all three.
TProductCatalogDesc ChengPinInfoCatalog()
{
    TProductCatalogDesc s;
    s.sortTable = u"sal_tChengPinSort"_s;
    s.fieldPack = ChengPinSortFieldPack();
    s.childPack = ChengPinInfoChildPack();
    s.itemTable = u"sal_tChengPinInfo"_s;
    s.itemKeyField = u"ChengPinInfoKeyID"_s;
    s.dataSetName = u"DSet_ChengPinInfo"_s;
    s.allItemsSql = u"select * from sal_tChengPinInfo order by ProductNumber"_s;
    s.branchItemsSql = u"select * from sal_tChengPinInfo where ChengPinSortKeyID in (%1) order by ProductNumber"_s;
    s.fieldLabels = ChengPinInfoFields();
    return s;
}
