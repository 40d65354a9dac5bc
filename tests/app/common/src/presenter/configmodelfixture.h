/*
 * Builds one populated client document and turns a model's change signals into short texts, so a
 * test can load the first into a model and compare the second with an expected list. The document
 * is made afresh on each call and handed out by shared pointer, so one test's edits do not show up
 * in another's. The recorder connects at construction, so it must exist before the change under
 * test, and reading its log through take() also empties it.
 */
#pragma once

#include "configurationpresenter.h"
#include "messages_halvoran.pb.h"
#include "presenterfixture.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QStringList>
#include <memory>

namespace zktest {

// A client document with something in every list the model tests walk: two grid groups (the first
// with two grids of components), two table channels with different tables, user channels and
// events, and an alert with two conditions.
inline std::shared_ptr<api::HalvoranClientConfig> modelDocument()
{
    auto doc = std::make_shared<api::HalvoranClientConfig>();
    auto *engine = doc->add_gridgroups();
    engine->set_name("Engine");
    auto *grid = engine->add_gridviews();
    grid->set_name("Temps");
    grid->set_columns(2);
    grid->set_rows(1);
    // Split ratio and channel id differ for each component, so a mixed-up index shows: i = 2 gives
    // type 0, ratio 0.75 and channel 102.
    for (int i = 0; i < 3; ++i) {
        auto *component = grid->add_components();
        component->set_type(api::ZaziComponentType(i % 2));
        component->set_splitratio(0.25 * (i + 1));
        component->mutable_numericalconfig()->set_channelid(100 + i);
    }
    engine->add_gridviews()->set_name("Pressures");
    doc->add_gridgroups()->set_name("Chassis");
    doc->mutable_gridgroups(1)->add_gridviews()->set_name("Ride");

    for (int t = 0; t < 2; ++t) {
        auto *channel = doc->mutable_tablechannels()->add_tablechannels();
        channel->set_name(t == 0 ? "Fuel" : "Ignition");
        channel->set_outputchannelid(500 + t);
        auto *table = channel->mutable_table();
        // The widths differ, three columns and then four, so a column count kept from the other
        // table is noticed.
        const int columns = 3 + t;
        table->set_columncount(columns);
        table->set_rowcount(2);
        for (int c = 0; c < columns; ++c)
            table->add_columnheaders(10 * (t + 1) + c);
        for (int r = 0; r < 2; ++r) {
            table->add_rowheaders(r);
            auto *row = table->add_rows();
            // Each cell value encodes its place: table 1, row 1, column 2 holds 100 + 10 + 2 =
            // 112.
            for (int c = 0; c < columns; ++c)
                row->add_columns(100 * t + 10 * r + c);
        }
    }

    auto *oil = doc->mutable_userchannels()->add_channels();
    oil->set_id(0x10000000u | 7u);
    oil->set_name("Oil margin");
    oil->set_units("bar");
    oil->set_decplaces(2);
    oil->set_displaymax(12.5f);
    oil->set_interpolate(true);
    oil->set_type(4);
    auto *fuel = doc->mutable_userchannels()->add_channels();
    // The shifted part and the low part combine to 0x10030009.
    fuel->set_id(0x10000000u | (3u << 16) | 9u);
    fuel->set_name("Fuel used");
    fuel->set_filterstrength_unused(3);
    auto *pit = doc->mutable_userchannels()->add_events();
    pit->set_id(0x10000000u | 0x20000000u | 0x01000000u | 5u);
    pit->set_name("Pit entry");

    auto *alert = doc->mutable_channelalerts()->add_alerts();
    alert->set_name("Oil low");
    alert->add_conditions()->set_channelid(11);
    alert->add_conditions()->set_channelid(12);
    doc->add_windows()->set_layout("quad");
    return doc;
}

// Records a model's item-model notifications in emission order as short texts:
// "reset", "inserted 3 3", "removed 1 1", "data 0 2 [256]", "data 1 1 []".
class ModelRecorder : public QObject
{
public:
    // The model is neither stored nor owned. Passing this recorder as context ends the connections
    // when either object is destroyed.
    explicit ModelRecorder(QAbstractItemModel *model)
    {
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
                [this] { log << QStringLiteral("aboutToReset"); });
        connect(model, &QAbstractItemModel::modelReset, this,
                [this] { log << QStringLiteral("reset"); });
        // The parent index is dropped, so rows inserted under a child item read the same as
        // top-level ones.
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int a, int b) {
                    log << QStringLiteral("inserted %1 %2").arg(a).arg(b);
                });
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex &, int a, int b) {
                    log << QStringLiteral("removed %1 %2").arg(a).arg(b);
                });
        // An empty role list, which in Qt means that all roles may have changed, comes out as
        // "[]". Columns are not recorded.
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &a, const QModelIndex &b, const QList<int> &roles) {
                    QStringList r;
                    for (int role : roles)
                        r << QString::number(role);
                    log << QStringLiteral("data %1 %2 [%3]")
                               .arg(a.row())
                               .arg(b.row())
                               .arg(r.join(QLatin1Char(',')));
                });
    }

    // Returns the entries since the previous call, so each step of a test is compared on its own.
    QStringList take()
    {
        QStringList out = log;
        log.clear();
        return out;
    }

    QStringList log;
};

} // namespace zktest
