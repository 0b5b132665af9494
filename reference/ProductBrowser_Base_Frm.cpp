/*
 * Builds the two-pane catalogue window and drives its item list from the category tree. A change
 * of the current node reopens DS_ProductInfo with either all items or those of the node's branch,
 * and the buttons and menus are then enabled from that node and from whether the list has rows.
 * Category commands go through TreeUtils, which changes the table and the tree together; item
 * commands call the derived class's dialogs or delete the current row. The constructor must create
 * the widgets before it loads the tree, as the first listing already uses them.
 */
#include "ProductBrowser_Base_Frm.h"

#include "Add_ProductSort_Frm.h"
#include "Modify_ProductSort_Frm.h"
#include "app/Main_Frm.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/Controls.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QPushButton *barButton(QWidget *parent, const QString &name, const QString &caption, QStyle::StandardPixmap icon)
{
    QPushButton *b = mv::newBarButton(parent, name, caption, icon);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

using mv::addMenuAction;

} // namespace

// ================================================================ TProductBrowser_Form

TProductBrowser_Form::TProductBrowser_Form(const TProductBrowserDesc &desc, QWidget *parent)
    : TProductCatalog_Form(desc, parent), desc_(desc)
{
    setMdiChild(true);
    setMinimumSize(600, 500);
    resize(798, 573);

    // This statement stands only until openList replaces it, which the first listing at the end of
    // the constructor does. The table and key column are named separately for writing rows back,
    // since the statement changes with the selected node.
    DS_ProductInfo->setSql(u"select * from "_s + desc_.itemTable);
    DS_ProductInfo->setUpdateTable(desc_.itemTable, desc_.itemKeyField);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Left: the category tree.
    buildCatalogPane(outer);
    // The splitter's panes cannot be collapsed, so this is the narrowest the tree pane can be
    // dragged.
    RzPageControl_Catalog->setMinimumWidth(120);

    // Right: the button bar and the item grid.
    auto *right = new QWidget(cxSplitter_Catalog);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(2);
    auto *bar = new QFrame(right);
    bar->setObjectName(u"RzToolbar_Info"_s);
    bar->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 4, 6, 4);
    BitBtn_Add = barButton(bar, u"BitBtn_Add"_s, u"新增"_s, QStyle::SP_FileIcon);
    BitBtn_Modify = barButton(bar, u"BitBtn_Modify"_s, u"修改"_s, QStyle::SP_FileDialogDetailedView);
    BitBtn_Del = barButton(bar, u"BitBtn_Del"_s, u"删除"_s, QStyle::SP_TrashIcon);
    BitBtn_Close = barButton(bar, u"BitBtn_Close"_s, u"关闭"_s, QStyle::SP_DialogCloseButton);
    barLayout->addWidget(BitBtn_Add);
    barLayout->addWidget(BitBtn_Modify);
    barLayout->addWidget(BitBtn_Del);
    barLayout->addWidget(BitBtn_Close);
    barLayout->addStretch(1);
    rightLayout->addWidget(bar);

    // buildInfoPage creates DBG_ProductInfo, so the grid settings below have to follow it.
    QVBoxLayout *gridLayout = buildInfoPage(right);
    QFont gridFont(u"宋体"_s);
    gridFont.setPixelSize(15);
    DBG_ProductInfo->setFont(gridFont);
    DBG_ProductInfo->setGridReadOnly(true);
    DBG_ProductInfo->setShowGrid(true);
    DBG_ProductInfo->setFrameShape(QFrame::Box);
    DBG_ProductInfo->horizontalHeader()->setStyleSheet(
        u"QHeaderView::section { background-color: rgb(239, 235, 222); border: 1px solid rgb(160, 160, 160); }"_s);
    DBG_ProductInfo->setContextMenuPolicy(Qt::CustomContextMenu);
    DBG_ProductInfo->setDataSet(DS_ProductInfo);
    DBG_ProductInfo->setColumns(desc_.columns);
    DBG_ProductInfo->setRowColour(
        [this](int row, QColor &background, QColor &text) { DBG_ProductInfoDrawColumnCell(row, background, text); });
    gridLayout->addWidget(DBG_ProductInfo);
    rightLayout->addWidget(RzPageControl_Info, 1);
    // The tree starts at 250 and the item pane at 540; width gained later goes to the item pane
    // through the stretch factors set in placePanes.
    RzStatusBar_Info = placePanes(right, {250, 540}, outer, u"RzStatusBar_Info"_s);

    PopupMenu_Catalog = new QMenu(this);
    PopupMenu_Catalog->setObjectName(u"PopupMenu_Catalog"_s);
    TreeAddItem = addMenuAction(PopupMenu_Catalog, u"TreeAddItem"_s, u"添加同级类别"_s);
    TreeAddSubItem = addMenuAction(PopupMenu_Catalog, u"TreeAddSubItem"_s, u"添加下级类别"_s);
    TreeModifyItem = addMenuAction(PopupMenu_Catalog, u"TreeModifyItem"_s, u"修改类别"_s);
    PopupMenu_Catalog->addSeparator();
    TreeDelItem = addMenuAction(PopupMenu_Catalog, u"TreeDelItem"_s, u"删除类别"_s);

    PopupMenu_ProductInfo = new QMenu(this);
    PopupMenu_ProductInfo->setObjectName(u"PopupMenu_ProductInfo"_s);
    BarBt_Add_ProductInfo = addMenuAction(PopupMenu_ProductInfo, u"BarBt_Add_ProductInfo"_s, desc_.addItemCaption);
    BarBt_Modify_ProductInfo = addMenuAction(PopupMenu_ProductInfo, u"BarBt_Modify_ProductInfo"_s, desc_.modifyItemCaption);
    BarBt_Del_ProductInfo = addMenuAction(PopupMenu_ProductInfo, u"BarBt_Del_ProductInfo"_s, desc_.delItemCaption);

    connect(RzTv_Catalog, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { mv::Guarded([&] { RzTv_CatalogChange(current); }); });
    connect(RzTv_Catalog, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { mv::Guarded([&] { RzTv_CatalogContextPopup(pos); }); });
    connect(PopupMenu_Catalog, &QMenu::aboutToShow, this, &TProductBrowser_Form::PopupMenu_CatalogPopup);
    connect(TreeAddItem, &QAction::triggered, this, [this] { mv::Guarded([&] { TreeAddItemClick(); }); });
    connect(TreeAddSubItem, &QAction::triggered, this, [this] { mv::Guarded([&] { TreeAddSubItemClick(); }); });
    connect(TreeModifyItem, &QAction::triggered, this, [this] { mv::Guarded([&] { TreeModifyItemClick(); }); });
    connect(TreeDelItem, &QAction::triggered, this, [this] { mv::Guarded([&] { TreeDelItemClick(); }); });
    connect(BitBtn_Add, &QPushButton::clicked, this, [this] { mv::Guarded([&] { BitBtn_AddClick(); }); });
    connect(BitBtn_Modify, &QPushButton::clicked, this, [this] { mv::Guarded([&] { BitBtn_ModifyClick(); }); });
    connect(BitBtn_Del, &QPushButton::clicked, this, [this] { mv::Guarded([&] { BitBtn_DelClick(); }); });
    connect(BitBtn_Close, &QPushButton::clicked, this, &TProductBrowser_Form::BitBtn_CloseClick);
    // The menu actions lead to the same handlers as the buttons, so a change to a handler affects
    // both.
    connect(BarBt_Add_ProductInfo, &QAction::triggered, this, [this] { mv::Guarded([&] { BitBtn_AddClick(); }); });
    connect(BarBt_Modify_ProductInfo, &QAction::triggered, this, [this] { mv::Guarded([&] { BitBtn_ModifyClick(); }); });
    connect(BarBt_Del_ProductInfo, &QAction::triggered, this, [this] { mv::Guarded([&] { BitBtn_DelClick(); }); });
    connect(PopupMenu_ProductInfo, &QMenu::aboutToShow, this, &TProductBrowser_Form::PopupMenu_ProductInfoPopup);
    connect(DBG_ProductInfo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu_ProductInfo->popup(DBG_ProductInfo->viewport()->mapToGlobal(pos)); });
    // A double click edits the record. This route does not depend on the Modify button being
    // enabled, which is why BitBtn_ModifyClick checks for rows itself.
    connect(DBG_ProductInfo, &mv::DataGrid::recordDoubleClicked, this,
            [this] { mv::Guarded([&] { BitBtn_ModifyClick(); }); });

    // Has to stay last: loading the tree ends in RzTv_CatalogChange, which opens the list and sets
    // the buttons made above. The virtual call reaches this class's override because this
    // constructor's body is already running.
    FormCreate();
}

TProductBrowser_Form::~TProductBrowser_Form() = default;

void TProductBrowser_Form::FormCreate()
{
    InitCatalogTree();
}

void TProductBrowser_Form::FormShow()
{
    TBase_Form::FormShow();
    // After the frame has shown the window in its own way.
    QTimer::singleShot(0, this, [this] { placeInMainWindow(); });
}

// Fits the MDI frame to the size of the main window's Image_BackGround, less 20 pixels each way,
// but not below the form's own minimum of 600 by 500. A size of 1000 by 700 gives 980 by 680; 610
// by 700 gives 600 by 680, since 590 would be too narrow. Nothing happens when the form is not in
// an MDI sub-window or there is no background image.
void TProductBrowser_Form::placeInMainWindow()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(mdiFrame());
    if (!sub || !Main_Form || !Main_Form->Image_BackGround)
        return;
    const QSize picture = Main_Form->Image_BackGround->size();
    // A maximised sub-window is restored first, so that the geometry below applies to its normal
    // state.
    if (sub->isMaximized())
        sub->showNormal();
    sub->setGeometry(10, 10, std::max(picture.width() - 20, minimumWidth()),
                     std::max(picture.height() - 20, minimumHeight()));
}

// Null gives false, so code that needs a real category has to test both node and !isRoot(node).
bool TProductBrowser_Form::isRoot(const QTreeWidgetItem *node) const
{
    return node && !node->parent();
}

// Closes the data set before changing its statement, so the rows of the previous node are gone
// before the new ones are read. The grid stays bound to the same object throughout.
void TProductBrowser_Form::openList(const QString &sql)
{
    DS_ProductInfo->close();
    DS_ProductInfo->setSql(sql);
    DS_ProductInfo->open();
}

void TProductBrowser_Form::ShowAllProducts()
{
    openList(desc_.allItemsSql);
}

// Puts the keys of the node and its whole branch into the %1 of branchItemsSql: for category A
// with child B, both keys end up in the in (...) condition. The node must not be null, because the
// key list would then be empty and the condition would read in ().
void TProductBrowser_Form::ShowSortProducts(QTreeWidgetItem *node)
{
    openList(desc_.branchItemsSql.arg(GetSortKeyList(node)));
}

// Reads the present state of DS_ProductInfo, so it has to run after the list was reopened or
// changed. Adding needs a real category, because the root has no key to file an item under.
// Editing and deleting need only a row, so they also work in the list of all items.
void TProductBrowser_Form::UpdateButtons(QTreeWidgetItem *node)
{
    BitBtn_Add->setEnabled(node && !isRoot(node));
    const bool hasItems = DS_ProductInfo->isActive() && !DS_ProductInfo->isEmpty();
    BitBtn_Modify->setEnabled(hasItems);
    BitBtn_Del->setEnabled(hasItems);
    DBG_ProductInfo->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TProductBrowser_Form::RzTv_CatalogChange(QTreeWidgetItem *node)
{
    // Without a current node the list and the buttons stay as they are.
    if (!node)
        return;
    if (isRoot(node))
        ShowAllProducts();
    else
        ShowSortProducts(node);
    UpdateButtons(node);
}

// Makes the node under the pointer current before the menu opens. If it was not current already,
// this fires RzTv_CatalogChange and relists, so the menu's commands and their enabled state refer
// to the clicked node. A click on empty space keeps the current node.
void TProductBrowser_Form::RzTv_CatalogContextPopup(const QPoint &pos)
{
    if (QTreeWidgetItem *node = RzTv_Catalog->itemAt(pos))
        RzTv_Catalog->setCurrentItem(node);
    PopupMenu_Catalog->popup(RzTv_Catalog->viewport()->mapToGlobal(pos));
}

// Deleting is offered only for a category whose list is empty or not open. That list covers the
// sub-categories too, so a single item several levels down is enough to disable the command.
void TProductBrowser_Form::PopupMenu_CatalogPopup()
{
    QTreeWidgetItem *node = RzTv_Catalog->currentItem();
    const bool category = node && !isRoot(node);
    const bool noItems = !DS_ProductInfo->isActive() || DS_ProductInfo->isEmpty();
    TreeAddItem->setEnabled(true);
    TreeAddSubItem->setEnabled(true);
    TreeModifyItem->setEnabled(category);
    TreeDelItem->setEnabled(category && noItems);
}

// Applies the same conditions as UpdateButtons, worked out afresh whenever the menu is about to
// show.
void TProductBrowser_Form::PopupMenu_ProductInfoPopup()
{
    QTreeWidgetItem *node = RzTv_Catalog->currentItem();
    const bool hasItems = DS_ProductInfo->isActive() && !DS_ProductInfo->isEmpty();
    BarBt_Add_ProductInfo->setEnabled(node && !isRoot(node));
    BarBt_Modify_ProductInfo->setEnabled(hasItems);
    BarBt_Del_ProductInfo->setEnabled(hasItems);
}

// The row index counts from 0: row 0 is record 1 and white, row 1 is record 2 and orange. The text
// colour is left unchanged.
void TProductBrowser_Form::DBG_ProductInfoDrawColumnCell(int row, QColor &background, QColor &) const
{
    // Record numbers count from 1: odd ones white, even ones pale orange. Selected rows are
    // painted in the grid's selection colours over this.
    background = (row + 1) % 2 == 1 ? QColor(Qt::white) : QColor(255, 247, 239);
}

// An empty name from the dialog means there is nothing to add. After a successful insert the new
// node becomes current, which relists through RzTv_CatalogChange.
void TProductBrowser_Form::TreeAddItemClick()
{
    const TEditNodePack pack = AddProductSort();
    if (!pack.Name.isEmpty())
        TreeUtils->AddNode(pack.Name, pack.Code);
}

void TProductBrowser_Form::TreeAddSubItemClick()
{
    const TEditNodePack pack = AddProductSort();
    if (!pack.Name.isEmpty())
        TreeUtils->AddChildNode(pack.Name, pack.Code);
}

// Fills the dialog from the data kept on the node rather than from the table. An empty returned
// name leaves both the row and the node untouched.
void TProductBrowser_Form::TreeModifyItemClick()
{
    QTreeWidgetItem *node = RzTv_Catalog->currentItem();
    if (!node || isRoot(node))
        return;
    const TNodeData data = TProductInfoTreeFill::nodeData(node);
    TEditNodePack current;
    current.Name = data.Name;
    current.Code = data.Number;
    const TEditNodePack pack = ModifyProductSort(current);
    if (!pack.Name.isEmpty())
        TreeUtils->ModifyNode(node, pack.Name, pack.Code);
}

// Once DeleteNode has returned true the node object is gone, so nothing here may use it again. On
// false, LastDeleteReferenced tells rows still referred to from other database errors and so picks
// the message. For the root DeleteNode throws instead, and the exception travels to the
// mv::Guarded call around this handler.
void TProductBrowser_Form::TreeDelItemClick()
{
    QTreeWidgetItem *node = RzTv_Catalog->currentItem();
    if (!node || !ConfirmCategoryDelete(node->text(0), isRoot(node)))
        return;
    if (TreeUtils->DeleteNode(node))
        return;
    // Nothing of the branch was deleted: say why.
    if (TreeUtils->LastDeleteReferenced())
        MsgWarning(desc_.deleteRefusedText);
    else
        MsgDeleteError();
}

// Hands the category's key, code and name to the derived class's dialog. The buttons are updated
// afterwards because an item added to an empty list makes editing and deleting possible.
void TProductBrowser_Form::BitBtn_AddClick()
{
    QTreeWidgetItem *node = RzTv_Catalog->currentItem();
    if (!node || isRoot(node))
        return;
    AddItemInfo(TProductInfoTreeFill::nodeData(node));
    UpdateButtons(RzTv_Catalog->currentItem());
}

void TProductBrowser_Form::BitBtn_ModifyClick()
{
    if (!DS_ProductInfo->isActive() || DS_ProductInfo->isEmpty())
        return;
    ModifyItemInfo();
}

// Asks for confirmation by product name, then deletes the current row by its key column. If that
// was the only row, the final UpdateButtons disables Modify and Delete.
void TProductBrowser_Form::BitBtn_DelClick()
{
    if (!DS_ProductInfo->isActive() || DS_ProductInfo->isEmpty())
        return;
    if (!ConfirmDelete(DS_ProductInfo->asString(u"ProductName"_s)))
        return;
    mv::DeleteCurrentRow(*DS_ProductInfo, {.keyField = desc_.itemKeyField, .referencedText = desc_.deleteRefusedText});
    UpdateButtons(RzTv_Catalog->currentItem());
}

void TProductBrowser_Form::BitBtn_CloseClick()
{
    close();
}
