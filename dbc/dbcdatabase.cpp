/*
 * Looks up signals, messages and value tables by a linear scan, each finder passing its own
 * comparison to one shared template. No index is kept, so the lists can be edited freely between
 * calls.
 */
#include "dbcdatabase.h"

#include <algorithm>

namespace zk::dbc {

namespace {

// Names within a message often share a long prefix and differ at the end.
bool sameName(const std::string &name, std::string_view other)
{
    // "Speed_FL" and "Speed_FR" differ in the last character, so the shared prefix is never
    // compared. The empty test must come first: back() on an empty string is undefined.
    return name.size() == other.size()
        && (name.empty() || (name.back() == other.back() && name == other));
}

// A const list yields a pointer to const, so one template serves both overloads of each finder.
template<typename List, typename Pred> auto firstMatch(List &list, Pred pred)
{
    const auto it = std::find_if(list.begin(), list.end(), pred);
    return it == list.end() ? nullptr : &*it;
}

} // namespace

const DbcSignal *DbcMessage::findSignal(std::string_view signalName) const
{
    return firstMatch(signals, [&](const DbcSignal &s) { return sameName(s.name, signalName); });
}

DbcSignal *DbcMessage::findSignal(std::string_view signalName)
{
    return firstMatch(signals, [&](const DbcSignal &s) { return sameName(s.name, signalName); });
}

bool DbcMessage::hasMultiplexor() const
{
    // Multiplexed signals alone do not count: without a selector signal the result is false.
    return std::any_of(signals.begin(), signals.end(), [](const DbcSignal &s) {
        return s.multiplexing == DbcMultiplexing::Multiplexor;
    });
}

const DbcMessage *DbcDatabase::findMessage(std::uint32_t id) const
{
    // The reader stores 0x80000123 as 0x123, so an `id` still carrying flag bits finds nothing.
    return firstMatch(messages, [&](const DbcMessage &m) { return m.id == id; });
}

DbcMessage *DbcDatabase::findMessage(std::uint32_t id)
{
    return firstMatch(messages, [&](const DbcMessage &m) { return m.id == id; });
}

const DbcMessage *DbcDatabase::findMessage(std::string_view name) const
{
    return firstMatch(messages, [&](const DbcMessage &m) { return m.name == name; });
}

DbcMessage *DbcDatabase::findMessage(std::string_view name)
{
    return firstMatch(messages, [&](const DbcMessage &m) { return m.name == name; });
}

const DbcValueTable *DbcDatabase::findValueTable(std::string_view name) const
{
    return firstMatch(valueTables, [&](const DbcValueTable &t) { return t.name == name; });
}

DbcValueTable *DbcDatabase::findValueTable(std::string_view name)
{
    return firstMatch(valueTables, [&](const DbcValueTable &t) { return t.name == name; });
}

} // namespace zk::dbc
