/*
 * Computes the points of plot lines and packs them into one vertex stream. Lines begin as flat x,
 * y float pairs from the grid functions or a caller; decimateToColumns() can thin such pairs,
 * which must happen before packing. runWords() then tells how much room a run needs and writeRun()
 * fills it, so the two must count vertices by the same rules or the write would leave its storage.
 * appendRun() does both steps for a growing vector.
 */
#include "plotgeometry.h"

#include <algorithm>
#include <cstddef>

namespace plotgeometry {

// The colour is first brought to RGB, so one given as HSV packs correctly too. Opaque red becomes
// 0xFF0000FF.
std::uint32_t packRgba(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return (std::uint32_t(rgb.red()) << 24) | (std::uint32_t(rgb.green()) << 16)
        | (std::uint32_t(rgb.blue()) << 8) | std::uint32_t(rgb.alpha());
}

namespace {

// Indexed and unaliased, so that the compiler can vectorise the interleaving.
void writeVertices(std::uint32_t *__restrict out, const float *__restrict pairs,
                   std::size_t pairCount, std::uint32_t colour)
{
    // Pair j fills words 3j to 3j + 2, so out needs three words for each pair and must not overlap
    // pairs.
    for (std::size_t j = 0; j < pairCount; ++j) {
        out[3 * j] = floatWord(pairs[2 * j]);
        out[3 * j + 1] = floatWord(pairs[2 * j + 1]);
        out[3 * j + 2] = colour;
    }
}

} // namespace

// The position must be a whole number of vertices. Three pairs at position 0 with end set need 3 +
// 1 vertices, 12 words; two more pairs at position 12 without end need 1 + 2 vertices, 9 words.
std::size_t runWords(std::size_t at, std::size_t pairCount, bool end)
{
    std::size_t vertices = at / WordsPerVertex;
    if (pairCount > 0)
        vertices += pairCount + (vertices > 0 ? 1 : 0);
    // Counts the whole stream and not just this run, so an empty run can close the one before it.
    // A stream of a single vertex has no segment and gets no closing copy.
    if (end && vertices >= 2)
        ++vertices;
    return vertices * WordsPerVertex - at;
}

std::size_t writeRun(std::uint32_t *words, std::size_t at, const float *pairs,
                     std::size_t pairCount, std::uint32_t colour, bool end)
{
    std::uint32_t *out = words + at;
    if (pairCount > 0) {
        // After an earlier vertex the run opens with a transparent copy of its first vertex.
        if (at >= WordsPerVertex) {
            __builtin_memcpy(out, pairs, 2 * sizeof(float));
            out[2] = 0;
            out += WordsPerVertex;
        }
        writeVertices(out, pairs, pairCount, colour);
        out += pairCount * WordsPerVertex;
    }
    // The same test as in runWords(); with two vertices written, the reads at out[-3] and out[-2]
    // stay inside the stream.
    if (end && out - words >= std::ptrdiff_t(2 * WordsPerVertex)) {
        out[0] = out[-3];
        out[1] = out[-2];
        out[2] = 0;
        out += WordsPerVertex;
    }
    return std::size_t(out - words);
}

void appendRun(std::vector<std::uint32_t> &words, const float *pairs, std::size_t pairCount,
               std::uint32_t colour, bool end)
{
    // The old length is taken before resizing, and data() is read only afterwards because resizing
    // may move the storage.
    const std::size_t at = words.size();
    words.resize(at + runWords(at, pairCount, end));
    writeRun(words.data(), at, pairs, pairCount, colour, end);
}

void timeGrid(std::vector<float> &out, double timePerDivisionMs, double windowTotalMs, float low,
              float high)
{
    out.clear();
    // Divisions are cut to whole milliseconds, so one shorter than 1 ms becomes 0 and gives no
    // grid instead of a division by zero.
    const long long step = static_cast<long long>(timePerDivisionMs);
    const long long total = static_cast<long long>(windowTotalMs);
    if (step <= 0)
        return;
    const long long n = total / step;
    // Time runs from minus the window length to 0. A window of 10000 with divisions of 1000 gives
    // n = 10 and lines at -1000 to -9000, none on the edges themselves.
    for (long long k = 1; k < n; ++k) {
        const float x = -float(k * step);
        // Odd lines run from low to high and even ones back, so each line starts at the height
        // where the last one ended.
        const float a = (k % 2) ? low - 1000 : high + 1000;
        const float b = (k % 2) ? high + 1000 : low - 1000;
        out.insert(out.end(), { x, a, x, b });
    }
}

void valueGrid(std::vector<float> &out, double windowTotalMs, float low, float high)
{
    out.clear();
    const float left = float(-windowTotalMs - 1000);
    const float right = 1000.0f;
    for (int k = 1; k <= 9; ++k) {
        // For low -5 and high 5 the lines run from -4 at k = 1 to 4 at k = 9; the limits
        // themselves get none.
        const float y = float(k) * (high - low) / 10 + low;
        if (k % 2)
            out.insert(out.end(), { left, y, right, y });
        else
            out.insert(out.end(), { right, y, left, y });
    }
}

void decimateToColumns(std::vector<float> &pairs, float xStart, float xEnd, int columns)
{
    const std::size_t count = pairs.size() / 2;
    // A stretch keeps at most two points, so below four per column thinning would gain little.
    if (columns <= 0 || xEnd <= xStart || count < std::size_t(columns) * 4)
        return;
    const float scale = float(columns) / (xEnd - xStart);
    const auto columnOf = [&](float x) {
        const float c = (x - xStart) * scale;
        // Written as a negation so that NaN also lands in column -1. Both range checks come before
        // the cast, since converting a float that int cannot hold is undefined.
        if (!(c >= 0))
            return -1;
        // With xStart -1000, xEnd 0 and 100 columns, x = -995 gives 0.5 and column 0, while x = 0
        // gives 100 and counts as beyond the right edge.
        if (c >= float(columns))
            return columns;
        return int(c);
    };
    std::size_t out = 0;
    std::size_t i = 0;
    while (i < count) {
        const int column = columnOf(pairs[2 * i]);
        std::size_t j = i + 1;
        while (j < count && columnOf(pairs[2 * j]) == column)
            ++j;
        // Two interleaved searches halve the chain of dependent comparisons. Each keeps the
        // earliest of equal extremes, and so does the merge: the result is that of one pass.
        const float opening = pairs[2 * i + 1];
        // Both searches start from the stretch's first point, so a stretch of one point needs no
        // special case.
        float low0 = opening, low1 = opening, high0 = opening, high1 = opening;
        std::size_t lowAt0 = i, lowAt1 = i, highAt0 = i, highAt1 = i;
        std::size_t k = i + 1;
        for (; k + 1 < j; k += 2) {
            const float a = pairs[2 * k + 1], b = pairs[2 * k + 3];
            if (a < low0)
                low0 = a, lowAt0 = k;
            if (a > high0)
                high0 = a, highAt0 = k;
            if (b < low1)
                low1 = b, lowAt1 = k + 1;
            if (b > high1)
                high1 = b, highAt1 = k + 1;
        }
        // An even number of points in the stretch leaves one over: with six, the loop takes 1 and
        // 2, then 3 and 4, and point 5 is handled here.
        if (k < j) {
            const float a = pairs[2 * k + 1];
            if (a < low0)
                low0 = a, lowAt0 = k;
            if (a > high0)
                high0 = a, highAt0 = k;
        }
        // For the values 5, 2, 2, 7 both searches find a low of 2, at points 1 and 2, and the tie
        // goes to point 1. The high is point 3, so points 1 and 3 are kept.
        const std::size_t low
            = (low1 < low0 || (low1 == low0 && lowAt1 < lowAt0)) ? lowAt1 : lowAt0;
        const std::size_t high
            = (high1 > high0 || (high1 == high0 && highAt1 < highAt0)) ? highAt1 : highAt0;
        const std::size_t first = std::min(low, high), second = std::max(low, high);
        // Writes never overtake reads: out <= i <= first.
        pairs[2 * out] = pairs[2 * first];
        pairs[2 * out + 1] = pairs[2 * first + 1];
        ++out;
        // In a flat stretch both extremes are the same point, which is written only once.
        if (second != first) {
            pairs[2 * out] = pairs[2 * second];
            pairs[2 * out + 1] = pairs[2 * second + 1];
            ++out;
        }
        i = j;
    }
    pairs.resize(out * 2);
}

} // namespace plotgeometry
