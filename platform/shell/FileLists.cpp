/*
 * Reads local file paths out of dropped or copied data. localFilesFromMime() turns either form of
 * the data into URLs and then filters them in one place; clipboardFiles() only feeds it the
 * clipboard.
 */
#include "FileLists.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace mv {

using namespace Qt::StringLiterals;

namespace {

const QString CopiedFilesFormat = u"x-special/gnome-copied-files"_s;

QList<QUrl> copiedFileUrls(const QByteArray &data)
{
    QList<QUrl> urls;
    const QStringList lines = QString::fromUtf8(data).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming also takes off a carriage return that the split leaves at the end.
        const QString line = lines.at(i).trimmed();
        // The first line says whether the files were copied or cut; both mean the same here.
        if (line.isEmpty() || (i == 0 && (line == u"copy" || line == u"cut")))
            continue;
        urls << QUrl(line);
    }
    return urls;
}

} // namespace

QStringList localFilesFromMime(const QMimeData *mime)
{
    if (!mime)
        return {};
    QList<QUrl> urls;
    // A URL list wins even when none of its entries is local; the other form is read only without
    // one.
    if (mime->hasUrls())
        urls = mime->urls();
    else if (mime->hasFormat(CopiedFilesFormat))
        urls = copiedFileUrls(mime->data(CopiedFilesFormat));
    QStringList files;
    for (const QUrl &url : std::as_const(urls))
        if (url.isValid() && url.isLocalFile() && !url.toLocalFile().isEmpty())
            files << url.toLocalFile();
    return files;
}

QStringList clipboardFiles()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? localFilesFromMime(clipboard->mimeData()) : QStringList();
}

} // namespace mv
