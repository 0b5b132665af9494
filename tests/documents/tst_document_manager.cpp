/*
 * Drives the document manager window with simulated clicks, keys, drops and pastes, then compares
 * what the window shows with what the database and the temporary folder hold. A test usually
 * inserts its folders and files straight into a database opened by init, opens the window through
 * its menu command, acts on it, and reads the rows back over the same connection. Rows go in
 * before the window opens or the folder is selected, because the lists are filled at those
 * moments. Message boxes are gathered by a recorder, dialogs are answered by functions queued
 * beforehand, and files handed to the desktop end up as urls in a shared opener. cleanup takes
 * windows down before the database they read from.
 */
#include "support/FailureLog.h"
#include "support/TestSupport.h"

#include "RegisterRows.h"
#include "app/MainWindowFixture.h"
#include "app/Sys_Functions.h"
#include "documents/DocumentWindows.h"
#include "documents/StoredFiles.h"
#include "documents/Sys_FileManage_Frm.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/Messages.h"
#include "support/FileOpener.h"
#include "support/UserInput.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The three ways files come in from the desktop.
enum class Route { Drop, PasteUriList, PasteCopiedFiles };

// Builds the data a file manager would offer for these paths. The caller owns the result: the drop
// route keeps it in a unique_ptr, while the clipboard takes it over on a paste.
QMimeData *filesMime(const QStringList &paths, Route route)
{
    auto *mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << QUrl::fromLocalFile(p);
    if (route == Route::PasteCopiedFiles) {
        QStringList lines{u"copy"_s};
        for (const QUrl &u : std::as_const(urls))
            lines << QString::fromUtf8(u.toEncoded());
        mime->setData(u"x-special/gnome-copied-files"_s, lines.join(u'\n').toUtf8());
    } else {
        mime->setUrls(urls);
    }
    return mime;
}

// A failed QVERIFY in a helper returns from the helper only, so the calling test runs on with the
// failure recorded. The file is flushed and closed when f goes out of scope, so its content is
// complete once the call returns.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

// The document manager used as a user does: opened by its command, folders chosen and edited,
// files dropped, pasted and added, opened through the temporary folder, found, renamed and deleted.
class TestDocumentManager : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;
    std::unique_ptr<TMain_Form> main; // only where the window is to be inside it
    // Takes the place of the desktop's programs: init registers it for file urls, so a test can
    // read from shell.urls what would have been opened. It lives as long as the test object, which
    // is why init has to empty it.
    mvtest::FileOpener shell;

    // Valid only between init and cleanup, since db is null outside them.
    mv::Connection &conn() { return db->connection(); }

    // A parent of 0 puts the folder directly under the root item of the tree; any other value is
    // the id of a folder inserted earlier.
    void folder(int id, int parent, const QString &name)
    {
        regtest::insertCategory(conn(), u"Experience_Catalog"_s, id, parent, name);
    }

    // Inserts behind the window's back, so an open list does not show the row until it is loaded
    // again. The folder id is bound to both CatalogID and FileType, the same pair of values the
    // window stores for a file brought in from the desktop.
    void storedFile(int id, int folderId, const QString &name, const QString &ext, const QByteArray &content = "x")
    {
        conn().exec(u"insert into Experience_File (FileID, CatalogID, FileType, FileName, FileExt, FileContent) "
                    u"values (:i, :c, :c, :n, :e, :b)"_s,
                    {{u"i"_s, id}, {u"c"_s, folderId}, {u"n"_s, name}, {u"e"_s, ext}, {u"b"_s, content}});
    }

    // Returns null when the command could not be run, so tests check the pointer before relying on
    // it where opening is what they test. A second call while the window is open gives back the
    // same window.
    TSys_FileManage_Form *openFromMenu()
    {
        if (!mvtest::runCommand(u"BarBt_FileManage"_s))
            return nullptr;
        return Sys_FileManage_Form;
    }

    // The texts come in row order, so comparing the result checks the sorting as well as the
    // content.
    static QStringList listed(TSys_FileManage_Form *w)
    {
        QStringList out;
        for (int i = 0; i < w->LV_ManageFile->count(); ++i)
            out << w->LV_ManageFile->item(i)->text();
        return out;
    }

    // The name has to be unique in the whole tree, since the match is exact and covers all levels.
    // Scrolling comes first because the click goes to a position in the viewport, and a row
    // outside the visible part would not be hit.
    static void clickNode(TSys_FileManage_Form *w, const QString &text)
    {
        const QList<QTreeWidgetItem *> found = w->RzTv_Catalog->findItems(text, Qt::MatchRecursive | Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        w->RzTv_Catalog->scrollToItem(found.first());
        QTest::mouseClick(w->RzTv_Catalog->viewport(), Qt::LeftButton, {},
                          w->RzTv_Catalog->visualItemRect(found.first()).center());
        QCOMPARE(w->RzTv_Catalog->currentItem(), found.first());
    }

    // A plain click replaces the selection, while Qt::ControlModifier adds the row to it. A row
    // outside the list gives a null item and fails here before its rectangle is asked for.
    static void clickItem(TSys_FileManage_Form *w, int row, Qt::KeyboardModifiers mods = {})
    {
        QListWidgetItem *item = w->LV_ManageFile->item(row);
        QVERIFY(item);
        QTest::mouseClick(w->LV_ManageFile->viewport(), Qt::LeftButton, mods,
                          w->LV_ManageFile->visualItemRect(item).center());
    }

    // Hands the files to the window by the route: dropped on the list, or copied and pasted.
    static void bringIn(TSys_FileManage_Form *w, const QStringList &paths, Route route)
    {
        if (route == Route::Drop) {
            // The drag events only borrow the data, so it has to outlive both of them. sendEvent
            // delivers at once, which makes it fine to free the data on return.
            std::unique_ptr<QMimeData> mime(filesMime(paths, route));
            QWidget *target = w->LV_ManageFile->viewport();
            const QPoint at = target->rect().center();
            // A real drag enters before it drops, and the window decides on entering whether it
            // takes the data. Checking the acceptance here tells a refused drag from a drop that
            // went wrong.
            QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
            QCoreApplication::sendEvent(target, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
            QCoreApplication::sendEvent(target, &drop);
            QVERIFY(drop.isAccepted());
            return;
        }
        // The clipboard owns the data from here on, so it must not be freed by the test.
        QGuiApplication::clipboard()->setMimeData(filesMime(paths, route));
        mvtest::clickEnabledButton(w, u"RzBitBtn_Paste"_s);
    }

    // The label editor open in `view`, or null.
    static QLineEdit *openLabelEditor(QWidget *view)
    {
        // Walks through all line edits under the view and keeps a visible one, so a null result
        // means that no label is being edited at the moment.
        QLineEdit *editor = nullptr;
        for (QLineEdit *open : view->findChildren<QLineEdit *>())
            if (open->isVisible())
                editor = open; // a closed editor may still wait for its deletion
        return editor;
    }

    // Types into the label editor that is open in `view` and ends the edit with Enter.
    static void typeLabel(QWidget *view, const QString &text)
    {
        // Works only while an edit is open, so the caller has to start one first, by F2 or by a
        // command that adds a folder.
        QLineEdit *editor = openLabelEditor(view);
        QVERIFY(editor);
        editor->selectAll();
        // The old text is removed with a key of its own, because typing an empty text sends no
        // keys and would otherwise leave the old name standing. This is how a folder gets an empty
        // name.
        QTest::keyClick(editor, Qt::Key_Delete);
        mvtest::typeKeys(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view takes the text after the key
    }

    // Lies inside the application folder of the current test database, so a test can put leftovers
    // or a link there before the window uses it.
    QString tempFolder() const { return db->appDir() + u"/temp"_s; }

private Q_SLOTS:
    // Rows added here are global data: Qt Test runs the test functions once for each of them,
    // multiplied by the rows of a function's own data table. A test therefore has to hold on all
    // the backends listed.
    void initTestCase_data() { mvtest::addBackendRows(); }

    void initTestCase()
    {
        RegisterDocumentWindows();
        // Dialogs are now handed to the functions queued with DialogRunner::push instead of
        // waiting for a user, so a test that opens one has to queue its function first.
        mv::DialogRunner::setScripted(true);
    }

    // Runs before each test and each data row, so ids start afresh and tests can name rows by
    // fixed numbers such as FileID = 1.
    void init()
    {
        MV_OPEN_TEST_DB(db);
        // The window writes this account into the Operator column of files it stores, and
        // filesFromTheDesktop compares the column with the same text.
        CurrentOperator.ZhangHao = u"tester"_s;
        shell.urls.clear();
        // Routes urls with the file scheme to the opener's slot named "open". The slot is looked
        // up by name when a url is opened, which shellFailureMessages uses to make opening fail.
        QDesktopServices::setUrlHandler(u"file"_s, &shell, "open");
    }

    // Also runs after a failed test, so it cannot assume that windows were closed or that main was
    // made. The order matters: forms first, then the main window that may have held them, then
    // objects waiting for deletion, and the database last because the windows work on its
    // connection.
    void cleanup()
    {
        QDesktopServices::unsetUrlHandler(u"file"_s);
        mv::DialogRunner::clear();
        for (TBase_Form *f : TBase_Form::openForms())
            delete f;
        main.reset();
        // Objects released with deleteLater are freed only when this event is delivered. Without
        // it they could outlive the database that is closed next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db.reset();
    }

    // Without folders the root and its welcome page are shown; with folders the first one and
    // its files, by extension then name. The command opens one window at a time.
    void opensOnTheFirstFolder()
    {
        // The recorder gathers the message boxes shown from here on, so the empty check at the end
        // proves that neither opening raised one.
        mv::MessageRecorder rec;
        TSys_FileManage_Form *w = openFromMenu();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), u"配件管理"_s);
        QCOMPARE(w->RzTv_Catalog->currentItem(), w->RzTv_Catalog->topLevelItem(0));
        QCOMPARE(w->RzTv_Catalog->currentItem()->text(0), u"文件分类目录"_s);
        QCOMPARE(w->RzPC_Main->currentWidget(), w->TS_Welcome);
        // Frees the window so that the next command builds a new one, which reads the folders
        // inserted below. With the old one still open the command would only return it.
        delete w;

        folder(1, 0, u"甲"_s);
        folder(2, 0, u"乙"_s);
        folder(3, 1, u"甲一"_s);
        storedFile(1, 1, u"b"_s, u".xls"_s);
        storedFile(2, 1, u"a"_s, u".xls"_s);
        storedFile(3, 1, u"z"_s, u".doc"_s);
        // Lies in the subfolder 甲一 and must not appear when 甲 is selected, because the list covers
        // the folder itself and not what is below it.
        storedFile(4, 3, u"below"_s, u".doc"_s);
        w = openFromMenu();
        QCOMPARE(w->RzTv_Catalog->currentItem()->text(0), u"甲"_s);
        QVERIFY(w->RzTv_Catalog->currentItem()->isExpanded());
        QCOMPARE(w->RzPC_Main->currentWidget(), w->TS_File);
        // The extension decides first, so z.doc comes before the .xls files although its name is
        // last; a and b then follow by name.
        QCOMPARE(listed(w), (QStringList{u"z"_s, u"a"_s, u"b"_s}));
        // Nothing is selected in a freshly filled list, so there is nothing to view or delete yet.
        QVERIFY(!w->SpBt_View_ManageFile->isEnabled());
        QVERIFY(!w->SpBt_Del_ManageFile->isEnabled());
        QCOMPARE(openFromMenu(), w);
        // Counts by type over all open forms, which also catches a second window that the command
        // created but did not return.
        int open = 0;
        for (TBase_Form *f : TBase_Form::openForms())
            open += qobject_cast<TSys_FileManage_Form *>(f) ? 1 : 0;
        QCOMPARE(open, 1);
        QVERIFY(rec.isEmpty());
    }

    // The root shows the welcome page with its title centred 50 pixels above the middle, on
    // every resize; the root cannot be renamed or deleted.
    void welcomePageOnTheRoot()
    {
        folder(1, 0, u"甲"_s);
        mv::MessageRecorder rec;
        TSys_FileManage_Form *w = openFromMenu();
        w->show();
        QVERIFY(mvtest::activate(w));
        clickNode(w, u"文件分类目录"_s);
        QCOMPARE(w->RzPC_Main->currentWidget(), w->TS_Welcome);
        QCOMPARE(w->RzLab_Welcome->text(), u" 欢迎使用"_s);
        // Two sizes in a row show that the title follows a resize and is not placed just once. The
        // events are processed in between so the layout has passed the new size on to the page.
        for (const QSize size : {QSize(900, 600), QSize(801, 577)}) {
            w->resize(size);
            QCoreApplication::processEvents();
            const QWidget *page = w->TS_Welcome;
            const QLabel *title = w->RzLab_Title;
            QCOMPARE(title->text(), u"文件管理系统"_s);
            // With a page of 700 by 500 and a title of 200 by 40, the title belongs at x = (700 -
            // 200) / 2 = 250 and y = (500 - 40) / 2 - 50 = 180.
            QCOMPARE(title->pos(), QPoint((page->width() - title->width()) / 2,
                                          (page->height() - title->height()) / 2 - 50));
        }
        w->PopupMenu_CatalogPopup();
        QVERIFY(!w->TreeDelItem->isEnabled());
        QVERIFY(!w->TreeReNameItem->isEnabled());
        QVERIFY(!w->SpBt_TreeDel->isEnabled());
        // Calls the handler directly, since the disabled button and menu entry cannot reach it.
        // The handler has to refuse the root by itself.
        w->TreeDelItemClick();
        QCOMPARE(rec.texts(), QStringList{u"不能删除根目录！"_s});
        // One row is 甲 alone: the root exists only in the tree and has no record in the table.
        QCOMPARE(regtest::count(conn(), u"Experience_Catalog"_s), 1);
        w->RzTv_Catalog->setFocus();
        // F2 starts an edit on an editable item, so the absence of any line edit shows that the
        // root does not accept one.
        QTest::keyClick(w->RzTv_Catalog, Qt::Key_F2);
        QVERIFY(!w->RzTv_Catalog->findChild<QLineEdit *>());
    }

    // Dropped or pasted (in both of the desktop's forms): every file is stored in the folder
    // with its name and lower-case extension and listed; folders are skipped; files that cannot
    // be read are named in one message while the others are stored.
    void filesFromTheDesktop_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QStringList>("entries"); // f: file, d: folder, p: pipe, l: unreadable file
        QTest::addColumn<QStringList>("stored");  // name|ext
        QTest::addColumn<QStringList>("failed");
        const QList<std::pair<const char *, Route>> routes{
            {"drop", Route::Drop}, {"paste uri-list", Route::PasteUriList}, {"paste copied files", Route::PasteCopiedFiles}};
        for (const auto &[routeName, route] : routes) {
            // Starts a row with the route filled in and returns it, so each call below streams
            // only the other three columns, in the order they were added. The route travels as an
            // int and is cast back in the test.
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s, %s", routeName, name) << int(route);
            };
            // Report.DOC is split into "Report" and ".doc", with only the extension changed to
            // lower case. notes has no dot and is stored with an empty extension.
            row("two files") << QStringList{u"f:Report.DOC"_s, u"f:notes"_s}
                             << QStringList{u"Report|.doc"_s, u"notes|"_s} << QStringList{};
            // The folder carries a name like a document's, so judging by the extension would
            // wrongly take it for a file. In a.b.gif only the last dot separates the extension,
            // which leaves the name "a.b".
            row("a folder among files") << QStringList{u"f:pic.JPG"_s, u"d:Sub.doc"_s, u"f:a.b.gif"_s}
                                        << QStringList{u"pic|.jpg"_s, u"a.b|.gif"_s} << QStringList{};
            // Opening a pipe for reading waits for a writer, and none ever comes here. The window
            // has to recognise it as no ordinary file before reading, or the test would hang.
            row("a pipe among files") << QStringList{u"f:a.xls"_s, u"p:pipe.doc"_s, u"f:b.bmp"_s}
                                      << QStringList{u"a|.xls"_s, u"b|.bmp"_s} << QStringList{u"pipe.doc"_s};
            row("a file without read rights") << QStringList{u"l:locked.doc"_s, u"f:open.xls"_s}
                                              << QStringList{u"open|.xls"_s} << QStringList{u"locked.doc"_s};
        }
    }

    void filesFromTheDesktop()
    {
        QFETCH(int, route);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, failed);
        QTemporaryDir source;
        QStringList paths;
        for (const QString &entry : std::as_const(entries)) {
            // Cuts off the two-character kind mark, so "p:pipe.doc" becomes pipe.doc in the source
            // folder.
            const QString path = source.filePath(entry.mid(2));
            if (entry.startsWith(u"d:")) {
                QVERIFY(QDir().mkpath(path));
                // Gives the folder something to find: if the window went into it, inside.doc would
                // turn up as an extra row.
                writeFile(path + u"/inside.doc"_s, "inside");
            } else if (entry.startsWith(u"p:")) {
                QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            } else {
                // The file's content is its own name, so a row that received another file's
                // content is noticed when the two are compared below.
                writeFile(path, entry.mid(2).toUtf8());
                if (entry.startsWith(u"l:")) {
                    // Permissions do not stop the superuser, so the file would be read and the
                    // expected failure would not happen.
                    if (::geteuid() == 0)
                        QSKIP("the superuser reads every file");
                    QVERIFY(QFile::setPermissions(path, {}));
                }
            }
            paths << path;
        }
        // The id differs from the file ids, which start at 1, so a mix-up of the two columns shows
        // in the CatalogID check.
        folder(4, 0, u"甲"_s);
        mvtest::FailureLog log;
        mv::MessageRecorder rec;
        TSys_FileManage_Form *w = openFromMenu();
        w->show();
        w->PopupMenu_CatalogPopup();
        // The folder is still empty here and may be deleted. The same action is checked again at
        // the end, when files are listed.
        QVERIFY(w->TreeDelItem->isEnabled());
        bringIn(w, paths, Route(route));

        QStringList names;
        QStringList rows;
        for (const QString &s : std::as_const(stored))
            names << s.section(u'|', 0, 0);
        // New files are appended in the order they came in, without sorting: pic.jpg stays before
        // a.b.gif, while a list loaded from the database would put .gif first.
        QCOMPARE(listed(w), names);
        mv::DataSet files(conn());
        files.setSql(u"select * from Experience_File order by FileID"_s);
        files.open();
        for (files.first(); !files.eof(); files.next()) {
            rows << files.asString(u"FileName"_s) + u'|' + files.asString(u"FileExt"_s);
            QCOMPARE(files.asInt(u"CatalogID"_s), 4);
            QCOMPARE(files.asInt(u"FileType"_s), 4);
            QCOMPARE(files.asString(u"Operator"_s), u"tester"_s);
            // asString cannot tell a missing value from an empty one, so this makes sure that a
            // file without an extension has an empty text stored and not NULL.
            QVERIFY(!files.value(u"FileExt"_s).isNull());
            // Each file holds its own name.
            const QString original = files.asString(u"FileName"_s) + files.asString(u"FileExt"_s);
            // Both sides are lowered because the stored extension already is: the content says
            // "Report.DOC" while name and extension join to "Report.doc".
            QCOMPARE(QString::fromUtf8(files.value(u"FileContent"_s).toByteArray()).toLower(), original.toLower());
        }
        QCOMPARE(rows, stored);
        for (int i = 0; i < w->LV_ManageFile->count(); ++i)
            QCOMPARE(w->LV_ManageFile->item(i)->icon().isNull(),
                     FileExtImageIndex(stored.at(i).section(u'|', 1)) < 0);
        QStringList failedPaths;
        for (const QString &f : std::as_const(failed))
            failedPaths << QDir::toNativeSeparators(source.filePath(f));
        // All failures share one message, a heading line followed by one full path per line,
        // whereas the log gets one line per failed file.
        if (failed.isEmpty()) {
            QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        } else {
            QCOMPARE(rec.texts(), QStringList{u"保存出错！\n"_s + failedPaths.join(u'\n')});
            QCOMPARE(log.lines().size(), failed.size());
            QVERIFY(log.lines().first().contains(failedPaths.first()));
        }
        // The folder shows files now, so it cannot be deleted.
        QVERIFY(!w->TreeDelItem->isEnabled());
        // A failed file must not leave its transaction open, or later statements on this
        // connection would become part of it.
        QVERIFY(!conn().inTransaction());
    }

    // What is on the clipboard that is no list of files is left alone.
    void pasteIgnoresOtherContent()
    {
        folder(1, 0, u"甲"_s);
        mv::MessageRecorder rec;
        TSys_FileManage_Form *w = openFromMenu();
        // The text reads like the path of a file, but it is offered as plain text only and not in
        // either of the two file formats.
        QGuiApplication::clipboard()->setText(u"/etc/hostname"_s);
        mvtest::clickEnabledButton(w, u"RzBitBtn_Paste"_s);
        QCOMPARE(w->LV_ManageFile->count(), 0);
        QCOMPARE(regtest::count(conn(), u"Experience_File"_s), 0);
        QVERIFY(rec.isEmpty());
    }

    // Opening writes the one file into the emptied temporary folder and hands it to the desktop.
    void opensThroughTheTemporaryFolder()
    {
        folder(1, 0, u"甲"_s);
        storedFile(1, 1, u"Report"_s, u".doc"_s, "first");
        storedFile(2, 1, u"Report"_s, u".xls"_s, "second");
        // Joined to the temporary folder unchanged, this name would lead to up.jpg in the
        // application folder one level higher.
        storedFile(3, 1, u"../up"_s, u".jpg"_s, "third");
        // Leaves a folder and a file behind from an earlier use. Both have to be gone once the
        // first document is opened.
        QVERIFY(QDir().mkpath(tempFolder() + u"/old"_s));
        writeFile(tempFolder() + u"/left.txt"_s, "old");
        mv::MessageRecorder rec;
        TSys_FileManage_Form *w = openFromMenu();
        w->show();
        const QStringList shown = listed(w);
        // Sorted by extension the rows are .doc, .jpg and .xls, so row 0 is the first Report, row
        // 1 is ../up and row 2 the second Report. The clicks below rely on these positions.
        QCOMPARE(shown, (QStringList{u"Report"_s, u"../up"_s, u"Report"_s}));

        clickItem(w, 0);
        QVERIFY(w->SpBt_View_ManageFile->isEnabled());
        QVERIFY(w->SpBt_Del_ManageFile->isEnabled());
        mvtest::clickEnabledButton(w, u"SpBt_View_ManageFile"_s);
        QCOMPARE(QDir(tempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"Report.doc"_s});
        QCOMPARE(shell.urls.size(), 1);
        QCOMPARE(shell.urls.last().toLocalFile(), QDir(tempFolder()).filePath(u"Report.doc"_s));

        clickItem(w, 2);
        // The double click must open the file once. The count of two urls afterwards would also
        // reveal an opening caused by the single click before it.
        QTest::mouseDClick(w->LV_ManageFile->viewport(), Qt::LeftButton, {},
                           w->LV_ManageFile->visualItemRect(w->LV_ManageFile->item(2)).center());
        QCOMPARE(shell.urls.size(), 2);
        QCOMPARE(QDir(tempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"Report.xls"_s});
        QFile opened(shell.urls.last().toLocalFile());
        QVERIFY(opened.open(QIODevice::ReadOnly));
        // Two documents are called Report, so the content proves that the clicked row was opened
        // and not another with the same name.
        QCOMPARE(opened.readAll(), QByteArray("second"));

        // A stored name never leads out of the folder.
        clickItem(w, 1);
        mvtest::clickEnabledButton(w, u"SpBt_View_ManageFile"_s);
        // The name chosen for the file is left open. What counts is that one file is there, that
        // its url points into the temporary folder and that nothing was written above it.
        QCOMPARE(QDir(tempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
        QCOMPARE(QFileInfo(shell.urls.last().toLocalFile()).absolutePath(), QFileInfo(tempFolder()).absoluteFilePath());
        QVERIFY(!QFile::exists(db->appDir() + u"/up.jpg"_s));
        QVERIFY(rec.isEmpty());
    }

    void opensWholeUnderANameThatFits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("opened"); // the temporary file's name
        // 1536 * 1024 is 1572864 bytes, enough to exceed 1 MB by half.
        QByteArray large(1536 * 1024, '\0');
        // The first term repeats every 256 bytes and the second grows by one every 4099, so blocks
        // differ from each other and a lost or swapped one is noticed. Positions 0 and 4352 are
        // both multiples of 256, yet hold 0 and 1.
        for (qsizetype i = 0; i < large.size(); ++i)
            large[i] = char((i * 7 + i / 4099) & 0xff);
        QTest::newRow("over 1 MB") << u"Plan"_s << u".pdf"_s << large << u"Plan.pdf"_s;
        // 100 three-byte characters and the extension: cut between characters to 248 bytes.
        QTest::newRow("name over 255 bytes") << QString(100, u'档') << u".docx"_s << QByteArray("long")
                                             << QString(81, u'档') + u".docx"_s;
        // The extension is kept whole and the name gives way. In UTF-8 the extension takes 1 + 4 *
        // 3 = 13 bytes and the 78 remaining characters 234, which makes 247.
        QTest::newRow("both over 255 bytes together") << QString(80, u'档') << u".文档文档"_s << QByteArray("both")
                                                      << QString(78, u'档') + u".文档文档"_s;
    }

    // The stored file is written whole, under a name the file system takes, and opened.
    void opensWholeUnderANameThatFits()
    {
        QFETCH(QString, name);
        QFETCH(QString, ext);
        QFETCH(QByteArray, content);
        QFETCH(QString, opened);
        folder(1, 0, u"甲"_s);
        storedFile(1, 1, name, ext, content);
        mv::MessageRecorder rec;
        TSys_FileManage_Form *w = openFromMenu();
        clickItem(w, 0);
        mvtest::clickEnabledButton(w, u"SpBt_View_ManageFile"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(shell.urls.size(), 1);
        const QString path = shell.urls.last().toLocalFile();
        QCOMPARE(QFileInfo(path).fileName(), opened);
        // The limit counts encoded bytes and not characters: 81 characters of three bytes already
        // take 243.
        QVERIFY(QFile::encodeName(QFileInfo(path).fileName()).size() <= 255);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.size(), content.size());
        QVERIFY(file.readAll() == content);
    }

    // The temporary folder, emptied before each file, must be the user's own: a link in its
    // place is refused and what it leads to is left alone; a folder others may enter is closed.
    void temporaryFolderIsTheUsersOwn()
    {
        folder(1, 0, u"甲"_s);
        storedFile(1, 1, u"Report"_s, u".doc"_s, "first");
        QTemporaryDir elsewhere;
        writeFile(elsewhere.filePath(u"keep.txt"_s), "keep");
        // The link can only be made when nothing else has its name.
        QDir(tempFolder()).removeRecursively();
        QVERIFY(QFile::link(elsewhere.path(), tempFolder()));
        mv::MessageRecorder rec;
        TSys_FileManage_Form *w = openFromMenu();
        clickItem(w, 0);
        mvtest::clickEnabledButton(w, u"SpBt_View_ManageFile"_s);
        QCOMPARE(rec.texts(), QStringList{u"建立文件夹失败！"_s});
        QVERIFY(shell.urls.isEmpty());
        // The surviving file shows that the window did not follow the link when it emptied the
        // folder.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{u"keep.txt"_s});

        // Called on a link, this removes the link itself and leaves its target alone.
        QVERIFY(QFile::remove(tempFolder()));
        QVERIFY(QDir().mkdir(tempFolder()));
        // The mode given by mkdir depends on the process's umask, so it is set explicitly to one
        // that lets others read and enter.
        QVERIFY(::chmod(QFile::encodeName(tempFolder()).constData(), 0755) == 0);
        rec.clear();
        // The document is still selected from the click above, so the button works without
        // choosing it again.
        mvtest::clickEnabledButton(w, u"SpBt_View_ManageFile"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(shell.urls.size(), 1);
        struct stat st {};
        // lstat reports on the entry itself without following a link, so the mode belongs to a
        // real folder in this place. The mask drops the file type bits and keeps the permission
        // and special bits, leaving 0700 for the owner alone.
        QCOMPARE(::lstat(QFile::encodeName(tempFolder()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
    }

    // When the desktop cannot open the file, the extension says why.
    void shellFailureMessages_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("no extension") << QString() << QStringList{u"文件不存在，无法打开文件！"_s};
        QTest::newRow("unknown") << u".txt"_s << QStringList{u"文件不存在，无法打开文件！"_s};
        QTest::newRow("word") << u".doc"_s << QStringList{u"无法打开文件，可能是系统中未安装Word！"_s};
        QTest::newRow("excel") << u".xls"_s << QStringList{u"无法打开文件，可能是系统中未安装Excel！"_s};
        // For a picture the window stays silent, so the expected list is empty although opening
        // fails as in the other rows.
        QTest::newRow("picture") << u".gif"_s << QStringList{};
    }

    void shellFailureMessages()
    {
        QFETCH(QString, ext);
        QFETCH(QStringList, messages);
        folder(1, 0, u"甲"_s);
        QTemporaryDir source;
        const QString path = source.filePath(u"plain"_s + ext);
        writeFile(path, "content");
        mv::MessageRecorder rec;
        TSys_FileManage_Form *w = openFromMenu();
        w->show();
        // The file comes in through the window and not through storedFile, so the extension that
        // later picks the message is the one the window stored itself.
        bringIn(w, {path}, Route::Drop);
        QCOMPARE(conn().scalar(u"select FileExt from Experience_File where FileID = 1"_s).toString(), ext);
        // A handler without the named slot stands for a desktop without a program for the file.
        QDesktopServices::setUrlHandler(u"file"_s, &shell, "missing");
        clickItem(w, 0);
        mvtest::clickEnabledButton(w, u"SpBt_View_ManageFile"_s);
        QCOMPARE(rec.texts(), messages);
        // The file is written before the desktop is asked, so it is there even though nothing
        // could open it.
        QCOMPARE(QDir(tempFolder()).entryList(QDir::Files), QStringList{u"plain"_s + ext});
    }

    // The search covers every folder (empty text: all files) and keeps the folder delete off
    // while it lists hits; a delete from the hits reloads the selected folder.
    void searchAcrossFolders()
    {
        folder(1, 0, u"甲"_s);
        folder(2, 0, u"乙"_s);
        storedFile(1, 1, u"年度报告"_s, u".doc"_s);
        storedFile(2, 2, u"报告草稿"_s, u".xls"_s);
        storedFile(3, 2, u"other"_s, u".xls"_s);
        folder(3, 0, u"丙"_s);
        mv::MessageRecorder rec;
        TSys_FileManage_Form *w = openFromMenu();
        w->show();
        // 丙 is empty, so its delete is enabled to begin with. That makes it certain that the
        // search, and not the folder's own files, switches it off below.
        clickNode(w, u"丙"_s);
        QVERIFY(w->TreeDelItem->isEnabled());
        w->Ed_FindName->setFocus();
        mvtest::typeKeys(w->Ed_FindName, u"报告"_s);
        mvtest::clickEnabledButton(w, u"Btn_Find"_s);
        // The text matches anywhere in a name, at the end of 年度报告 and at the start of 报告草稿, and
        // the hits come from two different folders.
        QCOMPARE(listed(w), (QStringList{u"年度报告"_s, u"报告草稿"_s}));
        QVERIFY(!w->TreeDelItem->isEnabled());
        QVERIFY(!w->SpBt_TreeDel->isEnabled());
        w->Ed_FindName->clear();
        mvtest::clickEnabledButton(w, u"Btn_Find"_s);
        QCOMPARE(listed(w), (QStringList{u"年度报告"_s, u"other"_s, u"报告草稿"_s}));

        clickNode(w, u"甲"_s);
        clickNode(w, u"乙"_s);
        // The search field is still empty, so all three files are listed again while 乙 stays the
        // selected folder. Row 0 is 年度报告, which belongs to 甲.
        mvtest::clickEnabledButton(w, u"Btn_Find"_s);
        clickItem(w, 0);
        // The answer has to be set before the click, because the question is asked and answered
        // while the click is being handled.
        rec.answer(QMessageBox::Yes);
        mvtest::clickEnabledButton(w, u"SpBt_Del_ManageFile"_s);
        QCOMPARE(rec.texts(), QStringList{u"真的要删除：所选的文件 吗？"_s});
        QCOMPARE(regtest::count(conn(), u"Experience_File"_s), 2);
        QCOMPARE(listed(w), (QStringList{u"other"_s, u"报告草稿"_s}));
    }

    // Several files deleted at once: each is tried once, the one the database keeps is named in
    // one message and stays listed, the others go.
    void deletesSeveralFilesOneFailing()
    {
        folder(1, 0, u"甲"_s);
        storedFile(1, 1, u"a"_s, u".doc"_s);
        storedFile(2, 1, u"b"_s, u".doc"_s);
        storedFile(3, 1, u"c"_s, u".doc"_s);
        storedFile(4, 1, u"d"_s, u".doc"_s);
        // Something else still points at file b.
        conn().execRaw(u"create table Holder (ID integer primary key, Ref integer references Experience_File (FileID))"_s);
        conn().exec(u"insert into Holder (ID, Ref) values (1, 2)"_s);
        mv::MessageRecorder rec;
        TSys_FileManage_Form *w = openFromMenu();
        w->show();
        clickItem(w, 0);
        // Control keeps the earlier rows selected, so a, b and c are chosen and d remains as the
        // file that nobody asked to delete.
        clickItem(w, 1, Qt::ControlModifier);
        clickItem(w, 2, Qt::ControlModifier);
        QCOMPARE(w->LV_ManageFile->selectedItems().size(), 3);
        w->PopupMenu_ManageFilePopup();
        QVERIFY(w->BarBtn_View_ManageFile->isEnabled());
        QVERIFY(w->BarBtn_Del_ManageFile->isEnabled());

        rec.answer(QMessageBox::No);
        mvtest::clickEnabledButton(w, u"SpBt_Del_ManageFile"_s);
        QCOMPARE(regtest::count(conn(), u"Experience_File"_s), 4);

        // Drops the question asked in the first round, so the texts compared below belong to the
        // second one only. The selection has survived the refusal.
        rec.clear();
        rec.answer(QMessageBox::Yes);
        mvtest::clickEnabledButton(w, u"SpBt_Del_ManageFile"_s);
        // One question covers the whole selection, and the name of b appears once, so it was not
        // tried again.
        QCOMPARE(rec.texts(), (QStringList{u"真的要删除：所选的文件 吗？"_s, u"删除文件出错！\nb"_s}));
        QCOMPARE(rec.last().icon, QMessageBox::Warning);
        QCOMPARE(listed(w), (QStringList{u"b"_s, u"d"_s}));
        QCOMPARE(conn().scalar(u"select count(*) from Experience_File where FileID in (2, 4)"_s).toInt(), 2);
        QCOMPARE(regtest::count(conn(), u"Experience_File"_s), 2);
        // The list is filled anew after the delete and nothing is selected in it, not even b,
        // which could not be removed. Pasting needs no selection and stays available.
        QVERIFY(!w->SpBt_Del_ManageFile->isEnabled());
        w->PopupMenu_ManageFilePopup();
        QVERIFY(!w->BarBtn_View_ManageFile->isEnabled());
        QVERIFY(!w->BarBtn_Del_ManageFile->isEnabled());
        QVERIFY(w->BarBtn_Paste_ManageFile->isEnabled());
    }

    // Renamed in place: stored as typed; when the database refuses, the old name shows again and
    // the user is told.
    void renamesInPlace()
    {
        folder(1, 0, u"甲"_s);
        storedFile(1, 1, u"old"_s, u".doc"_s);
        mv::MessageRecorder rec;
        mvtest::FailureLog log;
        TSys_FileManage_Form *w = openFromMenu();
        w->show();
        QVERIFY(mvtest::activate(w));
        clickItem(w, 0);
        QTest::keyClick(w->LV_ManageFile, Qt::Key_F2);
        typeLabel(w->LV_ManageFile, u"新名"_s);
        QCOMPARE(w->LV_ManageFile->item(0)->text(), u"新名"_s);
        QCOMPARE(conn().scalar(u"select FileName from Experience_File where FileID = 1"_s).toString(), u"新名"_s);
        QVERIFY(rec.isEmpty());

        // Both variants make any update of the table fail, which is the only way to have a valid
        // rename refused. PostgreSQL needs a separate function for its trigger, while SQLite takes
        // the statement in the trigger itself.
        if (db->backend() == mv::Backend::SQLite) {
            conn().execRaw(u"create trigger keep_names before update on Experience_File "
                           u"begin select raise(abort, 'names are kept'); end"_s);
        } else {
            conn().execRaw(u"create function keep_names() returns trigger as $$ begin "
                           u"raise exception 'names are kept'; end $$ language plpgsql"_s);
            conn().execRaw(u"create trigger keep_names before update on Experience_File "
                           u"for each row execute function keep_names()"_s);
        }
        // The first editor is closed but may not be freed yet. Waiting until it is gone makes sure
        // the next F2 starts a new edit and the text goes into that one.
        QTRY_VERIFY(!w->LV_ManageFile->findChild<QLineEdit *>());
        QTest::keyClick(w->LV_ManageFile, Qt::Key_F2);
        typeLabel(w->LV_ManageFile, u"refused"_s);
        QCOMPARE(rec.texts(), QStringList{u"保存出错！"_s});
        // The list must fall back to the last stored name, 新名, and not to the one the test began
        // with.
        QCOMPARE(w->LV_ManageFile->item(0)->text(), u"新名"_s);
        QCOMPARE(conn().scalar(u"select FileName from Experience_File where FileID = 1"_s).toString(), u"新名"_s);
        QCOMPARE(log.lines().size(), 1);
    }

    // The add dialog stores the file under the trimmed name; the list shows what was typed.
    void addsThroughTheDialog()
    {
        folder(1, 0, u"甲"_s);
        QTemporaryDir source;
        const QString path = source.filePath(u"Plan.GIF"_s);
        writeFile(path, "gif");
        mv::MessageRecorder rec;
        TSys_FileManage_Form *w = openFromMenu();
        w->show();
        // Queued before the button is clicked, because the dialog runs inside that click and the
        // call returns only after the dialog has closed.
        mv::DialogRunner::push([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), u"添加文件"_s);
            // The file chooser opens while this function is still running, so its own function has
            // to be queued from in here, before the button that opens it is pressed.
            mv::DialogRunner::push([&](QDialog *chooser) {
                // This is the object name of the name field in Qt's own file dialog; a native
                // dialog of the platform has no such child.
                auto *name = chooser->findChild<QLineEdit *>(u"fileNameEdit"_s);
                QVERIFY(name);
                name->clear();
                mvtest::typeKeys(name, path);
                chooser->accept();
            });
            QTest::mouseClick(d->findChild<QAbstractButton *>(u"Choose_FilePath"_s), Qt::LeftButton);
            auto *name = d->findChild<QLineEdit *>(u"Ed_FileName"_s);
            // Choosing the file proposes its base name, so Plan.GIF fills in "Plan". The test then
            // replaces it with a name that has spaces at both ends.
            QCOMPARE(name->text(), u"Plan"_s);
            name->setFocus();
            name->selectAll();
            mvtest::typeKeys(name, u"  计划  "_s);
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
        });
        mvtest::clickEnabledButton(w, u"SpBt_Add_ManageFile"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(listed(w), QStringList{u"  计划  "_s});
        QCOMPARE(conn().scalar(u"select FileName from Experience_File where FileID = 1"_s).toString(), u"计划"_s);
        QCOMPARE(conn().scalar(u"select FileExt from Experience_File where FileID = 1"_s).toString(), u".gif"_s);
        QCOMPARE(conn().scalar(u"select CatalogID from Experience_File where FileID = 1"_s).toInt(), 1);
        QVERIFY(!w->TreeDelItem->isEnabled());
        // Leaving the folder and coming back loads the list from the database, which is when the
        // trimmed name appears in place of the typed one.
        clickNode(w, u"文件分类目录"_s);
        clickNode(w, u"甲"_s);
        QCOMPARE(listed(w), QStringList{u"计划"_s});
    }

    // Folders: added beside and below with their label open for the name (an empty one is
    // kept), selected by a right click, and deleted after the warning with everything below.
    void folderCommands()
    {
        // The ids 1 to 3 are taken here, so the two folders added through the window below get 4
        // and 5.
        folder(1, 0, u"甲"_s);
        folder(2, 1, u"甲一"_s);
        storedFile(1, 2, u"deep"_s, u".doc"_s);
        folder(3, 0, u"乙"_s);
        storedFile(2, 3, u"own"_s, u".doc"_s);
        mv::MessageRecorder rec;
        TSys_FileManage_Form *w = openFromMenu();
        w->show();
        QVERIFY(mvtest::activate(w));

        // A right click selects the folder under the mouse.
        QTreeWidgetItem *second = w->RzTv_Catalog->findItems(u"乙"_s, Qt::MatchRecursive).first();
        const QPoint at = w->RzTv_Catalog->visualItemRect(second).center();
        // The event needs the position twice: relative to the viewport to find the item, and on
        // the screen to place the menu.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, w->RzTv_Catalog->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(w->RzTv_Catalog->viewport(), &menu);
        QCOMPARE(w->RzTv_Catalog->currentItem(), second);
        QTRY_VERIFY(w->PopupMenu_Catalog->isVisible());
        // An open popup grabs the mouse, so it has to be closed before the buttons are clicked.
        w->PopupMenu_Catalog->close();
        QVERIFY(!w->TreeDelItem->isEnabled()); // its own list shows a file
        QVERIFY(w->TreeReNameItem->isEnabled());

        // Adds below the selected folder and selects the new one with its label open, which is why
        // typeLabel can follow directly. The parent stored in the table is 3, the id of 乙.
        mvtest::clickEnabledButton(w, u"SpBt_TreeAddSub"_s);
        QTreeWidgetItem *added = w->RzTv_Catalog->currentItem();
        QCOMPARE(added->text(0), u"新添目录"_s);
        QCOMPARE(added->parent(), second);
        typeLabel(w->RzTv_Catalog, QString());
        QCOMPARE(added->text(0), QString());
        QCOMPARE(conn().scalar(u"select ParentID from Experience_Catalog where ID = 4"_s).toInt(), 3);
        QCOMPARE(conn().scalar(u"select Name from Experience_Catalog where ID = 4"_s).toString(), QString());

        clickNode(w, u"甲"_s);
        // Adds beside the selected folder: 甲 lies under the root, so the new one gets the root as
        // its parent.
        w->TreeAddItem->trigger();
        QCOMPARE(w->RzTv_Catalog->currentItem()->text(0), u"新添目录"_s);
        QCOMPARE(w->RzTv_Catalog->currentItem()->parent(), w->RzTv_Catalog->topLevelItem(0));
        typeLabel(w->RzTv_Catalog, u"丁"_s);
        QCOMPARE(conn().scalar(u"select Name from Experience_Catalog where ID = 5"_s).toString(), u"丁"_s);
        // A folder made or renamed here has the empty code, never none.
        QCOMPARE(conn().scalar(u"select count(*) from Experience_Catalog where ID in (4, 5) and Code = ''"_s).toInt(), 2);

        // 甲 lists nothing of its own, so it goes, with 甲一 and the file there.
        clickNode(w, u"甲"_s);
        QVERIFY(w->SpBt_TreeDel->isEnabled());
        // Cancel must leave all five folders in place. The same delete is then confirmed through
        // the menu action, so the warning is recorded twice.
        rec.answer(QMessageBox::Cancel);
        mvtest::clickEnabledButton(w, u"SpBt_TreeDel"_s);
        QCOMPARE(regtest::count(conn(), u"Experience_Catalog"_s), 5);
        rec.answer(QMessageBox::Ok);
        w->TreeDelItem->trigger();
        QCOMPARE(rec.texts(), (QStringList{u"警告：甲 目录下的所有记录将被删除！"_s, u"警告：甲 目录下的所有记录将被删除！"_s}));
        // 甲 and 甲一 are gone, which leaves 乙, the folder with the empty name and 丁. Of the files
        // only "own" in 乙 remains, since "deep" went with 甲一.
        QCOMPARE(regtest::count(conn(), u"Experience_Catalog"_s), 3);
        QCOMPARE(regtest::count(conn(), u"Experience_File"_s), 1);
        QVERIFY(w->RzTv_Catalog->findItems(u"甲一"_s, Qt::MatchRecursive).isEmpty());
    }

    // A label editor still open as the window goes, by its close box, with the main window, at
    // the program's end or freed at once: the window goes without a fault, and the name being
    // typed is dropped as Esc drops it. A new folder keeps the name it was made with, a folder
    // or document being renamed its old one. Going to another window still ends the edit with
    // the name typed.
    void closesWithTheNameEditorOpen_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("inMainWindow");
        QTest::addColumn<QString>("ending");

        // Hides the folder() method inside this function, where no rows are inserted.
        const QString folder = u"new folder"_s;
        QTest::newRow("new folder, close box") << folder << true << u"close box"_s;
        QTest::newRow("new folder, main window closed") << folder << true << u"main window closed"_s;
        QTest::newRow("new folder, program ends") << folder << true << u"program ends"_s;
        QTest::newRow("new folder, own window closed") << folder << false << u"closed"_s;
        QTest::newRow("new folder, own window freed") << folder << false << u"freed"_s;
        QTest::newRow("new folder, freed in the main window") << folder << true << u"freed"_s;
        QTest::newRow("folder renamed, close box") << u"folder renamed"_s << true << u"close box"_s;
        QTest::newRow("document renamed, close box") << u"document renamed"_s << true << u"close box"_s;
        // The only row that keeps the typed name, because the document manager stays open and
        // merely loses the focus.
        QTest::newRow("new folder, another window") << folder << true << u"another window"_s;
    }

    void closesWithTheNameEditorOpen()
    {
        QFETCH(QString, edit);
        QFETCH(bool, inMainWindow);
        QFETCH(QString, ending);
        folder(1, 0, u"甲"_s);
        storedFile(1, 1, u"old"_s, u".doc"_s);
        mv::MessageRecorder rec;
        // The main window has to exist before the command runs, so that the document manager opens
        // inside it. Otherwise it is a window of its own and has to be shown here.
        if (inMainWindow)
            main = mvframe::makeMainWindow(*db);
        // Becomes null as soon as the window is destroyed, whichever way that happens, so the
        // check further down can tell whether it is really gone.
        QPointer<TSys_FileManage_Form> w = openFromMenu();
        QVERIFY(w);
        if (!inMainWindow)
            w->show();
        QVERIFY(mvtest::activate(w->window()));

        QWidget *view = w->RzTv_Catalog;
        if (edit == u"new folder"_s) {
            mvtest::clickEnabledButton(w, u"SpBt_TreeAdd"_s);
        } else if (edit == u"folder renamed"_s) {
            mvtest::clickEnabledButton(w, u"SpBt_TreeReName"_s);
        } else {
            view = w->LV_ManageFile;
            clickItem(w, 0);
            QTest::keyClick(w->LV_ManageFile, Qt::Key_F2);
        }
        // The edit is left without Enter or Esc on purpose of the test: the ending chosen below
        // has to deal with an editor that still holds "半".
        QLineEdit *editor = openLabelEditor(view);
        QVERIFY(editor);
        editor->selectAll();
        mvtest::typeKeys(editor, u"半"_s);

        if (ending == u"close box"_s)
            w->mdiFrame()->close();
        else if (ending == u"main window closed"_s)
            QVERIFY(main->close());
        else if (ending == u"closed"_s)
            QVERIFY(w->close());
        else if (ending == u"freed"_s)
            delete w;
        else if (ending == u"another window"_s) {
            // Activating another window takes the focus away, which ends the edit and stores the
            // name. The wait lets that happen before this window is destroyed at the end of the
            // block.
            QWidget other;
            other.show();
            QVERIFY(mvtest::activate(&other));
            QTRY_VERIFY(!openLabelEditor(view));
        }
        // The program frees the main window as its loop ends.
        main.reset();
        // A closed window may only be marked for deletion. Delivering the event frees it now, so
        // the null check that follows is meaningful.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);

        QStringList folders;
        // The names are read from the table because the window is gone by now. What counts is what
        // was stored, not what was last shown.
        QSqlQuery rows = conn().run(u"select Name from Experience_Catalog order by ID"_s);
        while (rows.next())
            folders << rows.value(0).toString();
        // A new folder gets its row with the name 新添目录 before the label opens, so dropping the
        // edit leaves that name. When an existing folder or document is renamed instead, 甲 is the
        // only folder and must be unchanged.
        const QString made = ending == u"another window"_s ? u"半"_s : u"新添目录"_s;
        QCOMPARE(folders, edit == u"new folder"_s ? (QStringList{u"甲"_s, made}) : QStringList{u"甲"_s});
        QCOMPARE(conn().scalar(u"select FileName from Experience_File where FileID = 1"_s).toString(), u"old"_s);
        QVERIFY(rec.isEmpty());
    }
};

// Creates the QApplication that widgets need and runs the test functions. The generated moc source
// has to be included below because the class with Q_OBJECT is declared in a source file and not in
// a header.
QTEST_MAIN(TestDocumentManager)
#include "tst_document_manager.moc"
