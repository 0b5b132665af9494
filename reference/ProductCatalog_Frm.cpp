/*
 * Provides the parts from which a catalogue window is put together and starts its first listing. A
 * derived constructor calls buildCatalogPane first, since that creates the splitter, then
 * buildInfoPage and placePanes, and InitCatalogTree once the controls its handler uses exist. The
 * data set is made earlier, in the base constructor, so a derived class can set its statement
 * straight away.
 */
#include "ProductCatalog_Frm.h"

#include "platform/db/DataSet.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/DataGrid.h"

#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TProductCatalog_Form::TProductCatalog_Form(const TProductWindowDesc &desc, QWidget *parent)
    : TBase_Form(parent), desc_(desc)
{
    setObjectName(desc_.formName);
    setWindowTitle(desc_.caption);
    DS_ProductInfo = new mv::DataSet(mv::ConnectMain(), this);
    DS_ProductInfo->setObjectName(desc_.dataSetName);
    for (const mv::FieldDef &label : std::as_const(desc_.fieldLabels))
        DS_ProductInfo->addField(label);
}

TProductCatalog_Form::~TProductCatalog_Form() = default;

void TProductCatalog_Form::buildCatalogPane(QVBoxLayout *outer)
{
    cxSplitter_Catalog = new QSplitter(Qt::Horizontal, this);
    cxSplitter_Catalog->setObjectName(u"cxSplitter_Catalog"_s);
    cxSplitter_Catalog->setHandleWidth(8);
    cxSplitter_Catalog->setChildrenCollapsible(false);
    outer->addWidget(cxSplitter_Catalog, 1);

    RzPageControl_Catalog = new QTabWidget(cxSplitter_Catalog);
    RzPageControl_Catalog->setObjectName(u"RzPageControl_Catalog"_s);
    // The page has no parent yet; addTab below hands it to the tab widget, which then owns it.
    auto *treePage = new QWidget;
    treePage->setObjectName(u"TabSheet_Catalog"_s);
    auto *treeLayout = new QVBoxLayout(treePage);
    treeLayout->setContentsMargins(2, 2, 2, 2);
    RzTv_Catalog = NewCatalogTreeView(treePage);
    treeLayout->addWidget(RzTv_Catalog);
    RzPageControl_Catalog->addTab(treePage, desc_.sortTabCaption);
}

QVBoxLayout *TProductCatalog_Form::buildInfoPage(QWidget *parent)
{
    RzPageControl_Info = new QTabWidget(parent);
    RzPageControl_Info->setObjectName(u"RzPageControl_Info"_s);
    auto *gridPage = new QWidget;
    gridPage->setObjectName(u"TabSheet_Info"_s);
    auto *gridLayout = new QVBoxLayout(gridPage);
    gridLayout->setContentsMargins(2, 2, 2, 2);
    DBG_ProductInfo = new mv::DataGrid(gridPage);
    DBG_ProductInfo->setObjectName(u"DBG_ProductInfo"_s);
    RzPageControl_Info->addTab(gridPage, desc_.infoTabCaption);
    return gridLayout;
}

mv::PanelStatusBar *TProductCatalog_Form::placePanes(QWidget *right, const QList<int> &sizes, QVBoxLayout *outer,
                                                     const QString &statusName)
{
    // Adding a widget the splitter already holds moves it to the end, so these two calls fix the
    // order: tree on the left, item pane on the right.
    cxSplitter_Catalog->addWidget(RzPageControl_Catalog);
    cxSplitter_Catalog->addWidget(right);
    cxSplitter_Catalog->setStretchFactor(0, 0);
    cxSplitter_Catalog->setStretchFactor(1, 1);
    cxSplitter_Catalog->setSizes(sizes);

    auto *status = new mv::PanelStatusBar(this);
    status->setObjectName(statusName);
    status->addPanel(200);
    status->addPanel(0);
    outer->addWidget(status);
    return status;
}

// Ends in a call to the pure virtual RzTv_CatalogChange, so it must not run before the constructor
// body of the overriding class.
void TProductCatalog_Form::InitCatalogTree()
{
    TreeUtils = std::make_unique<TProductInfoTreeUtils>(RzTv_Catalog, mv::ConnectMain(), desc_.sortTable,
                                                        desc_.fieldPack, desc_.childPack);
    LoadCatalogTree(*TreeUtils);
    // LoadCatalogTree blocks the tree's signals, so the first listing has to be started by hand.
    RzTv_CatalogChange(RzTv_Catalog->currentItem());
}

QString TProductCatalog_Form::GetSortKeyList(QTreeWidgetItem *node) const
{
    return CatalogKeyList(node);
}
