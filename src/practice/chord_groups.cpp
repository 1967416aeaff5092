/*
 * Keeps the ordered list of chord groups, loads it from built-in and profile texts and saves the
 * user's part back. Every group enters through Append, which sets its owner and a link identity
 * from a counter that only grows, so no identity repeats during a run. Loading goes through
 * AppendText, which rebuilds each group from ReadGroupText entries and can drop groups that fail a
 * kind test; SaveUserGroups writes those same kinds back with ToText. Selected is an index into
 * the list that AddGroup, CopyGroup, Remove and LoadText keep in step.
 */
#include "practice/chord_groups.h"

#include <unordered_map>
#include <unordered_set>

#include "base/text_util.h"
#include "chords/builtin_texts.h"
#include "chords/chord_archive.h"
#include "practice/user_settings.h"
#include "storage/error_log.h"

namespace kelwise {

namespace {

constexpr int kGroupMark = 8;

// The groups stored in the profile, each in one text only: what is saved there is what is read
// back, and nothing else is.
bool IsUsersGroup(const TGroup& group) {
    // An "AddG#" anywhere in the header is enough, so "AddG##Group#" counts as the user's.
    return group.IsAdded();
}

bool IsUsersStudy(const TGroup& group) {
    // A study counts only if it is not also an added group, so no group is saved into both texts.
    return group.IsAddedStudy() && !group.IsAdded();
}

std::string ChordIdentity(const TDAXChord& chord) {
    // The newline separators keep the fields apart, so two chords whose fields merely concatenate
    // to the same text still get different identities.
    return chord.FretString() + '\n' + chord.Name + '\n' + std::to_string(chord.Root);
}

}  // namespace

TGroups::TGroups(ErrorLog* log) : log_(log) {}

TGroups::~TGroups() = default;

TGroup& TGroups::Append(std::unique_ptr<TGroup> group) {
    group->Owner = this;
    // nextId_ starts at 1 and is never lowered, so 0 stays free for groups outside a list.
    group->id_ = nextId_++;
    groups_.push_back(std::move(group));
    return *groups_.back();
}

void TGroups::AppendText(std::string_view text, bool (*keep)(const TGroup&)) {
    for (GroupTextEntry& entry : ReadGroupText(text)) {
        auto group = std::make_unique<TGroup>(std::move(entry.header));
        group->SetComment(entry.comment);
        for (const std::string& record : entry.records) {
            // Records with an empty name are refused by AddChordText and simply left out of the
            // group.
            group->AddChordText(record);
        }
        // With no keep test every entry is appended; a refused group is logged with the list's
        // count at that moment and then destroyed.
        if (keep != nullptr && !keep(*group)) {
            if (log_ != nullptr) {
                log_->LogError(Count(), "TGroups.LoadUserGroups");
            }
            continue;
        }
        Append(std::move(group));
    }
}

void TGroups::LoadText(std::string_view text) {
    // Clearing the list and the selection first makes the beginners' groups come first, followed
    // by the groups of text, each with a fresh identity.
    groups_.clear();
    Selected = -1;
    AppendText(BeginnersGroupText(), nullptr);
    AppendText(text, nullptr);
}

void TGroups::LoadForProfile(const TDataItem& profile) {
    LoadText(HundredGroupText());
    LoadUserGroups(profile);
}

void TGroups::LoadUserGroups(const TDataItem& profile) {
    // Qualified because, inside a member, the unqualified name would find TGroups::Get and stop
    // there. Added groups are read before studies, so after a restart the studies follow all added
    // groups, whatever order they were made in.
    AppendText(kelwise::Get(profile, setting::kUserGroups), IsUsersGroup);
    AppendText(kelwise::Get(profile, setting::kStudyGroups), IsUsersStudy);
}

void TGroups::SaveUserGroups(TDataItem& profile) const {
    std::string added;
    std::string studies;
    for (const auto& group : groups_) {
        if (IsUsersGroup(*group)) {
            added += group->ToText();
        }
        if (IsUsersStudy(*group)) {
            studies += group->ToText();
        }
    }
    // Both settings are written even when empty, so deleting the last added group also clears it
    // from the profile.
    Set(profile, setting::kUserGroups, added);
    Set(profile, setting::kStudyGroups, studies);
}

TGroup* TGroups::Get(int index) {
    return index >= 0 && index < Count() ? groups_[static_cast<std::size_t>(index)].get() : nullptr;
}

const TGroup* TGroups::Get(int index) const {
    return index >= 0 && index < Count() ? groups_[static_cast<std::size_t>(index)].get() : nullptr;
}

int TGroups::IndexOf(const TGroup* group) const {
    for (int i = 0; i < Count(); ++i) {
        if (groups_[static_cast<std::size_t>(i)].get() == group) {
            return i;
        }
    }
    return -1;
}

TGroup* TGroups::FindById(std::uint64_t id) {
    for (const auto& group : groups_) {
        if (group->Id() == id) {
            return group.get();
        }
    }
    return nullptr;
}

void TGroups::Remove(const TGroup* group) {
    const int index = IndexOf(group);
    if (index < 0) {
        return;
    }
    groups_.erase(groups_.begin() + index);
    // The selection follows its group: removing the selected one clears it, and removing one
    // before it shifts it down by one.
    if (Selected == index) {
        Selected = -1;
    } else if (Selected > index) {
        --Selected;
    }
}

TGroup* TGroups::AddGroup(std::string_view header, std::string_view text) {
    auto group = std::make_unique<TGroup>(std::string(header));
    // The "[]" line gives the records a group to belong to; without it ReadGroupText would drop
    // them as lines before any header.
    for (const GroupTextEntry& entry : ReadGroupText("[]\r\n" + std::string(text))) {
        for (const std::string& record : entry.records) {
            group->AddChordText(record);
        }
    }
    TGroup& added = Append(std::move(group));
    Selected = Count() - 1;
    return &added;
}

TGroup* TGroups::CopyGroup(const TGroup& group) {
    auto copy = std::make_unique<TGroup>();
    // The copy goes through the written form, so it owns chords of its own and gets a new identity
    // from Append; only Number is carried over directly.
    copy->FromText(group.ToText());
    copy->Number = group.Number;
    TGroup& added = Append(std::move(copy));
    Selected = Count() - 1;
    return &added;
}

bool TGroups::Contains(const TDAXChord& chord) const {
    // Only a chord flagged In100 can match. It must then equal some group chord in name, root and
    // fret string, and the beginners' groups are searched too.
    if (!chord.In100) {
        return false;
    }
    const std::string frets = chord.FretString();
    for (const auto& group : groups_) {
        for (int i = 0; i < group->Count(); ++i) {
            const TDAXChord& member = *group->Get(i);
            if (member.Name == chord.Name && member.Root == chord.Root &&
                member.FretString() == frets) {
                return true;
            }
        }
    }
    return false;
}

bool TGroups::KeyInGroups(std::string_view fretString) const {
    for (const auto& group : groups_) {
        for (int i = 0; i < group->Count(); ++i) {
            if (group->Get(i)->FretString() == fretString) {
                return true;
            }
        }
    }
    return false;
}

void TGroups::MarkIfGrouped(TDAXChord& chord) const {
    if (Contains(chord)) {
        chord.GroupMark = kGroupMark;
    }
}

void TGroups::NumberChords() {
    struct Seen {
        int count = 0;
        int number = 0;
    };
    std::unordered_map<std::string, Seen> seen;
    int counter = 0;
    for (const auto& group : groups_) {
        if (group->IsBasic()) {
            continue;
        }
        for (int i = 0; i < group->Count(); ++i) {
            TDAXChord& chord = *group->Get(i);
            // Example: maj 022100 root 4, met first, takes number 0 with Repeat 0; met again in
            // the next pair, it keeps number 0 with Repeat 1. Beginners' chords are skipped and
            // keep whatever numbers they had.
            auto [it, first] = seen.try_emplace(ChordIdentity(chord));
            if (first) {
                it->second.number = counter++;
            }
            chord.Repeat = it->second.count++;
            chord.ChordNumber = it->second.number;
        }
    }
}

void TGroups::PruneToHundred(const TDAXChords& archive) {
    std::unordered_set<std::string> hundred;
    for (int i = 0; i < archive.Count(); ++i) {
        const TDAXChord& chord = *archive.Get(i);
        if (chord.In100) {
            // Root is not part of this key: a group chord stays when some In100 archive chord has
            // the same name and fret string.
            hundred.insert(chord.Name + '\n' + chord.FretString());
        }
    }
    for (const auto& group : groups_) {
        // Walking backwards keeps the indexes still to be visited valid after each DeleteChord.
        for (int i = group->Count() - 1; i >= 0; --i) {
            const TDAXChord& chord = *group->Get(i);
            if (hundred.count(chord.Name + '\n' + chord.FretString()) == 0) {
                group->DeleteChord(i);
            }
        }
    }
}

std::string TGroups::CommentList(bool all) const {
    std::string list;
    for (int i = 0; i < Count(); ++i) {
        const std::string comment = groups_[static_cast<std::size_t>(i)]->GetComment();
        if (all || !comment.empty()) {
            // Entries are joined with no separator and numbered by list position from 1, so with
            // the eight beginners' groups first, the ninth group's comment reads "9. ...".
            list += std::to_string(i + 1) + ". " + comment;
        }
    }
    return list;
}

bool TGroups::ImageFor(std::string_view name, std::string& picture) const {
    // Names are dispatched by prefix: "CHORD?" in any case, "SKL:" and "ChordSkill" exactly. A
    // callback that is not set gives false.
    if (StartsWithNoCase(name, "CHORD?")) {
        return pictures_.smallDiagram && pictures_.smallDiagram(name, picture);
    }
    if (name.substr(0, 4) == "SKL:") {
        return pictures_.skillStrip && pictures_.skillStrip(name, picture);
    }
    constexpr std::string_view kSkillIcon = "ChordSkill";
    if (name.size() > kSkillIcon.size() && name.substr(0, kSkillIcon.size()) == kSkillIcon) {
        // Only the one character after "ChordSkill" is read, as a level from 0 to 5; anything
        // after it is not checked, so "ChordSkill0x" asks for level 0.
        const char level = name[kSkillIcon.size()];
        if (level >= '0' && level <= '5' && pictures_.skillIcon) {
            return pictures_.skillIcon(level - '0', picture);
        }
    }
    return false;
}

}  // namespace kelwise
