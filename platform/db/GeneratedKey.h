#pragma once

#include "Connection.h"

#include <QString>
#include <functional>

namespace mv {

// Integer keys made as "the largest value in use plus one", taken inside the transaction that
// saves the row, so that two users saving at once both succeed:
//
//   const int id = saveWithGeneratedKey(ConnectMain(), u"Sys_Users"_s, u"UserID"_s,
//                                       [&](int key) { /* insert the row with `key`, and its
//                                                        dependent rows, on the connection */ });
//
// `save` runs inside a transaction (a savepoint when the caller has one open) after the key has
// been taken; savers of the same table and column take their keys one at a time. When the insert clashes with a row that another user has just saved under the same
// key, the work is rolled back, the next key is taken and `save` runs again; `save` must
// therefore start from the same state each time. Any other failure, a clash on another column
// included (a duplicate number the user typed), reaches the caller unchanged, as does a clash
// that keeps coming back after several tries.
//
// `nextKey` takes the key (default: nextIntegerKey of the table and column); it runs inside the
// transaction too.
int saveWithGeneratedKey(Connection &connection, const QString &table, const QString &column,
                         const std::function<void(int key)> &save, const std::function<int()> &nextKey = {});

// The largest value of the column plus one, 1 for a table without rows (rows without a value do
// not count). Table and column are fixed names of the schema.
int nextIntegerKey(Connection &connection, const QString &table, const QString &column);

} // namespace mv
