#include "plotgeometry.h"

#include <algorithm>

namespace plotgeometry {

std::uint32_t packRgba(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return (std::uint32_t(rgb.red()) << 24) | (std::uint32_t(rgb.green()) << 16)
        | (std::uint32_t(rgb.blue()) << 8) | std::uint32_t(rgb.alpha());
}

void appendRun(std::vector<std::uint32_t> &words, const float *pairs, std::size_t pairCount,
               std::uint32_t colour, bool end)
{
    if (pairCount > 0) {
        const std::size_t before = words.size();
        // After an earlier vertex the run opens with a transparent copy of its first vertex.
        const bool opens = before >= WordsPerVertex;
        words.resize(before + (pairCount + (opens ? 1 : 0)) * WordsPerVertex);
        std::uint32_t *out = words.data() + before;
        if (opens) {
            __builtin_memcpy(out, pairs, 2 * sizeof(float));
            out[2] = 0;
            out += WordsPerVertex;
        }
        for (std::size_t j = 0; j < pairCount; ++j) {
            __builtin_memcpy(out, pairs + 2 * j, 2 * sizeof(float));
            out[2] = colour;
            out += WordsPerVertex;
        }
    }
    if (end && words.size() >= 2 * WordsPerVertex) {
        const std::size_t last = words.size() - WordsPerVertex;
        const std::uint32_t x = words[last], y = words[last + 1];
        words.insert(words.end(), { x, y, 0u });
    }
}

void timeGrid(std::vector<float> &out, double timePerDivisionMs, double windowTotalMs, float low,
              float high)
{
    out.clear();
    const long long step = static_cast<long long>(timePerDivisionMs);
    const long long total = static_cast<long long>(windowTotalMs);
    if (step <= 0)
        return;
    const long long n = total / step;
    for (long long k = 1; k < n; ++k) {
        const float x = -float(k * step);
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
    if (columns <= 0 || xEnd <= xStart || count < std::size_t(columns) * 4)
        return;
    const float scale = float(columns) / (xEnd - xStart);
    const auto columnOf = [&](float x) {
        const float c = (x - xStart) * scale;
        if (!(c >= 0))
            return -1;
        if (c >= float(columns))
            return columns;
        return int(c);
    };
    std::size_t out = 0;
    std::size_t i = 0;
    while (i < count) {
        const int column = columnOf(pairs[2 * i]);
        std::size_t low = i, high = i;
        std::size_t j = i + 1;
        for (; j < count && columnOf(pairs[2 * j]) == column; ++j) {
            if (pairs[2 * j + 1] < pairs[2 * low + 1])
                low = j;
            if (pairs[2 * j + 1] > pairs[2 * high + 1])
                high = j;
        }
        const std::size_t first = std::min(low, high), second = std::max(low, high);
        // Writes never overtake reads: out <= i <= first.
        pairs[2 * out] = pairs[2 * first];
        pairs[2 * out + 1] = pairs[2 * first + 1];
        ++out;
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
