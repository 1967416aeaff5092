/*
 * Keeps a progression's practice record under a key built from the intervals and types its chords
 * resolve to, and reads such keys back into a link and a title. It also folds records kept under
 * older numeral keys into the new keys. A record is a set of profile variables, one per prefix in
 * kRecordPrefixes plus a stored link, each named prefix plus key. FoldOldProgressionRecords
 * renames old keys in the practice log first, then moves each old record to every new key found
 * for it and deletes the old one.
 */
#include "practice/progression_records.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <vector>

#include "base/text_util.h"
#include "music/pitch.h"
#include "practice/chord_quality.h"
#include "practice/practice_log.h"
#include "storage/item_tree.h"

namespace kelwise {

namespace {

// One spelling per key, as the Progressions page lists them.
constexpr std::array<std::string_view, 12> kMajorKeys = {"C",  "Db", "D",  "Eb", "E",  "F",
                                                         "F#", "G",  "Ab", "A",  "Bb", "B"};
constexpr std::array<std::string_view, 12> kMinorKeys = {"Cm",  "C#m", "Dm",  "Ebm", "Em",  "Fm",
                                                         "F#m", "Gm",  "G#m", "Am",  "Bbm", "Bm"};

// The variables of a record, as skill_records.h names them, and the link kept beside them.
constexpr std::array<std::string_view, 5> kRecordPrefixes = {"$CS@", "$RC#", "REAL#$RD#",
                                                             "REAL#$LD#", "$GMM@"};
// The tempo variable is one of the record prefixes, but MoveRecord moves it separately from the
// rest.
constexpr std::string_view kTempoPrefix = "$GMM@";
// The stored link sits beside a record but is not in kRecordPrefixes, so HasRecord ignores it.
constexpr std::string_view kLinkPrefix = "$PLINK@";
constexpr std::string_view kLastRatedPrefix = "REAL#$LD#";

// Splits on single spaces and drops empty words. For "I  V", the second space starts an empty run,
// which is skipped, leaving two words.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) {
            words.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return words;
}

std::string CanonicalKeyName(const MusicalKey& key) {
    // An enharmonic key maps to its one listed spelling, so A# major and Bb major both give "Bb".
    const auto root = static_cast<std::size_t>(PitchClass(key.root));
    return std::string(key.mode == KeyMode::Minor ? kMinorKeys[root] : kMajorKeys[root]);
}

// Only the listed spellings are accepted, in any case. The canonical name that matched is what
// gets parsed, so "bb" yields the key Bb.
std::optional<MusicalKey> KeyOfName(std::string_view name) {
    for (int root = 0; root < 12; ++root) {
        for (const KeyMode mode : {KeyMode::Major, KeyMode::Minor}) {
            const auto& names = mode == KeyMode::Minor ? kMinorKeys : kMajorKeys;
            if (UpperCase(names[static_cast<std::size_t>(root)]) == UpperCase(name)) {
                if (const Parsed<MusicalKey> key =
                        ParseKey(names[static_cast<std::size_t>(root)])) {
                    return *key;
                }
            }
        }
    }
    return std::nullopt;
}

// An archive type name as written or in capitals ("M7" is "m7": no type name has a capital).
std::optional<std::string> TypeOfKey(std::string_view written) {
    // A type is accepted only when the archive knows it under exactly that spelling. Lower-casing
    // is the second try, for names kept in capitals.
    for (const std::string& type : {std::string(written), LowerCase(written)}) {
        const std::optional<std::string> known = ArchiveTypeOfPlainSuffix(type);
        if (known && *known == type) {
            return type;
        }
    }
    return std::nullopt;
}

// The chords and key part of "PROG:chords@key".
struct KeyParts {
    std::string_view chords;
    std::string_view key;
};

std::optional<KeyParts> SplitKey(std::string_view key) {
    if (!IsProgressionRecordKey(key)) {
        return std::nullopt;
    }
    const std::string_view rest = key.substr(kProgressionKeyPrefix.size());
    // The last '@' splits the chords from the key name.
    const std::size_t at = rest.rfind('@');
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    return KeyParts{rest.substr(0, at), rest.substr(at + 1)};
}

// Keys written by earlier versions hold numerals, which never contain ":".
bool IsOldKey(std::string_view key) {
    // New keys write every chord as interval:type, so a non-empty chord part with no colon is
    // taken as an old numeral key.
    const std::optional<KeyParts> parts = SplitKey(key);
    return parts && !parts->chords.empty() && parts->chords.find(':') == std::string_view::npos;
}

// A numeral token read back from capitals: its numeral letters stay, its quality is written in
// small letters again ("IMAJ7" -> "Imaj7", "BVII7" -> "bVII7").
std::string NumeralFromCapitals(std::string_view token) {
    std::string out;
    std::size_t i = 0;
    // A leading 'B' or 'b' means flat, while '#' stays sharp.
    while (i < token.size() && (token[i] == 'B' || token[i] == 'b' || token[i] == '#')) {
        out += token[i] == '#' ? '#' : 'b';
        ++i;
    }
    // The numeral letters are kept as stored, and whatever follows them is treated as the quality
    // and lower-cased.
    while (i < token.size() && (token[i] == 'I' || token[i] == 'V')) {
        out += token[i++];
    }
    out += LowerCase(token.substr(i));
    return out;
}

// The new key of an old one, read as written or, failing that, as stored in capitals.
std::optional<std::string> NewKeyOfOld(std::string_view oldKey) {
    const std::optional<KeyParts> parts = SplitKey(oldKey);
    if (!parts) {
        return std::nullopt;
    }
    if (parts->key.empty()) {
        return std::nullopt;
    }
    // Key names were written as a capital letter and small letters ("Bb", "F#m"); in capitals
    // "BB" and "CM" read back that way.
    const Parsed<MusicalKey> key =
        ParseKey(UpperCase(parts->key.substr(0, 1)) + LowerCase(parts->key.substr(1)));
    if (!key) {
        return std::nullopt;
    }
    Parsed<std::vector<ProgressionChord>> chords = ParseProgressionChords(parts->chords, *key);
    // Reading as written fails for keys stored in capitals, whose qualities are in capitals too.
    // Those keys are rebuilt token by token and read again.
    if (!chords) {
        std::string numerals;
        for (const std::string& token : Words(parts->chords)) {
            if (!numerals.empty()) {
                numerals += ' ';
            }
            numerals += NumeralFromCapitals(token);
        }
        chords = ParseProgressionChords(numerals, *key);
    }
    if (!chords) {
        return std::nullopt;
    }
    Progression progression;
    progression.key = *key;
    progression.chords = chords.value();
    return ProgressionRecordKey(progression);
}

std::optional<std::size_t> VarIndex(const TDataItem& profile, const std::string& name) {
    // The name must match exactly, so only the spelling given is found.
    const int index = profile.FindVar(name, TDataItem::kAnyVar, NameMatch::kExact);
    return index < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(index));
}

// Sets `to` to the value of `from`, or removes `to` when there is no `from`.
void CopyVar(TDataItem& profile, const std::string& from, const std::string& to) {
    const std::optional<std::size_t> index = VarIndex(profile, from);
    if (!index) {
        profile.DeleteVar(to, TDataItem::kAnyVar, NameMatch::kExact);
        return;
    }
    const TVarData var = profile.Vars()[*index];
    // Only int, bool and string values are copied; for any other type, `to` is left unchanged.
    switch (var.VarType) {
        case TDataItem::kIntVar:
            profile.SetInt(to, var.IntValue);
            break;
        case TDataItem::kBoolVar:
            profile.SetBool(to, var.IntValue != 0);
            break;
        case TDataItem::kStringVar:
            profile.SetString(to, var.StrValue);
            break;
        default:
            break;
    }
}

bool HasRecord(const TDataItem& profile, std::string_view key) {
    return std::any_of(kRecordPrefixes.begin(), kRecordPrefixes.end(), [&](std::string_view p) {
        return VarIndex(profile, std::string(p) + std::string(key)).has_value();
    });
}

double LastRated(const TDataItem& profile, std::string_view key) {
    return profile.GetReal("$LD#" + std::string(key), 0);
}

void MoveRecord(TDataItem& profile, const std::string& from, const std::string& to) {
    // The source wins when the target has no record or the source was rated later. With equal
    // dates, the target is kept.
    const bool fresher =
        !HasRecord(profile, to) || LastRated(profile, from) > LastRated(profile, to);
    if (fresher) {
        // The rating variables move together, so a winning source also deletes any target variable
        // the source lacks.
        for (const std::string_view prefix : kRecordPrefixes) {
            if (prefix != kTempoPrefix) {
                CopyVar(profile, std::string(prefix) + from, std::string(prefix) + to);
            }
        }
    }
    // Tempo and link are copied when the source wins, and otherwise only to fill a gap, so a kept
    // target never loses its tempo or link.
    for (const std::string_view prefix : {kTempoPrefix, kLinkPrefix}) {
        const std::string source = std::string(prefix) + from;
        const std::string target = std::string(prefix) + to;
        if (VarIndex(profile, source) && (fresher || !VarIndex(profile, target))) {
            CopyVar(profile, source, target);
        }
    }
}

void DeleteRecord(TDataItem& profile, const std::string& key) {
    // Removes every record variable and the stored link, whichever of them exist.
    for (const std::string_view prefix : kRecordPrefixes) {
        profile.DeleteVar(std::string(prefix) + key, TDataItem::kAnyVar, NameMatch::kExact);
    }
    profile.DeleteVar(std::string(kLinkPrefix) + key, TDataItem::kAnyVar, NameMatch::kExact);
}

}  // namespace

std::string ProgressionRecordKey(const Progression& progression) {
    std::string key(kProgressionKeyPrefix);
    bool first = true;
    for (const ProgressionChord& chord : progression.chords) {
        if (!first) {
            key += ' ';
        }
        first = false;
        // The root is written as semitones above the key root, 0 to 11, so Dm7 in C gives "2:m7".
        // A name and a numeral for the same chord therefore give one token.
        key += std::to_string(PitchClass(chord.root - progression.key.root)) + ":" + chord.type;
    }
    key += '@';
    // The canonical key name makes enharmonic keys share one record.
    key += CanonicalKeyName(progression.key);
    return key;
}

bool IsProgressionRecordKey(std::string_view key) {
    // The prefix is compared in capitals, so a key read back from a profile name stored in
    // capitals is still recognised.
    return key.size() >= kProgressionKeyPrefix.size() &&
           UpperCase(key.substr(0, kProgressionKeyPrefix.size())) == kProgressionKeyPrefix;
}

std::optional<ProgressionOfKey> ReadProgressionRecordKey(std::string_view recordKey) {
    const std::optional<KeyParts> parts = SplitKey(recordKey);
    // Old numeral keys are not read here; FoldOldProgressionRecords converts them.
    if (!parts || IsOldKey(recordKey)) {
        return std::nullopt;
    }
    const std::optional<MusicalKey> key = KeyOfName(parts->key);
    if (!key || parts->chords.empty()) {
        return std::nullopt;
    }
    Progression progression;
    progression.key = *key;
    for (const std::string& token : Words(parts->chords)) {
        const std::size_t colon = token.find(':');
        // The interval must be one or two digits before the colon; anything else is refused.
        if (colon == 0 || colon == std::string::npos || colon > 2) {
            return std::nullopt;
        }
        int interval = 0;
        for (std::size_t i = 0; i < colon; ++i) {
            if (token[i] < '0' || token[i] > '9') {
                return std::nullopt;
            }
            interval = interval * 10 + (token[i] - '0');
        }
        const std::optional<std::string> type =
            TypeOfKey(std::string_view(token).substr(colon + 1));
        // An interval above 11 cannot come from ProgressionRecordKey and is refused.
        if (interval > 11 || !type) {
            return std::nullopt;
        }
        ProgressionChord chord;
        chord.root = PitchClass(key->root + interval);
        chord.type = *type;
        // Each chord takes the key's sharp or flat spelling.
        chord.sharp = key->sharp;
        progression.chords.push_back(std::move(chord));
    }
    if (progression.chords.size() > static_cast<std::size_t>(kMaxProgressionChords)) {
        return std::nullopt;
    }
    // Numerals read back to the same roots and types, whatever the type's name starts with.
    ProgressionOfKey out;
    out.link.key = *key;
    out.link.chords = NumeralText(progression);
    const Parsed<std::vector<ProgressionChord>> check =
        ParseProgressionChords(out.link.chords, *key);
    // The numeral text must parse back to the same record key. The two are compared at 4 beats per
    // chord, since the key does not encode beats.
    if (!check ||
        ProgressionRecordKey(Progression{*key, *check, 4}) != ProgressionRecordKey(progression)) {
        return std::nullopt;
    }
    out.title = NameText(progression, Notation::English) + " in " + CanonicalKeyName(*key);
    return out;
}

std::string StoredProgressionLink(const TDataItem& profile, std::string_view key) {
    // Returns an empty string when no link was stored.
    return profile.GetString(std::string(kLinkPrefix) + std::string(key), "");
}

void StoreProgressionLink(TDataItem& profile, std::string_view key, std::string_view link) {
    profile.SetString(std::string(kLinkPrefix) + std::string(key), link);
}

int FoldOldProgressionRecords(TDataItem& profile) {
    std::set<std::string> oldKeys;
    // Profile names are upper-cased before matching, so each old key is collected in capitals, the
    // form the profile holds.
    for (const TVarData& var : profile.Vars()) {
        for (const std::string_view prefix :
             {kRecordPrefixes[0], kRecordPrefixes[1], kRecordPrefixes[2], kRecordPrefixes[3],
              kRecordPrefixes[4], kLinkPrefix}) {
            const std::string name = UpperCase(var.Name);
            if (name.starts_with(prefix) &&
                IsOldKey(std::string_view(name).substr(prefix.size()))) {
                oldKeys.insert(name.substr(prefix.size()));
            }
        }
    }
    // The log keeps each key as it was written: it tells "ii7" from "II7".
    std::map<std::string, std::set<std::string>> newKeys;
    PracticeLog log = LoadPracticeLog(profile);
    std::map<std::string, std::string> renamed;
    // Each written spelling is renamed only once. Spellings that differ only in case share one
    // capitals entry in newKeys, so one old record can get several targets, as "ii7" and "II7" do.
    for (const PracticeEntry& entry : log.Entries()) {
        if (IsOldKey(entry.key) && !renamed.contains(entry.key)) {
            if (const std::optional<std::string> key = NewKeyOfOld(entry.key)) {
                newKeys[UpperCase(entry.key)].insert(*key);
                renamed[entry.key] = *key;
            }
        }
    }
    for (const auto& [from, to] : renamed) {
        log.RenameKey(from, to);
    }
    // The log is written back only when something was renamed.
    if (!renamed.empty()) {
        StorePracticeLog(profile, log);
    }
    int moved = 0;
    for (const std::string& oldKey : oldKeys) {
        // Keys the log never mentions are converted from their capitals form instead.
        std::set<std::string> targets = newKeys[oldKey];
        if (targets.empty()) {
            if (const std::optional<std::string> key = NewKeyOfOld(oldKey)) {
                targets.insert(*key);
            }
        }
        if (targets.empty()) {
            continue;  // kept as it is: nothing is thrown away
        }
        // Every target receives the old record before the old variables are deleted.
        for (const std::string& target : targets) {
            MoveRecord(profile, oldKey, target);
        }
        DeleteRecord(profile, oldKey);
        ++moved;
    }
    // The count is of old keys moved, not of targets written.
    return moved;
}

}  // namespace kelwise
