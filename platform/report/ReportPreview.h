#pragma once

#include "ReportEngine.h"

#include <QDialog>
#include <QPrinter>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace mv::report {

class PageView;

// The preview of a report: one page at a time at a chosen zoom, page turning, opening and saving
// prepared reports (and saving as PDF), printing, finding a text, page setup (the report is
// prepared again on the new paper) and close. Pages appear while the rest are being prepared.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    // Prepares the report and shows its pages as they come.
    explicit ReportPreview(const Report &report, QWidget *parent = nullptr);
    // Shows a report prepared before (a loaded file): page setup is not offered.
    explicit ReportPreview(std::shared_ptr<PreparedReport> prepared, QWidget *parent = nullptr);
    ~ReportPreview() override;

    // Prepares the report and shows the modal preview (through the dialog runner); its result.
    static int showReport(const Report &report, QWidget *parent = nullptr);

    std::shared_ptr<PreparedReport> prepared() const { return prepared_; }
    int currentPage() const { return current_; } // 0-based
    void showPage(int index);
    // Zoom in percent; 0 fits the page width, -1 the whole page.
    void setZoom(int percent);
    double pixelsPerMm() const;
    QPrinter &printer() { return printer_; }

    // The commands of the buttons, callable on their own.
    bool findText(const QString &text);   // from after the last find; true when found
    bool saveTo(const QString &path);     // .pdf: a PDF; otherwise a prepared report file
    bool loadFrom(const QString &path);
    void applyPageLayout(const QPageLayout &layout);

    QComboBox *ZoomBox = nullptr;
    QToolButton *Btn_First = nullptr;
    QToolButton *Btn_Prior = nullptr;
    QToolButton *Btn_Next = nullptr;
    QToolButton *Btn_Last = nullptr;
    QLabel *Lab_Page = nullptr;
    QToolButton *Btn_Load = nullptr;
    QToolButton *Btn_Save = nullptr;
    QToolButton *Btn_Print = nullptr;
    QToolButton *Btn_Find = nullptr;
    QToolButton *Btn_PageSetup = nullptr;
    QToolButton *Btn_Close = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void attach(std::shared_ptr<PreparedReport> prepared);
    void updateState();
    void pageArrived(int index);
    void preparationFinished();
    void zoomChosen(int index);
    void loadClicked();
    void saveClicked();
    void printClicked();
    void findClicked();
    void pageSetupClicked();
    void failed(const QString &text);

    std::unique_ptr<Report> report_; // null for a loaded report
    std::shared_ptr<PreparedReport> prepared_;
    QList<QMetaObject::Connection> conns_;
    PageView *view_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QPrinter printer_;
    int current_ = 0;
    QSizeF paper_; // of the page shown
    int zoom_ = 0;
    QString lastFind_;
    int findPage_ = 0;
    int findItem_ = -1;
};

} // namespace mv::report
