// Release-history replies: any body gives a list of entries (empty when it is not the expected
// JSON), a 64-character hash, and a model that holds every entry.
#include "releasenotespresenter.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<ReleaseNoteEntry> entries = ReleaseNotesPresenter::parseEntries(body);
    const QByteArray hash = ReleaseNotesPresenter::manifestHash(body);
    if (hash.size() != 64)
        std::abort();
    ReleaseNotesModel model;
    model.setEntries(entries);
    if (model.rowCount() != entries.size())
        std::abort();
    for (int row = 0; row < model.rowCount(); ++row)
        model.data(model.index(row), ReleaseNotesModel::PublishedAtRole);
    return 0;
}
