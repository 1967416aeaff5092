/*
 * Reads and writes the CR LF group text and keeps one group's chords. ReadGroupText splits a text
 * into a header, a comment and record lines for each group. TGroup::FromText takes the first of
 * those groups and turns each record into a chord the group owns. ToText writes the header, a
 * one-line comment and each chord's record back in the same form, so a written group reads back
 * unchanged. The comment is stored escaped on both paths, and each change to the chord list drops
 * the cached fret-string key.
 */
#include "practice/chord_group.h"

#include <algorithm>

#include "base/escaping.h"
#include "base/text_util.h"
#include "practice/chord_groups.h"
#include "storage/params.h"

namespace kelwise {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A record is recognised by "ame=" anywhere in the line, in any case, so "NAME=m;..." counts; a
// line without it is ignored rather than read as an empty chord.
bool IsRecordLine(std::string_view line) {
    return FindNoCase(line, "ame=") != std::string_view::npos;
}

// A comment goes on one line of the written form; a line break inside it would start a line of
// its own and be read as a header or a record.
std::string OneLine(std::string comment) {
    std::replace_if(
        comment.begin(), comment.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return comment;
}

}  // namespace

std::vector<GroupTextEntry> ReadGroupText(std::string_view text) {
    std::vector<GroupTextEntry> groups;
    for (const std::string& line : SplitLines(text)) {
        if (!line.empty() && line.front() == '[') {
            // Without a closing bracket the header runs to the end of the line; with one, text
            // after it is dropped, so "[Basic##Info;##] trailing" gives "Basic##Info;##".
            const std::size_t close = line.find(']', 1);
            GroupTextEntry& group = groups.emplace_back();
            group.header =
                line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            continue;
        }
        // Comment and record lines before the first header have no group to join and are skipped.
        if (groups.empty()) {
            continue;
        }
        if (!line.empty() && line.front() == '@') {
            // The comment is cut to kMaxGroupComment characters, and a later "@" line in the same
            // group replaces the earlier one.
            groups.back().comment = line.substr(1, kMaxGroupComment);
        } else if (IsRecordLine(line)) {
            groups.back().records.push_back(line);
        }
    }
    return groups;
}

void TGroup::ClearChords() {
    chords_.clear();
    // Each change to the chord list drops the cached key so that GroupKey rebuilds it on its next
    // call.
    key_.reset();
}

bool TGroup::AddChordText(std::string_view text) {
    auto chord = std::make_unique<TDAXChord>();
    chord->FromText(text);
    // A chord left without a name is refused before the group takes ownership, so the list and the
    // cached key stay as they were.
    if (chord->Name.empty()) {
        return false;
    }
    chords_.push_back(std::move(chord));
    key_.reset();
    return true;
}

void TGroup::DeleteChord(int index) {
    if (index < 0 || index >= Count()) {
        return;
    }
    chords_.erase(chords_.begin() + index);
    key_.reset();
}

TDAXChord* TGroup::Get(int index) {
    return index >= 0 && index < Count() ? chords_[static_cast<std::size_t>(index)].get() : nullptr;
}

const TDAXChord* TGroup::Get(int index) const {
    return index >= 0 && index < Count() ? chords_[static_cast<std::size_t>(index)].get() : nullptr;
}

void TGroup::Swap(int i, int j) {
    if (i == j || i < 0 || j < 0 || i >= Count() || j >= Count()) {
        return;
    }
    std::swap(chords_[static_cast<std::size_t>(i)], chords_[static_cast<std::size_t>(j)]);
    key_.reset();
}

void TGroup::FromText(std::string_view text) {
    // Clearing first makes this a full replacement; a text with no header leaves no chords and no
    // comment, but the old Header stays.
    ClearChords();
    Comment.clear();
    std::vector<GroupTextEntry> groups = ReadGroupText(text);
    if (groups.empty()) {
        return;
    }
    GroupTextEntry& group = groups.front();
    Header = std::move(group.header);
    // The entry holds the comment as written, so it goes through SetComment to be stored escaped.
    SetComment(group.comment);
    for (const std::string& record : group.records) {
        AddChordText(record);
    }
}

std::string TGroup::ToText() const {
    std::string text = "[";
    text += Header;
    text += "]";
    text += kLineEnd;
    // The comment line is written only when the comment is non-empty, so a group without one reads
    // back without one; line breaks become spaces so the comment cannot start a header or record
    // line.
    if (const std::string comment = GetComment(); !comment.empty()) {
        text += '@';
        text += OneLine(comment);
        text += kLineEnd;
    }
    for (const auto& chord : chords_) {
        text += chord->ToText();
        text += kLineEnd;
    }
    return text;
}

std::string TGroup::GetComment() const {
    return UnescapeText(Comment);
}

void TGroup::SetComment(std::string_view comment) {
    Comment = EscapeText(comment);
}

const std::string& TGroup::GroupKey() const {
    if (!key_) {
        std::string key;
        for (const auto& chord : chords_) {
            // Example: chords 022100 and 022000 give "022100,022000,"; a group with no chords
            // gives an empty key.
            key += chord->FretString() + ",";
        }
        key_ = std::move(key);
    }
    return *key_;
}

int TGroup::Index() const {
    return Owner == nullptr ? -1 : Owner->IndexOf(this);
}

bool TGroup::IsBasic() const {
    return Header.find("Basic#") != std::string::npos;
}

bool TGroup::IsPair() const {
    return Header.find("Group#") != std::string::npos;
}

bool TGroup::IsAdded() const {
    return Header.find("AddG#") != std::string::npos;
}

bool TGroup::IsStudy() const {
    return IsAddedStudy() || Header.find("Study#") != std::string::npos;
}

bool TGroup::IsAddedStudy() const {
    return Header.find("AddS#") != std::string::npos;
}

int TGroup::Columns() const {
    const int columns = GetParamInt(Header, "Cols", kDefaultBasicColumns);
    // A "Cols" value below 1 falls back to kDefaultBasicColumns, so "Cols=0" gives 2, as does a
    // header without Cols.
    return columns >= 1 ? columns : kDefaultBasicColumns;
}

}  // namespace kelwise
