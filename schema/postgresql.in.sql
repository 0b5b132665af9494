-- Marvesta database, PostgreSQL.
-- Loaded into an empty database by psql or by the program's server set-up, which splits
-- the text into statements at each ";" that ends a line: keep every statement ending so,
-- and no ";" at the end of a line inside one.
-- Identifiers are unquoted (they fold to lower case), as in the program's SQL.


-- Year(x) and Month(x) as the program calls them on date columns.
CREATE FUNCTION year(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT CAST(EXTRACT(YEAR FROM $1) AS integer) $$;
CREATE FUNCTION year(date) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT CAST(EXTRACT(YEAR FROM $1) AS integer) $$;
CREATE FUNCTION month(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT CAST(EXTRACT(MONTH FROM $1) AS integer) $$;
CREATE FUNCTION month(date) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT CAST(EXTRACT(MONTH FROM $1) AS integer) $$;

-- Users, rights and reminder settings

-- User groups of the older group scheme; read only.
CREATE TABLE Sys_UsersSet (
  UserSetID integer NOT NULL,
  UserSetName varchar(50),
  PRIMARY KEY (UserSetID)
);
-- Functions of the older group scheme; read only.
CREATE TABLE Sys_Func (
  FuncID integer NOT NULL,
  FuncName varchar(50),
  PRIMARY KEY (FuncID)
);
-- The functions of each group.
CREATE TABLE Sys_UsersSetFunc (
  UserSetID integer NOT NULL,
  FuncID integer NOT NULL,
  PRIMARY KEY (UserSetID, FuncID),
  FOREIGN KEY (UserSetID) REFERENCES Sys_UsersSet (UserSetID),
  FOREIGN KEY (FuncID) REFERENCES Sys_Func (FuncID)
);
-- One row per account; UserPass holds an Argon2id hash.
CREATE TABLE Sys_Users (
  UserID integer NOT NULL,
  UserZhangHao varchar(20),
  UserName varchar(20),
  UserPass varchar(255),
  UserSetID integer,
  Sex varchar(10),
  ShenFenNumber varchar(50),
  Burn timestamp,
  UserState smallint,
  ChangPass boolean,
  Tel varchar(50),
  Home varchar(200),
  E_mail varchar(200),
  Remark varchar(200),
  Dept varchar(50),
  Duty varchar(50),
  PRIMARY KEY (UserID),
  UNIQUE (UserZhangHao),
  FOREIGN KEY (UserSetID) REFERENCES Sys_UsersSet (UserSetID)
);
-- Functions given to each account through its group.
CREATE TABLE Sys_UsersFunc (
  UserZhangHao varchar(20) NOT NULL,
  FuncID integer NOT NULL,
  PRIMARY KEY (UserZhangHao, FuncID),
  FOREIGN KEY (FuncID) REFERENCES Sys_Func (FuncID)
);
-- The privilege tree; ids are the ones the sign-in applies.
CREATE TABLE Privilege (
  Privilege_Id integer NOT NULL,
  Parent_Privilegeid integer,
  Privilege_Name varchar(100),
  PRIMARY KEY (Privilege_Id),
  FOREIGN KEY (Parent_Privilegeid) REFERENCES Privilege (Privilege_Id)
);
-- Grants: one row per account and privilege.
CREATE TABLE Staff_Privilege (
  PARTY_ROLE_ID integer NOT NULL,
  PRIVILEGE_ID integer NOT NULL,
  PRIMARY KEY (PARTY_ROLE_ID, PRIVILEGE_ID),
  FOREIGN KEY (PARTY_ROLE_ID) REFERENCES Sys_Users (UserID),
  FOREIGN KEY (PRIVILEGE_ID) REFERENCES Privilege (Privilege_Id)
);
-- Days ahead in which a certificate expiry is reported.
CREATE TABLE S_ZhengShuWakenConfig (
  ID integer NOT NULL,
  WakeDays smallint,
  PRIMARY KEY (ID)
);
-- Days ahead in which a standard expiry is reported.
CREATE TABLE S_BiaoZhunWakenConfig (
  ID integer NOT NULL,
  WakeDays smallint,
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
  WareHousingTypeKeyID varchar(50) NOT NULL,
  OrganizationKeyID varchar(50),
  WareHousingTypeNumber varchar(50),
  WareHousingTypeName varchar(100),
  Sequence integer,
  IsVisible boolean,
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (WareHousingTypeKeyID)
);
-- Stock-out types.
CREATE TABLE sal_tDeliveryType (
  DeliveryTypeKeyID varchar(50) NOT NULL,
  OrganizationKeyID varchar(50),
  DeliveryTypeNumber varchar(50),
  DeliveryTypeName varchar(100),
  Sequence integer,
  IsVisible boolean,
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (DeliveryTypeKeyID)
);
-- Return types.
CREATE TABLE sal_tRetreatLibraryType (
  RetreatLibraryTypeKeyID varchar(50) NOT NULL,
  OrganizationKeyID varchar(50),
  RetreatLibraryTypeNumber varchar(50),
  RetreatLibraryTypeName varchar(100),
  Sequence integer,
  IsVisible boolean,
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (RetreatLibraryTypeKeyID)
);
-- Settlement modes.
CREATE TABLE sal_tBalanceMode (
  BalanceModeKeyID varchar(50) NOT NULL,
  OrganizationKeyID varchar(50),
  BalanceModeNumber varchar(50),
  BalanceModeName varchar(100),
  Sequence integer,
  IsVisible boolean,
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (BalanceModeKeyID)
);
-- Colours.
CREATE TABLE sal_tProductColor (
  ProductColorKeyID varchar(50) NOT NULL,
  OrganizationKeyID varchar(50),
  ProductColorNumber varchar(50),
  ProductColorName varchar(100),
  Sequence integer,
  IsVisible boolean,
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (ProductColorKeyID)
);
-- Measure units.
CREATE TABLE sal_tMeasureUnit (
  MeasureUnitKeyID varchar(50) NOT NULL,
  OrganizationKeyID varchar(50),
  MeasureUnitNumber varchar(50),
  MeasureUnitName varchar(100),
  Sequence integer,
  IsVisible boolean,
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (MeasureUnitKeyID)
);
-- Warehouses.
CREATE TABLE sal_tWareHouse (
  WareHouseKeyID varchar(50) NOT NULL,
  OrganizationKeyID varchar(50),
  WareHouseNumber varchar(50),
  WareHouseName varchar(100),
  WareHouseManagerKeyID varchar(50),
  WareHouseManagerNumber varchar(50),
  WareHouseManagerName varchar(50),
  PrincipalKeyID varchar(50),
  PrincipalNumber varchar(50),
  PrincipalName varchar(50),
  Sequence integer,
  IsVisible boolean,
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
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
  ExpressCompanyKeyID varchar(50) NOT NULL,
  OrganizationKeyID varchar(50),
  CountryKeyID varchar(50),
  RegionKeyID varchar(50),
  LegalDeputy varchar(50),
  Linkman varchar(50),
  OwnerType integer,
  UnitNum varchar(50),
  UnitName varchar(200),
  UnitAddress varchar(200),
  PostalCode varchar(50),
  LinkmanTel varchar(100),
  Faxes varchar(100),
  Email varchar(100),
  UnitProperty varchar(100),
  BankKeyID varchar(50),
  BankName varchar(200),
  BankNumber varchar(200),
  BankAddress varchar(200),
  RegisterMoney varchar(50),
  WebAddress varchar(200),
  AppraiseInfo varchar(2000),
  CommissionCharge numeric(20,6),
  Sequence integer,
  Remark varchar(500),
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (ExpressCompanyKeyID)
);
-- Customers (OwnerType 1), production departments (2) and machine buyers (3).
CREATE TABLE sal_tCustomer (
  CustomerKeyID varchar(50) NOT NULL,
  OrganizationKeyID varchar(50),
  CountryKeyID varchar(50),
  RegionKeyID varchar(50),
  LegalDeputy varchar(50),
  Linkman varchar(50),
  OwnerType integer,
  UnitNum varchar(50),
  UnitName varchar(200),
  UnitAddress varchar(200),
  PostalCode varchar(50),
  LinkmanTel varchar(100),
  Faxes varchar(100),
  Email varchar(100),
  UnitProperty varchar(100),
  BankKeyID varchar(50),
  BankName varchar(200),
  BankNumber varchar(200),
  BankAddress varchar(200),
  RegisterMoney varchar(50),
  WebAddress varchar(200),
  AppraiseInfo varchar(2000),
  Sequence integer,
  Remark varchar(500),
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  LinkmanMobileTel varchar(50),
  IDNumber varchar(100),
  Age varchar(20),
  Sex varchar(20),
  Birthday varchar(50),
  Culture varchar(50),
  PeasantSort varchar(50),
  SmallTowns varchar(50),
  Bidada varchar(50),
  MainCrops varchar(100),
  PloughArea varchar(50),
  ProductName varchar(200),
  ProductAmount integer,
  JiJuDaLei varchar(100),
  JiJuXiaoLei varchar(100),
  JiJuPinMu varchar(100),
  CountrySubsidy numeric(20,6),
  ProvinceSubsidy numeric(20,6),
  CitySubsidy numeric(20,6),
  CountySubsidy numeric(20,6),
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
  ProductSortKeyID varchar(50) NOT NULL,
  ParentKeyID varchar(50),
  ProductSortName varchar(100),
  ProductSortNumber varchar(50),
  Sequence integer,
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (ProductSortKeyID)
);
-- Finished-product categories.
CREATE TABLE sal_tChengPinSort (
  ChengPinSortKeyID varchar(50) NOT NULL,
  ParentKeyID varchar(50),
  ProductSortName varchar(100),
  ProductSortNumber varchar(50),
  Sequence integer,
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (ChengPinSortKeyID)
);
-- Raw materials and parts.
CREATE TABLE sal_tProductInfo (
  ProductInfoKeyID varchar(50) NOT NULL,
  OrganizationKeyID varchar(50),
  ProductSortKeyID varchar(50),
  ProductNumber varchar(100),
  ProductName varchar(200),
  ProductModel varchar(200),
  ProductNameForExpress varchar(200),
  ProductBrand varchar(200),
  ProductStyle varchar(100),
  ProductColorKeyID varchar(1000),
  ProductColor varchar(500),
  ProductSize varchar(500),
  MeasureUnitKeyID varchar(50),
  MeasureUnitName varchar(100),
  ManuFacturerKeyID varchar(50),
  ManuFacturerName varchar(200),
  SupplierKeyID varchar(50),
  SupplierName varchar(200),
  GatheringModeKeyID varchar(1000),
  GatheringModeName varchar(1000),
  StockDate timestamp,
  StockUnitPrice numeric(20,6),
  SalesUnitPrice numeric(20,6),
  Remark varchar(500),
  Sequence integer,
  IsVisible boolean,
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (ProductInfoKeyID),
  FOREIGN KEY (ProductSortKeyID) REFERENCES sal_tProductSort (ProductSortKeyID),
  FOREIGN KEY (MeasureUnitKeyID) REFERENCES sal_tMeasureUnit (MeasureUnitKeyID),
  FOREIGN KEY (ManuFacturerKeyID) REFERENCES sal_tExpressCompany (ExpressCompanyKeyID),
  FOREIGN KEY (SupplierKeyID) REFERENCES sal_tExpressCompany (ExpressCompanyKeyID),
  FOREIGN KEY (ProductColorKeyID) REFERENCES sal_tProductColor (ProductColorKeyID)
);
-- Finished products.
CREATE TABLE sal_tChengPinInfo (
  ChengPinInfoKeyID varchar(50) NOT NULL,
  OrganizationKeyID varchar(50),
  ChengPinSortKeyID varchar(50),
  ProductNumber varchar(100),
  ProductName varchar(200),
  ProductModel varchar(200),
  ProductNameForExpress varchar(200),
  ProductBrand varchar(200),
  ProductStyle varchar(100),
  ProductColorKeyID varchar(1000),
  ProductColor varchar(500),
  ProductSize varchar(500),
  MeasureUnitKeyID varchar(50),
  MeasureUnitName varchar(100),
  ManuFacturerKeyID varchar(50),
  ManuFacturerName varchar(200),
  SupplierKeyID varchar(50),
  SupplierName varchar(200),
  GatheringModeKeyID varchar(1000),
  GatheringModeName varchar(1000),
  StockDate timestamp,
  StockUnitPrice numeric(20,6),
  SalesUnitPrice numeric(20,6),
  ProductModelKeyID varchar(50),
  ProductBrandKeyID varchar(50),
  ProductStyleKeyID varchar(50),
  MatchedPower varchar(200),
  SubsidyMoney numeric(20,6),
  EngineNumbei varchar(200),
  Remark varchar(500),
  Sequence integer,
  IsVisible boolean,
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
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
  WareHousingManageKeyID varchar(50) NOT NULL,
  WareHousingNumber varchar(100),
  WareHousingDate timestamp,
  WareHousingTypeKeyID varchar(50),
  WareHousingTypeName varchar(100),
  SupplierKeyID varchar(50),
  SupplierName varchar(200),
  WareHouseKeyID varchar(50),
  WareHouseName varchar(100),
  InvoiceNumber varchar(100),
  BalanceModeKeyID varchar(50),
  BalanceModeName varchar(100),
  TransactorName varchar(50),
  Remark varchar(1000),
  OrganizationKeyID varchar(50),
  DocumentTitle varchar(200),
  WareHousingName varchar(200),
  TransactorKeyID varchar(50),
  TransactorNumber varchar(50),
  TransactorDeptName varchar(100),
  SendDate timestamp,
  FlowState varchar(500),
  ProcessKeyID varchar(50),
  IsFinish varchar(1),
  ManuFacturerKeyID varchar(50),
  ManuFacturerName varchar(200),
  Sequence integer,
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (WareHousingManageKeyID),
  FOREIGN KEY (WareHousingTypeKeyID) REFERENCES sal_tWareHousingType (WareHousingTypeKeyID),
  FOREIGN KEY (SupplierKeyID) REFERENCES sal_tExpressCompany (ExpressCompanyKeyID),
  FOREIGN KEY (WareHouseKeyID) REFERENCES sal_tWareHouse (WareHouseKeyID),
  FOREIGN KEY (BalanceModeKeyID) REFERENCES sal_tBalanceMode (BalanceModeKeyID),
  FOREIGN KEY (ManuFacturerKeyID) REFERENCES sal_tExpressCompany (ExpressCompanyKeyID)
);
-- Lines of the raw-material stock-in vouchers.
CREATE TABLE sal_tWareHousingProduct (
  WareHousingProductKeyID varchar(50) NOT NULL,
  WareHousingManageKeyID varchar(50) NOT NULL,
  ProductInfoKeyID varchar(50),
  ProductNumber varchar(100),
  ProductName varchar(200),
  ProductModel varchar(200),
  MeasureUnitKeyID varchar(50),
  MeasureUnitName varchar(100),
  ProductAmount numeric(20,6),
  StockUnitPrice numeric(20,6),
  StockTotalPrice numeric(20,6),
  SalesUnitPrice numeric(20,6),
  SalesTotalPrice numeric(20,6),
  StockDate timestamp,
  Remark varchar(500),
  Sequence integer,
  IsVisible boolean,
  ProductBrand varchar(200),
  ProductStyle varchar(100),
  ProductColorKeyID varchar(50),
  ProductColor varchar(100),
  ProductSizeKeyID varchar(50),
  ProductSizeName varchar(100),
  TaxRate numeric(20,6),
  TaxMoney numeric(20,6),
  AmountMoney numeric(20,6),
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (WareHousingProductKeyID),
  FOREIGN KEY (WareHousingManageKeyID) REFERENCES sal_tWareHousingManage (WareHousingManageKeyID),
  FOREIGN KEY (ProductInfoKeyID) REFERENCES sal_tProductInfo (ProductInfoKeyID),
  FOREIGN KEY (MeasureUnitKeyID) REFERENCES sal_tMeasureUnit (MeasureUnitKeyID),
  FOREIGN KEY (ProductColorKeyID) REFERENCES sal_tProductColor (ProductColorKeyID)
);
-- Headers of the raw-material stock-out vouchers.
CREATE TABLE sal_tDeliveryManage (
  DeliveryManageKeyID varchar(50) NOT NULL,
  DeliveryNumber varchar(100),
  DeliveryDate timestamp,
  DeliveryTypeKeyID varchar(50),
  DeliveryTypeName varchar(100),
  CustomerKeyID varchar(50),
  CustomerName varchar(200),
  WareHouseKeyID varchar(50),
  WareHouseName varchar(100),
  InvoiceNumber varchar(100),
  BalanceModeKeyID varchar(50),
  BalanceModeName varchar(100),
  TransactorName varchar(50),
  Remark varchar(1000),
  OrganizationKeyID varchar(50),
  DocumentTitle varchar(200),
  DeliveryName varchar(200),
  TransactorKeyID varchar(50),
  TransactorNumber varchar(50),
  TransactorDeptName varchar(100),
  SendDate timestamp,
  FlowState varchar(500),
  ProcessKeyID varchar(50),
  IsFinish varchar(1),
  Sequence integer,
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (DeliveryManageKeyID),
  FOREIGN KEY (DeliveryTypeKeyID) REFERENCES sal_tDeliveryType (DeliveryTypeKeyID),
  FOREIGN KEY (CustomerKeyID) REFERENCES sal_tCustomer (CustomerKeyID),
  FOREIGN KEY (WareHouseKeyID) REFERENCES sal_tWareHouse (WareHouseKeyID),
  FOREIGN KEY (BalanceModeKeyID) REFERENCES sal_tBalanceMode (BalanceModeKeyID)
);
-- Lines of the raw-material stock-out vouchers.
CREATE TABLE sal_tDeliveryProduct (
  DeliveryProductKeyID varchar(50) NOT NULL,
  DeliveryManageKeyID varchar(50) NOT NULL,
  ProductInfoKeyID varchar(50),
  ProductNumber varchar(100),
  ProductName varchar(200),
  ProductModel varchar(200),
  MeasureUnitKeyID varchar(50),
  MeasureUnitName varchar(100),
  ProductAmount numeric(20,6),
  SalesUnitPrice numeric(20,6),
  SalesTotalPrice numeric(20,6),
  WareHousingProductKeyID varchar(50),
  Remark varchar(500),
  Sequence integer,
  IsVisible boolean,
  ProductBrand varchar(200),
  ProductStyle varchar(100),
  ProductColorKeyID varchar(50),
  ProductColor varchar(100),
  ProductSizeKeyID varchar(50),
  ProductSizeName varchar(100),
  TaxRate numeric(20,6),
  TaxMoney numeric(20,6),
  AmountMoney numeric(20,6),
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (DeliveryProductKeyID),
  FOREIGN KEY (DeliveryManageKeyID) REFERENCES sal_tDeliveryManage (DeliveryManageKeyID),
  FOREIGN KEY (ProductInfoKeyID) REFERENCES sal_tProductInfo (ProductInfoKeyID),
  FOREIGN KEY (MeasureUnitKeyID) REFERENCES sal_tMeasureUnit (MeasureUnitKeyID),
  FOREIGN KEY (ProductColorKeyID) REFERENCES sal_tProductColor (ProductColorKeyID)
);
-- Headers of the raw-material return vouchers.
CREATE TABLE sal_tRetreatLibraryManage (
  RetreatLibraryManageKeyID varchar(50) NOT NULL,
  RetreatLibraryNumber varchar(100),
  RetreatLibraryDate timestamp,
  RetreatLibraryTypeKeyID varchar(50),
  RetreatLibraryTypeName varchar(100),
  CustomerKeyID varchar(50),
  CustomerName varchar(200),
  WareHouseKeyID varchar(50),
  WareHouseName varchar(100),
  InvoiceNumber varchar(100),
  BalanceModeKeyID varchar(50),
  BalanceModeName varchar(100),
  TransactorName varchar(50),
  Remark varchar(1000),
  OrganizationKeyID varchar(50),
  DocumentTitle varchar(200),
  RetreatLibraryName varchar(200),
  TransactorKeyID varchar(50),
  TransactorNumber varchar(50),
  TransactorDeptName varchar(100),
  SendDate timestamp,
  FlowState varchar(500),
  ProcessKeyID varchar(50),
  IsFinish varchar(1),
  Sequence integer,
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (RetreatLibraryManageKeyID),
  FOREIGN KEY (RetreatLibraryTypeKeyID) REFERENCES sal_tRetreatLibraryType (RetreatLibraryTypeKeyID),
  FOREIGN KEY (CustomerKeyID) REFERENCES sal_tCustomer (CustomerKeyID),
  FOREIGN KEY (WareHouseKeyID) REFERENCES sal_tWareHouse (WareHouseKeyID),
  FOREIGN KEY (BalanceModeKeyID) REFERENCES sal_tBalanceMode (BalanceModeKeyID)
);
-- Lines of the raw-material return vouchers.
CREATE TABLE sal_tRetreatLibraryProduct (
  RetreatLibraryProductKeyID varchar(50) NOT NULL,
  RetreatLibraryManageKeyID varchar(50) NOT NULL,
  ProductInfoKeyID varchar(50),
  ProductNumber varchar(100),
  ProductName varchar(200),
  ProductModel varchar(200),
  MeasureUnitKeyID varchar(50),
  MeasureUnitName varchar(100),
  ProductAmount numeric(20,6),
  SalesUnitPrice numeric(20,6),
  SalesTotalPrice numeric(20,6),
  WareHousingProductKeyID varchar(50),
  Remark varchar(500),
  Sequence integer,
  IsVisible boolean,
  ProductBrand varchar(200),
  ProductStyle varchar(100),
  ProductColorKeyID varchar(50),
  ProductColor varchar(100),
  ProductSizeKeyID varchar(50),
  ProductSizeName varchar(100),
  TaxRate numeric(20,6),
  TaxMoney numeric(20,6),
  AmountMoney numeric(20,6),
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (RetreatLibraryProductKeyID),
  FOREIGN KEY (RetreatLibraryManageKeyID) REFERENCES sal_tRetreatLibraryManage (RetreatLibraryManageKeyID),
  FOREIGN KEY (ProductInfoKeyID) REFERENCES sal_tProductInfo (ProductInfoKeyID),
  FOREIGN KEY (MeasureUnitKeyID) REFERENCES sal_tMeasureUnit (MeasureUnitKeyID),
  FOREIGN KEY (ProductColorKeyID) REFERENCES sal_tProductColor (ProductColorKeyID)
);
-- Headers of the finished stock-in vouchers.
CREATE TABLE sal_tChengPinWareHousingManage (
  ChengPinWareHousingManageKeyID varchar(50) NOT NULL,
  WareHousingNumber varchar(100),
  WareHousingDate timestamp,
  WareHousingTypeKeyID varchar(50),
  WareHousingTypeName varchar(100),
  SupplierKeyID varchar(50),
  SupplierName varchar(200),
  WareHouseKeyID varchar(50),
  WareHouseName varchar(100),
  InvoiceNumber varchar(100),
  BalanceModeKeyID varchar(50),
  BalanceModeName varchar(100),
  TransactorName varchar(50),
  Remark varchar(1000),
  OrganizationKeyID varchar(50),
  DocumentTitle varchar(200),
  WareHousingName varchar(200),
  TransactorKeyID varchar(50),
  TransactorNumber varchar(50),
  TransactorDeptName varchar(100),
  SendDate timestamp,
  FlowState varchar(500),
  ProcessKeyID varchar(50),
  IsFinish varchar(1),
  ManuFacturerKeyID varchar(50),
  ManuFacturerName varchar(200),
  Sequence integer,
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (ChengPinWareHousingManageKeyID),
  FOREIGN KEY (WareHousingTypeKeyID) REFERENCES sal_tWareHousingType (WareHousingTypeKeyID),
  FOREIGN KEY (SupplierKeyID) REFERENCES sal_tExpressCompany (ExpressCompanyKeyID),
  FOREIGN KEY (WareHouseKeyID) REFERENCES sal_tWareHouse (WareHouseKeyID),
  FOREIGN KEY (BalanceModeKeyID) REFERENCES sal_tBalanceMode (BalanceModeKeyID),
  FOREIGN KEY (ManuFacturerKeyID) REFERENCES sal_tExpressCompany (ExpressCompanyKeyID)
);
-- Lines of the finished stock-in vouchers.
CREATE TABLE sal_tChengPinWareHousingProduct (
  ChengPinWareHousingProductKeyID varchar(50) NOT NULL,
  ChengPinWareHousingManageKeyID varchar(50) NOT NULL,
  ChengPinInfoKeyID varchar(50),
  FactoryNumber varchar(100),
  ProductNumber varchar(100),
  ProductName varchar(200),
  ProductModel varchar(200),
  MeasureUnitKeyID varchar(50),
  MeasureUnitName varchar(100),
  ProductAmount numeric(20,6),
  StockUnitPrice numeric(20,6),
  StockTotalPrice numeric(20,6),
  SalesUnitPrice numeric(20,6),
  SalesTotalPrice numeric(20,6),
  StockDate timestamp,
  Remark varchar(500),
  Sequence integer,
  IsVisible boolean,
  ProductBrand varchar(200),
  ProductStyle varchar(100),
  ProductColorKeyID varchar(50),
  ProductColor varchar(100),
  ProductSizeKeyID varchar(50),
  ProductSizeName varchar(100),
  TaxRate numeric(20,6),
  TaxMoney numeric(20,6),
  AmountMoney numeric(20,6),
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (ChengPinWareHousingProductKeyID),
  FOREIGN KEY (ChengPinWareHousingManageKeyID) REFERENCES sal_tChengPinWareHousingManage (ChengPinWareHousingManageKeyID),
  FOREIGN KEY (ChengPinInfoKeyID) REFERENCES sal_tChengPinInfo (ChengPinInfoKeyID),
  FOREIGN KEY (MeasureUnitKeyID) REFERENCES sal_tMeasureUnit (MeasureUnitKeyID),
  FOREIGN KEY (ProductColorKeyID) REFERENCES sal_tProductColor (ProductColorKeyID)
);
-- Headers of the finished stock-out vouchers.
CREATE TABLE sal_tChengPinDeliveryManage (
  ChengPinDeliveryManageKeyID varchar(50) NOT NULL,
  DeliveryNumber varchar(100),
  DeliveryDate timestamp,
  DeliveryTypeKeyID varchar(50),
  DeliveryTypeName varchar(100),
  CustomerKeyID varchar(50),
  CustomerName varchar(200),
  WareHouseKeyID varchar(50),
  WareHouseName varchar(100),
  InvoiceNumber varchar(100),
  BalanceModeKeyID varchar(50),
  BalanceModeName varchar(100),
  TransactorName varchar(50),
  Remark varchar(1000),
  Linkman varchar(50),
  LinkmanTel varchar(100),
  LinkmanAddress varchar(200),
  LinkmanMobileTel varchar(50),
  OrganizationKeyID varchar(50),
  DocumentTitle varchar(200),
  DeliveryName varchar(200),
  TransactorKeyID varchar(50),
  TransactorNumber varchar(50),
  TransactorDeptName varchar(100),
  SendDate timestamp,
  FlowState varchar(500),
  ProcessKeyID varchar(50),
  IsFinish varchar(1),
  Sequence integer,
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (ChengPinDeliveryManageKeyID),
  FOREIGN KEY (DeliveryTypeKeyID) REFERENCES sal_tDeliveryType (DeliveryTypeKeyID),
  FOREIGN KEY (CustomerKeyID) REFERENCES sal_tCustomer (CustomerKeyID),
  FOREIGN KEY (WareHouseKeyID) REFERENCES sal_tWareHouse (WareHouseKeyID),
  FOREIGN KEY (BalanceModeKeyID) REFERENCES sal_tBalanceMode (BalanceModeKeyID)
);
-- Lines of the finished stock-out vouchers.
CREATE TABLE sal_tChengPinDeliveryProduct (
  ChengPinDeliveryProductKeyID varchar(50) NOT NULL,
  ChengPinDeliveryManageKeyID varchar(50) NOT NULL,
  ChengPinInfoKeyID varchar(50),
  FactoryNumber varchar(100),
  ProductNumber varchar(100),
  ProductName varchar(200),
  ProductModel varchar(200),
  MeasureUnitKeyID varchar(50),
  MeasureUnitName varchar(100),
  ProductAmount numeric(20,6),
  SalesUnitPrice numeric(20,6),
  SalesTotalPrice numeric(20,6),
  WareHousingProductKeyID varchar(50),
  Remark varchar(500),
  Sequence integer,
  IsVisible boolean,
  ProductBrand varchar(200),
  ProductStyle varchar(100),
  ProductColorKeyID varchar(50),
  ProductColor varchar(100),
  ProductSizeKeyID varchar(50),
  ProductSizeName varchar(100),
  TaxRate numeric(20,6),
  TaxMoney numeric(20,6),
  AmountMoney numeric(20,6),
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (ChengPinDeliveryProductKeyID),
  FOREIGN KEY (ChengPinDeliveryManageKeyID) REFERENCES sal_tChengPinDeliveryManage (ChengPinDeliveryManageKeyID),
  FOREIGN KEY (ChengPinInfoKeyID) REFERENCES sal_tChengPinInfo (ChengPinInfoKeyID),
  FOREIGN KEY (MeasureUnitKeyID) REFERENCES sal_tMeasureUnit (MeasureUnitKeyID),
  FOREIGN KEY (ProductColorKeyID) REFERENCES sal_tProductColor (ProductColorKeyID)
);
-- Headers of the finished return vouchers.
CREATE TABLE sal_tChengPinRetreatLibraryManage (
  ChengPinRetreatLibraryManageKeyID varchar(50) NOT NULL,
  RetreatLibraryNumber varchar(100),
  RetreatLibraryDate timestamp,
  RetreatLibraryTypeKeyID varchar(50),
  RetreatLibraryTypeName varchar(100),
  CustomerKeyID varchar(50),
  CustomerName varchar(200),
  WareHouseKeyID varchar(50),
  WareHouseName varchar(100),
  InvoiceNumber varchar(100),
  BalanceModeKeyID varchar(50),
  BalanceModeName varchar(100),
  TransactorName varchar(50),
  Remark varchar(1000),
  Linkman varchar(50),
  LinkmanTel varchar(100),
  LinkmanAddress varchar(200),
  LinkmanMobileTel varchar(50),
  OrganizationKeyID varchar(50),
  DocumentTitle varchar(200),
  RetreatLibraryName varchar(200),
  TransactorKeyID varchar(50),
  TransactorNumber varchar(50),
  TransactorDeptName varchar(100),
  SendDate timestamp,
  FlowState varchar(500),
  ProcessKeyID varchar(50),
  IsFinish varchar(1),
  Sequence integer,
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (ChengPinRetreatLibraryManageKeyID),
  FOREIGN KEY (RetreatLibraryTypeKeyID) REFERENCES sal_tRetreatLibraryType (RetreatLibraryTypeKeyID),
  FOREIGN KEY (CustomerKeyID) REFERENCES sal_tCustomer (CustomerKeyID),
  FOREIGN KEY (WareHouseKeyID) REFERENCES sal_tWareHouse (WareHouseKeyID),
  FOREIGN KEY (BalanceModeKeyID) REFERENCES sal_tBalanceMode (BalanceModeKeyID)
);
-- Lines of the finished return vouchers.
CREATE TABLE sal_tChengPinRetreatLibraryProduct (
  ChengPinRetreatLibraryProductKeyID varchar(50) NOT NULL,
  ChengPinRetreatLibraryManageKeyID varchar(50) NOT NULL,
  ChengPinInfoKeyID varchar(50),
  FactoryNumber varchar(100),
  ProductNumber varchar(100),
  ProductName varchar(200),
  ProductModel varchar(200),
  MeasureUnitKeyID varchar(50),
  MeasureUnitName varchar(100),
  ProductAmount numeric(20,6),
  SalesUnitPrice numeric(20,6),
  SalesTotalPrice numeric(20,6),
  WareHousingProductKeyID varchar(50),
  Remark varchar(500),
  Sequence integer,
  IsVisible boolean,
  ProductBrand varchar(200),
  ProductStyle varchar(100),
  ProductColorKeyID varchar(50),
  ProductColor varchar(100),
  ProductSizeKeyID varchar(50),
  ProductSizeName varchar(100),
  TaxRate numeric(20,6),
  TaxMoney numeric(20,6),
  AmountMoney numeric(20,6),
  InputPeopleNum varchar(50),
  InputPeople varchar(20),
  InputDate timestamp,
  PRIMARY KEY (ChengPinRetreatLibraryProductKeyID),
  FOREIGN KEY (ChengPinRetreatLibraryManageKeyID) REFERENCES sal_tChengPinRetreatLibraryManage (ChengPinRetreatLibraryManageKeyID),
  FOREIGN KEY (ChengPinInfoKeyID) REFERENCES sal_tChengPinInfo (ChengPinInfoKeyID),
  FOREIGN KEY (MeasureUnitKeyID) REFERENCES sal_tMeasureUnit (MeasureUnitKeyID),
  FOREIGN KEY (ProductColorKeyID) REFERENCES sal_tProductColor (ProductColorKeyID)
);

CREATE INDEX ix_sal_tWareHousingManage_StockKey ON sal_tWareHousingManage (WareHousingManageKeyID, WareHouseKeyID);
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
  ID integer NOT NULL,
  ParentID integer NOT NULL,
  Name varchar(100),
  Code varchar(50),
  Del smallint,
  Stop smallint,
  YeZi smallint,
  Position integer,
  Operator varchar(50),
  AddTime timestamp,
  PRIMARY KEY (ID)
);
-- Standard categories.
CREATE TABLE J_BiaoZhunType (
  ID integer NOT NULL,
  ParentID integer NOT NULL,
  Name varchar(100),
  Code varchar(50),
  Del smallint,
  Stop smallint,
  YeZi smallint,
  Position integer,
  Operator varchar(50),
  AddTime timestamp,
  PRIMARY KEY (ID)
);
-- Document folders.
CREATE TABLE Experience_Catalog (
  ID integer NOT NULL,
  ParentID integer NOT NULL,
  Name varchar(100),
  Code varchar(50),
  PRIMARY KEY (ID)
);
-- Appraisal certificates.
CREATE TABLE D_ZhengShuInfo (
  ZhengShuID integer NOT NULL,
  CatalogID integer,
  ZhengShuBianHao varchar(50),
  ZhengShuName varchar(200),
  ChengPinInfoKeyID varchar(50),
  FaZhengDanWei varchar(200),
  FaZhengRiQi timestamp,
  YouXiaoRiQi timestamp,
  HuanZhengRiQi timestamp,
  BeiZhu varchar(255),
  Picture bytea,
  Ext varchar(50),
  Operator varchar(50),
  AddTime timestamp,
  PRIMARY KEY (ZhengShuID),
  FOREIGN KEY (CatalogID) REFERENCES J_ZhengShuType (ID),
  FOREIGN KEY (ChengPinInfoKeyID) REFERENCES sal_tChengPinInfo (ChengPinInfoKeyID)
);
-- Filed standards.
CREATE TABLE D_BiaoZhunInfo (
  BiaoZhunID integer NOT NULL,
  CatalogID integer,
  BiaoZhunBianHao varchar(50),
  BeiAnHao varchar(50),
  BiaoZhunName varchar(200),
  ChengPinInfoKeyID varchar(50),
  FaZhengDanWei varchar(200),
  FaZhengRiQi timestamp,
  YouXiaoRiQi timestamp,
  HuanZhengRiQi timestamp,
  BeiZhu varchar(255),
  Picture bytea,
  Ext varchar(50),
  Operator varchar(50),
  AddTime timestamp,
  PRIMARY KEY (BiaoZhunID),
  FOREIGN KEY (CatalogID) REFERENCES J_BiaoZhunType (ID),
  FOREIGN KEY (ChengPinInfoKeyID) REFERENCES sal_tChengPinInfo (ChengPinInfoKeyID)
);
-- Earlier states of certificates.
CREATE TABLE C_ZhengShu_JiLu (
  ZhengShuJiLuID integer NOT NULL,
  ZhengShuID integer,
  ZhengShuBianHao varchar(50),
  ZhengShuName varchar(200),
  FaZhengDanWei varchar(200),
  FaZhengRiQi timestamp,
  YouXiaoRiQi timestamp,
  HuanZhengRiQi timestamp,
  BeiZhu varchar(255),
  Ext varchar(50),
  Operator varchar(50),
  AddTime timestamp,
  PRIMARY KEY (ZhengShuJiLuID),
  FOREIGN KEY (ZhengShuID) REFERENCES D_ZhengShuInfo (ZhengShuID)
);
-- Earlier states of standards.
CREATE TABLE C_BiaoZhun_JiLu (
  BiaoZhunJiLuID integer NOT NULL,
  BiaoZhunID integer,
  BiaoZhunBianHao varchar(50),
  BeiAnHao varchar(50),
  BiaoZhunName varchar(200),
  FaZhengDanWei varchar(200),
  FaZhengRiQi timestamp,
  YouXiaoRiQi timestamp,
  HuanZhengRiQi timestamp,
  BeiZhu varchar(255),
  Ext varchar(50),
  Operator varchar(50),
  AddTime timestamp,
  PRIMARY KEY (BiaoZhunJiLuID),
  FOREIGN KEY (BiaoZhunID) REFERENCES D_BiaoZhunInfo (BiaoZhunID)
);
-- Files attached to certificates (CatalogID is the ZhengShuID).
CREATE TABLE C_ZhengShu_File (
  FileID integer NOT NULL,
  CatalogID integer,
  FileType integer,
  FileName varchar(255),
  FileExt varchar(50),
  FileContent bytea,
  Operator varchar(50),
  AddTime timestamp,
  PRIMARY KEY (FileID),
  FOREIGN KEY (CatalogID) REFERENCES D_ZhengShuInfo (ZhengShuID)
);
-- Files attached to standards (CatalogID is the BiaoZhunID).
CREATE TABLE C_BiaoZhun_File (
  FileID integer NOT NULL,
  CatalogID integer,
  FileType integer,
  FileName varchar(255),
  FileExt varchar(50),
  FileContent bytea,
  Operator varchar(50),
  AddTime timestamp,
  PRIMARY KEY (FileID),
  FOREIGN KEY (CatalogID) REFERENCES D_BiaoZhunInfo (BiaoZhunID)
);
-- Stored documents.
CREATE TABLE Experience_File (
  FileID integer NOT NULL,
  CatalogID integer,
  FileType integer,
  FileName varchar(255),
  FileExt varchar(50),
  FileContent bytea,
  Operator varchar(50),
  PRIMARY KEY (FileID),
  FOREIGN KEY (CatalogID) REFERENCES Experience_Catalog (ID)
);
-- Pictures by id.
CREATE TABLE Experience_Content (
  ID integer NOT NULL,
  Picture bytea,
  Ext varchar(50),
  PRIMARY KEY (ID)
);
-- Kept for older data.
CREATE TABLE D_BiaoZhunWuZhi (
  ChuChangBianHao varchar(100)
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
-- Sums are numeric(32,6).

-- One row per finished product; ModelAndName is model then name.
CREATE VIEW view_ChengPinInfo AS
SELECT ChengPinInfoKeyID AS ChengPinInfoKeyID,
       ProductName AS ProductName,
       ProductModel AS ProductModel,
       COALESCE(ProductModel, '') || COALESCE(ProductName, '') AS ModelAndName
FROM sal_tChengPinInfo;

--@ stock balances: balancegen writes them here, from balancetable.h, as the build makes postgresql.sql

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
INSERT INTO Sys_Users (UserID, UserZhangHao, UserName, UserPass, UserState, ChangPass) VALUES (1, 'admin', '管理员', '$argon2id$v=19$m=65536,t=2,p=1$BOH26ylUBmK31MS+vR0/Jw$kyDHx+pDCQSAVP4BrBFyNldR90g8s2pYcDbsNlcaJvY', 0, false);
INSERT INTO Staff_Privilege (PARTY_ROLE_ID, PRIVILEGE_ID) SELECT 1, Privilege_Id FROM Privilege;

-- Reminder horizons.
INSERT INTO S_ZhengShuWakenConfig (ID, WakeDays) VALUES (1, 30);
INSERT INTO S_BiaoZhunWakenConfig (ID, WakeDays) VALUES (1, 30);
