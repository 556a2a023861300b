// libFuzzer entry for the host's MIDI file reader: any bytes must give a performance or a
// reason, never a crash, a read outside the input or a performance without its tempo map.
// Seeds: corpus/midi_file/ (make_midi_file_seeds.py writes them).

#include "tools/host/midi_file_parser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const auto parse = Vantle::Host::parseMidiFile(std::span<const uint8_t>(data, size));
    if (parse.performance.has_value() == !parse.error.empty()) std::abort();
    if (parse.performance && parse.performance->tempo.empty()) std::abort();
    return 0;
}
