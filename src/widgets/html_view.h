#pragma once
// HtmlView shows the program's generated pages in a QTextBrowser. Pages talk back through
// command words, not addresses: a link click hands the link target to OnLinkClick exactly as the
// page wrote it, and every picture is asked of OnImageRequest by its name as written (names such
// as "CHORD?Name=C;Chord=x32010;" or "Object=Map;GIndex=3;" would not survive Qt's URL handling,
// see legacy_html.h). The view never navigates by itself.
//
// All callbacks run on the UI thread. OnImageRequest runs while the page is laid out, so it must
// not load another page into the same view; link and button clicks arrive once the click has been
// fully handled by Qt, so their handlers may load a new page.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QTextBrowser>

#include "widgets/legacy_html.h"

class QPagedPaintDevice;

namespace kelwise {

struct ImageClick {
    std::string name;  // the picture's name as the page wrote it
    std::string alt;   // its alt text
    Qt::MouseButton button = Qt::LeftButton;
};

class HtmlView : public QTextBrowser {
  public:
    explicit HtmlView(QWidget* parent = nullptr);

    // Shows a page. The scroll position is kept (as far as the new page is long), so a rebuilt
    // page stays where the reader was. Pictures are asked for again.
    void LoadHtml(std::string_view html);
    // The text last given to LoadHtml.
    const std::string& Html() const { return html_; }

    int ScrollPos() const;
    void SetScrollPos(int y);
    void ScrollToEnd();
    // Scrolls to <a name=...>; false when the page has no such anchor.
    bool ScrollToAnchor(std::string_view name);
    // Scrolls so that what the page text shows at this byte offset is in view.
    void ScrollToSourcePosition(std::size_t position);
    int Width() const { return width(); }

    void Print(QPagedPaintDevice& device) const;
    // Shows the print dialog and prints when the user confirms; true when printed.
    bool PrintWithDialog();

    // The picture under a point of the viewport, if any.
    const PageImage* ImageAt(const QPoint& viewportPos) const;
    // The link target under a point of the viewport, if any (buttons excluded).
    const std::string* LinkAt(const QPoint& viewportPos) const;

    // A link click; returns true when handled. An unhandled link beginning with "#" scrolls to
    // the anchor of that name.
    std::function<bool(std::string_view link)> OnLinkClick;
    // A click on a form button, with its click text; when unset, button clicks go to
    // OnLinkClick.
    std::function<bool(std::string_view script)> OnControlClick;
    // A picture for the page: true with the picture file's bytes (BMP, PNG, JPEG ...) in
    // `picture`. Asked once per distinct name each time a page is loaded.
    std::function<bool(std::string_view name, std::string& picture)> OnImageRequest;
    // A mouse press on a picture, any button.
    std::function<void(const ImageClick& click)> OnImageClick;
    // The pointer entered a link (its target) or left it (empty).
    std::function<void(std::string_view link)> OnLinkHover;
    // The pointer entered a picture or left it (both empty).
    std::function<void(std::string_view name, std::string_view alt)> OnImageHover;
    // The view's width changed (pages that fit their pictures to it are made again).
    std::function<void(int width)> OnResized;

  protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Scrolls the view so that a line at `viewportY` (viewport coordinates) is at its top.
    void ScrollToTop(int viewportY);
    // The document position of what the page's source shows up to `sourcePosition`.
    int DocumentPosition(std::size_t sourcePosition) const;
    void Activated(const QUrl& url);
    void Hovered(const QUrl& url);
    void Deliver(std::string text, bool control);
    QImage ButtonPicture(const PageButton& button) const;
    // The document position of the picture under a viewport point, or -1.
    int ImagePositionAt(const QPoint& viewportPos, int* leftEdge = nullptr) const;
    // The answer to a picture request, asked once per page load.
    const QByteArray& Answer(const std::string& name);
    // Pictures side by side within <nobr>, drawn as one.
    QImage GroupPicture(std::size_t group);
    // The answer to a picture name, decoded, at its size in page pixels.
    QImage AnsweredPicture(const std::string& name);

    std::string html_;
    NormalisedHtml page_;
    std::unordered_map<std::string, QByteArray> answered_;  // this page's pictures by name
    // Where each picture of a drawn group lies: image index, left edge and width.
    std::map<long, std::vector<std::pair<std::size_t, std::pair<int, int>>>> groupPlaces_;
    long hoveredImage_ = -1;  // index into page_.images
};

}  // namespace kelwise
