#include "threaddescription.h"

#include <QByteArray>
#include <pthread.h>

namespace zelkor {

namespace {

// The kernel's task name holds 16 bytes with the terminating NUL; pthread_setname_np fails with
// ERANGE for anything longer rather than cutting it.
constexpr qsizetype maxThreadNameBytes = 15;

} // namespace

bool setCurrentThreadDescription(const QString &description)
{
    QByteArray name = description.toUtf8();
    if (name.size() > maxThreadNameBytes) {
        qsizetype cut = maxThreadNameBytes;
        // Do not leave half a multi-byte character at the end.
        while (cut > 0 && (uchar(name.at(cut)) & 0xC0) == 0x80)
            --cut;
        name.truncate(cut);
    }
    return ::pthread_setname_np(::pthread_self(), name.constData()) == 0;
}

} // namespace zelkor
