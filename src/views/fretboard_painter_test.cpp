/*
 * Checks FretboardPainter on a TVGuitar of 1071 × 181 logical pixels with 15 frets in wood look 3.
 * It tests the board's pixels (wood, inlays, fret wires, nut, strings, shadows), that mark and
 * hover changes leave the screen as a fresh full paint would show it, that bad picture bytes are
 * logged, and that pictures at ratio 2 look the same. The fixture paints once in its constructor.
 * After that, every SetMarkz, SetGMark or hover call on the guitar repaints through the painter
 * attached as its canvas, with no PaintAll.
 */
#include "views/fretboard_painter.h"

#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPainter>

#include "app/core/collection_woods.h"
#include "base/qt_colour.h"
#include "chords/picture_test_support.h"
#include "embedded/fretboard_nut.h"
#include "music/mark_descriptor.h"
#include "testing/manual_scheduler.h"
#include "testing/test_application.h"
#include "views/apply_wood.h"
#include "views/note_mark.h"

namespace kelwise {
namespace {

using ::testing::HasSubstr;

// Pixels as 0xRRGGBB so that failures print readably.
unsigned Px(const QImage& image, int x, int y) {
    // Alpha is masked off, so a pixel can be compared with a 0xRRGGBB constant, and a failure
    // prints six hex digits.
    return image.pixel(x, y) & 0xFFFFFFu;
}
// The same mask on a palette colour, so both sides of a comparison have the same form.
unsigned Px(Colour c) {
    return ToQRgb(c) & 0xFFFFFFu;
}

// Empty when the pictures are equal, else the box of the pixels that differ.
std::string Difference(const QImage& a, const QImage& b) {
    // The loop reads both pictures at the same coordinates, so a size mismatch is reported before
    // it starts.
    if (a.size() != b.size()) {
        return "sizes differ";
    }
    // A null QRect united with a rect gives that rect, so the box grows from the first differing
    // pixel to the bounding box of all of them.
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if ((a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    // The box stays null only when no pixel differs. Tests compare with "", so a failure prints
    // the box instead of a bare false.
    if (box.isNull()) {
        return "";
    }
    // Pixels differing at (3, 5) and (7, 9) give "differ in x 3..7, y 5..9".
    return "differ in x " + std::to_string(box.left()) + ".." + std::to_string(box.right()) +
           ", y " + std::to_string(box.top()) + ".." + std::to_string(box.bottom());
}

// Each ratio × ratio block averaged: how a dense picture looks at one pixel per logical pixel.
QImage Reduced(const QImage& dense, int ratio) {
    // Integer division drops any partial block at the right or bottom edge; 2142 × 362 at ratio 2
    // gives 1071 × 181.
    QImage out(dense.width() / ratio, dense.height() / ratio, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            // Per-channel sums; alpha is ignored, matching the masked comparisons elsewhere.
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < ratio; ++dy) {
                for (int dx = 0; dx < ratio; ++dx) {
                    const QRgb c = dense.pixel(x * ratio + dx, y * ratio + dy);
                    r += qRed(c), g += qGreen(c), b += qBlue(c);
                }
            }
            const int n = ratio * ratio;
            // The average truncates: a block of 10, 11, 11, 11 sums to 43 and gives 43 / 4 = 10.
            out.setPixel(x, y, qRgb(r / n, g / n, b / n));
        }
    }
    return out;
}

// The share of pixels in which some channel differs by more than `tolerance`.
double ShareDiffering(const QImage& a, const QImage& b, int tolerance) {
    // Sizes are taken from `a`, so both pictures must have the same size.
    long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // A pixel counts once, however many of its channels are beyond the tolerance.
            if (std::abs(qRed(p) - qRed(q)) > tolerance ||
                std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance) {
                ++differing;
            }
        }
    }
    // A share from 0 to 1; over 1071 × 181 = 193851 pixels, a limit of 0.01 allows about 1938
    // differing ones.
    return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
}

// The physical pixels of a logical area of a dense picture.
QImage Part(const QImage& dense, const Rect& area) {
    // The ratio is read from the picture itself, so a logical area is scaled to match whichever
    // picture is passed, Board() or Screen().
    const int ratio = static_cast<int>(dense.devicePixelRatio());
    return dense.copy(area.left * ratio, area.top * ratio, area.Width() * ratio,
                      area.Height() * ratio);
}

// Members are built in declaration order: log and clock before the guitar, the guitar before the
// painter that attaches to it.
class PainterTest : public ::testing::Test {
  protected:
    // The comma operator creates a TestApplication temporary that lives until the guitar's
    // initialiser ends; the guitar itself receives `log`.
    PainterTest() : guitar((TestApplication(), log), clock), painter(guitar, log) {
        // Logical size; at ratio 2 the tests expect pictures of 2142 × 362.
        guitar.SetSize(1071, 181);
        guitar.SetFretMax(15);
        guitar.ApplyWoodLook(3);  // black board, silver strings and inlays
        // Board() and Screen() exist from here on, so every test starts after a full paint.
        painter.PaintAll();
    }
    const GuitarPosition& At(int string, int fret) const {
        // IndexOf turns a string and fret into the index of the guitar's position.
        return guitar.Position(TVGuitar::IndexOf(string, fret));
    }
    int InlayX(int fret) const {
        // Halfway between the previous fret line and this one, less one: fret lines at 100 and 160
        // give 100 + 30 − 1 = 129.
        const int before = guitar.FretLine(fret - 1);
        return before + (guitar.FretLine(fret) - before) / 2 - 1;
    }
    // The screen as a fresh full paint of the same marks would show it.
    QImage FullPaint(int ratio = 1) {
        // Constructing `fresh` attaches it to the guitar as canvas, taking the place of the
        // fixture's painter.
        FretboardPainter fresh(guitar, log);
        fresh.SetPixelRatio(ratio);
        fresh.PaintAll();
        QImage image = fresh.Screen();
        // The fixture's painter is attached again before returning, so later mark changes keep
        // reaching it.
        guitar.AttachCanvas(&painter);
        return image;
    }
    ErrorLog log;
    ManualScheduler clock;
    TVGuitar guitar;
    FretboardPainter painter;
};

// Wood look 3 is the plain black board, so any non-black pixel comes from an inlay, wire, nut or
// string.
TEST_F(PainterTest, PlainBoardWithInlaysFretsNutAndStrings) {
    const QImage& b = painter.Board();
    ASSERT_EQ(b.size(), QSize(1071, 181));
    // Row 29 lies between strings 1 and 2, clear of any string.
    EXPECT_EQ(Px(b, InlayX(2), 29), Px(palette::kBlack));   // bare board between strings 1 and 2
    EXPECT_EQ(Px(b, InlayX(3), 90), Px(palette::kSilver));  // inlay at fret 3
    EXPECT_EQ(Px(b, InlayX(4), 90), Px(palette::kBlack));
    // Two inlays at fret 12, a string spacing above and below the middle.
    EXPECT_EQ(Px(b, InlayX(12), 60), Px(palette::kSilver));
    EXPECT_EQ(Px(b, InlayX(12), 120), Px(palette::kSilver));
    EXPECT_EQ(Px(b, InlayX(12), 90), Px(palette::kBlack));
    // Fret wire, its middle silver.
    EXPECT_EQ(Px(b, guitar.FretLine(5) - 1, 29), Px(palette::kSilver));
    EXPECT_EQ(Px(b, guitar.FretLine(5) - 4, 29), Px(palette::kWhite));
    // The nut picture from its sixth column, one row down.
    const QImage nut =
        QImage::fromData(reinterpret_cast<const uchar*>(embedded::fretboard_nut().data()),
                         static_cast<int>(embedded::fretboard_nut().size()));
    ASSERT_EQ(nut.size(), QSize(12, 320));
    // Compares one board pixel with the embedded nut picture decoded here, not with a fixed
    // colour.
    EXPECT_EQ(Px(b, 32, 30), nut.pixel(6, 29) & 0xFFFFFFu);
    // Plain strings in the string colour, wound strings striped.
    EXPECT_EQ(Px(b, 500, guitar.StringLine(1)), Px(palette::kSilver));
    // Two rows above string 6's line is still within the wound string.
    const int top6 = guitar.StringLine(6) - 2;
    EXPECT_EQ(Px(b, 500, top6), 0xDDDDDDu);  // (500 + strip row 16) mod 4 = 0
    EXPECT_EQ(Px(b, 501, top6), Px(DarkenPercent(MakeColour(0xDD, 0xDD, 0xDD), 7)));
    // No log entry means the embedded nut decoded.
    EXPECT_TRUE(log.Empty()) << log.LogText();
}

TEST_F(PainterTest, NylonStringsAreTwoPixelsOfLightColour) {
    guitar.SetOption(guitar_option::kNylon, true);
    // A changed option shows only after the next PaintAll rebuilds the board.
    painter.PaintAll();
    const int y = guitar.StringLine(1);
    EXPECT_EQ(Px(painter.Board(), 500, y - 1), 0xE7E7E7u);
    EXPECT_EQ(Px(painter.Board(), 500, y), 0xE7E7E7u);
}

TEST_F(PainterTest, FromAFretAboveZeroThereIsNoNutButAWire) {
    guitar.SetFretMin(3);
    painter.PaintAll();
    // With the lowest shown fret above zero, a silver wire with a white edge stands at the line
    // where the nut would be.
    EXPECT_EQ(Px(painter.Board(), 31, 30), Px(palette::kSilver));
    EXPECT_EQ(Px(painter.Board(), 28, 30), Px(palette::kWhite));
}

TEST_F(PainterTest, LightWoodTakesStringShadows) {
    guitar.ApplyWoodLook(0);  // plain light yellow, bright: the gentle table
    painter.PaintAll();
    const int y = guitar.StringLine(1) + 4;  // thickness 1: level 4 from y + 0 + 4
    EXPECT_EQ(Px(painter.Board(), InlayX(2), y), Px(DarkenPercent(palette::kLightYellow, 10)));
    EXPECT_EQ(Px(painter.Board(), InlayX(2), y + 2), Px(DarkenPercent(palette::kLightYellow, 8)));
    EXPECT_EQ(Px(painter.Board(), InlayX(2), y + 5), Px(palette::kLightYellow));
}

TEST_F(PainterTest, TranslucentFillsBlendWithTheBoard) {
    // Each translucency level replaces the packed mark at the same position.
    for (int translucency : {1, 2, 3}) {
        MarkDescriptor m;
        m.translucency = translucency;
        m.fillColour = fill::kRed;
        m.outlineColour = outline::kBlack;
        m.kind = label::kSymbol;
        // Painted at once through the canvas; the assertion reads the screen with no PaintAll.
        guitar.SetMarkz(3, 7, m.Pack());
        const GuitarPosition& p = At(3, 7);
        const int x = p.centreX;
        const int y = p.centreY + 3;  // off the string
        // Translucency 1, 2 and 3 give the fill a share of 0.5, 0.25 and 0.75; over a black board
        // pixel, 0.5 gives red lround(127.5) = 128, that is 0x800000.
        const double t = translucency == 1 ? 0.5 : translucency == 2 ? 0.25 : 0.75;
        const QRgb under = painter.Board().pixel(x, y);
        // The fill is pure red, so green and blue keep only the board's (1 − t) share.
        const QRgb want = qRgb(static_cast<int>(std::lround(t * 255 + (1 - t) * qRed(under))),
                               static_cast<int>(std::lround((1 - t) * qGreen(under))),
                               static_cast<int>(std::lround((1 - t) * qBlue(under))));
        EXPECT_EQ(Px(painter.Screen(), x, y), want & 0xFFFFFFu) << translucency;
    }
}

TEST_F(PainterTest, HiddenLabelKindLeavesThePositionEmpty) {
    MarkDescriptor m = ChordToneStyle(true);  // label kind 0
    guitar.SetMarkz(2, 4, m.Pack());
    // The mark is stored even though nothing is drawn for it.
    EXPECT_EQ(guitar.GetMarkz(2, 4), m.Pack());
    EXPECT_EQ(Difference(painter.Screen(), painter.Board()), "");
    m.kind = label::kSymbol;
    m.value = symbol::kOpen;  // the open-string marker of a chord is not drawn either
    guitar.SetMarkz(2, 4, m.Pack());
    EXPECT_EQ(Difference(painter.Screen(), painter.Board()), "");
}

TEST_F(PainterTest, ChangingMarksShowsWhatAFullPaintShows) {
    guitar.SetMarkz(1, 0, FingerLabelStyle(2, true).Pack());  // over the nut and the margin
    // A mark over the nut changes the screen; clearing it must restore the board exactly, nut
    // included.
    EXPECT_NE(Difference(painter.Screen(), painter.Board()), "");
    guitar.SetMarkz(1, 0, 0);
    EXPECT_EQ(Difference(painter.Screen(), painter.Board()), "");

    guitar.SetMarkz(4, 3, DegreeLabelStyle(3, false).Pack());
    guitar.SetMarkz(4, 3, NoteLabelStyle(61, false, true).Pack());  // replaced
    // Enumerated marks (SetGMark) and packed marks (SetMarkz) share positions; the packed layer is
    // painted over the enumerated one.
    guitar.SetGMark(6, 5, mkRed);
    guitar.SetMarkz(6, 5, FingerLabelStyle(1, false).Pack());  // over an enumerated mark
    guitar.SetMarkz(6, 5, 0);                                  // the enumerated one shows again
    guitar.SetGMark(2, 9, mkFlatNotes + 3);
    guitar.SetGMark(5, 0, mkCrossOut);
    guitar.SetGMark(3, 12, mkSym5);
    guitar.SetGMark(3, 12, mkSym2);
    // After a run of incremental changes, the screen must match a fresh painter's full paint.
    EXPECT_EQ(Difference(painter.Screen(), FullPaint()), "");
    guitar.ClearAllMarks();
    // ClearAllMarks must leave no trace of any of the marks above.
    EXPECT_EQ(Difference(painter.Screen(), painter.Board()), "");
}

TEST_F(PainterTest, EnumeratedMarksPaintTheirShapes) {
    guitar.SetGMark(3, 5, mkRed);
    const GuitarPosition& p = At(3, 5);
    // Three pixels below the centre keeps the sample off the string.
    EXPECT_EQ(Px(painter.Screen(), p.centreX, p.centreY + 3), Px(palette::kRed));
    guitar.SetGMark(6, 0, mkCrossOut);  // centred on the string, 10 px before the nut line
    EXPECT_EQ(Px(painter.Screen(), 22, guitar.StringLine(6)), Px(palette::kWhite));
}

TEST_F(PainterTest, PaintDotHandlerDrawsTheLabelledMarks) {
    std::vector<int> asked;
    // The handler reports the square it filled as `used`, so a later restore covers it.
    painter.OnPaintDot = [&](QPainter& qp, int mark, int x, int y, Rect& used) {
        asked.push_back(mark);
        qp.fillRect(QRect(x - 2, y - 2, 4, 4), Qt::green);
        used = {x - 2, y - 2, x + 2, y + 2};
    };
    guitar.SetGMark(2, 3, mkFlatNotes + 4);
    guitar.SetGMark(2, 4, mkRed);  // plain dots stay the painter's
    const GuitarPosition& p = At(2, 3);
    // Only the labelled enumerated mark reaches the handler; the plain red dot at fret 4 is drawn
    // by the painter.
    EXPECT_EQ(asked, std::vector<int>{mkFlatNotes + 4});
    EXPECT_EQ(Px(painter.Screen(), p.centreX, p.centreY), 0x00FF00u);
    // Clearing the mark restores the board under the handler's square.
    guitar.SetGMark(2, 3, 0);
    EXPECT_EQ(Px(painter.Screen(), p.centreX, p.centreY),
              Px(painter.Board(), p.centreX, p.centreY));
}

TEST_F(PainterTest, HoverMarkersAndTheirRemoval) {
    guitar.SetHover(true);
    guitar.SetHoverStyle(9);
    const GuitarPosition& p = At(2, 3);
    guitar.MouseMove(p.centreX, p.centreY);
    EXPECT_NE(Difference(painter.Screen(), painter.Board()), "");
    guitar.MouseLeave();
    EXPECT_EQ(Difference(painter.Screen(), painter.Board()), "");

    // On a packed mark, style 9 inverts a ring of pixels instead.
    guitar.SetMarkz(2, 3, ChordToneStyle(false).Pack());  // invisible
    guitar.MouseMove(p.centreX, p.centreY);
    // With style 9 over a packed mark, pixels 10 to the right of the centre are inverted and those
    // 9 away are untouched.
    EXPECT_EQ(Px(painter.Screen(), p.centreX + 10, p.centreY),
              Px(painter.Board(), p.centreX + 10, p.centreY) ^ 0xFFFFFFu);
    EXPECT_EQ(Px(painter.Screen(), p.centreX + 9, p.centreY),
              Px(painter.Board(), p.centreX + 9, p.centreY));
    guitar.MouseLeave();
    EXPECT_EQ(Difference(painter.Screen(), painter.Board()), "");

    guitar.SetHoverStyle(0);
    guitar.MouseMove(p.centreX, p.centreY);
    // Style 0 draws in red two pixels below the centre.
    EXPECT_EQ(Px(painter.Screen(), p.centreX, p.centreY + 2), Px(palette::kRed));
    guitar.MouseLeave();
    EXPECT_EQ(Difference(painter.Screen(), painter.Board()), "");
}

TEST_F(PainterTest, BadPicturesLeaveThePlainColourAndLog) {
    // Both undecodable and empty bytes return false.
    EXPECT_FALSE(painter.SetWoodBytes("not a picture"));
    EXPECT_FALSE(painter.SetWoodBytes(""));
    painter.PaintAll();
    // The board keeps look 3's plain black.
    EXPECT_EQ(Px(painter.Board(), InlayX(2), 29), Px(palette::kBlack));
    EXPECT_THAT(log.LogText(), HasSubstr("TVG.P2"));
    EXPECT_FALSE(painter.SetNutBytes("\x89PNG broken"));
    painter.PaintAll();
    // At (32, 30), where the embedded nut showed before, the blank nut's white now shows.
    EXPECT_EQ(Px(painter.Board(), 32, 30), 0xFFFFFFu);  // the blank nut
    EXPECT_THAT(log.LogText(), HasSubstr("TVG.2"));
}

TEST_F(PainterTest, AWoodThatDoesNotDecodeKeepsTheBoardsWood) {
    // Position 1 holds a damaged picture, position 2 none.
    class DamagedWoods final : public WoodSource {
      public:
        std::string WoodBytes(int position) const override {
            return position == 0 ? built_.WoodBytes(0)
                                 : (position == 1 ? std::string("\xFF\xD8 broken") : "");
        }

      private:
        BuiltInWoods built_;
    };
    DamagedWoods woods;
    // A wood that decodes is applied; its board becomes the reference picture.
    ASSERT_TRUE(ApplyWood(guitar, painter, woods, 0));
    painter.PaintAll();
    const QImage maple = painter.Board();
    const TVGuitar::Look look = guitar.GetLook();
    // Each failing wood must leave the board, the look and the light-wood option as wood 0 set
    // them.
    for (int wood : {1, 2}) {
        EXPECT_FALSE(ApplyWood(guitar, painter, woods, wood));
        painter.PaintAll();
        EXPECT_EQ(Difference(painter.Board(), maple), "") << wood;
        EXPECT_EQ(guitar.GetLook(), look);
        EXPECT_TRUE(guitar.Option(guitar_option::kLightWood));
    }
    // At least one of the failures is logged under the wood picture's code.
    EXPECT_THAT(log.LogText(), HasSubstr("TVG.P2"));
}

TEST_F(PainterTest, BuiltInWoodsLookLikeTheirNames) {
    BuiltInWoods woods;
    // The average colour over a grid every 3 rows and 7 columns, inside the board's margins.
    auto mean = [&](int wood) {
        EXPECT_TRUE(ApplyWood(guitar, painter, woods, wood)) << wood;
        painter.PaintAll();
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = 20; y < 160; y += 3) {
            for (int x = 40; x < 1040; x += 7) {
                const QRgb c = painter.Board().pixel(x, y);
                r += qRed(c), g += qGreen(c), b += qBlue(c), ++n;
            }
        }
        return std::array<long, 3>{r / n, g / n, b / n};
    };
    const auto maple = mean(0), rosewood = mean(1), mahogany = mean(2), ebony = mean(3),
               mahogany2 = mean(4);
    // Mean brightness thresholds: maple light, rosewood and ebony dark, both mahoganies more than
    // twice as red as blue.
    EXPECT_GT(maple[0] + maple[1] + maple[2], 3 * 170);
    EXPECT_LT(rosewood[0] + rosewood[1] + rosewood[2], 3 * 110);
    EXPECT_GT(mahogany[0], 2 * mahogany[2]);
    EXPECT_GT(mahogany2[0], 2 * mahogany2[2]);
    EXPECT_LT(ebony[0] + ebony[1] + ebony[2], 3 * 60);
    // Only woods 0 to 4 exist; position 5 gives empty bytes.
    EXPECT_TRUE(woods.WoodBytes(5).empty());
    EXPECT_TRUE(log.Empty()) << log.LogText();
}

// Marks of every kind: labelled, packed, translucent, enumerated, crossed out, over the nut.
void PutMarksOfEveryKind(TVGuitar& guitar) {
    guitar.SetMarkz(1, 0, FingerLabelStyle(2, true).Pack());
    guitar.SetMarkz(4, 3, DegreeLabelStyle(3, false).Pack());
    guitar.SetGMark(6, 5, mkRed);
    guitar.SetGMark(2, 9, mkFlatNotes + 3);
    guitar.SetGMark(5, 0, mkCrossOut);
    guitar.SetGMark(3, 12, mkSym5);
    MarkDescriptor translucent;
    translucent.translucency = 1;
    translucent.fillColour = fill::kRed;
    translucent.outlineColour = outline::kBlack;
    translucent.kind = label::kSymbol;
    guitar.SetMarkz(3, 7, translucent.Pack());
    guitar.SetMarkz(2, 3, ChordToneStyle(false).Pack());
}

TEST_F(PainterTest, AtRatioTwoThePicturesHaveTwiceThePixelsAndShowTheSameBoard) {
    BuiltInWoods woods;
    struct Case {
        const char* name;
        int wood;  // -1: the plain black look
        bool nylon;
    };
    // The plain black look, a light wood and a dark wood with nylon strings.
    for (const Case& c :
         {Case{"black", -1, false}, Case{"maple", 0, false}, Case{"rosewood, nylon", 1, true}}) {
        SCOPED_TRACE(c.name);
        if (c.wood >= 0) {
            ASSERT_TRUE(ApplyWood(guitar, painter, woods, c.wood));
        }
        guitar.SetOption(guitar_option::kNylon, c.nylon);
        PutMarksOfEveryKind(guitar);
        guitar.SetHover(true);
        guitar.SetHoverStyle(9);  // on a packed mark: the inverted ring
        guitar.MouseMove(At(2, 3).centreX, At(2, 3).centreY);
        // The reference at ratio 1; copy() keeps it once the painter rebuilds its pictures.
        painter.SetPixelRatio(1);
        painter.PaintAll();
        const QImage single = painter.Screen().copy();
        const QImage singleBoard = painter.Board().copy();

        painter.SetPixelRatio(2);
        // The new ratio marks a full paint as needed; it takes effect only with the following
        // PaintAll.
        EXPECT_TRUE(painter.NeedsFullPaint());
        painter.PaintAll();
        const QImage& dense = painter.Screen();
        // Physical size doubles while the logical size stays 1071 × 181.
        ASSERT_EQ(dense.size(), QSize(2142, 362));
        EXPECT_EQ(dense.devicePixelRatio(), 2.0);
        EXPECT_EQ(dense.deviceIndependentSize(), QSizeF(1071, 181));
        EXPECT_EQ(painter.Board().size(), QSize(2142, 362));
        // Seen from afar the same picture: only edges and text differ a little.
        EXPECT_LT(ShareDiffering(Reduced(painter.Board(), 2), singleBoard, 24), 0.01);
        EXPECT_LT(ShareDiffering(Reduced(dense, 2), single, 24), 0.01);
        // The hover ring inverts whole logical pixels.
        const GuitarPosition& p = At(2, 3);
        // The +1 picks the lower-right physical pixel of the logical pixel's 2 × 2 block.
        EXPECT_EQ(Px(dense, 2 * (p.centreX + 10) + 1, 2 * p.centreY + 1),
                  Px(painter.Board(), 2 * (p.centreX + 10) + 1, 2 * p.centreY + 1) ^ 0xFFFFFFu);
        // Closer up there is more: the label drawn at the higher resolution, wound strings.
        EXPECT_GT(FineDetail(Part(dense, At(4, 3).cell)), 10);
        EXPECT_GT(FineDetail(Part(painter.Board(),
                                  {400, guitar.StringLine(6) - 2, 440, guitar.StringLine(6) + 2})),
                  10);
        // Hover and marks are cleared so the next case starts from a bare board.
        guitar.MouseLeave();
        guitar.ClearAllMarks();
    }
    EXPECT_TRUE(log.Empty()) << log.LogText();
}

TEST_F(PainterTest, AtRatioTwoAMarkChangeRepaintsOnlyItsArea) {
    painter.SetPixelRatio(2);
    painter.PaintAll();
    std::vector<Rect> damaged;
    // Set after the full paint, so only damage from the changes below is collected.
    painter.OnDamage = [&](const Rect& r) { damaged.push_back(r); };
    PutMarksOfEveryKind(guitar);
    guitar.SetMarkz(4, 3, NoteLabelStyle(61, false, true).Pack());  // replaced
    guitar.SetMarkz(6, 5, FingerLabelStyle(1, false).Pack());       // over an enumerated mark
    guitar.SetMarkz(6, 5, 0);
    EXPECT_EQ(Difference(painter.Screen(), FullPaint(2)), "");

    // Each change reports logical areas around its position only.
    damaged.clear();
    guitar.SetMarkz(4, 3, DegreeLabelStyle(5, false).Pack());
    ASSERT_FALSE(damaged.empty());
    for (const Rect& r : damaged) {
        // Every damaged area must lie within the changed position's cell grown by 4, tested at
        // both corners.
        EXPECT_TRUE(At(4, 3).cell.Grown(4).Contains(r.left, r.top)) << r.left << "," << r.top;
        EXPECT_TRUE(At(4, 3).cell.Grown(4).Contains(r.right - 1, r.bottom - 1));
    }
    EXPECT_EQ(Difference(painter.Screen(), FullPaint(2)), "");

    guitar.ClearAllMarks();
    EXPECT_EQ(Difference(painter.Screen(), painter.Board()), "");
    guitar.SetHover(true);
    // Each hover style must both show and vanish completely at ratio 2.
    for (int style : {0, 3, 9}) {
        guitar.SetHoverStyle(style);
        guitar.MouseMove(At(2, 3).centreX, At(2, 3).centreY);
        EXPECT_NE(Difference(painter.Screen(), painter.Board()), "") << style;
        guitar.MouseLeave();
        EXPECT_EQ(Difference(painter.Screen(), painter.Board()), "") << style;
    }
}

TEST_F(PainterTest, TheFaintLayerShowsLightUnderTheMarksAbove) {
    const GuitarPosition& p = At(3, 5);
    // The sample sits inside the mark's disc, away from the label and the string, so it reads only
    // the fill.
    const int x = p.centreX - 8;  // inside the disc, clear of its label
    const int y = p.centreY + 3;  // and of the string
    const std::uint32_t coming = FingerLabelStyle(2, false).Pack();
    const unsigned board = Px(painter.Board(), x, y);

    // Alone, the faint mark lies between the board and the mark itself.
    guitar.SetMarkz(3, 5, coming);
    const unsigned solid = Px(painter.Screen(), x, y);
    guitar.SetMarkz(3, 5, 0);
    guitar.SetFaintMarkz(3, 5, coming);
    EXPECT_EQ(guitar.GetFaintMarkz(3, 5), coming);
    const unsigned faint = Px(painter.Screen(), x, y);
    EXPECT_NE(faint, board);
    EXPECT_NE(faint, solid);
    // Per channel, the faint colour must lie between the board's and the solid mark's, both ends
    // included.
    for (int shift : {0, 8, 16}) {
        const int f = static_cast<int>((faint >> shift) & 0xFF);
        EXPECT_GT(f, static_cast<int>((board >> shift) & 0xFF) - 1);
        EXPECT_LT(f, static_cast<int>((solid >> shift) & 0xFF) + 1);
    }

    // A mark set over it covers it; taking either away shows what a full paint shows.
    guitar.SetMarkz(3, 5, coming);
    // A packed mark over a faint one shows exactly as it does alone.
    EXPECT_EQ(Px(painter.Screen(), x, y), solid);
    guitar.SetFaintMarkz(4, 7, DegreeLabelStyle(3, false).Pack());
    guitar.SetMarkz(4, 7, FingerLabelStyle(1, true).Pack());
    EXPECT_EQ(Difference(painter.Screen(), FullPaint()), "");
    guitar.SetMarkz(3, 5, 0);
    // Taking away the mark above shows the faint mark again, unchanged.
    EXPECT_EQ(Px(painter.Screen(), x, y), faint);
    guitar.SetFaintMarkz(4, 7, 0);
    EXPECT_EQ(Difference(painter.Screen(), FullPaint()), "");

    // The same at twice the density; clearing the layer leaves the marks above.
    painter.SetPixelRatio(2);
    painter.PaintAll();
    // At ratio 2 the same logical pixel keeps the faint colour.
    EXPECT_EQ(Px(painter.Screen(), 2 * x + 1, 2 * y + 1), faint);
    guitar.SetFaintMarkz(2, 3, coming);
    guitar.SetMarkz(2, 3, coming);
    EXPECT_EQ(Difference(painter.Screen(), FullPaint(2)), "");
    guitar.ClearFaintMarks();
    // ClearFaintMarks empties only the faint layer; the packed marks stay.
    EXPECT_EQ(guitar.GetFaintMarkz(3, 5), 0u);
    EXPECT_EQ(guitar.GetMarkz(4, 7), FingerLabelStyle(1, true).Pack());
    EXPECT_EQ(Difference(painter.Screen(), FullPaint(2)), "");
    // A stopped run clears everything, the coming chord included.
    guitar.SetFaintMarkz(5, 2, coming);
    // ClearAllMarks clears the faint layer as well.
    guitar.ClearAllMarks();
    EXPECT_EQ(guitar.GetFaintMarkz(5, 2), 0u);
    EXPECT_EQ(Difference(painter.Screen(), painter.Board()), "");
}

}  // namespace
}  // namespace kelwise
