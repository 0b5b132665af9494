#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace mvtest {

// Stands in for the desktop's program for a kind of file: install it with
// QDesktopServices::setUrlHandler(u"file"_s, &opener, "open") and read the files it was given.
class FileOpener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace mvtest
