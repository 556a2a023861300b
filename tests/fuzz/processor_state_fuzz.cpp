// Any bytes a host hands to setState: a refused stream leaves the saved state
// byte for byte as it was; an accepted one saves and reloads to the same bytes;
// the stream delivered a few bytes per read gets the same answer; and the
// engine's output stays finite afterwards.

#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_processor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using Steinberg::kResultOk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Vantle::Test::FuzzProcessor host;
    static const std::string defaults = host.state();
    const auto restoreDefaults = [] { VANTLE_FUZZ_CHECK(host.load(defaults) == kResultOk); };
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    restoreDefaults();
    const std::string before = host.state();
    const Steinberg::tresult result = host.load(input);
    const std::string after = host.state();
    if (result != kResultOk)
        VANTLE_FUZZ_CHECK(after == before);
    else
    {
        VANTLE_FUZZ_CHECK(host.load(after) == kResultOk);
        VANTLE_FUZZ_CHECK(host.state() == after);
    }

    restoreDefaults();
    VANTLE_FUZZ_CHECK(host.load(input, 3) == result);
    VANTLE_FUZZ_CHECK(host.state() == after);

    host.playNoteAndCheckOutput();
    return 0;
}
