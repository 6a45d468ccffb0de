// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace brimlow {

// Splits text into lines: CR LF, a lone CR and a lone LF each end a line; the text after the last
// line end is a line only when it is not empty. Every line-based reader (pools, GIFT, Aiken, the
// format detection) splits through this one class, so their line numbers agree.
// The splitter keeps a view of `text`, which must outlive it.
class LineSplitter {
public:
    explicit LineSplitter(std::string_view text) : text_(text), cr_(find('\r', 0)), lf_(find('\n', 0)) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    // Number of the line the last next() gave, counted from 1 (it stops at INT_MAX).
    int lineNo() const { return lineNo_; }

    // The next line without its line end, a view of the text; false at the end.
    bool next(std::string_view& line)
    {
        if (atEnd())
            return false;
        // The next CR and the next LF are each searched once per stretch of text, so mixed and
        // very long lines stay linear.
        if (cr_ < pos_)
            cr_ = find('\r', pos_);
        if (lf_ < pos_)
            lf_ = find('\n', pos_);
        const std::size_t end = std::min(cr_, lf_);
        line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (end == cr_ && pos_ < text_.size() && text_[pos_] == '\n')
            ++pos_;
        if (lineNo_ < INT_MAX)
            ++lineNo_;
        return true;
    }

private:
    std::size_t find(char c, std::size_t from) const
    {
        if (from >= text_.size())
            return text_.size();
        const void* hit = std::memchr(text_.data() + from, c, text_.size() - from);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data()) : text_.size();
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t cr_;
    std::size_t lf_;
    int lineNo_ = 0;
};

// The lines of a pool file, as the loader reads them; the pool checker reads them the same way, so
// a line number from the loader finds the line it is about.
// - The text ends at the first Ctrl-Z. A leading UTF-8 byte-order mark is no text.
// - The text is UTF-8 when all of it is valid UTF-8, else Windows-1252; lines come out as UTF-8.
// - Lines end as LineSplitter ends them.
// The reader keeps a view of `bytes`, which must outlive it.
class PoolLineReader {
public:
    explicit PoolLineReader(std::string_view bytes);

    bool windows1252() const { return windows1252_; }
    bool atEnd() const { return lines_.atEnd(); }
    // Number of the line the last next() gave, counted from 1 (it stops at INT_MAX).
    int lineNo() const { return lines_.lineNo(); }

    // The next line in UTF-8 without its line end, valid until the next call; false at the end.
    bool next(std::string_view& line)
    {
        if (!lines_.next(line))
            return false;
        if (windows1252_)
            convert(line);
        return true;
    }

    // The next line as the file holds it, still in Windows-1252 when the file is: a view of
    // `bytes`, which costs no copy. Markers, header keys and the answer mark are ASCII, the same
    // bytes in both encodings, so they can be looked for in it; appendUtf8 turns it into text.
    bool nextRaw(std::string_view& line) { return lines_.next(line); }

    // Appends `raw`, a line nextRaw gave (or a piece of one), to `out` in UTF-8.
    void appendUtf8(std::string_view raw, std::string& out) const;

private:
    // Points `line` at its UTF-8 form, when it holds more than ASCII.
    void convert(std::string_view& line);

    bool windows1252_ = false;
    LineSplitter lines_;
    std::string converted_; // the current line in UTF-8, when the file is Windows-1252
};

} // namespace brimlow
