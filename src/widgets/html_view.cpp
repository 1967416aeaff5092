/*
 * A QTextBrowser that shows a normalised page and resolves every resource and link through the
 * page's own tables: references in the HTML are parsed by kind (image, button, group, link,
 * control) and looked up by index. Picture bytes are asked for once per name through
 * OnImageRequest and cached in answered_. Image groups are composed into one picture, and each
 * part's x range is kept in groupPlaces_ for hit-testing. Link, control and image clicks reach
 * their handlers through the event queue, so a handler may load a new page; LoadHtml resets the
 * caches and keeps the scroll position.
 */
#include "widgets/html_view.h"

#include <algorithm>
#include <optional>

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextDocument>

#include "base/picture_scale.h"
#include "base/text_util.h"
#include "widgets/qt_text.h"

namespace kelwise {

namespace {

// Upper limit on a composed group's area in page pixels; above it GroupPicture returns a null
// image.
constexpr long long kMaxGroupPixels = 4096LL * 4096;

// Looks up the entry a reference names: ParseReference gives an index for the given kind, and a
// negative or out-of-range index yields null.
template <typename T>
const T* Entry(const std::vector<T>& table, std::string_view ref, std::string_view kind) {
    const long index = ParseReference(ref, kind);
    return index >= 0 && static_cast<std::size_t>(index) < table.size()
               ? &table[static_cast<std::size_t>(index)]
               : nullptr;
}

}  // namespace

HtmlView::HtmlView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    viewport()->setMouseTracking(true);
    // As a browser does: lines break between words only. A word wider than its cell (a chord
    // name in a narrow table cell) widens the cell instead of breaking inside the word.
    setWordWrapMode(QTextOption::WordWrap);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { Activated(url); });
    connect(this, &QTextBrowser::highlighted, this, [this](const QUrl& url) { Hovered(url); });
}

void HtmlView::LoadHtml(std::string_view html) {
    // Saved before the page is replaced, so the view can stay where it was.
    const int x = horizontalScrollBar()->value();
    const int y = verticalScrollBar()->value();
    html_.assign(html);
    page_ = NormaliseLegacyHtml(html);
    // Cached answers and group places belong to the old page; they are cleared before the new
    // page's pictures are requested.
    answered_.clear();
    groupPlaces_.clear();
    // -1 means no image is hovered, so the next hover over any image is reported.
    hoveredImage_ = -1;
    setHtml(FromBytes(page_.html));
    // Lay the whole page out now (asking for its pictures), so that its height is known and
    // the old position can be restored.
    document()->documentLayout()->blockBoundingRect(document()->lastBlock());
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

int HtmlView::ScrollPos() const {
    return verticalScrollBar()->value();
}

void HtmlView::SetScrollPos(int y) {
    verticalScrollBar()->setValue(y);
}

void HtmlView::ScrollToEnd() {
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

namespace {

// Where an anchor named `name` starts in a page's source ("<a name=Group3>", quoted or not),
// none when the page has no such anchor.
std::optional<std::size_t> AnchorInSource(std::string_view html, std::string_view name) {
    const std::string bare = std::string(name);
    // Tries the name bare, double-quoted and single-quoted.
    for (const std::string& value : {bare, '"' + bare + '"', '\'' + bare + '\''}) {
        for (std::size_t at = FindNoCase(html, "name=" + value); at != std::string_view::npos;
             at = FindNoCase(html, "name=" + value, at + 1)) {
            // 5 is the length of "name=".
            const std::size_t end = at + 5 + value.size();
            // A match at the very end of the source counts as closed by '>'.
            const char after = end < html.size() ? html[end] : '>';
            const std::size_t tag = html.rfind('<', at);
            // A quoted match ends at its closing quote; a bare one must be followed by '>',
            // whitespace or '/', so Group3 does not match inside Group30.
            const bool whole = value != bare || after == '>' || after == ' ' || after == '\t' ||
                               after == '\r' || after == '\n' || after == '/';
            // The nearest '<' before the match must open an a tag whose '>' comes after the match;
            // the offset of that '<' is returned.
            if (whole && tag != std::string_view::npos && html.find('>', tag) > at &&
                (html[tag + 1] == 'a' || html[tag + 1] == 'A')) {
                return tag;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

bool HtmlView::ScrollToAnchor(std::string_view name) {
    const QString anchor = FromBytes(name);
    // Walks every fragment of every block, since anchor names live in character formats.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(anchor)) {
                // Qt's own scrollToAnchor finds only names on link text; a page's anchors mark
                // places ("<a name=Group3>" before a table) and carry no link.
                QTextCursor cursor(document());
                cursor.setPosition(it.fragment().position());
                ScrollToTop(cursorRect(cursor).top());
                return true;
            }
        }
    }
    // Qt drops the name of an anchor that stands before a new paragraph, as "<a name=Group3>"
    // before each pair of the 100 Chords page does: the place is found from the source.
    if (const std::optional<std::size_t> at = AnchorInSource(html_, name)) {
        QTextCursor cursor(document());
        // The source offset is turned into a document position through DocumentPosition.
        cursor.setPosition(DocumentPosition(*at));
        ScrollToTop(cursorRect(cursor).top());
        return true;
    }
    return false;
}

int HtmlView::DocumentPosition(std::size_t sourcePosition) const {
    // What the page shows up to that offset, counted in characters of the document: the
    // position the same text has in the whole page.
    QTextDocument prefix;
    prefix.setHtml(FromBytes(NormaliseLegacyHtml(std::string_view(html_).substr(
                                                     0, std::min(sourcePosition, html_.size())))
                                 .html));
    // characterCount includes the document's closing paragraph separator, hence the minus 1; the
    // clamp keeps the position valid for setPosition in the full page.
    return std::clamp(prefix.characterCount() - 1, 0, document()->characterCount() - 1);
}

void HtmlView::ScrollToTop(int viewportY) {
    QScrollBar& bar = *verticalScrollBar();
    // viewportY is relative to the current top, so adding it to the scroll value brings that place
    // to the top; the clamp stops at either end.
    bar.setValue(std::clamp(bar.value() + viewportY, bar.minimum(), bar.maximum()));
}

void HtmlView::ScrollToSourcePosition(std::size_t position) {
    QTextCursor cursor(document());
    cursor.setPosition(DocumentPosition(position));
    const QRect place = cursorRect(cursor);
    // Scrolls only when the place lies outside the viewport, and then centres it.
    if (place.top() < 0 || place.bottom() > viewport()->height()) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + place.center().y() -
                                      viewport()->height() / 2);
    }
}

void HtmlView::Print(QPagedPaintDevice& device) const {
    document()->print(&device);
}

bool HtmlView::PrintWithDialog() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    Print(printer);
    return true;
}

// Returns the document position of the object character of an image under viewportPos, or -1, and
// puts its left edge in leftEdge. The cursor rects before and after that character give the
// picture's horizontal span.
int HtmlView::ImagePositionAt(const QPoint& viewportPos, int* leftEdge) const {
    const QTextDocument* doc = document();
    const int nearest = cursorForPosition(viewportPos).position();
    // The nearest cursor position lies before or after the picture, whichever edge is closer.
    for (const int at : {nearest, nearest - 1}) {
        // A cursor's char format is that of the character before it, so the cursor at at + 1 reads
        // the image's format; at + 1 must therefore stay inside the document.
        if (at < 0 || at + 1 >= doc->characterCount() ||
            doc->characterAt(at) != QChar::ObjectReplacementCharacter) {
            continue;
        }
        QTextCursor before(const_cast<QTextDocument*>(doc));
        before.setPosition(at);
        QTextCursor after(const_cast<QTextDocument*>(doc));
        after.setPosition(at + 1);
        if (!after.charFormat().isImageFormat()) {
            continue;
        }
        const QRect left = cursorRect(before);
        const QRect right = cursorRect(after);
        // Equal tops mean both edges lie on one line; the point must fall between the edges and
        // within the left rect's height.
        if (left.top() == right.top() && viewportPos.x() >= left.left() &&
            viewportPos.x() < right.left() && viewportPos.y() >= left.top() &&
            viewportPos.y() <= left.bottom()) {
            if (leftEdge) {
                *leftEdge = left.left();
            }
            return at;
        }
    }
    return -1;
}

const PageImage* HtmlView::ImageAt(const QPoint& viewportPos) const {
    int left = 0;
    const int at = ImagePositionAt(viewportPos, &left);
    if (at < 0) {
        return nullptr;
    }
    QTextCursor after(const_cast<QTextDocument*>(document()));
    after.setPosition(at + 1);
    const std::string ref = ToBytes(after.charFormat().toImageFormat().name());
    // A group is one image in the document; the pointer's x, measured from the group's left edge,
    // picks the part through the ranges GroupPicture recorded.
    if (const auto group = groupPlaces_.find(ParseReference(ref, kGroupRef));
        group != groupPlaces_.end()) {
        // The part of the group under the pointer.
        const int x = viewportPos.x() - left;
        for (const auto& [image, place] : group->second) {
            if (x >= place.first && x < place.first + place.second) {
                // A part whose image index lies outside the table gives no image.
                return image < page_.images.size() ? &page_.images[image] : nullptr;
            }
        }
        return nullptr;
    }
    // Otherwise the reference itself names an entry of the image table.
    return Entry(page_.images, ref, kImageRef);
}

const std::string* HtmlView::LinkAt(const QPoint& viewportPos) const {
    return Entry(page_.links, ToBytes(anchorAt(viewportPos)), kLinkRef);
}

QVariant HtmlView::loadResource(int type, const QUrl& name) {
    // Nothing is ever fetched from a file or the network: every picture comes from the page's
    // tables, and anything else a page might refer to is left out.
    if (type != QTextDocument::ImageResource) {
        return {};
    }
    const std::string ref = ToBytes(name.toString());
    if (const PageImage* image = Entry(page_.images, ref, kImageRef)) {
        // Null when no handler answered or the bytes are not a picture.
        const QImage picture = AnsweredPicture(image->name);
        if (!picture.isNull()) {
            return picture;
        }
        return {};  // Qt shows its placeholder for a missing picture
    }
    if (const PageButton* button = Entry(page_.buttons, ref, kButtonRef)) {
        return ButtonPicture(*button);
    }
    // A group reference is answered with the composed picture of all its parts.
    const long group = ParseReference(ref, kGroupRef);
    if (group >= 0 && static_cast<std::size_t>(group) < page_.groups.size()) {
        return GroupPicture(static_cast<std::size_t>(group));
    }
    return {};
}

// Each name is asked for once: a failed or missing answer is cached as an empty array too, so
// OnImageRequest is not called again for it until LoadHtml clears answered_.
const QByteArray& HtmlView::Answer(const std::string& name) {
    auto answer = answered_.find(name);
    if (answer == answered_.end()) {
        std::string bytes;
        QByteArray picture;
        if (OnImageRequest && OnImageRequest(name, bytes)) {
            picture = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
        }
        answer = answered_.emplace(name, std::move(picture)).first;
    }
    return answer->second;
}

QImage HtmlView::AnsweredPicture(const std::string& name) {
    // An empty answer gives a null image.
    QImage picture = QImage::fromData(Answer(name));
    // A picture drawn for a high-density screen shows at its size in page pixels.
    const int scale = picture.text(kPictureScaleKey).toInt();
    // For example, scale 2 makes a 200-pixel-wide picture take 100 page pixels.
    if (scale > 1) {
        picture.setDevicePixelRatio(scale);
    }
    return picture;
}

// Composes a group's parts side by side into one picture, each placed by its align within the
// tallest part (Top, Middle, otherwise the bottom), and records each part's x and width in
// groupPlaces_.
QImage HtmlView::GroupPicture(std::size_t group) {
    struct Part {
        QImage picture;
        QSize size;
        PictureAlign align;
    };
    std::vector<Part> parts;
    QSize whole(0, 0);
    for (const GroupPart& part : page_.groups[group]) {
        QImage picture;
        if (part.image < page_.images.size()) {
            picture = AnsweredPicture(page_.images[part.image].name);
        }
        // The tag's size where it gives one (keeping the proportions for a missing side).
        const QSize pictureSize = picture.deviceIndependentSize().toSize();
        QSize size = pictureSize;
        // For example, a 100x50 picture given only width 40 becomes 40x20; max(1, ...) avoids
        // dividing by zero for an empty picture.
        if (part.width > 0 && part.height > 0) {
            size = QSize(part.width, part.height);
        } else if (part.width > 0) {
            size = QSize(part.width, picture.isNull() ? 0
                                                      : pictureSize.height() * part.width /
                                                            std::max(1, pictureSize.width()));
        } else if (part.height > 0) {
            size = QSize(picture.isNull() ? 0
                                          : pictureSize.width() * part.height /
                                                std::max(1, pictureSize.height()),
                         part.height);
        }
        // Scaled in device pixels so a high-density picture keeps its ratio: 40x20 at ratio 2 is
        // scaled to 80x40.
        if (!picture.isNull() && size != pictureSize) {
            const qreal ratio = picture.devicePixelRatio();
            picture = picture.scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            picture.setDevicePixelRatio(ratio);
        }
        // Widths add up; the height is that of the tallest part.
        whole = QSize(whole.width() + size.width(), std::max(whole.height(), size.height()));
        parts.push_back({std::move(picture), size, part.align});
    }

    // The product is taken in long long so huge sizes cannot overflow int.
    if (static_cast<long long>(whole.width()) * whole.height() > kMaxGroupPixels) {
        return {};  // no picture a page could mean
    }
    // The group is drawn at the finest scale of its pictures.
    qreal ratio = 1;
    for (const Part& part : parts) {
        ratio = std::max(ratio, part.picture.devicePixelRatio());
    }
    // expandedTo keeps an empty group from giving a zero-sized image.
    QImage picture(whole.expandedTo(QSize(1, 1)) * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Refilled on every draw, so the ranges match the picture Qt last received for this group.
    std::vector<std::pair<std::size_t, std::pair<int, int>>>& places =
        groupPlaces_[static_cast<long>(group)];
    places.clear();
    int x = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        // For example, with the tallest part 50 high and this part 20, Middle gives y = 15 and
        // bottom gives y = 30.
        const int free = whole.height() - part.size.height();
        const int y = part.align == PictureAlign::Top      ? 0
                      : part.align == PictureAlign::Middle ? free / 2
                                                           : free;
        if (!part.picture.isNull()) {
            painter.drawImage(x, y, part.picture);
        }
        // Recorded even for a part whose picture is missing, so its area still maps to its image
        // for ImageAt.
        places.push_back({page_.groups[group][i].image, {x, part.size.width()}});
        x += part.size.width();
    }
    return picture;
}

// Draws a push button in the current style from the label and enabled flag, sized with the
// document's default font so it matches the page text.
QImage HtmlView::ButtonPicture(const PageButton& button) const {
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = FromBytes(button.label);
    option.state = QStyle::State_Raised;
    if (button.enabled) {
        option.state |= QStyle::State_Enabled;
    } else {
        option.state &= ~QStyle::State_Enabled;
    }
    const QFontMetrics metrics(document()->defaultFont());
    option.fontMetrics = metrics;
    // The label's extent; sizeFromContents adds the style's margins around it.
    const QSize text(metrics.horizontalAdvance(option.text), metrics.height());
    const QSize size = style()->sizeFromContents(QStyle::CT_PushButton, &option, text, this);
    option.rect = QRect(QPoint(0, 0), size);
    // Drawn at the screen's resolution, as the style draws real buttons.
    const qreal ratio = devicePixelRatio();
    QImage picture(size * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(document()->defaultFont());
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    return picture;
}

// A link reference goes to the link handler, a control reference to the control handler; any other
// reference is ignored.
void HtmlView::Activated(const QUrl& url) {
    const std::string ref = ToBytes(url.toString());
    if (const std::string* link = Entry(page_.links, ref, kLinkRef)) {
        Deliver(*link, false);
    } else if (const std::string* script = Entry(page_.controls, ref, kControlRef)) {
        Deliver(*script, true);
    }
}

void HtmlView::Deliver(std::string text, bool control) {
    // After Qt has finished with the click: the handler may replace the page.
    QMetaObject::invokeMethod(
        this,
        [this, text = std::move(text), control] {
            bool handled = false;
            if (control && OnControlClick) {
                handled = OnControlClick(text);
            } else if (OnLinkClick) {
                handled = OnLinkClick(text);
            }
            // An in-page link ("#name") that no handler took scrolls to that anchor.
            if (!handled && !control && text.starts_with('#')) {
                ScrollToAnchor(std::string_view(text).substr(1));
            }
        },
        Qt::QueuedConnection);
}

void HtmlView::Hovered(const QUrl& url) {
    if (!OnLinkHover) {
        return;
    }
    const std::string* link = Entry(page_.links, ToBytes(url.toString()), kLinkRef);
    // A reference that is no link is reported as an empty view.
    OnLinkHover(link ? std::string_view(*link) : std::string_view());
}

void HtmlView::keyPressEvent(QKeyEvent* event) {
    // Only these four modifiers count, so other modifier flags do not stop Space from paging.
    const auto modifiers = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier |
                                                 Qt::MetaModifier | Qt::ShiftModifier);
    // Space pages down, as in a browser.
    if (event->key() == Qt::Key_Space && modifiers == Qt::NoModifier) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        event->accept();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

void HtmlView::mousePressEvent(QMouseEvent* event) {
    if (OnImageClick) {
        // Queued so the handler runs after Qt's press handling; the name, alt and button are taken
        // now, while the image pointer still refers to the current page.
        if (const PageImage* image = ImageAt(event->position().toPoint())) {
            QMetaObject::invokeMethod(
                this,
                [this, click = ImageClick{image->name, image->alt, event->button()}] {
                    if (OnImageClick) {
                        OnImageClick(click);
                    }
                },
                Qt::QueuedConnection);
        }
    }
    // The base handler still runs, so links under the pointer keep working.
    QTextBrowser::mousePressEvent(event);
}

void HtmlView::mouseMoveEvent(QMouseEvent* event) {
    QTextBrowser::mouseMoveEvent(event);
    if (!OnImageHover) {
        return;
    }
    const PageImage* image = ImageAt(event->position().toPoint());
    // The image's index in page_.images, -1 for none; the handler is told only when it changes.
    const long index = image ? image - page_.images.data() : -1;
    if (index != hoveredImage_) {
        hoveredImage_ = index;
        OnImageHover(image ? std::string_view(image->name) : std::string_view(),
                     image ? std::string_view(image->alt) : std::string_view());
    }
}

void HtmlView::contextMenuEvent(QContextMenuEvent* event) {
    // Qt's menu (copy link location ...) means nothing for command links.
    event->accept();
}

void HtmlView::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    // Only width changes are reported; a change of height alone raises nothing.
    if (OnResized && event->size().width() != event->oldSize().width()) {
        OnResized(event->size().width());
    }
}

bool HtmlView::viewportEvent(QEvent* event) {
    // Leaving the viewport ends any image hover, which the handler hears as empty name and alt.
    if (event->type() == QEvent::Leave && hoveredImage_ >= 0) {
        hoveredImage_ = -1;
        if (OnImageHover) {
            OnImageHover({}, {});
        }
    }
    return QTextBrowser::viewportEvent(event);
}

}  // namespace kelwise
