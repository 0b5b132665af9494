/*
 * Compares the database's catalogue with the one a schema script makes, and brings the database up
 * to it. planSchemaUpdate splits and classifies the script, gets the script's model from a cache
 * file or a scratch build, reads the live model and sorts the differences into drops, changes and
 * notes on what is kept. applySchemaUpdate then runs such a plan in one transaction. Both models
 * come from the same reader on the same kind of engine, so definitions can be compared as plain
 * text. Apart from outdated balance tables, existing tables only gain columns; other differences
 * in them are reported, not altered.
 */
#include "SchemaUpdate.h"

#include "StockBalances.h"
#include "platform/db/SqlScript.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

// Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands before mv is opened.
static void initSchemaResource()
{
    Q_INIT_RESOURCE(schema);
}

namespace mv {

namespace {

// A statement of the script and what it makes.
struct Statement {
    // Decides how a statement is planned. Other is ignored by planSchemaUpdate, yet
    // buildShippedModel still runs it, while Insert and Setting are left out there.
    enum Kind { Table, Index, View, Trigger, Function, Insert, Setting, Other };
    Kind kind = Other;
    QString name;  // as the script spells it
    QString table; // of an index, trigger or insert
    QString text;
};

struct Column {
    QString name, type, defaultValue;
    bool notNull = false, hasDefault = false;
    // Place in the primary key counted from 1, or 0 for a column outside it; both readers deliver
    // it this way.
    int pk = 0;
};

// What a catalogue holds; keys are lower-case names.
struct Model {
    // Columns stand in catalogue order, and sameColumns depends on that order.
    QMap<QString, QList<Column>> tables;
    QMap<QString, QString> names; // key -> name as the catalogue spells it
    // The values are definitions with collapsed blanks, as the engine returns them. On SQLite
    // functions stays empty.
    QMap<QString, QString> indexes, views, triggers, functions;
    QMap<QString, QString> triggerTable;
};

QString key(const QString &name) { return name.toLower(); }

// Turns each run of white space into one blank, so that a mere change of layout in a definition is
// not taken for a difference.
QString collapsed(const QString &text) { return text.simplified(); }

// Gives the statements in script order, which the plan keeps: a table must come before its
// inserts, indexes and triggers.
QStringList scriptStatements(Backend backend, const QString &script)
{
    const QStringList pieces = splitSqlScript(script);
    if (backend != Backend::SQLite)
        return pieces;
    // A trigger body holds semicolons of its own: pieces are joined until SQLite sees the end.
    QStringList out;
    QString cur;
    for (const QString &p : pieces) {
        cur = cur.isEmpty() ? p : cur + u";\n"_s + p;
        // sqlite3_complete expects the closing semicolon that the pieces lack, and for a trigger
        // it also waits for END. "CREATE TRIGGER t ... BEGIN DELETE FROM a" is thus not complete;
        // joined with the next piece "END" it is, and goes out as one statement.
        if (sqlite3_complete((cur + u';').toUtf8().constData())) {
            out << cur;
            cur.clear();
        }
    }
    // An unfinished rest is handed on as a statement rather than dropped silently.
    if (!cur.isEmpty())
        out << cur;
    return out;
}

// Recognizes a statement by its opening words and takes the names from it. The patterns are
// anchored at the start, so text that begins with anything else ends up as Other.
Statement classify(const QString &text)
{
    using RE = QRegularExpression;
    constexpr auto opts = RE::CaseInsensitiveOption | RE::DotMatchesEverythingOption;
    static const RE table(u"^CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)"_s, opts);
    static const RE index(u"^CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)\\s+ON\\s+(\\w+)"_s, opts);
    static const RE view(u"^CREATE\\s+(?:OR\\s+REPLACE\\s+)?VIEW\\s+(\\w+)"_s, opts);
    // The lazy middle part stops at the first ON after the trigger's name: "CREATE TRIGGER t1
    // AFTER UPDATE OF a ON t2" gives the name t1 and the table t2.
    static const RE trigger(u"^CREATE\\s+TRIGGER\\s+(\\w+)\\s.*?\\sON\\s+(\\w+)"_s, opts);
    static const RE function(u"^CREATE\\s+(?:OR\\s+REPLACE\\s+)?FUNCTION\\s+(\\w+)\\s*\\("_s, opts);
    static const RE insert(u"^INSERT\\s+INTO\\s+(\\w+)"_s, opts);
    static const RE setting(u"^SET\\s"_s, opts);
    Statement s;
    s.text = text;
    const auto take = [&](const RE &re, Statement::Kind kind) {
        const QRegularExpressionMatch m = re.match(text);
        if (!m.hasMatch())
            return false;
        s.kind = kind;
        s.name = m.captured(1);
        // Index and trigger patterns capture the table second. An insert captures only its table,
        // which then serves as name and table alike.
        s.table = m.lastCapturedIndex() >= 2 ? m.captured(2) : (kind == Statement::Insert ? s.name : QString());
        return true;
    };
    if (take(table, Statement::Table) || take(index, Statement::Index) || take(view, Statement::View)
        || take(trigger, Statement::Trigger) || take(function, Statement::Function) || take(insert, Statement::Insert))
        return s;
    if (setting.match(text).hasMatch())
        s.kind = Statement::Setting;
    return s;
}

// The columns of a CREATE TABLE statement by lower-case name: the name as the script spells it,
// and the definition as ADD COLUMN takes it.
QMap<QString, std::pair<QString, QString>> columnDefinitions(const QString &createTable)
{
    QMap<QString, std::pair<QString, QString>> out;
    const qsizetype open = createTable.indexOf(u'(');
    // The last bracket of the statement closes the column list; brackets before it belong to
    // types, defaults or constraints.
    const qsizetype close = createTable.lastIndexOf(u')');
    if (open < 0 || close < open)
        return out;
    QStringList parts;
    QString cur;
    int depth = 0;
    QChar quote;
    // Cuts at commas outside quotes and brackets. "a int, b numeric(10,2) default 'x,y', primary
    // key (a)" gives three parts, since the commas in "(10,2)" and 'x,y' do not count. A doubled
    // quote inside a literal closes and reopens it at once, so it needs no case of its own.
    for (const QChar ch : QStringView(createTable).mid(open + 1, close - open - 1)) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == u'\'' || ch == u'"') {
            quote = ch;
        } else if (ch == u'(') {
            ++depth;
        } else if (ch == u')') {
            --depth;
        } else if (ch == u',' && depth == 0) {
            parts << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += ch;
    }
    parts << cur.trimmed();
    for (const QString &p : std::as_const(parts)) {
        // The first word tells a column from a table constraint. Its quotes are removed for the
        // key and the spelling only; the definition keeps them for ADD COLUMN.
        QString first = p.section(QRegularExpression(u"\\s"_s), 0, 0);
        first.remove(u'"');
        static const QStringList constraints{u"primary"_s, u"unique"_s, u"foreign"_s, u"check"_s, u"constraint"_s};
        if (!constraints.contains(key(first)))
            out.insert(key(first), {first, collapsed(p)});
    }
    return out;
}

// Runs a reading or defining statement and throws DbError on failure, with the first 120
// characters of the statement as context.
QSqlQuery query(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw DbError::fromSqlError(q.lastError(), sql.left(120));
    return q;
}

Model readSqlite(const QSqlDatabase &db)
{
    Model m;
    // Rows without sql are the indexes SQLite makes itself for PRIMARY KEY and UNIQUE; they come
    // with their table and cannot be created or dropped alone. The escape makes the underscore in
    // "sqlite_" a literal one.
    QSqlQuery q = query(db, u"select type, name, tbl_name, sql from sqlite_master where sql is not null "
                            "and name not like 'sqlite\\_%' escape '\\'"_s);
    while (q.next()) {
        const QString type = q.value(0).toString(), name = q.value(1).toString(), k = key(name);
        const QString sql = collapsed(q.value(3).toString());
        m.names[k] = name;
        if (type == u"table")
            m.tables[k];
        else if (type == u"index")
            m.indexes[k] = sql;
        else if (type == u"view")
            m.views[k] = sql;
        else if (type == u"trigger") {
            m.triggers[k] = sql;
            m.triggerTable[k] = q.value(2).toString();
        }
    }
    // Fills the column lists of the tables entered above; ordering by cid keeps the columns as the
    // table declares them.
    q = query(db, u"select m.name, p.name, p.type, p.\"notnull\", p.dflt_value, p.pk from sqlite_master m "
                  "join pragma_table_info(m.name) p where m.type = 'table' and m.name not like 'sqlite\\_%' escape '\\' "
                  "order by m.name, p.cid"_s);
    while (q.next()) {
        Column c;
        c.name = q.value(1).toString();
        c.type = q.value(2).toString();
        c.notNull = q.value(3).toInt() != 0;
        c.hasDefault = !q.value(4).isNull();
        c.defaultValue = q.value(4).toString();
        c.pk = q.value(5).toInt();
        m.tables[key(q.value(0).toString())] << c;
    }
    return m;
}

// Reads the schema the connection's search path names first; its own name is taken out of the
// definitions, so that those of two schemas compare.
Model readPostgres(const QSqlDatabase &db)
{
    Model m;
    QSqlQuery s = query(db, u"select current_schema()"_s);
    const QString ns = s.next() ? s.value(0).toString() : u"public"_s;
    // Removes the schema's name with its dot: with "public", "ON public.t" becomes "ON t". The
    // script's model is read from a scratch schema with another name, so without this no index
    // definition would ever match.
    const QRegularExpression qualifier(u"\\b"_s + QRegularExpression::escape(ns) + u"\\."_s);
    const auto def = [&](const QVariant &v) { return collapsed(v.toString().remove(qualifier)); };
    const QString inSchema = u" = current_schema()::regnamespace"_s;

    // Dropped columns stay in pg_attribute and system columns have numbers below 1, hence both
    // conditions. array_position counts the key columns from 1 and coalesce gives 0 for the
    // others, as SQLite's pk does.
    QSqlQuery q = query(db, u"select c.relname, a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
                            "pg_get_expr(d.adbin, d.adrelid), coalesce((select array_position(k.conkey, a.attnum) from pg_constraint k "
                            "where k.conrelid = c.oid and k.contype = 'p'), 0) "
                            "from pg_class c join pg_attribute a on a.attrelid = c.oid "
                            "left join pg_attrdef d on d.adrelid = c.oid and d.adnum = a.attnum "
                            "where c.relkind in ('r', 'p') and a.attnum > 0 and not a.attisdropped and c.relnamespace"_s
                                + inSchema + u" order by c.relname, a.attnum"_s);
    while (q.next()) {
        Column c;
        c.name = q.value(1).toString();
        c.type = q.value(2).toString();
        c.notNull = q.value(3).toBool();
        c.hasDefault = !q.value(4).isNull();
        c.defaultValue = def(q.value(4));
        c.pk = q.value(5).toInt();
        const QString k = key(q.value(0).toString());
        m.names[k] = q.value(0).toString();
        m.tables[k] << c;
    }
    // Indexes behind primary key, unique and exclusion constraints are left out: they belong to
    // the constraint, and DROP INDEX would be refused for them.
    q = query(db, u"select ic.relname, pg_get_indexdef(i.indexrelid) from pg_index i join pg_class ic on ic.oid = i.indexrelid "
                  "join pg_class t on t.oid = i.indrelid where not exists (select 1 from pg_constraint k where k.conindid = i.indexrelid "
                  "and k.conrelid = t.oid and k.contype in ('p', 'u', 'x')) and t.relnamespace"_s + inSchema);
    while (q.next()) {
        m.names[key(q.value(0).toString())] = q.value(0).toString();
        m.indexes[key(q.value(0).toString())] = def(q.value(1));
    }
    q = query(db, u"select c.relname, pg_get_viewdef(c.oid, true) from pg_class c where c.relkind = 'v' and c.relnamespace"_s + inSchema);
    while (q.next()) {
        m.names[key(q.value(0).toString())] = q.value(0).toString();
        m.views[key(q.value(0).toString())] = def(q.value(1));
    }
    // Internal triggers are those PostgreSQL makes itself for constraints such as foreign keys.
    q = query(db, u"select t.tgname, c.relname, pg_get_triggerdef(t.oid) from pg_trigger t join pg_class c on c.oid = t.tgrelid "
                  "where not t.tgisinternal and c.relnamespace"_s + inSchema);
    while (q.next()) {
        const QString k = key(q.value(0).toString());
        m.names[k] = q.value(0).toString();
        m.triggers[k] = def(q.value(2));
        m.triggerTable[k] = q.value(1).toString();
    }
    // Overloads (year of a date and of a time stamp) are one function here.
    q = query(db, u"select p.proname, pg_get_functiondef(p.oid) from pg_proc p where p.prokind = 'f' "
                  "and not exists (select 1 from pg_depend d where d.objid = p.oid and d.deptype = 'e') and p.pronamespace"_s
                  + inSchema + u" order by p.proname, pg_get_function_identity_arguments(p.oid)"_s);
    while (q.next()) {
        const QString k = key(q.value(0).toString());
        m.names[k] = q.value(0).toString();
        // Definitions of the same name are joined in the order of their argument lists, so both
        // databases yield the same text for the same set of overloads. Functions that belong to an
        // extension are excluded by the query.
        m.functions[k] += def(q.value(1)) + u'\n';
    }
    return m;
}

Model readModel(Backend backend, const QSqlDatabase &db)
{
    return backend == Backend::PostgreSQL ? readPostgres(db) : readSqlite(db);
}

// Writes the fields in the order in which the operator below reads them; change both together and
// raise CacheVersion.
QDataStream &operator<<(QDataStream &out, const Column &c)
{
    return out << c.name << c.type << c.defaultValue << c.notNull << c.hasDefault << c.pk;
}

QDataStream &operator>>(QDataStream &in, Column &c)
{
    return in >> c.name >> c.type >> c.defaultValue >> c.notNull >> c.hasDefault >> c.pk;
}

constexpr quint32 CacheMagic = 0x4d565343; // "MVSC"
// Goes into the file name's hash and into the header. Raise it when the readers collect something
// else or the stream order changes, or a model cached in the old form would be taken for a current
// one.
constexpr quint32 CacheVersion = 1;

// Where the catalogue of a script, as this back end's version spells it, is kept between starts:
// building it costs a tenth of a second or more on a server, reading it back next to nothing.
QString cachePath(Connection &c, const QString &script)
{
    // The engine's version is part of the key because another version may spell the same
    // definition differently, which would then look like a change.
    const QString version = c.scalar(c.backend() == Backend::PostgreSQL ? u"select current_setting('server_version_num')"_s
                                                                        : u"select sqlite_version()"_s).toString();
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArray::number(CacheVersion));
    h.addData(c.backend() == Backend::PostgreSQL ? "postgresql\n" : "sqlite\n");
    h.addData(QByteArray(version.toUtf8() + '\n'));
    h.addData(script.toUtf8());
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Any change to the script gives another hash and so another file. An empty path stands for
    // "no cache": reading then fails and writing does nothing.
    return folder.isEmpty() ? QString() : folder + u"/schema-"_s + QString::fromLatin1(h.result().toHex().left(32)) + u".model"_s;
}

// False means that the model has to be built. The model may be half filled by then, so the caller
// must overwrite it, as shippedModel does.
bool readCache(const QString &path, Model &m)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&f);
    // Fixed on both sides, so that a later Qt still reads and writes the same layout.
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    in >> magic >> version;
    if (magic != CacheMagic || version != CacheVersion)
        return false;
    in >> m.tables >> m.names >> m.indexes >> m.views >> m.triggers >> m.functions >> m.triggerTable;
    // A file cut short ends with a status other than Ok; a model without tables is not accepted
    // either.
    return in.status() == QDataStream::Ok && !m.tables.isEmpty();
}

// A cache that cannot be written changes nothing but the time of the next start.
void writeCache(const QString &path, const Model &m)
{
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).path()))
        return;
    // QSaveFile writes beside the target and replaces it only on commit, so another start never
    // reads a half-written cache, and a failed write leaves the old file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QDataStream out(&f);
    out.setVersion(QDataStream::Qt_6_4);
    out << CacheMagic << CacheVersion << m.tables << m.names << m.indexes << m.views << m.triggers << m.functions << m.triggerTable;
    if (out.status() == QDataStream::Ok)
        f.commit();
}

// The catalogue the script makes, built where it leaves nothing behind. Its rows are left out:
// they change no definition, and the balance fill alone costs as much as the rest.
Model buildShippedModel(Connection &c, const QList<Statement> &statements)
{
    QStringList definitions;
    for (const Statement &s : statements) {
        if (s.kind != Statement::Insert && s.kind != Statement::Setting)
            definitions << s.text;
    }
    if (c.backend() == Backend::SQLite) {
        // A fresh name on each call keeps the scratch connection apart from every other one in the
        // application.
        const QString name = u"schema-check-"_s + QUuid::createUuid().toString(QUuid::Id128);
        Model m;
        {
            // The inner block ends the life of this handle: Qt wants every copy of a connection
            // and its queries gone before removeDatabase.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            db.setDatabaseName(u":memory:"_s);
            try {
                if (!db.open())
                    throw DbError::fromSqlError(db.lastError(), u"内存数据库"_s);
                for (const QString &s : std::as_const(definitions))
                    query(db, s);
                m = readSqlite(db);
            } catch (...) {
                // The same order on failure: close, let go of the handle, remove the connection,
                // and only then pass the exception on.
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(name);
                throw;
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return m;
    }
    // Reached only when no cache was found. The scratch schema disappears with the end of its own
    // transaction, so a caller's open transaction is refused.
    if (c.inTransaction())
        throw DbError(DbError::Kind::Other, u"数据库结构只在事务之外比较"_s);
    // A schema of its own in a transaction that is never committed.
    const QString schema = u"mv_shipped_"_s + QUuid::createUuid().toString(QUuid::Id128);
    Transaction t(c, u"比较数据库结构"_s);
    // Unqualified names in the script land in this schema, since SET LOCAL makes it the current
    // one until the transaction ends. The reader asks for current_schema() and therefore sees the
    // scratch objects and not the live ones.
    c.execRaw(u"CREATE SCHEMA "_s + schema);
    c.execRaw(u"SET LOCAL search_path = "_s + schema);
    // In one round trip.
    c.execRaw(definitions.join(u";\n"_s));
    // The model is read before t is destroyed, while the scratch schema still exists.
    return readModel(c.backend(), c.database());
}

Model shippedModel(Connection &c, const QString &script, const QList<Statement> &statements)
{
    const QString cache = cachePath(c, script);
    Model m;
    if (readCache(cache, m))
        return m;
    m = buildShippedModel(c, statements);
    writeCache(cache, m);
    return m;
}

// Strict comparison for the balance tables: same number, same order, same place in the key. Names
// and types ignore case, defaults do not. Two tables with the same columns in another order count
// as different.
bool sameColumns(const QList<Column> &a, const QList<Column> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const Column &x = a[i], &y = b[i];
        if (key(x.name) != key(y.name) || collapsed(x.type).compare(collapsed(y.type), Qt::CaseInsensitive) != 0
            || x.notNull != y.notNull || x.hasDefault != y.hasDefault || x.defaultValue != y.defaultValue || x.pk != y.pk)
            return false;
    }
    return true;
}

// Expects a lower-case key. The prefix marks the balance tables as well as the triggers and
// functions that keep them.
bool isBalance(const QString &k) { return k.startsWith(u"bal_"); }
bool isStockView(const QString &k) { return k.startsWith(u"view_stockpile") || k.startsWith(u"view_delivery"); }

// Balance tables of another form than the shipped ones hold figures of another meaning: they
// are made again from the lines, with what depends on them.
bool balancesDiffer(const Model &shipped, const Model &db)
{
    // A database without any balance table needs no rebuild: the tables are simply missing, and
    // the plan creates and fills them like other new ones.
    bool any = false;
    for (auto it = db.tables.cbegin(); it != db.tables.cend(); ++it)
        any = any || isBalance(it.key());
    if (!any)
        return false;
    // A missing or differing balance table is enough, and so is one the script no longer has,
    // which the second loop looks for.
    for (auto it = shipped.tables.cbegin(); it != shipped.tables.cend(); ++it) {
        if (isBalance(it.key()) && (!db.tables.contains(it.key()) || !sameColumns(it.value(), db.tables.value(it.key()))))
            return true;
    }
    for (auto it = db.tables.cbegin(); it != db.tables.cend(); ++it) {
        if (isBalance(it.key()) && !shipped.tables.contains(it.key()))
            return true;
    }
    return false;
}

// Removes the balances and what depends on them from the model only, so that planSchemaUpdate
// finds them missing and plans them anew. The database itself is changed later by
// dropStockBalances; an object forgotten here but left standing there would make its CREATE fail.
void forgetBalances(Model &m)
{
    const auto drop = [](QMap<QString, QString> &objects, auto pred) {
        for (auto it = objects.begin(); it != objects.end();)
            it = pred(it.key()) ? objects.erase(it) : std::next(it);
    };
    for (auto it = m.tables.begin(); it != m.tables.end();)
        it = isBalance(it.key()) ? m.tables.erase(it) : std::next(it);
    drop(m.triggers, isBalance);
    drop(m.functions, isBalance);
    drop(m.indexes, [](const QString &k) { return k.startsWith(u"ix_bal_"); });
    drop(m.views, isStockView);
}

QString shown(const QString &text) { return text.isEmpty() ? u"（无）"_s : text; }

// The differences of one table's columns: columns to add, and what is kept.
void compareColumns(SchemaPlan &plan, const Statement &st, const QList<Column> &shipped, const QList<Column> &db)
{
    // Names and definitions come from the script, because the catalogue may have changed their
    // spelling. A column not found there falls back to its catalogue name and an empty definition.
    const auto defined = columnDefinitions(st.text);
    const auto spelled = [&](const Column &c) { return defined.value(key(c.name), {c.name, QString()}).first; };
    QMap<QString, Column> present;
    for (const Column &c : db)
        present.insert(key(c.name), c);
    QSet<QString> wanted;
    for (const Column &c : shipped) {
        wanted.insert(key(c.name));
        const auto it = present.constFind(key(c.name));
        if (it == present.cend()) {
            const QString definition = defined.value(key(c.name)).second;
            // Existing rows need a value for the new column. "note varchar(20)" can be added and
            // leaves them null; "qty int NOT NULL" has nothing to give them, and a key column
            // cannot be added this way, so both are only reported.
            if ((c.notNull && !c.hasDefault) || c.pk != 0 || definition.isEmpty())
                plan.kept << u"表 %1 缺少列 %2：该列不允许为空且没有默认值（或属于主键），无法添加"_s.arg(st.name, spelled(c));
            else
                plan.changes << SchemaChange{u"为表 %1 添加列 %2"_s.arg(st.name, spelled(c)),
                                             {u"ALTER TABLE %1 ADD COLUMN %2"_s.arg(st.name, definition)}, {}, false};
            continue;
        }
        const Column &d = it.value();
        if (collapsed(d.type).compare(collapsed(c.type), Qt::CaseInsensitive) != 0)
            plan.kept << u"表 %1 的列 %2 类型为 %3，数据库定义为 %4"_s.arg(st.name, spelled(c), shown(d.type), shown(c.type));
        if (d.notNull != c.notNull)
            plan.kept << u"表 %1 的列 %2 %3为空，数据库定义%4为空"_s.arg(st.name, spelled(c), d.notNull ? u"不允许"_s : u"允许"_s,
                                                                        c.notNull ? u"不允许"_s : u"允许"_s);
        if (d.hasDefault != c.hasDefault || d.defaultValue != c.defaultValue)
            plan.kept << u"表 %1 的列 %2 默认值为 %3，数据库定义为 %4"_s.arg(st.name, spelled(c), shown(d.defaultValue), shown(c.defaultValue));
        // Only membership in the key is compared here; another position within it is not reported.
        if ((d.pk != 0) != (c.pk != 0))
            plan.kept << u"表 %1 的列 %2 %3主键，数据库定义中%4主键"_s.arg(st.name, spelled(c), d.pk ? u"属于"_s : u"不属于"_s,
                                                                          c.pk ? u"属于"_s : u"不属于"_s);
    }
    for (const Column &d : db) {
        if (!wanted.contains(key(d.name)))
            plan.kept << u"表 %1 的列 %2 数据库定义中已没有"_s.arg(st.name, d.name);
    }
}

} // namespace

// True when the update computes rows from existing data, which can take long; applySchemaUpdate
// then gives SQLite more memory.
bool SchemaPlan::fills() const
{
    if (rebuildBalances)
        return true;
    return std::any_of(changes.cbegin(), changes.cend(), [](const SchemaChange &c) { return c.fills; });
}

QString shippedSchemaScript(Backend backend)
{
    initSchemaResource();
    QFile f(backend == Backend::PostgreSQL ? u":/schema/postgresql.sql"_s : u":/schema/sqlite.sql"_s);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::Other, u"无法读取数据库定义：%1"_s.arg(f.fileName()));
    return QString::fromUtf8(f.readAll());
}

// Works out what an update would do without changing the database's own objects. An empty script
// stands for the shipped one of this back end.
SchemaPlan planSchemaUpdate(Connection &c, const QString &script)
{
    SchemaPlan plan;
    const bool pg = c.backend() == Backend::PostgreSQL;
    QList<Statement> statements;
    const QString text = script.isEmpty() ? shippedSchemaScript(c.backend()) : script;
    for (const QString &t : scriptStatements(c.backend(), text))
        statements << classify(t);

    const Model shipped = shippedModel(c, text, statements);
    Model db = readModel(c.backend(), c.database());
    if (balancesDiffer(shipped, db)) {
        plan.rebuildBalances = true;
        forgetBalances(db);
    }

    // newTables is filled as the loop goes, so an insert counts only when its table was created
    // earlier in the script. functionsDone lets the first overload handle all of its name.
    QSet<QString> newTables, functionsDone;
    // Set when a drop may take along views that are not named in it, which happens on PostgreSQL
    // through CASCADE or the balance rebuild.
    bool viewsDropped = plan.rebuildBalances && pg;
    for (const Statement &st : std::as_const(statements)) {
        const QString k = key(st.name);
        switch (st.kind) {
        case Statement::Setting:
            plan.settings << st.text;
            break;
        case Statement::Table:
            if (!db.tables.contains(k)) {
                newTables.insert(k);
                plan.changes << SchemaChange{u"新建表 %1"_s.arg(st.name), {st.text}, {}, false};
            } else {
                compareColumns(plan, st, shipped.tables.value(k), db.tables.value(k));
            }
            break;
        case Statement::Insert:
            // Rows are written only into tables this plan creates. A table that already exists
            // keeps its data and is not given the initial rows again.
            if (newTables.contains(key(st.table))) {
                // Without VALUES the insert takes its rows from a query: "INSERT INTO t SELECT
                // ..." is a fill, "INSERT INTO t (a) VALUES (1)" is initial data.
                const bool fill = !st.text.contains(u" VALUES "_s, Qt::CaseInsensitive);
                const QString text = fill ? (isBalance(key(st.table)) ? u"根据已有单据计算库存余额（%1）"_s : u"根据已有数据填写表 %1"_s)
                                          : u"写入表 %1 的初始数据"_s;
                // Neighbouring initial rows of one table become a single change: three such
                // inserts in a row give one entry with three statements, and one step of progress.
                // Fills are never joined.
                SchemaChange *last = plan.changes.isEmpty() ? nullptr : &plan.changes.last();
                if (!fill && last && !last->fills && last->text == text.arg(st.table))
                    last->statements << st.text;
                else
                    plan.changes << SchemaChange{text.arg(st.table), {st.text}, {}, fill};
            }
            break;
        case Statement::Index:
            if (!db.indexes.contains(k)) {
                plan.changes << SchemaChange{u"新建索引 %1"_s.arg(st.name), {st.text}, {}, false};
            } else if (db.indexes.value(k) != shipped.indexes.value(k)) {
                // Drops are collected apart from the changes, because they are all run before the
                // first change.
                plan.drops << u"DROP INDEX IF EXISTS "_s + st.name;
                plan.changes << SchemaChange{u"重建索引 %1（定义已改变）"_s.arg(st.name), {st.text}, {}, false};
            }
            break;
        case Statement::Trigger:
            if (!db.triggers.contains(k)) {
                plan.changes << SchemaChange{u"新建触发器 %1"_s.arg(st.name), {st.text}, {}, false};
            } else if (db.triggers.value(k) != shipped.triggers.value(k)) {
                // PostgreSQL needs the table to drop a trigger. It is taken from the database's
                // model, since the old trigger may sit on another table than the new one.
                plan.drops << u"DROP TRIGGER IF EXISTS "_s + st.name + (pg ? u" ON "_s + db.triggerTable.value(k) : QString());
                plan.changes << SchemaChange{u"替换触发器 %1"_s.arg(st.name), {st.text}, {}, false};
            }
            break;
        case Statement::Function:
            // A missing function yields an empty text here and so differs from the shipped one as
            // well.
            if (!functionsDone.contains(k) && db.functions.value(k) != shipped.functions.value(k)) {
                // Replaced in place, so that the triggers that call it stay.
                QStringList all;
                for (const Statement &f : std::as_const(statements)) {
                    if (f.kind == Statement::Function && key(f.name) == k)
                        all << QString(f.text).replace(QRegularExpression(u"^CREATE\\s+FUNCTION"_s, QRegularExpression::CaseInsensitiveOption),
                                                       u"CREATE OR REPLACE FUNCTION"_s);
                }
                plan.changes << SchemaChange{(db.functions.contains(k) ? u"替换函数 %1"_s : u"新建函数 %1"_s).arg(st.name), all, {}, false};
            }
            functionsDone.insert(k);
            break;
        case Statement::View:
            if (!db.views.contains(k)) {
                // The key in the third place makes applySchemaUpdate ask first whether the view
                // exists and skip it if it does.
                plan.changes << SchemaChange{u"新建视图 %1"_s.arg(st.name), {st.text}, k, false};
            } else if (db.views.value(k) != shipped.views.value(k)) {
                // PostgreSQL refuses to drop a view that others build on unless CASCADE is given;
                // the views lost that way are created again by their own entries further on.
                // SQLite lets dependent views stand.
                plan.drops << u"DROP VIEW IF EXISTS "_s + st.name + (pg ? u" CASCADE"_s : QString());
                plan.changes << SchemaChange{u"替换视图 %1"_s.arg(st.name), {st.text}, k, false};
                viewsDropped = viewsDropped || pg;
            } else {
                // Made again if a dropped view took it along.
                plan.changes << SchemaChange{u"重建视图 %1"_s.arg(st.name), {st.text}, k, false};
            }
            break;
        case Statement::Other:
            break;
        }
    }
    // Views left as they are unless a drop took them along.
    if (!viewsDropped) {
        // Drops the entries of unchanged views; new and replaced ones stay. Left in, they would
        // show pending changes on a database that is already up to date.
        plan.changes.removeIf([&](const SchemaChange &ch) { return !ch.viewIfMissing.isEmpty() && db.views.contains(ch.viewIfMissing)
                                                                && db.views.value(ch.viewIfMissing) == shipped.views.value(ch.viewIfMissing); });
    }

    // Notes objects the script does not have, under the name the database uses; they are reported
    // and left in place.
    const auto unknown = [&](const QMap<QString, QString> &objects, const QMap<QString, QString> &known, const QString &what) {
        for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
            if (!known.contains(it.key()))
                plan.kept << u"数据库中的%1 %2 数据库定义中已没有"_s.arg(what, db.names.value(it.key()));
        }
    };
    for (auto it = db.tables.cbegin(); it != db.tables.cend(); ++it) {
        if (!shipped.tables.contains(it.key()))
            plan.kept << u"数据库中的表 %1 数据库定义中已没有"_s.arg(db.names.value(it.key()));
    }
    unknown(db.indexes, shipped.indexes, u"索引"_s);
    unknown(db.views, shipped.views, u"视图"_s);
    unknown(db.triggers, shipped.triggers, u"触发器"_s);
    unknown(db.functions, shipped.functions, u"函数"_s);
    // Settings only serve the other statements, so they alone are no reason for an update.
    if (plan.empty())
        plan.settings.clear();
    return plan;
}

namespace {

// Takes the lower-case key. PostgreSQL stores unquoted names in lower case, so relname compares
// directly; SQLite keeps the spelling, hence lower(name).
bool viewExists(Connection &c, const QString &k)
{
    return c.backend() == Backend::PostgreSQL
               ? c.scalar(u"select 1 from pg_class where relkind = 'v' and relname = :n and relnamespace = current_schema()::regnamespace"_s,
                          {{u"n"_s, k}}).isValid()
               : c.scalar(u"select 1 from sqlite_master where type = 'view' and lower(name) = :n"_s, {{u"n"_s, k}}).isValid();
}

} // namespace

// Order matters: settings, old balances, drops, then the changes in script order. Returns the
// texts of what was carried out. If anything throws, also the progress callback within the
// transaction, nothing is committed and the exception reaches the caller.
QStringList applySchemaUpdate(Connection &c, const SchemaPlan &plan, const SchemaProgress &progress)
{
    QStringList did;
    if (plan.empty())
        return did;
    const int total = int(plan.changes.size()) + (plan.rebuildBalances ? 1 : 0) + (plan.drops.isEmpty() ? 0 : 1);
    int done = 0;
    // Reports before it counts, so the callback gets the number of steps finished so far. Four
    // changes and some drops make a total of 5: the calls run from 0 to 4, and a last one gives 5
    // of 5 with an empty text.
    const auto step = [&](const QString &text) {
        if (progress)
            progress(done, total, text);
        ++done;
    };
    // The balance fill sorts every line by its item and writes the balances in one transaction:
    // with the sorts in memory and a page cache that holds what it writes, a million lines take
    // seconds instead of a minute of spilling pages.
    const bool lite = c.backend() == Backend::SQLite && plan.fills();
    QString cacheSize, tempStore;
    if (lite) {
        // Both values belong to the connection and outlive the transaction, so they are remembered
        // and put back afterwards.
        cacheSize = c.scalar(u"PRAGMA cache_size"_s).toString();
        tempStore = c.scalar(u"PRAGMA temp_store"_s).toString();
        c.execRaw(u"PRAGMA cache_size = -65536"_s);
        c.execRaw(u"PRAGMA temp_store = MEMORY"_s);
    }
    const auto restore = [&] {
        if (!lite)
            return;
        c.execRaw(u"PRAGMA cache_size = "_s + QString::number(cacheSize.toInt()));
        c.execRaw(u"PRAGMA temp_store = "_s + QString::number(tempStore.toInt()));
    };
    try {
        Transaction t(c, u"更新数据库结构"_s);
        for (const QString &s : plan.settings)
            c.execRaw(s);
        if (plan.rebuildBalances) {
            step(u"删除旧形式的库存余额"_s);
            dropStockBalances(c);
            did << u"删除旧形式的库存余额，按已有单据重新计算"_s;
        }
        if (!plan.drops.isEmpty()) {
            step(u"删除要替换的视图、触发器和索引"_s);
            for (const QString &d : plan.drops)
                c.execRaw(d);
        }
        for (const SchemaChange &change : plan.changes) {
            // A view that is skipped still counts as a step, so that progress reaches the total,
            // but it is left out of the returned list.
            step(change.text);
            if (!change.viewIfMissing.isEmpty() && viewExists(c, change.viewIfMissing))
                continue;
            for (const QString &s : change.statements)
                c.execRaw(s);
            did << change.text;
        }
        if (progress)
            progress(total, total, QString());
        t.commit();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return did;
}

bool isPrivilegeError(const DbError &e)
{
    // insufficient_privilege; SQLite: a read-only file or folder
    return e.nativeCode() == u"42501" || e.nativeCode() == u"8" || e.text().contains(u"readonly"_s, Qt::CaseInsensitive);
}

} // namespace mv
