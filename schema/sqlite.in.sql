-- Marvesta database, SQLite: the build makes Data/Korvane.db from this file.
-- Date-times are DATETEXT columns holding "yyyy-MM-dd HH:mm:ss"; booleans are 0 and 1.
-- Foreign keys are enforced by PRAGMA foreign_keys=ON on every connection.


-- Users, rights and reminder settings

-- User groups of the older group scheme; read only.
CREATE TABLE Sys_UsersSet (
  UserSetID INTEGER NOT NULL,
  UserSetName TEXT,
  PRIMARY KEY (UserSetID)
);
-- Functions of the older group scheme; read only.
CREATE TABLE Sys_Func (
  FuncID INTEGER NOT NULL,
  FuncName TEXT,
  PRIMARY KEY (FuncID)
);
-- The functions of each group.
CREATE TABLE Sys_UsersSetFunc (
  UserSetID INTEGER NOT NULL,
  FuncID INTEGER NOT NULL,
  PRIMARY KEY (UserSetID, FuncID),
  FOREIGN KEY (UserSetID) REFERENCES Sys_UsersSet (UserSetID),
  FOREIGN KEY (FuncID) REFERENCES Sys_Func (FuncID)
);
-- One row per account; UserPass holds an Argon2id hash.
CREATE TABLE Sys_Users (
  UserID INTEGER NOT NULL,
  UserZhangHao TEXT,
  UserName TEXT,
  UserPass TEXT,
  UserSetID INTEGER,
  Sex TEXT,
  ShenFenNumber TEXT,
  Burn DATETEXT,
  UserState SMALLINT,
  ChangPass BOOLEAN,
  Tel TEXT,
  Home TEXT,
  E_mail TEXT,
  Remark TEXT,
  Dept TEXT,
  Duty TEXT,
  PRIMARY KEY (UserID),
  UNIQUE (UserZhangHao),
  FOREIGN KEY (UserSetID) REFERENCES Sys_UsersSet (UserSetID)
);
-- Functions given to each account through its group.
CREATE TABLE Sys_UsersFunc (
  UserZhangHao TEXT NOT NULL,
  FuncID INTEGER NOT NULL,
  PRIMARY KEY (UserZhangHao, FuncID),
  FOREIGN KEY (FuncID) REFERENCES Sys_Func (FuncID)
);
-- The privilege tree; ids are the ones the sign-in applies.
CREATE TABLE Privilege (
  Privilege_Id INTEGER NOT NULL,
  Parent_Privilegeid INTEGER,
  Privilege_Name TEXT,
  PRIMARY KEY (Privilege_Id),
  FOREIGN KEY (Parent_Privilegeid) REFERENCES Privilege (Privilege_Id)
);
-- Grants: one row per account and privilege.
CREATE TABLE Staff_Privilege (
  PARTY_ROLE_ID INTEGER NOT NULL,
  PRIVILEGE_ID INTEGER NOT NULL,
  PRIMARY KEY (PARTY_ROLE_ID, PRIVILEGE_ID),
  FOREIGN KEY (PARTY_ROLE_ID) REFERENCES Sys_Users (UserID),
  FOREIGN KEY (PRIVILEGE_ID) REFERENCES Privilege (Privilege_Id)
);
-- Days ahead in which a certificate expiry is reported.
CREATE TABLE S_ZhengShuWakenConfig (
  ID INTEGER NOT NULL,
  WakeDays SMALLINT,
  PRIMARY KEY (ID)
);
-- Days ahead in which a standard expiry is reported.
CREATE TABLE S_BiaoZhunWakenConfig (
  ID INTEGER NOT NULL,
  WakeDays SMALLINT,
  PRIMARY KEY (ID)
);

CREATE INDEX ix_Sys_UsersSetFunc_FuncID ON Sys_UsersSetFunc (FuncID);
CREATE INDEX ix_Sys_Users_UserName ON Sys_Users (UserName);
CREATE INDEX ix_Sys_Users_UserSetID ON Sys_Users (UserSetID);
CREATE INDEX ix_Sys_UsersFunc_FuncID ON Sys_UsersFunc (FuncID);
CREATE INDEX ix_Privilege_Parent_Privilegeid ON Privilege (Parent_Privilegeid);
CREATE INDEX ix_Staff_Privilege_PRIVILEGE_ID ON Staff_Privilege (PRIVILEGE_ID);

-- Reference data: simple lists

-- Stock-in types.
CREATE TABLE sal_tWareHousingType (
  WareHousingTypeKeyID TEXT NOT NULL,
  OrganizationKeyID TEXT,
  WareHousingTypeNumber TEXT,
  WareHousingTypeName TEXT,
  Sequence INTEGER,
  IsVisible BOOLEAN,
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (WareHousingTypeKeyID)
);
-- Stock-out types.
CREATE TABLE sal_tDeliveryType (
  DeliveryTypeKeyID TEXT NOT NULL,
  OrganizationKeyID TEXT,
  DeliveryTypeNumber TEXT,
  DeliveryTypeName TEXT,
  Sequence INTEGER,
  IsVisible BOOLEAN,
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (DeliveryTypeKeyID)
);
-- Return types.
CREATE TABLE sal_tRetreatLibraryType (
  RetreatLibraryTypeKeyID TEXT NOT NULL,
  OrganizationKeyID TEXT,
  RetreatLibraryTypeNumber TEXT,
  RetreatLibraryTypeName TEXT,
  Sequence INTEGER,
  IsVisible BOOLEAN,
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (RetreatLibraryTypeKeyID)
);
-- Settlement modes.
CREATE TABLE sal_tBalanceMode (
  BalanceModeKeyID TEXT NOT NULL,
  OrganizationKeyID TEXT,
  BalanceModeNumber TEXT,
  BalanceModeName TEXT,
  Sequence INTEGER,
  IsVisible BOOLEAN,
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (BalanceModeKeyID)
);
-- Colours.
CREATE TABLE sal_tProductColor (
  ProductColorKeyID TEXT NOT NULL,
  OrganizationKeyID TEXT,
  ProductColorNumber TEXT,
  ProductColorName TEXT,
  Sequence INTEGER,
  IsVisible BOOLEAN,
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (ProductColorKeyID)
);
-- Measure units.
CREATE TABLE sal_tMeasureUnit (
  MeasureUnitKeyID TEXT NOT NULL,
  OrganizationKeyID TEXT,
  MeasureUnitNumber TEXT,
  MeasureUnitName TEXT,
  Sequence INTEGER,
  IsVisible BOOLEAN,
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (MeasureUnitKeyID)
);
-- Warehouses.
CREATE TABLE sal_tWareHouse (
  WareHouseKeyID TEXT NOT NULL,
  OrganizationKeyID TEXT,
  WareHouseNumber TEXT,
  WareHouseName TEXT,
  WareHouseManagerKeyID TEXT,
  WareHouseManagerNumber TEXT,
  WareHouseManagerName TEXT,
  PrincipalKeyID TEXT,
  PrincipalNumber TEXT,
  PrincipalName TEXT,
  Sequence INTEGER,
  IsVisible BOOLEAN,
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (WareHouseKeyID)
);

CREATE INDEX ix_sal_tWareHousingType_Sequence ON sal_tWareHousingType (Sequence);
CREATE INDEX ix_sal_tWareHousingType_WareHousingTypeNumber ON sal_tWareHousingType (WareHousingTypeNumber);
CREATE INDEX ix_sal_tWareHousingType_WareHousingTypeName ON sal_tWareHousingType (WareHousingTypeName);
CREATE INDEX ix_sal_tDeliveryType_Sequence ON sal_tDeliveryType (Sequence);
CREATE INDEX ix_sal_tDeliveryType_DeliveryTypeNumber ON sal_tDeliveryType (DeliveryTypeNumber);
CREATE INDEX ix_sal_tDeliveryType_DeliveryTypeName ON sal_tDeliveryType (DeliveryTypeName);
CREATE INDEX ix_sal_tRetreatLibraryType_Sequence ON sal_tRetreatLibraryType (Sequence);
CREATE INDEX ix_sal_tRetreatLibraryType_RetreatLibraryTypeNumber ON sal_tRetreatLibraryType (RetreatLibraryTypeNumber);
CREATE INDEX ix_sal_tRetreatLibraryType_RetreatLibraryTypeName ON sal_tRetreatLibraryType (RetreatLibraryTypeName);
CREATE INDEX ix_sal_tBalanceMode_Sequence ON sal_tBalanceMode (Sequence);
CREATE INDEX ix_sal_tBalanceMode_BalanceModeNumber ON sal_tBalanceMode (BalanceModeNumber);
CREATE INDEX ix_sal_tBalanceMode_BalanceModeName ON sal_tBalanceMode (BalanceModeName);
CREATE INDEX ix_sal_tProductColor_Sequence ON sal_tProductColor (Sequence);
CREATE INDEX ix_sal_tProductColor_ProductColorNumber ON sal_tProductColor (ProductColorNumber);
CREATE INDEX ix_sal_tProductColor_ProductColorName ON sal_tProductColor (ProductColorName);
CREATE INDEX ix_sal_tMeasureUnit_Sequence ON sal_tMeasureUnit (Sequence);
CREATE INDEX ix_sal_tMeasureUnit_MeasureUnitNumber ON sal_tMeasureUnit (MeasureUnitNumber);
CREATE INDEX ix_sal_tMeasureUnit_MeasureUnitName ON sal_tMeasureUnit (MeasureUnitName);
CREATE INDEX ix_sal_tWareHouse_Sequence ON sal_tWareHouse (Sequence);
CREATE INDEX ix_sal_tWareHouse_WareHouseNumber ON sal_tWareHouse (WareHouseNumber);
CREATE INDEX ix_sal_tWareHouse_WareHouseName ON sal_tWareHouse (WareHouseName);

-- Reference data: parties

-- Suppliers (OwnerType 2) and manufacturers (OwnerType 3).
CREATE TABLE sal_tExpressCompany (
  ExpressCompanyKeyID TEXT NOT NULL,
  OrganizationKeyID TEXT,
  CountryKeyID TEXT,
  RegionKeyID TEXT,
  LegalDeputy TEXT,
  Linkman TEXT,
  OwnerType INTEGER,
  UnitNum TEXT,
  UnitName TEXT,
  UnitAddress TEXT,
  PostalCode TEXT,
  LinkmanTel TEXT,
  Faxes TEXT,
  Email TEXT,
  UnitProperty TEXT,
  BankKeyID TEXT,
  BankName TEXT,
  BankNumber TEXT,
  BankAddress TEXT,
  RegisterMoney TEXT,
  WebAddress TEXT,
  AppraiseInfo TEXT,
  CommissionCharge DECIMALTEXT(20,6),
  Sequence INTEGER,
  Remark TEXT,
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (ExpressCompanyKeyID)
);
-- Customers (OwnerType 1), production departments (2) and machine buyers (3).
CREATE TABLE sal_tCustomer (
  CustomerKeyID TEXT NOT NULL,
  OrganizationKeyID TEXT,
  CountryKeyID TEXT,
  RegionKeyID TEXT,
  LegalDeputy TEXT,
  Linkman TEXT,
  OwnerType INTEGER,
  UnitNum TEXT,
  UnitName TEXT,
  UnitAddress TEXT,
  PostalCode TEXT,
  LinkmanTel TEXT,
  Faxes TEXT,
  Email TEXT,
  UnitProperty TEXT,
  BankKeyID TEXT,
  BankName TEXT,
  BankNumber TEXT,
  BankAddress TEXT,
  RegisterMoney TEXT,
  WebAddress TEXT,
  AppraiseInfo TEXT,
  Sequence INTEGER,
  Remark TEXT,
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  LinkmanMobileTel TEXT,
  IDNumber TEXT,
  Age TEXT,
  Sex TEXT,
  Birthday TEXT,
  Culture TEXT,
  PeasantSort TEXT,
  SmallTowns TEXT,
  Bidada TEXT,
  MainCrops TEXT,
  PloughArea TEXT,
  ProductName TEXT,
  ProductAmount INTEGER,
  JiJuDaLei TEXT,
  JiJuXiaoLei TEXT,
  JiJuPinMu TEXT,
  CountrySubsidy DECIMALTEXT(20,6),
  ProvinceSubsidy DECIMALTEXT(20,6),
  CitySubsidy DECIMALTEXT(20,6),
  CountySubsidy DECIMALTEXT(20,6),
  PRIMARY KEY (CustomerKeyID)
);

CREATE INDEX ix_sal_tExpressCompany_OwnerType_UnitName ON sal_tExpressCompany (OwnerType, UnitName);
CREATE INDEX ix_sal_tExpressCompany_OwnerType_UnitNum ON sal_tExpressCompany (OwnerType, UnitNum);
CREATE INDEX ix_sal_tExpressCompany_UnitName ON sal_tExpressCompany (UnitName);
CREATE INDEX ix_sal_tExpressCompany_Sequence ON sal_tExpressCompany (Sequence);
CREATE INDEX ix_sal_tCustomer_OwnerType_UnitName ON sal_tCustomer (OwnerType, UnitName);
CREATE INDEX ix_sal_tCustomer_OwnerType_UnitNum ON sal_tCustomer (OwnerType, UnitNum);
CREATE INDEX ix_sal_tCustomer_UnitName ON sal_tCustomer (UnitName);
CREATE INDEX ix_sal_tCustomer_Sequence ON sal_tCustomer (Sequence);
CREATE INDEX ix_sal_tCustomer_IDNumber ON sal_tCustomer (IDNumber);

-- Reference data: category trees and catalogues

-- Raw-material categories.
CREATE TABLE sal_tProductSort (
  ProductSortKeyID TEXT NOT NULL,
  ParentKeyID TEXT,
  ProductSortName TEXT,
  ProductSortNumber TEXT,
  Sequence INTEGER,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (ProductSortKeyID)
);
-- Finished-product categories.
CREATE TABLE sal_tChengPinSort (
  ChengPinSortKeyID TEXT NOT NULL,
  ParentKeyID TEXT,
  ProductSortName TEXT,
  ProductSortNumber TEXT,
  Sequence INTEGER,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (ChengPinSortKeyID)
);
-- Raw materials and parts.
CREATE TABLE sal_tProductInfo (
  ProductInfoKeyID TEXT NOT NULL,
  OrganizationKeyID TEXT,
  ProductSortKeyID TEXT,
  ProductNumber TEXT,
  ProductName TEXT,
  ProductModel TEXT,
  ProductNameForExpress TEXT,
  ProductBrand TEXT,
  ProductStyle TEXT,
  ProductColorKeyID TEXT,
  ProductColor TEXT,
  ProductSize TEXT,
  MeasureUnitKeyID TEXT,
  MeasureUnitName TEXT,
  ManuFacturerKeyID TEXT,
  ManuFacturerName TEXT,
  SupplierKeyID TEXT,
  SupplierName TEXT,
  GatheringModeKeyID TEXT,
  GatheringModeName TEXT,
  StockDate DATETEXT,
  StockUnitPrice DECIMALTEXT(20,6),
  SalesUnitPrice DECIMALTEXT(20,6),
  Remark TEXT,
  Sequence INTEGER,
  IsVisible BOOLEAN,
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (ProductInfoKeyID),
  FOREIGN KEY (ProductSortKeyID) REFERENCES sal_tProductSort (ProductSortKeyID),
  FOREIGN KEY (MeasureUnitKeyID) REFERENCES sal_tMeasureUnit (MeasureUnitKeyID),
  FOREIGN KEY (ManuFacturerKeyID) REFERENCES sal_tExpressCompany (ExpressCompanyKeyID),
  FOREIGN KEY (SupplierKeyID) REFERENCES sal_tExpressCompany (ExpressCompanyKeyID),
  FOREIGN KEY (ProductColorKeyID) REFERENCES sal_tProductColor (ProductColorKeyID)
);
-- Finished products.
CREATE TABLE sal_tChengPinInfo (
  ChengPinInfoKeyID TEXT NOT NULL,
  OrganizationKeyID TEXT,
  ChengPinSortKeyID TEXT,
  ProductNumber TEXT,
  ProductName TEXT,
  ProductModel TEXT,
  ProductNameForExpress TEXT,
  ProductBrand TEXT,
  ProductStyle TEXT,
  ProductColorKeyID TEXT,
  ProductColor TEXT,
  ProductSize TEXT,
  MeasureUnitKeyID TEXT,
  MeasureUnitName TEXT,
  ManuFacturerKeyID TEXT,
  ManuFacturerName TEXT,
  SupplierKeyID TEXT,
  SupplierName TEXT,
  GatheringModeKeyID TEXT,
  GatheringModeName TEXT,
  StockDate DATETEXT,
  StockUnitPrice DECIMALTEXT(20,6),
  SalesUnitPrice DECIMALTEXT(20,6),
  ProductModelKeyID TEXT,
  ProductBrandKeyID TEXT,
  ProductStyleKeyID TEXT,
  MatchedPower TEXT,
  SubsidyMoney DECIMALTEXT(20,6),
  EngineNumbei TEXT,
  Remark TEXT,
  Sequence INTEGER,
  IsVisible BOOLEAN,
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (ChengPinInfoKeyID),
  FOREIGN KEY (ChengPinSortKeyID) REFERENCES sal_tChengPinSort (ChengPinSortKeyID),
  FOREIGN KEY (MeasureUnitKeyID) REFERENCES sal_tMeasureUnit (MeasureUnitKeyID),
  FOREIGN KEY (ManuFacturerKeyID) REFERENCES sal_tExpressCompany (ExpressCompanyKeyID),
  FOREIGN KEY (SupplierKeyID) REFERENCES sal_tExpressCompany (ExpressCompanyKeyID),
  FOREIGN KEY (ProductColorKeyID) REFERENCES sal_tProductColor (ProductColorKeyID)
);

CREATE INDEX ix_sal_tProductSort_ParentKeyID ON sal_tProductSort (ParentKeyID);
CREATE INDEX ix_sal_tProductSort_Sequence ON sal_tProductSort (Sequence);
CREATE INDEX ix_sal_tChengPinSort_ParentKeyID ON sal_tChengPinSort (ParentKeyID);
CREATE INDEX ix_sal_tChengPinSort_Sequence ON sal_tChengPinSort (Sequence);
CREATE INDEX ix_sal_tChengPinInfo_ModelAndName ON sal_tChengPinInfo ((COALESCE(ProductModel, '') || COALESCE(ProductName, '')));
CREATE INDEX ix_sal_tProductInfo_ProductSortKeyID_ProductNumber ON sal_tProductInfo (ProductSortKeyID, ProductNumber);
CREATE INDEX ix_sal_tProductInfo_ProductNumber ON sal_tProductInfo (ProductNumber);
CREATE INDEX ix_sal_tProductInfo_ProductName ON sal_tProductInfo (ProductName);
CREATE INDEX ix_sal_tProductInfo_MeasureUnitKeyID ON sal_tProductInfo (MeasureUnitKeyID);
CREATE INDEX ix_sal_tProductInfo_ManuFacturerKeyID ON sal_tProductInfo (ManuFacturerKeyID);
CREATE INDEX ix_sal_tProductInfo_SupplierKeyID ON sal_tProductInfo (SupplierKeyID);
CREATE INDEX ix_sal_tProductInfo_ProductColorKeyID ON sal_tProductInfo (ProductColorKeyID);
CREATE INDEX ix_sal_tProductInfo_Sequence ON sal_tProductInfo (Sequence);
CREATE INDEX ix_sal_tChengPinInfo_ChengPinSortKeyID_ProductNumber ON sal_tChengPinInfo (ChengPinSortKeyID, ProductNumber);
CREATE INDEX ix_sal_tChengPinInfo_ProductNumber ON sal_tChengPinInfo (ProductNumber);
CREATE INDEX ix_sal_tChengPinInfo_ProductName ON sal_tChengPinInfo (ProductName);
CREATE INDEX ix_sal_tChengPinInfo_MeasureUnitKeyID ON sal_tChengPinInfo (MeasureUnitKeyID);
CREATE INDEX ix_sal_tChengPinInfo_ManuFacturerKeyID ON sal_tChengPinInfo (ManuFacturerKeyID);
CREATE INDEX ix_sal_tChengPinInfo_SupplierKeyID ON sal_tChengPinInfo (SupplierKeyID);
CREATE INDEX ix_sal_tChengPinInfo_ProductColorKeyID ON sal_tChengPinInfo (ProductColorKeyID);
CREATE INDEX ix_sal_tChengPinInfo_Sequence ON sal_tChengPinInfo (Sequence);

-- Vouchers

-- Headers of the raw-material stock-in vouchers.
CREATE TABLE sal_tWareHousingManage (
  WareHousingManageKeyID TEXT NOT NULL,
  WareHousingNumber TEXT,
  WareHousingDate DATETEXT,
  WareHousingTypeKeyID TEXT,
  WareHousingTypeName TEXT,
  SupplierKeyID TEXT,
  SupplierName TEXT,
  WareHouseKeyID TEXT,
  WareHouseName TEXT,
  InvoiceNumber TEXT,
  BalanceModeKeyID TEXT,
  BalanceModeName TEXT,
  TransactorName TEXT,
  Remark TEXT,
  OrganizationKeyID TEXT,
  DocumentTitle TEXT,
  WareHousingName TEXT,
  TransactorKeyID TEXT,
  TransactorNumber TEXT,
  TransactorDeptName TEXT,
  SendDate DATETEXT,
  FlowState TEXT,
  ProcessKeyID TEXT,
  IsFinish TEXT,
  ManuFacturerKeyID TEXT,
  ManuFacturerName TEXT,
  Sequence INTEGER,
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (WareHousingManageKeyID),
  FOREIGN KEY (WareHousingTypeKeyID) REFERENCES sal_tWareHousingType (WareHousingTypeKeyID),
  FOREIGN KEY (SupplierKeyID) REFERENCES sal_tExpressCompany (ExpressCompanyKeyID),
  FOREIGN KEY (WareHouseKeyID) REFERENCES sal_tWareHouse (WareHouseKeyID),
  FOREIGN KEY (BalanceModeKeyID) REFERENCES sal_tBalanceMode (BalanceModeKeyID),
  FOREIGN KEY (ManuFacturerKeyID) REFERENCES sal_tExpressCompany (ExpressCompanyKeyID)
);
-- Lines of the raw-material stock-in vouchers.
CREATE TABLE sal_tWareHousingProduct (
  WareHousingProductKeyID TEXT NOT NULL,
  WareHousingManageKeyID TEXT NOT NULL,
  ProductInfoKeyID TEXT,
  ProductNumber TEXT,
  ProductName TEXT,
  ProductModel TEXT,
  MeasureUnitKeyID TEXT,
  MeasureUnitName TEXT,
  ProductAmount DECIMALTEXT(20,6),
  StockUnitPrice DECIMALTEXT(20,6),
  StockTotalPrice DECIMALTEXT(20,6),
  SalesUnitPrice DECIMALTEXT(20,6),
  SalesTotalPrice DECIMALTEXT(20,6),
  StockDate DATETEXT,
  Remark TEXT,
  Sequence INTEGER,
  IsVisible BOOLEAN,
  ProductBrand TEXT,
  ProductStyle TEXT,
  ProductColorKeyID TEXT,
  ProductColor TEXT,
  ProductSizeKeyID TEXT,
  ProductSizeName TEXT,
  TaxRate DECIMALTEXT(20,6),
  TaxMoney DECIMALTEXT(20,6),
  AmountMoney DECIMALTEXT(20,6),
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (WareHousingProductKeyID),
  FOREIGN KEY (WareHousingManageKeyID) REFERENCES sal_tWareHousingManage (WareHousingManageKeyID),
  FOREIGN KEY (ProductInfoKeyID) REFERENCES sal_tProductInfo (ProductInfoKeyID),
  FOREIGN KEY (MeasureUnitKeyID) REFERENCES sal_tMeasureUnit (MeasureUnitKeyID),
  FOREIGN KEY (ProductColorKeyID) REFERENCES sal_tProductColor (ProductColorKeyID)
);
-- Headers of the raw-material stock-out vouchers.
CREATE TABLE sal_tDeliveryManage (
  DeliveryManageKeyID TEXT NOT NULL,
  DeliveryNumber TEXT,
  DeliveryDate DATETEXT,
  DeliveryTypeKeyID TEXT,
  DeliveryTypeName TEXT,
  CustomerKeyID TEXT,
  CustomerName TEXT,
  WareHouseKeyID TEXT,
  WareHouseName TEXT,
  InvoiceNumber TEXT,
  BalanceModeKeyID TEXT,
  BalanceModeName TEXT,
  TransactorName TEXT,
  Remark TEXT,
  OrganizationKeyID TEXT,
  DocumentTitle TEXT,
  DeliveryName TEXT,
  TransactorKeyID TEXT,
  TransactorNumber TEXT,
  TransactorDeptName TEXT,
  SendDate DATETEXT,
  FlowState TEXT,
  ProcessKeyID TEXT,
  IsFinish TEXT,
  Sequence INTEGER,
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (DeliveryManageKeyID),
  FOREIGN KEY (DeliveryTypeKeyID) REFERENCES sal_tDeliveryType (DeliveryTypeKeyID),
  FOREIGN KEY (CustomerKeyID) REFERENCES sal_tCustomer (CustomerKeyID),
  FOREIGN KEY (WareHouseKeyID) REFERENCES sal_tWareHouse (WareHouseKeyID),
  FOREIGN KEY (BalanceModeKeyID) REFERENCES sal_tBalanceMode (BalanceModeKeyID)
);
-- Lines of the raw-material stock-out vouchers.
CREATE TABLE sal_tDeliveryProduct (
  DeliveryProductKeyID TEXT NOT NULL,
  DeliveryManageKeyID TEXT NOT NULL,
  ProductInfoKeyID TEXT,
  ProductNumber TEXT,
  ProductName TEXT,
  ProductModel TEXT,
  MeasureUnitKeyID TEXT,
  MeasureUnitName TEXT,
  ProductAmount DECIMALTEXT(20,6),
  SalesUnitPrice DECIMALTEXT(20,6),
  SalesTotalPrice DECIMALTEXT(20,6),
  WareHousingProductKeyID TEXT,
  Remark TEXT,
  Sequence INTEGER,
  IsVisible BOOLEAN,
  ProductBrand TEXT,
  ProductStyle TEXT,
  ProductColorKeyID TEXT,
  ProductColor TEXT,
  ProductSizeKeyID TEXT,
  ProductSizeName TEXT,
  TaxRate DECIMALTEXT(20,6),
  TaxMoney DECIMALTEXT(20,6),
  AmountMoney DECIMALTEXT(20,6),
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (DeliveryProductKeyID),
  FOREIGN KEY (DeliveryManageKeyID) REFERENCES sal_tDeliveryManage (DeliveryManageKeyID),
  FOREIGN KEY (ProductInfoKeyID) REFERENCES sal_tProductInfo (ProductInfoKeyID),
  FOREIGN KEY (MeasureUnitKeyID) REFERENCES sal_tMeasureUnit (MeasureUnitKeyID),
  FOREIGN KEY (ProductColorKeyID) REFERENCES sal_tProductColor (ProductColorKeyID)
);
-- Headers of the raw-material return vouchers.
CREATE TABLE sal_tRetreatLibraryManage (
  RetreatLibraryManageKeyID TEXT NOT NULL,
  RetreatLibraryNumber TEXT,
  RetreatLibraryDate DATETEXT,
  RetreatLibraryTypeKeyID TEXT,
  RetreatLibraryTypeName TEXT,
  CustomerKeyID TEXT,
  CustomerName TEXT,
  WareHouseKeyID TEXT,
  WareHouseName TEXT,
  InvoiceNumber TEXT,
  BalanceModeKeyID TEXT,
  BalanceModeName TEXT,
  TransactorName TEXT,
  Remark TEXT,
  OrganizationKeyID TEXT,
  DocumentTitle TEXT,
  RetreatLibraryName TEXT,
  TransactorKeyID TEXT,
  TransactorNumber TEXT,
  TransactorDeptName TEXT,
  SendDate DATETEXT,
  FlowState TEXT,
  ProcessKeyID TEXT,
  IsFinish TEXT,
  Sequence INTEGER,
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (RetreatLibraryManageKeyID),
  FOREIGN KEY (RetreatLibraryTypeKeyID) REFERENCES sal_tRetreatLibraryType (RetreatLibraryTypeKeyID),
  FOREIGN KEY (CustomerKeyID) REFERENCES sal_tCustomer (CustomerKeyID),
  FOREIGN KEY (WareHouseKeyID) REFERENCES sal_tWareHouse (WareHouseKeyID),
  FOREIGN KEY (BalanceModeKeyID) REFERENCES sal_tBalanceMode (BalanceModeKeyID)
);
-- Lines of the raw-material return vouchers.
CREATE TABLE sal_tRetreatLibraryProduct (
  RetreatLibraryProductKeyID TEXT NOT NULL,
  RetreatLibraryManageKeyID TEXT NOT NULL,
  ProductInfoKeyID TEXT,
  ProductNumber TEXT,
  ProductName TEXT,
  ProductModel TEXT,
  MeasureUnitKeyID TEXT,
  MeasureUnitName TEXT,
  ProductAmount DECIMALTEXT(20,6),
  SalesUnitPrice DECIMALTEXT(20,6),
  SalesTotalPrice DECIMALTEXT(20,6),
  WareHousingProductKeyID TEXT,
  Remark TEXT,
  Sequence INTEGER,
  IsVisible BOOLEAN,
  ProductBrand TEXT,
  ProductStyle TEXT,
  ProductColorKeyID TEXT,
  ProductColor TEXT,
  ProductSizeKeyID TEXT,
  ProductSizeName TEXT,
  TaxRate DECIMALTEXT(20,6),
  TaxMoney DECIMALTEXT(20,6),
  AmountMoney DECIMALTEXT(20,6),
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (RetreatLibraryProductKeyID),
  FOREIGN KEY (RetreatLibraryManageKeyID) REFERENCES sal_tRetreatLibraryManage (RetreatLibraryManageKeyID),
  FOREIGN KEY (ProductInfoKeyID) REFERENCES sal_tProductInfo (ProductInfoKeyID),
  FOREIGN KEY (MeasureUnitKeyID) REFERENCES sal_tMeasureUnit (MeasureUnitKeyID),
  FOREIGN KEY (ProductColorKeyID) REFERENCES sal_tProductColor (ProductColorKeyID)
);
-- Headers of the finished stock-in vouchers.
CREATE TABLE sal_tChengPinWareHousingManage (
  ChengPinWareHousingManageKeyID TEXT NOT NULL,
  WareHousingNumber TEXT,
  WareHousingDate DATETEXT,
  WareHousingTypeKeyID TEXT,
  WareHousingTypeName TEXT,
  SupplierKeyID TEXT,
  SupplierName TEXT,
  WareHouseKeyID TEXT,
  WareHouseName TEXT,
  InvoiceNumber TEXT,
  BalanceModeKeyID TEXT,
  BalanceModeName TEXT,
  TransactorName TEXT,
  Remark TEXT,
  OrganizationKeyID TEXT,
  DocumentTitle TEXT,
  WareHousingName TEXT,
  TransactorKeyID TEXT,
  TransactorNumber TEXT,
  TransactorDeptName TEXT,
  SendDate DATETEXT,
  FlowState TEXT,
  ProcessKeyID TEXT,
  IsFinish TEXT,
  ManuFacturerKeyID TEXT,
  ManuFacturerName TEXT,
  Sequence INTEGER,
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (ChengPinWareHousingManageKeyID),
  FOREIGN KEY (WareHousingTypeKeyID) REFERENCES sal_tWareHousingType (WareHousingTypeKeyID),
  FOREIGN KEY (SupplierKeyID) REFERENCES sal_tExpressCompany (ExpressCompanyKeyID),
  FOREIGN KEY (WareHouseKeyID) REFERENCES sal_tWareHouse (WareHouseKeyID),
  FOREIGN KEY (BalanceModeKeyID) REFERENCES sal_tBalanceMode (BalanceModeKeyID),
  FOREIGN KEY (ManuFacturerKeyID) REFERENCES sal_tExpressCompany (ExpressCompanyKeyID)
);
-- Lines of the finished stock-in vouchers.
CREATE TABLE sal_tChengPinWareHousingProduct (
  ChengPinWareHousingProductKeyID TEXT NOT NULL,
  ChengPinWareHousingManageKeyID TEXT NOT NULL,
  ChengPinInfoKeyID TEXT,
  FactoryNumber TEXT,
  ProductNumber TEXT,
  ProductName TEXT,
  ProductModel TEXT,
  MeasureUnitKeyID TEXT,
  MeasureUnitName TEXT,
  ProductAmount DECIMALTEXT(20,6),
  StockUnitPrice DECIMALTEXT(20,6),
  StockTotalPrice DECIMALTEXT(20,6),
  SalesUnitPrice DECIMALTEXT(20,6),
  SalesTotalPrice DECIMALTEXT(20,6),
  StockDate DATETEXT,
  Remark TEXT,
  Sequence INTEGER,
  IsVisible BOOLEAN,
  ProductBrand TEXT,
  ProductStyle TEXT,
  ProductColorKeyID TEXT,
  ProductColor TEXT,
  ProductSizeKeyID TEXT,
  ProductSizeName TEXT,
  TaxRate DECIMALTEXT(20,6),
  TaxMoney DECIMALTEXT(20,6),
  AmountMoney DECIMALTEXT(20,6),
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (ChengPinWareHousingProductKeyID),
  FOREIGN KEY (ChengPinWareHousingManageKeyID) REFERENCES sal_tChengPinWareHousingManage (ChengPinWareHousingManageKeyID),
  FOREIGN KEY (ChengPinInfoKeyID) REFERENCES sal_tChengPinInfo (ChengPinInfoKeyID),
  FOREIGN KEY (MeasureUnitKeyID) REFERENCES sal_tMeasureUnit (MeasureUnitKeyID),
  FOREIGN KEY (ProductColorKeyID) REFERENCES sal_tProductColor (ProductColorKeyID)
);
-- Headers of the finished stock-out vouchers.
CREATE TABLE sal_tChengPinDeliveryManage (
  ChengPinDeliveryManageKeyID TEXT NOT NULL,
  DeliveryNumber TEXT,
  DeliveryDate DATETEXT,
  DeliveryTypeKeyID TEXT,
  DeliveryTypeName TEXT,
  CustomerKeyID TEXT,
  CustomerName TEXT,
  WareHouseKeyID TEXT,
  WareHouseName TEXT,
  InvoiceNumber TEXT,
  BalanceModeKeyID TEXT,
  BalanceModeName TEXT,
  TransactorName TEXT,
  Remark TEXT,
  Linkman TEXT,
  LinkmanTel TEXT,
  LinkmanAddress TEXT,
  LinkmanMobileTel TEXT,
  OrganizationKeyID TEXT,
  DocumentTitle TEXT,
  DeliveryName TEXT,
  TransactorKeyID TEXT,
  TransactorNumber TEXT,
  TransactorDeptName TEXT,
  SendDate DATETEXT,
  FlowState TEXT,
  ProcessKeyID TEXT,
  IsFinish TEXT,
  Sequence INTEGER,
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (ChengPinDeliveryManageKeyID),
  FOREIGN KEY (DeliveryTypeKeyID) REFERENCES sal_tDeliveryType (DeliveryTypeKeyID),
  FOREIGN KEY (CustomerKeyID) REFERENCES sal_tCustomer (CustomerKeyID),
  FOREIGN KEY (WareHouseKeyID) REFERENCES sal_tWareHouse (WareHouseKeyID),
  FOREIGN KEY (BalanceModeKeyID) REFERENCES sal_tBalanceMode (BalanceModeKeyID)
);
-- Lines of the finished stock-out vouchers.
CREATE TABLE sal_tChengPinDeliveryProduct (
  ChengPinDeliveryProductKeyID TEXT NOT NULL,
  ChengPinDeliveryManageKeyID TEXT NOT NULL,
  ChengPinInfoKeyID TEXT,
  FactoryNumber TEXT,
  ProductNumber TEXT,
  ProductName TEXT,
  ProductModel TEXT,
  MeasureUnitKeyID TEXT,
  MeasureUnitName TEXT,
  ProductAmount DECIMALTEXT(20,6),
  SalesUnitPrice DECIMALTEXT(20,6),
  SalesTotalPrice DECIMALTEXT(20,6),
  WareHousingProductKeyID TEXT,
  Remark TEXT,
  Sequence INTEGER,
  IsVisible BOOLEAN,
  ProductBrand TEXT,
  ProductStyle TEXT,
  ProductColorKeyID TEXT,
  ProductColor TEXT,
  ProductSizeKeyID TEXT,
  ProductSizeName TEXT,
  TaxRate DECIMALTEXT(20,6),
  TaxMoney DECIMALTEXT(20,6),
  AmountMoney DECIMALTEXT(20,6),
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (ChengPinDeliveryProductKeyID),
  FOREIGN KEY (ChengPinDeliveryManageKeyID) REFERENCES sal_tChengPinDeliveryManage (ChengPinDeliveryManageKeyID),
  FOREIGN KEY (ChengPinInfoKeyID) REFERENCES sal_tChengPinInfo (ChengPinInfoKeyID),
  FOREIGN KEY (MeasureUnitKeyID) REFERENCES sal_tMeasureUnit (MeasureUnitKeyID),
  FOREIGN KEY (ProductColorKeyID) REFERENCES sal_tProductColor (ProductColorKeyID)
);
-- Headers of the finished return vouchers.
CREATE TABLE sal_tChengPinRetreatLibraryManage (
  ChengPinRetreatLibraryManageKeyID TEXT NOT NULL,
  RetreatLibraryNumber TEXT,
  RetreatLibraryDate DATETEXT,
  RetreatLibraryTypeKeyID TEXT,
  RetreatLibraryTypeName TEXT,
  CustomerKeyID TEXT,
  CustomerName TEXT,
  WareHouseKeyID TEXT,
  WareHouseName TEXT,
  InvoiceNumber TEXT,
  BalanceModeKeyID TEXT,
  BalanceModeName TEXT,
  TransactorName TEXT,
  Remark TEXT,
  Linkman TEXT,
  LinkmanTel TEXT,
  LinkmanAddress TEXT,
  LinkmanMobileTel TEXT,
  OrganizationKeyID TEXT,
  DocumentTitle TEXT,
  RetreatLibraryName TEXT,
  TransactorKeyID TEXT,
  TransactorNumber TEXT,
  TransactorDeptName TEXT,
  SendDate DATETEXT,
  FlowState TEXT,
  ProcessKeyID TEXT,
  IsFinish TEXT,
  Sequence INTEGER,
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (ChengPinRetreatLibraryManageKeyID),
  FOREIGN KEY (RetreatLibraryTypeKeyID) REFERENCES sal_tRetreatLibraryType (RetreatLibraryTypeKeyID),
  FOREIGN KEY (CustomerKeyID) REFERENCES sal_tCustomer (CustomerKeyID),
  FOREIGN KEY (WareHouseKeyID) REFERENCES sal_tWareHouse (WareHouseKeyID),
  FOREIGN KEY (BalanceModeKeyID) REFERENCES sal_tBalanceMode (BalanceModeKeyID)
);
-- Lines of the finished return vouchers.
CREATE TABLE sal_tChengPinRetreatLibraryProduct (
  ChengPinRetreatLibraryProductKeyID TEXT NOT NULL,
  ChengPinRetreatLibraryManageKeyID TEXT NOT NULL,
  ChengPinInfoKeyID TEXT,
  FactoryNumber TEXT,
  ProductNumber TEXT,
  ProductName TEXT,
  ProductModel TEXT,
  MeasureUnitKeyID TEXT,
  MeasureUnitName TEXT,
  ProductAmount DECIMALTEXT(20,6),
  SalesUnitPrice DECIMALTEXT(20,6),
  SalesTotalPrice DECIMALTEXT(20,6),
  WareHousingProductKeyID TEXT,
  Remark TEXT,
  Sequence INTEGER,
  IsVisible BOOLEAN,
  ProductBrand TEXT,
  ProductStyle TEXT,
  ProductColorKeyID TEXT,
  ProductColor TEXT,
  ProductSizeKeyID TEXT,
  ProductSizeName TEXT,
  TaxRate DECIMALTEXT(20,6),
  TaxMoney DECIMALTEXT(20,6),
  AmountMoney DECIMALTEXT(20,6),
  InputPeopleNum TEXT,
  InputPeople TEXT,
  InputDate DATETEXT,
  PRIMARY KEY (ChengPinRetreatLibraryProductKeyID),
  FOREIGN KEY (ChengPinRetreatLibraryManageKeyID) REFERENCES sal_tChengPinRetreatLibraryManage (ChengPinRetreatLibraryManageKeyID),
  FOREIGN KEY (ChengPinInfoKeyID) REFERENCES sal_tChengPinInfo (ChengPinInfoKeyID),
  FOREIGN KEY (MeasureUnitKeyID) REFERENCES sal_tMeasureUnit (MeasureUnitKeyID),
  FOREIGN KEY (ProductColorKeyID) REFERENCES sal_tProductColor (ProductColorKeyID)
);

CREATE INDEX ix_sal_tWareHousingManage_StockKey ON sal_tWareHousingManage (WareHousingManageKeyID, WareHouseKeyID);
CREATE INDEX ix_sal_tWareHousingManage_WareHousingNumber ON sal_tWareHousingManage (WareHousingNumber);
CREATE INDEX ix_sal_tWareHousingManage_Sequence ON sal_tWareHousingManage (Sequence);
CREATE INDEX ix_sal_tWareHousingManage_WareHousingDateSequence ON sal_tWareHousingManage (WareHousingDate, Sequence);
CREATE INDEX ix_sal_tWareHousingManage_WareHousingTypeKeyID ON sal_tWareHousingManage (WareHousingTypeKeyID);
CREATE INDEX ix_sal_tWareHousingManage_SupplierKeyID ON sal_tWareHousingManage (SupplierKeyID);
CREATE INDEX ix_sal_tWareHousingManage_WareHouseKeyID ON sal_tWareHousingManage (WareHouseKeyID);
CREATE INDEX ix_sal_tWareHousingManage_BalanceModeKeyID ON sal_tWareHousingManage (BalanceModeKeyID);
CREATE INDEX ix_sal_tWareHousingManage_ManuFacturerKeyID ON sal_tWareHousingManage (ManuFacturerKeyID);
CREATE INDEX ix_sal_tWareHousingProduct_Voucher ON sal_tWareHousingProduct (WareHousingManageKeyID, Sequence);
CREATE INDEX ix_sal_tWareHousingProduct_Stock ON sal_tWareHousingProduct (WareHousingManageKeyID, ProductInfoKeyID, ProductAmount, StockTotalPrice);
CREATE INDEX ix_sal_tWareHousingProduct_ProductInfoKeyID ON sal_tWareHousingProduct (ProductInfoKeyID);
CREATE INDEX ix_sal_tWareHousingProduct_Sequence ON sal_tWareHousingProduct (Sequence);
CREATE INDEX ix_sal_tWareHousingProduct_MeasureUnitKeyID ON sal_tWareHousingProduct (MeasureUnitKeyID);
CREATE INDEX ix_sal_tWareHousingProduct_ProductColorKeyID ON sal_tWareHousingProduct (ProductColorKeyID);
CREATE INDEX ix_sal_tDeliveryManage_StockKey ON sal_tDeliveryManage (DeliveryManageKeyID, WareHouseKeyID, CustomerKeyID);
CREATE INDEX ix_sal_tDeliveryManage_DeliveryNumber ON sal_tDeliveryManage (DeliveryNumber);
CREATE INDEX ix_sal_tDeliveryManage_Sequence ON sal_tDeliveryManage (Sequence);
CREATE INDEX ix_sal_tDeliveryManage_DeliveryDateSequence ON sal_tDeliveryManage (DeliveryDate, Sequence);
CREATE INDEX ix_sal_tDeliveryManage_DeliveryTypeKeyID ON sal_tDeliveryManage (DeliveryTypeKeyID);
CREATE INDEX ix_sal_tDeliveryManage_CustomerKeyID ON sal_tDeliveryManage (CustomerKeyID);
CREATE INDEX ix_sal_tDeliveryManage_WareHouseKeyID ON sal_tDeliveryManage (WareHouseKeyID);
CREATE INDEX ix_sal_tDeliveryManage_BalanceModeKeyID ON sal_tDeliveryManage (BalanceModeKeyID);
CREATE INDEX ix_sal_tDeliveryProduct_Voucher ON sal_tDeliveryProduct (DeliveryManageKeyID, Sequence);
CREATE INDEX ix_sal_tDeliveryProduct_Stock ON sal_tDeliveryProduct (DeliveryManageKeyID, ProductInfoKeyID, ProductAmount);
CREATE INDEX ix_sal_tDeliveryProduct_ProductInfoKeyID ON sal_tDeliveryProduct (ProductInfoKeyID);
CREATE INDEX ix_sal_tDeliveryProduct_Sequence ON sal_tDeliveryProduct (Sequence);
CREATE INDEX ix_sal_tDeliveryProduct_MeasureUnitKeyID ON sal_tDeliveryProduct (MeasureUnitKeyID);
CREATE INDEX ix_sal_tDeliveryProduct_ProductColorKeyID ON sal_tDeliveryProduct (ProductColorKeyID);
CREATE INDEX ix_sal_tRetreatLibraryManage_StockKey ON sal_tRetreatLibraryManage (RetreatLibraryManageKeyID, WareHouseKeyID, CustomerKeyID);
CREATE INDEX ix_sal_tRetreatLibraryManage_RetreatLibraryNumber ON sal_tRetreatLibraryManage (RetreatLibraryNumber);
CREATE INDEX ix_sal_tRetreatLibraryManage_Sequence ON sal_tRetreatLibraryManage (Sequence);
CREATE INDEX ix_sal_tRetreatLibraryManage_RetreatLibraryDateSequence ON sal_tRetreatLibraryManage (RetreatLibraryDate, Sequence);
CREATE INDEX ix_sal_tRetreatLibraryManage_RetreatLibraryTypeKeyID ON sal_tRetreatLibraryManage (RetreatLibraryTypeKeyID);
CREATE INDEX ix_sal_tRetreatLibraryManage_CustomerKeyID ON sal_tRetreatLibraryManage (CustomerKeyID);
CREATE INDEX ix_sal_tRetreatLibraryManage_WareHouseKeyID ON sal_tRetreatLibraryManage (WareHouseKeyID);
CREATE INDEX ix_sal_tRetreatLibraryManage_BalanceModeKeyID ON sal_tRetreatLibraryManage (BalanceModeKeyID);
CREATE INDEX ix_sal_tRetreatLibraryProduct_Voucher ON sal_tRetreatLibraryProduct (RetreatLibraryManageKeyID, Sequence);
CREATE INDEX ix_sal_tRetreatLibraryProduct_Stock ON sal_tRetreatLibraryProduct (RetreatLibraryManageKeyID, ProductInfoKeyID, ProductAmount);
CREATE INDEX ix_sal_tRetreatLibraryProduct_ProductInfoKeyID ON sal_tRetreatLibraryProduct (ProductInfoKeyID);
CREATE INDEX ix_sal_tRetreatLibraryProduct_Sequence ON sal_tRetreatLibraryProduct (Sequence);
CREATE INDEX ix_sal_tRetreatLibraryProduct_MeasureUnitKeyID ON sal_tRetreatLibraryProduct (MeasureUnitKeyID);
CREATE INDEX ix_sal_tRetreatLibraryProduct_ProductColorKeyID ON sal_tRetreatLibraryProduct (ProductColorKeyID);
CREATE INDEX ix_sal_tChengPinWareHousingManage_StockKey ON sal_tChengPinWareHousingManage (ChengPinWareHousingManageKeyID, WareHouseKeyID);
CREATE INDEX ix_sal_tChengPinWareHousingManage_WareHousingNumber ON sal_tChengPinWareHousingManage (WareHousingNumber);
CREATE INDEX ix_sal_tChengPinWareHousingManage_Sequence ON sal_tChengPinWareHousingManage (Sequence);
CREATE INDEX ix_sal_tChengPinWareHousingManage_WareHousingDateSequence ON sal_tChengPinWareHousingManage (WareHousingDate, Sequence);
CREATE INDEX ix_sal_tChengPinWareHousingManage_WareHousingTypeKeyID ON sal_tChengPinWareHousingManage (WareHousingTypeKeyID);
CREATE INDEX ix_sal_tChengPinWareHousingManage_SupplierKeyID ON sal_tChengPinWareHousingManage (SupplierKeyID);
CREATE INDEX ix_sal_tChengPinWareHousingManage_WareHouseKeyID ON sal_tChengPinWareHousingManage (WareHouseKeyID);
CREATE INDEX ix_sal_tChengPinWareHousingManage_BalanceModeKeyID ON sal_tChengPinWareHousingManage (BalanceModeKeyID);
CREATE INDEX ix_sal_tChengPinWareHousingManage_ManuFacturerKeyID ON sal_tChengPinWareHousingManage (ManuFacturerKeyID);
CREATE INDEX ix_sal_tChengPinWareHousingProduct_Voucher ON sal_tChengPinWareHousingProduct (ChengPinWareHousingManageKeyID, Sequence);
CREATE INDEX ix_sal_tChengPinWareHousingProduct_Stock ON sal_tChengPinWareHousingProduct (ChengPinWareHousingManageKeyID, ChengPinInfoKeyID, FactoryNumber, ProductAmount);
CREATE INDEX ix_sal_tChengPinWareHousingProduct_ChengPinInfoKeyID ON sal_tChengPinWareHousingProduct (ChengPinInfoKeyID);
CREATE INDEX ix_sal_tChengPinWareHousingProduct_Sequence ON sal_tChengPinWareHousingProduct (Sequence);
CREATE INDEX ix_sal_tChengPinWareHousingProduct_MeasureUnitKeyID ON sal_tChengPinWareHousingProduct (MeasureUnitKeyID);
CREATE INDEX ix_sal_tChengPinWareHousingProduct_ProductColorKeyID ON sal_tChengPinWareHousingProduct (ProductColorKeyID);
CREATE INDEX ix_sal_tChengPinDeliveryManage_StockKey ON sal_tChengPinDeliveryManage (ChengPinDeliveryManageKeyID, WareHouseKeyID, CustomerKeyID);
CREATE INDEX ix_sal_tChengPinDeliveryManage_DeliveryNumber ON sal_tChengPinDeliveryManage (DeliveryNumber);
CREATE INDEX ix_sal_tChengPinDeliveryManage_Sequence ON sal_tChengPinDeliveryManage (Sequence);
CREATE INDEX ix_sal_tChengPinDeliveryManage_DeliveryDateSequence ON sal_tChengPinDeliveryManage (DeliveryDate, Sequence);
CREATE INDEX ix_sal_tChengPinDeliveryManage_DeliveryTypeKeyID ON sal_tChengPinDeliveryManage (DeliveryTypeKeyID);
CREATE INDEX ix_sal_tChengPinDeliveryManage_CustomerKeyID ON sal_tChengPinDeliveryManage (CustomerKeyID);
CREATE INDEX ix_sal_tChengPinDeliveryManage_WareHouseKeyID ON sal_tChengPinDeliveryManage (WareHouseKeyID);
CREATE INDEX ix_sal_tChengPinDeliveryManage_BalanceModeKeyID ON sal_tChengPinDeliveryManage (BalanceModeKeyID);
CREATE INDEX ix_sal_tChengPinDeliveryProduct_Voucher ON sal_tChengPinDeliveryProduct (ChengPinDeliveryManageKeyID, Sequence);
CREATE INDEX ix_sal_tChengPinDeliveryProduct_Stock ON sal_tChengPinDeliveryProduct (ChengPinDeliveryManageKeyID, ChengPinInfoKeyID, FactoryNumber, ProductAmount);
CREATE INDEX ix_sal_tChengPinDeliveryProduct_ChengPinInfoKeyID ON sal_tChengPinDeliveryProduct (ChengPinInfoKeyID);
CREATE INDEX ix_sal_tChengPinDeliveryProduct_Sequence ON sal_tChengPinDeliveryProduct (Sequence);
CREATE INDEX ix_sal_tChengPinDeliveryProduct_MeasureUnitKeyID ON sal_tChengPinDeliveryProduct (MeasureUnitKeyID);
CREATE INDEX ix_sal_tChengPinDeliveryProduct_ProductColorKeyID ON sal_tChengPinDeliveryProduct (ProductColorKeyID);
CREATE INDEX ix_sal_tChengPinRetreatLibraryManage_StockKey ON sal_tChengPinRetreatLibraryManage (ChengPinRetreatLibraryManageKeyID, WareHouseKeyID, CustomerKeyID);
CREATE INDEX ix_sal_tChengPinRetreatLibraryManage_RetreatLibraryNumber ON sal_tChengPinRetreatLibraryManage (RetreatLibraryNumber);
CREATE INDEX ix_sal_tChengPinRetreatLibraryManage_Sequence ON sal_tChengPinRetreatLibraryManage (Sequence);
CREATE INDEX ix_sal_tChengPinRetreatLibraryManage_RetreatLibraryDateSequence ON sal_tChengPinRetreatLibraryManage (RetreatLibraryDate, Sequence);
CREATE INDEX ix_sal_tChengPinRetreatLibraryManage_RetreatLibraryTypeKeyID ON sal_tChengPinRetreatLibraryManage (RetreatLibraryTypeKeyID);
CREATE INDEX ix_sal_tChengPinRetreatLibraryManage_CustomerKeyID ON sal_tChengPinRetreatLibraryManage (CustomerKeyID);
CREATE INDEX ix_sal_tChengPinRetreatLibraryManage_WareHouseKeyID ON sal_tChengPinRetreatLibraryManage (WareHouseKeyID);
CREATE INDEX ix_sal_tChengPinRetreatLibraryManage_BalanceModeKeyID ON sal_tChengPinRetreatLibraryManage (BalanceModeKeyID);
CREATE INDEX ix_sal_tChengPinRetreatLibraryProduct_Voucher ON sal_tChengPinRetreatLibraryProduct (ChengPinRetreatLibraryManageKeyID, Sequence);
CREATE INDEX ix_sal_tChengPinRetreatLibraryProduct_Stock ON sal_tChengPinRetreatLibraryProduct (ChengPinRetreatLibraryManageKeyID, ChengPinInfoKeyID, FactoryNumber, ProductAmount);
CREATE INDEX ix_sal_tChengPinRetreatLibraryProduct_ChengPinInfoKeyID ON sal_tChengPinRetreatLibraryProduct (ChengPinInfoKeyID);
CREATE INDEX ix_sal_tChengPinRetreatLibraryProduct_Sequence ON sal_tChengPinRetreatLibraryProduct (Sequence);
CREATE INDEX ix_sal_tChengPinRetreatLibraryProduct_MeasureUnitKeyID ON sal_tChengPinRetreatLibraryProduct (MeasureUnitKeyID);
CREATE INDEX ix_sal_tChengPinRetreatLibraryProduct_ProductColorKeyID ON sal_tChengPinRetreatLibraryProduct (ProductColorKeyID);

-- Registers and documents

-- Certificate categories.
CREATE TABLE J_ZhengShuType (
  ID INTEGER NOT NULL,
  ParentID INTEGER NOT NULL,
  Name TEXT,
  Code TEXT,
  Del SMALLINT,
  Stop SMALLINT,
  YeZi SMALLINT,
  Position INTEGER,
  Operator TEXT,
  AddTime DATETEXT,
  PRIMARY KEY (ID)
);
-- Standard categories.
CREATE TABLE J_BiaoZhunType (
  ID INTEGER NOT NULL,
  ParentID INTEGER NOT NULL,
  Name TEXT,
  Code TEXT,
  Del SMALLINT,
  Stop SMALLINT,
  YeZi SMALLINT,
  Position INTEGER,
  Operator TEXT,
  AddTime DATETEXT,
  PRIMARY KEY (ID)
);
-- Document folders.
CREATE TABLE Experience_Catalog (
  ID INTEGER NOT NULL,
  ParentID INTEGER NOT NULL,
  Name TEXT,
  Code TEXT,
  PRIMARY KEY (ID)
);
-- Appraisal certificates.
CREATE TABLE D_ZhengShuInfo (
  ZhengShuID INTEGER NOT NULL,
  CatalogID INTEGER,
  ZhengShuBianHao TEXT,
  ZhengShuName TEXT,
  ChengPinInfoKeyID TEXT,
  FaZhengDanWei TEXT,
  FaZhengRiQi DATETEXT,
  YouXiaoRiQi DATETEXT,
  HuanZhengRiQi DATETEXT,
  BeiZhu TEXT,
  Picture BLOB,
  Ext TEXT,
  Operator TEXT,
  AddTime DATETEXT,
  PRIMARY KEY (ZhengShuID),
  FOREIGN KEY (CatalogID) REFERENCES J_ZhengShuType (ID),
  FOREIGN KEY (ChengPinInfoKeyID) REFERENCES sal_tChengPinInfo (ChengPinInfoKeyID)
);
-- Filed standards.
CREATE TABLE D_BiaoZhunInfo (
  BiaoZhunID INTEGER NOT NULL,
  CatalogID INTEGER,
  BiaoZhunBianHao TEXT,
  BeiAnHao TEXT,
  BiaoZhunName TEXT,
  ChengPinInfoKeyID TEXT,
  FaZhengDanWei TEXT,
  FaZhengRiQi DATETEXT,
  YouXiaoRiQi DATETEXT,
  HuanZhengRiQi DATETEXT,
  BeiZhu TEXT,
  Picture BLOB,
  Ext TEXT,
  Operator TEXT,
  AddTime DATETEXT,
  PRIMARY KEY (BiaoZhunID),
  FOREIGN KEY (CatalogID) REFERENCES J_BiaoZhunType (ID),
  FOREIGN KEY (ChengPinInfoKeyID) REFERENCES sal_tChengPinInfo (ChengPinInfoKeyID)
);
-- Earlier states of certificates.
CREATE TABLE C_ZhengShu_JiLu (
  ZhengShuJiLuID INTEGER NOT NULL,
  ZhengShuID INTEGER,
  ZhengShuBianHao TEXT,
  ZhengShuName TEXT,
  FaZhengDanWei TEXT,
  FaZhengRiQi DATETEXT,
  YouXiaoRiQi DATETEXT,
  HuanZhengRiQi DATETEXT,
  BeiZhu TEXT,
  Ext TEXT,
  Operator TEXT,
  AddTime DATETEXT,
  PRIMARY KEY (ZhengShuJiLuID),
  FOREIGN KEY (ZhengShuID) REFERENCES D_ZhengShuInfo (ZhengShuID)
);
-- Earlier states of standards.
CREATE TABLE C_BiaoZhun_JiLu (
  BiaoZhunJiLuID INTEGER NOT NULL,
  BiaoZhunID INTEGER,
  BiaoZhunBianHao TEXT,
  BeiAnHao TEXT,
  BiaoZhunName TEXT,
  FaZhengDanWei TEXT,
  FaZhengRiQi DATETEXT,
  YouXiaoRiQi DATETEXT,
  HuanZhengRiQi DATETEXT,
  BeiZhu TEXT,
  Ext TEXT,
  Operator TEXT,
  AddTime DATETEXT,
  PRIMARY KEY (BiaoZhunJiLuID),
  FOREIGN KEY (BiaoZhunID) REFERENCES D_BiaoZhunInfo (BiaoZhunID)
);
-- Files attached to certificates (CatalogID is the ZhengShuID).
CREATE TABLE C_ZhengShu_File (
  FileID INTEGER NOT NULL,
  CatalogID INTEGER,
  FileType INTEGER,
  FileName TEXT,
  FileExt TEXT,
  FileContent BLOB,
  Operator TEXT,
  AddTime DATETEXT,
  PRIMARY KEY (FileID),
  FOREIGN KEY (CatalogID) REFERENCES D_ZhengShuInfo (ZhengShuID)
);
-- Files attached to standards (CatalogID is the BiaoZhunID).
CREATE TABLE C_BiaoZhun_File (
  FileID INTEGER NOT NULL,
  CatalogID INTEGER,
  FileType INTEGER,
  FileName TEXT,
  FileExt TEXT,
  FileContent BLOB,
  Operator TEXT,
  AddTime DATETEXT,
  PRIMARY KEY (FileID),
  FOREIGN KEY (CatalogID) REFERENCES D_BiaoZhunInfo (BiaoZhunID)
);
-- Stored documents.
CREATE TABLE Experience_File (
  FileID INTEGER NOT NULL,
  CatalogID INTEGER,
  FileType INTEGER,
  FileName TEXT,
  FileExt TEXT,
  FileContent BLOB,
  Operator TEXT,
  PRIMARY KEY (FileID),
  FOREIGN KEY (CatalogID) REFERENCES Experience_Catalog (ID)
);
-- Pictures by id.
CREATE TABLE Experience_Content (
  ID INTEGER NOT NULL,
  Picture BLOB,
  Ext TEXT,
  PRIMARY KEY (ID)
);
-- Kept for older data.
CREATE TABLE D_BiaoZhunWuZhi (
  ChuChangBianHao TEXT
);

CREATE INDEX ix_J_ZhengShuType_ParentID ON J_ZhengShuType (ParentID);
CREATE INDEX ix_J_BiaoZhunType_ParentID ON J_BiaoZhunType (ParentID);
CREATE INDEX ix_Experience_Catalog_ParentID ON Experience_Catalog (ParentID);
CREATE INDEX ix_D_ZhengShuInfo_CatalogID_ZhengShuBianHao ON D_ZhengShuInfo (CatalogID, ZhengShuBianHao);
CREATE INDEX ix_D_ZhengShuInfo_ZhengShuBianHao ON D_ZhengShuInfo (ZhengShuBianHao);
CREATE INDEX ix_D_ZhengShuInfo_ZhengShuName ON D_ZhengShuInfo (ZhengShuName);
CREATE INDEX ix_D_ZhengShuInfo_ChengPinInfoKeyID ON D_ZhengShuInfo (ChengPinInfoKeyID);
CREATE INDEX ix_D_ZhengShuInfo_YouXiaoRiQi ON D_ZhengShuInfo (YouXiaoRiQi);
CREATE INDEX ix_D_BiaoZhunInfo_CatalogID_BiaoZhunBianHao ON D_BiaoZhunInfo (CatalogID, BiaoZhunBianHao);
CREATE INDEX ix_D_BiaoZhunInfo_BiaoZhunBianHao ON D_BiaoZhunInfo (BiaoZhunBianHao);
CREATE INDEX ix_D_BiaoZhunInfo_BiaoZhunName ON D_BiaoZhunInfo (BiaoZhunName);
CREATE INDEX ix_D_BiaoZhunInfo_ChengPinInfoKeyID ON D_BiaoZhunInfo (ChengPinInfoKeyID);
CREATE INDEX ix_D_BiaoZhunInfo_YouXiaoRiQi ON D_BiaoZhunInfo (YouXiaoRiQi);
CREATE INDEX ix_C_ZhengShu_JiLu_ZhengShuID_ZhengShuJiLuID ON C_ZhengShu_JiLu (ZhengShuID, ZhengShuJiLuID);
CREATE INDEX ix_C_BiaoZhun_JiLu_BiaoZhunID_BiaoZhunJiLuID ON C_BiaoZhun_JiLu (BiaoZhunID, BiaoZhunJiLuID);
CREATE INDEX ix_C_ZhengShu_File_CatalogID ON C_ZhengShu_File (CatalogID);
CREATE INDEX ix_C_BiaoZhun_File_CatalogID ON C_BiaoZhun_File (CatalogID);
CREATE INDEX ix_Experience_File_CatalogID ON Experience_File (CatalogID);
CREATE INDEX ix_Experience_File_FileName ON Experience_File (FileName);

-- Views (the program only reads them)

-- The stock views sum the lines of each ledger per item and warehouse (or party) first,
-- joined with their headers for the warehouse, then add the three sums up and join the
-- catalogue and the warehouse last, so that no row is counted twice. Missing movements
-- count as 0; null and empty factory numbers are one machine group.
-- "CROSS JOIN" keeps the header outside its lines, so that the lines of one voucher are
-- read as one range of their covering index.

-- One row per finished product; ModelAndName is model then name.
CREATE VIEW view_ChengPinInfo AS
SELECT ChengPinInfoKeyID AS ChengPinInfoKeyID,
       ProductName AS ProductName,
       ProductModel AS ProductModel,
       COALESCE(ProductModel, '') || COALESCE(ProductName, '') AS ModelAndName
FROM sal_tChengPinInfo;

--@ stock balances: balancegen writes them here, from balancetable.h, as the build makes sqlite.sql

-- Seed rows

-- The privilege tree: menu groups at the top, their commands below them.
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (1, NULL, '基础信息');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (101, 1, '入库类型');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (102, 1, '出库类型');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (103, 1, '退库类型');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (104, 1, '仓库');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (105, 1, '结算方式');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (106, 1, '颜色');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (107, 1, '计量单位');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (108, 1, '供应商');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (109, 1, '生产厂商');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (110, 1, '客户信息');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (111, 1, '生产部门');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (2, NULL, '原材料管理');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (201, 2, '原材料信息');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (202, 2, '原材料入库');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (203, 2, '原材料出库');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (204, 2, '原材料退库');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (205, 2, '原材料库存');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (3, NULL, '成品管理');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (301, 3, '成品信息');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (302, 3, '成品入库');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (303, 3, '成品出库');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (304, 3, '成品退库');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (305, 3, '成品库存');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (4, NULL, '鉴定证书管理');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (401, 4, '鉴定证书管理');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (402, 4, '证书鉴定提醒');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (5, NULL, '标准管理');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (501, 5, '标准管理');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (502, 5, '标准备案提醒');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (6, NULL, '文件管理');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (601, 6, '文件管理');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (7, NULL, '购机补贴管理');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (701, 7, '购机用户信息');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (702, 7, '购机用户查询');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (20, NULL, '系统管理');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (2001, 20, '配置参数');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (2002, 20, '备份数据');
INSERT INTO Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) VALUES (2003, 20, '还原数据');

-- The administrator, with the empty password (an Argon2id hash of "").
INSERT INTO Sys_Users (UserID, UserZhangHao, UserName, UserPass, UserState, ChangPass) VALUES (1, 'admin', '管理员', '$argon2id$v=19$m=65536,t=2,p=1$BOH26ylUBmK31MS+vR0/Jw$kyDHx+pDCQSAVP4BrBFyNldR90g8s2pYcDbsNlcaJvY', 0, 0);
INSERT INTO Staff_Privilege (PARTY_ROLE_ID, PRIVILEGE_ID) SELECT 1, Privilege_Id FROM Privilege;

-- Reminder horizons.
INSERT INTO S_ZhengShuWakenConfig (ID, WakeDays) VALUES (1, 30);
INSERT INTO S_BiaoZhunWakenConfig (ID, WakeDays) VALUES (1, 30);
