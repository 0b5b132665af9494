#pragma once

#include "core/RuleFunctions.h"

#include <QChar>
#include <QString>
#include <QStringList>

class QWidget;

// What every window shares that is not a window: the message boxes with their fixed texts, the
// daily log, folder and shell helpers, list splitting, serial numbers, the records passed
// between windows and the process-wide values (connection settings). The signed-in user, keys
// and money rounding come from core/RuleFunctions.h, which the rules share.

// --- records passed between windows

// A parent-key category table as a tree engine sees it, with the image indexes of its nodes.
struct TTreeFieldPack {
    QString KeyField;
    QString ParentField;
    QString NameField;
    QString NumberField;
    QString RootCaption;
    int RootImage = 0;
    int RootSelectedImage = 0;
    int ParentImage = 0;
    int ParentSelectedImage = 0;
    int LeafImage = 0;
    int LeafSelectedImage = 0;
};

// The item table hung on a category tree and its column holding the category key.
struct TChildTablePack {
    QString ChildTable;
    QString ChildKeyField;
};

// Name and code of a category from the category dialogs; an empty Name means cancelled.
struct TEditNodePack {
    QString Name;
    QString Code;
};

// A stored file from the add-file dialogs; FileExt is lower case with the dot.
struct TFileData {
    int FileID = 0;
    QString FilePath;
    QString FileName;
    QString FileExt;
};

// Argument of the register openers: the record to locate (-1 for none) and the category.
struct TParaPack {
    int RecordID = 0;
    int CatalogID = 0;
};

// Argument of the picture viewer: PicMode 1 = the picture of row PicID, 2 = the file PicPath
// (deleted afterwards).
struct TPicInfoPack {
    int PicID = 0;
    QString PicPath;
    int PicMode = 0;
};

// --- process-wide values

// Whether closing the main window asks first (true once someone has signed in).
inline bool ExitAsk = false;

// Connection settings, filled by ReadConnectionConfig (Sys_Connection.h) and by the server wizard.
inline int DatabaseType = 0; // 0 SQLite file, 1 PostgreSQL server
inline QString DatabasePath;
inline QString ServerName;   // host or host:port
inline QString DatabaseName;
inline QString UserName;
inline QString PassWord;     // deciphered; only ever in memory
inline bool AutoStartService = false;
// Describes the connection in use, without its password.
inline QString ConnStr;
// The quote put around program-made text values (keys) in SQL text.
inline QString SqlQuote = QStringLiteral("'");
// Days ahead for the certificate and standard expiry reminders.
inline int ZhengShuWakeDays = 0;
inline int BiaoZhunWakeDays = 0;

// --- message boxes, captioned "Marvesta"

bool MsgConfirm(const QString &text);      // Yes/No, No preselected; true on Yes
bool MsgYesNo(const QString &text);        // a plain question: Yes/No, Yes preselected; true on Yes
bool ConfirmDelete(const QString &item);   // "真的要删除：" + item + " 吗？"
bool MsgOkCancel(const QString &text);     // OK/Cancel, Cancel preselected; true on OK
void MsgInfo(const QString &text);
void MsgWarning(const QString &text);
void MsgError(const QString &text);
void MsgFieldEmpty(const QString &labelCaption);
void MsgFieldDuplicate(const QString &labelCaption);
void MsgSaveError();
// Before a category of a tree goes with everything in it: false after "不能删除根目录！" for the
// root, else the warning naming the category, true on OK.
bool ConfirmCategoryDelete(const QString &name, bool isRoot);
void MsgDeleteOk();
void MsgDeleteError();

// --- log

// Appends the message (cut at its first NUL) to today's log, log/KorvaneLog<yyyyMMdd>.txt.
// A line that cannot be written raises mv::SilentAbort.
void WriteLog(const QString &message);
// Appends one line "date time<TAB>message" to log/<fileName>.txt.
void AppendLogLine(const QString &message, const QString &fileName);

// --- texts

// Full-width forms of the printable ASCII characters become ASCII.
QString FullWidthToHalfWidth(const QString &text);
// The non-ASCII characters of a caption after FullWidthToHalfWidth: "*名称：" gives "名称".
QString ChineseCharsOnly(const QString &text);
// The trimmed, non-empty parts between separators.
QStringList SplitString(const QString &text, QChar separator);
// The code after one ending in digits: CP009 -> CP010, ABC -> ABC01.
QString NextSerialText(const QString &text);
int TrailingDigitCount(const QString &text);
// True when the trimmed text holds only "0".."9" (also when it is empty).
bool IsAllDigits(const QString &text);

// --- folders and shell

// <appFolder>/<name>/, created when missing; empty text (after a message) when it cannot be.
QString EnsureAppSubDir(const QString &name);
// Opens a file with the desktop's program for it; false when the file is missing or nothing opens it.
bool OpenWithShell(QWidget *parent, const QString &path);
// Empties a folder (subfolders included) and keeps it; waits `waitMs` after each entry. Links are
// removed, never followed. Failures go to the log only.
void DeleteTree(const QString &folder, int waitMs = 100);

// --- busy cursor

// Shows the wait cursor while it lives, or until restored (before a message box, say).
class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
    void restore();

private:
    bool active_ = true;
};

// --- stored passwords (DES, see Sys_DESCrypt.h)

QString EncodePassword(const QString &password, const QString &keyText);
// Empty text when the stored text cannot be deciphered.
QString DecodePassword(const QString &stored, const QString &keyText);

// The settings file and the database connection belong to this unit too.
#include "Sys_Connection.h"
