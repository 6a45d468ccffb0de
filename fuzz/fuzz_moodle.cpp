// SPDX-License-Identifier: MIT
// The bytes are a Moodle XML file. Whatever they hold, reading them is refused with a message and
// an empty pool, or gives a pool the program can show and score, which goes out as .bml, Moodle
// XML and GIFT and comes back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "interchange/gift.h"
#include "interchange/moodlexml.h"
#include "interchange_checks.h"

using namespace brimlow;

namespace {
const std::string NoFolder = "/nonexistent-brimlow-fuzz";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzing::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto s = fuzzing::emptyPool();
    // Embedded pictures are named, not written: the fuzzer must not fill the disk.
    const ImportResult r = ReadMoodleXml(*s, bytes);
    fuzzing::checkPool("fuzz_moodle", bytes, *s, r);
    if (!r.ok())
        return 0;
    fuzzing::checkRoundTrip(
        "fuzz_moodle", "Moodle XML", *s, [](PoolState& p, std::string_view b) { return ReadMoodleXml(p, b); },
        [](const PoolState& p) { return WriteMoodleXml(p, NoFolder); },
        fuzzing::pictureNamesSurviveXml(*s, NoFolder) && fuzzing::noPicturesInFormattedTexts(*s));
    fuzzing::checkRoundTrip(
        "fuzz_moodle", "GIFT", *s, [](PoolState& p, std::string_view b) { return ReadGift(p, b); },
        [](const PoolState& p) { return WriteGift(p); }, fuzzing::noPicturesInFormattedTexts(*s));
    return 0;
}
