/*
 * Keeps each input device's calibrated offset as text in the profile, and follows a drill run as
 * it is heard. DrillListening ties the listener to a StepMatcher: Open starts the device and drops
 * any earlier plan, and Begin fixes the first click's time and builds the matcher and the analysis
 * thread's chord chooser. TakeStrums turns each reported onset into seconds from the first click
 * and offers it to the matcher. Replan swaps in a new timeline after a tempo change, keeping
 * settled verdicts and offering the recent strums again. Close stops the device.
 */
#include "app/core/drill_listening.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/core/hearing_setup.h"
#include "practice/user_settings.h"
#include "storage/item_tree.h"

namespace kelwise {

namespace {

constexpr double kNsPerSecondF = 1e9;
// Beyond the widest window (half a beat at the slowest tempo) and the longest round trip.
constexpr double kKeptStrumSeconds = 10.0;

// The stored offsets: one line per device, "milliseconds<TAB>device name".
struct OffsetLine {
    int offsetMs = 0;
    std::string device;
};

// Splits the text at newlines, and a last line without one is still read. For "80\tMic" this gives
// offsetMs 80 and device "Mic"; a line without a tab is skipped.
std::vector<OffsetLine> ReadOffsets(const std::string& text) {
    std::vector<OffsetLine> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string_view line(text.data() + at, end - at);
        at = end + 1;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            continue;
        }
        OffsetLine parsed;
        // The number must run right up to the tab, so "80ms\tMic" is rejected rather than read as
        // 80.
        const auto [rest, error] = std::from_chars(line.data(), line.data() + tab, parsed.offsetMs);
        if (error != std::errc() || rest != line.data() + tab) {
            continue;  // a damaged line is forgotten; its device calibrates again
        }
        parsed.device = std::string(line.substr(tab + 1));
        lines.push_back(std::move(parsed));
    }
    return lines;
}

// The steps' chords by onset, for the listener's thread: a matcher of its own, never changed,
// and the chooser reading it, kept together for as long as the thread holds them.
class StepChords final : public ExpectedChordChooser {
  public:
    StepChords(std::vector<ExpectedStep> steps, double offsetSeconds, int sampleRate,
               double firstSampleSeconds)
        : matcher_(std::move(steps), offsetSeconds),
          chooser_(matcher_, sampleRate, firstSampleSeconds) {}
    const ExpectedChord* ChordForOnset(std::int64_t onsetSample) const override {
        return chooser_.ChordForOnset(onsetSample);
    }

  private:
    // Must stay declared before chooser_, which is built from it and so needs it constructed
    // first.
    StepMatcher matcher_;
    StepChordChooser chooser_;
};

}  // namespace

// Both are needed: a device chosen in the settings, and at least one device the listener can name.
bool InputPresent(Listener& listener, const TDataItem& profile) {
    return Get(profile, setting::kInputDevice) != kNoInputDevice && !listener.DeviceNames().empty();
}

std::optional<int> StoredInputOffset(const TDataItem& profile, const std::string& device) {
    for (const OffsetLine& line : ReadOffsets(Get(profile, setting::kInputOffsets))) {
        if (line.device == device) {
            return line.offsetMs;
        }
    }
    return std::nullopt;
}

// Rewrites the whole stored text, setting every line for that device to the new offset and keeping
// the other devices' lines in order, or appending a line when the device had none.
void StoreInputOffset(TDataItem& profile, const std::string& device, int offsetMs) {
    std::string text;
    // A name cannot hold the line's separators; such a device is stored under a cleaned name.
    std::string name = device;
    std::replace(name.begin(), name.end(), '\n', ' ');
    bool stored = false;
    for (OffsetLine& line : ReadOffsets(Get(profile, setting::kInputOffsets))) {
        if (line.device == name) {
            line.offsetMs = offsetMs;
            stored = true;
        }
        text += std::to_string(line.offsetMs) + "\t" + line.device + "\n";
    }
    if (!stored) {
        text += std::to_string(offsetMs) + "\t" + name + "\n";
    }
    Set(profile, setting::kInputOffsets, text);
}

// The offset of the device actually opened comes first; the chosen device's offset is used only
// when the opened one has none stored.
std::optional<int> InputOffsetFor(const TDataItem& profile, const std::string& chosen,
                                  const std::string& opened) {
    if (!opened.empty()) {
        if (const std::optional<int> stored = StoredInputOffset(profile, opened)) {
            return stored;
        }
    }
    return StoredInputOffset(profile, chosen);
}

void StoreInputOffsetFor(TDataItem& profile, const std::string& chosen, const std::string& opened,
                         int offsetMs) {
    StoreInputOffset(profile, opened.empty() ? chosen : opened, offsetMs);
}

// Without a matcher, Steps and Verdicts are empty and TakeStrums discards what it takes, until
// Begin.
void DrillListening::Open(const std::string& device) {
    matcher_.reset();
    listener_.SetExpected(std::nullopt);
    listener_.Begin(device);
    open_ = true;
}

void DrillListening::Begin(DrillTimeline timeline, std::int64_t runStartNs, double offsetSeconds) {
    // For example, a run started at 2e9 ns with the first click 1.5 s in gives 3.5e9, so
    // SecondsAt(4e9) is 0.5.
    firstClickNs_ =
        runStartNs + static_cast<std::int64_t>(timeline.firstClickSeconds * kNsPerSecondF);
    // Strums heard before the run began answer nothing.
    listener_.TakeStrums();
    heard_.clear();
    const Hearing hearing = listener_.Latest();
    sampleRate_ = 0;
    // With no samples heard yet, sampleRate_ stays 0 and ChooseBy builds no chooser.
    if (hearing.firstSampleNs != 0 && hearing.sampleRate > 0) {
        sampleRate_ = hearing.sampleRate;
        firstSampleSeconds_ = SecondsAt(hearing.firstSampleNs);
    }
    // Reads the steps before they are moved into the matcher on the next line.
    ChooseBy(timeline.steps, offsetSeconds);
    matcher_.emplace(std::move(timeline.steps), offsetSeconds);
}

// The analysis thread keeps the chooser it holds until it takes the new one: each has steps of
// its own.
void DrillListening::ChooseBy(const std::vector<ExpectedStep>& steps, double offsetSeconds) {
    if (sampleRate_ > 0) {
        chooser_ =
            std::make_shared<StepChords>(steps, offsetSeconds, sampleRate_, firstSampleSeconds_);
        listener_.SetChooser(chooser_);
    }
}

void DrillListening::Replan(DrillTimeline timeline, std::int64_t changeNs) {
    if (!matcher_) {
        return;
    }
    // Strums the listener has found but not yet reported belong to the new plan.
    TakeStrums();
    const double offset = matcher_->OffsetSeconds();
    // The settled count is taken at the moment of the change, so the old plan's verdicts for those
    // steps carry over.
    const int settled = matcher_->SettledBy(SecondsAt(changeNs));
    ChooseBy(timeline.steps, offset);
    StepMatcher replanned(std::move(timeline.steps), offset);
    replanned.KeepSettled(*matcher_, settled);
    matcher_.emplace(std::move(replanned));
    // Recent strums are judged again against the new plan's times; older ones were trimmed by
    // TakeStrums.
    for (const HeardStrum& strum : heard_) {
        matcher_->Offer(strum);
    }
}

void DrillListening::Close() {
    // open_ makes a second Close do nothing.
    if (open_) {
        listener_.Stop();
        listener_.SetChooser(nullptr);
        chooser_.reset();
        open_ = false;
    }
}

double DrillListening::SecondsAt(std::int64_t ns) const {
    return static_cast<double>(ns - firstClickNs_) / kNsPerSecondF;
}

// Returns each step whose verdict changed, once each, in the order first changed; Offer gives a
// negative step when a strum answers none.
std::vector<int> DrillListening::TakeStrums() {
    std::vector<int> changed;
    const std::vector<TimedStrum> strums = listener_.TakeStrums();
    if (!matcher_) {
        return changed;
    }
    for (const TimedStrum& strum : strums) {
        heard_.push_back(HeardStrum{SecondsAt(strum.onsetNs), strum.levels});
        const int step = matcher_->Offer(heard_.back());
        // Older strums can only answer steps settled long ago, whose verdicts a new plan keeps.
        const double keepFrom = heard_.back().seconds - kKeptStrumSeconds;
        // The window is measured from the newest strum, so heard_ keeps the last kKeptStrumSeconds
        // of strums.
        std::erase_if(heard_, [keepFrom](const HeardStrum& h) { return h.seconds < keepFrom; });
        if (step >= 0 && std::find(changed.begin(), changed.end(), step) == changed.end()) {
            changed.push_back(step);
        }
    }
    return changed;
}

int DrillListening::SettledBy(std::int64_t nowNs) const {
    return matcher_ ? matcher_->SettledBy(SecondsAt(nowNs)) : 0;
}

const std::vector<ExpectedStep>& DrillListening::Steps() const {
    static const std::vector<ExpectedStep> kNone;
    return matcher_ ? matcher_->Steps() : kNone;
}

const std::vector<StepVerdict>& DrillListening::Verdicts() const {
    static const std::vector<StepVerdict> kNone;
    return matcher_ ? matcher_->Verdicts() : kNone;
}

// One step index can appear more than once in the timeline; the entry nearest to now is chosen,
// the earlier one on a tie, and -1 when none has that index.
int DrillListening::StepAt(int stepIndex, std::int64_t nowNs) const {
    const std::vector<ExpectedStep>& steps = Steps();
    const double now = SecondsAt(nowNs);
    int best = -1;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].stepIndex == stepIndex &&
            (best < 0 || std::abs(steps[i].seconds - now) <
                             std::abs(steps[static_cast<std::size_t>(best)].seconds - now))) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

DrillScore DrillListening::Score() const {
    return ScoreDrill(Verdicts());
}

// Clamps both ends to the verdicts. For example, with 7 verdicts, ScoreOf(4, 10) scores verdicts 4
// to 6, and a `to` below `from` scores none.
DrillScore DrillListening::ScoreOf(int from, int to) const {
    const std::vector<StepVerdict>& all = Verdicts();
    from = std::clamp(from, 0, static_cast<int>(all.size()));
    to = std::clamp(to, from, static_cast<int>(all.size()));
    return ScoreDrill(std::vector<StepVerdict>(all.begin() + from, all.begin() + to));
}

}  // namespace kelwise
