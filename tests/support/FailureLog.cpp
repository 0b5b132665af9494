/*
 * Diverts error report lines into a list until destruction puts the previous log back.
 */
#include "FailureLog.h"

#include "platform/widgets/ErrorReport.h"

namespace mvtest {

FailureLog::FailureLog()
{
    previous_ = mv::ErrorReport::setLog([this](const QString &line) { lines_ << line; });
}

FailureLog::~FailureLog()
{
    mv::ErrorReport::setLog(previous_);
}

} // namespace mvtest
