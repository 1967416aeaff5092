// The built-in content, checked as the program will show it: the course and help sources parse
// without missing blocks, every link resolves, every picture is answered, and the pictures and
// help pages the program asks for by name are there.
#include "content/built_in_content.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <algorithm>

#include "base/numbers.h"
#include "base/text_util.h"
#include "chords/chord_archive.h"
#include "chords/voicing_rule_test_support.h"
#include "content/content_check_test_support.h"
#include "content/html_tags.h"
#include "practice/progression_link.h"
#include "practice/shape_choice.h"
#include "storage/params.h"
#include "testing/fake_viewer.h"

namespace kelwise {
namespace {

// Judges what links say about archive chords, against the chord archive as a new user has it:
// drill links, chord views and diagram pictures must carry records of archive chords, audition
// links archive indexes, chord lists archive type names, and progression links must read and
// find a shape for every chord within the default fret range.
class ArchiveLinks {
  public:
    // Loads the archive's built-in chords once, so every check compares links against the archive
    // a new user starts with.
    ArchiveLinks() { archive_.LoadBuiltIns(); }

    // Returns an empty string for a good link and a message otherwise. A link that matches none of
    // the prefixes gets "not an archive link".
    std::string Problem(std::string_view link) const {
        // Prefixes compare case-insensitively, so "ChordDrill@" matches. "CHORDDRILLX@" needs its
        // own test because its X keeps it from starting with "CHORDDRILL@".
        if (StartsWithNoCase(link, "CHORDDRILLX@") || StartsWithNoCase(link, "CHORDDRILL@")) {
            const bool list = StartsWithNoCase(link, "CHORDDRILLX@");
            const std::string_view rest = link.substr(link.find('@') + 1);
            // The character after "@" is the drill kind and the record follows directly. For
            // example, "ChordDrill@2Name=maj;..." checks kind 2 and the record "Name=maj;...".
            if (rest.empty() || rest[0] < '1' || rest[0] > '7') {
                return "no drill kind 1..7 after \"@\"";
            }
            if (!list) {
                return RecordProblem(rest.substr(1));
            }
            int records = 0;
            // A list drill holds comma-separated records. Blank pieces are skipped, the first
            // failing record's problem is returned, and a list with no records at all is itself a
            // problem.
            for (const std::string& piece : Split(rest.substr(1), ',')) {
                if (!Trim(piece).empty()) {
                    ++records;
                    if (std::string problem = RecordProblem(Trim(piece)); !problem.empty()) {
                        return problem;
                    }
                }
            }
            return records > 0 ? std::string() : "a list drill without chords";
        }
        // Each of these prefixes is followed directly by one chord record.
        for (std::string_view prefix : {"CHORDVIEW:", "CHORD?", "BIGCHORD?"}) {
            if (StartsWithNoCase(link, prefix)) {
                return RecordProblem(link.substr(prefix.size()));
            }
        }
        if (IsProgressionLink(link)) {
            return ProgressionProblem(link);
        }
        if (StartsWithNoCase(link, "MSG:")) {
            // The archive index follows the first comma, so "MSG:88,12" checks index 12. The index
            // must parse and lie between 0 and Count() - 1, which is why "MSG:20,x" fails.
            const std::optional<int> index = ParseInt(link.substr(link.find(',') + 1));
            return index && *index >= 0 && *index < archive_.Count() ? std::string()
                                                                     : "no archive chord there";
        }
        if (StartsWithNoCase(link, "ListChords=")) {
            const std::vector<std::string> types = archive_.TypeNames();
            // 11 is the length of "ListChords=", and the type name must equal an archive type name
            // exactly.
            const std::string type(link.substr(11));
            return std::find(types.begin(), types.end(), type) != types.end()
                       ? std::string()
                       : "no chord of type \"" + type + "\" in the archive";
        }
        return "not an archive link";
    }

  private:
    // Three stages run in turn, and the first error message ends the check: parse the link, build
    // its progression, then plan shapes from the archive with the link's voicing choice.
    std::string ProgressionProblem(std::string_view link) const {
        const Parsed<ProgressionLink> parsed = ParseProgressionLink(link);
        if (!parsed) {
            return parsed.error().message;
        }
        const Parsed<Progression> progression = LinkProgression(*parsed);
        if (!progression) {
            return progression.error().message;
        }
        ShapeChoiceOptions options;
        options.voicings = parsed->voicings;
        const Parsed<ShapePlanner> planner = ShapePlanner::Make(*progression, archive_, options);
        return planner ? std::string() : planner.error().message;
    }

    // Incomplete records are rejected first. The record must then match an archive chord on name,
    // fret string and root taken modulo 12. Only the first voicing problem of the matched record
    // is reported.
    std::string RecordProblem(std::string_view record) const {
        TDAXChord chord;
        chord.FromText(record);
        if (!chord.IsComplete()) {
            return std::string(1, '"').append(record).append("\" is not a complete chord");
        }
        for (int i = 0; i < archive_.Count(); ++i) {
            const TDAXChord& known = *archive_.Get(i);
            if (known.Name == chord.Name && known.FretString() == chord.FretString() &&
                Modulo(known.Root, 12) == Modulo(chord.Root, 12)) {
                // The page's own finger string is checked too: it may differ from the archive's.
                const std::vector<std::string> problems = VoicingProblems(record);
                return problems.empty() ? std::string()
                                        : std::string(1, '"').append(record).append("\" ").append(
                                              problems.front());
            }
        }
        return std::string(1, '"').append(record).append("\" is not an archive chord");
    }

    TDAXChords archive_;
};

// Loads every component except the fretboard woods and parses both page sources. EXPECT rather
// than ASSERT lets the remaining checks run when one component fails to load.
struct BuiltIn {
    BuiltIn() {
        EXPECT_TRUE(LoadBuiltIn(images, "ImgColl"));
        EXPECT_TRUE(LoadBuiltIn(files, "FileColl"));
        EXPECT_TRUE(LoadBuiltIn(splash, "FileColl1"));
        EXPECT_TRUE(LoadBuiltIn(course, "hpCourse100"));
        EXPECT_TRUE(LoadBuiltIn(help, "hpSystem"));
        course.ParseSource(true);
        help.ParseSource(true);
    }

    // The order in which the program answers a page's picture requests.
    bool PictureKnown(std::string_view name) const {
        return images.IndexOf(name) >= 0 || course.IndexOf(name) >= 0 || help.IndexOf(name) >= 0;
    }

    // Collect the messages the page engines raise while loading and parsing; CheckPages reads them
    // alongside the pages.
    RecordingDialogs courseMessages;
    RecordingDialogs helpMessages;
    TFileColl images;
    TFileColl files;
    TFileColl splash;
    // These are declared after the RecordingDialogs they take, because members are constructed in
    // declaration order.
    THtmlPages course{courseMessages};
    THtmlPages help{helpMessages};
};

// Joins the problems one per line, so a failed expectation prints the whole list; an empty list
// yields "".
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Every listed component, the page components included, must also load into a plain TFileColl, and
// an unknown name must fail.
TEST(BuiltInContent, EveryComponentLoads) {
    for (std::string_view component : BuiltInComponents()) {
        SCOPED_TRACE(component);
        EXPECT_FALSE(FindBuiltInContent(component).fileBlob.empty());
        TFileColl coll;
        EXPECT_TRUE(LoadBuiltIn(coll, component));
    }
    TFileColl unknown;
    EXPECT_FALSE(LoadBuiltIn(unknown, "NoSuchCollection"));
}

TEST(BuiltInContent, WoodsAreJpegPicturesInTheOrderOfTheWoodChoice) {
    TFileColl woods;
    ASSERT_TRUE(LoadBuiltIn(woods, "FbdColl"));
    // The file order is the order of the wood choice, so file i of the collection is the i-th wood
    // offered.
    const std::vector<std::string> names = {"10 MAPLE", "04 WOOD", "MAHOGANY.JPG", "05 EBONY",
                                            "30 MAHOGANY"};
    ASSERT_EQ(woods.Count(), static_cast<int>(names.size()));
    for (int i = 0; i < woods.Count(); ++i) {
        const std::string& name = names[static_cast<std::size_t>(i)];
        EXPECT_EQ(woods.FileName(i), name);
        // Each file must begin with the two bytes that open a JPEG file.
        EXPECT_TRUE(woods.Items(i)->ExtractText().starts_with("\xFF\xD8")) << name;
    }
}

TEST(BuiltInContent, CourseAndHelpPassTheContentChecks) {
    BuiltIn b;
    ContentCheckOptions options;
    options.pictureKnown = [&b](std::string_view name) { return b.PictureKnown(name); };
    const ArchiveLinks archive;
    options.archiveLink = [&archive](std::string_view link) { return archive.Problem(link); };
    // Course pages must carry diagram records that the archive checks accept.
    options.diagramRecords = true;
    EXPECT_EQ(Joined(CheckPages(b.course, b.courseMessages.messages, options)), "");
    // The finder help holds diagram templates that the program fills in.
    options.diagramRecords = false;
    // Help pages are not numbered pages (the help PageCount is checked to be 0 below), so they are
    // checked only when hidden pages are included.
    options.hiddenPages = true;
    EXPECT_EQ(Joined(CheckPages(b.help, b.helpMessages.messages, options)), "");
}

// A chapter row of the navigation bar is the only row that starts in bold.
int ChapterCount(const THtmlPages& pages) {
    int count = 0;
    // Each search resumes one past the previous match, so every occurrence in the navigation bar
    // is counted.
    for (std::size_t at = pages.NavBar().find("<tr><td><b>"); at != std::string::npos;
         at = pages.NavBar().find("<tr><td><b>", at + 1)) {
        ++count;
    }
    return count;
}

TEST(BuiltInContent, CourseIsFinishedAndOpensOnItsCover) {
    BuiltIn b;
    // These are lower bounds, so adding pages or chapters keeps the test passing.
    EXPECT_GE(b.course.PageCount(), 40);
    EXPECT_GE(ChapterCount(b.course), 8);
    // Every page of the source is finished: none is left aside as a draft.
    EXPECT_EQ(b.course.HiddenPages().size(), 0u);
    // The first page must hold the <INDEX> tag, matched case-insensitively.
    EXPECT_NE(FindNoCase(b.course.PageText(0), "<INDEX>"), std::string::npos);
    for (int i = 0; i < b.course.PageCount(); ++i) {
        EXPECT_FALSE(b.course.PageTitle(i).empty()) << "page " << i;
    }
}

TEST(BuiltInContent, HelpPagesTheProgramAsksFor) {
    BuiltIn b;
    // Help pages are reached only by title, never as numbered pages.
    EXPECT_EQ(b.help.PageCount(), 0);
    for (const char* title :
         {"SYSTEM.PATTERN.HELP", "SYSTEM.FINDER", "SYSTEM.MAPHELP", "SYSTEM.ARCHIVE.HELP"}) {
        EXPECT_FALSE(b.help.GetPageByTitle(title).empty()) << title;
    }
    // The finder help must contain each of these phrases verbatim, with case respected.
    const std::string finder = b.help.GetPageByTitle("SYSTEM.FINDER");
    for (const char* words :
         {"to see it in detail", "PLAY CHORD", "Show NOTES", "Show DEGREES", "Show FINGERING"}) {
        EXPECT_NE(finder.find(words), std::string::npos) << words;
    }
    EXPECT_NE(b.help.GetPageByTitle("SYSTEM.MAPHELP").find("href=\"MAP\""), std::string::npos);

    // The archive help loses its sections one by one, as the archive page shows it.
    std::string archive = b.help.GetPageByTitle("SYSTEM.ARCHIVE.HELP");
    // The archive help must carry its SHOW and HIDE links with exactly these targets.
    EXPECT_NE(archive.find("href=\"MSG:141\">SHOW<"), std::string::npos);
    EXPECT_NE(archive.find("href=\"MSG:142\">HIDE<"), std::string::npos);
    for (const char* section : {"editing", "haschord", "general"}) {
        // Each section is removed from a fresh copy, so each one must be found exactly once by
        // itself, independent of the others.
        std::string copy = archive;
        EXPECT_EQ(RemoveElements(section, copy, true), 1) << section;
    }
}

// Width and height of a bitmap file, or -1 when it is none.
std::pair<int, int> BitmapSize(const std::string& file) {
    // The 26 bytes cover the fields read below: the "BM" signature, the file size at offset 2, and
    // the width and height at offsets 18 and 22.
    if (file.size() < 26 || file.substr(0, 2) != "BM") {
        return {-1, -1};
    }
    // Reads a little-endian 32-bit value at offset i. The top byte is widened to unsigned before
    // its shift, and the cast to int32 keeps the stored sign.
    const auto at = [&](std::size_t i) {
        return static_cast<std::int32_t>(
            static_cast<unsigned char>(file[i]) | static_cast<unsigned char>(file[i + 1]) << 8 |
            static_cast<unsigned char>(file[i + 2]) << 16 |
            static_cast<std::uint32_t>(static_cast<unsigned char>(file[i + 3])) << 24);
    };
    // A stored size that disagrees with the real length marks the file as no bitmap.
    if (static_cast<std::size_t>(at(2)) != file.size()) {
        return {-1, -1};
    }
    // For example, width bytes 12 00 00 00 at offset 18 give 18.
    return {at(18), at(22)};
}

TEST(BuiltInContent, PicturesTheProgramAsksForByName) {
    BuiltIn b;
    // The loop below also requires every one of the 40 files to read as a bitmap with a positive
    // width.
    EXPECT_EQ(b.images.Count(), 40);
    for (const char style : {'A', 'B'}) {
        // A0.BMP to A12.BMP and B0.BMP to B12.BMP: 26 pictures, each 18 by 18.
        for (int n = 0; n <= 12; ++n) {
            const std::string name = std::string(1, style) + std::to_string(n) + ".BMP";
            EXPECT_EQ(BitmapSize(b.images.GetFileText(name)), std::make_pair(18, 18)) << name;
        }
    }
    for (int i = 0; i < b.images.Count(); ++i) {
        EXPECT_GT(BitmapSize(b.images.GetFileText(b.images.FileName(i))).first, 0)
            << b.images.FileName(i);
    }
    EXPECT_EQ(BitmapSize(b.images.GetFileText("ChordSkill4")), std::make_pair(11, 11));
    EXPECT_EQ(BitmapSize(b.images.GetFileText("blank4.bmp")), std::make_pair(4, 4));
    EXPECT_EQ(BitmapSize(b.images.GetFileText("braces.bmp")).first, 10);
    // The @2x splash must be exactly twice the plain one in both dimensions.
    EXPECT_EQ(BitmapSize(b.splash.GetFileText("KEL_SPLASH.BMP")), std::make_pair(403, 305));
    EXPECT_EQ(BitmapSize(b.splash.GetFileText("KEL_SPLASH@2x.BMP")), std::make_pair(806, 610));
    // The help component carries exactly four picture files.
    EXPECT_EQ(b.help.Count(), 4);
    EXPECT_NE(b.files.GetFileText("ORB_MISC_PAGES.HTML").find("<html>"), std::string::npos);
}

// The checks themselves, on a small course with one fault of each kind.
TEST(ContentCheck, FindsEveryKindOfFault) {
    RecordingDialogs dialogs;
    THtmlPages pages(dialogs);
    // One source holds one instance of each fault. Its three PAGE tags give course pages "A" and
    // "B" and the hidden page "SYSTEM.HELP". Links marked "ok" must raise nothing.
    pages.SetHtmlSourceText(
        "<PAGE title=\"A\"><BOOKMARK:here>\n"
        "<a href=\"@1\">ok</a> <a href=\"@2\">far</a> <a href=\"PREVPAGE\">before</a>\n"
        "<a href=\"GOTO:here\">ok</a> <a href=\"GOTO:there\">lost</a> <a href=\"goto+1\">ok</a>\n"
        "<img src=\"CHORD?C6=022100\"> <img src=\"STAR.BMP\"> <img src=\"NONE.BMP\">\n"
        "<a href=\"ChordDrill@2Name=maj;Chord=022100;Finger=134211;Root=4;\">ok</a>\n"
        "<a href=\"ChordDrill@2Name=maj;Chord=02----;\">too few strings</a>\n"
        "<a href=\"ChordDrill@3Name=maj;Chord=022200;Root=4;\">no such chord</a>\n"
        "<a href=\"CHORDDRILLX@1Name=m;Chord=022000;Root=4;, Name=7;Chord=020100;Root=4;\">ok</a>\n"
        "<a href=\"MSG:88,12\">ok</a> <a href=\"MSG:20,x\">bad index</a> <a href=\"MIXER\">ok</a>\n"
        "<a href=\"FINDER:PLAY\">unknown</a> <a href=\"#top\">ok</a> <BLOCK missing>\n"
        "<CALC year> <CALC yaer> <CALC ListChords=maj7> <CALC ListChords=maj8>\n"
        "<COPY x>[</COPY><PASTE x><PASTE y>\n"
        "<a href=\"CHORDVIEW:Name=maj;Chord=022100;Finger=134211;Root=4;Fret=3;\">ok</a>\n"
        "<a href=\"CHORDVIEW:Name=m;Chord=022100;Root=4;\">wrong type</a>\n"
        "<a href=\"Progression@Chords=ii7 V7 Imaj7;Key=Bb;Beats=4;MM=60;\">ok</a>\n"
        "<a href=\"Progression@Chords=I IV V;Key=H;\">no such key</a>\n"
        "<a href=\"Progression@Chords=I9 IV7;Voicings=own;\">no own chords</a>\n"
        "<img src=\"BIGCHORD?Name=m;Chord=-02210;Finger=-13421;Root=9;ShowFretNo=1;\">\n"
        "<img src=\"CHORD?C6=022000;Name=maj;Root=4;\"> <TOC content=\"the 3rd string\">\n"
        "<OK>\n"
        "<PAGE title=\"B\">\n<a href=\"NEXT\">after the last</a> <OK>\n"
        "<PAGE title=\"SYSTEM.HELP\">\n<a href=\"@0\">not here</a> <a href=\"MAP\">ok</a>\n");
    pages.ParseSource(true);
    ContentCheckOptions options;
    // Only STAR.BMP counts as known, so NONE.BMP is the single missing picture.
    options.pictureKnown = [](std::string_view name) { return EqualsNoCase(name, "star.bmp"); };
    const ArchiveLinks archive;
    options.archiveLink = [&archive](std::string_view link) { return archive.Problem(link); };
    options.hiddenPages = true;
    options.diagramRecords = true;
    // Every fault appears exactly once, in the order CheckPages reports them rather than in source
    // order.
    EXPECT_EQ(
        Joined(CheckPages(pages, dialogs.messages, options)),
        "source: Block <BLOCK MISSING> not found\n"
        "page 0 \"A\": a tag is cut by another \"<\": <TOC content=\"the 3<sup>rd</sup> "
        "string\"\n"
        "page 0 \"A\": unknown computed value <CALC yaer>\n"
        "page 0 \"A\": ListChords=maj8: no chord of type \"maj8\" in the archive\n"
        "page 0 \"A\": CHORD?C6=022000;Name=maj;Root=4;: \"C6=022000;Name=maj;Root=4;\" "
        "is not an archive chord\n"
        "page 0 \"A\": Progression@Chords=I9 IV7;Voicings=own;: No voicing of type 9 among "
        "your own chords (chord 1, C9).\n"
        "page 0 \"A\": Progression@Chords=I IV V;Key=H;: Unknown key \"H\": write a note name "
        "such as C, F# or Bb, with m for minor (Am).\n"
        "page 0 \"A\": CHORDVIEW:Name=m;Chord=022100;Root=4;: \"Name=m;Chord=022100;Root=4;\" "
        "is not an archive chord\n"
        "page 0 \"A\": nothing to paste for <PASTE y>\n"
        "page 0 \"A\": unknown link \"FINDER:PLAY\"\n"
        "page 0 \"A\": MSG:20,x: no archive chord there\n"
        "page 0 \"A\": ChordDrill@3Name=maj;Chord=022200;Root=4;: \"Name=maj;Chord=022200;"
        "Root=4;\" is not an archive chord\n"
        "page 0 \"A\": ChordDrill@2Name=maj;Chord=02----;: \"Name=maj;Chord=02----;\" is not "
        "a complete chord\n"
        "page 0 \"A\": no picture \"NONE.BMP\"\n"
        "page 0 \"A\": CHORD?C6=022100: \"C6=022100\" is not a complete chord\n"
        "page 0 \"A\": no bookmark for \"GOTO:there\"\n"
        "page 0 \"A\": \"PREVPAGE\" on the first page\n"
        "page 0 \"A\": link \"@2\" leads to no page\n"
        "page 1 \"B\": \"NEXT\" on the last page\n"
        "hidden page \"SYSTEM.HELP\": page move \"@0\" outside the course pages\n");
}

}  // namespace
}  // namespace kelwise
