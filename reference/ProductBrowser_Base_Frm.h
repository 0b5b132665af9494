/*
 * Declares the browser as a base for the catalogues: a derived class supplies a description and
 * the two item dialogs, while layout, listing and deletion happen here. The selected tree node
 * decides what is listed, and the node and the list together decide which commands are enabled.
 */
#pragma once

#include "ProductCatalog_Frm.h"
#include "platform/widgets/DataGrid.h"

class QAction;
class QMenu;
class QPushButton;

// What tells the two catalogue browsers apart.
struct TProductBrowserDesc : TProductWindowDesc {
    QList<mv::GridColumn> columns;
    QString addItemCaption;
    QString modifyItemCaption;
    QString delItemCaption;
    // Shown when a category branch cannot be deleted because other rows refer to it, and passed on
    // for the same case when deleting an item.
    QString deleteRefusedText;
};

// A catalogue browser: the category tree of a product catalogue beside the items of the
// selected category and all categories below it, with the category and item commands.
class TProductBrowser_Form : public TProductCatalog_Form {
    Q_OBJECT
public:
    using TNodeData = TProductInfoTreeFill::TNodeData;

    explicit TProductBrowser_Form(const TProductBrowserDesc &desc, QWidget *parent = nullptr);
    ~TProductBrowser_Form() override;

    QPushButton *BitBtn_Add = nullptr;
    QPushButton *BitBtn_Modify = nullptr;
    QPushButton *BitBtn_Del = nullptr;
    QPushButton *BitBtn_Close = nullptr;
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

    void ShowAllProducts();
    void ShowSortProducts(QTreeWidgetItem *node);
    // Call it after a change to the list or the selected node; it does not refresh the list
    // itself.
    void UpdateButtons(QTreeWidgetItem *node);

    // Handlers.
    void RzTv_CatalogChange(QTreeWidgetItem *node) override;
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
    // Called only while the list is open and has rows, so there is a row to edit.
    virtual void ModifyItemInfo() = 0;

    void FormShow() override;

private:
    void FormCreate();
    void openList(const QString &sql);
    bool isRoot(const QTreeWidgetItem *node) const;
    void placeInMainWindow();

    // The full description. The base class keeps a copy of its own, cut down to
    // TProductWindowDesc, under the same name.
    TProductBrowserDesc desc_;
};
