/*
 * Runs --listen-drill. It parses the arguments, reads the WAV file, and hands the drill link, the
 * current profile (or a default item), the seed, the audio and the offset in seconds to
 * ListenToDrill. The verdicts are then printed one line per step, each tempo change after the step
 * it belongs to, and the score last. Usage errors return 2 after a usage line; a failed read or
 * run returns 1.
 */
#include "app/listen_drill_option.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/core/drill_listen.h"
#include "app/profile_reading.h"
#include "listening/wav_reader.h"
#include "storage/item_tree.h"

namespace kelwise {

namespace {

// A round trip beyond this is no input's delay but a mistyped number.
constexpr double kMaxOffsetMs = 2000.0;

// Returns 2 so that each usage error can be written as a single return Usage(...).
int Usage(std::ostream& err, const std::string& problem) {
    err << "kelwise: " << problem
        << "\nUsage: kelwise --listen-drill LINK --input FILE.wav [--offset MS] [--seed N] "
           "[--follow-tempo]\n";
    return 2;
}

template <typename T>
bool ReadNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// "tempo: 100 -> 105 at 12.34 s", in the style of the step lines.
std::string TempoLine(const FollowedTempo& change) {
    // Two decimals, so 3.5 seconds prints as "3.50".
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", change.seconds);
    return "tempo: " + std::to_string(change.from) + " -> " + std::to_string(change.to) + " at " +
           seconds + " s";
}

}  // namespace

int RunListenDrill(const std::vector<std::string>& args, const ReadOnlyDataFolder& data,
                   std::ostream& out, std::ostream& err) {
    std::string link;
    std::string input;
    double offsetMs = 0.0;
    // Without --seed the same fixed seed is used on every run, so repeated runs ask questions in
    // the same order.
    std::uint64_t seed = kDefaultListenSeed;
    bool followTempo = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--input" && hasValue) {
            input = args[++i];
        } else if (args[i] == "--offset" && hasValue) {
            // The offset must be finite and within 2000 ms either way, so 2500 or "nan" is
            // rejected.
            if (!ReadNumber(args[++i], offsetMs) || !std::isfinite(offsetMs) ||
                std::abs(offsetMs) > kMaxOffsetMs) {
                return Usage(err, "--offset takes milliseconds between -2000 and 2000");
            }
        } else if (args[i] == "--seed" && hasValue) {
            if (!ReadNumber(args[++i], seed)) {
                return Usage(err, "--seed takes a whole number");
            }
        } else if (args[i] == "--follow-tempo") {
            followTempo = true;
        } else if (link.empty() && !args[i].starts_with("--")) {
            link = args[i];
        } else {
            return Usage(err, "unexpected '" + args[i] + "'");
        }
    }
    if (link.empty() || input.empty()) {
        return Usage(err, "--listen-drill needs a drill link and --input FILE.wav");
    }
    WavAudio audio;
    std::string error;
    if (!ReadWavFile(input, audio, error)) {
        err << "kelwise: " << error << "\n";
        return 1;
    }
    // A short file only earns a warning; the run goes on with the sound that was read.
    if (audio.truncated) {
        err << "kelwise: " << input << " ends early; the steps after its end are not heard\n";
    }
    ListenedDrill listened;
    bool ran = false;
    const auto listen = [&](const TDataItem& profile) {
        // The offset goes on in seconds: --offset 120 becomes 0.12.
        ran = ListenToDrill(link, profile, seed, audio, offsetMs / 1000.0, listened, error,
                            followTempo);
    };
    // Without a user file the drill plays with the defaults of a new profile.
    if (!data.VisitCurrentProfile(listen)) {
        listen(TDataItem());
    }
    if (!ran) {
        err << "kelwise: " << error << "\n";
        return 1;
    }
    // A tempo change follows the line of the step whose round brought it.
    auto change = listened.tempoChanges.begin();
    for (std::size_t i = 0; i < listened.verdicts.size(); ++i) {
        // verdicts and timeline.steps are indexed together, so steps must have at least as many
        // entries as verdicts.
        const ExpectedStep& step = listened.timeline.steps[i];
        out << StepLine(step, listened.verdicts[i]) << "\n";
        for (; change != listened.tempoChanges.end() && change->afterStep <= step.number;
             ++change) {
            out << TempoLine(*change) << "\n";
        }
    }
    out << ScoreLine(listened.score) << "\n";
    return 0;
}

}  // namespace kelwise
