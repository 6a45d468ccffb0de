// SPDX-License-Identifier: MIT
#pragma once

// What must hold after any load, however hostile the file: checked by the fuzz targets on every
// input and by the hostile-file tests. Each check returns what is broken, or an empty string.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "pictures/pngunit.h"
#include "pool/loader.h"
#include "pool/pool.h"
#include "pool/questiontext.h"

namespace brimlow::invariants {

// Number of code points, or -1 when `s` is no valid UTF-8 (overlong forms, surrogates and values
// past U+10FFFF count as invalid).
inline long utf8Length(std::string_view s)
{
    long count = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07u;
        } else {
            return -1;
        }
        if (s.size() - i < len)
            return -1;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0u) != 0x80u)
                return -1;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return -1;
        i += len;
        ++count;
    }
    return count;
}

// Lines end at CR, LF or CR LF and Ctrl-Z ends the file, so a stored text holds no Ctrl-Z and its
// only line breaks are the CR LF pairs the reader puts in; a one-line text holds none at all.
inline bool wellBroken(std::string_view s, bool multiLine)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\x1a')
            return false;
        if (s[i] == '\r' && (!multiLine || i + 1 == s.size() || s[i + 1] != '\n'))
            return false;
        if (s[i] == '\n' && (!multiLine || i == 0 || s[i - 1] != '\r'))
            return false;
    }
    return true;
}

inline std::string brokenText(std::string_view s, bool multiLine, const std::string& what)
{
    if (utf8Length(s) < 0)
        return what + " is no valid UTF-8";
    if (!wellBroken(s, multiLine))
        return what + (multiLine ? " has a line break other than CR LF, or a Ctrl-Z"
                                 : " holds a line break or a Ctrl-Z");
    return {};
}

// The pool after a load from memory (which cannot fail to open or read).
inline std::string brokenPoolInvariant(const PoolState& s, const LoadResult& r)
{
    if (!r.ok())
        return "a load from memory failed (error kind " + std::to_string(static_cast<int>(r.error.kind)) +
               ")";
    if (s.QuestionCount < 0 || s.QuestionCount > MaxQuestions)
        return "QuestionCount " + std::to_string(s.QuestionCount) + " is out of 0..500";
    if (r.tooManyQuestions && s.QuestionCount != MaxQuestions)
        return "tooManyQuestions with " + std::to_string(s.QuestionCount) + " questions";
    for (auto [text, name] : {std::pair{&s.PoolCopyright, "PoolCopyright"},
                              std::pair{&s.PoolName, "PoolName"}, std::pair{&s.PoolTime, "PoolTime"}})
        if (auto e = brokenText(*text, false, name); !e.empty())
            return e;

    for (int i = 1; i <= MaxQuestions; ++i) {
        const dbrec& q = s.Questions[i];
        auto where = [i] { return "question " + std::to_string(i) + ": "; };
        if (i > s.QuestionCount) {
            // Only loaded questions are ever written.
            if (!q.Text.empty() || !q.Remark.empty() || !q.Picture.empty() || q.AnswerCount != 0 ||
                !RightLetters(q).empty())
                return where() + "written, though past QuestionCount " + std::to_string(s.QuestionCount);
            continue;
        }
        if (q.AnswerCount < 0)
            return where() + "negative AnswerCount";
        for (int j = 1; j <= MaxAnswerMarks; ++j) {
            if (q.Right[j] > 1)
                return where() + "Right[" + std::to_string(j) + "] is neither 0 nor 1";
            if (q.Right[j] == 1 && j > q.AnswerCount)
                return where() + "answer " + std::to_string(j) + " is marked right but AnswerCount is " +
                       std::to_string(q.AnswerCount);
        }
        for (auto [text, name, multiLine] :
             {std::tuple{&q.Text, "Text", true}, std::tuple{&q.Remark, "Remark", true},
              std::tuple{&q.Picture, "Picture", false}})
            if (auto e = brokenText(*text, multiLine, name); !e.empty())
                return where() + e;
        if (utf8Length(q.Picture) > 255)
            return where() + "Picture is longer than 255 characters";
    }
    return {};
}

// A picture after LoadPng: refused with the one reading error, or a consistent 24-bit image.
inline std::string brokenPictureInvariant(const RgbImage& img, const PngLoadResult& r)
{
    if (!r.ok)
        return r.error == "Error Reading File!" ? std::string{} : "failed with \"" + r.error + "\"";
    if (!r.error.empty())
        return "succeeded with the error text \"" + r.error + "\"";
    if (img.width <= 0 || img.height <= 0 || img.width > 16384 || img.height > 16384)
        return "size " + std::to_string(img.width) + "x" + std::to_string(img.height) + " is out of 1..16384";
    const long long rowBytes = 3LL * img.width;
    if (img.stride < rowBytes || img.stride % 4 != 0 || img.stride >= rowBytes + 4)
        return "stride " + std::to_string(img.stride) + " is not the RGB row padded to 4 bytes";
    if (static_cast<long long>(img.pixels.size()) != static_cast<long long>(img.stride) * img.height)
        return "pixel buffer of " + std::to_string(img.pixels.size()) + " bytes is not stride x height";
    return {};
}

} // namespace brimlow::invariants
