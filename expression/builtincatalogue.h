#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zk::expr {

// Selects the call instruction the compiler emits for a builtin.
enum class BuiltinKind : std::int32_t { Pure = 0, Stateful = 1, Timed = 2 };

struct BuiltinInfo
{
    std::uint16_t id;
    BuiltinKind kind;
    std::string_view ns;
    std::string_view name;
    std::uint32_t minArgs;
    std::uint32_t maxArgs;
};

// Catalogue ids by qualified name, for code that dispatches on them.
namespace builtin {
enum Id : std::uint16_t {
    MathSin = 0,
    MathCos = 1,
    MathTan = 2,
    MathAsin = 3,
    MathAcos = 4,
    MathAtan = 5,
    MathAtan2 = 6,
    MathHypot = 7,
    MathExp = 8,
    MathAbs = 9,
    MathLog = 10,
    MathLog10 = 11,
    MathSqrt = 12,
    MathMin = 13,
    MathMax = 14,
    MathClamp = 15,
    MathPow = 16,
    MathPow10 = 17,
    MathRound = 18,
    MathFloor = 19,
    MathCeil = 20,
    MathTrunc = 21,
    MathSign = 22,
    MathMod = 23,
    MathDeg2Rad = 24,
    MathRad2Deg = 25,
    MathBlend = 26,
    MathLerp = 27,
    MathSq = 28,
    MathIsNaN = 29,
    MathIsInf = 30,
    FilterExponential = 31,
    FilterMovingAverage = 32,
    FilterMedian = 33,
    FilterRateOfChange = 34,
    FilterSchmitt = 35,
    FilterDelayedSchmitt = 36,
    FilterLowPass = 37,
    FilterDeadband = 38,
    FilterRamp = 39,
    FilterPeakHold = 40,
    FilterPrevious = 41,
    FilterHoldWhile = 42,
    FilterExponentialTau = 43,
    FilterWindowMin = 44,
    FilterWindowMax = 45,
    CalcIntegrate = 46,
    CalcIntegrateClamped = 47,
    CalcDifferentiate = 48,
    CalcTimer = 49,
    CalcLatch = 50,
    CalcRising = 51,
    CalcFalling = 52,
    CalcEdgeCount = 53,
    UtilIfNaN = 54,
    UtilSafeDiv = 55,
    UtilScale = 56,
    UtilWithin = 57,
    UtilKphToMps = 58,
    UtilMpsToKph = 59,
    UtilCoalesce = 60,
    UtilIfInf = 61,
    UtilPercentError = 62,
    UtilPiecewise = 63,
    UtilDistanceDelta = 64,
    GenSine = 65,
    GenCosine = 66,
    GenSquare = 67,
    GenTriangle = 68,
    GenSawtooth = 69,
    GenStep = 70,
    GenPulse = 71,
    GenRamp = 72,
    GenNoise = 73,
    GenChirp = 74,
};
} // namespace builtin

// Number of catalogue rows; also the "no builtin" id of a syntax-tree node.
inline constexpr std::uint16_t builtinCount = 75;

// Exact, case-sensitive lookup by namespace and name.
std::optional<std::uint16_t> findBuiltin(std::string_view ns, std::string_view name);

// The row of an id that came from findBuiltin or from compiled code; not range checked.
const BuiltinInfo &builtinInfo(std::uint16_t id);

const std::vector<BuiltinInfo> &allBuiltins();

} // namespace zk::expr
