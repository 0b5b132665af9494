// The two schema files define one database: the same tables, columns, keys, references,
// indexes and views, the same seed rows, and views that give the same figures.

#include "StockFixture.h"
#include "support/TestSupport.h"

#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// What a schema says, in words that both back ends can be brought to.
struct Catalogue {
    // The names are in lower case, and an entry reads like "x INTEGER not null". The types are in
    // the SQLite schema's words; PostgreSQL's are translated to them.
    QMap<QString, QStringList> tables;     // table -> "column type [not null]" in order
    QMap<QString, QStringList> views;      // view -> columns in order
    // The columns stand in key order, not table order. A table without a key has an empty list
    // here, not a missing entry.
    QMap<QString, QStringList> primaryKeys;
    // A reference over two columns gives two entries, one for each pair.
    QSet<QString> foreignKeys;             // "table.col -> table.col on delete <action>"
    QSet<QString> uniques;                 // "table(cols)"
    // Here the index name counts as well as its columns, unlike the unique constraints, which are
    // known only by what they cover.
    QMap<QString, QString> indexes;        // index -> "table(cols)"
};

Catalogue readSqlite(mv::Connection &c)
{
    Catalogue cat;
    // Names that start with "sqlite_" belong to SQLite itself, such as its sequence table, and
    // have no counterpart on the other side.
    QSqlQuery objects = c.run(u"select name, type from sqlite_master where type in ('table', 'view') and name not like 'sqlite_%'"_s);
    while (objects.next()) {
        const QString name = objects.value(0).toString();
        const QString key = name.toLower();
        const bool view = objects.value(1).toString() == u"view";
        // "notnull" is quoted because NOTNULL is a keyword in SQLite. The pk value is 0 for a
        // column outside the key, otherwise its position in the key, counted from 1.
        QSqlQuery cols = c.run(u"select name, type, \"notnull\", pk from pragma_table_info(:t) order by cid"_s, {{u"t"_s, name}});
        // Ordered by key position: with key (b, a) in a table whose columns are a, b, the map
        // holds 1 -> b and 2 -> a, and values() gives b, a.
        QMap<int, QString> pk;
        while (cols.next()) {
            const QString col = cols.value(0).toString().toLower();
            // For a view only the column names are compared, so its types are not recorded.
            if (view) {
                cat.views[key] << col;
                continue;
            }
            // The declared type is taken letter for letter, so sqliteTypeOf() must spell its
            // answers just as the SQLite schema does, case and commas included.
            cat.tables[key] << col + u' ' + cols.value(1).toString() + (cols.value(2).toInt() ? u" not null"_s : QString());
            if (cols.value(3).toInt() > 0)
                pk[cols.value(3).toInt()] = col;
        }
        if (view)
            continue;
        // Assigned even when the map is empty, which gives a keyless table its entry.
        cat.primaryKeys[key] = pk.values();
        // The three quoted names are SQL keywords and could not be selected bare.
        QSqlQuery fks = c.run(u"select \"table\", \"from\", \"to\", on_delete from pragma_foreign_key_list(:t)"_s, {{u"t"_s, name}});
        while (fks.next())
            cat.foreignKeys << key + u'.' + fks.value(1).toString().toLower() + u" -> " + fks.value(0).toString().toLower()
                                   + u'.' + fks.value(2).toString().toLower() + u" on delete " + fks.value(3).toString().toLower();
        QSqlQuery idx = c.run(u"select name, origin from pragma_index_list(:t)"_s, {{u"t"_s, name}});
        while (idx.next()) {
            const QString origin = idx.value(1).toString();
            // The index behind a primary key is already described by the key itself.
            if (origin == u"pk")
                continue;
            // SQLite reports a negative cid for an index part that is not a named column. It gets
            // the same placeholder as in the PostgreSQL query, so the two texts can match.
            QSqlQuery parts = c.run(u"select cid, name from pragma_index_info(:i) order by seqno"_s, {{u"i"_s, idx.value(0)}});
            QStringList cols;
            while (parts.next())
                cols << (parts.value(0).toInt() < 0 ? u"<expression>"_s : parts.value(1).toString().toLower());
            const QString what = key + u'(' + cols.join(u',') + u')';
            // Origin "u" is an index SQLite made for a UNIQUE constraint under a name of its own,
            // so only table and columns are kept. The remaining ones come from CREATE INDEX and
            // have a name to compare.
            if (origin == u"u")
                cat.uniques << what;
            else
                cat.indexes[idx.value(0).toString().toLower()] = what;
        }
    }
    return cat;
}

// Translates the type names of PostgreSQL's information_schema into the words of the SQLite
// schema. Precision and scale matter only for numeric.
QString sqliteTypeOf(const QString &pgType, const QVariant &precision, const QVariant &scale)
{
    // The length of a varchar is not carried over, so it takes no part in the comparison.
    if (pgType == u"character varying")
        return u"TEXT"_s;
    if (pgType == u"integer")
        return u"INTEGER"_s;
    if (pgType == u"smallint")
        return u"SMALLINT"_s;
    if (pgType == u"boolean")
        return u"BOOLEAN"_s;
    if (pgType == u"bytea")
        return u"BLOB"_s;
    if (pgType == u"timestamp without time zone")
        return u"DATETEXT"_s;
    if (pgType == u"double precision")
        return u"REAL"_s;
    // Precision 10 and scale 2 give "DECIMALTEXT(10,2)". A numeric without limits has null for
    // both, which becomes "DECIMALTEXT(0,0)".
    if (pgType == u"numeric")
        return u"DECIMALTEXT(%1,%2)"_s.arg(precision.toInt()).arg(scale.toInt());
    // A type with no rule here comes out in brackets, so the table comparison fails and shows its
    // name.
    return u"<"_s + pgType + u'>';
}

// Builds the same catalogue from PostgreSQL's system tables. Unquoted names are already lower case
// there, so they are used as they come.
Catalogue readPostgres(mv::Connection &c)
{
    Catalogue cat;
    QSqlQuery objects = c.run(u"select table_name, table_type from information_schema.tables where table_schema = 'public'"_s);
    QStringList views;
    while (objects.next()) {
        const QString name = objects.value(0).toString();
        // The view names are collected because the column query below lists tables and views
        // alike. Naming a table in the map is enough to create its entry, even before it has
        // columns.
        if (objects.value(1).toString() == u"VIEW")
            views << name;
        else
            cat.tables[name];
    }
    QSqlQuery cols = c.run(u"select table_name, column_name, data_type, numeric_precision, numeric_scale, is_nullable "
                           "from information_schema.columns where table_schema = 'public' order by table_name, ordinal_position"_s);
    while (cols.next()) {
        const QString table = cols.value(0).toString();
        const QString col = cols.value(1).toString();
        if (views.contains(table))
            cat.views[table] << col;
        else if (table.startsWith(u"bal_") && cols.value(2).toString() == u"numeric")
            // The stock balances keep quantities as numeric on PostgreSQL, as whole units and
            // millionths, two integers, on SQLite.
            for (const QString &part : QStringList{col, col + u"micro"_s})
                cat.tables[table] << part + u" INTEGER"_s + (cols.value(5).toString() == u"NO" ? u" not null"_s : QString());
        else
            cat.tables[table] << col + u' ' + sqliteTypeOf(cols.value(2).toString(), cols.value(3), cols.value(4))
                                     + (cols.value(5).toString() == u"NO" ? u" not null"_s : QString());
    }
    // The rows come one per key column; the ordering by ordinal position puts composite keys
    // together in their declared order.
    QSqlQuery keys = c.run(u"select tc.table_name, tc.constraint_type, k.column_name from information_schema.table_constraints tc "
                           "join information_schema.key_column_usage k on k.constraint_name = tc.constraint_name and k.table_schema = tc.table_schema "
                           "where tc.table_schema = 'public' and tc.constraint_type in ('PRIMARY KEY', 'UNIQUE') "
                           "order by tc.table_name, tc.constraint_name, k.ordinal_position"_s);
    QMap<QString, QStringList> uniques;
    while (keys.next()) {
        if (keys.value(1).toString() == u"PRIMARY KEY")
            cat.primaryKeys[keys.value(0).toString()] << keys.value(2).toString();
        else
            uniques[keys.value(0).toString()] << keys.value(2).toString();
    }
    for (auto it = uniques.cbegin(); it != uniques.cend(); ++it)
        cat.uniques << it.key() + u'(' + it.value().join(u',') + u')';
    for (const QString &t : cat.tables.keys())
        cat.primaryKeys[t]; // keyless tables appear with an empty key on both sides
    QSqlQuery fks = c.run(u"select cl.relname, a.attname, fcl.relname, fa.attname, c.confdeltype from pg_constraint c "
                          "join pg_class cl on cl.oid = c.conrelid join pg_class fcl on fcl.oid = c.confrelid "
                          "cross join lateral unnest(c.conkey, c.confkey) as k(col, fcol) "
                          "join pg_attribute a on a.attrelid = c.conrelid and a.attnum = k.col "
                          "join pg_attribute fa on fa.attrelid = c.confrelid and fa.attnum = k.fcol "
                          "where c.contype = 'f'"_s);
    while (fks.next()) {
        // PostgreSQL stores the action as a letter, "a" for no action. Any other letter stays in
        // brackets, for example "<c>", and cannot equal SQLite's wording.
        const QString action = fks.value(4).toString() == u"a" ? u"no action"_s : u"<"_s + fks.value(4).toString() + u'>';
        cat.foreignKeys << fks.value(0).toString() + u'.' + fks.value(1).toString() + u" -> " + fks.value(2).toString()
                               + u'.' + fks.value(3).toString() + u" on delete " + action;
    }
    // An expression has column number 0 in indkey, finds no attribute in the left join and gets
    // the placeholder. Indexes that belong to a constraint are left out, since those are compared
    // as keys and uniques.
    QSqlQuery idx = c.run(u"select i.relname, t.relname, k.n, coalesce(a.attname, '<expression>') from pg_index x "
                          "join pg_class i on i.oid = x.indexrelid join pg_class t on t.oid = x.indrelid "
                          "join pg_namespace ns on ns.oid = t.relnamespace "
                          "cross join lateral unnest(x.indkey) with ordinality as k(attnum, n) "
                          "left join pg_attribute a on a.attrelid = x.indrelid and a.attnum = k.attnum and k.attnum > 0 "
                          "where ns.nspname = 'public' and not x.indisprimary "
                          "and not exists (select 1 from pg_constraint u where u.conindid = x.indexrelid) "
                          "order by i.relname, k.n"_s);
    QMap<QString, QPair<QString, QStringList>> parts;
    while (idx.next()) {
        // The first row of an index creates its entry; later rows add their columns in the order
        // of k.n.
        auto &p = parts[idx.value(0).toString()];
        p.first = idx.value(1).toString();
        p.second << idx.value(3).toString();
    }
    for (auto it = parts.cbegin(); it != parts.cend(); ++it)
        cat.indexes[it.key()] = it.value().first + u'(' + it.value().second.join(u',') + u')';
    return cat;
}

template<typename T>
QStringList keysOf(const T &map)
{
    QStringList k = map.keys();
    std::sort(k.begin(), k.end());
    return k;
}

// A QSet has no dependable order, so the values are sorted before two sets are compared as lists.
// A failed comparison then points at the first entry that differs.
QStringList sorted(const QSet<QString> &set)
{
    QStringList l = set.values();
    std::sort(l.begin(), l.end());
    return l;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function, so every test starts with two new
// databases and freshly read catalogues. Rows loaded by one test are not seen by another.
class TestBackends : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void sameTablesAndColumns();
    void sameKeysReferencesAndIndexes();
    void sameViews();
    void sameSeedRows();
    void stockFiguresAgree();

private:
    // The connections are declared before the databases made on them. Members are destroyed in
    // reverse order, so the databases go first here too, as in cleanup().
    std::unique_ptr<mv::Connection> liteConn_, pgConn_;
    std::unique_ptr<mvtest::TestDb> lite_, pg_;
    Catalogue liteCat_, pgCat_;
};

void TestBackends::init()
{
    if (!mvtest::pgAvailable()) {
        // On the CI machine a missing server is a failure, so the comparison cannot drop out
        // unnoticed; elsewhere the test is only skipped.
        if (mvtest::ciMode())
            QFAIL("PostgreSQL test server not reachable (CI=true)");
        QSKIP("PostgreSQL test server not available");
    }
    liteConn_ = std::make_unique<mv::Connection>(u"lite"_s);
    pgConn_ = std::make_unique<mv::Connection>(u"pg"_s);
    lite_ = std::make_unique<mvtest::TestDb>(mv::Backend::SQLite, *liteConn_);
    pg_ = std::make_unique<mvtest::TestDb>(mv::Backend::PostgreSQL, *pgConn_);
    // The catalogues are read once the databases exist, and the test functions rely on them being
    // filled.
    liteCat_ = readSqlite(*liteConn_);
    pgCat_ = readPostgres(*pgConn_);
}

// Each database is released while its connection still exists. After a skip in init() the pointers
// are null, and resetting them does nothing.
void TestBackends::cleanup()
{
    pg_.reset();
    lite_.reset();
    pgConn_.reset();
    liteConn_.reset();
}

void TestBackends::sameTablesAndColumns()
{
    // A fixed count catches a table lost from, or added to, both schema files at once, which the
    // comparison between them cannot see. It has to be changed along with the schema.
    QCOMPARE(liteCat_.tables.size(), 51);
    // The names are compared first, because the loop walks only the SQLite side and would not
    // notice an extra table on the other.
    QCOMPARE(keysOf(pgCat_.tables), keysOf(liteCat_.tables));
    for (auto it = liteCat_.tables.cbegin(); it != liteCat_.tables.cend(); ++it)
        QCOMPARE(pgCat_.tables.value(it.key()), it.value());
}

void TestBackends::sameKeysReferencesAndIndexes()
{
    QCOMPARE(keysOf(pgCat_.primaryKeys), keysOf(liteCat_.primaryKeys));
    for (auto it = liteCat_.primaryKeys.cbegin(); it != liteCat_.primaryKeys.cend(); ++it)
        QCOMPARE(pgCat_.primaryKeys.value(it.key()), it.value());
    QCOMPARE(sorted(pgCat_.uniques), sorted(liteCat_.uniques));
    QCOMPARE(sorted(pgCat_.foreignKeys), sorted(liteCat_.foreignKeys));
    // The sets were found equal just above, so checking one side covers both.
    for (const QString &fk : liteCat_.foreignKeys)
        QVERIFY2(fk.endsWith(u" on delete no action"), qPrintable(fk));
    QCOMPARE(keysOf(pgCat_.indexes), keysOf(liteCat_.indexes));
    for (auto it = liteCat_.indexes.cbegin(); it != liteCat_.indexes.cend(); ++it)
        QCOMPARE(pgCat_.indexes.value(it.key()), it.value());

    // Every declared reference has an index that starts with its column.
    for (const QString &fk : liteCat_.foreignKeys) {
        // From "a.b -> c.d on delete no action" this keeps "a.b", which is then split into table
        // "a" and column "b".
        const QString from = fk.section(u" -> "_s, 0, 0);
        const QString table = from.section(u'.', 0, 0), col = from.section(u'.', 1);
        // A primary key that begins with the column serves as well. For a keyless table value(0)
        // is an empty string and matches no column.
        bool found = liteCat_.primaryKeys.value(table).value(0) == col;
        // The comma or bracket after the column ends the name, so "t(unitname)" does not count for
        // column "unit". "t(a,b)" serves a, but not b.
        for (const QString &ix : liteCat_.indexes)
            found = found || ix.startsWith(table + u'(' + col + u',') || ix == table + u'(' + col + u')';
        QVERIFY2(found, qPrintable(u"no index for "_s + fk));
    }
}

void TestBackends::sameViews()
{
    // The list is in alphabetical order because keysOf() sorts; a new view has to be put in at its
    // place.
    QCOMPARE(keysOf(pgCat_.views),
             (QStringList{u"view_chengpininfo"_s, u"view_deliverychengpin"_s, u"view_deliveryproduct"_s,
                          u"view_stockpilechengpininfo"_s, u"view_stockpilefactorychengpin"_s, u"view_stockpileproduct"_s,
                          u"view_stockpileproductinfo"_s}));
    QCOMPARE(keysOf(liteCat_.views), keysOf(pgCat_.views));
    for (auto it = liteCat_.views.cbegin(); it != liteCat_.views.cend(); ++it)
        QCOMPARE(pgCat_.views.value(it.key()), it.value());
}

void TestBackends::sameSeedRows()
{
    // The columns are named one by one, so both sides deliver them in the same order. The CASE
    // turns the boolean into 1 or 0, as the drivers may present a boolean differently.
    const QStringList queries{
        u"select Privilege_Id, Parent_Privilegeid, Privilege_Name from Privilege"_s,
        u"select UserID, UserZhangHao, UserName, UserPass, UserSetID, UserState, CASE WHEN ChangPass THEN 1 ELSE 0 END from Sys_Users"_s,
        u"select PARTY_ROLE_ID, PRIVILEGE_ID from Staff_Privilege"_s,
        u"select ID, WakeDays from S_ZhengShuWakenConfig"_s,
        u"select ID, WakeDays from S_BiaoZhunWakenConfig"_s,
        u"select UserSetID, UserSetName from Sys_UsersSet"_s,
        u"select FuncID, FuncName from Sys_Func"_s,
        u"select UserSetID, FuncID from Sys_UsersSetFunc"_s,
    };
    for (const QString &sql : queries) {
        const auto read = [&](mv::Connection &c) {
            QSqlQuery q = c.run(sql);
            QStringList rows;
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i)
                    cells << (q.value(i).isNull() ? u"<null>"_s : q.value(i).toString());
                rows << cells.join(u'|');
            }
            // The queries have no ORDER BY, so the order of the rows is left to each database
            // until they are sorted here.
            std::sort(rows.begin(), rows.end());
            return rows;
        };
        QCOMPARE(read(*pgConn_), read(*liteConn_));
    }
}

void TestBackends::stockFiguresAgree()
{
    stockfixture::load(*liteConn_);
    stockfixture::load(*pgConn_);
    for (auto it = liteCat_.views.cbegin(); it != liteCat_.views.cend(); ++it) {
        // All columns are selected so that rows() can also find the exact companion of a figure.
        const QString sql = u"select * from "_s + it.key();
        const QStringList lite = stockfixture::rows(*liteConn_, sql, it.value());
        // Two empty results would compare as equal and prove nothing, so the fixture must give
        // each view at least one row.
        QVERIFY2(!lite.isEmpty(), qPrintable(it.key()));
        QCOMPARE(stockfixture::rows(*pgConn_, sql, it.value()), lite);
    }
}

// The class with Q_OBJECT is defined in this source file, so its generated meta-object code is
// included after it.
QTEST_MAIN(TestBackends)
#include "tst_backends.moc"
