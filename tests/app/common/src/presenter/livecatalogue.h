#pragma once

#include "livebatch.h"
#include "testcatalogue.h"
#include "zelkorid.h"

#include <QList>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>

namespace zktest {

// A catalogue loaded once from the given rows, failing the test run when it does not load.
class LiveCatalogue
{
public:
    // extraSql runs after the rows, for units and conversions.
    explicit LiveCatalogue(std::initializer_list<TestChannel> channels,
                           const QString &extraSql = {})
    {
        for (const TestChannel &c : channels)
            m_catalogue.addChannel(c);
        if (!m_catalogue.load(extraSql))
            qFatal("channel fixture: the catalogue did not load");
    }

    ChannelManager *get() const { return m_catalogue.manager(); }
    ChannelManager *operator->() const { return m_catalogue.manager(); }

private:
    TestCatalogue m_catalogue;
};

} // namespace zktest
