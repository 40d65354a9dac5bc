// Constants files as the import takes them: read, then merged into constants that already hold
// sections (two of one name among them). The merge must give what the plain definition gives
// (the first section of a name, the first entry of a channel, entries appended by the merge
// itself included), and the merged document must come back unchanged from an export and import.
#include "constantsfile.h"
#include "inputfile.h"

#include <QString>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Units are not set here, so a base entry takes its units only from an incoming one.
ConstantsEntry entry(ZelkorId::Raw id, double value, const QString &valueStr = {},
                     const QString &name = {})
{
    ConstantsEntry e;
    e.channelId = id;
    e.value = value;
    e.valueStr = valueStr;
    e.name = name;
    return e;
}

// Builds a fresh document on each call. Lookups stop at the first Car, so an incoming Car entry
// for channel 1 changes the 720 and leaves the second Car's 1 alone.
ConstantsFile base()
{
    ConstantsFile doc;
    ConstantsSection car;
    car.name = QStringLiteral("Car");
    car.entries = { entry(1, 720, {}, QStringLiteral("Mass")), entry(2, 0, QStringLiteral("Off")) };
    ConstantsSection again;
    again.name = QStringLiteral("Car");
    again.entries = { entry(1, 1) };
    ConstantsSection off;
    off.name = QStringLiteral("Off");
    off.entries = { entry(7, 1.5, {}, QStringLiteral("007")) };
    doc.sections = { car, again, off };
    return doc;
}

// The merge as defined, one search per lookup.
ConstantsMergeStats plainMerge(ConstantsFile &target, const ConstantsFile &incoming)
{
    ConstantsMergeStats stats;
    for (const ConstantsSection &in : incoming.sections) {
        // Unnamed sections share the name Section, so the second unnamed one in a file merges into
        // what the first one created.
        const QString name = in.name.isEmpty() ? QStringLiteral("Section") : in.name;
        ConstantsSection *found = nullptr;
        for (ConstantsSection &s : target.sections) {
            if (s.name == name) {
                found = &s;
                break;
            }
        }
        if (!found) {
            // A new section takes its entries as they come, repeats included: channel 5 listed
            // twice gives two entries and adds 2 to the count. Entries with channel 0 are dropped,
            // but the section is created and counted even if nothing is left in it.
            ConstantsSection s;
            s.name = name;
            for (const ConstantsEntry &e : in.entries) {
                if (e.channelId != 0)
                    s.entries.append(e);
            }
            stats.added += int(s.entries.size());
            ++stats.newSections;
            target.sections.append(s);
            continue;
        }
        for (const ConstantsEntry &e : in.entries) {
            if (e.channelId == 0)
                continue;
            // The search runs afresh for each incoming entry, so it sees entries this loop has
            // just appended, and no pointer is kept across an append that may move them. With
            // channel 9 twice in an incoming Car, the first is added and the second updates it:
            // added 1, updated 1.
            ConstantsEntry *match = nullptr;
            for (ConstantsEntry &t : found->entries) {
                if (t.channelId == e.channelId) {
                    match = &t;
                    break;
                }
            }
            if (!match) {
                found->entries.append(e);
                ++stats.added;
                continue;
            }
            // Value and text are replaced together, even by an empty text, while name and units
            // survive when the incoming ones are empty. Channel 2 arriving as 5 without text or
            // name loses its text Off and becomes 5; channel 1 arriving without a name stays Mass.
            match->value = e.value;
            match->valueStr = e.valueStr;
            if (!e.name.isEmpty())
                match->name = e.name;
            if (!e.units.isEmpty())
                match->units = e.units;
            ++stats.updated;
        }
    }
    return stats;
}

bool sameValue(double a, double b)
{
    // NaN compares unequal to itself, so without the second test a NaN constant would be reported
    // as a mismatch.
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Order matters: sections and entries are compared by position, so the same content in another
// order is not the same.
bool same(const ConstantsFile &a, const ConstantsFile &b)
{
    if (a.sections.size() != b.sections.size())
        return false;
    for (qsizetype i = 0; i < a.sections.size(); ++i) {
        const ConstantsSection &x = a.sections[i];
        const ConstantsSection &y = b.sections[i];
        if (x.name != y.name || x.entries.size() != y.entries.size())
            return false;
        for (qsizetype j = 0; j < x.entries.size(); ++j) {
            const ConstantsEntry &e = x.entries[j];
            const ConstantsEntry &f = y.entries[j];
            if (e.channelId != f.channelId || !sameValue(e.value, f.value)
                || e.valueStr != f.valueStr || e.name != f.name || e.units != f.units)
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString in = fuzzinput::write(QStringLiteral("in.yaml"), data, size);
    ConstantsFile incoming;
    QString error;
    if (!readConstantsYaml(in, &incoming, &error))
        return 0;

    // Each merge changes its target, so both start from their own copy of the base.
    ConstantsFile merged = base();
    const ConstantsMergeStats stats = mergeConstants(&merged, incoming);
    ConstantsFile expected = base();
    const ConstantsMergeStats expectedStats = plainMerge(expected, incoming);
    if (!same(merged, expected) || stats.newSections != expectedStats.newSections
        || stats.added != expectedStats.added || stats.updated != expectedStats.updated)
        std::abort();

    // Export and import give the same document; a second merge of the same file adds nothing.
    const QString out = fuzzinput::path(QStringLiteral("out.yaml"));
    if (!writeConstantsYaml(out, merged, &error))
        std::abort();
    ConstantsFile back;
    if (!readConstantsYaml(out, &back, &error) || !same(back, merged))
        std::abort();
    // The update count is left out because it need not be zero: entries the first merge added are
    // now found and counted as updated.
    if (mergeConstants(&back, incoming).added != 0 || mergeConstants(&back, incoming).newSections)
        std::abort();
    return 0;
}
