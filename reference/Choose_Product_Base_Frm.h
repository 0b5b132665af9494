#pragma once

#include "ProductCatalog_Frm.h"
#include "platform/widgets/DataGrid.h"

class QLineEdit;
class QPushButton;
class QTableView;

// What tells the product pickers apart.
struct TProductChooseDesc : TProductWindowDesc {
    QString searchSql;
    // The parameters of the search, each bound to the typed text between "%".
    QStringList searchParams{QStringLiteral("ProductNumber"), QStringLiteral("ProductName"),
                             QStringLiteral("ProductModel")};
    // Lists that keep to one warehouse or party bind its key under this parameter; empty for
    // the whole catalogue.
    QString scopeParam;
    // Columns with their widths in characters.
    QList<QPair<mv::GridColumn, int>> columns;
};

// A product picker: the category tree beside the items of the selected branch, a search over
// the whole catalogue, and a choice of one or more rows whose keys are returned joined by ",".
class TProductChoose_Form : public TProductCatalog_Form {
    Q_OBJECT
public:
    // `chosenKeys` is the unit's result text, set on confirming and emptied on cancelling.
    TProductChoose_Form(const TProductChooseDesc &desc, QString &chosenKeys, QWidget *parent = nullptr);
    ~TProductChoose_Form() override;

    // The key bound under the description's scope parameter in every list.
    void setScopeKey(const QString &key) { scopeKey_ = key; }
    QString scopeKey() const { return scopeKey_; }

    QLineEdit *RzEd_DingWei = nullptr;
    QPushButton *Btn_Find = nullptr;
    QPushButton *RzBt_Ok = nullptr;
    QPushButton *RzBt_Cancel = nullptr;
    mv::PanelStatusBar *RzStatusBar_Choose = nullptr;
    // The grid's fixed first column (the ticks), which stays in place when the grid scrolls
    // sideways.
    QTableView *DBG_ProductInfo_Fixed = nullptr;

    void ShowAllProducts();
    void ShowSortProducts(QTreeWidgetItem *node);
    void SearchProducts(const QString &text);

    // Handlers.
    void RzTv_CatalogChange(QTreeWidgetItem *node) override;
    void RzTv_CatalogContextPopup(const QPoint &pos);
    void Btn_FindClick();
    virtual void RzBt_OkClick();
    void RzBt_CancelClick();

    // The rows chosen (ticked or selected), in list order.
    QList<int> chosenRows() const;
    // Ticks or clears a row as a click on its tick box does.
    void toggleRow(int row);

protected:
    // For heirs that hand back their own kind of result from RzBt_OkClick.
    TProductChoose_Form(const TProductChooseDesc &desc, QWidget *parent);

    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Single choice: no tick column.
    void setTickColumnVisible(bool visible);

private:
    void openList();
    void makeFixedColumn();
    void placeFixedColumn();

    TProductChooseDesc desc_;
    QString *chosenKeys_ = nullptr;
    QString scopeKey_;
    bool treeLoaded_ = false;
};

// Runs a product picker made over `chosenKeys` and deletes it: the keys it confirmed, or empty
// when cancelled; `chosenKeys` is empty again afterwards.
QString RunProductChooser(TProductChoose_Form *form, QString &chosenKeys);
