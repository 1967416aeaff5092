/*
 * Implements --listen and --list-inputs on top of the system audio input and a Listener. The
 * arguments become ListenOptions, and an optional chord record becomes the expected note of each
 * string. The command then polls the listener's latest Hearing every 20 ms until the time runs
 * out, printing state changes and new strums, and ends with a one-line summary. Usage errors
 * return 2 and a failed start returns 1.
 */
#include "app/listen_command.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "chords/chord_record.h"
#include "listening/listener.h"
#include "music/pitch.h"
#include "storage/error_log.h"

namespace kelwise {
namespace {

// seconds is the listening time. expected stays empty unless --expect gave a chord with at least
// one played string.
struct ListenOptions {
    double seconds = 0.0;
    std::string device;
    std::optional<ExpectedChord> expected;
};

// Each played string expects its open pitch plus the fret plus the chord's column: open pitch 40,
// column 2 at fret 3 expects 45. Strings whose ColumnOf is negative get no note assigned.
std::optional<ExpectedChord> ExpectedOf(const std::string& record, int fret) {
    TDAXChord chord;
    chord.FromText(record);
    ExpectedChord expected;
    int played = 0;
    // Strings are numbered 1 to 6, and note is indexed by that number.
    for (int s = 1; s <= 6; ++s) {
        const int column = chord.ColumnOf(s);
        if (column >= 0) {
            expected.note[static_cast<std::size_t>(s)] = OpenPitch(s) + fret + column;
            ++played;
        }
    }
    return played > 0 ? std::optional<ExpectedChord>(expected) : std::nullopt;
}

bool ReadOptions(const std::vector<std::string>& args, ListenOptions& options, std::string& error) {
    // atof gives 0 for text that is no number, so such text fails the positive test. The upper
    // bound is one day.
    if (args.empty() || (options.seconds = std::atof(args[0].c_str())) <= 0.0 ||
        options.seconds > 24 * 3600.0) {
        error = "--listen needs a number of seconds";
        return false;
    }
    std::string record;
    int fret = 0;
    // Options after the seconds may come in any order, and a repeated option keeps its last value.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--input" && hasValue) {
            options.device = args[++i];
        } else if (args[i] == "--expect" && hasValue) {
            record = args[++i];
        } else if (args[i] == "--fret" && hasValue) {
            // atoi gives 0 for a non-number, and the fret is clamped to 0..15 below, so --fret 20
            // reads as 15.
            fret = std::atoi(args[++i].c_str());
        } else {
            error = "--listen does not know '" + args[i] + "'";
            return false;
        }
    }
    if (!record.empty()) {
        options.expected = ExpectedOf(record, std::clamp(fret, 0, 15));
        if (!options.expected) {
            error = "--expect needs a chord record with at least one played string";
            return false;
        }
    }
    return true;
}

// A stream that stops and comes back restarts its clock: later strum times count from then.
void ReportStateChange(const Hearing& hearing, std::ostream& out) {
    if (hearing.state == InputState::Lost || hearing.state == InputState::Failed) {
        out << "input lost: " << hearing.problem << "; trying again\n" << std::flush;
    } else if (hearing.state == InputState::Listening) {
        out << "listening again to " << hearing.device << " (times count from now)\n" << std::flush;
    }
}

}  // namespace

// Prints one device name per line and returns 0 even when the list is empty.
int RunListInputs(std::ostream& out) {
    std::unique_ptr<AudioInput> input = MakeSystemAudioInput();
    for (const std::string& name : input->DeviceNames()) {
        out << name << "\n";
    }
    return 0;
}

int RunListen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ListenOptions options;
    std::string error;
    if (!ReadOptions(args, options, error)) {
        err << "kelwise: " << error << "\n";
        return 2;
    }
    ErrorLog log;
    std::unique_ptr<AudioInput> input = MakeSystemAudioInput();
    // The listener reads from input, so input must outlive it. Locals are destroyed in reverse
    // order, so listener goes first.
    Listener listener(*input, log);
    listener.SetExpected(options.expected);
    if (!listener.Start(options.device, error)) {
        err << "kelwise: cannot listen: " << error << "\n";
        return 1;
    }
    // The snapshot taken right after Start supplies the device that was opened and its sample
    // rate.
    const Hearing opened = listener.Latest();
    out << "listening to " << opened.device << " at " << opened.sampleRate << " Hz\n" << std::flush;
    // The seconds become whole milliseconds: 2.5 gives 2500.
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<long>(options.seconds * 1000));
    std::uint64_t shown = 0;
    Hearing hearing = opened;
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Only a change of state since the previous poll is reported, so a lasting loss prints
        // once.
        const InputState before = hearing.state;
        hearing = listener.Latest();
        if (hearing.state != before) {
            ReportStateChange(hearing, out);
        }
        // If several strums land within one 20 ms poll, only the latest is printed, with its time.
        if (hearing.strums != shown) {
            shown = hearing.strums;
            out << "strum at " << hearing.lastStrumSeconds << " s";
            if (hearing.lastJudged) {
                out << ": " << DescribeVerdict(hearing.lastVerdict);
            }
            out << "\n" << std::flush;
        }
    }
    // hearing still holds the last poll, so the summary describes the input as it was before Stop.
    listener.Stop();
    out << "heard " << hearing.strums << " strums";
    if (hearing.pitch.voiced) {
        out << "; last pitch " << hearing.pitch.hz << " Hz";
    }
    if (hearing.droppedSamples > 0) {
        out << "; " << hearing.droppedSamples << " samples dropped (the analysis fell behind)";
    }
    if (hearing.state == InputState::Lost) {
        out << "; the input stopped delivering sound";
    }
    out << "\n";
    return 0;
}

}  // namespace kelwise
