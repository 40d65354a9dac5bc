/*
 * Tries the environment variables in order, treating an empty one like one that is unset.
 */
#include "username.h"

#include <QtGlobal>

namespace zelkor {

QString platformUserName()
{
    for (const char *name : { "USERNAME", "USER", "LOGNAME" }) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

} // namespace zelkor
