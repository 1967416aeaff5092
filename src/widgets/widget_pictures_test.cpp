// Pictures of the controls for looking at them: with KELWISE_WIDGET_PICTURES set to a folder,
// each control is drawn there as a PNG file. Without it the drawing still runs (and must not
// fail), but nothing is written.
#include <cstdlib>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "testing/manual_scheduler.h"
#include "testing/widget_events.h"
#include "widgets/gradient_panel.h"
#include "widgets/html_view.h"
#include "widgets/knob.h"
#include "widgets/level_meter.h"
#include "widgets/note_edit.h"
#include "widgets/num_edit.h"
#include "widgets/slider.h"
#include "widgets/tuner_dial.h"

namespace kelwise {
namespace {

// Always checks that the grab is non-null, so the drawing is exercised even when
// KELWISE_WIDGET_PICTURES is unset. With it set, the folder is created if needed, and name.png and
// name_x3.png are written; each failure carries the picture's name.
void Save(QWidget& widget, const char* name) {
    testing_support::Settle();
    const QImage shot = widget.grab().toImage();
    EXPECT_FALSE(shot.isNull()) << name;
    if (const char* dir = std::getenv("KELWISE_WIDGET_PICTURES")) {
        QDir().mkpath(dir);
        EXPECT_TRUE(shot.save(QDir(dir).filePath(QString(name) + ".png"))) << name;
        // Three times larger, pixel for pixel, for looking at the details.
        EXPECT_TRUE(
            shot.scaled(shot.size() * 3).save(QDir(dir).filePath(QString(name) + "_x3.png")))
            << name;
    }
}

// A stand-in for a chord diagram: a framed grid with the name written on it.
std::string DiagramPicture(std::string_view name) {
    QImage image(60, 70, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    // Six vertical lines at x = 8, 17, ..., 53 and five horizontal lines at y = 12, 23, ..., 56
    // form the grid. The vertical lines run on to y 58.
    for (int i = 0; i < 6; ++i) {
        p.drawLine(8 + i * 9, 12, 8 + i * 9, 58);
    }
    for (int i = 0; i < 5; ++i) {
        p.drawLine(8, 12 + i * 11, 53, 12 + i * 11);
    }
    // The text goes in the 12-pixel strip below the grid, from y 58 to 70.
    p.drawText(QRect(0, 58, 60, 12), Qt::AlignCenter, QString::fromUtf8(name.data(), 8));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The image is encoded as BMP into memory. The std::string gets an explicit length, so zero
    // bytes in the file data are kept.
    image.save(&buffer, "BMP");
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

TEST(WidgetPictures, HtmlView) {
    testing_support::App();
    HtmlView view;
    view.resize(520, 420);
    // Names starting with "missing" report failure, so the page's last image asks for a picture
    // that is not supplied. Every other name gets a generated diagram.
    view.OnImageRequest = [](std::string_view name, std::string& picture) {
        if (name.starts_with("missing")) {
            return false;
        }
        picture = DiagramPicture(name);
        return true;
    };
    view.show();
    view.LoadHtml(
        "<font size=4><b>Sound output</b></font><br>"
        "<p><Table cellpadding=5 cellspacing=0  bgcolor=yellow><tr><td><nobr>"
        "<input type=Button OnClick=MIDIDEVICE_0 Value=\"Built-in synthesizer\"> SELECTED"
        "</nobr></td></tr></table>"
        "<p><Table cellpadding=5 cellspacing=0 ><tr><td><nobr>"
        "<input type=Button OnClick=MIDIDEVICE_1 Value=\"Port &quot;A&quot; 128:0\">"
        "</nobr></td></tr></table>"
        "<table  cellspacing=0 cellpadding=3 xbgcolor=f0f0f0 xwidth=100%><tr bgcolor=e0e0e0><td>"
        "<table cellpadding=4 cellspacing=1><tr><td bgcolor=yellow><b>C</b></td>"
        "<td><a href=FINDER_CHORD_KEY=10><b>C#</b></a></td><td><a href=FINDER_CHORD_KEY=20>"
        "<b>D</b></a></td></tr></table></td></tr><tr bgcolor=f0f0f0><td>"
        "<font color=C00000>maj</font> m 7 m7</td></tr></table>"
        "<p><a href=\"FINDSEL:ADDCHORD:Name=maj;Chord=x32010;\"><img src=CHORD?Name=C;Chord=x32010;"
        " Alt=\"FINDPLAY:ADDCHORD:x\" border=0 transp></a> "
        "<a href=\"MSG:20,1\"><img src=\"CHORD?Name=Am;Chord=x02210;\" border=0 align=top></a> "
        "<img src=missing width=60 height=70> after a missing picture</p>");
    Save(view, "html_view");
}

TEST(WidgetPictures, Controls) {
    testing_support::App();
    // The clock and the log are shared by the slider and every edit control below.
    ManualScheduler clock;
    ErrorLog log;
    QWidget window;
    window.resize(360, 260);

    // These children live on the stack after window, so each one is destroyed first and leaves
    // window's child list before window itself goes.
    TGPanel strip(&window);
    strip.setGeometry(0, 0, 360, 13);
    strip.SetGradient(true);
    strip.SetColor1(Qt::white);
    strip.SetColor2(QColor(128, 128, 128));
    // A side panel with a horizontal gradient from pale yellow to lilac and a one-pixel bevel. The
    // strip above runs from white to grey across the top.
    TGPanel side(&window);
    side.setGeometry(250, 20, 100, 230);
    side.SetGradient(true);
    side.SetHorizGrad(true);
    side.SetBevelWidth(1);
    side.SetColor1(QColor(255, 255, 164));
    side.SetColor2(QColor(176, 160, 255));

    TSlider tempo(clock, &window);
    tempo.setGeometry(10, 20, 60, 230);
    tempo.SetPosTop(200);
    tempo.SetPosBottom(60);
    tempo.SetDX(3);
    tempo.SetDY(3);
    tempo.SetKnobHeight(24);
    // The slider's caption comes from this callback; at position 91 it reads "MM = 91".
    tempo.OnWriteKnob = [](TSlider&, int position, std::string& caption) {
        caption = "MM = " + std::to_string(position);
    };
    tempo.SetPosition(91);

    TKnob volume(&window);
    volume.setGeometry(90, 20, 40, 40);
    volume.SetPosition(100);
    TKnob pan(&window);
    pan.setGeometry(140, 20, 40, 40);
    pan.SetKnobColor(QColor(255, 220, 120));
    pan.SetPosition(64);

    TNumEdit frets(clock, log, &window);
    frets.move(90, 80);
    frets.SetRange(7, 15);
    frets.SetCommentRight(" frets");
    frets.SetValue(12);
    TNumEdit tempoEdit(clock, log, &window);
    tempoEdit.move(90, 110);
    // Widened to 110 pixels while keeping the height the edit already has.
    tempoEdit.resize(110, tempoEdit.height());
    tempoEdit.SetRange(60, 160);
    tempoEdit.SetCommentRight("  BPM");
    tempoEdit.SetValue(90);
    TNoteEdit low(clock, log, &window);
    low.move(90, 140);
    // Only this note edit gets a range; the other two show flat spelling and Italian notation.
    low.SetRange(33, 72);
    low.SetValue(40);
    TNoteEdit high(clock, log, &window);
    high.move(90, 170);
    high.SetValue(61);
    high.SetFlat(true);
    TNoteEdit italian(clock, log, &window);
    italian.move(90, 200);
    italian.SetNotation(Notation::Italian);
    italian.SetValue(66);

    window.show();
    Save(window, "controls");
}

TEST(WidgetPictures, TunerAndMeter) {
    testing_support::App();
    QWidget window;
    window.resize(600, 200);
    struct Dial {
        std::optional<double> cents;
        QColor colour;
    };
    // One needle near 0, one far flat, and one with none, so the third dial shows its caption.
    const Dial dials[] = {
        {1.0, QColor(0, 150, 0)}, {-23.0, QColor(210, 30, 20)}, {std::nullopt, {}}};
    for (std::size_t i = 0; i < std::size(dials); ++i) {
        // Allocated with window as parent, so window deletes the dials and meters when the test
        // ends.
        auto* dial = new TTunerDial(&window);
        // The dials start 200 pixels apart but are 196 wide, leaving a 4-pixel gap between them.
        dial->setGeometry(static_cast<int>(i) * 200, 0, 196, 150);
        dial->SetNeedle(dials[i].cents, dials[i].colour);
        dial->SetCaption("Nothing heard: play string 6.");
    }
    auto* quiet = new TLevelMeter(&window);
    quiet->setGeometry(10, 160, 280, 14);
    quiet->SetLevel(0.55f, false);
    auto* loud = new TLevelMeter(&window);
    loud->setGeometry(310, 160, 280, 14);
    // A full meter flagged as clipping, so its red frame appears in the picture.
    loud->SetLevel(1.0f, true);
    window.show();
    Save(window, "tuner_and_meter");
}

}  // namespace
}  // namespace kelwise
