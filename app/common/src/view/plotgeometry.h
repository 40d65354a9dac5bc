#pragma once

#include <QColor>
#include <cstdint>
#include <vector>

// The vertex stream shared by the GPU plots: 12 bytes per vertex, x and y as 32-bit floats and a
// colour word 0xRRGGBBAA. A colour of 0 is transparent, so a segment between two such vertices
// blends to nothing: separate lines join inside one line strip without a second draw call.
namespace plotgeometry {

constexpr std::uint32_t CursorColour = 0xFFFF00FFu;
constexpr std::size_t WordsPerVertex = 3;
constexpr std::size_t BytesPerVertex = 12;

// Red in the top byte, alpha in the bottom one.
std::uint32_t packRgba(const QColor &colour);

inline std::uint32_t floatWord(float value)
{
    std::uint32_t word;
    static_assert(sizeof word == sizeof value);
    __builtin_memcpy(&word, &value, sizeof word);
    return word;
}

// Appends one run of (x, y) pairs. A run after the first starts with a transparent copy of its
// first vertex; `end` closes it with a transparent copy of its last vertex (a run without points
// still closes the one before it).
void appendRun(std::vector<std::uint32_t> &words, const float *pairs, std::size_t pairCount,
               std::uint32_t colour, bool end);

// The same run in two steps, for a stream sized once for all its runs: resizing a cleared vector
// would write every word twice. runWords gives the words the run adds to a stream of `at` words;
// writeRun writes them at `at` into storage that has room and returns the stream's new length.
std::size_t runWords(std::size_t at, std::size_t pairCount, bool end);
std::size_t writeRun(std::uint32_t *words, std::size_t at, const float *pairs,
                     std::size_t pairCount, std::uint32_t colour, bool end);

inline void appendRun(std::vector<std::uint32_t> &words, const std::vector<float> &pairs,
                      std::uint32_t colour, bool end)
{
    appendRun(words, pairs.data(), pairs.size() / 2, colour, end);
}

// Appends one vertex.
inline void appendVertex(std::vector<std::uint32_t> &words, float x, float y, std::uint32_t colour)
{
    words.push_back(floatWord(x));
    words.push_back(floatWord(y));
    words.push_back(colour);
}

// Vertical time-grid lines at every whole division inside the window, zig-zagging between
// low - 1000 and high + 1000 so the joins run outside the visible range.
void timeGrid(std::vector<float> &out, double timePerDivisionMs, double windowTotalMs, float low,
              float high);

// Nine horizontal lines at tenths of [low, high], zig-zagging 1000 ms past both window edges.
void valueGrid(std::vector<float> &out, double windowTotalMs, float low, float high);

// Thins a run of (x, y) pairs that has far more points than the plot has pixel columns: each
// stretch of consecutive points in one column of [xStart, xEnd] keeps only its smallest and
// largest value, in their original order (points beyond either edge share one column per side).
// At the plot's resolution the line strip looks the same. Leaves the run alone when it has
// fewer than four points per column or no columns.
void decimateToColumns(std::vector<float> &pairs, float xStart, float xEnd, int columns);

// A zero span would divide by zero in the shaders and hide everything: widen it by half a unit
// each way.
inline void widenEmptySpan(float &low, float &high)
{
    if (low == high) {
        low -= 0.5f;
        high += 0.5f;
    }
}

} // namespace plotgeometry
