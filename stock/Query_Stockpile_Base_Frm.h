#pragma once

#include "app/Query_Base_Frm.h"
#include "platform/db/Connection.h"
#include "platform/widgets/DataGrid.h"

#include <QList>
#include <QString>
#include <functional>

class QComboBox;
class QLabel;

// The two stock-on-hand lists.
enum class StockpileQueryKind { ProductInfo, ChengPinInfo };

// One filter box: a column of the view whose distinct values the box lists.
struct TStockpileFilter {
    QString box;   // objectName of the box
    QString label;
    QString field;
    bool trimmed;  // in use only when its text is not blank after trimming
    bool warehouse = false; // the field comes from the warehouses, not from the catalogue
};

// What tells the two stock lists apart.
struct TStockpileQueryDesc {
    StockpileQueryKind kind;
    QString formName;
    QString caption;
    QString view;
    QString keyField;               // the base condition: key <> ''; the item key of the balances
    QString balanceTable;           // the balance rows the view lists (those with lines)
    QString catalogueTable;         // the items the view joins to them by keyField
    QList<TStockpileFilter> filters; // in box order: name, model, third, unit, warehouse
    QList<mv::GridColumn> columns;
    QString sheetTitle;
    int sheetTitleColumn;            // 1-based
    int borderColumns;
    int stockColumn;                 // 1-based grid column whose footer sum is exported
    QString reportTemplate;          // name of the report template (StockReportTemplate)
};

const TStockpileQueryDesc &StockpileQueryDescOf(StockpileQueryKind kind);

// A stock-on-hand list over one of the stock views: five filter boxes, the search, the sort by
// the marked columns, the footer sum, the worksheet and the printed list. The two members differ
// only by their descriptor.
class TQuery_Stockpile_Form : public TQuery_Base_Form {
    Q_OBJECT
public:
    ~TQuery_Stockpile_Form() override;

    const TStockpileQueryDesc &descriptor() const { return desc_; }

    // The five filter boxes (box order of the descriptor) and their list datasets.
    QComboBox *cxLCB_ProductName = nullptr;
    QComboBox *cxLCB_ProductModel = nullptr;
    QComboBox *cxLCB_Third = nullptr; // cxLCB_ProductColor or cxLCB_MatchedPower
    QComboBox *cxLCB_MeasureUnitName = nullptr;
    QComboBox *cxLCB_WareHouseName = nullptr;
    QList<QComboBox *> filterBoxes() const;
    QList<mv::MemTable *> listDataSets() const { return lists_; }

    // The last search's statement without its ordering clause, and the values it was run with.
    QString BaseSQL;
    mv::SqlParams BaseParams;

    void FormCreate();
    // Fills the filter lists not filled yet; FillFilterList(i) the box of that number alone.
    void FillFilterLists();
    void FillFilterList(int i);
    void RunStockQuery();
    void RzBitBtn_SearchClick();
    void DBG_BaoBiaoSortMarkingChanged();
    void RzBitBtn_ExcelClick();
    void RzBitBtn_PrintClick();

protected:
    TStockpileQueryDesc const &desc_;
    TQuery_Stockpile_Form(StockpileQueryKind kind, QWidget *parent = nullptr);

private:
    void buildFilters();
    // Runs the statement on Query_BaoBiao; when it fails, the window keeps the rows it showed.
    bool openResult(const QString &sql, const mv::SqlParams &params);
    // Runs a command, logging and reporting what fails instead of passing it on.
    void guarded(const QString &what, const std::function<void()> &op);
    // Fills the first list not filled yet.
    void fillNextFilterList();
    QList<mv::MemTable *> lists_;
    QList<bool> listsRead_; // filled, or not to be tried again
};
