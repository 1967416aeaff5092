#include "chords/chord_archive.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <unordered_map>

#include "base/numbers.h"
#include "base/text_util.h"
#include "chords/builtin_texts.h"
#include "chords/chord_order.h"
#include "storage/error_log.h"

namespace kelwise {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Same name, fret string and root. The mark grids may still differ: a chord read with a root
// that none of its notes has marks only its lowest note as a root.
bool SameChord(const TDAXChord& a, const TDAXChord& b) {
    return a.Name == b.Name && a.Root == b.Root && a.FretString() == b.FretString();
}

// Calls `line` for every line of `text`; CR LF, LF and a lone CR all end a line.
template <typename F>
void ForEachLine(std::string_view text, F&& line) {
    int number = 1;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        line(text.substr(0, end), number++);
        if (end == std::string_view::npos) {
            break;
        }
        const std::size_t next = text.compare(end, 2, kCrLf) == 0 ? end + 2 : end + 1;
        text.remove_prefix(next);
    }
}

}  // namespace

TDAXChords::TDAXChords(ErrorLog* log) : log_(log) {}

TDAXChords::~TDAXChords() = default;

TDAXChord* TDAXChords::Get(int index) {
    return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

const TDAXChord* TDAXChords::Get(int index) const {
    return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

void TDAXChords::AddText(std::string_view text, bool builtIn) {
    if (FindNoCase(text, "NAME=") == std::string_view::npos) {
        return;
    }
    auto chord = std::make_unique<TDAXChord>();
    chord->FromText(text);
    chord->Owner = this;
    chord->BuiltIn = builtIn;
    items_.push_back(std::move(chord));
}

void TDAXChords::Clear() {
    matches_.clear();
    items_.clear();
    hundredFamilies_.clear();
}

bool TDAXChords::RemoveAt(int index) {
    TDAXChord* chord = Get(index);
    if (chord == nullptr) {
        return false;
    }
    // Matches are not owned; a removed chord must not stay behind in them.
    std::erase(matches_, chord);
    const bool user = !chord->BuiltIn;
    items_.erase(items_.begin() + index);
    return user;
}

void TDAXChords::StoreUserText() {
    if (userTextSink_) {
        userTextSink_(UserText());
    }
}

void TDAXChords::Delete(int index) {
    if (Get(index) == nullptr) {
        return;
    }
    if (RemoveAt(index)) {
        StoreUserText();
    }
    RefreshHundredFamilies();
}

void TDAXChords::LoadBuiltIns() {
    Clear();
    ForEachLine(BuiltInChordRecords(), [this](std::string_view line, int) { AddText(line, true); });
    Finish();
}

void TDAXChords::LoadUserChords(std::string_view text) {
    // The old user chords go without touching the stored text: `text` is what is stored.
    for (int i = Count() - 1; i >= 0; --i) {
        if (!items_[static_cast<std::size_t>(i)]->BuiltIn) {
            RemoveAt(i);
        }
    }
    ForEachLine(text, [this](std::string_view line, int number) {
        const std::size_t before = items_.size();
        AddText(line, false);
        if (items_.size() == before && !Trim(line).empty() && log_ != nullptr) {
            log_->LogError(number, "TDAXChords.LoadUserChords");
        }
    });
    Finish();
}

void TDAXChords::Finish() {
    SortArchive();
    RemoveDuplicates();
    RenumberFamilies();
    RefreshHundredFamilies();
}

std::string TDAXChords::UserText() const {
    std::string text;
    for (const auto& chord : items_) {
        if (!chord->BuiltIn) {
            text += chord->ToText();
            text += kCrLf;
        }
    }
    return text;
}

void TDAXChords::SortArchive() {
    struct Entry {
        ArchiveSortKey key;
        std::unique_ptr<TDAXChord> chord;
    };
    std::vector<Entry> entries;
    entries.reserve(items_.size());
    for (auto& chord : items_) {
        entries.push_back({ArchiveSortKey::Of(*chord), std::move(chord)});
    }
    // Chords that the archive order finds equal are kept apart by name and root, so that
    // identical chords always end up next to each other for RemoveDuplicates.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (const int d = CompareArchiveKeys(a.key, b.key); d != 0) {
            return d < 0;
        }
        if (a.chord->Name != b.chord->Name) {
            return a.chord->Name < b.chord->Name;
        }
        return a.chord->Root < b.chord->Root;
    });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        items_[i] = std::move(entries[i].chord);
    }
    // The first five places show the sorted chords 2, 3, 4, 1, 0.
    if (items_.size() >= 5) {
        std::swap(items_[0], items_[2]);
        std::swap(items_[1], items_[3]);
        std::swap(items_[2], items_[4]);
    }
}

void TDAXChords::RemoveDuplicates() {
    // Identical chords are neighbours after SortArchive, except around the first five places,
    // which it rearranges; there every earlier place is compared.
    constexpr int kRearranged = 5;
    bool userRemoved = false;
    for (int i = Count() - 1; i >= 1; --i) {
        int earlier = -1;
        const int first = i <= kRearranged ? 0 : i - 1;
        for (int j = i - 1; j >= first; --j) {
            if (SameChord(*items_[static_cast<std::size_t>(i)],
                          *items_[static_cast<std::size_t>(j)])) {
                earlier = j;
                break;
            }
        }
        if (earlier < 0) {
            continue;
        }
        // A built-in chord wins; of two user chords the earlier stays.
        const int removed = items_[static_cast<std::size_t>(i)]->BuiltIn ? earlier : i;
        if (RemoveAt(removed)) {
            userRemoved = true;
            if (log_ != nullptr) {
                log_->LogError(removed, "TDAXChords.RemoveDuplicates");
            }
        }
        // Either way the next step looks at place i - 1: the survivor when the earlier chord
        // went, the earlier chord when this one went.
    }
    if (userRemoved) {
        StoreUserText();
    }
}

void TDAXChords::RenumberFamilies() {
    // Families are numbered 1, 2, 3 ... in the order of their first chord; 0 and negative
    // numbers mean "no family" and stay as they are.
    std::unordered_map<int, int> renumbered;
    int next = 1;
    for (auto& chord : items_) {
        if (chord->Family <= 0) {
            continue;
        }
        const auto [it, added] = renumbered.try_emplace(chord->Family, next);
        if (added) {
            ++next;
        }
        chord->Family = it->second;
    }
}

void TDAXChords::AssignMissingFamilies() {
    for (auto& chord : items_) {
        if (chord->Family == 0) {
            chord->Family = NextFamily();
            chord->FamilyHead = false;
        }
    }
}

int TDAXChords::NextFamily() const {
    int largest = 0;
    for (const auto& chord : items_) {
        largest = std::max(largest, chord->Family);
    }
    return largest == INT_MAX ? INT_MAX : largest + 1;
}

void TDAXChords::SortByFamily() {
    AssignMissingFamilies();
    std::stable_sort(items_.begin(), items_.end(),
                     [](const auto& a, const auto& b) { return FamilyOrder(*a, *b) < 0; });
}

int TDAXChords::HundredCount() const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(),
                                          [](const auto& chord) { return chord->In100; }));
}

void TDAXChords::RefreshHundredFamilies() {
    hundredFamilies_.clear();
    for (const auto& chord : items_) {
        if (chord->In100) {
            hundredFamilies_.push_back(chord->Family);
        }
    }
}

bool TDAXChords::HasHundredFamily(int family) const {
    return family > 0 && std::find(hundredFamilies_.begin(), hundredFamilies_.end(), family) !=
                             hundredFamilies_.end();
}

int TDAXChords::IndexOf(const TDAXChord& chord) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == &chord) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TDAXChords::FindForKey(std::string_view typeNames, int key, int low, int high) {
    matches_.clear();
    const std::string listed = ", " + std::string(typeNames) + ",";
    struct Match {
        TDAXChord* chord;
        int index;
    };
    std::vector<Match> found;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        TDAXChord& chord = *items_[i];
        if (listed.find(", " + chord.Name + ",") == std::string::npos) {
            continue;
        }
        const int position = Modulo(Modulo(key, 12) - chord.Root, 12);
        // A nut chord stays where it is and is found only when the key needs no move.
        if (!chord.Nut) {
            chord.Fret = position;
        }
        if (chord.FitsFrets(position, low, high)) {
            found.push_back({&chord, static_cast<int>(i)});
        }
    }
    std::vector<ArchiveSortKey> keys;
    keys.reserve(found.size());
    for (const Match& m : found) {
        keys.push_back(ArchiveSortKey::Of(*m.chord));
    }
    std::vector<std::size_t> order(found.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (found[a].chord->Fret != found[b].chord->Fret) {
            return found[a].chord->Fret < found[b].chord->Fret;
        }
        return CompareArchiveKeys(keys[a], keys[b]) < 0;
    });
    for (std::size_t i : order) {
        matches_.push_back(found[i].chord);
    }
}

std::string TDAXChords::FirstMatchText(std::string_view typeNames, int key, bool sharp) {
    FindForKey(typeNames, key, 0, 15);
    if (matches_.empty()) {
        return {};
    }
    std::string text = matches_.front()->ToText();
    // The record may carry its own spelling as its last item; the caller's spelling replaces
    // it, as a reader takes the first "Sharp=" it finds.
    for (std::string_view own : {"Sharp=1;", "Sharp=0;"}) {
        if (text.ends_with(own)) {
            text.resize(text.size() - own.size());
        }
    }
    text += sharp ? "Sharp=1;" : "Sharp=0;";
    return text;
}

std::vector<std::string> TDAXChords::TypeNames() const {
    std::vector<std::string> names;
    for (const auto& chord : items_) {
        if (std::find(names.begin(), names.end(), chord->Name) == names.end()) {
            names.push_back(chord->Name);
        }
    }
    return names;
}

}  // namespace kelwise
