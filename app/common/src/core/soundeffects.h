#pragma once

#include <functional>

class QObject;
class QUrl;

// Sound effects without the multimedia library: the application installs a maker that loads its
// audio module on first use; until one is installed nothing plays. An effect is a QObject with a
// play() slot and the properties source and volume.
namespace soundeffects {

using Maker = std::function<QObject *(const QUrl &source, float volume, QObject *parent)>;

void setMaker(Maker maker);
bool hasMaker();
// A new effect, a child of `parent`, or nullptr when there is no audio.
QObject *make(const QUrl &source, float volume, QObject *parent);
// Plays `effect`; nothing for nullptr.
void play(QObject *effect);

} // namespace soundeffects
