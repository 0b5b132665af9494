/*
 * Queues scripted user actions with mv::DialogRunner, then calls ShowPicture, so that the queued
 * lambda drives the viewer's dialog. Results are carried out of the lambda in captured locals and
 * checked once the call returns, when the picture file's fate can be seen as well. Print placement
 * needs no dialog and is checked from a table of sizes.
 */
#include "support/TestSupport.h"

#include "documents/ViewPic_Frm.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/Messages.h"
#include "platform/shell/AppFolder.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The picture viewer as its user drives it: zoom steps, actual size, the print placement, and
// which picture files it removes after reading them.
class TestPictureViewer : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestAppFolder> folder;

    // The folder is made first because QImage::save does not create missing folders. With no
    // format given, save picks it from the name's suffix, so callers choose JPEG or PNG by the
    // name.
    QString writePicture(const QString &dir, const QString &name, const QSize &size)
    {
        QDir().mkpath(dir);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = dir + u'/' + name;
        image.save(path);
        return path;
    }

private Q_SLOTS:
    void initTestCase() { mv::DialogRunner::setScripted(true); }
    void init() { folder = std::make_unique<mvtest::TestAppFolder>(); }
    void cleanup()
    {
        // Steps left over from a test that failed early would otherwise be played into the next
        // test's dialogs.
        mv::DialogRunner::clear();
        folder.reset();
    }

    void zooms()
    {
        const QString path = writePicture(mv::appPath(u"temp"_s), u"p.jpg"_s, QSize(105, 55));
        QSize shown;
        bool fullAgain = false;
        bool nothingAtZero = false;
        QSize fromZero;
        mv::DialogRunner::push([&](QDialog *d) {
            auto *w = qobject_cast<TViewPic_Form *>(d);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), u"预览图片"_s);
            for (int i = 0; i < 3; ++i)
                w->BarLBt_ZoonIn->trigger();
            shown = w->Image_ZoonPic->size();
            w->BarLBt_View->trigger();
            fullAgain = w->Image_Pic->isVisibleTo(w) && !w->Image_ZoonPic->isVisibleTo(w)
                        && w->Image_Pic->size() == QSize(105, 55);
            // At a tenth a step, ten steps lead from full size to zero. The two extra ones require
            // the scale to stop at exactly 0 rather than go negative.
            for (int i = 0; i < 12; ++i)
                w->BarLBt_ZoonOut->trigger();
            nothingAtZero = w->Image_ZoonPic->size().isEmpty() && w->Scale == 0.0f;
            w->BarLBt_ZoonIn->trigger();
            fromZero = w->Image_ZoonPic->size();
            // Without a limit, 200 more tenths would bring the scale to about 20.
            for (int i = 0; i < 200; ++i)
                w->BarLBt_ZoonIn->trigger();
            QCOMPARE(w->Scale, TViewPic_Form::MaxScale);
            w->BarLBT_Close->trigger();
        });
        ShowPicture({0, path, 2});
        // Three tenths added in single precision come a hair above 1.3: 136.50001 x 71.50001.
        QCOMPARE(shown, QSize(137, 72));
        QVERIFY(fullAgain);
        QVERIFY(nothingAtZero);
        QCOMPARE(fromZero, QSize(11, 6)); // 0.1 in single precision is a hair above a tenth
        QVERIFY(!QFile::exists(path));
    }

    // A picture of the user's own stays where it is; one that cannot be read is kept too.
    void removesOnlyItsOwnTemporaryFiles()
    {
        mv::MessageRecorder rec;
        QTemporaryDir elsewhere;
        const QString own = writePicture(elsewhere.path(), u"mine.png"_s, QSize(10, 10));
        mv::DialogRunner::push([](QDialog *d) { d->reject(); });
        ShowPicture({0, own, 2});
        QVERIFY(QFile::exists(own));
        QDir().mkpath(mv::appPath(u"temp"_s));
        const QString broken = mv::appPath(u"temp/broken.jpg"_s);
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        // Closing flushes the buffered bytes, so the viewer finds the text on disk.
        f.close();
        ShowPicture({0, broken, 2});
        QVERIFY(QFile::exists(broken));
        // One message for both calls: the readable picture raised none.
        QCOMPARE(rec.texts(), QStringList{u"操作出错！"_s});

        // A link named temp is no folder of the program's: the picture it leads to stays.
        QVERIFY(QDir(mv::appPath(u"temp"_s)).removeRecursively());
        QVERIFY(QFile::link(elsewhere.path(), mv::appPath(u"temp"_s)));
        mv::DialogRunner::push([](QDialog *d) { d->reject(); });
        ShowPicture({0, mv::appPath(u"temp/mine.png"_s), 2});
        QVERIFY(QFile::exists(own));
    }

    void printPlacement_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<QRect>("printed");
        // 100 x 50 doubled five times is 3200 x 1600; a sixth doubling, 6400, would be wider than
        // the page. Centred, it starts at (4800 - 3200) / 2 = 800 and (6600 - 1600) / 2 = 2500.
        QTest::newRow("doubled five times") << QSize(100, 50) << QSize(4800, 6600) << QRect(800, 2500, 3200, 1600);
        QTest::newRow("large enough") << QSize(3000, 500) << QSize(4800, 6600) << QRect(900, 3050, 3000, 500);
        // Doubling zero never reaches any size, so an empty picture has to yield an empty
        // rectangle.
        QTest::newRow("empty picture") << QSize(0, 0) << QSize(4800, 6600) << QRect();
    }
    void printPlacement()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, page);
        QFETCH(QRect, printed);
        QCOMPARE(TViewPic_Form::PrintRect(picture, page), printed);
    }
};

QTEST_MAIN(TestPictureViewer)
#include "tst_picture_viewer.moc"
