#pragma once
// TGroup: one group of chords of the "100 chords" course: a built-in pair, a beginners'
// exercise, a group the user added, or a study. The header line of its text decides the kind.
//
// Group text: lines separated by CR LF. "[" header "]" starts a group, "@" comment carries its
// comment, and a line holding "ame=" is a chord record of the group (kept when its name is not
// empty); other lines are ignored.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chords/chord_record.h"

namespace kelwise {

class TGroups;

// Chords per row of a beginners' group unless its header says otherwise.
inline constexpr int kDefaultBasicColumns = 2;
// Longest comment kept from a group text.
inline constexpr std::size_t kMaxGroupComment = 10000;

class TGroup {
  public:
    TGroup() = default;
    explicit TGroup(std::string header) : Header(std::move(header)) {}
    TGroup(const TGroup&) = delete;
    TGroup& operator=(const TGroup&) = delete;

    void ClearChords();
    // Appends the chord of a record text; false (and nothing added) when its name is empty.
    bool AddChordText(std::string_view text);
    void DeleteChord(int index);
    int Count() const { return static_cast<int>(chords_.size()); }
    TDAXChord* Get(int index);
    const TDAXChord* Get(int index) const;
    // Exchanges two chords when both indexes are valid and differ.
    void Swap(int i, int j);

    // Clears the group and reads one group's text: its header, comment and chords.
    void FromText(std::string_view text);
    std::string ToText() const;

    std::string GetComment() const;
    void SetComment(std::string_view comment);

    // The fret strings of the chords, each followed by ",".
    const std::string& GroupKey() const;
    // Position in the owner's list, -1 without owner.
    int Index() const;
    // The group's identity for links: a number unique for the run, 0 outside a group list.
    std::uint64_t Id() const { return id_; }

    bool IsBasic() const;
    bool IsPair() const;
    bool IsAdded() const;
    bool IsStudy() const;
    bool IsAddedStudy() const;
    // Chords per row of a beginners' group ("Cols" in the header), at least 1.
    int Columns() const;

    std::string Header;
    int Number = 0;       // position among the added groups on the last page
    std::string Comment;  // escaped; read and write it through GetComment and SetComment
    TGroups* Owner = nullptr;

  private:
    friend class TGroups;

    std::vector<std::unique_ptr<TDAXChord>> chords_;
    mutable std::optional<std::string> key_;
    std::uint64_t id_ = 0;
};

// One group as a group text reader meets it.
struct GroupTextEntry {
    std::string header;
    std::string comment;               // as written (unescaped)
    std::vector<std::string> records;  // record lines holding "ame="
};

// Reads a group text into its groups, in order. Lines before the first header belong to no group
// and are dropped.
std::vector<GroupTextEntry> ReadGroupText(std::string_view text);

}  // namespace kelwise
