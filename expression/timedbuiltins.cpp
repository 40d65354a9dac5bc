/*
 * Computes builtins that follow the run's clock, mainly signal generators, from totalTime,
 * timeDelta and the arguments. Nothing is remembered between runs, so equal inputs give equal
 * output, noise included. The square, triangle and sawtooth waves share phaseFraction, then scale
 * by a[1] and shift by a[2].
 */
#include "timedbuiltins.h"

#include "builtincatalogue.h"

#include <cmath>
#include <stdexcept>

namespace zk::expr {

namespace {

constexpr double twoPi = 6.283185307179586;
constexpr double two63 = 9223372036854775808.0;
constexpr double two64 = 18446744073709551616.0;

// Low 32 bits of the step number. Range-checked before each cast: converting NaN or an
// out-of-range double to an integer is undefined.
std::uint32_t stepBits(double k)
{
    if (k >= 0.0 && k < two64)
        return std::uint32_t(std::uint64_t(k));
    // Negative values go through the signed type, as casting them straight to unsigned is
    // undefined; -1 gives all 32 bits set.
    if (k >= -two63 && k < 0.0)
        return std::uint32_t(std::uint64_t(std::int64_t(k)));
    return 0;
}

std::uint32_t seedBits(double seed)
{
    // The fraction is dropped, so seeds 1.2 and 1.9 give the same noise.
    if (seed >= -two63 && seed < two63)
        return std::uint32_t(std::uint64_t(std::int64_t(seed)));
    return 0;
}

double noise(const EvalInputs &in, double amplitude, double offset, double seed)
{
    const double d = in.timeDelta > 0.0 ? in.timeDelta : 1e-9;
    // The quotient is cut to a whole step, so time 0.25 with delta 0.1 uses step 2. The hash is
    // then spread over -1..1, both ends included, before scaling.
    const double k = in.totalTime / d;
    const std::uint32_t h = noiseHash(stepBits(k) ^ seedBits(seed));
    return (h / 4294967295.0 * 2.0 - 1.0) * amplitude + offset;
}

double chirp(double t, double startHz, double endHz, double duration, double amplitude)
{
    const double T = duration < 1e-9 ? 1e-9 : duration;
    const double k = endHz - startHz;
    double phi;
    // The phase is the frequency summed over time, and both formulas agree at T: from 1 to 3 Hz
    // over 2 seconds each gives 4 turns. The wave thus goes on at endHz without a jump.
    if (t <= T)
        phi = ((k * t) * t / (2.0 * T) + startHz * t) * twoPi;
    else
        phi = ((k * T) * 0.5 + T * startHz) * twoPi + (t - T) * (endHz * twoPi);
    return std::sin(phi) * amplitude;
}

} // namespace

double phaseFraction(double t, double frequency)
{
    if (frequency <= 0.0)
        return 0.0;
    // Time 2.75 at frequency 2 is 5.5 periods and gives 0.5; fmod keeps the sign of t.
    return std::fmod(t * frequency, 1.0);
}

std::uint32_t noiseHash(std::uint32_t x)
{
    // Each step can be undone modulo 2^32, so different inputs give different hashes; 0 stays 0.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

double callTimedBuiltin(std::uint16_t id, const EvalInputs &in, const double *a, std::size_t argc)
{
    using namespace builtin;
    const double t = in.totalTime;
    switch (id) {
    case UtilDistanceDelta:
        return in.timeDelta * a[0];
    case GenSine:
        return std::sin((a[0] * twoPi) * t) * a[1] + a[2];
    case GenCosine:
        return std::cos((a[0] * twoPi) * t) * a[1] + a[2];
    case GenSquare: {
        const double duty = argc >= 4 ? a[3] : 0.5;
        double d = duty > 0.999 ? 0.999 : duty;
        // Written so that a NaN duty falls to 0.001.
        d = d > 0.001 ? d : 0.001;
        return phaseFraction(t, a[0]) < d ? a[1] + a[2] : a[2];
    }
    case GenTriangle: {
        const double p = phaseFraction(t, a[0]);
        // Rises to 1 at half the period and falls back: 0.25 and 0.75 both give 0.5.
        const double c = p < 0.5 ? 2.0 * p : 2.0 - 2.0 * p;
        return c * a[1] + a[2];
    }
    case GenSawtooth:
        return phaseFraction(t, a[0]) * a[1] + a[2];
    case GenStep:
        return (t < a[0] || std::isnan(t) || std::isnan(a[0])) ? a[1] : a[2];
    case GenPulse: {
        const double period = a[0] < 1e-9 ? 1e-9 : a[0];
        const double p = std::fmod(t, period);
        // Here a[0] is a period and a[3] a width in time: period 2, width 0.5 and time 4.25 leave
        // 0.25, so the pulse is on.
        return a[3] > p ? a[2] + a[1] : a[2];
    }
    case GenRamp: {
        const double v = t * a[0];
        const double m = v > a[2] ? a[2] : v;
        // The lower limit a[1] is applied last and wins if the limits cross.
        return a[1] > m ? a[1] : m;
    }
    case GenNoise:
        return noise(in, a[0], a[1], a[2]);
    case GenChirp:
        return chirp(t, a[0], a[1], a[2], a[3]);
    default:
        break;
    }
    throw std::runtime_error("unknown timed builtin");
}

} // namespace zk::expr
