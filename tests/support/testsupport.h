#pragma once

#include <QString>

namespace zktest {

// Folder of the test sources' data files, for fixtures kept as text in the repository.
QString sourceDataDir();

} // namespace zktest
