/*
 * Reads and writes the text form of an automation run: a "segment RATE BLOCK SUBBLOCK CHANNEL
 * NOTE" line followed by its "set AT ID VALUE" lines. parseAutomationRun splits the text into
 * lines, fieldsOf splits each line into fields, and readSegment and readSet check every field
 * through read. The first bad line stops parsing with an error naming it; the segments read so far
 * stay in the result. formatAutomationRun writes the same form back, with 17 significant digits so
 * doubles read back unchanged.
 */
#include "tests/support/vst/automation_run.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>
#include <type_traits>

using namespace Steinberg;

namespace Vantle::Test
{
namespace
{

std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    // Runs of spaces and tabs separate fields and are dropped at either end: " set  0\t3 0.5"
    // gives set, 0, 3, 0.5.
    while (at < line.size())
    {
        if (line[at] == ' ' || line[at] == '\t')
        {
            ++at;
            continue;
        }
        const std::size_t end = line.find_first_of(" \t", at);
        const std::size_t stop = end == std::string_view::npos ? line.size() : end;
        fields.push_back(line.substr(at, stop - at));
        at = stop;
    }
    return fields;
}

// The whole field is the number, within [low, high].
template <class Number>
bool read(std::string_view field, Number low, Number high, Number& out)
{
    Number value{};
    // The whole field must be consumed, so "1e3" fails for an integer and no leading space or plus
    // sign is accepted.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size()) return false;
    if constexpr (std::is_floating_point_v<Number>)
        if (!std::isfinite(value)) return false;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

// Samples in the segment's last call.
int32 lastCallLength(const AutomationSegment& segment)
{
    // (block - 1) / subBlock full calls come first: block 1000, subBlock 256 leaves 232, block
    // 1024 leaves 256.
    return segment.block - (segment.block - 1) / segment.subBlock * segment.subBlock;
}

std::string readSegment(const std::vector<std::string_view>& fields, AutomationSegment& segment)
{
    constexpr int32 kMaxInt = std::numeric_limits<int32>::max();
    // The count includes the keyword, hence six fields.
    if (fields.size() != 6) return "a segment has five fields: RATE BLOCK SUBBLOCK CHANNEL NOTE";
    // The smallest positive double as the lower bound refuses zero and negative rates.
    if (!read(fields[1], std::numeric_limits<double>::min(), 1.0e7, segment.sampleRate))
        return "RATE is not a positive sample rate";
    if (!read(fields[2], int32{1}, kMaxInt, segment.block))
        return "BLOCK is not a positive whole number";
    if (!read(fields[3], int32{1}, kMaxInt, segment.subBlock))
        return "SUBBLOCK is not a positive whole number";
    if (!read(fields[4], int16{1}, int16{16}, segment.channel)) return "CHANNEL is not 1 to 16";
    if (!read(fields[5], int16{0}, int16{127}, segment.note)) return "NOTE is not 0 to 127";
    // The notes go at kAutomationNoteOffset inside the first and last call, so both must be
    // longer: block 1000 with subBlock 495 leaves a last call of 10 and is refused.
    if (std::min(segment.block, segment.subBlock) <= kAutomationNoteOffset ||
        lastCallLength(segment) <= kAutomationNoteOffset)
        return "the first or the last call is too short to hold its note at offset 10";
    return {};
}

std::string readSet(const std::vector<std::string_view>& fields, AutomationSegment& segment)
{
    if (fields.size() != 4) return "a set has three fields: AT ID VALUE";
    AutomationSet set;
    // The bound comes from the segment above, already checked, so block - 1 is at least 0.
    if (!read(fields[1], int32{0}, segment.block - 1, set.at))
        return "AT is not a sample inside the segment";
    // Sets only at call starts, where the player delivers them at offset 0.
    if (set.at % segment.subBlock != 0) return "AT is not where a call starts";
    // Equal samples are allowed; the last set of an id at one sample is the one that counts.
    if (!segment.sets.empty() && set.at < segment.sets.back().at)
        return "AT goes back before the set above it";
    if (!read(fields[2], Vst::ParamID{0}, std::numeric_limits<Vst::ParamID>::max(), set.id))
        return "ID is not a parameter id";
    // The range check also refuses anything outside 0 to 1 after the finite check.
    if (!read(fields[3], 0.0, 1.0, set.value)) return "VALUE is not a normalized value (0 to 1)";
    segment.sets.push_back(set);
    return {};
}

} // namespace

ParsedAutomationRun parseAutomationRun(std::string_view text)
{
    ParsedAutomationRun parsed;
    int number = 0;
    while (!text.empty())
    {
        // The last line may lack a newline; a final newline ends the loop without reading an empty
        // line, but any blank line inside the text is an error.
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        // Tolerates CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const auto fields = fieldsOf(line);
        std::string error;
        if (fields.empty())
            error = "an empty line";
        else if (fields[0] == "segment")
        {
            // Appended before it is checked, so a segment that fails stays in the partial run.
            parsed.run.segments.emplace_back();
            error = readSegment(fields, parsed.run.segments.back());
        }
        else if (fields[0] == "set")
            error = parsed.run.segments.empty() ? "a set before the first segment"
                                                : readSet(fields, parsed.run.segments.back());
        else
            error = "neither a segment nor a set";
        if (!error.empty())
        {
            parsed.error =
                "line " + std::to_string(number) + ": " + error + " (" + std::string(line) + ")";
            return parsed;
        }
    }
    return parsed;
}

std::string formatAutomationRun(const AutomationRun& run)
{
    std::string text;
    // Wide enough for the longest line either format can produce.
    char line[96];
    for (const AutomationSegment& segment : run.segments)
    {
        std::snprintf(line, sizeof line, "segment %.17g %d %d %d %d\n", segment.sampleRate,
                      int(segment.block), int(segment.subBlock), int(segment.channel),
                      int(segment.note));
        text += line;
        for (const AutomationSet& set : segment.sets)
        {
            std::snprintf(line, sizeof line, "set %d %u %.17g\n", int(set.at), unsigned(set.id),
                          set.value);
            text += line;
        }
    }
    return text;
}

} // namespace Vantle::Test
