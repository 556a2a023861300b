#include "tools/host/midi_file.h"

#include "tools/host/midi_file_check.h"

#include <smf.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace Vantle::Host
{

namespace
{

// Far beyond any performance; keeps the byte count inside libsmf's int.
constexpr std::size_t kMaxFileBytes = 64u << 20;

bool readBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    if (static_cast<std::size_t>(size) > kMaxFileBytes)
    {
        bytes.resize(kMaxFileBytes + 1);
        return true;
    }
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    return static_cast<bool>(in);
}

struct SmfDeleter
{
    void operator()(smf_t* smf) const noexcept { smf_delete(smf); }
};

// libsmf reports what it rejects through GLib's log, and loads a damaged file as far as it
// can; its complaints are collected so the file can be refused with its reason.
void collectLog(const gchar*, GLogLevelFlags level, const gchar* message, gpointer user)
{
    if ((level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR)) && message)
        static_cast<std::vector<std::string>*>(user)->emplace_back(message);
}

class SmfComplaints
{
public:
    SmfComplaints()
        : handler(g_log_set_handler("libsmf", G_LOG_LEVEL_MASK, collectLog, &messages))
    {
    }
    ~SmfComplaints() { g_log_remove_handler("libsmf", handler); }
    SmfComplaints(const SmfComplaints&) = delete;
    SmfComplaints& operator=(const SmfComplaints&) = delete;

    std::vector<std::string> messages;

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
    std::vector<uint8_t> bytes;
    if (!readBytes(path, bytes))
    {
        error = "cannot read '" + path + "'";
        return std::nullopt;
    }
    if (bytes.size() > kMaxFileBytes)
    {
        error = "'" + path + "' is too large for a MIDI file";
        return std::nullopt;
    }
    if (const auto fault = findMidiFileFault(bytes))
    {
        error = "'" + path + "' is not a readable Standard MIDI File (" + *fault + ")";
        return std::nullopt;
    }
    const SmfComplaints complaints;
    std::unique_ptr<smf_t, SmfDeleter> smf(
        smf_load_from_memory(bytes.data(), static_cast<int>(bytes.size())));
    if (!smf || !complaints.messages.empty())
    {
        error = "'" + path + "' is not a readable Standard MIDI File";
        if (!complaints.messages.empty())
        {
            std::string reason = complaints.messages.front();
            const std::string prefix = "SMF error: ";
            if (reason.rfind(prefix, 0) == 0) reason.erase(0, prefix.size());
            error += " (" + reason + ")";
        }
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
