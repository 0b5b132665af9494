#include "DbLog.h"

#include <QDebug>

namespace mv {

namespace {
DbLogSink &sink()
{
    static DbLogSink s;
    return s;
}
} // namespace

void setDbLogSink(DbLogSink s)
{
    sink() = std::move(s);
}

void dbLog(const QString &line)
{
    if (!sink()) {
        qWarning().noquote() << line;
        return;
    }
    try {
        sink()(line);
    } catch (...) {
        // A log that cannot be written must not turn a diagnosis into a failure of its own.
    }
}

} // namespace mv
