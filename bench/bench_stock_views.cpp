// Fills a database with a realistic ledger and times a full read of the two stock views against a
// plain scan that sums ProductAmount over the same line tables (read and summed by the program),
// and against the database's own SUM over those tables.
//
//   marvesta_bench [--backend sqlite|postgresql|both] [--lines 100000,1000000] [--repeat 3]
//
// SQLite works on a copy of the built Data/Korvane.db in a temporary folder; PostgreSQL on a new
// database of the server named by MARVESTA_PG_HOST / MARVESTA_PG_PORT / MARVESTA_PG_USER.
#include "platform/db/Connection.h"
#include "platform/db/Decimal.h"
#include "platform/db/SqlScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

struct Ledger {
    const char *header;
    const char *headerKey;
    const char *line;
    const char *lineKey;
    const char *itemKey;
    const char *warehouseCol; // all headers name the warehouse
    bool finished;
    int share; // percent of the lines
};

const Ledger ledgers[] = {
    {"sal_tWareHousingManage", "WareHousingManageKeyID", "sal_tWareHousingProduct", "WareHousingProductKeyID", "ProductInfoKeyID", "WareHouseKeyID", false, 35},
    {"sal_tDeliveryManage", "DeliveryManageKeyID", "sal_tDeliveryProduct", "DeliveryProductKeyID", "ProductInfoKeyID", "WareHouseKeyID", false, 25},
    {"sal_tRetreatLibraryManage", "RetreatLibraryManageKeyID", "sal_tRetreatLibraryProduct", "RetreatLibraryProductKeyID", "ProductInfoKeyID", "WareHouseKeyID", false, 5},
    {"sal_tChengPinWareHousingManage", "ChengPinWareHousingManageKeyID", "sal_tChengPinWareHousingProduct", "ChengPinWareHousingProductKeyID", "ChengPinInfoKeyID", "WareHouseKeyID", true, 17},
    {"sal_tChengPinDeliveryManage", "ChengPinDeliveryManageKeyID", "sal_tChengPinDeliveryProduct", "ChengPinDeliveryProductKeyID", "ChengPinInfoKeyID", "WareHouseKeyID", true, 13},
    {"sal_tChengPinRetreatLibraryManage", "ChengPinRetreatLibraryManageKeyID", "sal_tChengPinRetreatLibraryProduct", "ChengPinRetreatLibraryProductKeyID", "ChengPinInfoKeyID", "WareHouseKeyID", true, 5},
};

constexpr int RawItems = 5000;
constexpr int FinishedItems = 2000;
constexpr int Warehouses = 20;
constexpr int LinesPerVoucher = 10;

QString key(const char *prefix, int n)
{
    return QString::fromLatin1(prefix) + QString::number(n).rightJustified(8, u'0');
}

// Multi-row inserts keep generation time reasonable on both back ends; every value is made here.
class BatchInsert {
public:
    BatchInsert(mv::Connection &c, const QString &head) : c_(c), head_(head) {}
    ~BatchInsert() { flush(); }
    void add(const QStringList &values)
    {
        rows_ << u'(' + values.join(u',') + u')';
        if (rows_.size() >= 500)
            flush();
    }
    void flush()
    {
        if (rows_.isEmpty())
            return;
        c_.execRaw(head_ + u" values "_s + rows_.join(u','));
        rows_.clear();
    }

private:
    mv::Connection &c_;
    QString head_;
    QStringList rows_;
};

QString q(const QString &s) { return mv::Connection::quoteText(s); }

void generate(mv::Connection &c, int lines)
{
    QRandomGenerator rng(20261221);
    mv::Transaction t(c);
    {
        BatchInsert w(c, u"insert into sal_tWareHouse (WareHouseKeyID, WareHouseNumber, WareHouseName, Sequence)"_s);
        for (int i = 0; i < Warehouses; ++i)
            w.add({q(key("W", i)), q(u"CK%1"_s.arg(i)), q(u"仓库%1"_s.arg(i)), QString::number(i + 1)});
    }
    {
        BatchInsert e(c, u"insert into sal_tExpressCompany (ExpressCompanyKeyID, OwnerType, UnitNum, UnitName, Sequence)"_s);
        BatchInsert cu(c, u"insert into sal_tCustomer (CustomerKeyID, OwnerType, UnitNum, UnitName, Sequence)"_s);
        for (int i = 0; i < 50; ++i) {
            e.add({q(key("S", i)), u"2"_s, q(u"GYS%1"_s.arg(i)), q(u"供应商%1"_s.arg(i)), QString::number(i + 1)});
            e.add({q(key("M", i)), u"3"_s, q(u"SCCS%1"_s.arg(i)), q(u"生产厂商%1"_s.arg(i)), QString::number(i + 51)});
            cu.add({q(key("C", i)), u"1"_s, q(u"KH%1"_s.arg(i)), q(u"客户%1"_s.arg(i)), QString::number(i + 1)});
            cu.add({q(key("D", i)), u"2"_s, q(u"BM%1"_s.arg(i)), q(u"生产部门%1"_s.arg(i)), QString::number(i + 51)});
        }
    }
    // Category trees: 5 top categories with 10 children each.
    for (const bool finished : {false, true}) {
        const QString table = finished ? u"sal_tChengPinSort"_s : u"sal_tProductSort"_s;
        const QString col = finished ? u"ChengPinSortKeyID"_s : u"ProductSortKeyID"_s;
        BatchInsert s(c, u"insert into %1 (%2, ParentKeyID, ProductSortName, ProductSortNumber, Sequence)"_s.arg(table, col));
        int seq = 0;
        for (int top = 0; top < 5; ++top) {
            const QString topKey = key(finished ? "FT" : "RT", top);
            s.add({q(topKey), u"NULL"_s, q(u"类别%1"_s.arg(top)), q(QString::number(top)), QString::number(++seq)});
            for (int ch = 0; ch < 10; ++ch)
                s.add({q(key(finished ? "FC" : "RC", top * 10 + ch)), q(topKey), q(u"子类%1-%2"_s.arg(top).arg(ch)),
                       q(u"%1%2"_s.arg(top).arg(ch)), QString::number(++seq)});
        }
    }
    {
        BatchInsert p(c, u"insert into sal_tProductInfo (ProductInfoKeyID, ProductSortKeyID, ProductNumber, ProductName, "
                         "ProductModel, MeasureUnitName, Sequence)"_s);
        for (int i = 0; i < RawItems; ++i)
            p.add({q(key("P", i)), q(key("RC", i % 50)), q(u"YCL%1"_s.arg(i, 5, 10, QChar(u'0'))), q(u"原材料%1"_s.arg(i)),
                   q(u"规格%1"_s.arg(i % 97)), q(u"件"_s), QString::number(i + 1)});
        BatchInsert f(c, u"insert into sal_tChengPinInfo (ChengPinInfoKeyID, ChengPinSortKeyID, ProductNumber, ProductName, "
                         "ProductModel, MatchedPower, MeasureUnitName, SubsidyMoney, Sequence)"_s);
        for (int i = 0; i < FinishedItems; ++i)
            f.add({q(key("F", i)), q(key("FC", i % 50)), q(u"CP%1"_s.arg(i, 5, 10, QChar(u'0'))), q(u"成品%1"_s.arg(i)),
                   q(u"TL-%1"_s.arg(i)), q(u"%1马力"_s.arg(10 + i % 40)), q(u"台"_s), u"1200.50"_s, QString::number(i + 1)});
    }
    int lineNo = 0;
    for (const Ledger &l : ledgers) {
        const int count = lines * l.share / 100;
        const int vouchers = std::max(1, count / LinesPerVoucher);
        BatchInsert h(c, u"insert into %1 (%2, %3, Sequence)"_s.arg(QString::fromLatin1(l.header), QString::fromLatin1(l.headerKey),
                                                                    QString::fromLatin1(l.warehouseCol)));
        for (int v = 0; v < vouchers; ++v)
            h.add({q(key(l.header + 4, v)), q(key("W", rng.bounded(Warehouses))), QString::number(v + 1)});
        h.flush();
        const QString cols = l.finished ? u", FactoryNumber"_s : QString();
        BatchInsert li(c, u"insert into %1 (%2, %3, %4, ProductAmount, Sequence%5)"_s.arg(
                              QString::fromLatin1(l.line), QString::fromLatin1(l.lineKey), QString::fromLatin1(l.headerKey),
                              QString::fromLatin1(l.itemKey), cols));
        for (int i = 0; i < count; ++i) {
            const int item = int(rng.bounded(l.finished ? FinishedItems : RawItems));
            QStringList row{q(key("L", ++lineNo)), q(key(l.header + 4, i % vouchers)), q(key(l.finished ? "F" : "P", item)),
                            u"%1.%2"_s.arg(1 + rng.bounded(20)).arg(rng.bounded(100), 2, 10, QChar(u'0')), QString::number(i + 1)};
            if (l.finished) {
                const int fn = int(rng.bounded(12));
                row << (fn == 0 ? u"NULL"_s : fn == 1 ? u"''"_s : q(u"FN%1-%2"_s.arg(item).arg(fn)));
            }
            li.add(row);
        }
    }
    t.commit();
    c.execRaw(u"analyze"_s);
}

// Reads every column of every row; returns the rows read.
qint64 readAll(mv::Connection &c, const QString &sql)
{
    QSqlQuery qy = c.run(sql);
    qint64 n = 0;
    const int cols = qy.record().count();
    while (qy.next()) {
        for (int i = 0; i < cols; ++i)
            (void)qy.value(i);
        ++n;
    }
    return n;
}

double bestOf(int repeat, const std::function<void()> &f)
{
    double best = 1e300;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

void measure(mv::Connection &c, const char *name, int lines, int repeat)
{
    std::printf("\n%s, %d voucher lines\n", name, lines);
    struct Case {
        const char *view;
        const char *tables[3];
    } cases[] = {{"view_StockpileProductInfo", {"sal_tWareHousingProduct", "sal_tDeliveryProduct", "sal_tRetreatLibraryProduct"}},
                 {"view_StockpileFactoryChengPin",
                  {"sal_tChengPinWareHousingProduct", "sal_tChengPinDeliveryProduct", "sal_tChengPinRetreatLibraryProduct"}}};
    for (const Case &k : cases) {
        qint64 rows = 0;
        const double view = bestOf(repeat, [&] { rows = readAll(c, u"select * from "_s + QString::fromLatin1(k.view)); });
        // The program's own scan: every line's quantity read and summed exactly.
        const double scan = bestOf(repeat, [&] {
            mv::Decimal total;
            for (const char *t : k.tables) {
                QSqlQuery qy = c.run(u"select ProductAmount from "_s + QString::fromLatin1(t));
                while (qy.next())
                    total += mv::Decimal::fromVariant(qy.value(0));
            }
        });
        // The database's own aggregate over the same tables.
        const double sum = bestOf(repeat, [&] {
            for (const char *t : k.tables)
                readAll(c, u"select sum(ProductAmount) from "_s + QString::fromLatin1(t));
        });
        std::printf("  %-30s %8lld rows | view %8.1f ms | scan %8.1f ms, ratio %5.2f | SQL sum %7.1f ms, ratio %6.2f\n",
                    k.view, rows, view, scan, scan > 0 ? view / scan : 0.0, sum, sum > 0 ? view / sum : 0.0);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString backend = u"both"_s;
    QList<int> sizes{100000, 1000000};
    int repeat = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--backend")
            backend = args[i + 1];
        else if (args[i] == u"--lines") {
            sizes.clear();
            for (const QString &s : args[i + 1].split(u','))
                sizes << s.toInt();
        } else if (args[i] == u"--repeat")
            repeat = std::max(1, args[i + 1].toInt());
    }
    const QString binDir = QDir(app.applicationDirPath() + u"/../bin"_s).absolutePath();
    try {
        for (const int lines : std::as_const(sizes)) {
            if (backend == u"sqlite" || backend == u"both") {
                QTemporaryDir dir;
                const QString path = dir.path() + u"/bench.db"_s;
                QFile::copy(binDir + u"/Data/Korvane.db"_s, path);
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
                mv::Connection c(u"bench-sqlite"_s);
                mv::ConnectionParams p;
                p.backend = mv::Backend::SQLite;
                p.path = path;
                c.open(p);
                QElapsedTimer g;
                g.start();
                generate(c, lines);
                std::printf("SQLite: generated in %.1f s\n", g.elapsed() / 1000.0);
                measure(c, "SQLite", lines, repeat);
            }
            if (backend == u"postgresql" || backend == u"both") {
                mv::ConnectionParams p;
                p.backend = mv::Backend::PostgreSQL;
                p.host = qEnvironmentVariable("MARVESTA_PG_HOST");
                p.port = qEnvironmentVariableIntValue("MARVESTA_PG_PORT");
                p.user = qEnvironmentVariable("MARVESTA_PG_USER");
                p.database = u"postgres"_s;
                const QString db = u"mvbench_%1"_s.arg(lines);
                {
                    mv::Connection admin(u"bench-admin"_s);
                    admin.open(p);
                    admin.execRaw(u"drop database if exists "_s + db);
                    admin.execRaw(u"create database "_s + db);
                }
                p.database = db;
                mv::Connection c(u"bench-pg"_s);
                c.open(p);
                mv::runSqlScriptFile(c, binDir + u"/schema/postgresql.sql"_s);
                QElapsedTimer g;
                g.start();
                generate(c, lines);
                std::printf("PostgreSQL: generated in %.1f s\n", g.elapsed() / 1000.0);
                measure(c, "PostgreSQL", lines, repeat);
                c.close();
                p.database = u"postgres"_s;
                mv::Connection admin(u"bench-admin2"_s);
                admin.open(p);
                admin.execRaw(u"drop database if exists "_s + db);
            }
        }
    } catch (const mv::DbError &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
