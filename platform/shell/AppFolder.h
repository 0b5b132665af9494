#pragma once

#include <QString>

namespace mv {

// The application folder: MARVESTA_HOME when set, else the executable's folder. No trailing "/".
QString appFolder();
// A path inside the application folder.
QString appPath(const QString &relative);

// Makes the folder (and any missing parents) and leaves it readable by its owner only (0700),
// as the folders of the log, the backups and the default database are kept. False when it
// cannot be made.
bool makePrivateFolder(const QString &path);
// Leaves an existing file readable and writable by its owner only (0600); false on failure.
bool makePrivateFile(const QString &path);

} // namespace mv
