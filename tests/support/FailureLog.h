#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace mvtest {

// Captures the lines that failure reports write to the log while it lives.
class FailureLog {
public:
    FailureLog();
    ~FailureLog();
    FailureLog(const FailureLog &) = delete;
    FailureLog &operator=(const FailureLog &) = delete;
    const QStringList &lines() const { return lines_; }

private:
    QStringList lines_;
    std::function<void(const QString &)> previous_;
};

} // namespace mvtest
