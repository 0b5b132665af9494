#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace mv::report {

// One printed text of a prepared page: its box in millimetres from the paper's corner, the
// substituted text and its style.
struct PageItem {
    QRectF rect;
    QString text;
    QString fontFamily;
    double pointSize = 11;
    bool bold = false;
    int hAlign = 0;
    int frames = 0;
};

struct PreparedPage {
    QSizeF size; // paper, millimetres
    QList<PageItem> items;

    // Items whose text equals / contains the given text (tests and find).
    QList<PageItem> itemsWithText(const QString &text) const;
    const PageItem *find(const QString &text) const;

    QByteArray serialize() const;
    static PreparedPage deserialize(const QByteArray &data, bool *ok = nullptr);
};

// Deflates at the fastest level (the pages of a long report are many and written once).
QByteArray deflatePage(const QByteArray &raw);
// Empty with *ok false when the data is damaged.
QByteArray inflatePage(const QByteArray &packed, bool *ok);

// The pages of a report as they are prepared, kept deflated. The preparing thread adds pages;
// any thread reads them. Freed with the last owner; a running preparation is stopped first.
class PreparedReport : public QObject {
    Q_OBJECT
public:
    PreparedReport();
    ~PreparedReport() override;

    QString title() const;
    void setTitle(const QString &title);

    // Known before the first page is added (-1 until then).
    int totalPages() const;
    int pageCount() const;    // pages prepared so far
    bool isFinished() const;
    QString error() const;    // why a preparation stopped, else empty
    // Blocks until every page is prepared (or the preparation failed).
    void waitFinished() const;
    // The n-th page (0-based), inflated; waits for it while it is being prepared.
    PreparedPage page(int index) const;
    qint64 packedBytes() const;

    // Prepared report files: magic, version, title, the deflated pages.
    bool save(const QString &path, QString *error) const;
    static std::shared_ptr<PreparedReport> load(const QString &path, QString *error);

    // Runs `work` in a thread of its own; it announces the total and adds the pages.
    void startPreparing(std::function<void(PreparedReport &)> work);
    void announceTotal(int pages);
    void addPage(const PreparedPage &page);
    void fail(const QString &error);
    bool cancelled() const { return cancel_.load(); }

Q_SIGNALS:
    void pageAdded(int index);
    void finished();

private:
    void finish();
    mutable QMutex mutex_;
    mutable QWaitCondition changed_;
    QString title_;
    QVector<QByteArray> pages_;
    int total_ = -1;
    bool finished_ = false;
    QString error_;
    std::atomic<bool> cancel_{false};
    QThread *thread_ = nullptr;
};

} // namespace mv::report
