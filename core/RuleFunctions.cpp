/*
 * Supplies the program's rules with GUID keys, money rounding and the next integer for a column.
 * Doubles are rounded through their decimal text and integer arithmetic rather than by binary
 * scaling, and the next integer comes from the first row of a query that the connection's own
 * clause puts in order. None of these functions keeps state between calls.
 */
#include "RuleFunctions.h"

#include "platform/db/DataSet.h"

#include <QUuid>
#include <climits>
#include <cmath>

using namespace Qt::StringLiterals;

QString NewGuidString()
{
    const QUuid id = QUuid::createUuid();
    if (id.isNull())
        return {};
    return id.toString(QUuid::WithoutBraces).toUpper();
}

double RoundDecimals(double value, int digits)
{
    if (!std::isfinite(value))
        return value;
    if (value == 0)
        return 0.0;
    const int places = qMax(0, digits);
    // |value| = mantissa * 10^exponent with a mantissa of 15 decimal digits.
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const qsizetype at = e.indexOf(u'e');
    QString mantissaText = e.left(at);
    mantissaText.remove(u'.');
    const qint64 mantissa = mantissaText.toLongLong();
    const int exponent = e.mid(at + 1).toInt() - 14;

    QString magnitude;
    // 2.345 at 2 places has mantissa 234500000000000 and exponent -14, so drop is 12. Dividing by
    // 10^12 keeps 234, the remainder is exactly half a unit and rounds up, and the result is read
    // back from "235e-2".
    const int drop = -places - exponent; // decimal digits of the mantissa beyond the kept places
    if (drop <= 0) {
        magnitude = QString::number(mantissa) + u'e' + QString::number(exponent);
    } else if (drop > 15) {
        // Here the value is below a tenth of the last kept place and cannot round up: 0.05 at 0
        // places has drop 16, while 0.5 has drop 15 and becomes 1.
        return 0.0;
    } else {
        qint64 unit = 1;
        for (int i = 0; i < drop; ++i)
            unit *= 10;
        qint64 kept = mantissa / unit;
        if ((mantissa % unit) * 2 >= unit)
            ++kept;
        // The early return keeps a small negative value from coming out as -0.0.
        if (kept == 0)
            return 0.0;
        magnitude = QString::number(kept) + u'e' + QString::number(-places);
    }
    const double result = magnitude.toDouble();
    return value < 0 ? -result : result;
}

mv::Decimal RoundDecimals(const mv::Decimal &value, int digits)
{
    return value.rounded(qBound(0, digits, mv::Decimal::Scale));
}

int NextFieldValueWhere(mv::DataSet &query, const QString &field, const QString &table, const QString &condition)
{
    QString sql = u"select "_s + field + u" from "_s + table;
    if (!condition.isEmpty())
        sql += u" WHERE "_s + condition;
    sql += query.connection().latestRowBy(field);
    query.close();
    query.setSql(sql);
    query.open();
    if (query.isEmpty())
        return 1;

    const QVariant top = query.value(0);
    // Stays false for a null top value, which therefore ends in the throw below; INT_MAX is
    // refused too, because one is still to be added.
    bool ok = false;
    const qlonglong highest = top.isNull() ? 0 : top.toLongLong(&ok);
    if (!ok || highest >= INT_MAX || highest < INT_MIN)
        throw mv::DbError(mv::DbError::Kind::Other,
                          u"%1.%2的最大值“%3”不能转换为整数"_s.arg(table, field, top.isNull() ? u"Null"_s : top.toString()));
    return int(highest + 1);
}

int NextFieldValueWhere(const QString &field, const QString &table, const QString &condition)
{
    mv::DataSet query(mv::ConnectMain());
    return NextFieldValueWhere(query, field, table, condition);
}
