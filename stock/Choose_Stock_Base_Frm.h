#pragma once

#include "reference/Choose_Product_Base_Frm.h"

#include <QList>
#include <QString>

// The four pick lists of the stock-out and return ledgers.
enum class StockChooseKind {
    StockpileProducts, // raw materials in stock in one warehouse
    DeliveredProducts, // raw materials issued to one production department
    StockpileChengPin, // finished machines in stock in one warehouse
    DeliveredChengPin, // finished machines delivered to one customer
};

// One chosen row of a stock or delivery picker: the keys that find its row of the picker's view
// again, so that the caller can tell a row that has gone meanwhile.
struct TChosenStockRow {
    // ProductInfoKeyID (raw materials) or ChengPinInfoKeyID (finished machines).
    QString ItemKeyID;
    // The row's WareHouseKeyID (stock pickers) or CustomerKeyID (delivery pickers).
    QString ScopeKeyID;
    // Finished machines: the row's FactoryNumber, carried as it is (",", "|" and all). A machine
    // without one has the empty text, never a null one: the views hold a missing number as '',
    // so "FactoryNumber = :FactoryNumber" bound to it finds the row. Raw materials: empty.
    QString FactoryNumber;

    bool operator==(const TChosenStockRow &) const = default;
};
using TChosenStockRows = QList<TChosenStockRow>;

// What tells the four pickers apart.
struct TStockChooseDesc : TProductChooseDesc {
    StockChooseKind kind = StockChooseKind::StockpileProducts;
    // Finished machines: one row per factory number, which the chosen rows carry.
    bool machines = false;
};
const TStockChooseDesc &StockChooseDescOf(StockChooseKind kind);

// A stock or delivery picker: the category tree of its catalogue beside the rows of its view that
// belong to one warehouse or party, a search within them, and a choice of one or more rows,
// handed back as TChosenStockRow values in list order.
class TChoose_Stock_Base_Form : public TProductChoose_Form {
    Q_OBJECT
public:
    // `chosen` receives the rows on confirming; it belongs to the entry routine, since the
    // window frees itself when it closes.
    TChoose_Stock_Base_Form(StockChooseKind kind, const QString &scopeKey, TChosenStockRows &chosen,
                            QWidget *parent = nullptr);
    ~TChoose_Stock_Base_Form() override;

    const TStockChooseDesc &descriptor() const { return desc_; }

    void RzBt_OkClick() override;

protected:
    // The entry routine loads the tree and the first list before showing the window, so that a
    // database error there reaches the caller.
    void FormShow() override;

private:
    const TStockChooseDesc &desc_;
    TChosenStockRows &chosen_;
};

// Runs a picker: loads it, shows it modally and frees it (also when loading fails, whose error
// goes on to the caller). The rows confirmed, or none when cancelled.
TChosenStockRows RunStockChooser(TChoose_Stock_Base_Form *form, TChosenStockRows &chosen);
