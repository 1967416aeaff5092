// Parsing the course and showing a page with its navigation bar: the built-in course, and a
// made-up course of the finished course's size (60 pages in 12 chapters, about 3 KB a page).
#include <benchmark/benchmark.h>

#include "base/platform.h"
#include "content/built_in_content.h"
#include "content/html_macros.h"

namespace {

// Dialogs that show nothing and answer every confirmation with no, so no run ever waits on a user.
class NoDialogs : public kelwise::Dialogs {
  public:
    void ShowMessage(std::string_view) override {}
    bool Confirm(std::string_view) override { return false; }
};

// A viewer that only touches the loaded HTML so that building it is not optimised away, with its
// width fixed at 600.
class NullViewer : public kelwise::PageViewer {
  public:
    void LoadHtml(std::string_view html) override { benchmark::DoNotOptimize(html.data()); }
    void ScrollToSourcePosition(std::size_t) override {}
    int Width() const override { return 600; }
};

// Pages are titled Page 0 to Page 59 across the twelve chapters, and each holds ten copies of one
// paragraph with a chord picture and a GOTO:shapes link. The only shapes bookmark is on Page 10,
// the first page of the third chapter, so every one of those links has a target.
std::string LargeCourse() {
    std::string source =
        "BLOCK=tip\n<p><b>Tip:</b> keep the thumb behind the neck.</p>\nEND BLOCK\n";
    const std::string paragraph =
        "<p>The 3rd of the chord sits on the 2nd string; move the shape up two frets and the "
        "same fingering gives the chord a whole tone higher. <a href=\"GOTO:shapes\">Shapes</a>"
        " <img src=\"BIGCHORD?Name=maj;Chord=022100;Finger=134211;Root=4;Fret=8;\"></p>\n";
    for (int chapter = 0; chapter < 12; ++chapter) {
        source += "<CHAPTER title=\"Chapter " + std::to_string(chapter + 1) + "\">\n";
        for (int page = 0; page < 5; ++page) {
            source += "<PAGE title=\"Page " + std::to_string(chapter * 5 + page) +
                      "|A page of the course\">\n<TOC content=\"shapes, barre, chapter " +
                      std::to_string(chapter) + "\">\n";
            if (chapter == 2 && page == 0) {
                source += "<BOOKMARK:shapes>\n";
            }
            for (int i = 0; i < 10; ++i) {
                source += paragraph;
            }
            source += "<BLOCK tip>\n<OK>\n";
        }
    }
    return source;
}

// pages is declared after dialogs, bar and page, so those members are built first and dialogs
// already exists when pages takes it; the constructor then hands the two viewers to pages.
struct Course {
    explicit Course(bool large) {
        if (large) {
            pages.SetHtmlSourceText(LargeCourse());
        } else {
            kelwise::LoadBuiltIn(pages, "hpCourse100");
        }
        pages.HNavBar = &bar;
        pages.HPage = &page;
    }
    NoDialogs dialogs;
    NullViewer bar;
    NullViewer page;
    kelwise::THtmlPages pages{dialogs};
};

void BM_ParseCourse(benchmark::State& state) {
    Course course(state.range(0) != 0);
    for (auto _ : state) {
        course.pages.ParseSource(true);
    }
    // Read after the loop, from the last parse of the same source.
    state.counters["pages"] = course.pages.PageCount();
}
BENCHMARK(BM_ParseCourse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Showing a page as the course tab does: navigation bar marked, page decorated by the macros.
void BM_ShowCoursePage(benchmark::State& state) {
    Course course(state.range(0) != 0);
    course.pages.ParseSource(true);
    // Set after parsing, so it acts only when pages are shown. The calc macro always gets the same
    // answer, so every pass does the same work.
    course.pages.OnLoadPage = [](kelwise::THtmlPages&, kelwise::TLoadPageArgs& args) {
        kelwise::ExpandCopyPaste(args.sPage);
        kelwise::ExpandCalc(
            args.sPage, [](const std::vector<std::string>&, std::string& out) { out = "2024"; });
    };
    int index = 0;
    for (auto _ : state) {
        course.pages.GoToPage(index);
        // Wraps to page 0 after the last page (59 to 0 in the large course), so a long run shows
        // every page in turn.
        index = (index + 1) % course.pages.PageCount();
    }
}
BENCHMARK(BM_ShowCoursePage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
