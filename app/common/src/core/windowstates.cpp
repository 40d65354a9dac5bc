/*
 * Completes the window list of a client configuration, giving each window a layout, split sizes
 * and at least four typed panels. ensureWindowStates is the way in: an empty list is built through
 * initWindowState and initPanelState from the reader's legacy keys, while a list with windows is
 * only extended with defaults. normalizeWindowState then goes over the whole list and fills gaps
 * in what was already stored. The returned flag tells the caller that windows, panels, layouts or
 * types were added.
 */
#include "windowstates.h"

#include "messages_halvoran.pb.h"

#include <algorithm>

namespace {

constexpr int kMinPanels = 4;

QString defaultPanelType(int panelIndex)
{
    // Out-of-range indexes take the nearest end: -1 gives "grid", and panel 5 becomes 3 and gives
    // "gauges".
    switch (std::clamp(panelIndex, 0, 3)) {
    case 0:
        return QStringLiteral("grid");
    case 1:
        return QStringLiteral("plots");
    case 2:
        return QStringLiteral("track");
    default:
        return QStringLiteral("gauges");
    }
}

// The reader is consulted only with the legacy keys on; without a reader every key reads as unset.
QVariant readKey(const WindowStateReader &reader, bool useLegacyKeys, const QString &key)
{
    if (!useLegacyKeys || !reader)
        return {};
    return reader(key);
}

QString asText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    return value.toString();
}

int asInt(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    bool ok = false;
    const int result = value.toInt(&ok);
    return ok ? result : 0;
}

// Zero stands for "no usable size": unset, non-numeric, negative and NaN values all end up there.
double asSize(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    bool ok = false;
    const double result = value.toDouble(&ok);
    return ok && result > 0 ? result : 0;
}

std::string toStd(const QString &text)
{
    return text.toStdString();
}

} // namespace

void initPanelState(api::HalvoranPanelState *panel, int windowIndex, int panelIndex,
                    const WindowStateReader &reader, bool useLegacyKeys)
{
    // Window 0, panel 2 reads "viewPanel0_2". The type is set even without legacy keys, the other
    // fields only with them.
    QString type = asText(readKey(
        reader, useLegacyKeys, QStringLiteral("viewPanel%1_%2").arg(windowIndex).arg(panelIndex)));
    if (type.isEmpty())
        type = defaultPanelType(panelIndex);
    panel->set_type(toStd(type));
    if (!useLegacyKeys)
        return;

    // Panel 0 has the bare key and later panels add a suffix: in window 1, "gridViewIndex1" for
    // panel 0 and "gridViewIndex1p2" for panel 2.
    const QString suffix = panelIndex == 0 ? QString() : QStringLiteral("p%1").arg(panelIndex);
    const auto read = [&](const QString &key) { return readKey(reader, useLegacyKeys, key); };

    // Read before the page index because the group is part of that key: group 3, window 1, panel 2
    // gives "dataLoggingPageIndex3-1p2".
    const int group
        = asInt(read(QStringLiteral("dataLoggingTabIndex%1%2").arg(windowIndex).arg(suffix)));
    panel->set_logginggroupindex(group);
    panel->set_loggingpageindex(asInt(read(
        QStringLiteral("dataLoggingPageIndex%1-%2%3").arg(group).arg(windowIndex).arg(suffix))));
    panel->set_gridgroupindex(
        asInt(read(QStringLiteral("gridGroupIndex%1%2").arg(windowIndex).arg(suffix))));
    panel->set_gridviewindex(
        asInt(read(QStringLiteral("gridViewIndex%1%2").arg(windowIndex).arg(suffix))));

    // This key takes the panel number without the "p": "window1Gauges" for panel 0,
    // "window1Gauges2" for panel 2.
    const QString gaugesKey = panelIndex == 0
        ? QStringLiteral("window%1Gauges").arg(windowIndex)
        : QStringLiteral("window%1Gauges%2").arg(windowIndex).arg(panelIndex);
    const QString gauges = asText(read(gaugesKey));
    if (!gauges.isEmpty())
        panel->set_gaugesjson(toStd(gauges));
}

void initWindowState(api::HalvoranWindowState *window, int windowIndex,
                     const WindowStateReader &reader, bool useLegacyKeys)
{
    QString layout
        = asText(readKey(reader, useLegacyKeys, QStringLiteral("viewLayout%1").arg(windowIndex)));
    if (layout.isEmpty())
        layout = QStringLiteral("single");
    window->set_layout(toStd(layout));

    // The mutable accessor creates the sub-message, so it is present even when no size gets set.
    api::HalvoranSplitSizes *splits = window->mutable_splits();
    if (useLegacyKeys) {
        using Setter = void (api::HalvoranSplitSizes::*)(double);
        static const std::pair<const char *, Setter> kSplits[] = {
            { "vsplit", &api::HalvoranSplitSizes::set_vsplit },
            { "hsplit", &api::HalvoranSplitSizes::set_hsplit },
            { "tripleLeft", &api::HalvoranSplitSizes::set_tripleleft },
            { "tripleTop", &api::HalvoranSplitSizes::set_tripletop },
            { "quadTop", &api::HalvoranSplitSizes::set_quadtop },
            { "quadTopLeft", &api::HalvoranSplitSizes::set_quadtopleft },
            { "quadBottomLeft", &api::HalvoranSplitSizes::set_quadbottomleft },
        };
        for (const auto &[name, setter] : kSplits) {
            // The names are part of the stored keys, for example "viewSplit0_vsplit", so renaming
            // one loses the saved size.
            const double size = asSize(
                readKey(reader, useLegacyKeys,
                        QStringLiteral("viewSplit%1_").arg(windowIndex) + QLatin1String(name)));
            // A zero is not written, which leaves the field at its unset default.
            if (size != 0)
                (splits->*setter)(size);
        }
    }

    while (window->panels_size() < kMinPanels) {
        // Taken before add_panels() grows the list, so it equals the index of the new panel.
        const int p = window->panels_size();
        initPanelState(window->add_panels(), windowIndex, p, reader, useLegacyKeys);
    }
}

// Only fills what is empty or missing: existing layouts and types stay, and so do panels beyond
// the fourth.
bool normalizeWindowState(api::HalvoranWindowState *window, int windowIndex)
{
    bool changed = false;
    window->mutable_splits();
    if (window->layout().empty()) {
        window->set_layout("single");
        changed = true;
    }
    while (window->panels_size() < kMinPanels) {
        const int p = window->panels_size();
        // With the legacy keys off, this sets just the default type for the position.
        initPanelState(window->add_panels(), windowIndex, p, {}, false);
        changed = true;
    }
    for (int p = 0; p < window->panels_size(); ++p) {
        api::HalvoranPanelState *panel = window->mutable_panels(p);
        if (panel->type().empty()) {
            panel->set_type(toStd(defaultPanelType(p)));
            changed = true;
        }
    }
    return changed;
}

bool ensureWindowStates(api::HalvoranClientConfig *config, int windowCount,
                        const WindowStateReader &reader, bool useLegacyKeys)
{
    if (!config)
        return false;

    const int clamped = std::clamp(windowCount, 1, 8);
    // Stored windows are never dropped: a count of 2 with 3 stored gives 3. The clamp turns 0 into
    // 1 and 12 into 8.
    const int target = std::max(clamped, config->windows_size());
    bool changed = false;

    if (config->windows_size() >= 1) {
        // Legacy keys describe a first layout only; later windows always start from defaults.
        while (config->windows_size() < target) {
            const int n = config->windows_size();
            initWindowState(config->add_windows(), n, {}, false);
            changed = true;
        }
    } else {
        // The list is empty here, so target is the clamped count. A window without legacy keys
        // falls back to the defaults.
        for (int i = 0; i < target; ++i)
            initWindowState(config->add_windows(), i, reader, useLegacyKeys);
        changed = true;
    }

    // Windows built above are already complete, so only ones stored earlier can raise the flag
    // here.
    for (int i = 0; i < config->windows_size(); ++i) {
        if (normalizeWindowState(config->mutable_windows(i), i))
            changed = true;
    }
    return changed;
}
