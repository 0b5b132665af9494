#pragma once

#include <QString>

namespace mv {

// The application folder: MARVESTA_HOME when set, else the executable's folder. No trailing "/".
QString appFolder();
// A path inside the application folder.
QString appPath(const QString &relative);

} // namespace mv
