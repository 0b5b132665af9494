#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <functional>

// Integer keys drawn as the largest value of the column plus one (1 for an empty table), taken
// inside the transaction that stores them. When another user stored the same key first, the
// insert clashes: the transaction is rolled back and the save runs again with fresh keys.
class TGeneratedKeys {
public:
    explicit TGeneratedKeys(mv::Connection &connection) : conn_(connection) {}
    // The next key of `field` in `table` (fixed schema names, never user input).
    int next(const QString &field, const QString &table);

private:
    mv::Connection &conn_;
};

// Runs `save` in a transaction on `connection` and commits it. A clash on a generated key rolls
// back, calls `restart` (to put in-memory state right) and runs `save` again; any other failure
// rolls back, calls `restart` and is raised to the caller.
void SaveWithGeneratedKeys(mv::Connection &connection, const std::function<void(TGeneratedKeys &)> &save,
                           const std::function<void()> &restart = {});
