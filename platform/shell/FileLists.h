#pragma once

#include <QStringList>

class QMimeData;

namespace mv {

// The local files named by data dropped on a window or copied in the desktop's file manager:
// the URL list (text/uri-list) or, without one, the desktop's copied-files form
// (x-special/gnome-copied-files: a line "copy" or "cut", then one file URL a line). Anything
// that is no local file is left out; the order is kept.
QStringList localFilesFromMime(const QMimeData *mime);
// The same for what the clipboard holds.
QStringList clipboardFiles();

} // namespace mv
