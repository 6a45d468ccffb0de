// SPDX-License-Identifier: MIT
// The FSRS-6 memory model: how stable a question's memory is, how hard the question is, how likely
// it is recalled after some days, and when it should be seen again.
//
// Computes exactly what the ts-fsrs package, version 5.4.2, computes with fuzz off and short-term
// scheduling on: the same formulas in the same order, intermediate values rounded to 8 decimals
// where it rounds them, intervals rounded with JavaScript's Math.round (halves up), weights clamped
// to its ranges before use. tests/core/fsrs_test.cpp checks this against a table the package wrote
// (tools/fsrs-reference/).
//
// Errors: input the model cannot take is refused by throwing InvalidInput, never by a wrong or
// undefined result. Refused are: elapsed days that are negative or not finite; a grade outside
// Again..Easy; a stability that is not finite or lies outside [minStability, maxStability]; a
// difficulty that is not finite or lies outside [1, 10] (the state {0, 0} is taken for "no state",
// as the reference takes it); parameters with a weight that is not finite, a desired retention
// outside (0, 1], or a maximum interval below 1 day. Finite weights out of range are clamped.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>

namespace brimlow::fsrs {

enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

struct MemoryState {
    double stability;  // days until the recall probability falls to 90 %
    double difficulty; // 1 (easy) to 10 (hard)
};

// The smallest and largest stability the model produces.
inline constexpr double minStability = 0.001;
inline constexpr double maxStability = 36500;

struct Parameters {
    std::array<double, 21> w; // FSRS-6 weights
    double desiredRetention = 0.9;
    int maximumIntervalDays = 36500;
    // The published FSRS-6 defaults.
    static Parameters defaults();
};

// Thrown for input the model refuses; what() says which value and why.
class InvalidInput : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The weights as the model uses them: each clamped to its range.
std::array<double, 21> clampedWeights(const Parameters&);

// Parameters checked and prepared once, for callers that schedule many reviews with the same ones.
// The free functions below each build one; the results are the same.
class Model {
public:
    explicit Model(const Parameters&); // throws InvalidInput for parameters it refuses
    double retrievability(double elapsedDays, double stability) const;
    MemoryState nextState(const std::optional<MemoryState>& current, double elapsedDays, Grade) const;
    int nextIntervalDays(double stability) const;

private:
    double initDifficulty(int g) const;
    double nextDifficulty(double d, int g) const;
    double nextRecallStability(double d, double s, double r, int g) const;
    double nextForgetStability(double d, double s, double r) const;
    double nextShortTermStability(double s, int g) const;

    std::array<double, 21> w_;
    double decay_;
    double factor_;
    double intervalModifier_;
    int maximumIntervalDays_;
    // Terms of the weights alone, computed once as the formulas compute them.
    double easyInitDifficulty_; // initDifficulty(Easy)
    double expW8_;
    double forgetDivisor_;                // exp(w17 * w18)
    std::array<double, 4> shortTermGain_; // exp(w17 * (g - 3 + w18)) per grade
};

// The probability (0 to 1, 8 decimals) of recalling a memory of this stability after elapsedDays.
double retrievability(double elapsedDays, double stability, const Parameters&);

// The memory state after a review with this grade, elapsedDays after the previous one. Without a
// current state it is the first review, and elapsedDays is only checked, not used. elapsedDays == 0
// applies the same-day rule.
MemoryState nextState(const std::optional<MemoryState>& current, double elapsedDays, Grade,
                      const Parameters&);

// Whole days until the next review of a memory of this stability (1 to maximumIntervalDays).
int nextIntervalDays(double stability, const Parameters&);

} // namespace brimlow::fsrs
