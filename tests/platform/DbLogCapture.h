#pragma once

#include "platform/db/DbLog.h"

#include <QStringList>

// Collects what the data layer logs while it lives.
struct DbLogCapture {
    QStringList lines;
    DbLogCapture()
    {
        mv::setDbLogSink([this](const QString &line) { lines << line; });
    }
    ~DbLogCapture() { mv::setDbLogSink({}); }
    DbLogCapture(const DbLogCapture &) = delete;
    DbLogCapture &operator=(const DbLogCapture &) = delete;
};
