#pragma once

#include "ReportPages.h"
#include "ReportTemplate.h"

#include <QDate>
#include <QPageLayout>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class QPainter;
class QPrinter;
class QWidget;

namespace mv {
class DataSet;
}

namespace mv::report {

// The rows a report prints: a copy of the fields the template uses, taken on the caller's thread
// so that the pages can be prepared in another. Each cell keeps its value (for sums) and the
// text the program shows for it.
class ReportData {
public:
    ReportData() = default;
    explicit ReportData(const QStringList &fields) : fields_(fields) {}
    // The rows of a dataset from its first to its last record; a field it lacks is empty.
    static ReportData fromDataSet(const DataSet &ds, const QStringList &fields);

    void addRow(const QVariantList &values, const QStringList &texts);
    int rowCount() const { return int(values_.size()); }
    int fieldIndex(const QString &name) const;
    QVariant value(int row, int field) const { return values_[row][field]; }
    QString text(int row, int field) const { return texts_[row][field]; }

private:
    QStringList fields_;
    QVector<QVariantList> values_;
    QVector<QStringList> texts_;
};

// A report: its template, named variables, its rows and a title; prepares the pages in a thread
// of its own and shows them in the preview. Variables are literal texts: whatever a value holds
// ("[", "'"), it prints as it stands.
class Report {
public:
    Report() = default;
    explicit Report(const ReportTemplate &t) : template_(t) {}

    void setTemplate(const ReportTemplate &t) { template_ = t; }
    const ReportTemplate &reportTemplate() const { return template_; }
    void setTitle(const QString &title) { title_ = title; }
    QString title() const { return title_; }
    void setVariable(const QString &name, const QString &value);
    QString variable(const QString &name) const;
    void setData(const ReportData &data) { data_ = std::make_shared<const ReportData>(data); }
    // Copies the fields the template uses from the dataset's rows (all but the variables).
    void setDataSet(const DataSet &ds);
    // The date the report prints (today unless set).
    void setPrintDate(const QDate &date) { date_ = date; }

    // Starts preparing the pages; they can be read while the rest are made. The preview
    // (ReportPreview::showReport) shows them.
    std::shared_ptr<PreparedReport> prepare() const;

private:
    ReportTemplate template_;
    QString title_;
    QHash<QString, QString> variables_; // by lower-case name
    QStringList variableOrder_;
    std::shared_ptr<const ReportData> data_ = std::make_shared<const ReportData>();
    QDate date_;
};

// The paper of a report page (millimetres, the orientation from its sides) for printers and PDFs.
QPageLayout pageLayoutFor(const QSizeF &paper, const QMarginsF &margins);
// Paints a prepared page at `pixelsPerMm`, the paper's corner at the painter's origin.
void paintPage(QPainter &painter, const PreparedPage &page, double pixelsPerMm);
// Prints pages fromPage..toPage (1-based, 0 = all) of a finished report on a set-up printer.
bool printReport(const PreparedReport &report, QPrinter &printer, int fromPage = 0, int toPage = 0);
// Writes every page to a PDF file; false with the reason in *error.
bool exportPdf(const PreparedReport &report, const QString &path, QString *error);

} // namespace mv::report
