#pragma once
// FretboardPainter draws a TVGuitar: a board built off-screen (wood, inlays, string shadows,
// fret wires, nut and strings) and, over it on the screen picture, the marks of the positions
// and the hover marker. After the first full paint a mark change touches only its position:
// the area is restored from the board and painted again, and OnDamage says which area changed.
//
// Both pictures have PixelRatio() physical pixels per logical pixel and carry that ratio, so a
// high-density screen gets sharp lines and text while every coordinate (the model's geometry,
// areas, damage) stays logical.
//
// QtGui only; the widget (views/fretboard_widget.h) shows Screen() and repaints what OnDamage
// reports.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include <QImage>

#include "storage/error_log.h"
#include "views/guitar.h"

class QPainter;

namespace kelwise {

class FretboardPainter : public FretboardCanvas {
  public:
    // Attaches itself to `guitar` as its canvas until destroyed.
    FretboardPainter(TVGuitar& guitar, ErrorLog& log);
    ~FretboardPainter() override;
    FretboardPainter(const FretboardPainter&) = delete;
    FretboardPainter& operator=(const FretboardPainter&) = delete;

    // The wood picture stretched over the board; a null picture shows the plain colour.
    void SetWoodPicture(const QImage& wood);
    // Decodes a wood picture from its file bytes (JPEG). Undecodable bytes log "TVG.P2" and
    // leave the plain colour; returns whether a picture was set.
    bool SetWoodBytes(std::string_view bytes);
    // As SetWoodBytes, but undecodable bytes keep the picture shown.
    bool ChangeWoodBytes(std::string_view bytes);
    bool HasWood() const { return !wood_.isNull(); }
    // The nut picture (12 × 320); undecodable bytes log "TVG.2" and leave a blank 16 × 300 one.
    bool SetNutBytes(std::string_view bytes);

    // Physical pixels per logical pixel of the pictures (1..4). A change takes effect with the
    // next PaintAll; it asks for one without raising OnInvalidate, as it comes from painting.
    void SetPixelRatio(int ratio);
    int PixelRatio() const { return ratio_; }

    // The full paint: builds the board and shows it with every mark and the hover marker.
    void PaintAll();
    // True until the next PaintAll after the model asked for a full repaint.
    bool NeedsFullPaint() const { return dirty_; }

    // Both are PixelRatio() times the model's size in pixels.
    const QImage& Board() const { return board_; }
    // The board with its marks: what the control shows.
    const QImage& Screen() const { return screen_; }

    // Raised with each area of the screen that changed outside a full paint.
    std::function<void(const Rect&)> OnDamage;
    // Raised when the model asks for a full repaint.
    std::function<void()> OnInvalidate;
    // Hooks into the board building, with the board being built.
    std::function<void(QImage&)> OnAfterWoodPaint;
    std::function<void(QImage&)> OnAfterStringPaint;
    std::function<void(QImage&)> OnPrePaint;
    // When set, paints labelled enumerated marks instead of the painter; sets `used` to the area.
    std::function<void(QPainter&, int mark, int x, int y, Rect& used)> OnPaintDot;

    // FretboardCanvas
    void Invalidate() override;
    void Restore(const Rect& area) override;
    void PaintPosition(GuitarPosition& position) override;
    Rect PaintHover(const GuitarPosition& position) override;

    // Thickness in pixels of string 1..6 in the current look.
    int StringThickness(int string) const;

  private:
    // The picture in JPEG bytes; a null picture, logged, when they do not decode.
    QImage DecodeWood(std::string_view bytes);
    void BuildStrip();
    void BuildBoard();
    void PaintWood();
    void PaintInlays();
    void PaintStringShadows();
    void PaintFrets();
    void PaintNut(int line);
    void PaintStrings();
    // The layers of marks in the order they are painted: each covers the one before.
    enum class Layer { Faint, Enumerated, Packed };
    static constexpr std::array<Layer, 3> kLayers = {Layer::Faint, Layer::Enumerated,
                                                     Layer::Packed};
    Rect PaintLayer(const GuitarPosition& p, Layer layer, const Rect* clip);
    Rect PaintFaintMark(const GuitarPosition& p, const Rect* clip);
    Rect PaintHoverMarker(const GuitarPosition& p, const Rect* clip);
    int StripRow(int string) const;
    // Applies `shade` to every physical pixel of board row `y` from column `left` to `right`
    // (logical, inclusive).
    template <typename Shade>
    void ShadeRow(int y, int left, int right, Shade shade);
    void Damage(const Rect& r);

    TVGuitar& guitar_;
    ErrorLog& log_;
    QImage wood_;
    QImage scaledWood_;
    QImage nut_;
    QImage wire_;
    QImage strip_;
    Colour stripColour_;
    QImage board_;
    QImage screen_;
    bool dirty_ = true;
    int ratio_ = 1;
};

}  // namespace kelwise
