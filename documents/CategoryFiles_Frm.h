#pragma once

#include "FileManageTreeUtils.h"
#include "app/Base_Frm.h"

#include <functional>
#include <memory>

class QAction;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

// What the document manager and the registers have alike: a splitter filling the window with a
// category tree and its menu on the left, and a list of stored documents with its buttons and
// its menu on the right.
class TCategoryFiles_Form : public TBase_Form {
    Q_OBJECT
public:
    using TNodeData = TFileManageTreeFill::TNodeData;
    ~TCategoryFiles_Form() override;

    std::unique_ptr<TFileManageTreeUtils> TreeUtils;

    QSplitter *cxSplitter_Main = nullptr;
    QTreeWidget *RzTv_Catalog = nullptr;
    QListWidget *LV_ManageFile = nullptr;
    QPushButton *SpBt_Add_ManageFile = nullptr;
    QPushButton *SpBt_View_ManageFile = nullptr;
    QPushButton *SpBt_Del_ManageFile = nullptr;
    QMenu *PopupMenu_Catalog = nullptr;
    QAction *TreeAddItem = nullptr;
    QAction *TreeAddSubItem = nullptr;
    QAction *TreeDelItem = nullptr;
    QAction *TreeReNameItem = nullptr;
    QMenu *PopupMenu_ManageFile = nullptr;
    QAction *BarBtn_Add_ManageFile = nullptr;
    QAction *BarBtn_View_ManageFile = nullptr;
    QAction *BarBtn_Del_ManageFile = nullptr;

    // Handlers.
    void RzTv_CatalogContextPopup(const QPoint &pos);
    void TreeAddItemClick();
    void TreeAddSubItemClick();
    void TreeReNameItemClick();
    void TreeDelItemClick();
    // A document renamed in the list.
    virtual void LV_ManageFileEdited(QListWidgetItem *item, const QString &text) = 0;

protected:
    // `newCategoryName` names a category just added.
    TCategoryFiles_Form(const QString &newCategoryName, QWidget *parent);

    bool isRoot(const QTreeWidgetItem *node) const;
    // The splitter, filling the window.
    void buildSplitter();
    // Puts the two panes into the splitter at these widths and makes the category menu (named
    // by `noun`, its commands connected) and the document menu (add, view, delete).
    void placePanes(QWidget *left, QWidget *right, const QList<int> &sizes, const QString &noun);
    // The document list in `parent`, a label edited in it going to LV_ManageFileEdited.
    void buildFileList(QWidget *parent, const QString &accessibleName);
    // Right click on the document list opens its menu; a double click views the document.
    void connectFileList(const std::function<void()> &view);

private:
    QString newCategoryName_;
};
