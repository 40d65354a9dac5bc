/*
 * Gives the two packed reference types readable debug output and registers them, with the
 * live-value types, in Qt's meta-type system.
 */
#include "zelkorid.h"

#include "livevalues.h"
#include "zelkorenum.h"

QDebug operator<<(QDebug dbg, ZelkorId id)
{
    // Restores the caller's spacing on return, which nospace() would otherwise leave switched off.
    const QDebugStateSaver saver(dbg);
    dbg.nospace() << "(baseID=" << uint(id.baseId()) << ", index=" << uint(id.index())
                  << ", user=" << (id.user() ? "true" : "false")
                  << ", version=" << uint(id.version()) << ")";
    return dbg;
}

QDebug operator<<(QDebug dbg, ZelkorEnum e)
{
    const QDebugStateSaver saver(dbg);
    dbg.nospace() << "ZelkorEnum(id=" << uint(e.enumId())
                  << ", user=" << (e.user() ? "true" : "false") << ")";
    return dbg;
}

void registerLiveValueTypes()
{
    qRegisterMetaType<ZelkorId>("ZelkorId");
    qRegisterMetaType<ZelkorEnum>("ZelkorEnum");
    qRegisterMetaType<QList<ZelkorId>>();
    qRegisterMetaType<LiveValue>("std::pair<ZelkorId,QVariant>");
    qRegisterMetaType<LiveValueList>("QList<std::pair<ZelkorId,QVariant>>");
    // A second name for the same list type, as string-based queued connections look argument types
    // up by name.
    qRegisterMetaType<LiveValueList>("QVector<QPair<ZelkorId,QVariant>>");
}

// Runs during static initialisation. The DataStreams constructor calls it again, which adds
// nothing new.
Q_CONSTRUCTOR_FUNCTION(registerLiveValueTypes)
