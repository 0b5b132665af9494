// balancegen: writes a complete schema script from its hand-written source, with the stock
// balance section (tables, triggers, fill and views) made from balancetable.h in the source's
// dialect in place of the marker line.
//
//   balancegen sqlite|postgresql <source.in.sql> <out.sql>
//
// The output is written beside its place and renamed onto it, so no half-written script is
// ever read by the build steps that follow.

#include "balancetable.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace balances;

namespace {

const std::string Marker = "--@ stock balances";

enum class Dialect { SQLite, PostgreSQL };

std::string join(const std::vector<std::string> &parts, const std::string &separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? separator : "") + parts[i];
    return out;
}

template <typename T>
const T &find(const std::vector<T> &rows, const std::string &name, std::string T::*key)
{
    for (const T &row : rows)
        if (row.*key == name)
            return row;
    throw std::runtime_error("balancetable.h names no " + name);
}

const Balance &balance(const std::string &table) { return find(balanceTables, table, &Balance::table); }
const Measure &measure(const std::string &column) { return find(measures, column, &Measure::column); }
const Catalogue &catalogue(const std::string &key) { return find(catalogues, key, &Catalogue::key); }

std::vector<std::string> keys(const Balance &b)
{
    std::vector<std::string> k{b.item, b.party};
    if (b.factoryNumber)
        k.push_back("FactoryNumber");
    return k;
}

// Each key of `b` as `pattern` makes it, with % standing for the key.
std::vector<std::string> eachKey(const Balance &b, const std::string &pattern)
{
    std::vector<std::string> out;
    for (const std::string &k : keys(b)) {
        std::string s = pattern;
        for (std::size_t at = s.find('%'); at != std::string::npos; at = s.find('%', at + k.size()))
            s.replace(at, 1, k);
        out.push_back(s);
    }
    return out;
}

// On SQLite a balance keeps each measure as whole units and millionths, two integer columns.
std::vector<std::string> storedColumns(Dialect d, const std::vector<std::string> &of)
{
    std::vector<std::string> out;
    for (const std::string &m : of) {
        out.push_back(m);
        if (d == Dialect::SQLite)
            out.push_back(m + "Micro");
    }
    return out;
}

std::vector<std::string> storedColumns(Dialect d, const Balance &b) { return storedColumns(d, b.measures); }

// SQLite: the whole units and the millionths of a stored decimal, as exact integers. Text with no
// exponent is split at its point (rounding half away from zero at the sixth decimal); an integer
// is whole; anything else goes through a double.
std::string sqliteUnits(const std::string &x)
{
    return "(CASE WHEN typeof(" + x + ") = 'integer' THEN " + x + " WHEN typeof(" + x + ") = 'text' AND instr(lower(" +
           x + "), 'e') = 0 THEN CAST(" + x + " AS INTEGER) ELSE CAST(CAST(" + x + " AS REAL) AS INTEGER) END)";
}

std::string sqliteMicros(const std::string &x)
{
    const std::string fraction = "substr(" + x + ", instr(" + x + ", '.') + 1)";
    return "(CASE WHEN typeof(" + x + ") = 'integer' THEN 0 WHEN typeof(" + x + ") = 'text' AND instr(lower(" + x +
           "), 'e') = 0 THEN CASE WHEN instr(" + x + ", '.') = 0 THEN 0 ELSE (CASE WHEN substr(ltrim(" + x +
           "), 1, 1) = '-' THEN -1 ELSE 1 END) * (CAST(substr(" + fraction + " || '000000', 1, 6) AS INTEGER) + (substr(" +
           fraction + " || '0000000', 7, 1) >= '5')) END ELSE CAST(ROUND((CAST(" + x + " AS REAL) - CAST(CAST(" + x +
           " AS REAL) AS INTEGER)) * 1000000) AS INTEGER) END)";
}

// How a line kind fills a balance's measure: the line's column when the kind adds to it.
const Amount *amountFor(const LineKind &k, const std::string &m)
{
    for (const Amount &a : k.amounts)
        if (a.measure == m)
            return &a;
    return nullptr;
}

enum class Form { Signed, Summed };

// The measures of one line (Signed: negated for a line taken away) or of a group of lines (Summed).
std::string measureColumns(Dialect d, const LineKind &k, const Balance &b, const std::string &line, bool negate, Form form)
{
    std::string out;
    for (const std::string &m : b.measures) {
        const Amount *a = amountFor(k, m);
        if (!a) {
            out += ", 0 AS " + m + (d == Dialect::SQLite ? ", 0 AS " + m + "Micro" : "");
            continue;
        }
        const std::string value = "COALESCE(" + line + "." + a->column + ", 0)";
        const auto term = [&](const std::string &e) {
            return form == Form::Summed ? "SUM(" + e + ")" : (negate ? "-" : "") + e;
        };
        if (d == Dialect::SQLite)
            out += ", " + term(sqliteUnits(value)) + " AS " + m + ", " + term(sqliteMicros(value)) + " AS " + m + "Micro";
        else
            out += ", " + term(value) + " AS " + m;
    }
    return out;
}

// One line as the rows of `b` it moves: `line` names the line's row (NEW, OLD or l), `header`
// the header's (h, NEW or OLD), and `from` the rest of the statement.
std::string lineRow(Dialect d, const LineKind &k, const Balance &b, const std::string &line, const std::string &header,
                    bool taken, const std::string &from)
{
    std::string s = "SELECT " + line + "." + k.item + " AS " + b.item + ", " + header + "." + b.party + " AS " + b.party + ", ";
    if (b.factoryNumber)
        s += "COALESCE(" + line + ".FactoryNumber, '') AS FactoryNumber, ";
    s += std::string(taken ? "-1" : "1") + " AS LineCount" + measureColumns(d, k, b, line, taken, Form::Signed);
    return s + from;
}

// The rows of a line trigger: the line's row against its header.
std::string lineTriggerRow(Dialect d, const LineKind &k, const Balance &b, const std::string &row)
{
    std::string from = " FROM " + k.header + " h WHERE h." + k.headerKey + " = " + row + "." + k.headerKey;
    if (d == Dialect::PostgreSQL)
        from += row == "OLD" ? " AND TG_OP <> 'INSERT'" : " AND TG_OP <> 'DELETE'";
    return lineRow(d, k, b, row, "h", row == "OLD", from);
}

// The rows of a header trigger: every line of the header's row.
std::string headerTriggerRow(Dialect d, const LineKind &k, const Balance &b, const std::string &row)
{
    return lineRow(d, k, b, "l", row, row == "OLD",
                   " FROM " + k.lines + " l WHERE l." + k.headerKey + " = " + row + "." + k.headerKey);
}

// SQLite: adds rows to `b`, making the missing ones first (an insert-or-update that matches
// null keys as the same key, which UPSERT does not).
std::string sqliteMove(const Balance &b, const std::string &added, const std::vector<std::string> &rows)
{
    std::string s;
    if (!added.empty()) {
        s += "  INSERT INTO " + b.table + " (" + join(keys(b), ", ") + ")\n";
        s += "   SELECT DISTINCT " + join(eachKey(b, "d.%"), ", ") + " FROM (\n";
        s += "     " + added + "\n";
        s += "   ) d\n";
        s += "   WHERE NOT EXISTS (SELECT 1 FROM " + b.table + " b WHERE " + join(eachKey(b, "b.% IS d.%"), " AND ") +
             ");\n";
    }
    std::vector<std::string> sets{"LineCount = LineCount + d.d_LineCount"};
    std::vector<std::string> sums{"SUM(LineCount) AS d_LineCount"};
    for (const std::string &c : storedColumns(Dialect::SQLite, b)) {
        sets.push_back(c + " = " + c + " + d.d_" + c);
        sums.push_back("SUM(" + c + ") AS d_" + c);
    }
    s += "  UPDATE " + b.table + " SET " + join(sets, ", ") + "\n";
    s += "   FROM (SELECT " + join(eachKey(b, "% AS d_%"), ", ") + ", " + join(sums, ", ") + " FROM (\n";
    s += "     " + join(rows, "\n     UNION ALL\n     ") + "\n";
    s += "   ) GROUP BY " + join(keys(b), ", ") + ") d\n";
    s += "   WHERE " + join(eachKey(b, b.table + ".% IS d.d_%"), " AND ") + ";\n";
    return s;
}

// PostgreSQL: adds rows to `b` in one upsert, in key order so that concurrent writers lock
// balance rows in the same order.
std::string postgresMove(const Balance &b, const std::vector<std::string> &rows, const std::string &indent)
{
    std::vector<std::string> sums{"SUM(d.LineCount)"};
    std::vector<std::string> sets{"LineCount = b.LineCount + EXCLUDED.LineCount"};
    for (const std::string &m : b.measures) {
        sums.push_back("SUM(d." + m + ")");
        sets.push_back(m + " = b." + m + " + EXCLUDED." + m);
    }
    const std::string d = join(eachKey(b, "d.%"), ", ");
    std::string s;
    s += indent + "INSERT INTO " + b.table + " AS b (" + join(keys(b), ", ") + ", LineCount, " + join(b.measures, ", ") +
         ")\n";
    s += indent + "SELECT " + d + ", " + join(sums, ", ") + " FROM (\n";
    s += indent + "  " + join(rows, "\n" + indent + "  UNION ALL\n" + indent + "  ") + "\n";
    s += indent + ") d GROUP BY " + d + " ORDER BY " + d + "\n";
    s += indent + "ON CONFLICT (" + join(keys(b), ", ") + ") DO UPDATE SET " + join(sets, ", ") + ";\n";
    return s;
}

// The columns whose change moves a line's balances.
std::string lineColumns(const LineKind &k)
{
    std::vector<std::string> c{k.item};
    for (const Amount &a : k.amounts)
        c.push_back(a.column);
    if (k.factoryNumber)
        c.push_back("FactoryNumber");
    c.push_back(k.headerKey);
    return join(c, ", ");
}

std::vector<const Balance *> balancesBy(const LineKind &k, const std::string &party)
{
    std::vector<const Balance *> out;
    for (const std::string &t : k.balances)
        if (party.empty() || balance(t).party == party)
            out.push_back(&balance(t));
    return out;
}

// SQLite checks no declared precision: a quantity or amount past the 14 whole digits of the
// lines' decimal(20,6) is refused here, as the server refuses it.
std::string sqliteRangeCheck(const LineKind &k)
{
    std::vector<std::string> tests;
    for (const Amount &a : k.amounts)
        tests.push_back("abs(" + sqliteUnits("NEW." + a.column) + ") >= 100000000000000");
    return "  SELECT RAISE(ABORT, '数值超出数据库的范围：数量和金额最大为 99999999999999.999999') WHERE " +
           join(tests, " OR ") + ";\n";
}

std::string sqliteTriggers(const LineKind &k)
{
    std::string s;
    const auto lineTrigger = [&](const std::string &event, const std::string &when) {
        s += "CREATE TRIGGER bal_" + k.lines + "_" + event + " AFTER " + when + " ON " + k.lines + "\nBEGIN\n";
        if (event != "delete")
            s += sqliteRangeCheck(k);
        for (const Balance *b : balancesBy(k, "")) {
            const std::string added = event == "delete" ? "" : lineTriggerRow(Dialect::SQLite, k, *b, "NEW");
            std::vector<std::string> rows;
            if (event != "insert")
                rows.push_back(lineTriggerRow(Dialect::SQLite, k, *b, "OLD"));
            if (event != "delete")
                rows.push_back(added);
            s += sqliteMove(*b, added, rows);
        }
        s += "END;\n";
    };
    lineTrigger("insert", "INSERT");
    lineTrigger("delete", "DELETE");
    lineTrigger("update", "UPDATE OF " + lineColumns(k));
    for (const std::string &p : k.parties) {
        s += "CREATE TRIGGER bal_" + k.header + "_" + p + " AFTER UPDATE OF " + p + ", " + k.headerKey + " ON " + k.header +
             "\n";
        s += "WHEN OLD." + p + " IS NOT NEW." + p + " OR OLD." + k.headerKey + " IS NOT NEW." + k.headerKey + "\nBEGIN\n";
        for (const Balance *b : balancesBy(k, p)) {
            const std::string added = headerTriggerRow(Dialect::SQLite, k, *b, "NEW");
            s += sqliteMove(*b, added, {headerTriggerRow(Dialect::SQLite, k, *b, "OLD"), added});
        }
        s += "END;\n";
    }
    return s;
}

std::string postgresTriggers(const LineKind &k)
{
    const auto function = [](const std::string &name, const std::string &body) {
        return "CREATE FUNCTION " + name + "() RETURNS trigger LANGUAGE plpgsql AS $$\nBEGIN\n" + body +
               "  RETURN NULL;\nEND\n$$;\n";
    };
    std::string s;
    std::string body;
    for (const Balance *b : balancesBy(k, ""))
        body += postgresMove(*b,
                             {lineTriggerRow(Dialect::PostgreSQL, k, *b, "OLD"),
                              lineTriggerRow(Dialect::PostgreSQL, k, *b, "NEW")},
                             "  ");
    s += function("bal_" + k.lines, body);
    s += "CREATE TRIGGER bal_" + k.lines + " AFTER INSERT OR DELETE OR UPDATE OF " + lineColumns(k) + " ON " + k.lines +
         "\n  FOR EACH ROW EXECUTE FUNCTION bal_" + k.lines + "();\n";
    body.clear();
    for (const std::string &p : k.parties) {
        body += "  IF OLD." + p + " IS DISTINCT FROM NEW." + p + " OR OLD." + k.headerKey + " IS DISTINCT FROM NEW." +
                k.headerKey + " THEN\n";
        for (const Balance *b : balancesBy(k, p))
            body += postgresMove(*b,
                                 {headerTriggerRow(Dialect::PostgreSQL, k, *b, "OLD"),
                                  headerTriggerRow(Dialect::PostgreSQL, k, *b, "NEW")},
                                 "    ");
        body += "  END IF;\n";
    }
    s += function("bal_" + k.header, body);
    s += "CREATE TRIGGER bal_" + k.header + " AFTER UPDATE OF " + join(k.parties, ", ") + ", " + k.headerKey + " ON " +
         k.header + "\n  FOR EACH ROW EXECUTE FUNCTION bal_" + k.header + "();\n";
    return s;
}

std::string table(Dialect d, const Balance &b)
{
    const bool lite = d == Dialect::SQLite;
    std::string s = "-- " + b.comment + "\nCREATE TABLE " + b.table + " (\n";
    s += "  " + b.item + (lite ? " TEXT" : " varchar(50)") + ",\n";
    s += "  " + b.party + (lite ? " TEXT" : " varchar(50)") + ",\n";
    if (b.factoryNumber)
        s += std::string("  FactoryNumber ") + (lite ? "TEXT" : "varchar(100)") + " NOT NULL DEFAULT '',\n";
    s += std::string("  LineCount ") + (lite ? "INTEGER" : "integer") + " NOT NULL DEFAULT 0,\n";
    std::vector<std::string> integers;
    for (const std::string &c : storedColumns(d, b)) {
        s += "  " + c + (lite ? " INTEGER" : " numeric(32,6)") + " NOT NULL DEFAULT 0,\n";
        integers.push_back("typeof(" + c + ") = 'integer'");
    }
    // SQLite turns an integer sum that passes 64 bits into a double: refused, never kept inexact.
    if (lite)
        s += "  CONSTRAINT \"库存合计超出 SQLite 能精确合计的范围（整数部分最大 9223372036854775807）\" CHECK (" +
             join(integers, " AND ") + "),\n";
    s += std::string("  UNIQUE ") + (lite ? "" : "NULLS NOT DISTINCT ") + "(" + join(keys(b), ", ") + ")\n);\n";
    s += "CREATE INDEX ix_" + b.table + "_" + b.party + " ON " + b.table + " (" + b.party + ");\n";
    return s;
}

// The balances from the lines already stored; one that totals another balance, from that one.
std::string fill(Dialect d, const Balance &b)
{
    const std::vector<std::string> columns = storedColumns(d, b);
    const std::string head = "INSERT INTO " + b.table + " (" + join(keys(b), ", ") + ", LineCount, " + join(columns, ", ") +
                             ")\nSELECT ";
    if (!b.totalOf.empty()) {
        std::vector<std::string> sums{"SUM(LineCount)"};
        for (const std::string &c : columns)
            sums.push_back("SUM(" + c + ")");
        return head + join(keys(b), ", ") + ", " + join(sums, ", ") + " FROM " + b.totalOf + " GROUP BY " +
               join(keys(b), ", ") + ";\n";
    }
    std::vector<std::string> sums{"SUM(m.LineCount)"};
    for (const std::string &c : columns)
        sums.push_back("SUM(m." + c + ")");
    std::vector<std::string> parts;
    for (const LineKind &k : lineKinds) {
        if (std::find(k.balances.begin(), k.balances.end(), b.table) == k.balances.end())
            continue;
        std::string p = "  SELECT l." + k.item + " AS " + b.item + ", h." + b.party + " AS " + b.party + ", ";
        std::string group = "l." + k.item + ", h." + b.party;
        if (b.factoryNumber) {
            p += "COALESCE(l.FactoryNumber, '') AS FactoryNumber, ";
            group += ", COALESCE(l.FactoryNumber, '')";
        }
        p += "COUNT(*) AS LineCount" + measureColumns(d, k, b, "l", false, Form::Summed) + "\n";
        p += "  FROM " + k.header + " h JOIN " + k.lines + " l ON l." + k.headerKey + " = h." + k.headerKey + "\n";
        p += "  GROUP BY " + group + "\n";
        parts.push_back(p);
    }
    return head + join(eachKey(b, "m.%"), ", ") + ", " + join(sums, ", ") + " FROM (\n" + join(parts, "  UNION ALL\n") +
           ") m GROUP BY " + join(eachKey(b, "m.%"), ", ") + ";\n";
}

// The stock on hand over the measures that make it, of `row` (with `suffix` on each column).
std::string onHand(const Balance &b, const std::string &row, const std::string &suffix)
{
    std::string s;
    for (const std::string &m : b.measures) {
        const int sign = measure(m).onHandSign;
        if (sign == 0)
            continue;
        s += s.empty() ? (sign < 0 ? "-" : "") : (sign < 0 ? " - " : " + ");
        s += row + "." + m + suffix;
    }
    return s;
}

std::string columnAlias(const ViewColumn &c) { return c.alias.empty() ? c.column : c.alias; }

// The column beside a figure that holds its exact text where the figure's number cannot.
const std::string ExactSuffix = "_Exact";

// SQLite: a figure from its whole units and millionths (each a sum that may carry the other's
// sign), as a number, so that it sorts and compares as one at every size; beside it its exact
// text where the program's reading of that number would not give the figure exactly (from 1e9
// with millionths, or whole from 1e15), else null. Only that rare branch splits the figure into
// units and millionths of one sign.
std::vector<std::string> sqliteFigure(const std::string &units, const std::string &micros, const std::string &alias)
{
    const std::string U = "(" + units + ")", M = "(" + micros + ")";
    const std::string number = U + " + " + M + " / 1000000.0";
    const std::string u0 = "(" + U + " + " + M + " / 1000000)", r0 = "(" + M + " % 1000000)";
    const std::string carry = "((" + u0 + " > 0 AND " + r0 + " < 0) - (" + u0 + " < 0 AND " + r0 + " > 0))";
    const std::string u = "(" + u0 + " - " + carry + ")", r = "(" + r0 + " + 1000000 * " + carry + ")";
    const std::string exact = "CASE WHEN " + u + " < 0 OR " + r + " < 0 THEN '-' ELSE '' END || abs(" + u +
                              ") || rtrim(rtrim(printf('.%06d', abs(" + r + ")), '0'), '.')";
    return {number + " AS " + alias,
            "CASE WHEN abs(" + number + ") >= 1000000000 AND (" + r0 + " <> 0 OR abs(" + number +
                ") >= 1000000000000000) THEN " + exact + " END AS " + alias + ExactSuffix};
}

std::string viewSelect(const std::vector<std::string> &columns)
{
    return "SELECT " + join(columns, ",\n       ") + "\n";
}

std::string joins(const Balance &b, bool withParty)
{
    const Catalogue &item = catalogue(b.item);
    std::string s = "LEFT JOIN " + item.table + " " + item.alias + " ON " + item.alias + "." + b.item + " = s." + b.item;
    if (withParty) {
        const Catalogue &party = catalogue(b.party);
        s += "\nLEFT JOIN " + party.table + " " + party.alias + " ON " + party.alias + "." + b.party + " = s." + b.party;
    }
    return s;
}

std::string sqliteView(const View &v)
{
    const Balance &b = balance(v.balance);
    std::vector<std::string> columns;
    for (const ViewColumn &c : v.columns) {
        if (c.from != "=") {
            columns.push_back(c.from + "." + c.column + " AS " + columnAlias(c));
            continue;
        }
        const std::string units = c.column == OnHand ? onHand(b, "s", "") : "s." + c.column;
        const std::string micros = c.column == OnHand ? onHand(b, "s", "Micro") : "s." + c.column + "Micro";
        for (const std::string &f : sqliteFigure(units, micros, c.alias))
            columns.push_back(f);
    }
    std::string source = b.table + " s";
    std::string where = "\nWHERE s.LineCount > 0";
    if (!v.totals.empty()) {
        // The totals of the measures the figures read, item by item.
        const auto read = [&](const std::string &m) {
            return std::any_of(v.columns.begin(), v.columns.end(), [&](const ViewColumn &c) {
                return c.from == "=" && (c.column == m || (c.column == OnHand && measure(m).onHandSign != 0));
            });
        };
        std::vector<std::string> sums;
        for (const std::string &m : b.measures)
            if (read(m))
                for (const std::string &c : storedColumns(Dialect::SQLite, std::vector<std::string>{m}))
                    sums.push_back("SUM(b." + c + ") AS " + c);
        source = "(SELECT b." + b.item + " AS " + b.item + ", " + join(sums, ", ") + " FROM " + b.table +
                 " b WHERE b.LineCount > 0 GROUP BY b." + b.item + ") s";
        where.clear();
    }
    return "-- " + v.comment + "\nCREATE VIEW " + v.name + " AS\n" + viewSelect(columns) + "FROM " + source + "\n" +
           joins(b, v.totals.empty()) + where + ";\n";
}

std::string postgresView(const View &v)
{
    const Balance &b = balance(v.balance);
    std::vector<std::string> columns;
    for (const ViewColumn &c : v.columns) {
        const std::string alias = columnAlias(c);
        if (!v.totals.empty())
            columns.push_back(c.from == "s"   ? "v." + c.column + " AS " + alias
                              : c.from == "=" ? "CAST(SUM(v." + alias + ") AS numeric(32,6)) AS " + alias
                                              : "MIN(v." + alias + ") AS " + alias);
        else if (c.from == "=")
            columns.push_back("CAST(" + (c.column == OnHand ? onHand(b, "s", "") : "s." + c.column) +
                              " AS numeric(32,6)) AS " + alias);
        else
            columns.push_back(c.from + "." + c.column + " AS " + alias);
        // The same columns as on SQLite; numeric is exact, so nothing stands beside it.
        if (c.from == "=")
            columns.push_back("CAST(NULL AS numeric(32,6)) AS " + alias + ExactSuffix);
    }
    std::string s = "-- " + v.comment + "\nCREATE VIEW " + v.name + " AS\n" + viewSelect(columns);
    if (!v.totals.empty())
        return s + "FROM " + v.totals + " v\nGROUP BY v." + b.item + ";\n";
    return s + "FROM " + b.table + " s\n" + joins(b, true) + "\nWHERE s.LineCount > 0;\n";
}

std::string section(Dialect d)
{
    const bool lite = d == Dialect::SQLite;
    std::string s = "-- Stock balances: begin\n"
                    "-- The stock and delivery views read balance rows that triggers keep in step with every\n"
                    "-- insert, update and delete of the voucher lines and with every change of a header's\n"
                    "-- warehouse, party or key; a row whose lines are all gone stays with LineCount 0 and is\n";
    if (lite)
        s += "-- not shown. Quantities are kept exactly as whole units and millionths, each an integer (the\n"
             "-- millionths of the lines are summed apart, so no sum passes 64 bits before ~9.2e18 units);\n"
             "-- the views give each figure as a number, so that it sorts and compares as one, and beside it\n"
             "-- (<figure>_Exact) its exact text where a double could not give it, else null.\n";
    else
        s += "-- not shown.\n";
    s += "-- This section also brings a database made before the balances up to date (the program runs\n"
         "-- it in one transaction when it opens such a database): it replaces the views and fills the\n"
         "-- balances from the lines already there. A line always has its header (a declared reference),\n"
         "-- so a header is inserted before its lines and deleted after them and moves nothing itself.\n";
    if (!lite)
        s += "-- The fill groups every line: in memory, for this transaction only.\n"
             "SET LOCAL work_mem = '256MB';\n";
    // Views that total others go first, before the views they read.
    for (int totals = 1; totals >= 0; --totals)
        for (const View &v : views)
            if (v.totals.empty() != bool(totals))
                s += "DROP VIEW IF EXISTS " + v.name + ";\n";
    s += "\n";
    for (const Balance &b : balanceTables)
        s += table(d, b);
    s += "\n";
    for (const LineKind &k : lineKinds)
        s += lite ? sqliteTriggers(k) : postgresTriggers(k);
    s += "\n";
    for (const Balance &b : balanceTables)
        s += fill(d, b);
    for (const View &v : views)
        s += "\n" + (lite ? sqliteView(v) : postgresView(v));
    if (!lite) {
        s += "\n-- Voucher numbers by prefix (\"like 'RK-2024-03-%'\") whatever the collation of the database.\n";
        for (const LineKind &k : lineKinds) {
            const std::string index = "ix_" + k.header + "_" + k.number;
            s += "DROP INDEX IF EXISTS " + index + ";\n";
            s += "CREATE INDEX " + index + " ON " + k.header + " (" + k.number + " varchar_pattern_ops);\n";
        }
    }
    return s + "-- Stock balances: end\n";
}

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where the first line at or after `from` that begins with the marker begins.
std::size_t markerLine(const std::string &text, std::size_t from)
{
    for (std::size_t line = from; line < text.size();) {
        if (text.compare(line, Marker.size(), Marker) == 0)
            return line;
        const std::size_t end = text.find('\n', line);
        line = end == std::string::npos ? text.size() : end + 1;
    }
    return std::string::npos;
}

// The source with the section in place of its one marker line.
std::string expand(const std::string &source, Dialect d)
{
    const std::size_t at = markerLine(source, 0);
    if (at == std::string::npos)
        throw std::runtime_error("no marker line \"" + Marker + "\"");
    const std::size_t end = source.find('\n', at);
    const std::size_t rest = end == std::string::npos ? source.size() : end + 1;
    if (markerLine(source, rest) != std::string::npos)
        throw std::runtime_error("the marker \"" + Marker + "\" stands more than once");
    return source.substr(0, at) + section(d) + source.substr(rest);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4 || (std::string(argv[1]) != "sqlite" && std::string(argv[1]) != "postgresql")) {
        std::cerr << "usage: balancegen sqlite|postgresql <source.in.sql> <out.sql>\n";
        return 2;
    }
    const Dialect dialect = std::string(argv[1]) == "sqlite" ? Dialect::SQLite : Dialect::PostgreSQL;
    const fs::path out = argv[3];
    const fs::path temporary = out.string() + ".part";
    try {
        const std::string text = expand(readFile(argv[2]), dialect);
        if (out.has_parent_path())
            fs::create_directories(out.parent_path());
        {
            std::ofstream o(temporary, std::ios::binary | std::ios::trunc);
            o << text;
            o.close();
            if (!o)
                throw std::runtime_error("cannot write " + temporary.string());
        }
        fs::rename(temporary, out);
    } catch (const std::exception &e) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        std::cerr << "balancegen: " << argv[2] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
