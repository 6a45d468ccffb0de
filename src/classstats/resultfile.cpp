// SPDX-License-Identifier: MIT
#include "classstats/resultfile.h"

#include <nlohmann/json.hpp>

namespace brimlow::classstats {

namespace {

using nlohmann::json;

std::string stringAt(const json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Identities are 64-bit: written as strings so that scripts in languages with double-only
// numbers keep them whole; numbers are read too.
std::optional<std::string> identityOf(const json& value)
{
    if (value.is_string() && !value.get_ref<const std::string&>().empty())
        return value.get<std::string>();
    if (value.is_number_integer())
        return std::to_string(value.get<std::int64_t>());
    return std::nullopt;
}

bool lettersOnly(const std::string& s)
{
    for (char c : s) {
        if (c < 'A' || c > 'Z')
            return false;
    }
    return true;
}

} // namespace

ParsedFile parseResultFile(std::string_view bytes, const std::string& name)
{
    ParsedFile out;
    const json doc = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded()) {
        out.error = "not valid JSON";
        return out;
    }
    if (!doc.is_array()) {
        out.error = "not a list of attempts";
        return out;
    }
    ResultFile file;
    file.name = name;
    for (const json& a : doc) {
        if (!a.is_object() || !a.contains("evaluatedMs") || !a["evaluatedMs"].is_number_integer()) {
            out.error = "an attempt lacks its time of evaluation";
            return out;
        }
        Attempt attempt;
        attempt.learner = stringAt(a, "learner");
        attempt.poolTitle = stringAt(a, "poolTitle");
        attempt.poolSha256 = stringAt(a, "poolSha256");
        attempt.kind = stringAt(a, "kind");
        attempt.evaluatedMs = a["evaluatedMs"].get<std::int64_t>();
        if (const auto answers = a.find("answers"); answers != a.end()) {
            if (!answers->is_array()) {
                out.error = "an attempt's answers are not a list";
                return out;
            }
            for (const json& q : *answers) {
                const auto identity = q.is_object() && q.contains("identity") ? identityOf(q["identity"])
                                                                              : std::nullopt;
                if (!identity) {
                    out.error = "an answer lacks its question's identity";
                    return out;
                }
                Answer answer;
                answer.identity = *identity;
                if (const auto n = q.find("poolNumber"); n != q.end() && n->is_number_integer())
                    answer.poolNumber = n->get<int>();
                answer.question = stringAt(q, "question");
                answer.ticked = stringAt(q, "ticked");
                answer.right = stringAt(q, "right");
                const std::string verdict = stringAt(q, "verdict");
                if (verdict == "right")
                    answer.verdict = Verdict::Right;
                else if (verdict == "wrong")
                    answer.verdict = Verdict::Wrong;
                else if (verdict == "not answered")
                    answer.verdict = Verdict::NotAnswered;
                else {
                    out.error = "an answer has no verdict";
                    return out;
                }
                if (!lettersOnly(answer.ticked) || !lettersOnly(answer.right)) {
                    out.error = "an answer's letters are not A to Z";
                    return out;
                }
                attempt.answers.push_back(std::move(answer));
            }
        }
        file.attempts.push_back(std::move(attempt));
    }
    out.file = std::move(file);
    return out;
}

} // namespace brimlow::classstats
