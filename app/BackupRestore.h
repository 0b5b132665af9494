#pragma once

#include <QString>
#include <functional>

class QDateTime;
class QWidget;

// Backup and restore of the database the program is connected to. On SQLite a backup is a
// consistent, checked copy of the live database and a restore puts a checked copy of this
// system's database into the live one, after a safety copy; on the database server both commands
// leave the work to the server's own tools.

// One file dialog of the two commands, as the program asks for it.
struct BackupFileRequest {
    enum class Kind { Save, Open };
    Kind kind = Kind::Save;
    QString dialogName; // "SaveDialog_Restore" or "OpenDialog_Backup"
    QString directory;  // the backup folder, or empty when it could not be made
    QString fileName;   // the proposed name (save dialog only)
    QString filter;
};

// Shows a file dialog and returns the chosen path, empty on cancel.
using BackupFileChooser = std::function<QString(const BackupFileRequest &)>;
// Replaces the program's file dialogs (tests); an empty chooser restores them. Returns the previous.
BackupFileChooser SetBackupFileChooser(BackupFileChooser chooser);

// The file name proposed for a copy: prefix, date and time, ".bak".
QString BackupFileName(const QString &prefix, const QDateTime &when);

inline constexpr char16_t DailyBackupPrefix[] = u"Korvane_Ver1.0日常备份_";
inline constexpr char16_t PreRestoreBackupPrefix[] = u"Korvane_Ver1.0还原数据前备份_";

// "备份数据": saves a dated copy of the database.
void BackupDatabase(QWidget *mainWindow = nullptr);
// "还原数据": saves a safety copy, puts a chosen copy into the database and ends the program
// (ExitAsk false, `mainWindow` closed). True when the database was restored.
bool RestoreDatabase(QWidget *mainWindow = nullptr);

// Removes what killed restores left beside `databaseFile` and killed backups left in the backup
// folder: the temporaries of processes that no longer run.
void RemoveBackupLeftovers(const QString &databaseFile);
