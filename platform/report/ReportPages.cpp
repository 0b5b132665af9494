/*
 * Keeps a report's pages as individually deflated byte blocks and moves them between the thread
 * that prepares them, the threads that read them and report files. A page is serialized, then
 * deflated on its way in, and reading runs the same two steps backwards. One mutex guards the
 * title, page list, total, error and finished flag, and the wait condition wakes readers when a
 * page is added or the work ends. Signals are emitted only after the mutex is released.
 */
#include "ReportPages.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <QThread>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace mv::report {

namespace {

constexpr quint32 FileMagic = 0x4D565250; // "MVRP"
constexpr quint32 FileVersion = 1;
// Written at the head of each serialized page and checked by deserialize, separately from
// FileVersion, which load checks once for the whole file.
constexpr quint32 PageVersion = 1;

} // namespace

// Compares the whole text with regard to case, unlike find, which looks for a part and ignores
// case.
QList<PageItem> PreparedPage::itemsWithText(const QString &text) const
{
    QList<PageItem> found;
    for (const PageItem &item : items)
        if (item.text == text)
            found.append(item);
    return found;
}

// The result points into items, so it is valid only while this page lives and its list is
// unchanged. An empty text matches the first item.
const PageItem *PreparedPage::find(const QString &text) const
{
    for (const PageItem &item : items)
        if (item.text.contains(text, Qt::CaseInsensitive))
            return &item;
    return nullptr;
}

QByteArray PreparedPage::serialize() const
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // Pinning the stream format keeps the bytes the same whichever Qt 6 release writes or reads
    // them. The order of the fields below must match deserialize exactly.
    out.setVersion(QDataStream::Qt_6_0);
    out << PageVersion << size << qint32(items.size());
    for (const PageItem &i : items)
        out << i.rect << i.text << i.fontFamily << i.pointSize << i.bold << qint32(i.hAlign) << qint32(i.frames);
    return data;
}

PreparedPage PreparedPage::deserialize(const QByteArray &data, bool *ok)
{
    PreparedPage page;
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 version = 0;
    qint32 count = 0;
    in >> version >> page.size >> count;
    bool good = in.status() == QDataStream::Ok && version == PageVersion && count >= 0;
    // The count comes from the data, so the loop stops at the first failed read instead of
    // trusting it. The half-read item is appended too, but then the whole page is dropped for an
    // empty one.
    for (qint32 n = 0; good && n < count; ++n) {
        PageItem i;
        qint32 align = 0;
        qint32 frames = 0;
        in >> i.rect >> i.text >> i.fontFamily >> i.pointSize >> i.bold >> align >> frames;
        i.hAlign = align;
        i.frames = frames;
        good = in.status() == QDataStream::Ok;
        page.items.append(i);
    }
    if (ok)
        *ok = good;
    return good ? page : PreparedPage();
}

// The result is a 4-byte raw length, lowest byte first, followed by the zlib stream. 300 raw bytes
// (0x012C) give the header 2C 01 00 00, from which inflatePage gets 0x2C + 0x01 * 256 = 300.
QByteArray deflatePage(const QByteArray &raw)
{
    // This is zlib's upper bound for the packed size. compress2 replaces it with the real size,
    // and the resize below cuts off the unused tail.
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray packed(qsizetype(size) + 4, Qt::Uninitialized);
    const quint32 rawSize = quint32(raw.size());
    for (int b = 0; b < 4; ++b)
        packed[b] = char((rawSize >> (8 * b)) & 0xff);
    const int rc = compress2(reinterpret_cast<Bytef *>(packed.data() + 4), &size,
                             reinterpret_cast<const Bytef *>(raw.constData()), uLong(raw.size()), Z_BEST_SPEED);
    if (rc != Z_OK)
        throw std::bad_alloc();
    packed.resize(qsizetype(size) + 4);
    return packed;
}

QByteArray inflatePage(const QByteArray &packed, bool *ok)
{
    *ok = false;
    if (packed.size() < 4)
        return {};
    quint32 rawSize = 0;
    for (int b = 0; b < 4; ++b)
        rawSize |= quint32(quint8(packed[b])) << (8 * b);
    // The length is read from the data, so it is capped at 256 MiB before a buffer of that size is
    // allocated.
    if (rawSize > 256u * 1024u * 1024u)
        return {};
    QByteArray raw(qsizetype(rawSize), Qt::Uninitialized);
    uLongf size = rawSize;
    const int rc = uncompress(reinterpret_cast<Bytef *>(raw.data()), &size,
                              reinterpret_cast<const Bytef *>(packed.constData() + 4), uLong(packed.size() - 4));
    if (rc != Z_OK || size != rawSize)
        return {};
    *ok = true;
    return raw;
}

PreparedReport::PreparedReport() = default;

// Work has to poll cancelled() and return, because the wait lasts until it does. The thread uses
// this object through a plain pointer, so it must end before the members are destroyed.
PreparedReport::~PreparedReport()
{
    cancel_ = true;
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

QString PreparedReport::title() const
{
    QMutexLocker lock(&mutex_);
    return title_;
}

void PreparedReport::setTitle(const QString &title)
{
    QMutexLocker lock(&mutex_);
    title_ = title;
}

int PreparedReport::totalPages() const
{
    QMutexLocker lock(&mutex_);
    return total_;
}

int PreparedReport::pageCount() const
{
    QMutexLocker lock(&mutex_);
    return int(pages_.size());
}

bool PreparedReport::isFinished() const
{
    QMutexLocker lock(&mutex_);
    return finished_;
}

QString PreparedReport::error() const
{
    QMutexLocker lock(&mutex_);
    return error_;
}

void PreparedReport::waitFinished() const
{
    QMutexLocker lock(&mutex_);
    // Every added page wakes this condition as well, so the flag is tested again after each
    // wake-up.
    while (!finished_)
        changed_.wait(&mutex_);
}

PreparedPage PreparedReport::page(int index) const
{
    QByteArray packed;
    {
        QMutexLocker lock(&mutex_);
        // An index past the end waits until the page arrives or the work ends, and then yields an
        // empty page. A negative index does not wait.
        while (!finished_ && index >= pages_.size())
            changed_.wait(&mutex_);
        if (index < 0 || index >= pages_.size())
            return {};
        packed = pages_[index];
    }
    bool ok = false;
    const QByteArray raw = inflatePage(packed, &ok);
    return ok ? PreparedPage::deserialize(raw) : PreparedPage();
}

qint64 PreparedReport::packedBytes() const
{
    QMutexLocker lock(&mutex_);
    qint64 total = 0;
    for (const QByteArray &p : pages_)
        total += p.size();
    return total;
}

bool PreparedReport::save(const QString &path, QString *error) const
{
    // Must come before the lock below: waitFinished takes the same mutex, which is not recursive.
    waitFinished();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    {
        QMutexLocker lock(&mutex_);
        out << FileMagic << FileVersion << title_ << qint32(pages_.size());
        for (const QByteArray &p : pages_)
            out << p;
    }
    // QSaveFile replaces the target only on commit, so a failed save leaves an earlier file as it
    // was.
    if (out.status() != QDataStream::Ok || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

std::shared_ptr<PreparedReport> PreparedReport::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return nullptr;
    }
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint32 version = 0;
    QString title;
    qint32 count = 0;
    in >> magic >> version >> title >> count;
    if (in.status() != QDataStream::Ok || magic != FileMagic || version != FileVersion || count < 0) {
        *error = u"不是报表文件"_s;
        return nullptr;
    }
    auto report = std::make_shared<PreparedReport>();
    report->title_ = title;
    report->total_ = count;
    // Each page is unpacked once as a check, and one bad page rejects the whole file. Only the
    // packed form is kept.
    for (qint32 n = 0; n < count; ++n) {
        QByteArray packed;
        in >> packed;
        bool ok = in.status() == QDataStream::Ok;
        if (ok) {
            const QByteArray raw = inflatePage(packed, &ok);
            if (ok)
                PreparedPage::deserialize(raw, &ok);
        }
        if (!ok) {
            *error = u"报表文件已损坏"_s;
            return nullptr;
        }
        report->pages_.append(packed);
    }
    // Set directly, without the finished signal, so whoever receives a loaded report has to ask
    // isFinished().
    report->finished_ = true;
    return report;
}

void PreparedReport::startPreparing(std::function<void(PreparedReport &)> work)
{
    thread_ = QThread::create([this, work = std::move(work)] {
        // A standard exception from the work, including one from addPage, ends up as the report's
        // error text. The return avoids finishing twice.
        try {
            work(*this);
        } catch (const std::exception &e) {
            fail(QString::fromUtf8(e.what()));
            return;
        }
        finish();
    });
    thread_->start();
}

void PreparedReport::announceTotal(int pages)
{
    QMutexLocker lock(&mutex_);
    total_ = pages;
}

void PreparedReport::addPage(const PreparedPage &page)
{
    // Packing is the slow part and runs before the lock, so readers are not held up.
    const QByteArray packed = deflatePage(page.serialize());
    int index = 0;
    {
        QMutexLocker lock(&mutex_);
        pages_.append(packed);
        index = int(pages_.size()) - 1;
        changed_.wakeAll();
    }
    // Emitted without the lock, since a directly connected slot that calls pageCount() would
    // otherwise deadlock.
    Q_EMIT pageAdded(index);
}

// The error is stored before the finished flag is set, so a reader woken by finish() already finds
// it.
void PreparedReport::fail(const QString &error)
{
    {
        QMutexLocker lock(&mutex_);
        error_ = error;
    }
    finish();
}

void PreparedReport::finish()
{
    {
        QMutexLocker lock(&mutex_);
        finished_ = true;
        changed_.wakeAll();
    }
    Q_EMIT finished();
}

} // namespace mv::report
