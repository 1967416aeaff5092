/*
 * Holds one user's profile as a data item whose settings are read and written through Get/Set with
 * setting descriptors. On top of the stored values it keeps a cached short list that is written
 * back on every change, a numbered run of drills that closes up when one is deleted, and an XML
 * micro document loaded lazily from a stored string. Clear drops all of these caches so they are
 * rebuilt from the reset data. MidiDeviceButtonsHtml builds a page fragment of device buttons from
 * the stored device index.
 */
#include "practice/dax_user.h"

#include <algorithm>

#include "base/html_text.h"
#include "base/text_util.h"
#include "music/tuning.h"
#include "practice/user_settings.h"
#include "storage/params.h"

namespace kelwise {

// Starts with an empty document so microDoc_ is never null, even before LoadMicroDoc.
TDAXUser::TDAXUser() : microDoc_(std::make_unique<TMSXMLNode>()) {}

TDAXUser::~TDAXUser() = default;

std::unique_ptr<TItem> TDAXUser::CreateInstance() const {
    return std::make_unique<TDAXUser>();
}

// Unknown class names go to the base factory.
std::unique_ptr<TItem> TDAXUser::CreateItemOfClass(std::string_view className) const {
    if (className == "TDAXUser") {
        return std::make_unique<TDAXUser>();
    }
    return TDataItem::CreateItemOfClass(className);
}

// The caches must be reset too, or ShortList and SaveMicroDoc would keep working from data that
// existed before the clear.
void TDAXUser::Clear() {
    TDataItem::Clear();
    shortListCache_.reset();
    microDoc_ = std::make_unique<TMSXMLNode>();
    microDocLoaded_ = false;
    microDocComplete_ = false;
}

std::string TDAXUser::ProfileName() const {
    return Get(*this, setting::kProfileName);
}

// Qualified so it calls the namespace function; unqualified, the name would find this member.
void TDAXUser::NormaliseTuning() {
    Set(*this, setting::kTuningNotes, kelwise::NormaliseTuning(Get(*this, setting::kTuningNotes)));
}

void TDAXUser::ApplyDefaults() {
    Set(*this, setting::kFretboardView, 0);
    Set(*this, setting::kFretboardWood, 0);
    Set(*this, setting::kMidiDevice, 0);
    Set(*this, setting::kInstrument, 24);
    Set(*this, setting::kBeatSound, 41);
    Set(*this, setting::kStoredTempo, 90);
    Set(*this, setting::kStoredLevel, 50);
    Set(*this, setting::kStoredFlag, true);
    Set(*this, setting::kDefaultsApplied, true);
    for (int slot = 0; slot < 4; ++slot) {
        // All four groove slots start in double time.
        SetDoubleTime(slot, true);
    }
}

// --- short list

const std::vector<std::string>& TDAXUser::ShortList() const {
    // Built once and then kept in step by SetInShortList; a missing string variable gives the
    // single entry "NIL", which is not stored until the list changes.
    if (!shortListCache_) {
        std::vector<std::string> lines;
        if (FindVar(setting::kShortList.name, kStringVar, NameMatch::kExact) < 0) {
            lines.emplace_back("NIL");
        } else {
            lines = SplitLines(Get(*this, setting::kShortList));
        }
        shortListCache_ = std::move(lines);
    }
    return *shortListCache_;
}

bool TDAXUser::InShortList(std::string_view key) const {
    const auto& lines = ShortList();
    return std::find(lines.begin(), lines.end(), key) != lines.end();
}

void TDAXUser::SetInShortList(std::string_view key, bool on) {
    // Called only to fill the cache, so the dereference below is valid.
    ShortList();
    auto& lines = *shortListCache_;
    if (on) {
        // No duplicates are added, and nothing is stored unless the list actually changed.
        if (std::find(lines.begin(), lines.end(), key) == lines.end()) {
            lines.emplace_back(key);
            StoreShortList();
        }
        return;
    }
    // std::erase removes every equal entry and returns how many it removed.
    if (std::erase(lines, key) > 0) {
        StoreShortList();
    }
}

void TDAXUser::StoreShortList() {
    std::string text;
    for (const std::string& line : *shortListCache_) {
        text += line;
        // Each line ends with CRLF, the last included: {"a","b"} gives "a\r\nb\r\n".
        text += "\r\n";
    }
    Set(*this, setting::kShortList, text);
}

// --- own drills

int TDAXUser::DrillCount() const {
    return Get(*this, setting::kDrillCount);
}

std::string TDAXUser::GetDrill(int n) const {
    return GetString(DrillVariable(n), "");
}

void TDAXUser::SetDrill(int n, std::string_view text) {
    SetString(DrillVariable(n), text);
}

// Appends at the current count and returns that index: with 3 drills the text goes to 3, the count
// becomes 4, and 3 is returned.
int TDAXUser::AddDrill(std::string_view text) {
    const int n = DrillCount();
    SetDrill(n, text);
    Set(*this, setting::kDrillCount, n + 1);
    return n;
}

// Out-of-range indices are ignored.
void TDAXUser::DeleteDrill(int n) {
    const int count = DrillCount();
    if (n < 0 || n >= count) {
        return;
    }
    // Later drills move down one place and the freed last slot is blanked: deleting 0 of 3 copies
    // 1 to 0 and 2 to 1, then blanks 2 and sets the count to 2.
    for (int i = n; i + 1 < count; ++i) {
        SetDrill(i, GetDrill(i + 1));
    }
    SetDrill(count - 1, "");
    Set(*this, setting::kDrillCount, count - 1);
}

void TDAXUser::DeleteCurrentDrill() {
    const int current = Get(*this, setting::kCurrentDrill);
    DeleteDrill(current);
    // Steps back when the current drill was the last one; deleting the only drill (current 0)
    // leaves current at -1.
    if (current >= DrillCount()) {
        Set(*this, setting::kCurrentDrill, current - 1);
    }
}

void TDAXUser::SetCurrentDrill(std::string_view text) {
    SetDrill(Get(*this, setting::kCurrentDrill), text);
}

// --- groove slots

bool TDAXUser::DoubleTime(int slot) const {
    // A slot with no stored value counts as double time.
    return GetBool(DoubleTimeVariable(slot), true);
}

void TDAXUser::SetDoubleTime(int slot, bool on) {
    SetBool(DoubleTimeVariable(slot), on);
}

std::string TDAXUser::PatternText(int slot) const {
    return GetString(PatternVariable(slot), "");
}

void TDAXUser::SetPatternText(int slot, std::string_view text) {
    SetString(PatternVariable(slot), text);
}

// --- micro document

void TDAXUser::LoadMicroDoc() {
    microDoc_->LoadFromString(Get(*this, setting::kMicroData));
    // Only a load with no reported parse error counts as complete; Modified is cleared so that
    // loading by itself is not seen as an edit.
    microDocComplete_ = microDoc_->LastXmlError().empty();
    microDoc_->Modified = false;
    microDocLoaded_ = true;
}

void TDAXUser::SaveMicroDoc() {
    if (!microDocLoaded_) {
        // Loads first, so a save before any load never writes an empty document over the stored
        // text.
        LoadMicroDoc();
    }
    // What was read of a damaged text is less than the text itself.
    if (!microDocComplete_ && !microDoc_->Modified) {
        return;
    }
    // Once edited, the document is written even when the original text did not parse fully.
    Set(*this, setting::kMicroData, microDoc_->SaveToString());
}

// --- pages

std::string MidiDeviceButtonsHtml(const TDataItem& profile,
                                  const std::vector<std::string>& deviceNames) {
    const int stored = Get(profile, setting::kMidiDevice);
    std::string html;
    // Each device is a one-button table whose OnClick names MIDIDEVICE_ plus its index; only the
    // stored index gets the yellow background and "SELECTED", so an out-of-range stored value
    // highlights nothing.
    for (std::size_t i = 0; i < deviceNames.size(); ++i) {
        const bool selected = static_cast<int>(i) == stored;
        html += "<p><Table cellpadding=5 cellspacing=0 ";
        if (selected) {
            html += " bgcolor=yellow";
        }
        html += "><tr><td><nobr>";
        html += "<input type=Button OnClick=MIDIDEVICE_" + std::to_string(i);
        html += " Value=\"" + HtmlAttributeText(deviceNames[i]) + "\">";
        if (selected) {
            html += " SELECTED";
        }
        html += "</nobr></td></tr></table>";
    }
    return html;
}

}  // namespace kelwise
