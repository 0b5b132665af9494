#pragma once

#include "ProductInfoTreeUtils.h"
#include "app/Base_Frm.h"
#include "platform/widgets/DataGrid.h"

#include <memory>

class QAction;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace mv {
class DataSet;
class PanelStatusBar;
} // namespace mv

// What tells the two catalogue browsers apart.
struct TProductBrowserDesc : TProductCatalogDesc {
    QString formName;
    QString caption;
    QString sortTabCaption;
    QString infoTabCaption;
    QList<mv::GridColumn> columns;
    QString addItemCaption;
    QString modifyItemCaption;
    QString delItemCaption;
    QString deleteRefusedText;
};

// A catalogue browser: the category tree of a product catalogue beside the items of the
// selected category and all categories below it, with the category and item commands.
class TProductBrowser_Form : public TBase_Form {
    Q_OBJECT
public:
    using TNodeData = TProductInfoTreeFill::TNodeData;

    explicit TProductBrowser_Form(const TProductBrowserDesc &desc, QWidget *parent = nullptr);
    ~TProductBrowser_Form() override;

    std::unique_ptr<TProductInfoTreeUtils> TreeUtils;

    QTabWidget *RzPageControl_Catalog = nullptr;
    QTreeWidget *RzTv_Catalog = nullptr;
    QSplitter *cxSplitter_Catalog = nullptr;
    QPushButton *BitBtn_Add = nullptr;
    QPushButton *BitBtn_Modify = nullptr;
    QPushButton *BitBtn_Del = nullptr;
    QPushButton *BitBtn_Close = nullptr;
    QTabWidget *RzPageControl_Info = nullptr;
    mv::DataGrid *DBG_ProductInfo = nullptr;
    // The item list; the grid's data source is the same object.
    mv::DataSet *DS_ProductInfo = nullptr;
    mv::PanelStatusBar *RzStatusBar_Info = nullptr;

    QMenu *PopupMenu_Catalog = nullptr;
    QAction *TreeAddItem = nullptr;
    QAction *TreeAddSubItem = nullptr;
    QAction *TreeModifyItem = nullptr;
    QAction *TreeDelItem = nullptr;
    QMenu *PopupMenu_ProductInfo = nullptr;
    QAction *BarBt_Add_ProductInfo = nullptr;
    QAction *BarBt_Modify_ProductInfo = nullptr;
    QAction *BarBt_Del_ProductInfo = nullptr;

    void InitCatalogTree();
    void ShowAllProducts();
    void ShowSortProducts(QTreeWidgetItem *node);
    // The node's key and the keys of every node below it, quoted and joined by ",".
    QString GetSortKeyList(QTreeWidgetItem *node) const;
    void UpdateButtons(QTreeWidgetItem *node);

    // Handlers.
    void RzTv_CatalogChange(QTreeWidgetItem *node);
    void RzTv_CatalogContextPopup(const QPoint &pos);
    void PopupMenu_CatalogPopup();
    void TreeAddItemClick();
    void TreeAddSubItemClick();
    void TreeModifyItemClick();
    void TreeDelItemClick();
    void BitBtn_AddClick();
    void BitBtn_ModifyClick();
    void BitBtn_DelClick();
    void BitBtn_CloseClick();
    void PopupMenu_ProductInfoPopup();
    void DBG_ProductInfoDrawColumnCell(int row, QColor &background, QColor &text) const;

protected:
    // The item dialogs of the catalogue.
    virtual void AddItemInfo(const TNodeData &category) = 0;
    virtual void ModifyItemInfo() = 0;

    void FormShow() override;

private:
    void FormCreate();
    void openList(const QString &sql);
    bool isRoot(const QTreeWidgetItem *node) const;
    void placeInMainWindow();

    TProductBrowserDesc desc_;
};
