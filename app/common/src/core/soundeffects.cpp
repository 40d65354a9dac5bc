/*
 * Routes effect creation through one replaceable factory held for the whole process; playback goes
 * by slot name.
 */
#include "soundeffects.h"

#include <QMetaObject>
#include <QObject>
#include <QUrl>

namespace {

soundeffects::Maker &maker()
{
    // Built on first use, so static initialisation order does not matter.
    static soundeffects::Maker installed;
    return installed;
}

} // namespace

namespace soundeffects {

void setMaker(Maker made)
{
    maker() = std::move(made);
}

bool hasMaker()
{
    return bool(maker());
}

QObject *make(const QUrl &source, float volume, QObject *parent)
{
    return maker() ? maker()(source, volume, parent) : nullptr;
}

void play(QObject *effect)
{
    if (effect)
        QMetaObject::invokeMethod(effect, "play");
}

} // namespace soundeffects
