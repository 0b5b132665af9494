#pragma once

#include <QString>

namespace mv {

// The application folder: MARVESTA_HOME when set, else the executable's folder. No trailing "/".
QString appFolder();
// A path inside the application folder.
QString appPath(const QString &relative);

// A file the program ships (schema/, translations/): the one in the application folder when it
// has it, else the one beside the executable (a MARVESTA_HOME that holds only the user's data).
QString programFile(const QString &relative);

// Makes the folder (and any missing parents) and leaves it readable by its owner only (0700),
// as the folders of the log, the backups and the default database are kept. False when it
// cannot be made.
bool makePrivateFolder(const QString &path);
// Makes the folder `path` (its parents as needed) for this user only (0700) and checks that it
// is a folder of its own: not a link, owned by the user. Empty when it is, else the reason.
QString makeOwnFolder(const QString &path);
// Leaves an existing file readable and writable by its owner only (0600); false on failure.
bool makePrivateFile(const QString &path);
// Narrows the application folder's own folders of the user's data (Data/, log/, Backup/) and the
// default database to their owner when they are found open; makes nothing, follows no link.
void tightenPrivateFolders();

} // namespace mv
