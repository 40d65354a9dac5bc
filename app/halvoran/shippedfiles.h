#pragma once

#include <QString>

// Files that ship with the executable: the channel database and the "i18n" catalogue folder. In
// the build tree they sit beside the executable; in an installed tree (`cmake --install`) in the
// data folder of the installation, "../share/halvoran" from the executable's folder.
namespace shippedfiles {

// The path of `relative` beside the executable when it exists there, else in the installed data
// folder when it exists there, else beside the executable (so that a message about a missing
// file names the build-tree place).
QString path(const QString &relative);

} // namespace shippedfiles
