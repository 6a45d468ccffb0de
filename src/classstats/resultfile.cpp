// SPDX-License-Identifier: MIT
#include "classstats/resultfile.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace brimlow::classstats {

namespace {

using nlohmann::json;

// An empty string passes, so an answer with nothing ticked is accepted.
bool lettersOnly(const std::string& s)
{
    for (char c : s) {
        if (c < 'A' || c > 'Z')
            return false;
    }
    return true;
}

// Reads the file as it is parsed, without building the whole document first: a class's files
// are tens of megabytes, and the document would take most of the report's time.
class Reader final : public nlohmann::json_sax<json> {
public:
    // The reader fills `file` in place, so that object must outlive the parse.
    explicit Reader(ResultFile& file) : file_(file) {}
    // The first failure's reason; it stays empty while the file reads well.
    std::string error;

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t v) override { return integer(v); }
    bool number_unsigned(number_unsigned_t v) override
    {
        // A value above INT64_MAX is treated as an ignored scalar. An evaluatedMs or identity that
        // large is therefore not taken, and the attempt or answer later fails as lacking it.
        return v <= number_unsigned_t(INT64_MAX) ? integer(std::int64_t(v)) : scalar();
    }
    bool number_float(number_float_t, const string_t&) override { return scalar(); }
    bool binary(binary_t&) override { return scalar(); }

    // Strings inside a skipped value are ignored. Unknown keys of an attempt or answer are ignored
    // too.
    bool string(string_t& v) override
    {
        if (skip_ > 0)
            return true;
        if (depth_ == 2) {
            if (key_ == "answers")
                return fail("an attempt's answers are not a list");
            if (key_ == "learner")
                attempt_.learner = std::move(v);
            else if (key_ == "poolTitle")
                attempt_.poolTitle = std::move(v);
            else if (key_ == "poolSha256")
                attempt_.poolSha256 = std::move(v);
            else if (key_ == "kind")
                attempt_.kind = std::move(v);
            return true;
        }
        if (depth_ == 4) {
            // Identities are 64-bit: written as strings so that scripts in languages with
            // double-only numbers keep them whole; numbers are read too.
            if (key_ == "identity") {
                // An empty identity string counts as no identity.
                hasIdentity_ = !v.empty();
                answer_.identity = std::move(v);
            } else if (key_ == "question")
                answer_.question = std::move(v);
            else if (key_ == "ticked")
                answer_.ticked = std::move(v);
            else if (key_ == "right")
                answer_.right = std::move(v);
            else if (key_ == "verdict")
                verdict_ = std::move(v);
            return true;
        }
        return scalar();
    }

    // Inside a skipped value key_ is left alone, so it still names the member being skipped until
    // that value ends.
    bool key(string_t& k) override
    {
        if (skip_ == 0)
            key_ = std::move(k);
        return true;
    }

    // Only an attempt (depth 1) or an answer (depth 3) is entered. Any other object is skipped
    // whole, except a top-level object or an object under "answers", which fail.
    bool start_object(std::size_t) override
    {
        if (skip_ > 0 || !(depth_ == 1 || depth_ == 3)) {
            if (skip_ == 0 && depth_ == 0)
                return fail("not a list of attempts");
            if (skip_ == 0 && depth_ == 2 && key_ == "answers")
                return fail("an attempt's answers are not a list");
            ++skip_;
            return true;
        }
        // Entering depth 2 starts a fresh attempt, and depth 4 a fresh answer, so nothing carries
        // over from the one before.
        ++depth_;
        if (depth_ == 2) {
            attempt_ = Attempt();
            hasTime_ = false;
        } else {
            answer_ = Answer();
            hasIdentity_ = false;
            verdict_.clear();
        }
        key_.clear();
        return true;
    }

    bool end_object() override
    {
        if (skip_ > 0) {
            --skip_;
            return true;
        }
        // Leaving an answer checks identity, verdict and letters before it joins the attempt.
        // Leaving an attempt requires its evaluatedMs.
        --depth_;
        if (depth_ == 1) {
            if (!hasTime_)
                return fail("an attempt lacks its time of evaluation");
            file_.attempts.push_back(std::move(attempt_));
        } else {
            if (!hasIdentity_)
                return fail("an answer lacks its question's identity");
            if (verdict_ == "right")
                answer_.verdict = Verdict::Right;
            else if (verdict_ == "wrong")
                answer_.verdict = Verdict::Wrong;
            else if (verdict_ == "not answered")
                answer_.verdict = Verdict::NotAnswered;
            else
                return fail("an answer has no verdict");
            if (!lettersOnly(answer_.ticked) || !lettersOnly(answer_.right))
                return fail("an answer's letters are not A to Z");
            attempt_.answers.push_back(std::move(answer_));
        }
        key_.clear();
        return true;
    }

    // The top-level array opens the attempt list, and the "answers" array opens an answer list. An
    // array where an attempt or an answer should be fails with the message for its missing field.
    bool start_array(std::size_t) override
    {
        if (skip_ == 0 && depth_ == 0) {
            depth_ = 1;
            return true;
        }
        if (skip_ == 0 && depth_ == 2 && key_ == "answers") {
            depth_ = 3;
            return true;
        }
        if (skip_ == 0 && depth_ == 1)
            return fail("an attempt lacks its time of evaluation");
        if (skip_ == 0 && depth_ == 3)
            return fail("an answer lacks its question's identity");
        ++skip_;
        return true;
    }

    // Only the two entered kinds of array reach here, so the depth steps back from 3 to 2 or from
    // 1 to 0.
    bool end_array() override
    {
        if (skip_ > 0) {
            --skip_;
            return true;
        }
        depth_ = depth_ == 3 ? 2 : 0;
        key_.clear();
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        return fail("not valid JSON");
    }

private:
    // Returning false stops sax_parse, and only the first reason is kept.
    bool fail(const char* why)
    {
        if (error.empty())
            error = why;
        return false;
    }
    // A scalar where the list, an attempt or an answer should be fails. A scalar member of an
    // attempt or answer is ignored unless it is "answers".
    bool scalar()
    {
        if (skip_ > 0)
            return true;
        switch (depth_) {
        case 0:
            return fail("not a list of attempts");
        case 1:
            return fail("an attempt lacks its time of evaluation");
        case 2:
            return key_ == "answers" ? fail("an attempt's answers are not a list") : true;
        case 3:
            return fail("an answer lacks its question's identity");
        default:
            return true;
        }
    }
    bool integer(std::int64_t v)
    {
        if (skip_ > 0)
            return true;
        if (depth_ == 2 && key_ == "evaluatedMs") {
            attempt_.evaluatedMs = v;
            hasTime_ = true;
            return true;
        }
        if (depth_ == 4 && key_ == "identity") {
            answer_.identity = std::to_string(v);
            hasIdentity_ = true;
            return true;
        }
        if (depth_ == 4 && key_ == "poolNumber") {
            // A pool number outside the int range becomes 0.
            answer_.poolNumber = v >= INT32_MIN && v <= INT32_MAX ? int(v) : 0;
            return true;
        }
        return scalar();
    }

    ResultFile& file_;
    // 0 outside, 1 in the list of attempts, 2 in an attempt, 3 in its answers, 4 in an answer.
    int depth_ = 0;
    int skip_ = 0; // nesting inside a value of no interest
    std::string key_;
    Attempt attempt_;
    bool hasTime_ = false;
    Answer answer_;
    bool hasIdentity_ = false;
    std::string verdict_;
};

} // namespace

// An empty list "[]" reads as a file with no attempts.
ParsedFile parseResultFile(std::string_view bytes, const std::string& name)
{
    ParsedFile out;
    ResultFile file;
    file.name = name;
    Reader reader(file);
    const bool ok = json::sax_parse(bytes.begin(), bytes.end(), &reader);
    // sax_parse can report failure without a reason having been set, so both are checked. On
    // failure out.file is not set.
    if (!ok || !reader.error.empty()) {
        out.error = reader.error.empty() ? "not valid JSON" : reader.error;
        return out;
    }
    out.file = std::move(file);
    return out;
}

} // namespace brimlow::classstats
