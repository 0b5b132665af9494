/*
 * Checks which local paths are read from clipboard or drag data. Each table row puts raw bytes
 * under one format into a QMimeData and compares the resulting list, order included. A separate
 * slot covers data with two formats and a null pointer.
 */
#include "platform/shell/FileLists.h"

#include <QMimeData>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

// The local files named by dropped or copied data, in the two forms the desktop uses.
class TestFileLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesTheLocalFiles_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("files");
        // The %20 is decoded to a blank, and the http entry is dropped without ending the list.
        QTest::newRow("uri list") << u"text/uri-list"_s
                                  << QByteArray("file:///tmp/a%20b.doc\r\nhttp://host/x.doc\r\nfile:///tmp/c\r\n")
                                  << QStringList{u"/tmp/a b.doc"_s, u"/tmp/c"_s};
        // The first line is the operation, not a file. The escaped bytes are UTF-8 for 文, and the
        // last entry needs no line end.
        QTest::newRow("copied") << u"x-special/gnome-copied-files"_s
                                << QByteArray("copy\nfile:///tmp/%E6%96%87.xls\nfile:///tmp/d")
                                << QStringList{u"/tmp/文.xls"_s, u"/tmp/d"_s};
        QTest::newRow("cut") << u"x-special/gnome-copied-files"_s << QByteArray("cut\r\nfile:///tmp/e.gif\r\n")
                             << QStringList{u"/tmp/e.gif"_s};
        // A remote URL gives no path, so the list is empty.
        QTest::newRow("copied, nothing local") << u"x-special/gnome-copied-files"_s
                                               << QByteArray("copy\nsftp://host/f.doc") << QStringList{};
        // A bare path in plain text is not taken as a file.
        QTest::newRow("plain text") << u"text/plain"_s << QByteArray("/tmp/a.doc") << QStringList{};
    }

    void namesTheLocalFiles()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, data);
        QFETCH(QStringList, files);
        QMimeData mime;
        mime.setData(format, data);
        QCOMPARE(mv::localFilesFromMime(&mime), files);
    }

    // Both forms at once (as file managers copy): the URL list counts.
    void theUriListComesFirst()
    {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(u"/tmp/one"_s)});
        mime.setData(u"x-special/gnome-copied-files"_s, "copy\nfile:///tmp/two");
        QCOMPARE(mv::localFilesFromMime(&mime), QStringList{u"/tmp/one"_s});
        // Null data is allowed and gives an empty list.
        QCOMPARE(mv::localFilesFromMime(nullptr), QStringList());
    }
};

QTEST_MAIN(TestFileLists)
#include "tst_file_lists.moc"
