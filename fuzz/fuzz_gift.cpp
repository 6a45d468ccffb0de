// SPDX-License-Identifier: MIT
// The bytes are a GIFT file. Whatever they hold, reading them gives a pool the program can show
// and score, and that pool goes out as .bml, GIFT and Moodle XML and comes back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "interchange/gift.h"
#include "interchange/moodlexml.h"
#include "interchange_checks.h"

using namespace brimlow;

namespace {
// No file of this name exists, so the XML writer embeds no picture and keeps every name.
const std::string NoFolder = "/nonexistent-brimlow-fuzz";
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzing::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto s = fuzzing::emptyPool();
    const ImportResult r = ReadGift(*s, bytes);
    if (!r.ok())
        fuzzing::fail("fuzz_gift", "a GIFT read failed: " + FileErrorText(r.error).toStdString());
    fuzzing::checkPool("fuzz_gift", bytes, *s, r);
    fuzzing::checkRoundTrip(
        "fuzz_gift", "GIFT", *s, [](PoolState& p, std::string_view b) { return ReadGift(p, b); },
        [](const PoolState& p) { return WriteGift(p); }, fuzzing::noPicturesInFormattedTexts(*s));
    if (fuzzing::xmlCanHold(*s))
        fuzzing::checkRoundTrip(
            "fuzz_gift", "Moodle XML", *s,
            [](PoolState& p, std::string_view b) { return ReadMoodleXml(p, b); },
            [](const PoolState& p) { return WriteMoodleXml(p, NoFolder); },
            fuzzing::pictureNamesSurviveXml(*s, NoFolder) && fuzzing::noPicturesInFormattedTexts(*s));
    return 0;
}
