/*
 * Runs the same checks against both registers by taking table and field names from a
 * RegisterRecordTables description, chosen by the index in the "reg" column. Rows are written with
 * plain SQL, RegisterRecords is then asked for its verdict or told to delete, and the outcome is
 * compared directly or counted in the tables. Each data row starts on a newly opened database,
 * which is why fixed ids can be used again.
 */
#include "support/TestSupport.h"

#include "documents/engine/RegisterRecords.h"
#include "platform/db/Connection.h"

#include <functional>

using namespace Qt::StringLiterals;

// Lets the enum travel through a QVariant, which addColumn and QFETCH rely on. It has to stand at
// global scope, ahead of those uses.
Q_DECLARE_METATYPE(RegisterRecords::NumberCheck)

// The record rules of the two registers without a window: the number a record may take, and
// what goes with a deleted record, on both back ends.
class TestRegisterRecords : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;
    // Valid only between init and cleanup, while db holds a database.
    mv::Connection &conn() { return db->connection(); }

    // Index 0 and 1 are the two registers, so 1 - reg gives the other one.
    static const RegisterRecordTables &descOf(int index)
    {
        return index == 0 ? ZhengShuRecordTables() : BiaoZhunRecordTables();
    }

    // Adds one row per register, with the table name in front to keep the row names distinct. The
    // index is streamed before rest adds its values, so "reg" must be the first column declared.
    static void addRegisterRows(const char *name, const std::function<void(QTestData &)> &rest)
    {
        for (int r = 0; r < 2; ++r)
            rest(QTest::newRow(qPrintable(descOf(r).infoTable + u": "_s + QString::fromUtf8(name))) << r);
    }

    void insertRecord(const RegisterRecordTables &d, int id, const QString &number)
    {
        // Table and field names cannot be bound as parameters and are put into the text; the
        // values are bound.
        conn().exec(u"insert into %1 (%2, %3) values (:i, :n)"_s.arg(d.infoTable, d.keyField, d.numberField),
                    {{u"i"_s, id}, {u"n"_s, number}});
    }

    int count(const QString &table, const QString &column, int id)
    {
        return conn().scalar(u"select count(*) from %1 where %2 = :i"_s.arg(table, column), {{u"i"_s, id}}).toInt();
    }

private Q_SLOTS:
    // Global data: every test below runs once for each back end, multiplied by its own rows.
    void initTestCase_data() { mvtest::addBackendRows(); }
    void init() { MV_OPEN_TEST_DB(db); }
    void cleanup() { db.reset(); }

    void checkNumber_data()
    {
        QTest::addColumn<int>("reg");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("newRecord");
        QTest::addColumn<QString>("own"); // the edited record's stored number
        QTest::addColumn<RegisterRecords::NumberCheck>("result");
        using C = RegisterRecords::NumberCheck;
        const auto row = [](const char *name, const QString &number, bool newRecord, const QString &own, C result) {
            // The streaming order must match the order of the columns declared above, after "reg".
            addRegisterRows(name, [&](QTestData &t) { t << number << newRecord << own << result; });
        };
        row("new, free", u"A-3"_s, true, {}, C::Ok);
        row("new, taken", u"A-1"_s, true, {}, C::Taken);
        row("new, empty", {}, true, {}, C::Empty);
        row("new, blanks", u"  "_s, true, {}, C::Empty);
        // A-1 is in the table, but held by the edited record itself, so it does not count as
        // taken.
        row("edited, keeps its own", u"A-1"_s, false, u"A-1"_s, C::Ok);
        row("edited, another's", u"A-2"_s, false, u"A-1"_s, C::Taken);
        row("edited, free", u"A-3"_s, false, u"A-1"_s, C::Ok);
        row("edited, emptied", u" "_s, false, u"A-1"_s, C::Empty);
        row("case counts", u"a-1"_s, true, {}, C::Ok);
        // Blanks alone make a number empty, yet a trailing blank makes "A-1 " differ from the
        // stored "A-1": the comparison does not trim.
        row("blanks count", u"A-1 "_s, true, {}, C::Ok);
    }

    // A record needs a number that no other record of the register holds.
    void checkNumber()
    {
        QFETCH(int, reg);
        QFETCH(QString, number);
        QFETCH(bool, newRecord);
        QFETCH(QString, own);
        QFETCH(RegisterRecords::NumberCheck, result);
        const RegisterRecordTables &d = descOf(reg);
        insertRecord(d, 1, u"A-1"_s);
        // A-3 is stored only in the other register, so a lookup in the wrong table would turn the
        // rows expecting Ok for A-3 into Taken.
        insertRecord(d, 2, u"A-2"_s);
        // The other register's numbers do not count.
        insertRecord(descOf(1 - reg), 1, u"A-3"_s);
        const RegisterRecords records(d, conn());
        QCOMPARE(records.checkNumber(number, newRecord, own), result);
    }

    void deleteBelongings_data()
    {
        QTest::addColumn<int>("reg");
        addRegisterRows("with history and files", [](QTestData &) {});
    }

    // A record's history and files refer to it, so that alone it is refused; with them, in one
    // transaction, it goes, and another record keeps its own.
    void deleteBelongings()
    {
        QFETCH(int, reg);
        const RegisterRecordTables &d = descOf(reg);
        insertRecord(d, 1, u"A-1"_s);
        insertRecord(d, 2, u"A-2"_s);
        insertRecord(d, 3, u"A-3"_s);
        int next = 0;
        // Record 1 gets history and file rows 1 and 2, record 2 gets row 3 of each, and record 3
        // gets none.
        for (int record : {1, 1, 2}) {
            ++next;
            conn().exec(u"insert into %1 (%2, %3) values (:h, :r)"_s.arg(d.historyTable, d.historyKeyField, d.keyField),
                        {{u"h"_s, next}, {u"r"_s, record}});
            conn().exec(u"insert into %1 (FileID, CatalogID) values (:f, :r)"_s.arg(d.fileTable),
                        {{u"f"_s, next}, {u"r"_s, record}});
        }
        const QString deleteRecord = u"delete from %1 where %2 = :i"_s.arg(d.infoTable, d.keyField);
        try {
            conn().exec(deleteRecord, {{u"i"_s, 1}});
            // Reached only if the delete went through; the refusal must come as a DbError that
            // names a broken reference.
            QFAIL("a record with history and files was deleted alone");
        } catch (const mv::DbError &e) {
            QVERIFY(e.isReferenceViolation());
        }

        RegisterRecords records(d, conn());
        // Record 3 has no belongings, so deleting nothing must work too.
        for (int id : {1, 3}) {
            mv::Transaction t(conn());
            // The belongings go first because they refer to the record; its own row is left to the
            // caller, inside the same transaction.
            records.deleteBelongings(id);
            conn().exec(deleteRecord, {{u"i"_s, id}});
            t.commit();
            QCOMPARE(count(d.infoTable, d.keyField, id), 0);
            QCOMPARE(count(d.historyTable, d.keyField, id), 0);
            QCOMPARE(count(d.fileTable, u"CatalogID"_s, id), 0);
        }
        // Record 2 shows that the deletes were limited to the id given.
        QCOMPARE(count(d.infoTable, d.keyField, 2), 1);
        QCOMPARE(count(d.historyTable, d.keyField, 2), 1);
        QCOMPARE(count(d.fileTable, u"CatalogID"_s, 2), 1);
    }
};

QTEST_MAIN(TestRegisterRecords)
#include "tst_register_records.moc"
