/*
 * Turns score text into engine events stamped with host frames. parseScore cuts the text into
 * lines; splitWords strips comments and splits a line into words; LineParser turns each line into
 * beat-stamped Timed entries and stops at the first bad line with its message. The entries are
 * then sorted by beat, note-offs first, and walked once to turn beats into frames through the
 * tempo in force, recording the last frame. parsePitch reads MIDI numbers and note names for the
 * note command.
 */
#include "tools/engine/score.h"

#include "tools/engine/parameter_directory.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace Vantle::Tools
{

namespace
{

// Beats before the first tempo line are placed at this tempo.
constexpr double kInitialTempo = 120.0;
// A ramp of 8 beats gets ceil(8 × 32) = 256 steps, so 257 events with both end points.
constexpr double kRampStepsPerBeat = 32.0;

// A parsed event still on the beat axis; event.frame stays 0 until parseScore converts beats after
// sorting.
struct Timed
{
    double beat;
    // Note-offs come before everything else on the same beat, so a note repeated right
    // where the previous one ends gets its own voice instead of being cut.
    int32_t priority;
    EngineEvent event;
};

std::vector<std::string_view> splitWords(std::string_view line)
{
    // A comment starts with a '#' that begins a word, so sharps like F#3 stay pitches.
    for (std::size_t at = 0; at < line.size(); ++at)
    {
        // A '#' right after a letter is a sharp: "F#3" stays, while "80 # loud" and "# text" are
        // cut at the '#'.
        if (line[at] == '#' && (at == 0 || std::isspace(static_cast<unsigned char>(line[at - 1]))))
        {
            line = line.substr(0, at);
            break;
        }
    }
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size())
    {
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])))
            ++at;
        std::size_t end = at;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
            ++end;
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

std::optional<double> parseNumber(std::string_view text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be a number: "1/8" and "4beats" are refused, and so are the inf and nan
    // that from_chars accepts.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parsePositive(std::string_view text)
{
    const auto value = parseNumber(text);
    return value && *value > 0.0 ? value : std::nullopt;
}

// prefix, the text in quotes, suffix. Built by appending: GCC 12 warns falsely about
// overlapping copies in chained operator+ on strings.
std::string quoted(std::string_view prefix, std::string_view text, std::string_view suffix = {})
{
    std::string message(prefix);
    message.append("'").append(text).append("'").append(suffix);
    return message;
}

struct LineParser
{
    std::vector<Timed>& timed;
    std::string error;

    // Stores the message and returns false so every check can return fail(...) in one line;
    // parsing stops at the first failure, so its message is the one reported.
    bool fail(std::string message)
    {
        error = std::move(message);
        return false;
    }

    bool parse(const std::vector<std::string_view>& words)
    {
        // words is never empty here, as parseScore skips lines without words.
        const auto beat = parseNumber(words[0]);
        if (!beat || *beat < 0.0) return fail("a line starts with its beat, a number >= 0");
        if (words.size() < 2) return fail("a beat needs a command");
        const std::string_view command = words[1];
        const std::size_t arguments = words.size() - 2;
        if (command == "note") return note(*beat, words, arguments);
        if (command == "set") return set(*beat, words, arguments);
        if (command == "ramp") return ramp(*beat, words, arguments);
        if (command == "sustain") return sustain(*beat, words, arguments);
        if (command == "tempo") return tempo(*beat, words, arguments);
        return fail(quoted("unknown command ", command));
    }

    bool note(double beat, const std::vector<std::string_view>& words, std::size_t arguments)
    {
        if (arguments != 3) return fail("note <pitch> <velocity 1..127> <length in beats>");
        const int32_t pitch = parsePitch(words[2]);
        if (pitch < 0) return fail(quoted("pitch ", words[2], " is not 0..127"));
        const auto velocity = parseNumber(words[3]);
        if (!velocity || *velocity <= 0.0 || *velocity > 127.0)
            return fail("velocity must be above 0 and at most 127");
        const auto length = parsePositive(words[4]);
        if (!length) return fail("a note's length must be above 0 beats");
        const auto p = static_cast<int16_t>(pitch);
        // Velocity divides by 127, so 80 gives about 0.63; the note-off lands length beats later
        // with priority 0.
        timed.push_back(
            {beat, 1, EngineEvent::noteOn(0, p, static_cast<float>(*velocity / 127.0))});
        timed.push_back({beat + *length, 0, EngineEvent::noteOff(0, p)});
        return true;
    }

    std::optional<ParameterRef> parameter(std::string_view address)
    {
        auto found = findParameter(address);
        // Records the message but still returns the empty result; the caller returns false.
        if (!found) fail(quoted("no parameter ", address));
        return found;
    }

    std::optional<float> value(const ParameterRef& ref, std::string_view text)
    {
        auto normalized = normalizedFromText(*ref.spec, text);
        if (!normalized) fail(quoted("", text, " is no value of ") + ref.spec->name);
        return normalized;
    }

    bool set(double beat, const std::vector<std::string_view>& words, std::size_t arguments)
    {
        if (arguments != 2) return fail("set <Module.Parameter> <value>");
        const auto ref = parameter(words[2]);
        if (!ref) return false;
        const auto normalized = value(*ref, words[3]);
        if (!normalized) return false;
        timed.push_back({beat, 1, EngineEvent::parameter(0, ref->tag, *normalized)});
        return true;
    }

    bool ramp(double beat, const std::vector<std::string_view>& words, std::size_t arguments)
    {
        if (arguments != 4) return fail("ramp <Module.Parameter> <from> <to> <length in beats>");
        const auto ref = parameter(words[2]);
        if (!ref) return false;
        const auto from = value(*ref, words[3]);
        // The second value is read only when the first parsed, so the error kept is the first one
        // met.
        const auto to = from ? value(*ref, words[4]) : std::nullopt;
        if (!to) return false;
        const auto length = parsePositive(words[5]);
        if (!length) return fail("a ramp's length must be above 0 beats");
        // At least one step, so a very short ramp still gives its start and end values.
        const auto steps =
            std::max(1, static_cast<int32_t>(std::ceil(*length * kRampStepsPerBeat)));
        for (int32_t i = 0; i <= steps; ++i)
        {
            // Interpolation is linear in normalized values, so plain values follow whatever
            // mapping the parameter's converter has.
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            const float normalized = *from + t * (*to - *from);
            timed.push_back(
                {beat + *length * i / steps, 1, EngineEvent::parameter(0, ref->tag, normalized)});
        }
        return true;
    }

    bool sustain(double beat, const std::vector<std::string_view>& words, std::size_t arguments)
    {
        if (arguments != 1 || (words[2] != "on" && words[2] != "off"))
            return fail("sustain on|off");
        timed.push_back({beat, 1, EngineEvent::sustain(0, words[2] == "on")});
        return true;
    }

    bool tempo(double beat, const std::vector<std::string_view>& words, std::size_t arguments)
    {
        const auto bpm = arguments == 1 ? parsePositive(words[2]) : std::nullopt;
        // Refuses non-numbers, zero and below, and tempos above 999.
        if (!bpm || *bpm > 999.0) return fail("tempo <beats per minute, above 0 and <= 999>");
        timed.push_back({beat, 1, EngineEvent::tempoChange(0, *bpm)});
        return true;
    }
};

} // namespace

int32_t parsePitch(std::string_view text)
{
    if (text.empty()) return -1;
    int32_t pitch = -1;
    // A plain integer is a MIDI number and must be 0..127; any other text is read as a note name.
    if (const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pitch);
        error == std::errc() && end == text.data() + text.size())
        return pitch >= 0 && pitch <= 127 ? pitch : -1;

    // Semitones of C D E F G A B above C.
    constexpr int32_t kLetterSemitones[7] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    // The table is indexed from 'A', so C gives 0 and B gives 11; a lower-case letter is raised
    // first.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int32_t semitone = kLetterSemitones[letter - 'A'];
    std::size_t at = 1;
    // Only '#' and lower-case 'b' are accidentals, at most one: "Bb3" is B flat, while "BB3" fails
    // because the octave must follow.
    if (at < text.size() && (text[at] == '#' || text[at] == 'b'))
        semitone += text[at++] == '#' ? 1 : -1;
    int32_t octave = 0;
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    // The octave must be present and fill the rest of the text; a minus is accepted, so "C-1" is
    // 0.
    if (const auto [end, error] = std::from_chars(first, last, octave);
        first == last || error != std::errc() || end != last)
        return -1;
    // Middle C is C4 = 60: A2 = 12·3 + 9 = 45, E4 = 12·5 + 4 = 64, and "Cb-1" = -1 is refused
    // below.
    pitch = 12 * (octave + 1) + semitone;
    return pitch >= 0 && pitch <= 127 ? pitch : -1;
}

ScoreResult parseScore(std::string_view text, double hostRate)
{
    ScoreResult result;
    std::vector<Timed> timed;
    LineParser parser{timed, {}};
    int32_t lineNumber = 0;
    // Each '\n' ends a line, and a '\r' left at its end is whitespace to splitWords. Blank and
    // comment lines are counted too, so errorLine matches the text's own line numbering.
    while (!text.empty())
    {
        ++lineNumber;
        const auto newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        const auto words = splitWords(line);
        if (words.empty()) continue;
        if (!parser.parse(words))
        {
            result.errorLine = lineNumber;
            result.error = parser.error;
            // On an error the result carries no events, since frames are computed only after every
            // line parsed.
            return result;
        }
    }

    // Stable: at one beat note-offs (priority 0) come first, and entries of equal beat and
    // priority keep their text order.
    std::stable_sort(timed.begin(), timed.end(),
                     [](const Timed& a, const Timed& b)
                     { return a.beat < b.beat || (a.beat == b.beat && a.priority < b.priority); });

    // Beats to frames through the tempo in force at each beat.
    double bpm = kInitialTempo;
    double anchorBeat = 0.0;
    double anchorSeconds = 0.0;
    result.score.events.reserve(timed.size());
    for (Timed& t : timed)
    {
        // Seconds from the last tempo change: at 48000 Hz and 120 bpm beat 4 is 2 s, frame 96000;
        // after "4 tempo 60" beat 6 is 2 + 2 s, frame 192000.
        const double seconds = anchorSeconds + (t.beat - anchorBeat) * 60.0 / bpm;
        t.event.frame = std::llround(seconds * hostRate);
        // The tempo event itself is placed at the old tempo; events on its beat get the same frame
        // on either side of it, as their offset from the new anchor is 0.
        if (t.event.kind == EngineEvent::Kind::Tempo)
        {
            anchorSeconds = seconds;
            anchorBeat = t.beat;
            bpm = t.event.tempo;
        }
        // lastFrame is the largest frame of any event, so a score ending on a note-off reaches
        // that release.
        result.score.lastFrame = std::max(result.score.lastFrame, t.event.frame);
        result.score.events.push_back(t.event);
    }
    return result;
}

} // namespace Vantle::Tools
