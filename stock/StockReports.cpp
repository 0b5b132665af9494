#include "StockReports.h"

using namespace Qt::StringLiterals;

// The templates are resources of the app library, which a static link keeps only when named.
static void loadReportResources()
{
    Q_INIT_RESOURCE(resources);
}

mv::report::ReportTemplate StockReportTemplate(const QString &name)
{
    loadReportResources();
    return mv::report::ReportTemplate::load(u":/reports/"_s + name + u".json"_s);
}
