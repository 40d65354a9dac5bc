/*
 * Holds the fixed table of built-in functions for expressions and answers lookups on it. A name is
 * resolved once to a small number with findBuiltin, and builtinInfo then turns that number back
 * into its row by plain indexing. This works only while each row's id equals its position, which
 * is checked at compile time. The table is constant, and allBuiltins hands out a copy of it as a
 * vector.
 */
#include "builtincatalogue.h"

#include <array>

namespace zk::expr {

namespace {

using K = BuiltinKind;

// A new row is simplest at the end, with builtinCount raised to match, since more rows than that
// do not compile. Inserting one in the middle means renumbering the rows below it, which changes
// the ids findBuiltin returns for them. The kind is set per row, not per namespace: util holds
// both Pure and Timed entries. The two closing numbers differ only for Coalesce, Piecewise and
// Square.
constexpr std::array<BuiltinInfo, builtinCount> catalogue = { {
    { 0, K::Pure, "math", "Sin", 1, 1 },
    { 1, K::Pure, "math", "Cos", 1, 1 },
    { 2, K::Pure, "math", "Tan", 1, 1 },
    { 3, K::Pure, "math", "Asin", 1, 1 },
    { 4, K::Pure, "math", "Acos", 1, 1 },
    { 5, K::Pure, "math", "Atan", 1, 1 },
    { 6, K::Pure, "math", "Atan2", 2, 2 },
    { 7, K::Pure, "math", "Hypot", 2, 2 },
    { 8, K::Pure, "math", "Exp", 1, 1 },
    { 9, K::Pure, "math", "Abs", 1, 1 },
    { 10, K::Pure, "math", "Log", 1, 1 },
    { 11, K::Pure, "math", "Log10", 1, 1 },
    { 12, K::Pure, "math", "Sqrt", 1, 1 },
    { 13, K::Pure, "math", "Min", 2, 2 },
    { 14, K::Pure, "math", "Max", 2, 2 },
    { 15, K::Pure, "math", "Clamp", 3, 3 },
    { 16, K::Pure, "math", "Pow", 2, 2 },
    { 17, K::Pure, "math", "Pow10", 1, 1 },
    { 18, K::Pure, "math", "Round", 1, 1 },
    { 19, K::Pure, "math", "Floor", 1, 1 },
    { 20, K::Pure, "math", "Ceil", 1, 1 },
    { 21, K::Pure, "math", "Trunc", 1, 1 },
    { 22, K::Pure, "math", "Sign", 1, 1 },
    { 23, K::Pure, "math", "Mod", 2, 2 },
    { 24, K::Pure, "math", "Deg2Rad", 1, 1 },
    { 25, K::Pure, "math", "Rad2Deg", 1, 1 },
    { 26, K::Pure, "math", "Blend", 3, 3 },
    { 27, K::Pure, "math", "Lerp", 3, 3 },
    { 28, K::Pure, "math", "Sq", 1, 1 },
    { 29, K::Pure, "math", "IsNaN", 1, 1 },
    { 30, K::Pure, "math", "IsInf", 1, 1 },
    { 31, K::Stateful, "filter", "Exponential", 2, 2 },
    { 32, K::Stateful, "filter", "MovingAverage", 2, 2 },
    { 33, K::Stateful, "filter", "Median", 2, 2 },
    { 34, K::Stateful, "filter", "RateOfChange", 3, 3 },
    { 35, K::Stateful, "filter", "Schmitt", 3, 3 },
    { 36, K::Stateful, "filter", "DelayedSchmitt", 5, 5 },
    { 37, K::Stateful, "filter", "LowPass", 2, 2 },
    { 38, K::Stateful, "filter", "Deadband", 2, 2 },
    { 39, K::Stateful, "filter", "Ramp", 2, 2 },
    { 40, K::Stateful, "filter", "PeakHold", 2, 2 },
    { 41, K::Stateful, "filter", "Previous", 1, 1 },
    { 42, K::Stateful, "filter", "HoldWhile", 2, 2 },
    { 43, K::Stateful, "filter", "ExponentialTau", 2, 2 },
    { 44, K::Stateful, "filter", "WindowMin", 2, 2 },
    { 45, K::Stateful, "filter", "WindowMax", 2, 2 },
    { 46, K::Stateful, "calc", "Integrate", 4, 4 },
    { 47, K::Stateful, "calc", "IntegrateClamped", 6, 6 },
    { 48, K::Stateful, "calc", "Differentiate", 1, 1 },
    { 49, K::Stateful, "calc", "Timer", 2, 2 },
    { 50, K::Stateful, "calc", "Latch", 3, 3 },
    { 51, K::Stateful, "calc", "Rising", 1, 1 },
    { 52, K::Stateful, "calc", "Falling", 1, 1 },
    { 53, K::Stateful, "calc", "EdgeCount", 2, 2 },
    { 54, K::Pure, "util", "IfNaN", 2, 2 },
    { 55, K::Pure, "util", "SafeDiv", 3, 3 },
    { 56, K::Pure, "util", "Scale", 5, 5 },
    { 57, K::Pure, "util", "Within", 3, 3 },
    { 58, K::Pure, "util", "KphToMps", 1, 1 },
    { 59, K::Pure, "util", "MpsToKph", 1, 1 },
    { 60, K::Pure, "util", "Coalesce", 2, 8 },
    { 61, K::Pure, "util", "IfInf", 2, 2 },
    { 62, K::Pure, "util", "PercentError", 2, 2 },
    { 63, K::Pure, "util", "Piecewise", 5, 13 },
    { 64, K::Timed, "util", "DistanceDelta", 1, 1 },
    { 65, K::Timed, "gen", "Sine", 3, 3 },
    { 66, K::Timed, "gen", "Cosine", 3, 3 },
    { 67, K::Timed, "gen", "Square", 3, 4 },
    { 68, K::Timed, "gen", "Triangle", 3, 3 },
    { 69, K::Timed, "gen", "Sawtooth", 3, 3 },
    { 70, K::Timed, "gen", "Step", 3, 3 },
    { 71, K::Timed, "gen", "Pulse", 4, 4 },
    { 72, K::Timed, "gen", "Ramp", 3, 3 },
    { 73, K::Timed, "gen", "Noise", 3, 3 },
    { 74, K::Timed, "gen", "Chirp", 4, 4 },
} };

// Being constexpr, it lets the assertion below run over the table during the build. Swapping the
// rows of Min and Max without changing their ids would put 14 at position 13 and return false.
constexpr bool idsMatchPositions()
{
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        if (catalogue[i].id != i)
            return false;
    }
    return true;
}
// builtinInfo relies on this, as it indexes by id without searching; a mismatch would make it
// return the row of another function.
static_assert(idsMatchPositions(), "catalogue ids must equal their row positions");

} // namespace

// Walks the rows in order and compares both parts exactly, case included, so "math" with "sin"
// finds nothing. The namespace is needed as well as the name: Ramp is 39 in filter and 72 in gen.
std::optional<std::uint16_t> findBuiltin(std::string_view ns, std::string_view name)
{
    for (const BuiltinInfo &row : catalogue) {
        if (row.ns == ns && row.name == name)
            return row.id;
    }
    return std::nullopt;
}

// The id must be below builtinCount, as those from findBuiltin are; the index is not checked. The
// reference points into the constant table and stays valid while the program runs.
const BuiltinInfo &builtinInfo(std::uint16_t id)
{
    return catalogue[id];
}

const std::vector<BuiltinInfo> &allBuiltins()
{
    // Built from the table on the first call and shared by later ones; the language makes this
    // initialisation happen once even with several threads. Rows keep the table's order, so an id
    // is also an index into the vector.
    static const std::vector<BuiltinInfo> rows(catalogue.begin(), catalogue.end());
    return rows;
}

} // namespace zk::expr
