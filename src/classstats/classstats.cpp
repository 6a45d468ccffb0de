// SPDX-License-Identifier: MIT
#include "classstats/classstats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

namespace brimlow::classstats {

namespace {

// The pool file's hash tells versions apart; without one (the file could not be read when the
// test was recorded) the title has to do.
std::string versionKey(const Attempt& a)
{
    // The "title:" prefix keeps a key made from a title apart from a hash key. Two unhashed
    // attempts with the same title count as one version.
    return a.poolSha256.empty() ? "title:" + a.poolTitle : a.poolSha256;
}

// Only whole-pool tests that carry answers per question take part in choosing the main version.
// Attempts of any other kind are never candidates.
bool usable(const Attempt& a)
{
    return a.kind == "whole" && !a.answers.empty();
}

// Wrong and NotAnswered both count as not right.
int rightOf(const Attempt& a)
{
    return int(std::count_if(a.answers.begin(), a.answers.end(),
                             [](const Answer& q) { return q.verdict == Verdict::Right; }));
}

// One learner's answer to one question, as the question's figures need it.
struct Entry {
    int learner = 0;
    const Answer* answer = nullptr;
};

struct Candidate {
    const Attempt* attempt = nullptr;
    const std::string* file = nullptr;
};

// Needs x and y of equal length; the caller pushes them in pairs. Returns nothing for fewer than
// two pairs or when either side is constant, because sxx or syy would then be 0 and the quotient
// undefined. Example: x = {1, 0}, y = {0.5, 0.25} gives sxy = 0.125, sxx = 0.5, syy = 0.03125, so
// the result is 0.125 / 0.125 = 1.
std::optional<double> pearson(const std::vector<double>& x, const std::vector<double>& y)
{
    const std::size_t n = x.size();
    if (n < 2)
        return std::nullopt;
    const auto [xmin, xmax] = std::minmax_element(x.begin(), x.end());
    const auto [ymin, ymax] = std::minmax_element(y.begin(), y.end());
    if (*xmin == *xmax || *ymin == *ymax)
        return std::nullopt;
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < n; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= double(n);
    my /= double(n);
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    return sxy / std::sqrt(sxx * syy);
}

} // namespace

// The return after the switch covers values outside the enum, which read as "first".
const char* pickName(Pick pick)
{
    switch (pick) {
    case Pick::First:
        return "first";
    case Pick::Best:
        return "best";
    case Pick::Last:
        return "last";
    }
    return "first";
}

ClassFigures computeClassFigures(const std::vector<ResultFile>& files, Pick pick,
                                 std::vector<SkippedFile> skipped)
{
    ClassFigures out;
    out.pick = pick;
    out.skipped = std::move(skipped);

    // The main version: the one found in the most files.
    std::map<std::string, int> filesOfVersion;
    std::vector<std::string> versionOrder;
    // The set `seen` counts a version once per file, however many tests of it the file holds.
    // versionOrder keeps first appearance, so on a tie in file counts the version met first wins,
    // because the loop below needs strictly more. With no usable attempt mainKey stays empty, and
    // no key can equal it, since hashes are non-empty and title keys carry the prefix.
    for (const ResultFile& f : files) {
        std::set<std::string> seen;
        for (const Attempt& a : f.attempts) {
            if (usable(a) && seen.insert(versionKey(a)).second) {
                if (filesOfVersion[versionKey(a)]++ == 0)
                    versionOrder.push_back(versionKey(a));
            }
        }
    }
    std::string mainKey;
    int mostFiles = 0;
    for (const std::string& key : versionOrder) {
        if (filesOfVersion[key] > mostFiles) {
            mostFiles = filesOfVersion[key];
            mainKey = key;
        }
    }
    // The union over every main-version attempt, so a question in any copy of the main version
    // counts as shared.
    std::set<std::string> mainIdentities;
    for (const ResultFile& f : files) {
        for (const Attempt& a : f.attempts) {
            if (usable(a) && versionKey(a) == mainKey) {
                for (const Answer& q : a.answers)
                    mainIdentities.insert(q.identity);
            }
        }
    }

    // Tests of the whole pool that share a question with the main version, by learner.
    std::map<std::string, std::vector<Candidate>> byLearner;
    // Each file is classified from its attempts. A file with at least one shared test is kept,
    // even when its other tests belong to other pools.
    for (const ResultFile& f : files) {
        bool anyWhole = false, anyAnswers = false, anyShared = false;
        std::string otherTitles;
        for (const Attempt& a : f.attempts) {
            // Attempts of any kind but "whole" are counted as other attempts and never become
            // candidates.
            if (a.kind != "whole") {
                ++out.otherAttempts;
                continue;
            }
            anyWhole = true;
            if (a.answers.empty())
                continue;
            anyAnswers = true;
            const bool shared = std::any_of(a.answers.begin(), a.answers.end(), [&](const Answer& q) {
                return mainIdentities.count(q.identity) > 0;
            });
            // A whole test sharing no question also counts as an other attempt. Its title is
            // gathered for the OtherPool detail, each one listed once.
            if (!shared) {
                ++out.otherAttempts;
                if (otherTitles.find(a.poolTitle) == std::string::npos)
                    otherTitles += (otherTitles.empty() ? "" : ", ") + a.poolTitle;
                continue;
            }
            anyShared = true;
            // An unnamed learner is keyed by file name, so unnamed files stay separate, while one
            // name across several files merges them. The std::map keeps learners in name order,
            // and out.learners inherits that order.
            byLearner[a.learner.empty() ? f.name : a.learner].push_back({&a, &f.name});
        }
        // The reasons are checked in this order, so a file with no whole test is NoTest even if
        // nothing else is right either.
        if (!anyWhole)
            out.skipped.push_back({f.name, SkippedFile::Why::NoTest, {}});
        else if (!anyAnswers)
            out.skipped.push_back({f.name, SkippedFile::Why::NoAnswers, {}});
        else if (!anyShared)
            out.skipped.push_back({f.name, SkippedFile::Why::OtherPool, otherTitles});
    }

    // One test per learner.
    std::vector<const Attempt*> chosen;
    for (auto& [name, candidates] : byLearner) {
        // best starts at the first candidate. Comparing it with itself yields false, so it stays
        // unless another candidate beats it.
        const Candidate* best = &candidates.front();
        for (const Candidate& c : candidates) {
            const Attempt& a = *c.attempt;
            const Attempt& b = *best->attempt;
            bool better = false;
            // With equal times the candidate earlier in the list is kept, because only strictly
            // earlier or later wins.
            if (pick == Pick::First)
                better = a.evaluatedMs < b.evaluatedMs;
            else if (pick == Pick::Last)
                better = a.evaluatedMs > b.evaluatedMs;
            else {
                // Compared as fractions, exactly; equal ones: the earlier.
                const std::int64_t lhs = std::int64_t(rightOf(a)) * std::int64_t(b.answers.size());
                const std::int64_t rhs = std::int64_t(rightOf(b)) * std::int64_t(a.answers.size());
                // Cross-multiplying in 64 bits compares right/asked without rounding. Example: 3
                // of 4 against 5 of 7 gives lhs = 3 * 7 = 21 and rhs = 5 * 4 = 20, so the 3-of-4
                // test is better.
                better = lhs > rhs || (lhs == rhs && a.evaluatedMs < b.evaluatedMs);
            }
            if (better)
                best = &c;
        }
        Learner l;
        l.name = name;
        l.file = *best->file;
        l.asked = int(best->attempt->answers.size());
        l.right = rightOf(*best->attempt);
        // asked is at least 1 here, because only attempts with answers became candidates.
        l.percent = 100.0 * l.right / l.asked;
        // Counts every candidate of the learner, the chosen one included.
        l.attempts = int(candidates.size());
        out.attempts += l.attempts;
        out.learners.push_back(std::move(l));
        chosen.push_back(best->attempt);
    }
    // With nobody to count, every figure keeps its default, and alphaMissing stays FewLearners.
    const int n = int(out.learners.size());
    if (n == 0)
        return out;

    // Versions of the tests that count.
    for (const Attempt* a : chosen) {
        // The key is rebuilt from the stored title and hash by the same rule as versionKey, so a
        // version gets one entry.
        auto it = std::find_if(out.versions.begin(), out.versions.end(), [&](const PoolVersion& v) {
            return (v.sha256.empty() ? "title:" + v.title : v.sha256) == versionKey(*a);
        });
        if (it == out.versions.end()) {
            out.versions.push_back({a->poolTitle, a->poolSha256, 0, versionKey(*a) == mainKey});
            it = out.versions.end() - 1;
        }
        ++it->learners;
    }
    // The stable sort keeps first-seen order among equal counts, and first-seen order follows
    // learner names.
    std::stable_sort(out.versions.begin(), out.versions.end(),
                     [](const PoolVersion& a, const PoolVersion& b) { return a.learners > b.learners; });

    // The test's figures.
    std::vector<double> percents;
    percents.reserve(std::size_t(n));
    double sum = 0;
    for (Learner& l : out.learners) {
        percents.push_back(l.percent);
        sum += l.percent;
        // The bin comes from whole counts, not the rounded percent. Example: 19 of 20 gives 190 /
        // 20 = 9, and 1 of 20 gives 0. 20 of 20 gives 10, which min folds into bin 9, so 100 %
        // joins 90-99.
        ++out.histogram[std::size_t(std::min(9, 10 * l.right / l.asked))];
    }
    out.mean = sum / n;
    std::sort(percents.begin(), percents.end());
    // Example: for n = 4 the sorted entries at indices 1 and 2 are averaged.
    out.median = n % 2 ? percents[std::size_t(n / 2)]
                       : (percents[std::size_t(n / 2 - 1)] + percents[std::size_t(n / 2)]) / 2;
    if (n > 1) {
        double ss = 0;
        for (double p : percents)
            ss += (p - out.mean) * (p - out.mean);
        // The sample deviation divides by n - 1. For one learner it stays empty.
        out.standardDeviation = std::sqrt(ss / (n - 1));
    }

    // Upper and lower groups: the best and the weakest 27 %, ties by name so the result is the
    // same on every run.
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        order[std::size_t(i)] = i;
    // Sorts by right/asked, highest first, using exact cross-products. learners are in name order
    // already, so the stable sort breaks ties by name.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Learner& x = out.learners[std::size_t(a)];
        const Learner& y = out.learners[std::size_t(b)];
        const std::int64_t lhs = std::int64_t(x.right) * y.asked, rhs = std::int64_t(y.right) * x.asked;
        return lhs > rhs;
    });
    // Example: n = 10 gives lround(2.7) = 3, and n = 3 gives lround(0.81) = 1. max keeps at least
    // one learner per group from two learners up. A single learner is in neither group.
    out.groupSize = n >= 2 ? std::max(1, int(std::lround(GroupShare * n))) : 0;
    for (int i = 0; i < out.groupSize; ++i) {
        out.learners[std::size_t(order[std::size_t(i)])].upper = true;
        out.learners[std::size_t(order[std::size_t(n - 1 - i)])].lower = true;
    }

    // The questions, the main version's first in its order.
    std::unordered_map<std::string, std::size_t> index;
    std::vector<std::vector<Entry>> entries;
    for (int li = 0; li < n; ++li) {
        const Attempt& a = *chosen[std::size_t(li)];
        const bool mainVersion = versionKey(a) == mainKey;
        for (const Answer& q : a.answers) {
            // The first learner in name order to meet a question supplies its text, right letters
            // and pool number.
            auto [it, added] = index.try_emplace(q.identity, out.questions.size());
            if (added) {
                QuestionFigures f;
                f.identity = q.identity;
                f.poolNumber = q.poolNumber;
                f.question = q.question;
                f.right = q.right;
                f.inMain = mainIdentities.count(q.identity) > 0;
                out.questions.push_back(std::move(f));
                entries.emplace_back();
            } else if (mainVersion && out.questions[it->second].inMain) {
                out.questions[it->second].poolNumber = q.poolNumber;
            }
            entries[it->second].push_back({li, &q});
        }
    }

    for (std::size_t qi = 0; qi < out.questions.size(); ++qi) {
        QuestionFigures& f = out.questions[qi];
        const std::vector<Entry>& es = entries[qi];
        f.learners = int(es.size());
        f.everyone = f.learners == n;
        // Starting one below 'A' yields no choices when nobody ticked anything and no letter is
        // right.
        char last = 'A' - 1;
        std::vector<double> x, rest;
        int upperAsked = 0, upperRight = 0, lowerAsked = 0, lowerRight = 0;
        for (const Entry& e : es) {
            const Learner& l = out.learners[std::size_t(e.learner)];
            const int r = e.answer->verdict == Verdict::Right ? 1 : 0;
            f.rightCount += r;
            // A learner asked a single question has no rest of test and is left out. rest is the
            // share right on the other questions. Example: 7 right of 10 with this question right
            // gives 6 / 9.
            if (l.asked > 1) {
                x.push_back(r);
                rest.push_back(double(l.right - r) / (l.asked - 1));
            }
            // The bools add as 0 or 1.
            upperAsked += l.upper;
            upperRight += l.upper && r;
            lowerAsked += l.lower;
            lowerRight += l.lower && r;
            for (char c : e.answer->ticked)
                last = std::max(last, c);
            for (char c : e.answer->right)
                last = std::max(last, c);
            // An answer counts as unanswered on its verdict or when nothing was ticked.
            if (e.answer->verdict == Verdict::NotAnswered || e.answer->ticked.empty()) {
                ++f.unanswered;
                f.unansweredUpper += l.upper;
                f.unansweredLower += l.lower;
            }
        }
        f.facility = f.learners > 0 ? double(f.rightCount) / f.learners : 0;
        f.discrimination = pearson(x, rest);
        if (upperAsked > 0 && lowerAsked > 0)
            f.upperLower = double(upperRight) / upperAsked - double(lowerRight) / lowerAsked;
        // Example: if the highest letter ticked or right is 'D', the choices are A, B, C and D.
        for (char c = 'A'; c <= last; ++c) {
            ChoiceCount choice;
            choice.letter = c;
            choice.right = f.right.find(c) != std::string::npos;
            for (const Entry& e : es) {
                if (e.answer->ticked.find(c) == std::string::npos)
                    continue;
                const Learner& l = out.learners[std::size_t(e.learner)];
                ++choice.total;
                choice.upper += l.upper;
                choice.lower += l.lower;
            }
            // A wrong letter drawing more of the upper group than of the lower marks the key for
            // checking.
            choice.checkKey = !choice.right && choice.upper > choice.lower;
            f.checkKey = f.checkKey || choice.checkKey;
            f.choices.push_back(choice);
        }
        f.tooHard = f.facility < HardFacility;
        f.tooEasy = f.facility > EasyFacility;
        // Low discrimination is only flagged when a correlation exists.
        f.lowDiscrimination = f.discrimination && *f.discrimination < LowDiscrimination;
    }
    // Main-version questions come first, then by pool number. The stable sort keeps first-met
    // order among equal numbers. entries is not reordered, and the KR-20 loop below reads entries
    // alone, so the reorder does not disturb it.
    std::vector<std::size_t> qorder(out.questions.size());
    for (std::size_t i = 0; i < qorder.size(); ++i)
        qorder[i] = i;
    std::stable_sort(qorder.begin(), qorder.end(), [&](std::size_t a, std::size_t b) {
        const QuestionFigures& x = out.questions[a];
        const QuestionFigures& y = out.questions[b];
        if (x.inMain != y.inMain)
            return x.inMain;
        return x.poolNumber < y.poolNumber;
    });
    std::vector<QuestionFigures> sorted;
    sorted.reserve(qorder.size());
    for (std::size_t i : qorder)
        sorted.push_back(std::move(out.questions[i]));
    out.questions = std::move(sorted);

    // KR-20 (Cronbach's alpha of right/wrong questions) over the questions everyone was asked.
    std::vector<int> totals(static_cast<std::size_t>(n), 0);
    double pq = 0;
    for (std::size_t qi = 0; qi < entries.size(); ++qi) {
        if (int(entries[qi].size()) != n)
            continue;
        ++out.alphaQuestions;
        int right = 0;
        for (const Entry& e : entries[qi]) {
            const int r = e.answer->verdict == Verdict::Right ? 1 : 0;
            totals[std::size_t(e.learner)] += r;
            right += r;
        }
        const double p = double(right) / n;
        pq += p * (1 - p);
    }
    std::int64_t s1 = 0, s2 = 0;
    for (int t : totals) {
        s1 += t;
        s2 += std::int64_t(t) * t;
    }
    // spread = n Σt² − (Σt)². Example: totals {1, 2, 3} give s1 = 6 and s2 = 14, so spread = 3 *
    // 14 − 36 = 6, and the variance is 6 / 9.
    const std::int64_t spread = n * s2 - s1 * s1; // n^2 times the variance, exactly
    const int k = out.alphaQuestions;
    // The order of the checks decides which reason is reported when several hold.
    if (n < 2)
        out.alphaMissing = AlphaMissing::FewLearners;
    else if (k < 2)
        out.alphaMissing = AlphaMissing::FewQuestions;
    else if (spread == 0)
        out.alphaMissing = AlphaMissing::NoVariance;
    else {
        out.alphaMissing = AlphaMissing::None;
        const double variance = double(spread) / (double(n) * n);
        // Both the variance and p(1 - p) are population figures, which keeps the formula
        // consistent.
        out.alpha = double(k) / (k - 1) * (1 - pq / variance);
    }
    return out;
}

std::string figuresAsJson(const ClassFigures& f)
{
    using nlohmann::ordered_json;
    // A missing figure becomes JSON null, never NaN.
    const auto optional = [](const std::optional<double>& v) {
        return v ? ordered_json(*v) : ordered_json();
    };
    // Indexed by the AlphaMissing value, so this list must follow the enum's order. Entry 0 is
    // unused because None is written as null.
    static const char* const missing[] = {"", "fewer than two learners",
                                          "fewer than two questions everyone was asked",
                                          "every learner has the same score"};
    // Indexed by SkippedFile::Why: Damaged, NoAnswers, NoTest, OtherPool, in the enum's order.
    static const char* const why[] = {"damaged", "no answers", "no test of the whole pool", "other pool"};
    ordered_json out;
    out["pick"] = pickName(f.pick);
    out["learners"] = f.learners.size();
    out["attempts"] = f.attempts;
    out["otherAttempts"] = f.otherAttempts;
    out["mean"] = f.mean;
    out["median"] = f.median;
    out["standardDeviation"] = optional(f.standardDeviation);
    out["alpha"] = optional(f.alpha);
    out["alphaMissing"] =
        f.alphaMissing == AlphaMissing::None ? ordered_json() : ordered_json(missing[int(f.alphaMissing)]);
    out["alphaQuestions"] = f.alphaQuestions;
    out["groupSize"] = f.groupSize;
    ordered_json histogram = ordered_json::array();
    for (std::size_t i = 0; i < f.histogram.size(); ++i)
        histogram.push_back(
            {{"from", 10 * i}, {"to", i == 9 ? 100 : 10 * i + 9}, {"learners", f.histogram[i]}});
    out["histogram"] = histogram;
    ordered_json versions = ordered_json::array();
    for (const PoolVersion& v : f.versions)
        versions.push_back(
            {{"title", v.title}, {"sha256", v.sha256}, {"learners", v.learners}, {"main", v.main}});
    out["versions"] = versions;
    ordered_json skipped = ordered_json::array();
    for (const SkippedFile& s : f.skipped)
        skipped.push_back({{"file", s.file}, {"why", why[int(s.why)]}, {"detail", s.detail}});
    out["skipped"] = skipped;
    ordered_json learners = ordered_json::array();
    for (const Learner& l : f.learners)
        learners.push_back({{"name", l.name},
                            {"file", l.file},
                            {"questions", l.asked},
                            {"right", l.right},
                            {"percentage", l.percent},
                            {"attempts", l.attempts},
                            {"group", l.upper   ? "upper"
                                      : l.lower ? "lower"
                                                : "middle"}});
    out["learnerScores"] = learners;
    ordered_json questions = ordered_json::array();
    for (const QuestionFigures& q : f.questions) {
        ordered_json choices = ordered_json::array();
        for (const ChoiceCount& c : q.choices)
            choices.push_back({{"letter", std::string(1, c.letter)},
                               {"right", c.right},
                               {"chosen", c.total},
                               {"upper", c.upper},
                               {"lower", c.lower},
                               {"checkKey", c.checkKey}});
        ordered_json flags = ordered_json::array();
        if (q.tooHard)
            flags.push_back("too hard");
        if (q.tooEasy)
            flags.push_back("too easy");
        if (q.lowDiscrimination)
            flags.push_back("low discrimination");
        if (q.checkKey)
            flags.push_back("check the key");
        questions.push_back(
            {{"identity", q.identity},
             {"poolNumber", q.poolNumber},
             {"question", q.question},
             {"right", q.right},
             {"learners", q.learners},
             {"everyone", q.everyone},
             {"inMainVersion", q.inMain},
             {"facility", q.facility},
             {"discrimination", optional(q.discrimination)},
             {"upperLowerIndex", optional(q.upperLower)},
             {"choices", choices},
             {"unanswered",
              {{"total", q.unanswered}, {"upper", q.unansweredUpper}, {"lower", q.unansweredLower}}},
             {"flags", flags}});
    }
    out["questions"] = questions;
    // Indents by two spaces and keeps non-ASCII as is. Invalid UTF-8 is replaced instead of making
    // dump throw.
    return out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
}

} // namespace brimlow::classstats
