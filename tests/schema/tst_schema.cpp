// The supplied database on each back end: seed rows, declared references, the program's
// dialect on it, and the figures of the stock views.

#include "StockFixture.h"
#include "support/TestSupport.h"

#include <QSqlQuery>
#include <QtTest>
#include <sodium.h>

using namespace Qt::StringLiterals;

// Runs the program's kind of statements against the supplied database and checks the results, once
// per back end. The rows added in initTestCase_data repeat each test for each back end, and init
// and cleanup give every run its own db_. The tests depend on starting from the seed state, since
// they insert keys such as 'H1' again and again and count seed rows exactly. The seed tests only
// read; the reference tests add their own rows; the stock tests first load the shared fixture and
// then compare rows as text, with cells joined by a bar and null shown as <null>.
class TestSchema : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase_data() { mvtest::addBackendRows(); }
    void init() { MV_OPEN_TEST_DB(db_); }
    void cleanup() { db_.reset(); }

    void privilegeTree_data();
    void privilegeTree();
    void privilegeTreeHasNothingElse();
    void adminAccount();
    void adminHoldsEveryPrivilege();
    void reminderSettings();

    void referencedRowIsKept_data();
    void referencedRowIsKept();

    void yearAndMonth();

    void stockView_data();
    void stockView();
    void pickerAndQueryStatements_data();
    void pickerAndQueryStatements();
    void modelAndName();

private:
    // Usable only between init and cleanup, while db_ holds a database.
    mv::Connection &c() { return db_->connection(); }
    std::unique_ptr<mvtest::TestDb> db_;
};

void TestSchema::privilegeTree_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QVariant>("parent");
    QTest::addColumn<QString>("name");
    // An invalid QVariant stands for a null parent, as a plain int column could not express it.
    const QVariant top;
    struct Row { int id; int parent; const char16_t *name; };
    // Parent 0 marks a top-level entry. The ids follow the tree: a child is its parent times 100
    // plus a running number, as 101 under 1 and 2001 under 20. The eight groups and their 31
    // children make the 39 rows counted in other tests.
    static const Row rows[] = {
        {1, 0, u"基础信息"}, {101, 1, u"入库类型"}, {102, 1, u"出库类型"}, {103, 1, u"退库类型"},
        {104, 1, u"仓库"}, {105, 1, u"结算方式"}, {106, 1, u"颜色"}, {107, 1, u"计量单位"},
        {108, 1, u"供应商"}, {109, 1, u"生产厂商"}, {110, 1, u"客户信息"}, {111, 1, u"生产部门"},
        {2, 0, u"原材料管理"}, {201, 2, u"原材料信息"}, {202, 2, u"原材料入库"}, {203, 2, u"原材料出库"},
        {204, 2, u"原材料退库"}, {205, 2, u"原材料库存"},
        {3, 0, u"成品管理"}, {301, 3, u"成品信息"}, {302, 3, u"成品入库"}, {303, 3, u"成品出库"},
        {304, 3, u"成品退库"}, {305, 3, u"成品库存"},
        {4, 0, u"鉴定证书管理"}, {401, 4, u"鉴定证书管理"}, {402, 4, u"证书鉴定提醒"},
        {5, 0, u"标准管理"}, {501, 5, u"标准管理"}, {502, 5, u"标准备案提醒"},
        {6, 0, u"文件管理"}, {601, 6, u"文件管理"},
        {7, 0, u"购机补贴管理"}, {701, 7, u"购机用户信息"}, {702, 7, u"购机用户查询"},
        {20, 0, u"系统管理"}, {2001, 20, u"配置参数"}, {2002, 20, u"备份数据"}, {2003, 20, u"还原数据"},
    };
    // The id becomes the name of the data row, so a failure names the entry at once.
    for (const Row &r : rows)
        QTest::addRow("%d", r.id) << r.id << (r.parent ? QVariant(r.parent) : top) << QString::fromUtf16(r.name);
}

void TestSchema::privilegeTree()
{
    QFETCH(int, id);
    QFETCH(QVariant, parent);
    QFETCH(QString, name);
    QSqlQuery q = c().run(u"select Parent_Privilegeid, Privilege_Name from Privilege where Privilege_Id = :id"_s, {{u"id"_s, id}});
    QVERIFY(q.next());
    // Null is checked on its own, because toInt() turns a null into 0 and would hide the
    // difference between no parent and a parent 0.
    QCOMPARE(q.value(0).isNull(), !parent.isValid());
    if (parent.isValid())
        QCOMPARE(q.value(0).toInt(), parent.toInt());
    QCOMPARE(q.value(1).toString(), name);
    // A second row would mean that the id is not unique.
    QVERIFY(!q.next());
}

void TestSchema::privilegeTreeHasNothingElse()
{
    // privilegeTree finds each of the 39 listed ids once; with a total of 39 there can be no other
    // row.
    QCOMPARE(c().scalar(u"select count(*) from Privilege"_s).toInt(), 39);
    // The tree loader reads the top level with "IS NULL": the eight menu groups, in id order.
    QSqlQuery q = c().run(u"Select * from Privilege where Parent_Privilegeid IS NULL ORDER BY Privilege_Id"_s);
    QList<int> top;
    while (q.next())
        top << q.value(u"Privilege_Id"_s).toInt();
    QCOMPARE(top, (QList<int>{1, 2, 3, 4, 5, 6, 7, 20}));
}

void TestSchema::adminAccount()
{
    QSqlQuery q = c().run(u"select * from Sys_Users where (UserZhangHao = :UserZhangHao)"_s, {{u"UserZhangHao"_s, u"admin"_s}});
    QVERIFY(q.next());
    QCOMPARE(q.value(u"UserID"_s).toInt(), 1);
    QCOMPARE(q.value(u"UserState"_s).toInt(), 0);
    // toBool() gives false for a null as well, so the flag must first be shown to have a value.
    QVERIFY(!q.value(u"ChangPass"_s).isNull());
    QCOMPARE(q.value(u"ChangPass"_s).toBool(), false);
    // The hash is copied before the next call to q.next() moves the query off this row.
    const QByteArray hash = q.value(u"UserPass"_s).toString().toLatin1();
    QVERIFY(!q.next());

    // sodium_init returns 0 the first time and 1 when the library is already set up, as in the run
    // for the second back end; only a negative result is a failure.
    QVERIFY(sodium_init() >= 0);
    QVERIFY(hash.startsWith("$argon2id$"));
    // The verify call returns 0 for a match. The second call, with another password, must fail,
    // which shows that the first result was not given for just any input.
    QCOMPARE(crypto_pwhash_str_verify(hash.constData(), "", 0), 0);
    QVERIFY(crypto_pwhash_str_verify(hash.constData(), "admin", 5) != 0);
    // The admin is the only account supplied.
    QCOMPARE(c().scalar(u"select count(*) from Sys_Users"_s).toInt(), 1);
}

void TestSchema::adminHoldsEveryPrivilege()
{
    // The count alone could be reached with a wrong id in place of a missing one. The query after
    // it looks for a privilege without a grant, and the two together show that the grants are
    // exactly the 39 entries.
    QCOMPARE(c().scalar(u"select count(*) from Staff_Privilege where PARTY_ROLE_ID = 1"_s).toInt(), 39);
    QCOMPARE(c().scalar(u"select count(*) from Privilege p where not exists "
                        "(select 1 from Staff_Privilege s where s.PARTY_ROLE_ID = 1 and s.PRIVILEGE_ID = p.Privilege_Id)"_s)
                 .toInt(),
             0);
    // The sign-in's own test of one grant.
    QSqlQuery q = c().run(u"SELECT Staff_Privilege.PRIVILEGE_ID, Sys_Users.UserZhangHao "
                          "FROM Staff_Privilege INNER JOIN Sys_Users ON Staff_Privilege.PARTY_ROLE_ID = Sys_Users.UserID "
                          "WHERE Sys_Users.UserZhangHao= :BianHao and Staff_Privilege.PRIVILEGE_ID = :PRIVILEGE_ID"_s,
                          {{u"BianHao"_s, u"admin"_s}, {u"PRIVILEGE_ID"_s, 2003}});
    // One known id, 2003, the last entry of the tree, has to be found by account name through the
    // join.
    QVERIFY(q.next());
}

void TestSchema::reminderSettings()
{
    // Both tables must hold exactly one row, with ID 1 and 30 days. The table name is added to the
    // text because a name cannot be bound as a parameter.
    for (const QString &table : {u"S_ZhengShuWakenConfig"_s, u"S_BiaoZhunWakenConfig"_s}) {
        QSqlQuery q = c().run(u"select * from "_s + table);
        QVERIFY2(q.next(), qPrintable(table));
        QCOMPARE(q.value(u"ID"_s).toInt(), 1);
        QCOMPARE(q.value(u"WakeDays"_s).toInt(), 30);
        QVERIFY(!q.next());
    }
}

void TestSchema::referencedRowIsKept_data()
{
    // Each data row is a small story: setup adds a parent and a row that refers to it,
    // refusedDelete tries to remove the parent, rowLeft counts the parent, and freeIt removes the
    // dependents. Within setup, parents come before children, as a reference is checked when the
    // child is inserted.
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("refusedDelete");
    QTest::addColumn<QString>("rowLeft");
    QTest::addColumn<QStringList>("freeIt");

    QTest::newRow("warehouse named by a voucher")
        << QStringList{u"INSERT INTO sal_tWareHouse (WareHouseKeyID, WareHouseName, Sequence) VALUES ('W1', '一号库', 1)"_s,
                       u"INSERT INTO sal_tDeliveryManage (DeliveryManageKeyID, DeliveryNumber, WareHouseKeyID, Sequence) VALUES ('D1', 'CK-001', 'W1', 1)"_s}
        << u"delete from sal_tWareHouse where WareHouseKeyID = 'W1'"_s
        << u"select count(*) from sal_tWareHouse where WareHouseKeyID = 'W1'"_s
        << QStringList{u"delete from sal_tDeliveryManage where DeliveryManageKeyID = 'D1'"_s};
    // The line refers to the item as well as to the header, so the category and item have to exist
    // first. Removing the line is enough to free the header.
    QTest::newRow("voucher header with lines")
        << QStringList{u"INSERT INTO sal_tProductSort (ProductSortKeyID, ProductSortName) VALUES ('S1', '标准件')"_s,
                       u"INSERT INTO sal_tProductInfo (ProductInfoKeyID, ProductSortKeyID, ProductNumber) VALUES ('P1', 'S1', 'YCL-1')"_s,
                       u"INSERT INTO sal_tWareHousingManage (WareHousingManageKeyID, WareHousingNumber) VALUES ('H1', 'RK-001')"_s,
                       u"INSERT INTO sal_tWareHousingProduct (WareHousingProductKeyID, WareHousingManageKeyID, ProductInfoKeyID, ProductAmount) VALUES ('L1', 'H1', 'P1', 2)"_s}
        << u"delete from sal_tWareHousingManage where WareHousingManageKeyID = 'H1'"_s
        << u"select count(*) from sal_tWareHousingManage where WareHousingManageKeyID = 'H1'"_s
        << QStringList{u"delete from sal_tWareHousingProduct where WareHousingManageKeyID = 'H1'"_s};
    QTest::newRow("measure unit named by an item")
        << QStringList{u"INSERT INTO sal_tMeasureUnit (MeasureUnitKeyID, MeasureUnitName, Sequence) VALUES ('U1', '个', 1)"_s,
                       u"INSERT INTO sal_tChengPinSort (ChengPinSortKeyID, ProductSortName) VALUES ('S1', '耕整机械')"_s,
                       u"INSERT INTO sal_tChengPinInfo (ChengPinInfoKeyID, ChengPinSortKeyID, ProductName, MeasureUnitKeyID, MeasureUnitName) VALUES ('F1', 'S1', '旋耕机', 'U1', '个')"_s}
        << u"delete from sal_tMeasureUnit where MeasureUnitKeyID = 'U1'"_s
        << u"select count(*) from sal_tMeasureUnit where MeasureUnitKeyID = 'U1'"_s
        << QStringList{u"delete from sal_tChengPinInfo where ChengPinInfoKeyID = 'F1'"_s};
    // Here the item is the parent, so only the line is removed; its voucher header stays and does
    // not stand in the way.
    QTest::newRow("item on a voucher line")
        << QStringList{u"INSERT INTO sal_tChengPinSort (ChengPinSortKeyID, ProductSortName) VALUES ('S1', '耕整机械')"_s,
                       u"INSERT INTO sal_tChengPinInfo (ChengPinInfoKeyID, ChengPinSortKeyID, ProductName) VALUES ('F1', 'S1', '旋耕机')"_s,
                       u"INSERT INTO sal_tChengPinDeliveryManage (ChengPinDeliveryManageKeyID, DeliveryNumber) VALUES ('H1', 'CK-001')"_s,
                       u"INSERT INTO sal_tChengPinDeliveryProduct (ChengPinDeliveryProductKeyID, ChengPinDeliveryManageKeyID, ChengPinInfoKeyID, FactoryNumber) VALUES ('L1', 'H1', 'F1', 'A1')"_s}
        << u"delete from sal_tChengPinInfo where ChengPinInfoKeyID = 'F1'"_s
        << u"select count(*) from sal_tChengPinInfo where ChengPinInfoKeyID = 'F1'"_s
        << QStringList{u"delete from sal_tChengPinDeliveryProduct where ChengPinDeliveryProductKeyID = 'L1'"_s};
    // The two columns have different names, ExpressCompanyKeyID and SupplierKeyID; the shared
    // value E1 is what ties the voucher to the company.
    QTest::newRow("supplier named by a voucher")
        << QStringList{u"INSERT INTO sal_tExpressCompany (ExpressCompanyKeyID, OwnerType, UnitName) VALUES ('E1', 2, '供应站')"_s,
                       u"INSERT INTO sal_tChengPinWareHousingManage (ChengPinWareHousingManageKeyID, SupplierKeyID) VALUES ('H1', 'E1')"_s}
        << u"delete from sal_tExpressCompany where ExpressCompanyKeyID = 'E1'"_s
        << u"select count(*) from sal_tExpressCompany where ExpressCompanyKeyID = 'E1'"_s
        << QStringList{u"delete from sal_tChengPinWareHousingManage where ChengPinWareHousingManageKeyID = 'H1'"_s};
    QTest::newRow("certificate category with records")
        << QStringList{u"INSERT INTO J_ZhengShuType (ID, ParentID, Name, Code) VALUES (1, 0, '证书', '')"_s,
                       u"INSERT INTO D_ZhengShuInfo (ZhengShuID, CatalogID, ZhengShuBianHao) VALUES (1, 1, 'ZS-1')"_s}
        << u"Delete from J_ZhengShuType where ID = 1"_s
        << u"select count(*) from J_ZhengShuType where ID = 1"_s
        << QStringList{u"Delete from D_ZhengShuInfo where CatalogID = 1"_s};
    // Two tables refer to certificate 7, the history through ZhengShuID and the files through
    // CatalogID, which holds a certificate's id here and not a category's. Both must be emptied
    // before the delete succeeds, while category 1 can remain.
    QTest::newRow("certificate with history and files")
        << QStringList{u"INSERT INTO J_ZhengShuType (ID, ParentID, Name) VALUES (1, 0, '证书')"_s,
                       u"INSERT INTO D_ZhengShuInfo (ZhengShuID, CatalogID, ZhengShuBianHao) VALUES (7, 1, 'ZS-7')"_s,
                       u"INSERT INTO C_ZhengShu_JiLu (ZhengShuJiLuID, ZhengShuID, ZhengShuBianHao) VALUES (1, 7, 'ZS-7')"_s,
                       u"INSERT INTO C_ZhengShu_File (FileID, CatalogID, FileType, FileName, FileExt) VALUES (1, 7, 7, '证书', '.doc')"_s}
        << u"delete from D_ZhengShuInfo where ZhengShuID = 7"_s
        << u"select count(*) from D_ZhengShuInfo where ZhengShuID = 7"_s
        << QStringList{u"DELETE FROM C_ZhengShu_JiLu WHERE ZhengShuID = 7"_s, u"DELETE FROM C_ZhengShu_File WHERE CatalogID = 7"_s};
    // In this file table CatalogID does hold the folder's id, 3.
    QTest::newRow("document folder with files")
        << QStringList{u"INSERT INTO Experience_Catalog (ID, ParentID, Name, Code) VALUES (3, 0, '图纸', '')"_s,
                       u"INSERT INTO Experience_File (FileID, CatalogID, FileType, FileName, FileExt) VALUES (1, 3, 3, '总图', '')"_s}
        << u"Delete from Experience_Catalog where ID = 3"_s
        << u"select count(*) from Experience_Catalog where ID = 3"_s
        << QStringList{u"Delete from Experience_File where CatalogID = 3"_s};
    // The item is added without a category. A null reference is not checked, so the colour is the
    // only parent needed.
    QTest::newRow("colour of a raw material")
        << QStringList{u"INSERT INTO sal_tProductColor (ProductColorKeyID, ProductColorName, Sequence) VALUES ('C1', '红', 1)"_s,
                       u"INSERT INTO sal_tProductInfo (ProductInfoKeyID, ProductNumber, ProductColorKeyID, ProductColor) VALUES ('P1', 'YCL-1', 'C1', '红')"_s}
        << u"delete from sal_tProductColor where ProductColorKeyID = 'C1'"_s
        << u"select count(*) from sal_tProductColor where ProductColorKeyID = 'C1'"_s
        << QStringList{u"delete from sal_tProductInfo where ProductInfoKeyID = 'P1'"_s};
    // Raw materials and finished products share one colour table but refer to it separately, so a
    // missing reference in either would show in its own row.
    QTest::newRow("colour of a finished product")
        << QStringList{u"INSERT INTO sal_tProductColor (ProductColorKeyID, ProductColorName, Sequence) VALUES ('C1', '红', 1)"_s,
                       u"INSERT INTO sal_tChengPinInfo (ChengPinInfoKeyID, ProductName, ProductColorKeyID, ProductColor) VALUES ('F1', '旋耕机', 'C1', '红')"_s}
        << u"delete from sal_tProductColor where ProductColorKeyID = 'C1'"_s
        << u"select count(*) from sal_tProductColor where ProductColorKeyID = 'C1'"_s
        << QStringList{u"delete from sal_tChengPinInfo where ChengPinInfoKeyID = 'F1'"_s};
    // The new account takes id 2, since 1 belongs to the supplied admin.
    QTest::newRow("account group with members")
        << QStringList{u"INSERT INTO Sys_UsersSet (UserSetID, UserSetName) VALUES (3, '仓管')"_s,
                       u"INSERT INTO Sys_Users (UserID, UserZhangHao, UserName, UserSetID) VALUES (2, 'li', '李', 3)"_s}
        << u"delete from Sys_UsersSet where UserSetID = 3"_s
        << u"select count(*) from Sys_UsersSet where UserSetID = 3"_s
        << QStringList{u"delete from Sys_Users where UserID = 2"_s};
    // The grant names privilege 201, which is already in the seed data, so only the account has to
    // be added.
    QTest::newRow("account with grants")
        << QStringList{u"INSERT INTO Sys_Users (UserID, UserZhangHao, UserName) VALUES (2, 'li', '李')"_s,
                       u"INSERT INTO Staff_Privilege (PARTY_ROLE_ID, PRIVILEGE_ID) VALUES (2, 201)"_s}
        << u"delete from Sys_Users where UserID = 2"_s
        << u"select count(*) from Sys_Users where UserID = 2"_s
        << QStringList{u"delete from Staff_Privilege where PARTY_ROLE_ID = 2"_s};
}

void TestSchema::referencedRowIsKept()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, refusedDelete);
    QFETCH(QString, rowLeft);
    QFETCH(QStringList, freeIt);

    // The setup runs outside the transaction below, so rolling back the refused delete does not
    // take these rows with it.
    for (const QString &s : setup)
        c().exec(s);

    // As the windows delete: in a transaction that the refusal rolls back.
    bool refused = false;
    // The transaction lives inside the try block, so it has ended before the handler runs. On
    // PostgreSQL this matters: after a failed statement the connection accepts no further query
    // until the rollback. Delete and commit are both covered, so a reference checked only at
    // commit would be caught as well.
    try {
        mv::Transaction t(c());
        c().exec(refusedDelete);
        t.commit();
    } catch (const mv::DbError &e) {
        // The flag is set before the check, because a failed QVERIFY2 leaves the function. The
        // check itself makes sure that the delete was stopped by a reference and not by, say, a
        // misspelt table name.
        refused = true;
        QVERIFY2(e.isReferenceViolation(), qPrintable(e.text()));
    }
    QVERIFY(refused);
    // The refusal must leave the parent row in place.
    QCOMPARE(c().scalar(rowLeft).toInt(), 1);

    // Once the program has removed the dependent rows itself, the delete goes through.
    mv::Transaction t(c());
    // The dependents and the parent go in one transaction, so either all of them are removed or
    // none.
    for (const QString &s : freeIt)
        c().exec(s);
    // The same delete as before must now affect exactly one row.
    QCOMPARE(c().exec(refusedDelete), 1);
    t.commit();
    QCOMPARE(c().scalar(rowLeft).toInt(), 0);
}

void TestSchema::yearAndMonth()
{
    // Neither SQLite nor PostgreSQL has functions called Year and Month built in, so the test also
    // shows that both are available on this connection. The first date is the last second of 5
    // March.
    c().exec(u"INSERT INTO sal_tWareHousingManage (WareHousingManageKeyID, WareHousingNumber, WareHousingDate, Sequence) VALUES ('H1', 'RK-2024-03-001', :d, 1)"_s,
             {{u"d"_s, QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59))}});
    // The second date is the first moment of April, where a shift by even one second would put it
    // in March. It also has the higher Sequence.
    c().exec(u"INSERT INTO sal_tWareHousingManage (WareHousingManageKeyID, WareHousingNumber, WareHousingDate, Sequence) VALUES ('H2', 'RK-2024-04-001', :d, 2)"_s,
             {{u"d"_s, QDateTime(QDate(2024, 4, 1), QTime(0, 0))}});
    // The voucher-number query of the ledgers, with the year and month bound as integers.
    QSqlQuery q = c().run(u"select WareHousingNumber from sal_tWareHousingManage WHERE Year(WareHousingDate) = :YearRiQi AND Month(WareHousingDate) = :monthRiQi ORDER BY Sequence DESC LIMIT 1"_s,
                          {{u"YearRiQi"_s, 2024}, {u"monthRiQi"_s, 3}});
    // If the month were ignored, H2 with Sequence 2 would come first and give the April number;
    // the March voucher appears only when the filter works.
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), u"RK-2024-03-001"_s);

    QSqlQuery parts = c().run(u"select Year(WareHousingDate), Month(WareHousingDate) from sal_tWareHousingManage where WareHousingManageKeyID = 'H2'"_s);
    QVERIFY(parts.next());
    QCOMPARE(parts.value(0).toInt(), 2024);
    QCOMPARE(parts.value(1).toInt(), 4);
    // Neither insert sets InputDate. The year of a null date has to be null too, not 0 or an
    // error.
    QCOMPARE(c().scalar(u"select Year(InputDate) from sal_tWareHousingManage where WareHousingManageKeyID = 'H2'"_s).isNull(), true);
}

void TestSchema::stockView_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("expected");

    const QStringList raw{u"warehousekeyid"_s, u"warehousename"_s, u"productinfokeyid"_s, u"productsortkeyid"_s,
                          u"productnumber"_s, u"productname"_s, u"productcolor"_s,
                          u"warehousingproductamount"_s, u"deliveryproductamount"_s,
                          u"retreatlibraryproductamount"_s, u"warehousingstocktotalprice"_s, u"stockpileproductamount"_s};
    // The last figure is receipts less issues plus returns: P1 in W1 has 12.5 - 5 + 0.5 = 8. P2
    // has 3.25 - 6 = -2.75, so stock below zero is shown as it is. Whole amounts appear without
    // decimals, whatever the scale of the column.
    QTest::newRow("raw materials per warehouse")
        << u"view_StockpileProductInfo"_s << raw
        << QStringList{u"W1|一号库|P1|PS1|YCL-001|螺栓|黑|12.5|5|0.5|25|8"_s,
                       u"W1|一号库|P2|PS1|YCL-002|轴承|<null>|3.25|6|0|6.5|-2.75"_s,
                       u"W2|二号库|P1|PS1|YCL-001|螺栓|黑|4|1|0|8|3"_s};

    const QStringList machines{u"warehousekeyid"_s, u"warehousename"_s, u"chengpininfokeyid"_s, u"chengpinsortkeyid"_s,
                               u"factorynumber"_s, u"productname"_s, u"matchedpower"_s, u"subsidymoney"_s,
                               u"warehousingproductamount"_s, u"deliveryproductamount"_s,
                               u"retreatlibraryproductamount"_s, u"stockpileproductamount"_s};
    // Each factory number is a row of its own, and machines without one share a row: 2 received
    // less 1 delivered leaves 1. A001 came in, went out and was returned, 1 - 1 + 1 = 1, and B001
    // ends at 1 - 2 = -1.
    QTest::newRow("finished machines per factory number")
        << u"view_StockpileFactoryChengPin"_s << machines
        << QStringList{u"W1|一号库|F1|CS1||旋耕机|50马力|1200.5|2|1|0|1"_s,
                       u"W1|一号库|F1|CS1|A001|旋耕机|50马力|1200.5|1|1|1|1"_s,
                       u"W1|一号库|F1|CS1|A002|旋耕机|50马力|1200.5|1|0|0|1"_s,
                       u"W1|一号库|F2|CS1|B001|播种机|<null>|<null>|1|2|0|-1"_s,
                       u"W2|二号库|F1|CS1|A003|旋耕机|50马力|1200.5|1|0|0|1"_s};

    // The same columns without the factory number. The three rows of F1 in W1 add up: receipts 2 +
    // 1 + 1 = 4, deliveries 1 + 1 + 0 = 2, returns 1, stock 3. W2 stays a separate row.
    QStringList perItem = machines;
    perItem.removeAll(u"factorynumber"_s);
    QTest::newRow("finished machines per item")
        << u"view_StockpileChengPinInfo"_s << perItem
        << QStringList{u"W1|一号库|F1|CS1|旋耕机|50马力|1200.5|4|2|1|3"_s,
                       u"W1|一号库|F2|CS1|播种机|<null>|<null>|1|2|0|-1"_s,
                       u"W2|二号库|F1|CS1|旋耕机|50马力|1200.5|1|0|0|1"_s};

    // The amounts are issues per customer over all warehouses: P1 went out 5 from W1 and 1 from
    // W2, which makes 6 for C2. The 0.5 that came back is not taken off here. The 6 of P2 are
    // split into 5 and 1 between two customers.
    QTest::newRow("raw materials issued")
        << u"view_DeliveryProduct"_s
        << QStringList{u"customerkeyid"_s, u"customername"_s, u"productinfokeyid"_s, u"productsortkeyid"_s,
                       u"productnumber"_s, u"measureunitname"_s, u"stockpileproductamount"_s}
        << QStringList{u"C2|装配车间|P1|PS1|YCL-001|个|6"_s, u"C2|装配车间|P2|PS1|YCL-002|套|5"_s,
                       u"C3|焊接车间|P2|PS1|YCL-002|套|1"_s};

    // As with raw materials, returns do not lower the figure: A001 was returned once and still
    // counts as 1 delivered.
    QTest::newRow("machines delivered")
        << u"view_DeliveryChengPin"_s
        << QStringList{u"customerkeyid"_s, u"customername"_s, u"chengpininfokeyid"_s, u"chengpinsortkeyid"_s,
                       u"factorynumber"_s, u"productnumber"_s, u"enginenumbei"_s, u"stockpileproductamount"_s}
        << QStringList{u"C1|农机公司|F1|CS1||CP-001|E-100|1"_s, u"C1|农机公司|F1|CS1|A001|CP-001|E-100|1"_s,
                       u"C1|农机公司|F2|CS1|B001|CP-002|<null>|2"_s};

    // The warehouses are added together: P1 has 12.5 + 4 = 16.5 received, 5 + 1 = 6 issued, 0.5
    // returned and so 11 in stock, the 8 and 3 of the separate warehouses.
    QTest::newRow("raw materials over all warehouses")
        << u"view_StockpileProduct"_s
        << QStringList{u"productinfokeyid"_s, u"productname"_s, u"warehousingproductamount"_s,
                       u"deliveryproductamount"_s, u"retreatlibraryproductamount"_s, u"stockpileproductamount"_s}
        << QStringList{u"P1|螺栓|16.5|6|0.5|11"_s, u"P2|轴承|3.25|6|0|-2.75"_s};
}

void TestSchema::stockView()
{
    QFETCH(QString, view);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, expected);
    stockfixture::load(c());
    // A view has no row order of its own, so the expected lines are sorted before they are
    // compared.
    std::sort(expected.begin(), expected.end());
    QCOMPARE(stockfixture::rows(c(), u"select * from "_s + view, columns), expected);
}

void TestSchema::pickerAndQueryStatements_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("expected");

    // No condition on the amount is set, so P2 with -2.75 must stay in the list.
    QTest::newRow("raw stock picker lists zero and negative stock")
        << u"select * from view_StockpileProductInfo where WareHouseKeyID = :WareHouseKeyID and ProductSortKeyID in ('PS1') order by ProductNumber"_s
        << QVariantMap{{u"WareHouseKeyID"_s, u"W1"_s}}
        << QStringList{u"productinfokeyid"_s, u"stockpileproductamount"_s}
        << QStringList{u"P1|8"_s, u"P2|-2.75"_s};
    // W1 holds four rows of machines. B001 stands at -1 and is dropped; the unnumbered machine
    // stays, with an empty first cell.
    QTest::newRow("finished stock picker hides machines not in stock")
        << u"select * from view_StockpileFactoryChengPin where WareHouseKeyID = :WareHouseKeyID and StockpileProductAmount > 0 order by FactoryNumber"_s
        << QVariantMap{{u"WareHouseKeyID"_s, u"W1"_s}}
        << QStringList{u"factorynumber"_s, u"stockpileproductamount"_s}
        << QStringList{u"A001|1"_s, u"A002|1"_s, u"|1"_s};
    // The number is bound as an empty string, not as null, since a comparison with null matches no
    // row. F1 has three rows in W1, and this must pick the unnumbered one.
    QTest::newRow("finished stock-out line source with an empty factory number")
        << u"select * from view_StockpileFactoryChengPin where (ChengPinInfoKeyID = :ChengPinInfoKeyID) AND (WareHouseKeyID = :WareHouseKeyID)  AND (FactoryNumber = :FactoryNumber) "_s
        << QVariantMap{{u"ChengPinInfoKeyID"_s, u"F1"_s}, {u"WareHouseKeyID"_s, u"W1"_s}, {u"FactoryNumber"_s, u""_s}}
        << QStringList{u"productnumber"_s, u"productname"_s, u"productmodel"_s, u"measureunitname"_s, u"stockpileproductamount"_s}
        << QStringList{u"CP-001|旋耕机|1GQN-200|台|1"_s};
    // C1 received F1 twice, once without a number and once as A001; the factory number selects the
    // second.
    QTest::newRow("finished return line source")
        << u"select * from view_DeliveryChengPin where (ChengPinInfoKeyID = :ChengPinInfoKeyID) AND (CustomerKeyID = :CustomerKeyID)  AND (FactoryNumber = :FactoryNumber) "_s
        << QVariantMap{{u"ChengPinInfoKeyID"_s, u"F1"_s}, {u"CustomerKeyID"_s, u"C1"_s}, {u"FactoryNumber"_s, u"A001"_s}}
        << QStringList{u"productnumber"_s, u"stockpileproductamount"_s}
        << QStringList{u"CP-001|1"_s};
    // One search text is bound to three parameters. The number YCL-002 and the name of P2 do not
    // contain 6204, so the row can only be found through its model.
    QTest::newRow("delivery picker search")
        << u"select * from view_DeliveryProduct where CustomerKeyID = :CustomerKeyID and (ProductNumber like :ProductNumber  or ProductName like :ProductName or ProductModel like :ProductModel)"_s
        << QVariantMap{{u"CustomerKeyID"_s, u"C2"_s}, {u"ProductNumber"_s, u"%6204%"_s}, {u"ProductName"_s, u"%6204%"_s}, {u"ProductModel"_s, u"%6204%"_s}}
        << QStringList{u"productinfokeyid"_s, u"stockpileproductamount"_s}
        << QStringList{u"P2|5"_s};
    // The first condition is true for any row with a key, so a filter can follow it with "and".
    // The line breaks inside the text must not trouble either back end, and the name pattern must
    // match Chinese characters.
    QTest::newRow("raw stock query by warehouse name")
        << u"select * from view_StockpileProductInfo where (ProductInfoKeyID <> '') \n and (WareHouseName LIKE :WareHouseName)\n ORDER BY ProductNumber"_s
        << QVariantMap{{u"WareHouseName"_s, u"%二号%"_s}}
        << QStringList{u"productnumber"_s, u"stockpileproductamount"_s}
        << QStringList{u"YCL-001|3"_s};
    // LIKE on a null is not true, so B001, whose power is null, is left out. There is no warehouse
    // filter, so A003 from the second warehouse is included.
    QTest::newRow("finished stock query by power")
        << u"select * from view_StockpileFactoryChengPin where (ChengPinInfoKeyID <> '') \n and (MatchedPower LIKE :MatchedPower)\n ORDER BY ProductNumber"_s
        << QVariantMap{{u"MatchedPower"_s, u"%马力%"_s}}
        << QStringList{u"factorynumber"_s, u"productcolor"_s, u"warehousename"_s}
        << QStringList{u"A001|<null>|一号库"_s, u"A002|<null>|一号库"_s, u"A003|<null>|二号库"_s, u"|<null>|一号库"_s};
    // F1 has a row in each of two warehouses, but its power is listed once, and the null of F2
    // remains as one entry. SQLite puts nulls first and PostgreSQL last, so the position of that
    // entry is not part of the check.
    QTest::newRow("finished stock query filter list")
        << u"SELECT DISTINCT MatchedPower FROM view_StockpileChengPinInfo ORDER BY MatchedPower"_s << QVariantMap{}
        << QStringList{u"matchedpower"_s} << QStringList{u"50马力"_s, u"<null>"_s};
}

void TestSchema::pickerAndQueryStatements()
{
    QFETCH(QString, sql);
    QFETCH(QVariantMap, params);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, expected);
    stockfixture::load(c());
    // Sorting the expected lines means that an ORDER BY in the statement is shown to run, but the
    // order it gives is not compared.
    std::sort(expected.begin(), expected.end());
    QCOMPARE(stockfixture::rows(c(), sql, columns, params), expected);
}

void TestSchema::modelAndName()
{
    stockfixture::load(c());
    const QString sql = u"select * from view_ChengPinInfo where (ModelAndName = :ModelAndName)"_s;
    // The searched text is model and name run together without a space: 1GQN-200 followed by the
    // product name.
    QCOMPARE(stockfixture::rows(c(), sql, {u"chengpininfokeyid"_s}, {{u"ModelAndName"_s, u"1GQN-200旋耕机"_s}}),
             QStringList{u"F1"_s});
    // A product without a model is found by its name alone.
    QCOMPARE(stockfixture::rows(c(), sql, {u"chengpininfokeyid"_s, u"productmodel"_s}, {{u"ModelAndName"_s, u"播种机"_s}}),
             QStringList{u"F2|<null>"_s});
    // The fixture's two products each appear once, so the view neither drops the one without a
    // model nor repeats the other.
    QCOMPARE(c().scalar(u"select count(*) from view_ChengPinInfo"_s).toInt(), 2);
}

QTEST_MAIN(TestSchema)
#include "tst_schema.moc"
