// A database made by an earlier version meets the shipped schema when it is opened: what adds
// (tables with their rows, indexes, columns that allow null or have a default) and what holds no
// data (views, triggers) is brought in one transaction and logged; other differences are logged
// and left; an account that may not change the schema is logged and the program goes on; the
// balance fill of an older database shows its window while it runs.

#include "app/SchemaUpdate_Frm.h"
#include "app/Sys_Connection.h"
#include "schema/SchemaUpdate.h"
#include "schema/StockBalances.h"
#include "schema/StockFixture.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QStandardPaths>
#include <QUuid>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A text of one back end's script, or of both when they spell it the same.
struct Dialects {
    // `postgresql` stays null when both back ends share the text, which is why many rows below
    // write {} as the second member. The choice tests for null rather than empty, so a text that
    // is set but empty would be taken as it stands.
    QString sqlite, postgresql;
    QString of(mv::Backend b) const { return b == mv::Backend::PostgreSQL && !postgresql.isNull() ? postgresql : sqlite; }
};

// What the window of an update showed while the event loop painted it.
struct WindowWatch : QObject {
    // These hold what the latest paint saw, as each paint overwrites them; only `paints` adds up.
    // The labels and the bar are looked up by object name and used without a null check, so
    // renaming one of them in the window breaks this watch.
    int paints = 0;
    QString title, task, step;
    bool busyOrCounting = false;
    QString lastStep; // as it was hidden
    bool ended = false;
    // Installed on the application object, the filter sees the events of all its objects,
    // including ones that are no widgets, for which the cast gives null. It returns false so that
    // the event still reaches its receiver and the window really paints and hides.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *w = qobject_cast<QWidget *>(o);
        if (e->type() == QEvent::Paint && w && w->objectName() == u"SchemaUpdate_Frm") {
            ++paints;
            title = w->windowTitle();
            task = w->findChild<QLabel *>(u"Lbl_Task"_s)->text();
            step = w->findChild<QLabel *>(u"Lbl_Step"_s)->text();
            const auto *bar = w->findChild<QProgressBar *>(u"ProgressBar"_s);
            // With a minimum of 0, a maximum of 0 is Qt's busy indicator, and a maximum above 1
            // means that steps are being counted. A maximum of exactly 1 counts as neither.
            busyOrCounting = bar->maximum() == 0 || bar->maximum() > 1;
        }
        // The closing state is read on hiding because the last text may be set after the last
        // paint. A bar at 40 of 40 counts as ended; one still busy, with maximum 0, does not,
        // though its value may equal its maximum.
        if (e->type() == QEvent::Hide && w && w->objectName() == u"SchemaUpdate_Frm") {
            const auto *bar = w->findChild<QProgressBar *>(u"ProgressBar"_s);
            lastStep = w->findChild<QLabel *>(u"Lbl_Step"_s)->text();
            ended = bar->maximum() > 1 && bar->value() == bar->maximum();
        }
        return false;
    }
};

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, after the unnamed
// namespace is closed. It lets test data columns carry a Dialects.
Q_DECLARE_METATYPE(Dialects)

class TestSchemaUpdate : public QObject {
    Q_OBJECT
    std::unique_ptr<mvtest::TestDb> db_;
    mv::Connection &c() { return db_->connection(); }
    mv::Backend backend() const { return db_->backend(); }
    bool pg() const { return backend() == mv::Backend::PostgreSQL; }

    QString logText() const
    {
        QFile f(db_->appDir() + u"/log/KorvaneLog"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u".txt"_s);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Opened again as the program opens its database at start, through its settings.
    bool reconnect(const QString &user = {})
    {
        // The connection is closed first so that ConnectDatabase goes through the whole start,
        // schema update included. Settings are written here for PostgreSQL only; without a given
        // user the test's own account is used, and the password is left empty.
        c().close();
        const mv::ConnectionParams p = db_->params();
        if (pg() && !WriteConfig(p.host + u':' + QString::number(p.port), db_->pgDatabase(), user.isEmpty() ? p.user : user, QString()))
            return false;
        return ConnectDatabase(c());
    }
    void run(const QStringList &statements)
    {
        // All statements share one transaction: one that throws leaves the loop before the commit,
        // so a half-made starting state is not committed.
        mv::Transaction t(c());
        for (const QString &s : statements)
            c().execRaw(s);
        t.commit();
    }
    QString columnType(const QString &table, const QString &column)
    {
        // PostgreSQL folds unquoted names to lower case, hence lower() around both parameters, and
        // its cast to regclass raises an error for an unknown table. SQLite returns the type as it
        // was declared, so a caller comparing across back ends has to even out the case.
        return c().scalar(pg() ? u"select format_type(atttypid, atttypmod) from pg_attribute where attrelid = lower(:t)::regclass and attname = lower(:c)"_s
                               : u"select type from pragma_table_info(:t) where name = :c"_s,
                          {{u"t"_s, table}, {u"c"_s, column}}).toString();
    }
    // 1 once the check holds; a check of a column or table not there yet holds not.
    int holds(const QString &sql)
    {
        // Before the update a check may name a column or table that does not exist yet, which the
        // database answers with an error. That counts as 0, so one query can serve both before and
        // after the update.
        try {
            return c().scalar(sql).toInt();
        } catch (const mv::DbError &) {
            return 0;
        }
    }
    bool indexExists(const QString &name)
    {
        return c().scalar(pg() ? u"select 1 from pg_indexes where indexname = lower(:n)"_s
                               : u"select 1 from sqlite_master where type = 'index' and name = :n"_s,
                          {{u"n"_s, name}}).isValid();
    }

private Q_SLOTS:
    // The rows added here are global test data, so each test below runs once per back end, and
    // init() gives each of those runs its own database.
    void initTestCase_data() { mvtest::addBackendRows(); }
    void init() { MV_OPEN_TEST_DB(db_); }
    void cleanup() { db_.reset(); }

    // The catalogue read back from a database made from the script is the script's own: no
    // difference is found, and a connect costs only the comparison.
    void databaseOfTheSchemaHasNoDifference()
    {
        const mv::SchemaPlan plan = mv::planSchemaUpdate(c());
        // A plan can be non-empty through its drops alone, so the message looks at `changes`
        // before taking its first entry.
        QVERIFY2(plan.empty(), qPrintable(plan.changes.isEmpty() ? plan.drops.join(u"; "_s) : plan.changes.first().text));
        QCOMPARE(plan.kept, QStringList());

        // The script's catalogue is kept for the next start; a damaged copy is built again.
        const QDir cache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
        const QStringList kept = cache.entryList({u"schema-*.model"_s}, QDir::Files);
        QVERIFY(!kept.isEmpty());
        for (const QString &f : kept) {
            QFile damaged(cache.filePath(f));
            QVERIFY(damaged.open(QIODevice::ReadWrite));
            // Both content and length are spoiled: in a file of 4000 bytes, bytes 2000 to 2007 are
            // overwritten and the file is then cut to 3000. The file object closes at the end of
            // each pass, so the damage is on disk before the next plan.
            damaged.seek(damaged.size() / 2);
            damaged.write("\xff\xff\xff\xff\xff\xff\xff\xff");
            damaged.resize(damaged.size() * 3 / 4);
        }
        // One known difference is made so that the second plan has an exact answer. A catalogue
        // misread from the damaged copy would show as further changes or kept differences.
        run({u"DROP INDEX ix_sal_tWareHouse_Sequence"_s});
        const mv::SchemaPlan again = mv::planSchemaUpdate(c());
        QCOMPARE(again.changes.size(), 1);
        QCOMPARE(again.changes.first().text, u"新建索引 ix_sal_tWareHouse_Sequence"_s);
        QCOMPARE(again.kept, QStringList());
    }

    void additionsAreBrought_data()
    {
        QTest::addColumn<QString>("from");   // text of the shipped script replaced ...
        QTest::addColumn<Dialects>("to");    // ... by this (empty: the script as shipped)
        QTest::addColumn<Dialects>("change"); // what the database had done to it before
        QTest::addColumn<Dialects>("step");  // what the update says it did
        QTest::addColumn<Dialects>("check"); // gives 1 once brought
        // This marker line of the script is where additions go in. A row that replaces it has to
        // write it back, as the rest of the script and the S_Added step below still rely on it.
        const QString end = u"-- Seed rows"_s;
        QTest::newRow("index added")
            << end << Dialects{u"CREATE INDEX ix_sal_tWareHouse_WareHouseManagerName ON sal_tWareHouse (WareHouseManagerName);\n"_s + end, {}}
            << Dialects{} << Dialects{u"新建索引 ix_sal_tWareHouse_WareHouseManagerName"_s, {}}
            << Dialects{u"select 1 from sqlite_master where name = 'ix_sal_tWareHouse_WareHouseManagerName'"_s,
                        u"select 1 from pg_indexes where indexname = 'ix_sal_twarehouse_warehousemanagername'"_s};
        // The new column stands first in the script's table, while ADD COLUMN appends it at the
        // end. The empty plan required after the update therefore also shows that the order of
        // columns is no difference.
        QTest::newRow("column that allows null")
            << u"CREATE TABLE sal_tWareHouse ("_s << Dialects{u"CREATE TABLE sal_tWareHouse (\n  Remark2 TEXT,"_s, {}} << Dialects{}
            << Dialects{u"为表 sal_tWareHouse 添加列 Remark2"_s, {}}
            << Dialects{u"select 1 from sal_tWareHouse where Remark2 is null and WareHouseKeyID = 'W1'"_s, {}};
        QTest::newRow("column with a default")
            << u"CREATE TABLE sal_tWareHouse ("_s << Dialects{u"CREATE TABLE sal_tWareHouse (\n  Shelves INTEGER NOT NULL DEFAULT 7,"_s, {}}
            << Dialects{} << Dialects{u"为表 sal_tWareHouse 添加列 Shelves"_s, {}}
            << Dialects{u"select 1 from sal_tWareHouse where Shelves = 7 and WareHouseKeyID = 'W1'"_s, {}};
        // The script is edited twice: this row puts the INSERTs after the marker, then the test
        // body turns the marker itself into CREATE TABLE S_Added, so the table comes before its
        // rows.
        QTest::newRow("table with its rows")
            << end << Dialects{end + u"\nINSERT INTO S_Added (ID, Name) VALUES (1, '一');\nINSERT INTO S_Added (ID, Name) VALUES (2, '二');"_s, {}}
            << Dialects{} << Dialects{u"写入表 S_Added 的初始数据"_s, {}} << Dialects{u"select 1 from S_Added where ID = 2 and Name = '二'"_s, {}};
        // The database's view is cut down to its key column, so selecting ModelAndName fails and
        // counts as 0. Once the script's view is back, the count over a database without products
        // is 0, and adding 1 gives the expected 1.
        QTest::newRow("view of another text")
            << QString() << Dialects{}
            << Dialects{u"DROP VIEW view_ChengPinInfo;\nCREATE VIEW view_ChengPinInfo AS SELECT ChengPinInfoKeyID FROM sal_tChengPinInfo"_s, {}}
            << Dialects{u"替换视图 view_ChengPinInfo"_s, {}} << Dialects{u"select count(ModelAndName) + 1 from view_ChengPinInfo"_s, {}};
        // The SQLite trigger is named for its event while PostgreSQL has one trigger for the
        // table, so all texts are given twice. The catalogue check uses the lower-case name
        // PostgreSQL stores; the reported step keeps the script's spelling.
        QTest::newRow("trigger missing")
            << QString() << Dialects{}
            << Dialects{u"DROP TRIGGER bal_sal_tWareHousingProduct_insert"_s,
                        u"DROP TRIGGER bal_sal_tWareHousingProduct ON sal_tWareHousingProduct"_s}
            << Dialects{u"新建触发器 bal_sal_tWareHousingProduct_insert"_s, u"新建触发器 bal_sal_tWareHousingProduct"_s}
            << Dialects{u"select 1 from sqlite_master where type = 'trigger' and name = 'bal_sal_tWareHousingProduct_insert'"_s,
                        u"select 1 from pg_trigger where tgname = 'bal_sal_twarehousingproduct'"_s};
    }

    void additionsAreBrought()
    {
        QFETCH(QString, from);
        QFETCH(Dialects, to);
        QFETCH(Dialects, change);
        QFETCH(Dialects, step);
        QFETCH(Dialects, check);
        // This row exists before the update, so the column checks show what an existing row
        // receives: null, or the default of 7.
        c().exec(u"INSERT INTO sal_tWareHouse (WareHouseKeyID, WareHouseName, Sequence) VALUES ('W1', '一号库', 1)"_s);
        QString script = mv::shippedSchemaScript(backend());
        if (!from.isEmpty()) {
            // Without this, a marker that had gone from the script would leave it unchanged and
            // the row would test nothing.
            QVERIFY(script.contains(from));
            script.replace(from, to.of(backend()));
            if (step.sqlite.contains(u"S_Added"_s))
                script.replace(u"-- Seed rows"_s, u"CREATE TABLE S_Added (\n  ID INTEGER NOT NULL,\n  Name TEXT,\n  PRIMARY KEY (ID)\n);\n"_s);
        }
        if (!change.of(backend()).isEmpty())
            run(change.of(backend()).split(u";\n"_s));
        // The check has to fail first; otherwise its success after the update would prove nothing.
        QCOMPARE(holds(check.of(backend())), 0);

        const mv::SchemaPlan plan = mv::planSchemaUpdate(c(), script);
        QCOMPARE(plan.kept, QStringList());
        const QStringList did = mv::applySchemaUpdate(c(), plan);
        QVERIFY2(did.contains(step.of(backend())), qPrintable(did.join(u" / "_s)));
        QCOMPARE(holds(check.of(backend())), 1);
        QVERIFY(mv::planSchemaUpdate(c(), script).empty());
    }

    void differencesAreLoggedAndKept_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<Dialects>("to");
        QTest::addColumn<QString>("kept");
        // The old name, with its trailing space, becomes an INTEGER column followed by
        // WareHouseManagerNameOld, which takes over the rest of the original definition. The
        // script stays valid and only the type under the old name differs.
        QTest::newRow("column type changed")
            << u"  WareHouseManagerName "_s << Dialects{u"  WareHouseManagerName INTEGER,\n  WareHouseManagerNameOld "_s, {}}
            << u"表 sal_tWareHouse 的列 WareHouseManagerName 类型为"_s;
        QTest::newRow("column the schema no longer has")
            << u"  WareHouseManagerName "_s << Dialects{u"  WareHouseManagerTitle "_s, {}}
            << u"表 sal_tWareHouse 的列 WareHouseManagerName 数据库定义中已没有"_s;
        QTest::newRow("column without null or default")
            << u"CREATE TABLE sal_tWareHouse ("_s << Dialects{u"CREATE TABLE sal_tWareHouse (\n  Code TEXT NOT NULL,"_s, {}}
            << u"表 sal_tWareHouse 缺少列 Code"_s;
        QTest::newRow("index the schema no longer has")
            << u"CREATE INDEX ix_sal_tWareHouse_"_s << Dialects{u"CREATE INDEX ixx_sal_tWareHouse_"_s, {}} << u"数据库中的索引 ix_sal_"_s;
    }

    void differencesAreLoggedAndKept()
    {
        QFETCH(QString, from);
        QFETCH(Dialects, to);
        QFETCH(QString, kept);
        QString script = mv::shippedSchemaScript(backend());
        // The search starts at the table's own CREATE statement and one occurrence is replaced, so
        // the same text earlier in the script is left alone.
        const qsizetype at = script.indexOf(from, script.indexOf(u"CREATE TABLE sal_tWareHouse ("_s));
        QVERIFY(at >= 0);
        script.replace(at, from.size(), to.of(backend()));
        const QString typeBefore = columnType(u"sal_tWareHouse"_s, u"WareHouseManagerName"_s);

        const mv::SchemaPlan plan = mv::planSchemaUpdate(c(), script);
        // Names read back from PostgreSQL are in lower case, so the comparison ignores case. Some
        // rows cause more than one difference, so it is enough that one of them matches.
        QVERIFY2(std::any_of(plan.kept.cbegin(), plan.kept.cend(), [&](const QString &k) { return k.startsWith(kept, Qt::CaseInsensitive); }),
                 qPrintable(plan.kept.join(u" / "_s)));
        mv::applySchemaUpdate(c(), plan);
        QCOMPARE(columnType(u"sal_tWareHouse"_s, u"WareHouseManagerName"_s), typeBefore);
        QVERIFY(c().scalar(u"select count(*) from sal_tWareHouse"_s).isValid());
        // A difference that was left is reported again, unchanged, by the next plan.
        QCOMPARE(mv::planSchemaUpdate(c(), script).kept, plan.kept);
    }

    // The program's start: an index the database lacks is made and a column of another type is
    // left, and the day's log says both.
    void connectBringsTheSchemaAndLogs()
    {
        run({u"DROP INDEX ix_sal_tWareHouse_Sequence"_s});
        if (pg()) {
            run({u"ALTER TABLE S_ZhengShuWakenConfig ALTER COLUMN WakeDays TYPE text"_s});
        } else {
            // SQLite cannot change a column's type in place, so the table is copied into one with
            // a TEXT column, dropped, and the copy renamed.
            run({u"CREATE TABLE S_Old (ID INTEGER NOT NULL, WakeDays TEXT, PRIMARY KEY (ID))"_s,
                 u"INSERT INTO S_Old SELECT ID, WakeDays FROM S_ZhengShuWakenConfig"_s, u"DROP TABLE S_ZhengShuWakenConfig"_s,
                 u"ALTER TABLE S_Old RENAME TO S_ZhengShuWakenConfig"_s});
        }
        QVERIFY(!indexExists(u"ix_sal_tWareHouse_Sequence"_s));
        QVERIFY(reconnect());
        QVERIFY(indexExists(u"ix_sal_tWareHouse_Sequence"_s));
        QCOMPARE(columnType(u"S_ZhengShuWakenConfig"_s, u"WakeDays"_s).toLower(), u"text"_s);
        QCOMPARE(c().scalar(u"select WakeDays from S_ZhengShuWakenConfig where ID = 1"_s).toInt(), 30);
        const QString log = logText();
        QVERIFY2(log.contains(u"已按数据库定义更新：新建索引 ix_sal_tWareHouse_Sequence"_s), qPrintable(log));
        QVERIFY2(log.contains(u"未改动：表 S_ZhengShuWakenConfig 的列 WakeDays 类型为 "_s), qPrintable(log));

        // The next start finds nothing more to bring.
        QVERIFY(reconnect());
        // The log still holds the line from the first start, so a count of 1 means that the second
        // start added none.
        QCOMPARE(logText().count(u"新建索引"_s), 1);
    }

    void accountWithoutTheRightGoesOn_data()
    {
        // The right to create schemas in the database is what separates the two rows. Neither
        // account owns the tables, and PostgreSQL lets only a table's owner create an index on it.
        QTest::addColumn<bool>("mayCreateSchemas");
        QTest::newRow("may not compare") << false;
        QTest::newRow("may compare, not change") << true;
    }

    void accountWithoutTheRightGoesOn()
    {
        QFETCH(bool, mayCreateSchemas);
        if (!pg())
            QSKIP("rights of accounts are the server's");
        // Roles belong to the whole server, not to one database, so a random part keeps runs from
        // colliding. Its hexadecimal digits are in lower case, so the unquoted name is stored as
        // written.
        const QString role = u"clerk_"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
        run({u"CREATE ROLE %1 LOGIN"_s.arg(role), u"GRANT USAGE ON SCHEMA public TO %1"_s.arg(role),
             u"GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1"_s.arg(role),
             u"DROP INDEX ix_sal_tWareHouse_Sequence"_s});
        if (mayCreateSchemas)
            run({u"GRANT CREATE ON DATABASE %1 TO %2"_s.arg(db_->pgDatabase(), role)});
        // The results are kept in variables and verified after the cleanup, because a failing
        // QVERIFY returns at once and would leave the role on the server.
        const bool connected = reconnect(role);
        c().close();
        c().open(db_->params());
        const bool stillMissing = !indexExists(u"ix_sal_tWareHouse_Sequence"_s);
        // This runs on the test's own account again. DROP OWNED takes back the role's grants
        // first, as PostgreSQL refuses to drop a role that still holds any.
        run({u"DROP OWNED BY %1"_s.arg(role), u"DROP ROLE %1"_s.arg(role)});
        QVERIFY(connected);
        QVERIFY(stillMissing);
        QVERIFY2(logText().contains(u"账户无权"_s), qPrintable(logText()));
    }

    // Balances of an older form hold figures of another meaning: they are made again from the
    // lines, not given the new columns.
    void balancesOfAnotherFormAreMadeAgain()
    {
        stockfixture::load(c());
        const QString rows = u"select ProductInfoKeyID, WareHouseKeyID, StockpileProductAmount from view_StockpileProductInfo"_s;
        const QStringList columns{u"productinfokeyid"_s, u"warehousekeyid"_s, u"stockpileproductamount"_s};
        const QStringList before = stockfixture::rows(c(), rows, columns);
        QVERIFY(!before.isEmpty());
        // On PostgreSQL, CASCADE also takes the views that read the table, so the update has to
        // bring those back too. The planted amount of 999000000 for P1 in W1 would show in the
        // stock rows if the old figures were carried over.
        run({u"DROP TABLE bal_StockpileProduct"_s + (pg() ? u" CASCADE"_s : QString()),
             u"CREATE TABLE bal_StockpileProduct (ProductInfoKeyID TEXT, WareHouseKeyID TEXT, LineCount INTEGER NOT NULL DEFAULT 0, "
             "WareHousingAmount INTEGER NOT NULL DEFAULT 0, DeliveryAmount INTEGER NOT NULL DEFAULT 0, "
             "RetreatLibraryAmount INTEGER NOT NULL DEFAULT 0, StockTotalPrice INTEGER NOT NULL DEFAULT 0, "
             "UNIQUE (ProductInfoKeyID, WareHouseKeyID))"_s,
             u"INSERT INTO bal_StockpileProduct VALUES ('P1', 'W1', 1, 999000000, 0, 0, 0)"_s});
        if (!pg())
            QVERIFY(!mv::hasStockBalances(c()));
        QVERIFY(reconnect());
        QVERIFY(mv::hasStockBalances(c()));
        QCOMPARE(stockfixture::rows(c(), rows, columns), before);
        QVERIFY2(logText().contains(u"删除旧形式的库存余额"_s), qPrintable(logText()));
        QVERIFY(mv::planSchemaUpdate(c()).empty());
    }

    // The first open of a database made before the balances: the window says what is done while
    // the fill runs, the event loop paints it, and it is gone once the database is ready.
    void balanceFillShowsItsWindow()
    {
        stockfixture::load(c());
        const int rows = c().scalar(u"select count(*) from view_StockpileProductInfo"_s).toInt();
        QVERIFY(rows > 0);
        mv::dropStockBalances(c());
        QVERIFY(!mv::hasStockBalances(c()));
        WindowWatch watch;
        qApp->installEventFilter(&watch);
        // The result is verified only after the filter is removed, so an early return cannot leave
        // the watch installed, and nothing after the connect is recorded.
        const bool connected = reconnect();
        qApp->removeEventFilter(&watch);
        QVERIFY(connected);
        QVERIFY(mv::hasStockBalances(c()));
        QCOMPARE(c().scalar(u"select count(*) from view_StockpileProductInfo"_s).toInt(), rows);
        QVERIFY(watch.paints > 0);
        QCOMPARE(watch.title, u"更新数据库"_s);
        QVERIFY2(watch.task.contains(u"库存余额"_s), qPrintable(watch.task));
        QVERIFY(!watch.step.isEmpty());
        QVERIFY(watch.busyOrCounting);
        QCOMPARE(watch.lastStep, u"完成"_s);
        QVERIFY(watch.ended);
        // A window that was deleted passes as well as one that is merely hidden.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != u"SchemaUpdate_Frm" || !w->isVisible());
        QVERIFY2(logText().contains(u"根据已有单据计算库存余额"_s), qPrintable(logText()));
    }
};

QTEST_MAIN(TestSchemaUpdate)
#include "tst_schema_update.moc"
