/*
 * Tests HtmlView through real widget events: each test loads a page with LoadHtml, clicks, hovers,
 * presses keys or grabs the viewport, and checks what reached the callbacks. The fixture answers
 * every picture request with a red BMP and records each requested name in `requests`. It records
 * each link click in `clicks` and returns `handle`, so a test can leave a link unhandled. Points
 * to click are found from the laid-out QTextDocument (text by searching it, pictures by their
 * object replacement characters), so no test depends on fixed pixel positions.
 */
#include "widgets/html_view.h"

#include <map>
#include <string>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "base/html_text.h"
#include "testing/widget_events.h"

namespace kelwise {
namespace {

using testing_support::Settle;

// BMP keeps the colour exact, so a grabbed pixel can be compared with it. The string is built with
// an explicit size because the encoded bytes contain zero bytes.
std::string Picture(QColor colour, int width = 12, int height = 10) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Names as the pages write them: command words with every character Qt's URL handling changes.
const std::vector<std::string>& NastyNames() {
    // The vector is built once, so every call returns the same object; the loops below index
    // NastyNames()[i] on each pass.
    static const std::vector<std::string> names = {
        "CHORD?Name=C;Chord=x32010;Finger=-32010;Root=0;",
        "BIGCHORD?Name=7#9;Chord=x21-22;Vert=0;ShowFretNo=1",
        "Object=Map;Skill=1234;GIndex=7;",
        "SKL:120.bmp",
        "ChordSkill4",
        "name with  spaces and %20 and %zz",
        "quotes \"double\" and 'single'",
        "#starts-with-hash?x=1#frag",
        "a&b=c;d<e>f",
        "../../etc/passwd",
        "http://example.com/x.png?q=1",
        "caf\xc3\xa9 \xe2\x99\xaf",
    };
    return names;
}

class HtmlViewTest : public ::testing::Test {
  protected:
    // OnImageRequest and OnLinkClick are installed before any page is loaded, and Settle runs
    // after show(), so layout and viewport geometry are real before cursorRect is used.
    HtmlViewTest() {
        view.resize(400, 300);
        view.OnImageRequest = [this](std::string_view name, std::string& picture) {
            requests.emplace_back(name);
            picture = Picture(Qt::red);
            return true;
        };
        view.OnLinkClick = [this](std::string_view link) {
            clicks.emplace_back(link);
            return handle;
        };
        view.show();
        Settle();
    }

    // Centre of the first occurrence of a visible text, in viewport coordinates.
    QPoint TextCentre(const QString& text) {
        // A text that is not found records a failure but still yields a point, built from a null
        // cursor's position 0, so the test goes on.
        const QTextCursor found = view.document()->find(text);
        EXPECT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor start(view.document());
        start.setPosition(found.selectionStart());
        QTextCursor end(view.document());
        end.setPosition(found.selectionEnd());
        const QRect a = view.cursorRect(start);
        const QRect b = view.cursorRect(end);
        // x is midway between the left edges of the start and end cursors, and y is the middle of
        // the start line; this assumes the text sits on one line.
        return QPoint((a.left() + b.left()) / 2, a.center().y());
    }

    // Centre of the n-th picture of the page, in viewport coordinates.
    QPoint PictureCentre(int n) {
        const QTextDocument* doc = view.document();
        for (int at = 0; at < doc->characterCount(); ++at) {
            // n counts down past earlier pictures: with n=1 the first replacement character only
            // brings n to 0, and the second one matches. Form buttons are also objects here, so
            // they are counted as pictures.
            if (doc->characterAt(at) == QChar::ObjectReplacementCharacter && n-- == 0) {
                QTextCursor before(view.document());
                before.setPosition(at);
                QTextCursor after(view.document());
                after.setPosition(at + 1);
                const QRect a = view.cursorRect(before);
                const QRect b = view.cursorRect(after);
                return QPoint((a.left() + b.left()) / 2, a.center().y());
            }
        }
        // Reports the missing picture and returns (0,0), so the calling test still runs on.
        ADD_FAILURE() << "no picture " << n;
        return {};
    }

    void ClickAt(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        // Settle runs after each click, so callbacks that are delivered after Qt has handled the
        // click have run before the test checks them.
        testing_support::Click(*view.viewport(), at, button);
        Settle();
    }

    // Each line is its own paragraph, so a few hundred lines make a page that scrolls.
    std::string LongPage(int lines) {
        std::string page;
        for (int i = 0; i < lines; ++i) {
            page += "<p>line " + std::to_string(i) + "</p>";
        }
        return page;
    }

    // `app` is declared before `view`, and members are built in declaration order, so the
    // QApplication exists before the HtmlView is constructed.
    QApplication& app = testing_support::App();
    HtmlView view;
    std::vector<std::string> requests;
    std::vector<std::string> clicks;
    // OnLinkClick returns this value; false leaves links unhandled, so the view's own "#" anchor
    // scrolling takes over.
    bool handle = true;
};

TEST_F(HtmlViewTest, AsksForEveryPictureByItsNameAsWritten) {
    std::string page;
    for (const std::string& name : NastyNames()) {
        // Each name appears twice, in a double-quoted and in a single-quoted src, yet should be
        // asked for only once.
        page += "<img src=\"" + HtmlAttributeText(name) + "\" alt=x> ";
        std::string single;  // the same name again, in single quotes
        for (const char c : HtmlAttributeText(name)) {
            // Inside a single-quoted attribute a bare ' would end the value, so it is written as
            // &#39;.
            single += c == '\'' ? std::string("&#39;") : std::string(1, c);
        }
        page += "<img src='" + single + "'> ";
    }
    // An unquoted value ends at the first space, so the semicolons stay inside the name.
    page += "<img src=Object=Map;Skill=55;GIndex=0; border=0>";  // unquoted
    view.LoadHtml(page);

    std::vector<std::string> expected = NastyNames();
    expected.push_back("Object=Map;Skill=55;GIndex=0;");
    // Twelve names written twice each, plus the unquoted one, give thirteen requests: one per
    // distinct name.
    EXPECT_EQ(requests, expected);  // each name once, in page order

    // The answers are shown: the first picture is painted red.
    const QImage shot = view.viewport()->grab().toImage();
    // A red pixel at the first picture shows that the answered bytes were decoded and painted.
    EXPECT_EQ(shot.pixelColor(PictureCentre(0)), QColor(Qt::red));
}

TEST_F(HtmlViewTest, PicturesAreAskedAgainForEveryPage) {
    view.LoadHtml("<img src=\"ChordSkill3\">");
    view.LoadHtml("<img src=\"ChordSkill3\">");
    // The same page loaded twice gives two requests, so no answer is kept from one load to the
    // next.
    EXPECT_EQ(requests, (std::vector<std::string>{"ChordSkill3", "ChordSkill3"}));
}

TEST_F(HtmlViewTest, UnansweredPicturesLeaveThePageReadable) {
    view.OnImageRequest = [this](std::string_view name, std::string& picture) {
        requests.emplace_back(name);
        picture = "not a picture";
        // "missing" is refused, and "broken" is accepted with bytes that decode to nothing;
        // neither must stop the page from laying out.
        return name == "broken";
    };
    view.LoadHtml("<img src=missing width=20 height=20> <img src=broken> <a href=L>after</a>");
    EXPECT_EQ(requests, (std::vector<std::string>{"missing", "broken"}));
    ClickAt(TextCentre("after"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"L"}));
}

TEST_F(HtmlViewTest, HandsLinkClicksOverAsWritten) {
    std::string page;
    for (std::size_t i = 0; i < NastyNames().size(); ++i) {
        page += "<p><a href=\"" + HtmlAttributeText(NastyNames()[i]) + "\">LINK" +
                std::to_string(i) + "X</a></p>";
    }
    page += "<p><a href=MSG:20,23>unquoted</a>";
    // A taller view fits all thirteen links, so none of the click points lies outside the
    // viewport.
    view.resize(400, 900);
    view.LoadHtml(page);
    for (std::size_t i = 0; i < NastyNames().size(); ++i) {
        ClickAt(TextCentre(QString("LINK%1X").arg(i)));
    }
    ClickAt(TextCentre("unquoted"));

    std::vector<std::string> expected = NastyNames();
    expected.push_back("MSG:20,23");
    EXPECT_EQ(clicks, expected);
    // The "#starts-with-hash" link was handled (`handle` is true), so the view must not scroll to
    // an anchor.
    EXPECT_EQ(view.ScrollPos(), 0);  // "#starts-with-hash" was handled: no scrolling
}

TEST_F(HtmlViewTest, UnhandledAnchorLinksScrollToTheirAnchor) {
    // Leaves "#end" unhandled, so the click must scroll to <a name=end>.
    handle = false;
    view.LoadHtml("<a href=#end>down</a>" + LongPage(100) + "<a name=end>END</a>" + LongPage(20));
    ClickAt(TextCentre("down"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"#end"}));
    EXPECT_GT(view.ScrollPos(), 0);
    EXPECT_GE(TextCentre("END").y(), 0);
    // Together with the check above, this puts the anchor's text inside the visible viewport.
    EXPECT_LT(TextCentre("END").y(), view.viewport()->height());
}

TEST_F(HtmlViewTest, AClickMayLoadAnotherPage) {
    view.OnLinkClick = [this](std::string_view link) {
        clicks.emplace_back(link);
        // Loads a new page from inside the click handler; the second click must then land on the
        // new page's link.
        view.LoadHtml("<a href=second>second page</a>");
        return true;
    };
    view.LoadHtml("<a href=first>first page</a>");
    ClickAt(TextCentre("first page"));
    ClickAt(TextCentre("second page"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second"}));
}

TEST_F(HtmlViewTest, FormButtonsDeliverTheirClickText) {
    const std::string page =
        "<p><Table cellpadding=5 cellspacing=0 bgcolor=yellow><tr><td><nobr>"
        "<input type=Button OnClick=MIDIDEVICE_0 Value=\"Built-in synthesizer\"> SELECTED"
        "</nobr></td></tr></table>"
        "<p><Table cellpadding=5 cellspacing=0><tr><td><nobr>"
        "<input type=Button OnClick=MIDIDEVICE_1 Value=\"Port &quot;A&quot;\">"
        "</nobr></td></tr></table>";
    std::vector<std::string> controls;
    view.OnControlClick = [&](std::string_view script) {
        controls.emplace_back(script);
        return true;
    };
    view.LoadHtml(page);
    // Buttons are laid out as pictures, so PictureCentre(1) is the second button. Clicking in
    // reverse order shows that each button gives its own OnClick text.
    ClickAt(PictureCentre(1));
    ClickAt(PictureCentre(0));
    EXPECT_EQ(controls, (std::vector<std::string>{"MIDIDEVICE_1", "MIDIDEVICE_0"}));
    EXPECT_TRUE(clicks.empty());
    // Buttons make no picture requests, because the view draws them itself.
    EXPECT_TRUE(requests.empty()) << "button pictures are drawn by the view itself";

    // With OnControlClick cleared, a button's click text goes to OnLinkClick instead.
    view.OnControlClick = nullptr;  // then buttons reach the link handler
    ClickAt(PictureCentre(1));
    EXPECT_EQ(clicks, (std::vector<std::string>{"MIDIDEVICE_1"}));
}

TEST_F(HtmlViewTest, PictureClicksCarryNameAltAndButton) {
    std::vector<ImageClick> pictureClicks;
    view.OnImageClick = [&](const ImageClick& click) { pictureClicks.push_back(click); };
    const std::string alt = "FINDPLAY:ADDCHORD:Name=m7;Chord=x02010;Fret=3;Sharp=1;";
    view.LoadHtml("<a href=\"FINDSEL:ADDCHORD:x\"><img src=\"CHORD?a=1\" Alt=\"" + alt +
                  "\" width=40 height=40 border=0 transp></a> text");
    // A right click on a linked picture reports the picture with its button, but follows no link.
    ClickAt(PictureCentre(0), Qt::RightButton);
    ASSERT_EQ(pictureClicks.size(), 1u);
    EXPECT_EQ(pictureClicks[0].name, "CHORD?a=1");
    EXPECT_EQ(pictureClicks[0].alt, alt);
    EXPECT_EQ(pictureClicks[0].button, Qt::RightButton);
    EXPECT_TRUE(clicks.empty()) << "a right click follows no link";

    // 30 pixels right of the centre of a 40-pixel picture is 10 pixels past its edge, on plain
    // text, so this click reports neither a picture nor a link.
    ClickAt(PictureCentre(0) + QPoint(30, 0));  // beside the picture, on the text
    ClickAt(PictureCentre(0));
    ASSERT_EQ(pictureClicks.size(), 2u);
    EXPECT_EQ(pictureClicks[1].button, Qt::LeftButton);
    // The left click on the picture both reports the picture and follows the link around it.
    EXPECT_EQ(clicks, (std::vector<std::string>{"FINDSEL:ADDCHORD:x"}));
}

TEST_F(HtmlViewTest, HoverReportsLinkTargetsAndPictures) {
    std::vector<std::string> links;
    std::vector<std::string> pictures;
    view.OnLinkHover = [&](std::string_view link) { links.emplace_back(link); };
    view.OnImageHover = [&](std::string_view name, std::string_view alt) {
        pictures.push_back(std::string(name) + "|" + std::string(alt));
    };
    view.LoadHtml(
        "<p><a href=\"HTTP:x?a=1&amp;b=2\">address</a></p><p>plain</p>"
        "<p><img src=P alt=\"a b\" width=30 height=30></p>");
    testing_support::Mouse(*view.viewport(), QEvent::MouseMove, TextCentre("address"));
    testing_support::Mouse(*view.viewport(), QEvent::MouseMove, TextCentre("plain"));
    testing_support::Mouse(*view.viewport(), QEvent::MouseMove, PictureCentre(0));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view.viewport(), &leave);
    // The &amp; in the target is decoded before it is reported. Moving onto plain text reports an
    // empty link, and the later moves add nothing, because no link was entered.
    EXPECT_EQ(links, (std::vector<std::string>{"HTTP:x?a=1&b=2", ""}));
    // Moving onto the picture reports its name and alt; the Leave event reports both as empty
    // ("|").
    EXPECT_EQ(pictures, (std::vector<std::string>{"P|a b", "|"}));
}

// The archive page keeps each chord's skill strip and diagram together in <nobr>: they stay on
// one line, and each is still found under the pointer.
TEST_F(HtmlViewTest, PicturesInNobrStayTogether) {
    std::string page;
    for (int i = 0; i < 12; ++i) {
        page += "<nobr><a href=\"MSG:20," + std::to_string(i) +
                "\"><img src=SKL:120.bmp width=8 height=30><img src=\"CHORD?" + std::to_string(i) +
                "\" alt=" + std::to_string(i) + " width=50 height=30></a>&nbsp;</nobr> ";
    }
    std::vector<ImageClick> pictureClicks;
    view.OnImageClick = [&](const ImageClick& click) { pictureClicks.push_back(click); };
    view.resize(230, 300);
    view.LoadHtml(page);
    // Each <nobr> group is one drawn picture, but requests are still made per name: one for the
    // shared strip plus twelve diagrams make 13.
    EXPECT_EQ(requests.size(), 13u) << "every picture is still asked for by its own name";

    int lines = 0;
    for (int i = 0; i < 12; ++i) {
        // The group is 8+50=58 pixels wide with its centre at 29, so -26 lands at x=3 in the strip
        // and +10 lands at x=39 in the diagram.
        const QPoint centre = PictureCentre(i);  // 58 pixels wide: strip, then diagram
        const PageImage* strip = view.ImageAt(centre - QPoint(26, 0));
        const PageImage* diagram = view.ImageAt(centre + QPoint(10, 0));
        ASSERT_TRUE(strip && diagram) << i;
        EXPECT_EQ(strip->name, "SKL:120.bmp");
        EXPECT_EQ(diagram->name, "CHORD?" + std::to_string(i));
        EXPECT_EQ(diagram->alt, std::to_string(i));
        // Counts rows: the first group starts one, and every change of y from the previous group
        // starts another.
        lines += i == 0 || centre.y() != PictureCentre(i - 1).y();
    }
    EXPECT_GT(lines, 2) << "the view is narrow enough to wrap";

    // A right click on group 5's diagram gives its alt "5" and no link; the left click on the
    // strip that follows gives the strip and that group's link.
    ClickAt(PictureCentre(5) + QPoint(10, 0), Qt::RightButton);
    ClickAt(PictureCentre(5) - QPoint(26, 0));
    ASSERT_EQ(pictureClicks.size(), 2u);
    EXPECT_EQ(pictureClicks[0].alt, "5");
    EXPECT_EQ(pictureClicks[1].name, "SKL:120.bmp");
    EXPECT_EQ(clicks, (std::vector<std::string>{"MSG:20,5"}));
}

TEST_F(HtmlViewTest, SpacePagesDown) {
    view.LoadHtml(LongPage(200));
    testing_support::Key(view, Qt::Key_Space, Qt::NoModifier, " ");
    // Each Space press moves down by exactly one page step of the scroll bar.
    EXPECT_EQ(view.ScrollPos(), view.verticalScrollBar()->pageStep());
    testing_support::Key(view, Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(view.ScrollPos(), 2 * view.verticalScrollBar()->pageStep());
}

TEST_F(HtmlViewTest, ReloadingKeepsTheScrollPosition) {
    view.LoadHtml(LongPage(200));
    view.SetScrollPos(700);
    view.LoadHtml(LongPage(200) + "<p>one more");
    // A longer rebuilt page keeps the position of 700.
    EXPECT_EQ(view.ScrollPos(), 700);
    view.LoadHtml(LongPage(5));  // shorter than the position: as far as it goes
    // A five-line page is shorter than 700, so the position is clamped to the new maximum.
    EXPECT_EQ(view.ScrollPos(), view.verticalScrollBar()->maximum());
    view.LoadHtml(LongPage(200));
    view.ScrollToEnd();
    EXPECT_EQ(view.ScrollPos(), view.verticalScrollBar()->maximum());
    EXPECT_GT(view.ScrollPos(), 700);
}

TEST_F(HtmlViewTest, ScrollsToAnchorsAndSourcePositions) {
    const std::string page = LongPage(80) + "<a name=Group7>G7</a>" + LongPage(10) +
                             "<table><tr><td><selection><b>HERE</b></td></tr></table>" +
                             LongPage(80);
    view.LoadHtml(page);
    // A missing anchor returns false and leaves the position at 0.
    EXPECT_FALSE(view.ScrollToAnchor("Group8"));
    EXPECT_EQ(view.ScrollPos(), 0);
    EXPECT_TRUE(view.ScrollToAnchor("Group7"));
    // The anchor's line should land at the top of the viewport, within 20 pixels.
    EXPECT_NEAR(TextCentre("G7").y(), 0, 20);

    view.SetScrollPos(0);
    // The position is a byte offset into the page text, here the offset of the <selection> tag.
    view.ScrollToSourcePosition(page.find("<selection>"));
    const int y = TextCentre("HERE").y();
    EXPECT_GT(y, 0);
    EXPECT_LT(y, view.viewport()->height());
    const int kept = view.ScrollPos();
    view.ScrollToSourcePosition(page.find("<selection>"));  // already in view: stays
    // A target that is already visible causes no scroll.
    EXPECT_EQ(view.ScrollPos(), kept);
}

// Qt paints black for a bare hex colour; the view shows the colour the page meant.
TEST_F(HtmlViewTest, LegacyColoursArePainted) {
    // bgcolor and color are bare hex without '#', which Qt alone would paint black.
    view.LoadHtml(
        "<table bgcolor=e0e0e0 width=100% cellpadding=8><tr><td>"
        "<font color=C00000 size=7><b>&#x2588;&#x2588;&#x2588;</b></font></td></tr></table>");
    const QImage shot = view.viewport()->grab().toImage();
    const QPoint glyph = TextCentre(QString(3, QChar(0x2588)));
    EXPECT_EQ(shot.pixelColor(glyph), QColor(0xc0, 0, 0));
    // A point at y=12 lies above the glyph but inside the cell's padding of 8, so it shows the
    // table background.
    EXPECT_EQ(shot.pixelColor(glyph.x(), 12), QColor(0xe0, 0xe0, 0xe0));
}

TEST_F(HtmlViewTest, PrintsWithItsPictures) {
    QTemporaryDir dir;
    const QString file = dir.filePath("page.pdf");
    view.LoadHtml("<p>Archive</p><img src=\"CHORD?Name=C;\">");
    // Clears the load's requests, so any request left afterwards could only come from printing.
    requests.clear();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    view.Print(printer);
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A written PDF file begins with "%PDF".
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_TRUE(requests.empty()) << "printing uses the pictures of the page on screen";
}

}  // namespace
}  // namespace kelwise
