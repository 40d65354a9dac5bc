/*
 * Runs the builtins that remember something between evaluations, such as filters, integrators,
 * timers and edge detectors. Each call works on one record, found by slot number in the EvalState
 * list of its kind, and updates it in place, so results depend on the order and number of runs.
 * Held-value records use an initialized flag to tell a first run from later ones. The window
 * filters share one sequence: set the length, push the sample, then reduce the stored samples to a
 * result.
 */
#include "statefulbuiltins.h"

#include "builtincatalogue.h"
#include "bytecode.h"
#include "evalstate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace zk::expr {

namespace {

constexpr double twoPi = 6.283185307179586;
constexpr std::int32_t maxWindow = 1024;

template<typename T> T &slotOf(std::vector<T> &list, std::uint16_t slot)
{
    // The compiler sizes the state for its own slot numbers; a foreign state must not write
    // past its lists.
    if (slot >= list.size())
        throw std::runtime_error("stateful slot out of range");
    return list[slot];
}

// Limits that let a NaN through: comparisons with NaN are false.
double atLeast(double v, double lo)
{
    // A NaN limit is ignored as well, since the test is then false and v is returned.
    return v < lo ? lo : v;
}
double atMost(double v, double hi)
{
    return v > hi ? hi : v;
}

void configureWindow(SampleWindow &w, double n)
{
    // The length may change from run to run. A new length drops the stored samples and starts
    // again, but 5.2 and 5.9 both mean 5 and keep them. The empty test makes sure that storage
    // exists before pushSample writes, even when the capacity already agrees.
    const std::int32_t length = windowLength(n);
    if (w.capacity == length && !w.buffer.empty())
        return;
    w.capacity = length;
    w.buffer.assign(std::size_t(length), 0.0);
    w.count = 0;
    w.writeIndex = 0;
}

void pushSample(SampleWindow &w, double value)
{
    // A ring: with capacity 3 the fourth sample overwrites index 0. The samples fill indexes 0 to
    // count - 1 at each stage, so readers may scan that range without knowing the write position.
    // Capacity must be at least 1 for the remainder, which windowLength ensures.
    w.buffer[std::size_t(w.writeIndex)] = value;
    w.writeIndex = (w.writeIndex + 1) % w.capacity;
    if (w.count < w.capacity)
        ++w.count;
}

double exponentialStep(HeldValue &h, double value, double a)
{
    // The first sample seeds the average, so the output starts there instead of climbing from
    // zero. Later, a held 10 with input 20 and weight 0.25 gives 12.5. A NaN sample makes the held
    // value NaN, and later steps keep it.
    if (!h.initialized) {
        h.value = value;
        h.initialized = true;
    }
    const double y = (1.0 - a) * h.value + a * value;
    h.value = y;
    return y;
}

double movingAverage(SampleWindow &w)
{
    // Summed afresh on each run, so rounding errors do not build up and a NaN stops counting once
    // it is overwritten. The count is at least 1 because a sample is pushed first.
    double sum = 0.0;
    for (std::int32_t i = 0; i < w.count; ++i)
        sum += w.buffer[std::size_t(i)];
    return sum / w.count;
}

double median(const SampleWindow &w)
{
    // Sorted on the stack: windows are at most 1024 samples and a run allocates nothing.
    std::array<double, maxWindow> sorted;
    const auto first = sorted.begin();
    // A copy is sorted because the ring must keep its order: writeIndex marks the oldest sample
    // once the window is full. Only the first count elements of the array are set and used.
    const auto last = std::copy_n(w.buffer.begin(), w.count, first);
    // A total order: NaN after every number, so the sort is well defined with NaN samples.
    std::sort(first, last, [](double a, double b) {
        if (std::isnan(a))
            return false;
        return std::isnan(b) || a < b;
    });
    // The middle is taken over all samples, NaN included: 1, NaN, 3 sorts to 1, 3, NaN and gives
    // 3. An even count averages the middle two: 1, 2, 3, 10 gives 2.5.
    const std::size_t c = std::size_t(w.count);
    if (c % 2 == 1)
        return sorted[c / 2];
    return (sorted[c / 2 - 1] + sorted[c / 2]) * 0.5;
}

double windowMin(const SampleWindow &w)
{
    // Index 0 holds a real sample here, because configureWindow starts writing there and a push
    // comes before the scan.
    double m = w.buffer[0];
    for (std::int32_t i = 0; i < w.count; ++i) {
        const double e = w.buffer[std::size_t(i)];
        if (e < m)
            m = e;
    }
    return m;
}

double windowMax(const SampleWindow &w)
{
    double m = w.buffer[0];
    for (std::int32_t i = 0; i < w.count; ++i) {
        const double e = w.buffer[std::size_t(i)];
        if (e > m)
            m = e;
    }
    return m;
}

} // namespace

std::int32_t windowLength(double n)
{
    // Checked before the cast: converting NaN or an out-of-range double is undefined.
    std::int32_t length = std::numeric_limits<std::int32_t>::min();
    // The bounds are exclusive and lie one past the type's ends because the cast drops the
    // fraction: -2147483648.5 still fits. Values that fail keep the lowest integer, which the
    // clamp raises to 1.
    if (n > -2147483649.0 && n < 2147483648.0)
        length = std::int32_t(n);
    return std::clamp(length, std::int32_t(1), maxWindow);
}

double lowPassTimeConstant(double cutoff)
{
    // The lower limit avoids division by zero and negative constants and caps the result at about
    // 159; a NaN cutoff passes through.
    return 1.0 / (atLeast(cutoff, 0.001) * twoPi);
}

void failStatefulSlot()
{
    // Kept out of line so that the inline lowPassStep carries just a call on its failing path.
    throw std::runtime_error("stateful slot out of range");
}

double callStatefulBuiltin(std::uint16_t id, std::uint16_t slot, EvalState &s,
                           const EvalInputs &inputs, const double *a, std::size_t argc)
{
    using namespace builtin;
    const double td = inputs.timeDelta;
    // Two readings of a time step that is zero, negative or NaN: rate-based filters assume 0.01
    // and keep moving, while timers add 0 and stand still.
    const double dtDefaulted = td > 0.0 ? td : 0.01;
    const double dtPositive = td > 0.0 ? td : 0.0;

    switch (id) {
    case FilterExponential: {
        const double alpha = atMost(atLeast(a[1], 0.001), 0.999);
        return exponentialStep(slotOf(s.exponential, slot), a[0], alpha);
    }
    case FilterMovingAverage: {
        SampleWindow &w = slotOf(s.movingAverage, slot);
        configureWindow(w, a[1]);
        pushSample(w, a[0]);
        return movingAverage(w);
    }
    case FilterMedian: {
        SampleWindow &w = slotOf(s.median, slot);
        configureWindow(w, a[1]);
        pushSample(w, a[0]);
        return median(w);
    }
    case FilterRateOfChange: {
        HeldValue &h = slotOf(s.rateOfChange, slot);
        const double value = a[0];
        if (!h.initialized) {
            h.value = value;
            h.initialized = true;
            return value;
        }
        // The change per run is limited to a[1] times the step upward and a[2] times the step
        // downward, both given as positive rates. With 10 held, input 20, step 0.1 and a[1] 5, the
        // result is 10.5. A NaN passes through, and the next number is then taken as it is.
        double y = value;
        if (value > h.value) {
            if (value - h.value > dtDefaulted * a[1])
                y = h.value + dtDefaulted * a[1];
        } else if (h.value - value > dtDefaulted * a[2]) {
            y = h.value - dtDefaulted * a[2];
        }
        h.value = y;
        return y;
    }
    case FilterSchmitt: {
        std::int32_t &state = slotOf(s.schmitt, slot);
        const double value = a[0];
        // A NaN leaves the switch as it is. Otherwise it turns on at a[2] and off at a[1]: with 2
        // and 5, an input of 5 turns it on, 3 keeps it on and 2 turns it off.
        if (std::isnan(value))
            return state;
        if (state == 0) {
            if (value >= a[2]) {
                state = 1;
                return 1.0;
            }
            return 0.0;
        }
        if (value <= a[1]) {
            state = 0;
            return 0.0;
        }
        return 1.0;
    }
    case FilterDelayedSchmitt: {
        DelayedSchmittSlot &d = slotOf(s.delayedSchmitt, slot);
        const double value = a[0];
        if (d.state == 0) {
            // The input must stay at or above a[2] without a break for a[4]; one lower or NaN
            // sample restarts the count. With steps of 0.1 and a delay of 0.25, the third run in a
            // row switches on. A delay of 0 switches at once.
            if (value < a[2] || std::isnan(value)) {
                d.onTimer = 0.0;
                return 0.0;
            }
            d.onTimer += dtPositive;
            if (d.onTimer >= a[4]) {
                d.onTimer = 0.0;
                d.state = 1;
                return 1.0;
            }
            return 0.0;
        }
        // The mirror image for switching off: at or below a[1] for a[3] without a break, with NaN
        // counting as a reason to stay on.
        if (value > a[1] || std::isnan(value)) {
            d.offTimer = 0.0;
            return 1.0;
        }
        d.offTimer += dtPositive;
        if (d.offTimer >= a[3]) {
            d.state = 0;
            d.offTimer = 0.0;
            return 0.0;
        }
        return 1.0;
    }
    case FilterLowPass:
        // The raw time step is passed on because lowPassStep applies the 0.01 default itself.
        return lowPassStep(s, slot, a[0], lowPassTimeConstant(a[1]), td);
    case FilterDeadband: {
        HeldValue &h = slotOf(s.deadband, slot);
        const double value = a[0];
        if (!h.initialized) {
            h.value = value;
            h.initialized = true;
            return value;
        }
        // A change equal to the width gets through: with 10 held and width 0.5, 10.4 returns 10
        // and 10.5 returns 10.5. The comparison is with the last output, so slow drift adds up
        // until it passes.
        if (a[1] > std::fabs(value - h.value))
            return h.value;
        h.value = value;
        return value;
    }
    case FilterRamp: {
        HeldValue &h = slotOf(s.ramp, slot);
        const double value = a[0];
        if (!h.initialized) {
            h.value = value;
            h.initialized = true;
        }
        const double step = dtDefaulted * a[1];
        double y;
        if (value > h.value) {
            const double up = h.value + step;
            // The last step lands on the input instead of overshooting it. Unlike
            // FilterRateOfChange, one rate serves both directions.
            y = up < value ? up : value;
        } else {
            const double down = h.value - step;
            y = down > value ? down : value;
        }
        h.value = y;
        return y;
    }
    case FilterPeakHold: {
        HeldValue &h = slotOf(s.peakHold, slot);
        const double value = a[0];
        if (!h.initialized || value > h.value) {
            h.value = value;
            h.initialized = true;
            return value;
        }
        // A higher input is taken at once; otherwise the peak sinks by a[1] per unit of time, but
        // not below the input. With 10 held, input 4, step 0.1 and rate 20, the runs give 8, 6, 4.
        const double decayed = h.value - dtDefaulted * a[1];
        const double y = decayed > value ? decayed : value;
        h.value = y;
        return y;
    }
    case FilterPrevious: {
        HeldValue &h = slotOf(s.previous, slot);
        // Read before the record is overwritten; the first run has nothing stored and returns its
        // own input.
        const double result = h.initialized ? h.value : a[0];
        h.value = a[0];
        h.initialized = true;
        return result;
    }
    case FilterHoldWhile: {
        HeldValue &h = slotOf(s.holdWhile, slot);
        // A truthy a[0] follows and stores a[1]; otherwise the stored value is returned, or a[1]
        // itself if nothing was stored yet.
        if (isTruthy(a[0])) {
            h.value = a[1];
            h.initialized = true;
            return a[1];
        }
        return h.initialized ? h.value : a[1];
    }
    case FilterExponentialTau: {
        const double tau = atLeast(a[1], 1e-9);
        // The weight adapts to the step length: step 0.1 with tau 0.4 gives 0.2. The floor on tau
        // keeps the divisor positive.
        const double alpha = dtDefaulted / (dtDefaulted + tau);
        return exponentialStep(slotOf(s.exponentialTau, slot), a[0], alpha);
    }
    case FilterWindowMin: {
        SampleWindow &w = slotOf(s.windowMin, slot);
        configureWindow(w, a[1]);
        pushSample(w, a[0]);
        return windowMin(w);
    }
    case FilterWindowMax: {
        SampleWindow &w = slotOf(s.windowMax, slot);
        configureWindow(w, a[1]);
        pushSample(w, a[0]);
        return windowMax(w);
    }
    case CalcIntegrate: {
        double &acc = slotOf(s.integrate, slot);
        // The step width is the argument a[1], not the run's timeDelta: a total of 5 with a[0] 2
        // and a[1] 0.5 becomes 6. A false a[3] sets the total to a[2].
        acc = isTruthy(a[3]) ? a[1] * a[0] + acc : a[2];
        return acc;
    }
    case CalcIntegrateClamped: {
        double &acc = slotOf(s.integrate, slot);
        // The limited value is what gets stored, so the total does not build up beyond a limit and
        // leaves it as soon as the input turns. The restart value a[2] is limited too, and the
        // lower limit a[3] wins if the two cross. Slots are numbered together with CalcIntegrate,
        // as both use one list.
        const double c = isTruthy(a[5]) ? a[1] * a[0] + acc : a[2];
        const double m = c > a[4] ? a[4] : c;
        acc = a[3] > m ? a[3] : m;
        return acc;
    }
    case CalcDifferentiate: {
        HeldValue &h = slotOf(s.differentiate, slot);
        // Needs an earlier sample and a step that is not zero or negative; without them the sample
        // is stored and the slope is 0. From 10 to 12 over 0.5 gives 4.
        if (h.initialized && !(td <= 0.0)) {
            const double result = (a[0] - h.value) / td;
            h.value = a[0];
            return result;
        }
        h.value = a[0];
        h.initialized = true;
        return 0.0;
    }
    case CalcTimer: {
        double &elapsed = slotOf(s.timer, slot);
        // Reset wins over running. With neither set, the elapsed time is kept, so the timer can
        // pause and go on.
        if (isTruthy(a[1])) {
            elapsed = 0.0;
            return 0.0;
        }
        if (isTruthy(a[0]))
            elapsed += dtPositive;
        return elapsed;
    }
    case CalcLatch: {
        HeldValue &h = slotOf(s.latch, slot);
        // Release comes before capture, so a run with both set latches the new a[0]. While nothing
        // is latched, a[0] passes through.
        if (isTruthy(a[2]))
            h.initialized = false;
        if (isTruthy(a[1])) {
            h.value = a[0];
            h.initialized = true;
            return a[0];
        }
        return h.initialized ? h.value : a[0];
    }
    case CalcRising: {
        HeldValue &h = slotOf(s.rising, slot);
        // Before the first run the signal counts as 0, so a truthy first input is already a rising
        // edge; in CalcFalling the same default rules out an edge on the first run.
        const double p = h.initialized ? h.value : 0.0;
        const double result = (!isTruthy(p) && isTruthy(a[0])) ? 1.0 : 0.0;
        h.value = a[0];
        h.initialized = true;
        return result;
    }
    case CalcFalling: {
        HeldValue &h = slotOf(s.falling, slot);
        const double p = h.initialized ? h.value : 0.0;
        const double result = (isTruthy(p) && !isTruthy(a[0])) ? 1.0 : 0.0;
        h.value = a[0];
        h.initialized = true;
        return result;
    }
    case CalcEdgeCount: {
        EdgeCountSlot &e = slotOf(s.edgeCount, slot);
        // Cleared before the edge test, so an edge in the same run gives 1. The previous input
        // survives the reset, so a signal that stays high is not counted again.
        if (isTruthy(a[1]))
            e.count = 0.0;
        const double p = e.initialized ? e.previous : 0.0;
        if (!isTruthy(p) && isTruthy(a[0]))
            e.count += 1.0;
        e.previous = a[0];
        e.initialized = true;
        return e.count;
    }
    default:
        break;
    }
    throw std::runtime_error("unknown stateful builtin");
}

} // namespace zk::expr
