#pragma once

#include "platform/report/ReportTemplate.h"

#include <QString>

// The report template of a stock window, from the resources (":/reports/<name>.json").
// Throws std::runtime_error when it is missing or damaged.
mv::report::ReportTemplate StockReportTemplate(const QString &name);
