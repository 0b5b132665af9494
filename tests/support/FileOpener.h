#pragma once

#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QList>
#include <QObject>
#include <QTemporaryDir>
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

// The worksheets a suite exports: written below a temporary folder of its own (TMPDIR) and handed
// to `opener` in place of the desktop's program, both as they were again when it goes.
class SheetExports {
public:
    SheetExports() : oldTmp_(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(dir_.path()));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    }
    ~SheetExports()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        qputenv("TMPDIR", oldTmp_);
    }
    SheetExports(const SheetExports &) = delete;
    SheetExports &operator=(const SheetExports &) = delete;
    QString folder() const { return dir_.path(); }

    FileOpener opener;

private:
    QTemporaryDir dir_;
    QByteArray oldTmp_;
};

} // namespace mvtest
