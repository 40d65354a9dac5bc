#pragma once

#include <QString>

namespace zelkor {

// Names the calling thread for debuggers, profilers and the system's task lists. Linux keeps at
// most 15 bytes of a name, so a longer one is cut there (at a character boundary of its UTF-8
// form). Returns whether the system took the name.
bool setCurrentThreadDescription(const QString &description);

} // namespace zelkor
