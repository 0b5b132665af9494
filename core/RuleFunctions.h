#pragma once

#include "platform/db/Decimal.h"

#include <QString>

namespace mv {
class DataSet;
} // namespace mv

// What the rules of the program (vouchers, accounts, registers) share with its windows and
// that knows no widget: the signed-in operator, new keys, integer values drawn as the highest
// in use plus one, and money rounding.

// The signed-in user.
struct TCaoZuoYuanInfo {
    QString ZhangHao;
};

inline TCaoZuoYuanInfo CurrentOperator;

// A new key: upper-case GUID without braces, 36 characters.
QString NewGuidString();

// Rounds half away from zero at `digits` places (0 for digits <= 0), exactly on the decimal
// digits of the value taken at 15 significant digits: 2.345 -> 2.35, 2.3449 -> 2.34.
double RoundDecimals(double value, int digits);
mv::Decimal RoundDecimals(const mv::Decimal &value, int digits);

// Highest value of an integer column plus one (1 for no rows) on the rows satisfying `condition`
// (all rows when it is empty), with the caller's query, which is left open. `field` and `table`
// are fixed names of the schema, never user input. Throws mv::DbError when the query fails or
// the top value is null or not an integer.
int NextFieldValueWhere(mv::DataSet &query, const QString &field, const QString &table, const QString &condition);
// As above, on a query of its own on ConnectMain.
int NextFieldValueWhere(const QString &field, const QString &table, const QString &condition);
