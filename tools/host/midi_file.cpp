#include "tools/host/midi_file.h"

#include <smf.h>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

namespace Vantle::Host
{

namespace
{

struct SmfDeleter
{
    void operator()(smf_t* smf) const noexcept { smf_delete(smf); }
};

// libsmf reports what it rejects through GLib's log; the caller gets its own message.
void quietLog(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

class QuietSmfLog
{
public:
    QuietSmfLog()
        : handler(g_log_set_handler(nullptr, G_LOG_LEVEL_MASK, quietLog, nullptr))
    {
    }
    ~QuietSmfLog() { g_log_remove_handler(nullptr, handler); }
    QuietSmfLog(const QuietSmfLog&) = delete;
    QuietSmfLog& operator=(const QuietSmfLog&) = delete;

private:
    guint handler;
};

std::vector<TempoChange> tempoMap(smf_t* smf)
{
    std::vector<TempoChange> map;
    for (int i = 0;; ++i)
    {
        const smf_tempo_t* t = smf_get_tempo_by_number(smf, i);
        if (!t) break;
        TempoChange change;
        change.seconds = t->time_seconds;
        change.quarterNotes = static_cast<double>(t->time_pulses) / smf->ppqn;
        change.bpm = t->microseconds_per_quarter_note > 0
                         ? 60.0e6 / t->microseconds_per_quarter_note
                         : 120.0;
        change.numerator = t->numerator > 0 ? t->numerator : 4;
        change.denominator = t->denominator > 0 ? t->denominator : 4;
        const bool newSignature = map.empty() || map.back().numerator != change.numerator ||
                                  map.back().denominator != change.denominator;
        change.signatureStartQuarterNotes =
            newSignature ? change.quarterNotes : map.back().signatureStartQuarterNotes;
        map.push_back(change);
    }
    if (map.empty() || map.front().seconds > 0.0)
    {
        TempoChange start;
        if (!map.empty()) start.bpm = map.front().bpm;
        map.insert(map.begin(), start);
    }
    return map;
}

void addChannelEvent(Performance& performance, const smf_event_t& e)
{
    const unsigned char* m = e.midi_buffer;
    const int length = e.midi_buffer_length;
    if (length < 2) return;
    const int status = m[0] & 0xF0;
    PerformanceEvent out;
    out.seconds = e.time_seconds;
    out.channel = static_cast<int16_t>(m[0] & 0x0F);
    const int data1 = m[1] & 0x7F;
    const int data2 = length > 2 ? m[2] & 0x7F : 0;
    switch (status)
    {
    case 0x80:
    case 0x90:
        if (length < 3) return;
        out.kind = status == 0x90 && data2 > 0 ? PerformanceEvent::Kind::NoteOn
                                               : PerformanceEvent::Kind::NoteOff;
        out.pitch = static_cast<int16_t>(data1);
        out.velocity = static_cast<float>(data2) / 127.f;
        break;
    case 0xA0:
        if (length < 3) return;
        out.kind = PerformanceEvent::Kind::PolyPressure;
        out.pitch = static_cast<int16_t>(data1);
        out.value = data2 / 127.0;
        break;
    case 0xB0:
        if (length < 3) return;
        out.kind = PerformanceEvent::Kind::Controller;
        out.controller = data1;
        out.value = data2 / 127.0;
        break;
    case 0xD0:
        out.kind = PerformanceEvent::Kind::Controller;
        out.controller = Steinberg::Vst::kAfterTouch;
        out.value = data1 / 127.0;
        break;
    case 0xE0:
        if (length < 3) return;
        out.kind = PerformanceEvent::Kind::Controller;
        out.controller = Steinberg::Vst::kPitchBend;
        out.value = ((data2 << 7) | data1) / 16383.0;
        break;
    default: // program changes and system messages: nothing here listens to them
        return;
    }
    performance.events.push_back(std::move(out));
}

} // namespace

std::optional<Performance> readMidiFile(const std::string& path, std::string& error)
{
    struct stat info
    {
    };
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    {
        error = "no MIDI file at '" + path + "'";
        return std::nullopt;
    }
    const QuietSmfLog quiet;
    std::unique_ptr<smf_t, SmfDeleter> smf(smf_load(path.c_str()));
    if (!smf)
    {
        error = "'" + path + "' is not a readable Standard MIDI File";
        return std::nullopt;
    }
    if (smf->ppqn <= 0)
    {
        error = "'" + path + "' counts time in SMPTE frames, which is not supported";
        return std::nullopt;
    }

    Performance performance;
    performance.tempo = tempoMap(smf.get());
    smf_rewind(smf.get());
    while (const smf_event_t* e = smf_get_next_event(smf.get()))
    {
        if (smf_event_is_metadata(e) || smf_event_is_sysex(e)) continue;
        addChannelEvent(performance, *e);
    }
    performance.finish();
    performance.endSeconds = std::max(performance.endSeconds, smf_get_length_seconds(smf.get()));
    return performance;
}

} // namespace Vantle::Host
