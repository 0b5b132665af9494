/*
 * Builds the benchmarks' test databases from fixed random seeds, runs a measuring function on
 * them, and holds the command line and timing helpers around that. Options are checked before any
 * database is touched; a bad one ends the program at once. For each size, a fresh SQLite copy or
 * PostgreSQL database is opened on the caller's connection, filled, measured and closed, in that
 * order, because neither the temporary folder nor the server database should go away under an open
 * connection. Rows reach the database as SQL text through BatchInsert, so a batch must be flushed
 * or destroyed before later steps rely on its rows.
 */
#include "LedgerGenerator.h"
#include "platform/db/StoredValues.h"

#include "Baselines.h"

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
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace bench {

mv::ConnectionParams serverParams(const QString &database)
{
    mv::ConnectionParams p;
    p.backend = mv::Backend::PostgreSQL;
    p.host = qEnvironmentVariable("MARVESTA_PG_HOST");
    p.port = qEnvironmentVariableIntValue("MARVESTA_PG_PORT");
    p.user = qEnvironmentVariable("MARVESTA_PG_USER");
    p.database = database;
    return p;
}

// Padding to eight digits makes text order equal number order, so "W00000003" sorts before
// "W00000012". A longer number is kept whole, not cut, so keys with the same prefix stay distinct.
QString key(const char *prefix, int n)
{
    return QString::fromLatin1(prefix) + QString::number(n).rightJustified(8, u'0');
}

namespace {

struct Ledger {
    const char *header;
    // Names the key column of the header table and, under the same name, the column by which the
    // line table refers to it.
    const char *headerKey;
    const char *line;
    const char *lineKey;
    const char *itemKey;
    const char *warehouseCol; // all headers name the warehouse
    // Null means the header insert gets no CustomerKeyID column and no value for one; the two must
    // change together.
    const char *partyPrefix;  // stock-out and return: production departments ("D") or customers ("C")
    // Chooses the items the lines draw from (keys "F" or "P") and whether the lines have a
    // FactoryNumber.
    bool finished;
    int share; // percent of the lines
};

// The shares add up to 100, so 100000 lines give 35000, 25000, 5000, 17000, 13000 and 5000. The
// order matters too: the ledgers draw from the same generators one after another, so moving an
// entry changes the rows generated.
const Ledger ledgers[] = {
    {"sal_tWareHousingManage", "WareHousingManageKeyID", "sal_tWareHousingProduct", "WareHousingProductKeyID", "ProductInfoKeyID", "WareHouseKeyID", nullptr, false, 35},
    {"sal_tDeliveryManage", "DeliveryManageKeyID", "sal_tDeliveryProduct", "DeliveryProductKeyID", "ProductInfoKeyID", "WareHouseKeyID", "D", false, 25},
    {"sal_tRetreatLibraryManage", "RetreatLibraryManageKeyID", "sal_tRetreatLibraryProduct", "RetreatLibraryProductKeyID", "ProductInfoKeyID", "WareHouseKeyID", "D", false, 5},
    {"sal_tChengPinWareHousingManage", "ChengPinWareHousingManageKeyID", "sal_tChengPinWareHousingProduct", "ChengPinWareHousingProductKeyID", "ChengPinInfoKeyID", "WareHouseKeyID", nullptr, true, 17},
    {"sal_tChengPinDeliveryManage", "ChengPinDeliveryManageKeyID", "sal_tChengPinDeliveryProduct", "ChengPinDeliveryProductKeyID", "ChengPinInfoKeyID", "WareHouseKeyID", "C", true, 13},
    {"sal_tChengPinRetreatLibraryManage", "ChengPinRetreatLibraryManageKeyID", "sal_tChengPinRetreatLibraryProduct", "ChengPinRetreatLibraryProductKeyID", "ChengPinInfoKeyID", "WareHouseKeyID", "C", true, 5},
};


// BatchInsert joins values into the statement unbound, so text has to pass through here, while
// numbers and NULL are written as they are.
QString q(const QString &s) { return mv::Connection::quoteText(s); }

} // namespace

void generate(mv::Connection &c, int lines)
{
    // With a fixed seed, the same line count gives the same rows on both back ends and in each
    // run, so their times can be compared. An added or removed draw shifts the values that follow
    // it.
    QRandomGenerator rng(20261221);
    QRandomGenerator partyRng(20261222);
    // One transaction spans all the inserts, so the database need not commit each batch by itself.
    // The inner blocks matter: a BatchInsert writes its remaining rows when it is destroyed, which
    // has to happen before the commit.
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
            // Suppliers and manufacturers share one table, told apart by OwnerType, with Sequence
            // 1 to 50 for the first and 51 to 100 for the second. Customers and production
            // departments share theirs in the same way.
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
        // Counts through parents and children in tree order: the first top category gets 1, its
        // children 2 to 11, the next top category 12.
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
        // The category is i % 50, matching the child keys made from top * 10 + ch: item 137 goes
        // to child 37, which is child 7 of top category 3.
        for (int i = 0; i < RawItems; ++i)
            p.add({q(key("P", i)), q(key("RC", i % 50)), q(u"YCL%1"_s.arg(i, 5, 10, QChar(u'0'))), q(u"原材料%1"_s.arg(i)),
                   q(u"规格%1"_s.arg(i % 97)), q(u"件"_s), QString::number(i + 1)});
        BatchInsert f(c, u"insert into sal_tChengPinInfo (ChengPinInfoKeyID, ChengPinSortKeyID, ProductNumber, ProductName, "
                         "ProductModel, MatchedPower, MeasureUnitName, SubsidyMoney, Sequence)"_s);
        for (int i = 0; i < FinishedItems; ++i)
            f.add({q(key("F", i)), q(key("FC", i % 50)), q(u"CP%1"_s.arg(i, 5, 10, QChar(u'0'))), q(u"成品%1"_s.arg(i)),
                   q(u"TL-%1"_s.arg(i)), q(u"%1马力"_s.arg(10 + i % 40)), q(u"台"_s), u"1200.50"_s, QString::number(i + 1)});
    }
    // Runs on across the ledgers, so a line key is unique over all the line tables, not just
    // within its own.
    int lineNo = 0;
    for (const Ledger &l : ledgers) {
        const int count = lines * l.share / 100;
        // At least one voucher, since the lines below take i % vouchers, and a small run would
        // otherwise divide by zero: 5 lines / 10 gives 0.
        const int vouchers = std::max(1, count / LinesPerVoucher);
        BatchInsert h(c, u"insert into %1 (%2, %3, Sequence%4)"_s.arg(
                             QString::fromLatin1(l.header), QString::fromLatin1(l.headerKey), QString::fromLatin1(l.warehouseCol),
                             l.partyPrefix ? u", CustomerKeyID"_s : QString()));
        for (int v = 0; v < vouchers; ++v) {
            // Skipping the four characters of "sal_" leaves a prefix that differs for each ledger,
            // such as "tDeliveryManage". The line loop builds the same key to refer to its header.
            QStringList row{q(key(l.header + 4, v)), q(key("W", rng.bounded(Warehouses))), QString::number(v + 1)};
            // A generator of its own keeps the lines as they were before the parties came in.
            if (l.partyPrefix)
                row << q(key(l.partyPrefix, partyRng.bounded(50)));
            h.add(row);
        }
        // Both batches live until the end of this pass and the later one is destroyed first, so
        // without this flush the last headers would be written after lines that name them.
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
                // Values 2 to 11 give a number made from the item, such as "FN7-3", so an item has
                // at most ten different ones and they recur across its lines and ledgers.
                const int fn = int(rng.bounded(12));
                row << (fn == 0 ? u"NULL"_s : fn == 1 ? u"''"_s : q(u"FN%1-%2"_s.arg(item).arg(fn)));
            }
            li.add(row);
        }
    }
    t.commit();
    // Gathers the planner's statistics once the tables are full, so the measured queries are
    // planned for the real row counts.
    c.execRaw(u"analyze"_s);
}

qint64 readAll(mv::Connection &c, const QString &sql, const mv::SqlParams &params)
{
    QSqlQuery qy = c.run(sql, params);
    qint64 n = 0;
    const int cols = qy.record().count();
    while (qy.next()) {
        // The values are thrown away; fetching them makes the cost of turning each column into a
        // QVariant part of the time measured.
        for (int i = 0; i < cols; ++i)
            (void)qy.value(i);
        ++n;
    }
    return n;
}

double bestOf(int repeat, const std::function<void()> &f)
{
    // A start above any real time, so the first run replaces it; with a repeat of zero or less it
    // is returned as it is.
    double best = 1e300;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

namespace {

// Callers go on without a check of their own after calling this, so it must not return.
[[noreturn]] void refuse(const QString &why, const char *usage)
{
    std::fprintf(stderr, "%s\n%s", qPrintable(why), usage);
    std::exit(2);
}

} // namespace

QHash<QString, QString> parseArguments(const QStringList &args, const char *usage, const QStringList &allowed)
{
    QHash<QString, QString> values;
    // Starts at 1 because the first argument is the program itself. Arguments are read in pairs,
    // and help takes effect as soon as it stands where a name is expected.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &name = args[i];
        if (name == u"--help" || name == u"-h") {
            std::fputs(usage, stdout);
            std::exit(0);
        }
        if (!allowed.contains(name))
            refuse(u"unknown option: "_s + name, usage);
        if (i + 1 >= args.size())
            refuse(u"missing value of "_s + name, usage);
        // The next argument is taken as the value even if it looks like an option. An option given
        // twice keeps its last value.
        values.insert(name, args[++i]);
    }
    return values;
}

int positiveNumber(const QString &option, const QString &text, const char *usage)
{
    bool ok = false;
    // toInt also reports failure for empty text and for numbers beyond the range of int, so those
    // are refused like letters are.
    const int n = text.toInt(&ok);
    if (!ok || n <= 0)
        refuse(option + u": not a positive number: "_s + text, usage);
    return n;
}

QList<int> positiveNumbers(const QString &option, const QString &text, const char *usage)
{
    QList<int> numbers;
    // Empty parts are kept by the split and then refused, so "100000," ends the program, and so
    // does an empty text. The list returned therefore has at least one number.
    for (const QString &s : text.split(u','))
        numbers << positiveNumber(option, s, usage);
    return numbers;
}

Options parseOptions(const QStringList &args, const char *usage, const QStringList &extra, const QStringList &without)
{
    QStringList allowed{u"--backend"_s, u"--lines"_s, u"--repeat"_s};
    for (const QString &name : without)
        allowed.removeAll(name);
    const QHash<QString, QString> values = parseArguments(args, usage, allowed + extra);
    Options o;
    // The hash gives its entries in no fixed order, which is harmless because each option sets a
    // place of its own. Options not given keep the defaults of Options.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key() == u"--backend") {
            if (it.value() != u"sqlite" && it.value() != u"postgresql" && it.value() != u"both")
                refuse(u"--backend: sqlite, postgresql or both, not "_s + it.value(), usage);
            o.backend = it.value();
        } else if (it.key() == u"--lines") {
            o.sizes = positiveNumbers(it.key(), it.value(), usage);
        } else if (it.key() == u"--repeat") {
            o.repeat = positiveNumber(it.key(), it.value(), usage);
        } else {
            o.extra.insert(it.key(), it.value());
        }
    }
    return o;
}

int runOnDatabases(const Options &options, mv::Connection &c,
                   const std::function<void(mv::Connection &, const char *backend, int lines)> &measure)
{
    // As the program does at start.
    mv::stored::holdSystemZone();
    const QString binDir = QDir(QCoreApplication::applicationDirPath() + u"/../bin"_s).absolutePath();
    // Generates into the opened `c`, measures, closes.
    const auto run = [&](const char *backend, int lines) {
        QElapsedTimer g;
        g.start();
        generate(c, lines);
        std::printf("%s: generated in %.1f s\n", backend, g.elapsed() / 1000.0);
        measure(c, backend, lines);
        // PostgreSQL refuses to drop a database while a session is connected to it, so this
        // connection and `c` are both closed before the caller goes on to the drop.
        closeCLibrary();
        c.close();
    };
    try {
        for (const int lines : std::as_const(options.sizes)) {
            if (options.backend == u"sqlite" || options.backend == u"both") {
                // Declared before the run and destroyed after it, so the folder is removed once
                // `c` is closed.
                QTemporaryDir dir;
                const QString path = dir.path() + u"/bench.db"_s;
                QFile::copy(QStringLiteral(MARVESTA_TEMPLATE_DB), path);
                // The copy takes over the template's permissions, so a read-only template would
                // give a database that cannot be written.
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
                mv::ConnectionParams p;
                p.backend = mv::Backend::SQLite;
                p.path = path;
                c.open(p);
                run("SQLite", lines);
            }
            if (options.backend == u"postgresql" || options.backend == u"both") {
                mv::ConnectionParams p = serverParams(QString());
                // The size and process id keep benchmarks running at the same time apart, as in
                // "mvbench_100000_4321". Lower-case letters, digits and underscores need no
                // quoting in the statements below.
                const QString db = u"mvbench_%1_%2"_s.arg(lines).arg(QCoreApplication::applicationPid());
                // Works from a connection to the "postgres" database, since a database cannot be
                // dropped from a connection to itself. It changes a copy of `p`, so it works the
                // same before and after `p.database` is set.
                const auto onServer = [&p](const QStringList &statements) {
                    mv::ConnectionParams admin = p;
                    admin.database = u"postgres"_s;
                    mv::Connection server(u"bench-admin"_s);
                    server.open(admin);
                    // Statements are sent one by one because PostgreSQL does not allow creating or
                    // dropping a database inside a transaction block, which several statements in
                    // one string would form.
                    for (const QString &s : statements)
                        server.execRaw(s);
                };
                onServer({u"drop database if exists "_s + db, u"create database "_s + db});
                p.database = db;
                c.open(p);
                mv::runSqlScriptFile(c, binDir + u"/schema/postgresql.sql"_s);
                run("PostgreSQL", lines);
                onServer({u"drop database if exists "_s + db});
            }
        }
    } catch (const mv::DbError &e) {
        // A database error ends the whole benchmark, leaving out the sizes and back ends still to
        // come.
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}

} // namespace bench
