#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace api {
class HalvoranClientConfig;
class HalvoranWindowState;
class HalvoranPanelState;
} // namespace api

// Keeps the client document's per-window layout states complete, and on first use builds them from
// the layout keys that earlier versions kept as custom settings.
using WindowStateReader = std::function<QVariant(const QString &key)>;

bool ensureWindowStates(api::HalvoranClientConfig *config, int windowCount,
                        const WindowStateReader &reader, bool useLegacyKeys);
void initWindowState(api::HalvoranWindowState *window, int windowIndex,
                     const WindowStateReader &reader, bool useLegacyKeys);
void initPanelState(api::HalvoranPanelState *panel, int windowIndex, int panelIndex,
                    const WindowStateReader &reader, bool useLegacyKeys);
bool normalizeWindowState(api::HalvoranWindowState *window, int windowIndex);
