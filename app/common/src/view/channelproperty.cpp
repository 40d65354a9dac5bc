/*
 * Writes one attribute of a channel into a bound QML property. The engine hands over the target
 * through setTarget, which finds the shared catalogue and subscribes to its changes; from then on,
 * changes of the channel, the chosen attribute or the catalogue end in update, which rewrites the
 * whole value.
 */
#include "channelproperty.h"

#include "cataloguelog.h"
#include "channelmanagercommon.h"
#include "channelmanagercontext.h"

#include <QPointer>

namespace {

// Shared by every instance: there is one catalogue for the whole run. Guarded, so that a
// catalogue that goes away is looked up again instead of being read after its end.
QPointer<ChannelManagerCommon> s_channelManager;

} // namespace

ChannelProperty::ChannelProperty(QObject *parent)
    : QObject(parent)
{
    m_property = Name;
    m_channelId = 0;
    connect(this, &ChannelProperty::channelIdChanged, this, &ChannelProperty::update);
    connect(this, &ChannelProperty::propertyChanged, this, &ChannelProperty::update);
}

ChannelManagerCommon *ChannelProperty::sharedChannelManager()
{
    return s_channelManager;
}

void ChannelProperty::setTarget(const QQmlProperty &target)
{
    if (!s_channelManager) {
        s_channelManager = channelManagerFromContext(this);
        if (!s_channelManager) {
            qCWarning(lcCatalogue) << "ChannelManager instance not found in QML context";
            // Returns before m_target is set, so later updates of this instance write to no
            // property.
            return;
        }
    }
    connect(s_channelManager, &ChannelManagerCommon::channelUnitsChanged, this,
            [this](ZelkorId id) {
                if (id.raw() == ZelkorId::Raw(m_channelId))
                    update();
            });
    // Unlike the units signal above, this one is not filtered by channel, so each emission
    // rewrites the target.
    connect(s_channelManager, &ChannelManagerCommon::channelPropertiesChanged, this,
            &ChannelProperty::update);
    m_target = target;
    // The connections report later changes only, so the first value has to be written here.
    update();
}

void ChannelProperty::update()
{
    if (!s_channelManager || !m_target.isValid()) {
        m_target.write(QString());
        return;
    }
    const ZelkorId::Raw id = ZelkorId::Raw(m_channelId);
    switch (m_property) {
    case Name:
        m_target.write(s_channelManager->name(id));
        break;
    case Units:
        m_target.write(s_channelManager->units(id));
        break;
    case NameWithUnits:
        // The two-argument arg fills both places in one pass, so a "%2" inside a channel name
        // stays plain text.
        m_target.write(
            QStringLiteral("%1 (%2)").arg(s_channelManager->name(id), s_channelManager->units(id)));
        break;
    case DecPlaces:
        m_target.write(s_channelManager->decPlaces(id));
        break;
    }
}
