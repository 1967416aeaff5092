// Course page sources from arbitrary text: parsing (both switches), showing every page with its
// navigation bar, following the page's links and reading hidden pages never crash or hang, and
// the history stays within its bounds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/platform.h"
#include "content/file_coll.h"
#include "content/html_pages.h"
#include "content/html_tags.h"

namespace {

// Counts each message shown and answers "no" to every confirmation, so any question the pages ask
// takes its refusing path without a user.
class CountingDialogs : public kelwise::Dialogs {
  public:
    void ShowMessage(std::string_view) override { ++messages; }
    bool Confirm(std::string_view) override { return false; }
    int messages = 0;
};

// Keeps only the size of the last HTML loaded; a scroll to a source position past that size
// aborts, so a position outside the shown text is reported as a crash.
class NullViewer : public kelwise::PageViewer {
  public:
    void LoadHtml(std::string_view html) override { size = html.size(); }
    void ScrollToSourcePosition(std::size_t position) override {
        if (position > size) {
            std::abort();
        }
    }
    int Width() const override { return 500; }
    std::size_t size = 0;
};

// The source is stored raw (not compressed) so that each run spends its time parsing.
std::string RawEntry(std::string_view text) {
    // The record is the signature, two zero fields, the text's size twice, the length-prefixed
    // "HTML" and the length-prefixed text; a 10-byte source gives 10, 10, 4, "HTML", 10 and the
    // ten bytes.
    std::string record;
    kelwise::ByteWriter out(record);
    const auto size = static_cast<std::int32_t>(text.size());
    out.WriteU32(kelwise::kFileContSignature);
    out.WriteI32(0);
    out.WriteU32(0);
    out.WriteI32(size);
    out.WriteI32(size);
    out.WriteI32(4);
    out.WriteBytes("HTML");
    out.WriteI32(size);
    out.WriteBytes(text);
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // Bits 0 to 3 give the navigation bar options, bit 4 the first parse switch and bit 5 numbered
    // chapters; e.g. 0x35 gives bar options 5 with the switch and numbered chapters both on.
    const unsigned options = data[0];
    const std::string_view source(reinterpret_cast<const char*>(data) + 1, size - 1);

    CountingDialogs dialogs;
    NullViewer bar;
    NullViewer page;
    kelwise::THtmlPages pages(dialogs);
    pages.HNavBar = &bar;
    pages.HPage = &page;
    pages.NavBarOptions = options & 0x0F;
    pages.NumberedChapters = (options & 0x20) != 0;
    // Each insertion returns the tag again plus a further "<!--#...-->" marker, so inserted text
    // can itself hold more to insert; a run that never ends shows as a hang.
    pages.OnInclude = [](kelwise::THtmlPages&, std::string_view tag, std::string& insertion) {
        insertion = std::string(tag) + "<!--#again-->";
    };
    // The record is always well formed, so a refusal to read it aborts.
    if (!pages.ReadHtmlSource(RawEntry(source))) {
        std::abort();
    }
    pages.ParseSource((options & 0x10) != 0);

    // At most 16 pages and 8 links a page keep each run short.
    const int count = std::min(pages.PageCount(), 16);
    for (int i = 0; i < count; ++i) {
        pages.GoToPage(i);
        std::vector<std::string> links;
        // Takes the href of the first eight tags of the page text, as TagAttribute returns it.
        kelwise::ForEachTag(pages.PageText(i), [&links](std::string_view tag, std::size_t) {
            if (links.size() < 8) {
                links.push_back(kelwise::TagAttribute(tag, "href"));
            }
        });
        for (const std::string& link : links) {
            // A click can change the page and its scrolling, which the page viewer checks against
            // the loaded text's size.
            pages.ViewerLinkClick(&page, link);
            pages.ViewerLinkOver(&page, link);
        }
    }
    pages.GoBack();
    pages.GoForward();
    // After one step back and forward the history must fit kMaxHistory and its position must name
    // an entry; with an empty history, position 0 is not below count 0 and this aborts.
    if (pages.HistoryCount() > kelwise::kMaxHistory ||
        pages.HistoryPosition() >= pages.HistoryCount()) {
        std::abort();
    }
    // Each hidden page's title is read as the title attribute of its first line.
    for (const std::string& hidden : pages.HiddenPages()) {
        const std::string title =
            kelwise::TagAttribute(hidden.substr(0, hidden.find('\n')), "title");
        pages.GetPageByTitle(title);
    }
    // Parsing again with the other switch, then refreshing, runs the same pages through the second
    // mode.
    pages.ParseSource(!(options & 0x10));
    pages.RefreshPage();
    return 0;
}
