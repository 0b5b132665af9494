#pragma once

#include "ProductInfoTreeUtils.h"
#include "app/Base_Frm.h"

#include <memory>

class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace mv {
class DataGrid;
class DataSet;
class PanelStatusBar;
} // namespace mv

// What a catalogue window (browser or picker) is named and captioned.
struct TProductWindowDesc : TProductCatalogDesc {
    QString formName;
    QString caption;
    QString sortTabCaption;
    QString infoTabCaption;
};

// What the catalogue browsers and the product pickers have alike: the category tree on a page
// of its own beside a page with the item grid, in a splitter over a status bar, and the item
// list of the selected category with every category below it.
class TProductCatalog_Form : public TBase_Form {
    Q_OBJECT
public:
    ~TProductCatalog_Form() override;

    std::unique_ptr<TProductInfoTreeUtils> TreeUtils;

    QTabWidget *RzPageControl_Catalog = nullptr;
    QTreeWidget *RzTv_Catalog = nullptr;
    QSplitter *cxSplitter_Catalog = nullptr;
    QTabWidget *RzPageControl_Info = nullptr;
    mv::DataGrid *DBG_ProductInfo = nullptr;
    // The item list; the grid's data source is the same object.
    mv::DataSet *DS_ProductInfo = nullptr;

    // Loads the tree, then lists its selection.
    void InitCatalogTree();
    // The node's key and the keys of every node below it, quoted and joined by ",".
    QString GetSortKeyList(QTreeWidgetItem *node) const;
    virtual void RzTv_CatalogChange(QTreeWidgetItem *node) = 0;

protected:
    TProductCatalog_Form(const TProductWindowDesc &desc, QWidget *parent);

    // The splitter, added to `outer`, with the tree page on its left.
    void buildCatalogPane(QVBoxLayout *outer);
    // The item page on `parent` holding DBG_ProductInfo; its layout takes the grid.
    QVBoxLayout *buildInfoPage(QWidget *parent);
    // Puts the tree and `right` into the splitter at these widths and adds the status bar of two
    // panels, named `statusName`, under it.
    mv::PanelStatusBar *placePanes(QWidget *right, const QList<int> &sizes, QVBoxLayout *outer,
                                   const QString &statusName);

private:
    TProductWindowDesc desc_;
};
