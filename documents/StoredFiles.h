#pragma once

#include "app/Sys_Functions.h"
#include "platform/db/Connection.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>
#include <functional>

class QListWidget;
class QListWidgetItem;
class QWidget;

// Files kept whole in a table (Experience_File, C_ZhengShu_File, C_BiaoZhun_File: FileID,
// FileName, FileExt, FileContent): their icons in a list, and opening, deleting and renaming
// them. `fileTable` is always one of those fixed names.

// The icon index of an extension (lower case with the dot): .doc 0, .xls 1, .bmp 2, .jpg 3,
// .gif 4, anything else -1 (no icon).
int FileExtImageIndex(const QString &ext);
QIcon FileExtIcon(int index);

// A stored name made safe as one file name inside a folder: no path separators, no "..", no NUL.
QString CleanStoredFileName(const QString &name);

// The program's temporary folder ("temp" in the application folder), readable by the user
// only; empty after "建立文件夹失败！" (the reason in the log) when it cannot be made, or when
// it is a link or somebody else's folder.
QString StoredFileTempFolder();
// The file name cut to at most `maxBytes` bytes of UTF-8, between characters, its extension kept.
QString FitFileName(const QString &name, qsizetype maxBytes);
// Deletes everything below the temporary folder; the folder stays.
void EmptyTempFolder(const QString &folder);
// Writes the stored file into `folder` under its cleaned name and returns the path; empty when
// the row is missing or the file cannot be written.
QString ExtractStoredFile(const QString &folder, const QString &fileTable, int fileId);
// Opens a stored file with the desktop's program through the emptied temporary folder; says
// by the extension why it could not be opened.
void ViewStoredFile(QWidget *parent, const QString &fileTable, int fileId);
// Stores the file at `path` whole as a new row of the file table, in one transaction that also
// takes its new FileID: CatalogID and FileType = `ownerId`, FileName = `name`, and FileContent
// and FileExt only when a path is given; AddTime too when asked. Returns the id; raises when
// the file cannot be read or the row cannot be stored (nothing is stored then).
int StoreFileFromDisk(const QString &fileTable, int ownerId, const QString &path, const QString &name,
                      const QString &ext, bool writesAddTime = false);
// Deletes the row; false after "删除文件出错！".
bool DeleteStoredFile(const QString &fileTable, int fileId);
// Deletes the row; false, with no message, when the database refuses.
bool RemoveStoredFile(const QString &fileTable, int fileId);
// Stores a new name (as given) for the row; raises mv::DbError when it cannot.
void RenameStoredFile(const QString &fileTable, int fileId, const QString &name);

// The list items of stored files: caption FileName, the FileID in Qt::UserRole, the icon of
// FileExt; captions editable in place.
QListWidget *NewStoredFileList(QWidget *parent, const QString &objectName);
QListWidgetItem *AddFileItem(QListWidget *list, const TFileData &file);
// Clears the list and adds one item for each row (FileID, FileName, FileExt) of the statement.
void FillStoredFileList(QListWidget *list, const QString &sql, const mv::SqlParams &params);
int FileItemId(const QListWidgetItem *item);

// An item delegate that hands the text typed into an in-place editor to a handler instead of
// writing it itself: the handler stores it and changes the item when the store succeeds.
// Enter, or the focus going elsewhere while the window stays, ends the edit with the text; an
// editor that goes with its window (closed, or the program ending) ends as Esc does, unstored.
class TLabelEditDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Handler = std::function<void(const QModelIndex &index, const QString &text)>;
    TLabelEditDelegate(Handler handler, QObject *parent);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    // For an owner being freed: no text reaches the handler any more, and an open edit ends as
    // Esc ends it.
    void release();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    Handler handler_;
    mutable QList<QPointer<QWidget>> editors_;
};
