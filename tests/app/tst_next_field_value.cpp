/*
 * Checks how the next free number of a column is found and how one record's fields are copied into
 * another dataset. init() opens a database and a data module for each run, the tests insert
 * warehouse rows through the main connection, and then they call either the module's method or the
 * free function that also accepts a query and a condition. Both must return the highest value plus
 * one, or 1 when no row matches. Database failures have to reach the caller as mv::DbError.
 */
#include "app/DM_Frm.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "support/TestSupport.h"

#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The sequence is a QVariant so that a null can be stored. The name is built from the key: "A"
// gives 仓库A, which the copy tests compare with.
void addWareHouse(const QString &key, const QVariant &sequence)
{
    mv::ConnectMain().exec(u"insert into sal_tWareHouse (WareHouseKeyID, WareHouseName, Sequence) values (:k, :n, :s)"_s,
                           {{u"k"_s, key}, {u"n"_s, QString(u"仓库"_s + key)}, {u"s"_s, sequence}});
}

} // namespace

class TestNextFieldValue : public QObject {
    Q_OBJECT
    std::unique_ptr<mvtest::TestDb> db;
    // Members are destroyed in reverse order, so the module goes before the database even if
    // cleanup() has not run.
    std::unique_ptr<TDM_Form> dm;

private Q_SLOTS:
    // These rows are global test data: Qt Test runs each test function once per row, with init()
    // and cleanup() around every run.
    void initTestCase_data() { mvtest::addBackendRows(); }
    void init()
    {
        MV_OPEN_TEST_DB(db);
        dm = std::make_unique<TDM_Form>();
        // The tests reach the module through this global pointer, so it has to be set to the new
        // object each time.
        DM_Form = dm.get();
    }
    void cleanup()
    {
        dm.reset();
        db.reset();
    }

    void highestPlusOne_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("next");
        QTest::newRow("empty table") << QVariantList() << 1;
        QTest::newRow("gaps") << QVariantList{3, 41, 7} << 42;
        // The result is not raised to 1: the highest value is -5, so the next is -4.
        QTest::newRow("negative") << QVariantList{-5} << -4;
        QTest::newRow("nulls sort last") << QVariantList{QVariant(), 41, QVariant()} << 42;
        QTest::newRow("duplicates") << QVariantList{2, 2} << 3;
        QTest::newRow("zero") << QVariantList{0} << 1;
    }
    void highestPlusOne()
    {
        QFETCH(QVariantList, values);
        QFETCH(int, next);
        // Keys K0, K1 and so on keep the rows apart even where their sequences are equal.
        for (int i = 0; i < values.size(); ++i)
            addWareHouse(u"K"_s + QString::number(i), values[i]);
        QCOMPARE(DM_Form->NextFieldValue(u"Sequence"_s, u"sal_tWareHouse"_s), next);
        QCOMPARE(NextFieldValueWhere(u"Sequence"_s, u"sal_tWareHouse"_s, QString()), next);
        // The data module's query is left open on the statement.
        QVERIFY(DM_Form->QueryID->isActive());
        QVERIFY(DM_Form->QueryID->sql().endsWith(u" LIMIT 1"_s));
    }

    void seededAccounts()
    {
        // The shipped database holds the one account with UserID 1.
        QCOMPARE(NextFieldValueWhere(u"UserID"_s, u"Sys_Users"_s, QString()), 2);
    }

    void condition()
    {
        addWareHouse(u"A"_s, 10);
        addWareHouse(u"B"_s, 20);
        mv::DataSet query(mv::ConnectMain());
        QCOMPARE(NextFieldValueWhere(query, u"Sequence"_s, u"sal_tWareHouse"_s, u"WareHouseKeyID = 'A'"_s), 11);
        QVERIFY(query.isActive());
        // No row matches, which counts as an empty table and gives 1. The query is still open from
        // the call before and is reused.
        QCOMPARE(NextFieldValueWhere(query, u"Sequence"_s, u"sal_tWareHouse"_s, u"WareHouseKeyID = 'C'"_s), 1);
        QCOMPARE(NextFieldValueWhere(query, u"Sequence"_s, u"sal_tWareHouse"_s, QString()), 21);
    }

    // The result 1 is for no row at all. A row whose value is null raises an error instead.
    void onlyNullsCannotBeConverted()
    {
        addWareHouse(u"A"_s, QVariant());
        QVERIFY_THROWS_EXCEPTION(mv::DbError, DM_Form->NextFieldValue(u"Sequence"_s, u"sal_tWareHouse"_s));
    }

    // 2147483647 is the largest 32-bit signed integer, so adding one must fail rather than wrap to
    // a negative number.
    void highestPossibleValueHasNoNext()
    {
        addWareHouse(u"A"_s, 2147483647);
        QVERIFY_THROWS_EXCEPTION(mv::DbError, DM_Form->NextFieldValue(u"Sequence"_s, u"sal_tWareHouse"_s));
    }

    void unknownTableReachesTheCaller()
    {
        QVERIFY_THROWS_EXCEPTION(mv::DbError, DM_Form->NextFieldValue(u"Sequence"_s, u"NoSuchTable"_s));
        // The module still works afterwards.
        QCOMPARE(DM_Form->NextFieldValue(u"Sequence"_s, u"sal_tWareHouse"_s), 1);
    }

    // --- field copy

    void copyFieldValues()
    {
        addWareHouse(u"A"_s, 5);
        mv::ConnectMain().exec(u"update sal_tWareHouse set WareHouseNumber = 'N1', PrincipalName = null"_s);
        mv::DataSet source(mv::ConnectMain());
        source.setSql(u"select * from sal_tWareHouse"_s);
        source.open();

        mv::MemTable buffer;
        buffer.addField(u"WareHouseName"_s, mv::FieldKind::String, 100);
        buffer.addField(u"Sequence"_s, mv::FieldKind::Integer);
        buffer.addField(u"PrincipalName"_s, mv::FieldKind::String, 50);
        buffer.createTable();
        buffer.append();
        // An old value is needed here to show that a null in the source overwrites it and is not
        // skipped.
        buffer.setValue(u"PrincipalName"_s, u"old"_s);
        buffer.post();

        // The source has many more fields than the buffer (WareHouseNumber among them): the copy
        // takes the buffer's fields only, and does not fail on the others.
        DM_Form->CopyFieldValues(source, buffer);
        QCOMPARE(buffer.asString(u"WareHouseName"_s), u"仓库A"_s);
        QCOMPARE(buffer.asInt(u"Sequence"_s), 5);
        QVERIFY(buffer.isNull(u"PrincipalName"_s)); // null stays null
        QCOMPARE(buffer.recordCount(), 1);
    }

    // Fields are copied in the buffer's order: WareHouseName is written, NotThere throws, and
    // Sequence is not reached.
    void copyFieldValuesWithAMissingSourceField()
    {
        addWareHouse(u"A"_s, 5);
        mv::DataSet source(mv::ConnectMain());
        source.setSql(u"select WareHouseName, Sequence from sal_tWareHouse"_s);
        source.open();

        mv::MemTable buffer;
        buffer.addField(u"WareHouseName"_s, mv::FieldKind::String, 100);
        buffer.addField(u"NotThere"_s, mv::FieldKind::String, 10);
        buffer.addField(u"Sequence"_s, mv::FieldKind::Integer);
        buffer.createTable();
        buffer.append();
        buffer.post();

        QVERIFY_THROWS_EXCEPTION(mv::DbError, DM_Form->CopyFieldValues(source, buffer));
        // Fields before the missing one keep their new values.
        QCOMPARE(buffer.asString(u"WareHouseName"_s), u"仓库A"_s);
        QVERIFY(buffer.isNull(u"Sequence"_s));
    }
};

QTEST_GUILESS_MAIN(TestNextFieldValue)
#include "tst_next_field_value.moc"
