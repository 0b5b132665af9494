// The stock balances in one table: the balance rows, the six kinds of voucher line that move
// them, and the views over them. balancegen writes the triggers, the fill and the views of both
// back ends from it; nothing else of the balances is written by hand.
#pragma once

#include <string>
#include <vector>

namespace balances {

// A quantity or value a balance row keeps, with the sign it takes in the stock on hand (0: it
// is no part of it).
struct Measure {
    std::string column;
    int onHandSign;
};

inline const std::vector<Measure> measures = {
    {"WareHousingAmount", +1},
    {"DeliveryAmount", -1},
    {"RetreatLibraryAmount", +1},
    {"StockTotalPrice", 0},
};

// The catalogue a key column names, and the alias the views join it under.
struct Catalogue {
    std::string key;
    std::string table;
    std::string alias;
};

inline const std::vector<Catalogue> catalogues = {
    {"ProductInfoKeyID", "sal_tProductInfo", "c"},
    {"ChengPinInfoKeyID", "sal_tChengPinInfo", "c"},
    {"WareHouseKeyID", "sal_tWareHouse", "w"},
    {"CustomerKeyID", "sal_tCustomer", "u"},
};

// A balance: one row per item and party (warehouse or customer), and factory number where it
// keeps one (null as empty). One that totals another balance is filled from it, not from lines.
struct Balance {
    std::string table;
    std::string comment;
    std::string item;
    std::string party;
    bool factoryNumber;
    std::vector<std::string> measures;
    std::string totalOf;
};

inline const std::vector<Balance> balanceTables = {
    {"bal_StockpileProduct",
     "Raw materials: lines, quantity in, out and returned, and value of the stock-in lines per item and warehouse.",
     "ProductInfoKeyID", "WareHouseKeyID", false,
     {"WareHousingAmount", "DeliveryAmount", "RetreatLibraryAmount", "StockTotalPrice"}, ""},
    {"bal_StockpileFactoryChengPin",
     "Finished machines: lines and quantity in, out and returned per item, factory number (null as empty) and warehouse.",
     "ChengPinInfoKeyID", "WareHouseKeyID", true,
     {"WareHousingAmount", "DeliveryAmount", "RetreatLibraryAmount"}, ""},
    {"bal_StockpileChengPin",
     "Finished goods: lines and quantity in, out and returned per item and warehouse.",
     "ChengPinInfoKeyID", "WareHouseKeyID", false,
     {"WareHousingAmount", "DeliveryAmount", "RetreatLibraryAmount"}, "bal_StockpileFactoryChengPin"},
    {"bal_DeliveryProduct",
     "Raw materials issued: lines and quantity per item and production department.",
     "ProductInfoKeyID", "CustomerKeyID", false,
     {"DeliveryAmount"}, ""},
    {"bal_DeliveryChengPin",
     "Finished machines delivered: lines and quantity per item, customer and factory number (null as empty).",
     "ChengPinInfoKeyID", "CustomerKeyID", true,
     {"DeliveryAmount"}, ""},
};

// A line column and the measure it adds to.
struct Amount {
    std::string column;
    std::string measure;
};

// A kind of voucher line: its table, its header (table, key, voucher number and the party
// columns the balances are kept by), its item, whether it has a factory number, what it adds to
// which measure, and the balances it moves.
struct LineKind {
    std::string lines;
    std::string header;
    std::string headerKey;
    std::string number;
    std::vector<std::string> parties;
    std::string item;
    bool factoryNumber;
    std::vector<Amount> amounts;
    std::vector<std::string> balances;
};

inline const std::vector<LineKind> lineKinds = {
    {"sal_tWareHousingProduct", "sal_tWareHousingManage", "WareHousingManageKeyID", "WareHousingNumber",
     {"WareHouseKeyID"}, "ProductInfoKeyID", false,
     {{"ProductAmount", "WareHousingAmount"}, {"StockTotalPrice", "StockTotalPrice"}},
     {"bal_StockpileProduct"}},
    {"sal_tDeliveryProduct", "sal_tDeliveryManage", "DeliveryManageKeyID", "DeliveryNumber",
     {"CustomerKeyID", "WareHouseKeyID"}, "ProductInfoKeyID", false,
     {{"ProductAmount", "DeliveryAmount"}},
     {"bal_StockpileProduct", "bal_DeliveryProduct"}},
    {"sal_tRetreatLibraryProduct", "sal_tRetreatLibraryManage", "RetreatLibraryManageKeyID", "RetreatLibraryNumber",
     {"WareHouseKeyID"}, "ProductInfoKeyID", false,
     {{"ProductAmount", "RetreatLibraryAmount"}},
     {"bal_StockpileProduct"}},
    {"sal_tChengPinWareHousingProduct", "sal_tChengPinWareHousingManage", "ChengPinWareHousingManageKeyID",
     "WareHousingNumber", {"WareHouseKeyID"}, "ChengPinInfoKeyID", true,
     {{"ProductAmount", "WareHousingAmount"}},
     {"bal_StockpileFactoryChengPin", "bal_StockpileChengPin"}},
    {"sal_tChengPinDeliveryProduct", "sal_tChengPinDeliveryManage", "ChengPinDeliveryManageKeyID",
     "DeliveryNumber", {"CustomerKeyID", "WareHouseKeyID"}, "ChengPinInfoKeyID", true,
     {{"ProductAmount", "DeliveryAmount"}},
     {"bal_StockpileFactoryChengPin", "bal_StockpileChengPin", "bal_DeliveryChengPin"}},
    {"sal_tChengPinRetreatLibraryProduct", "sal_tChengPinRetreatLibraryManage", "ChengPinRetreatLibraryManageKeyID",
     "RetreatLibraryNumber", {"WareHouseKeyID"}, "ChengPinInfoKeyID", true,
     {{"ProductAmount", "RetreatLibraryAmount"}},
     {"bal_StockpileFactoryChengPin", "bal_StockpileChengPin"}},
};

// A column of a view: a column of the balance row ("s") or of a catalogue by its alias, or a
// figure (from "="): a measure, or OnHand for the stock on hand.
struct ViewColumn {
    std::string from;
    std::string column;
    std::string alias;
};

inline const std::string OnHand = "OnHand";

// A view over a balance, or (totals) the per-item totals of another view over all its parties.
struct View {
    std::string name;
    std::string comment;
    std::string balance;
    std::string totals;
    std::vector<ViewColumn> columns;
};

inline const std::vector<View> views = {
    {"view_StockpileProductInfo", "Raw-material stock per item and warehouse.", "bal_StockpileProduct", "",
     {{"s", "WareHouseKeyID", ""}, {"w", "WareHouseName", ""}, {"s", "ProductInfoKeyID", ""},
      {"c", "ProductSortKeyID", ""}, {"c", "ProductNumber", ""}, {"c", "ProductName", ""}, {"c", "ProductModel", ""},
      {"c", "ProductColorKeyID", ""}, {"c", "ProductColor", ""}, {"c", "MeasureUnitKeyID", ""},
      {"c", "MeasureUnitName", ""},
      {"=", "WareHousingAmount", "WareHousingProductAmount"}, {"=", "DeliveryAmount", "DeliveryProductAmount"},
      {"=", "RetreatLibraryAmount", "RetreatLibraryProductAmount"},
      {"=", "StockTotalPrice", "WareHousingStockTotalPrice"}, {"=", OnHand, "StockpileProductAmount"},
      {"c", "OrganizationKeyID", ""}, {"c", "ProductBrand", ""}, {"c", "ProductStyle", ""},
      {"c", "ProductSize", ""}}},
    {"view_StockpileFactoryChengPin", "Finished stock per machine (item and factory number) and warehouse.",
     "bal_StockpileFactoryChengPin", "",
     {{"s", "WareHouseKeyID", ""}, {"w", "WareHouseName", ""}, {"s", "ChengPinInfoKeyID", ""},
      {"c", "ChengPinSortKeyID", ""}, {"s", "FactoryNumber", ""}, {"c", "ProductNumber", ""},
      {"c", "ProductName", ""}, {"c", "ProductModel", ""}, {"c", "ProductColorKeyID", ""},
      {"c", "ProductColor", ""}, {"c", "MeasureUnitKeyID", ""}, {"c", "MeasureUnitName", ""},
      {"c", "MatchedPower", ""}, {"c", "EngineNumbei", ""}, {"c", "SubsidyMoney", ""},
      {"=", "WareHousingAmount", "WareHousingProductAmount"}, {"=", "DeliveryAmount", "DeliveryProductAmount"},
      {"=", "RetreatLibraryAmount", "RetreatLibraryProductAmount"}, {"=", OnHand, "StockpileProductAmount"},
      {"c", "OrganizationKeyID", ""}, {"c", "ProductBrand", ""}, {"c", "ProductStyle", ""},
      {"c", "ProductSize", ""}}},
    {"view_StockpileChengPinInfo", "Finished stock per item and warehouse.", "bal_StockpileChengPin", "",
     {{"s", "WareHouseKeyID", ""}, {"w", "WareHouseName", ""}, {"s", "ChengPinInfoKeyID", ""},
      {"c", "ChengPinSortKeyID", ""}, {"c", "ProductNumber", ""}, {"c", "ProductName", ""},
      {"c", "ProductModel", ""}, {"c", "ProductColorKeyID", ""}, {"c", "ProductColor", ""},
      {"c", "MeasureUnitKeyID", ""}, {"c", "MeasureUnitName", ""}, {"c", "MatchedPower", ""},
      {"c", "EngineNumbei", ""}, {"c", "SubsidyMoney", ""},
      {"=", "WareHousingAmount", "WareHousingProductAmount"}, {"=", "DeliveryAmount", "DeliveryProductAmount"},
      {"=", "RetreatLibraryAmount", "RetreatLibraryProductAmount"}, {"=", OnHand, "StockpileProductAmount"},
      {"c", "OrganizationKeyID", ""}, {"c", "ProductBrand", ""}, {"c", "ProductStyle", ""},
      {"c", "ProductSize", ""}}},
    {"view_DeliveryProduct", "Raw materials issued per production department and item.", "bal_DeliveryProduct", "",
     {{"s", "CustomerKeyID", ""}, {"u", "UnitName", "CustomerName"}, {"s", "ProductInfoKeyID", ""},
      {"c", "ProductSortKeyID", ""}, {"c", "ProductNumber", ""}, {"c", "ProductName", ""},
      {"c", "ProductModel", ""}, {"c", "ProductColorKeyID", ""}, {"c", "ProductColor", ""},
      {"c", "MeasureUnitKeyID", ""}, {"c", "MeasureUnitName", ""},
      {"=", "DeliveryAmount", "StockpileProductAmount"}}},
    {"view_DeliveryChengPin", "Finished machines delivered per customer, item and factory number.",
     "bal_DeliveryChengPin", "",
     {{"s", "CustomerKeyID", ""}, {"u", "UnitName", "CustomerName"}, {"s", "ChengPinInfoKeyID", ""},
      {"c", "ChengPinSortKeyID", ""}, {"s", "FactoryNumber", ""}, {"c", "ProductNumber", ""},
      {"c", "ProductName", ""}, {"c", "ProductModel", ""}, {"c", "ProductColorKeyID", ""},
      {"c", "ProductColor", ""}, {"c", "MatchedPower", ""}, {"c", "EngineNumbei", ""},
      {"c", "SubsidyMoney", ""}, {"c", "MeasureUnitKeyID", ""}, {"c", "MeasureUnitName", ""},
      {"=", "DeliveryAmount", "StockpileProductAmount"}}},
    {"view_StockpileProduct", "Raw-material stock per item over all warehouses.", "bal_StockpileProduct",
     "view_StockpileProductInfo",
     {{"s", "ProductInfoKeyID", ""}, {"c", "ProductSortKeyID", ""}, {"c", "ProductNumber", ""},
      {"c", "ProductName", ""}, {"c", "ProductModel", ""}, {"c", "ProductColor", ""},
      {"c", "MeasureUnitName", ""},
      {"=", "WareHousingAmount", "WareHousingProductAmount"}, {"=", "DeliveryAmount", "DeliveryProductAmount"},
      {"=", "RetreatLibraryAmount", "RetreatLibraryProductAmount"}, {"=", OnHand, "StockpileProductAmount"}}},
};

} // namespace balances
