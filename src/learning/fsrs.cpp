// SPDX-License-Identifier: MIT
#include "learning/fsrs.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace brimlow::fsrs {

namespace {

// The ranges the reference clamps each weight to (short-term scheduling on, one relearning step).
constexpr std::array<std::array<double, 2>, 21> weightRanges{{
    {minStability, 100},
    {minStability, 100},
    {minStability, 100},
    {minStability, 100},
    {1, 10},
    {0.001, 4},
    {0.001, 4},
    {0.001, 0.75},
    {0, 4.5},
    {0, 0.8},
    {0.001, 3.5},
    {0.001, 5},
    {0.001, 0.25},
    {0.001, 0.9},
    {0, 4},
    {0, 1},
    {1, 6},
    {0, 2},
    {0, 2},
    {0.01, 0.8},
    {0.1, 0.8},
}};

// JavaScript's Math.min(Math.max(v, lo), hi).
double clamp(double v, double lo, double hi)
{
    // Takes the max first, so when lo exceeds hi the result is hi; every pair in weightRanges has
    // lo at most hi.
    return std::min(std::max(v, lo), hi);
}

// JavaScript's Math.round: to the nearest integer, halves towards +infinity. x - floor(x) is exact,
// where floor(x + 0.5) would round 0.49999999999999994 up.
double jsRound(double x)
{
    // Example: x = -2.5 gives down = -3 and x - down = 0.5, so the result is -2; x = 2.5 gives 3.
    const double down = std::floor(x);
    return x - down >= 0.5 ? down + 1 : down;
}

// The reference's roundTo(x, 8).
double round8(double x)
{
    // Scales to eight decimal places, rounds, and scales back; values closer to 0 than 5e-9 become
    // 0.
    return jsRound(x * 1e8) / 1e8;
}

// Never returns, so a check can refuse inside an expression path without a following return; every
// message starts with "FSRS: ".
[[noreturn]] void refuse(const std::string& what)
{
    throw InvalidInput("FSRS: " + what);
}

// std::to_string prints six decimals, so a tiny value such as 1e-7 shows as 0.000000.
std::string show(double v)
{
    return std::to_string(v);
}

void checkElapsed(double elapsedDays)
{
    // The finiteness test comes first because a NaN compares false with 0 and would otherwise
    // pass.
    if (!std::isfinite(elapsedDays) || elapsedDays < 0)
        refuse("elapsed days must be finite and not negative, not " + show(elapsedDays));
}

void checkStability(double stability)
{
    // The bounds written in the message are those of minStability and maxStability.
    if (!std::isfinite(stability) || stability < minStability || stability > maxStability)
        refuse("stability must lie in [0.001, 36500], not " + show(stability));
}

} // namespace

Parameters Parameters::defaults()
{
    // The 21 weights; desiredRetention and maximumIntervalDays keep their member defaults of 0.9
    // and 36500.
    return Parameters{{0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
                       1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542}};
}

std::array<double, 21> clampedWeights(const Parameters& p)
{
    std::array<double, 21> w{};
    // Each weight is clamped to the range at its own index. With the defaults, w[7] = 0.001
    // already sits on its lower bound and stays.
    for (std::size_t i = 0; i < w.size(); ++i)
        w[i] = clamp(p.w[i], weightRanges[i][0], weightRanges[i][1]);
    return w;
}

Model::Model(const Parameters& p)
{
    for (std::size_t i = 0; i < p.w.size(); ++i) {
        // Checked before clamping: clamp carries a NaN through unchanged.
        if (!std::isfinite(p.w[i]))
            refuse("weight w[" + std::to_string(i) + "] is not finite");
    }
    // Written as a negation so that a NaN retention is refused as well.
    if (!(p.desiredRetention > 0 && p.desiredRetention <= 1))
        refuse("desired retention must lie in (0, 1], not " + show(p.desiredRetention));
    if (p.maximumIntervalDays < 1)
        refuse("maximum interval must be at least 1 day, not " + std::to_string(p.maximumIntervalDays));
    // From here on only the clamped w_ is used, never p.w.
    w_ = clampedWeights(p);
    // computeDecayFactor and calculate_interval_modifier
    decay_ = -w_[20];
    // factor_ makes (1 + factor_)^decay_ = 0.9, so retrievability is 0.9 when elapsed days equal
    // the stability. With the default w[20] = 0.1542 it is about 0.98.
    factor_ = round8(std::exp(std::pow(decay_, -1) * std::log(0.9)) - 1);
    // Solves the retrievability formula for elapsed days at desiredRetention, per day of
    // stability; at retention 0.9 it comes out as 1, so the interval is about the stability.
    intervalModifier_ = round8((std::pow(p.desiredRetention, 1 / decay_) - 1) / factor_);
    maximumIntervalDays_ = p.maximumIntervalDays;
    // Must follow the assignment of w_, which initDifficulty reads.
    easyInitDifficulty_ = initDifficulty(4);
    expW8_ = std::exp(w_[8]);
    forgetDivisor_ = std::exp(w_[17] * w_[18]);
    for (int g = 1; g <= 4; ++g)
        shortTermGain_[static_cast<std::size_t>(g - 1)] = std::exp(w_[17] * (g - 3 + w_[18]));
}

double Model::retrievability(double elapsedDays, double stability) const
{
    checkElapsed(elapsedDays);
    checkStability(stability);
    return round8(std::pow(1 + factor_ * elapsedDays / stability, decay_));
}

double Model::initDifficulty(int g) const
{
    // With the defaults, grade 1 gives 6.4133 and grade 4 gives about -4.77. nextState clamps only
    // its own result to [1, 10], so easyInitDifficulty_ keeps the unclamped value.
    return round8(w_[4] - std::exp((g - 1) * w_[5]) + 1);
}

double Model::nextDifficulty(double d, int g) const
{
    const double deltaD = -w_[6] * (g - 3);
    // The step is +2·w6 for Again, +w6 for Hard, 0 for Good and -w6 for Easy. It is scaled by (10
    // - d) / 9, so it shrinks to 0 as d nears 10.
    const double nextD = d + round8(deltaD * (10 - d) / 9); // linear damping
    // Then pulls the difficulty towards the Easy start by the weight w7.
    const double reverted = round8(w_[7] * easyInitDifficulty_ + (1 - w_[7]) * nextD);
    return clamp(reverted, 1, 10);
}

double Model::nextRecallStability(double d, double s, double r, int g) const
{
    const auto& w = w_;
    const double hardPenalty = g == 2 ? w[15] : 1;
    const double easyBonus = g == 4 ? w[16] : 1;
    // At r = 1 the growth term exp(0) - 1 is 0, so the stability stays s. A lower r makes the
    // growth larger.
    return round8(clamp(s * (1 + expW8_ * (11 - d) * std::pow(s, -w[9]) * (std::exp((1 - r) * w[10]) - 1) *
                                     hardPenalty * easyBonus),
                        minStability, maxStability));
}

double Model::nextForgetStability(double d, double s, double r) const
{
    const auto& w = w_;
    return round8(
        clamp(w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) * std::exp((1 - r) * w[14]),
              minStability, maxStability));
}

double Model::nextShortTermStability(double s, int g) const
{
    const auto& w = w_;
    const double sinc = std::pow(s, -w[19]) * shortTermGain_[static_cast<std::size_t>(g - 1)];
    // For Hard, Good and Easy the factor is at least 1, so a same-day review never lowers
    // stability; Again can.
    const double masked = g >= 2 ? std::max(sinc, 1.0) : sinc;
    return round8(clamp(s * masked, minStability, maxStability));
}

MemoryState Model::nextState(const std::optional<MemoryState>& current, double elapsedDays, Grade grade) const
{
    checkElapsed(elapsedDays);
    const int g = static_cast<int>(grade);
    if (g < 1 || g > 4)
        refuse("grade must be 1 to 4, not " + std::to_string(g));

    const MemoryState state = current.value_or(MemoryState{0, 0});
    // Both a missing state and {0, 0} start fresh, with a stability of w[g-1] but at least 0.1.
    if (state.stability == 0 && state.difficulty == 0)
        return MemoryState{std::max(w_[static_cast<std::size_t>(g - 1)], 0.1),
                           clamp(initDifficulty(g), 1, 10)};
    checkStability(state.stability);
    if (!std::isfinite(state.difficulty) || state.difficulty < 1 || state.difficulty > 10)
        refuse("difficulty must lie in [1, 10], not " + show(state.difficulty));

    const double s = state.stability;
    const double d = state.difficulty;
    // The same formula as retrievability(), applied after s and d have been checked.
    const double r = round8(std::pow(1 + factor_ * elapsedDays / s, decay_));
    double newS;
    // Exactly zero elapsed days takes the same-day rule, whatever the grade.
    if (elapsedDays == 0) {
        newS = nextShortTermStability(s, g);
    } else if (g == 1) {
        const double afterFail = nextForgetStability(d, s, r);
        const double floor = s / forgetDivisor_;
        // clamp takes the max with minStability and then the min with afterFail. The result is
        // therefore the smaller of afterFail and s / forgetDivisor_, but not below minStability.
        newS = clamp(round8(floor), minStability, afterFail);
    } else {
        newS = nextRecallStability(d, s, r, g);
    }
    return MemoryState{newS, nextDifficulty(d, g)};
}

int Model::nextIntervalDays(double stability) const
{
    checkStability(stability);
    // Example at modifier 1: a stability of 3.5 gives 4 days, and 0.2 rounds to 0, which is raised
    // to 1. The cap keeps the double within int range for the cast.
    const double days = std::min(std::max(1.0, jsRound(stability * intervalModifier_)),
                                 static_cast<double>(maximumIntervalDays_));
    return static_cast<int>(days);
}

double retrievability(double elapsedDays, double stability, const Parameters& p)
{
    // Each free function builds a Model, so it repeats the checks and precomputation on every
    // call.
    return Model(p).retrievability(elapsedDays, stability);
}

MemoryState nextState(const std::optional<MemoryState>& current, double elapsedDays, Grade grade,
                      const Parameters& p)
{
    return Model(p).nextState(current, elapsedDays, grade);
}

int nextIntervalDays(double stability, const Parameters& p)
{
    return Model(p).nextIntervalDays(stability);
}

} // namespace brimlow::fsrs
