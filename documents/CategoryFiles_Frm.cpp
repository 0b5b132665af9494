/*
 * Builds the halves a category window shares, a tree pane and a stored-document pane, and turns
 * the tree's menu commands into calls on TreeUtils. A derived window runs buildSplitter first and
 * placePanes once the tree exists, because placePanes fills the splitter and hangs the rename
 * command on RzTv_Catalog. Likewise buildFileList has to come before connectFileList. The add and
 * delete commands go straight to TreeUtils, so it must be set before the user can reach them.
 */
#include "CategoryFiles_Frm.h"

#include "CategoryTreeView.h"
#include "StoredFiles.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/ErrorReport.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

TCategoryFiles_Form::TCategoryFiles_Form(const QString &newCategoryName, QWidget *parent)
    : TBase_Form(parent), newCategoryName_(newCategoryName)
{
}

TCategoryFiles_Form::~TCategoryFiles_Form()
{
    // The label handlers reach into this window and its tree engine, which are gone by the time
    // the views lose their editors: an edit still open is dropped here, unstored.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(RzTv_Catalog),
                                    static_cast<QAbstractItemView *>(LV_ManageFile)}) {
        // A view that was never built is null, and the cast gives null for a view with some other
        // delegate; both are passed over.
        if (auto *labels = view ? qobject_cast<TLabelEditDelegate *>(view->itemDelegate()) : nullptr)
            labels->release();
    }
}

bool TCategoryFiles_Form::isRoot(const QTreeWidgetItem *node) const
{
    return node && !node->parent();
}

void TCategoryFiles_Form::buildSplitter()
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    cxSplitter_Main = new QSplitter(Qt::Horizontal, this);
    cxSplitter_Main->setObjectName(u"cxSplitter_Main"_s);
    cxSplitter_Main->setChildrenCollapsible(false);
    outer->addWidget(cxSplitter_Main);
}

void TCategoryFiles_Form::placePanes(QWidget *left, QWidget *right, const QList<int> &sizes, const QString &noun)
{
    cxSplitter_Main->addWidget(left);
    cxSplitter_Main->addWidget(right);
    // With stretch 0 on the left and 1 on the right, widening the window widens the document pane
    // while the tree keeps its width.
    cxSplitter_Main->setStretchFactor(0, 0);
    cxSplitter_Main->setStretchFactor(1, 1);
    cxSplitter_Main->setSizes(sizes);

    const TCategoryMenu categoryMenu = NewCategoryMenu(this, RzTv_Catalog, noun);
    PopupMenu_Catalog = categoryMenu.menu;
    TreeAddItem = categoryMenu.add;
    TreeAddSubItem = categoryMenu.addSub;
    TreeDelItem = categoryMenu.del;
    TreeReNameItem = categoryMenu.rename;
    connect(TreeAddItem, &QAction::triggered, this, [this] { mv::Guarded([&] { TreeAddItemClick(); }); });
    connect(TreeAddSubItem, &QAction::triggered, this, [this] { mv::Guarded([&] { TreeAddSubItemClick(); }); });
    connect(TreeDelItem, &QAction::triggered, this, [this] { mv::Guarded([&] { TreeDelItemClick(); }); });
    connect(TreeReNameItem, &QAction::triggered, this, [this] { mv::Guarded([&] { TreeReNameItemClick(); }); });

    PopupMenu_ManageFile = new QMenu(this);
    PopupMenu_ManageFile->setObjectName(u"PopupMenu_ManageFile"_s);
    BarBtn_Add_ManageFile = mv::addMenuAction(PopupMenu_ManageFile, u"BarBtn_Add_ManageFile"_s, u"添加文件"_s);
    BarBtn_View_ManageFile = mv::addMenuAction(PopupMenu_ManageFile, u"BarBtn_View_ManageFile"_s, u"查看文件"_s);
    BarBtn_Del_ManageFile = mv::addMenuAction(PopupMenu_ManageFile, u"BarBtn_Del_ManageFile"_s, u"删除文件"_s);
}

void TCategoryFiles_Form::buildFileList(QWidget *parent, const QString &accessibleName)
{
    LV_ManageFile = NewStoredFileList(parent, u"LV_ManageFile"_s);
    LV_ManageFile->setAccessibleName(accessibleName);
    // A view does not take ownership of its delegate, so the list is also passed as the delegate's
    // parent and frees it.
    LV_ManageFile->setItemDelegate(new TLabelEditDelegate(
        [this](const QModelIndex &index, const QString &text) {
            mv::Guarded([&] { LV_ManageFileEdited(LV_ManageFile->item(index.row()), text); });
        },
        LV_ManageFile));
}

void TCategoryFiles_Form::connectFileList(const std::function<void()> &view)
{
    connect(LV_ManageFile, &QListWidget::itemDoubleClicked, this, [view] { mv::Guarded([&] { view(); }); });
    // The menu pointer is read at the click, not at the connect, so this may be connected before
    // placePanes has made the menu.
    connect(LV_ManageFile, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu_ManageFile->popup(LV_ManageFile->viewport()->mapToGlobal(pos)); });
}

void TCategoryFiles_Form::RzTv_CatalogContextPopup(const QPoint &pos)
{
    // The commands act on the current node, so the node under the pointer is made current before
    // the menu opens. A click on empty space keeps the present selection.
    if (QTreeWidgetItem *node = RzTv_Catalog->itemAt(pos))
        RzTv_Catalog->setCurrentItem(node);
    PopupMenu_Catalog->popup(RzTv_Catalog->viewport()->mapToGlobal(pos));
}

void TCategoryFiles_Form::TreeAddItemClick()
{
    TreeUtils->AddSiblingNode(newCategoryName_, QString());
}

void TCategoryFiles_Form::TreeAddSubItemClick()
{
    TreeUtils->AddChildNode(newCategoryName_, QString());
}

void TCategoryFiles_Form::TreeReNameItemClick()
{
    // This only opens the label editor; the new name is stored when the tree's delegate hands over
    // the typed text. The root is left out because it has no row to rename.
    QTreeWidgetItem *node = RzTv_Catalog->currentItem();
    if (node && !isRoot(node))
        RzTv_Catalog->editItem(node, 0);
}

void TCategoryFiles_Form::TreeDelItemClick()
{
    // The root is put to the confirmation too, flagged as such. If it is confirmed, DeleteNode
    // throws instead of deleting.
    QTreeWidgetItem *node = RzTv_Catalog->currentItem();
    if (node && ConfirmCategoryDelete(node->text(0), isRoot(node)))
        TreeUtils->DeleteNode(node);
}
