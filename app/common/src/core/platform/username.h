#pragma once

#include <QString>

namespace zelkor {

// The name of the user logged in to this computer, for uploads that say who sent them: the first
// of the environment variables USERNAME (Windows), USER and LOGNAME that is set and not empty.
// Empty when none is.
QString platformUserName();

} // namespace zelkor
