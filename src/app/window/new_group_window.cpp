/*
 * Builds the new-group dialog as a viewer filling the window over a 24-pixel panel with OK and
 * Cancel, all on one pale background. Link clicks and both buttons go to the NewGroupDialog logic,
 * and image requests go to the core. The logic drives the window through the NewGroupView calls
 * here: caption, page load, measuring how much of the page is hidden, resizing, enabling OK,
 * showing and hiding. The logic is attached at the end of construction, once the widgets exist,
 * and detached in the destructor. The position is read from the init store on construction and
 * written only when SavePosition is called.
 */
#include "app/window/new_group_window.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/core/app_core.h"
#include "app/core/placement.h"
#include "widgets/qt_text.h"

namespace kelwise {

namespace {

constexpr std::string_view kFormName = "fmNewGroup";
constexpr int kPanelHeight = 24;
constexpr int kButtonWidth = 56, kButtonHeight = 21;
constexpr int kOkLeft = 4, kCancelLeft = 64, kButtonTop = 1;
constexpr int kDesignedLeft = 0, kDesignedTop = 200;
const QColor kBackground(255, 255, 164);

// Buttons are placed by fixed geometry on the panel, not by a layout.
QPushButton* PanelButton(const char* text, int left, QWidget* panel) {
    auto* button = new QPushButton(text, panel);
    button->setGeometry(left, kButtonTop, kButtonWidth, kButtonHeight);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    return button;
}

}  // namespace

TfmNewGroup::TfmNewGroup(AppCore& core, InitStore& init, QWidget* parent)
    : QDialog(parent), core_(core), logic_(core.NewGroup()), init_(init) {
    setObjectName(FromBytes(kFormName));
    setModal(false);
    setWindowTitle("New Chords Group");
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    palette.setColor(QPalette::Base, kBackground);
    setPalette(palette);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    H = new HtmlView(this);
    H->setFrameShape(QFrame::NoFrame);
    // With both scroll bars off, page text that does not fit is measured through MissingPageHeight
    // and SetWindowHeight rather than scrolled.
    H->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    H->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    H->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    H->document()->setDocumentMargin(2);
    H->setFont(QFont("Arial", 8));
    H->setPalette(palette);
    layout->addWidget(H, 1);
    auto* panel = new QWidget(this);
    panel->setFixedHeight(kPanelHeight);
    panel->setAutoFillBackground(true);
    panel->setPalette(palette);
    btnAdd = PanelButton("OK", kOkLeft, panel);
    btnCancel = PanelButton("Cancel", kCancelLeft, panel);
    btnAdd->setDefault(true);
    layout->addWidget(panel);

    H->OnLinkClick = [this](std::string_view link) { return logic_.HHotSpotClick(link); };
    H->OnImageRequest = [&core](std::string_view name, std::string& picture) {
        return core.HImageRequest(name, picture);
    };
    connect(btnAdd, &QPushButton::clicked, this, [this] { logic_.btnAddClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { logic_.btnCancelClick(); });

    // The width is fixed at 171; only the height changes later, through SetWindowHeight.
    setFixedWidth(kClientWidth);
    resize(kClientWidth, kClientHeight);
    RestorePosition();
    // Attach comes last, so any call the logic makes back reaches a fully built window with its
    // position restored.
    logic_.Attach(this, kClientHeight);
}

TfmNewGroup::~TfmNewGroup() {
    logic_.Attach(nullptr, kClientHeight);
}

void TfmNewGroup::RestorePosition() {
    // The designed spot is set first, so it is kept when the store yields no placement; only the
    // restored left and top are applied, and the size stays as built.
    move(kDesignedLeft, kDesignedTop);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1280 by 800 area bounds the restored position.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    const WindowPlacement current{x(), y(), width(), height(), false};
    if (const std::optional<WindowPlacement> placement =
            RestorePlacement(init_, kFormName, current, {true, true, false}, available.width(),
                             available.height())) {
        move(placement->left, placement->top);
    }
}

void TfmNewGroup::SavePosition() {
    SavePlacement(init_, kFormName, {x(), y(), width(), height(), false}, true, false);
}

void TfmNewGroup::SetDialogCaption(std::string_view caption) {
    setWindowTitle(FromBytes(caption));
}

void TfmNewGroup::LoadDialogPage(std::string_view html) {
    H->LoadHtml(html);
    // Laid out now, so the window can be fitted to the page.
    H->document()->setTextWidth(H->viewport()->width());
    H->document()->documentLayout();
}

int TfmNewGroup::MissingPageHeight() const {
    // E.g. a 190.3-pixel page rounds up to 191; in a 158-pixel viewport 33 pixels are missing, and
    // a page that fits gives 0.
    const int page = static_cast<int>(std::ceil(H->document()->size().height()));
    return std::max(0, page - H->viewport()->height());
}

void TfmNewGroup::SetWindowHeight(int height) {
    resize(width(), height);
    // The layout gives the viewer its new height at once.
    layout()->activate();
}

void TfmNewGroup::SetOkEnabled(bool enabled, bool focus) {
    btnAdd->setEnabled(enabled);
    // Focus goes only to a visible OK button; enabling alone never moves focus.
    if (enabled && focus && isVisible()) {
        btnAdd->setFocus();
    }
}

void TfmNewGroup::ShowDialog() {
    show();
    raise();
}

void TfmNewGroup::CloseDialog() {
    hide();
}

void TfmNewGroup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show and hide events come from the window system, such as a restore from
    // minimised; only show() and hide() from the program run the logic's open and close steps.
    if (!event->spontaneous()) {
        logic_.FormShow();
        core_.ShowChordNotation();  // the archive's hint now says what a click does
    }
}

void TfmNewGroup::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) {
        logic_.FormClose();
        core_.ShowChordNotation();
    }
}

}  // namespace kelwise
