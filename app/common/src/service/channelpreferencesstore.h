#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <optional>

// The user's channel preferences in the "prefs" schema attached to the default connection:
// unit overrides, decimal-place offsets and low-pass cut-offs keyed by the 16-bit base
// identifier, and the export marks keyed by the channel identifier. Writes say whether they
// happened; reads give nullopt when the statement fails. Failures are logged.
class ChannelPreferencesStore
{
public:
    // baseView is spliced into the read statements: the caller passes only identifier
    // characters.
    explicit ChannelPreferencesStore(const QString &baseView = {});

    // Stores the unit with that symbol as the override of every channel with the base id.
    bool setUnitsOverride(uint16_t baseId, const QString &unitName);
    // Channel id to override unit id (0 for none) of the base view's channels with the base id.
    std::optional<QHash<uint32_t, uint32_t>> unitsOverrides(uint16_t baseId) const;

    bool setDecimalPlacesOffset(uint16_t baseId, int offset);
    bool clearDecimalPlacesOffset(uint16_t baseId);
    // Channel id to offset (0 for none) of every channel of the base view.
    std::optional<QHash<uint32_t, int>> decimalPlacesOffsets() const;

    bool setLowpassOverride(uint16_t baseId, double hz);
    bool clearLowpassOverride(uint16_t baseId);
    bool clearAllLowpassOverrides();
    // Channel id to cut-off of every channel of the base view; NaN where it has none.
    std::optional<QHash<uint32_t, double>> lowpassOverrides() const;

    bool setExportEnabled(uint32_t channelId, bool enabled);
    std::optional<QSet<uint32_t>> exportEnabled() const;

private:
    // Runs a statement with its named values bound; logs (with failureText and channelId when
    // given) and returns false on failure.
    static bool exec(const QString &statement, const QVariantMap &values,
                     const char *failureText = nullptr, uint32_t channelId = 0);

    QString m_baseView;
};
