/*
 * Moves whole files between disk and a database table, and shows them as an editable icon list. A
 * file goes in through StoreFileFromDisk, which reads it completely before one insert, and comes
 * out through ViewStoredFile, which empties the temporary folder, extracts the row there under a
 * cleaned and shortened name and hands the path to the desktop. List items carry the FileID in
 * Qt::UserRole, and that id is what the view, delete and rename functions take. TLabelEditDelegate
 * passes an edited caption to a handler, so the database can be changed before the item is.
 */
#include "StoredFiles.h"

#include "platform/db/DataSet.h"
#include "platform/db/GeneratedKey.h"
#include "platform/shell/AppFolder.h"
#include "platform/widgets/ErrorReport.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QTimer>

using namespace Qt::StringLiterals;

int FileExtImageIndex(const QString &ext)
{
    // The position in this list is the icon index, so its order must match the looks table in
    // FileExtIcon. The comparison is exact: ".doc" gives 0, while ".DOC" and "doc" both give -1.
    static const QStringList known{u".doc"_s, u".xls"_s, u".bmp"_s, u".jpg"_s, u".gif"_s};
    return int(known.indexOf(ext));
}

QIcon FileExtIcon(int index)
{
    // A sheet of paper with a folded corner and a coloured band naming the kind.
    struct Look {
        QString label;
        QColor band;
    };
    static const Look looks[] = {{u"W"_s, QColor(0x2b, 0x57, 0x9a)},   {u"X"_s, QColor(0x21, 0x73, 0x46)},
                                 {u"BMP"_s, QColor(0x8e, 0x44, 0xad)}, {u"JPG"_s, QColor(0xc0, 0x39, 0x2b)},
                                 {u"GIF"_s, QColor(0xd3, 0x8b, 0x0b)}};
    // An unknown extension arrives here as -1 and gets a null icon, so its item shows the caption
    // alone.
    if (index < 0 || index >= int(std::size(looks)))
        return {};
    const Look &look = looks[index];
    QIcon icon;
    // Both sizes are drawn because NewStoredFileList shows icons at 32 pixels and the file window
    // raises that to 48; neither has to be scaled.
    for (const int size : {32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal left = size * 0.16, right = size * 0.84, top = size * 0.06, bottom = size * 0.94;
        const qreal fold = size * 0.22;
        QPainterPath sheet;
        sheet.moveTo(left, top);
        sheet.lineTo(right - fold, top);
        sheet.lineTo(right, top + fold);
        sheet.lineTo(right, bottom);
        sheet.lineTo(left, bottom);
        sheet.closeSubpath();
        p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
        p.setBrush(Qt::white);
        p.drawPath(sheet);
        p.setBrush(QColor(0xdd, 0xdd, 0xdd));
        p.drawPolygon(QPolygonF{QPointF(right - fold, top), QPointF(right - fold, top + fold), QPointF(right, top + fold)});
        const QRectF band(size * 0.04, size * 0.5, size * 0.72, size * 0.3);
        p.setPen(Qt::NoPen);
        p.setBrush(look.band);
        p.drawRoundedRect(band, 2, 2);
        QFont font = QApplication::font();
        font.setBold(true);
        // Longer labels get a smaller share of the band so that three letters fit. At size 48 the
        // band is 14.4 high: "W" is set at 11 pixels and "BMP" at 8.
        font.setPixelSize(int(band.height() * (look.label.size() > 1 ? 0.62 : 0.8)));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(band, Qt::AlignCenter, look.label);
        // The painter must let go of the pixmap before the icon takes it.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QString CleanStoredFileName(const QString &name)
{
    QString clean = name;
    clean.remove(QChar(0));
    // Separators go first, then the dots: "a/../b" becomes "a_.._b" and then "a___b". A single dot
    // inside the name stays, so the extension survives.
    clean.replace(u'/', u'_');
    clean.replace(u'\\', u'_');
    while (clean.contains(u".."_s))
        clean.replace(u".."_s, u"_"_s);
    // An empty name or a lone dot would stand for the folder itself rather than a file in it.
    if (clean.isEmpty() || clean == u".")
        clean = u"_"_s;
    return clean;
}

QString StoredFileTempFolder()
{
    // The files opened from the database are the user's own business, and the folder is
    // emptied before each one: it must be a folder of the user's own, never a link to another.
    const QString folder = mv::appPath(u"temp"_s);
    if (const QString reason = mv::makeOwnFolder(folder); !reason.isEmpty()) {
        mv::ErrorReport::logLine(reason);
        MsgError(u"建立文件夹失败！"_s);
        return {};
    }
    // The trailing slash is part of a good result; callers test for the empty string to detect
    // failure.
    return folder + u'/';
}

QString FitFileName(const QString &name, qsizetype maxBytes)
{
    if (QFile::encodeName(name).size() <= maxBytes)
        return name;
    // A dot in first place does not start an extension, so a name like ".profile" is cut as a
    // plain stem.
    const qsizetype dot = name.lastIndexOf(u'.');
    QString suffix = dot > 0 ? name.mid(dot) : QString();
    // An extension that would fill the whole limit is given up and the name is cut as one piece,
    // which leaves room for at least part of the stem.
    if (QFile::encodeName(suffix).size() >= maxBytes)
        suffix.clear();
    // With a limit of 8, "报告.doc" takes 10 bytes in UTF-8. The extension needs 4, leaving 4 for
    // the stem: the first character takes 3, the second would make 6, so the result is "报.doc".
    const qsizetype room = maxBytes - QFile::encodeName(suffix).size();
    QString stem;
    qsizetype bytes = 0;
    const QString whole = suffix.isEmpty() ? name : name.left(dot);
    for (qsizetype i = 0; i < whole.size();) {
        // One character: a surrogate pair stays together.
        const qsizetype len = whole.at(i).isHighSurrogate() && i + 1 < whole.size() ? 2 : 1;
        const qsizetype charBytes = whole.mid(i, len).toUtf8().size();
        if (bytes + charBytes > room)
            break;
        stem += whole.mid(i, len);
        bytes += charBytes;
        i += len;
    }
    return stem + suffix;
}

void EmptyTempFolder(const QString &folder)
{
    DeleteTree(folder);
}

QString ExtractStoredFile(const QString &folder, const QString &fileTable, int fileId)
{
    try {
        mv::DataSet file(mv::ConnectMain());
        file.setSql(u"select * from "_s + fileTable + u" where FileID = :FileID"_s);
        file.setParam(u"FileID"_s, fileId);
        file.open();
        if (file.isEmpty())
            return {};
        const QDir dir(folder);
        // NAME_MAX less the suffix QSaveFile gives its temporary file (".XXXXXX").
        constexpr qsizetype MaxNameBytes = 255 - 7;
        const QString path = dir.absoluteFilePath(FitFileName(
            CleanStoredFileName(file.asString(u"FileName"_s) + file.asString(u"FileExt"_s)), MaxNameBytes));
        // Never outside the folder, whatever the stored name.
        if (QFileInfo(path).absolutePath() != QFileInfo(dir.absolutePath()).absoluteFilePath())
            return {};
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return {};
        // The result of the write is not looked at here because QSaveFile remembers a write error
        // and then fails in commit(). Until commit() succeeds nothing appears under the final
        // name.
        out.write(file.value(u"FileContent"_s).toByteArray());
        if (!out.commit())
            return {};
        // Done after the commit, since only then does the file exist under this path.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    } catch (const mv::DbError &) {
        return {};
    }
}

void ViewStoredFile(QWidget *parent, const QString &fileTable, int fileId)
{
    const QString folder = StoredFileTempFolder();
    if (folder.isEmpty())
        return;
    // Emptied before the extraction, as doing it afterwards would delete the file about to be
    // opened.
    EmptyTempFolder(folder);
    const QString path = ExtractStoredFile(folder, fileTable, fileId);
    if (OpenWithShell(parent, path))
        return;
    // Reached when the desktop did not open the file. A missing row or failed write leaves the
    // path empty, so the extension is empty too, its index is -1 and the last message is chosen. A
    // .bmp, .jpg or .gif file gets no message from here.
    const QString ext = path.isEmpty() ? QString() : u'.' + QFileInfo(path).suffix().toLower();
    if (ext == u".doc")
        MsgError(u"无法打开文件，可能是系统中未安装Word！"_s);
    else if (ext == u".xls")
        MsgError(u"无法打开文件，可能是系统中未安装Excel！"_s);
    else if (FileExtImageIndex(ext) < 0)
        MsgError(u"文件不存在，无法打开文件！"_s);
}

int StoreFileFromDisk(const QString &fileTable, int ownerId, const QString &path, const QString &name,
                      const QString &ext, bool writesAddTime)
{
    // The file is read before the key is generated, so a read failure leaves the database
    // untouched. The whole content is held in memory until the insert is done.
    QByteArray content;
    if (!path.isEmpty()) {
        // Only a plain file is read: a pipe or device could block or never end.
        if (!QFileInfo(path).isFile())
            throw mv::DbError(mv::DbError::Kind::Other, path + u": not a regular file"_s);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw mv::DbError(mv::DbError::Kind::Other, path + u": "_s + file.errorString());
        // readAll() returns whatever it managed to read and does not report a failure itself.
        // Without the check below, a file cut short by a read error would be stored as if
        // complete.
        content = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw mv::DbError(mv::DbError::Kind::Other, path + u": "_s + file.errorString());
    }
    // The column, its placeholder and the bound value further down all hang on the same flag and
    // must be changed together.
    const QString columns = writesAddTime ? u", AddTime"_s : QString();
    const QString values = writesAddTime ? u", :AddTime"_s : QString();
    const QString sql = u"insert into "_s + fileTable
                        + u" (FileID, CatalogID, FileType, FileName, FileExt, FileContent, Operator"_s + columns
                        + u") values (:FileID, :CatalogID, :FileType, :FileName, :FileExt, :FileContent, :Operator"_s
                        + values + u')';
    // An extension-less file keeps an empty extension rather than none.
    const QVariant storedExt = path.isEmpty() ? QVariant() : QVariant(ext.isNull() ? u""_s : ext);
    // The lambda receives the new FileID and does the insert with it. With an empty path the
    // content and extension are bound as null, which stores a row holding a name but no file.
    return mv::saveWithGeneratedKey(mv::ConnectMain(), fileTable, u"FileID"_s, [&](int id) {
        mv::SqlParams params{{u"FileID"_s, id},
                             {u"CatalogID"_s, ownerId},
                             {u"FileType"_s, ownerId},
                             {u"FileName"_s, name},
                             {u"FileExt"_s, storedExt},
                             {u"FileContent"_s, path.isEmpty() ? QVariant() : QVariant(content)},
                             {u"Operator"_s, CurrentOperator.ZhangHao}};
        if (writesAddTime)
            params.insert(u"AddTime"_s, QDateTime::currentDateTime());
        mv::ConnectMain().exec(sql, params);
    });
}

bool DeleteStoredFile(const QString &fileTable, int fileId)
{
    // The variant with a message, for deleting one file. A caller that deletes several uses
    // RemoveStoredFile and reports the failures together.
    if (RemoveStoredFile(fileTable, fileId))
        return true;
    MsgWarning(u"删除文件出错！"_s);
    return false;
}

bool RemoveStoredFile(const QString &fileTable, int fileId)
{
    try {
        // The table name is joined into the text because SQL takes no parameter in that place; the
        // id is bound. Success means that no database error was raised, and the number of rows
        // deleted is not looked at.
        mv::ConnectMain().exec(u"delete From "_s + fileTable + u" where FileID = :FileID"_s, {{u"FileID"_s, fileId}});
    } catch (const mv::DbError &) {
        return false;
    }
    return true;
}

void RenameStoredFile(const QString &fileTable, int fileId, const QString &name)
{
    // Database errors pass through to the caller, which must then leave the old caption on its
    // item.
    mv::ConnectMain().exec(u"UPDATE "_s + fileTable + u" "_s + u"SET FileName = :FileName "_s + u"where FileID = :FileID"_s,
                           {{u"FileName"_s, name}, {u"FileID"_s, fileId}});
}

QListWidget *NewStoredFileList(QWidget *parent, const QString &objectName)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(objectName);
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(32, 32));
    list->setGridSize(QSize(96, 72));
    list->setResizeMode(QListView::Adjust);
    // Icon mode would otherwise let the user drag the items about; static movement keeps them in
    // the grid.
    list->setMovement(QListView::Static);
    list->setWordWrap(true);
    // Editing starts with the edit key or a click on an item already selected. Double click is
    // left out, so it stays free for another use.
    list->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    return list;
}

QListWidgetItem *AddFileItem(QListWidget *list, const TFileData &file)
{
    // Giving the list to the constructor appends the item and makes the list its owner. FileExt
    // must be lower case with its dot, or no icon is found.
    auto *item = new QListWidgetItem(FileExtIcon(FileExtImageIndex(file.FileExt)), file.FileName, list);
    item->setData(Qt::UserRole, file.FileID);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

void FillStoredFileList(QListWidget *list, const QString &sql, const mv::SqlParams &params)
{
    // Cleared before the query runs, so a query that fails leaves an empty list rather than the
    // rows of the previous one.
    list->clear();
    mv::DataSet files(mv::ConnectMain());
    files.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        files.setParam(it.key(), it.value());
    files.open();
    for (files.first(); !files.eof(); files.next())
        AddFileItem(list, {files.asInt(u"FileID"_s), QString(), files.asString(u"FileName"_s), files.asString(u"FileExt"_s)});
    files.close();
}

int FileItemId(const QListWidgetItem *item)
{
    // Returns 0 for no item, the same value an item without a stored id would give.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

TLabelEditDelegate::TLabelEditDelegate(Handler handler, QObject *parent)
    : QStyledItemDelegate(parent), handler_(std::move(handler))
{
}

QWidget *TLabelEditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The view deletes closed editors by itself, which turns their guarded pointers null. Dropping
    // those here keeps the list from growing with each edit.
    editors_.removeAll(nullptr);
    editors_.append(editor);
    return editor;
}

void TLabelEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    // The base method is not called and the model is left alone, so the old caption stays until
    // the handler changes it. After release() the handler is empty and the text is dropped.
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && handler_)
        handler_(index, line->text());
}

void TLabelEditDelegate::release()
{
    // Cleared before the editors are closed, so that nothing set off by the closing can still
    // reach an owner that is being freed.
    handler_ = nullptr;
    // A closed editor is hidden by its view and waits for its deletion.
    for (const QPointer<QWidget> &editor : std::as_const(editors_))
        if (editor && !editor->isHidden())
            Q_EMIT closeEditor(editor, RevertModelCache);
    editors_.clear();
}

bool TLabelEditDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (!editor)
        return QStyledItemDelegate::eventFilter(object, event);
    switch (event->type()) {
    case QEvent::Hide:
        // The view itself is hidden (its window closing or being freed), not only the editor
        // scrolled out of sight: the name is unfinished, so nothing is stored.
        if (!event->spontaneous() && editor->parentWidget() && !editor->parentWidget()->isVisible()) {
            // RevertModelCache ends the edit without commitData, so setModelData is not called and
            // the handler sees nothing.
            Q_EMIT closeEditor(editor, RevertModelCache);
            return false;
        }
        break;
    case QEvent::FocusOut:
        // The window is no longer the active one: either the user went to another window, and
        // the edit ends with its text once the loop turns, or the window is closing, and its
        // hide, which may come only after this, drops the edit first.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason) {
            // The wait lets a closing window hide its editor first, in which case the visibility
            // test stops the commit. The focus test covers a user who has come straight back.
            // Using the editor as context cancels the call when the editor is deleted, and the
            // guarded pointer covers the delegate being deleted.
            QTimer::singleShot(0, editor, [self = QPointer(this), editor] {
                if (!self || !editor->isVisible() || editor->hasFocus())
                    return;
                Q_EMIT self->commitData(editor);
                Q_EMIT self->closeEditor(editor, NoHint);
                // Back in the window, the keys go to the view again.
                if (QWidget *viewport = editor->parentWidget())
                    viewport->setFocus();
            });
            // Skips the base filter, which would commit the text at once on losing the focus.
            // Returning false still lets the editor handle the event itself.
            return false;
        }
        break;
    default:
        break;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
