#pragma once

#include <QString>
#include <functional>

namespace mv {

// Where the data layer writes what it notices (a loop in stored data, a wait for a write lock
// that ran out, a clash on a generated key). The program points it at its day's log; without a
// sink the lines go to Qt's warning output.
using DbLogSink = std::function<void(const QString &line)>;
void setDbLogSink(DbLogSink sink);
// Writes one line; a sink that fails does not stop the caller.
void dbLog(const QString &line);

} // namespace mv
