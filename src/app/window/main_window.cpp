/*
 * Hosts the program in a Qt main window, `TfmORB`. It builds the widget tree: the fretboard panel
 * over a stack that holds either the tab pages or the drill panel. It then creates `AppCore` with
 * itself as the view, and connects every viewer, button and hearing hook to the core's handlers.
 * The core calls back through the `MainView` methods below. Commands posted from other threads,
 * and the listener's wake-ups, reach the core on the window's thread, through an eventfd notifier
 * where one exists. The destructor unhooks callbacks and stops playback before the widgets and
 * then the core go.
 */
#include "app/window/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QScreen>
#include <QVBoxLayout>

#include <random>
#include <utility>

#include "app/core/drill_export.h"
#include "app/core/placement.h"
#include "app/window/calibration_dialog.h"
#include "chords/picture_text.h"
#include "practice/user_settings.h"
#include "views/apply_wood.h"
#include "widgets/qt_text.h"

namespace kelwise {

namespace {

// The event that tells the window that posted commands wait, where the system gave no eventfd.
const QEvent::Type kCommandEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// `G` gets this height when it is laid out.
constexpr int kFretboardHeight = 181;
// The menu of an own chord opens this far right of and below the pointer.
constexpr int kChordMenuOffset = 4;

// The archive's chord diagram is drawn in the current user's choice of vertical chords, fretboard
// view and notation.
DiagramSettings ProfileDiagramSettings(const TDataItem& user) {
    return DiagramSettings::FromProfile(Get(user, setting::kVerticalChords),
                                        Get(user, setting::kFretboardView),
                                        NotationFromListPosition(Get(user, setting::kNotation)));
}

}  // namespace

// The order here matters. The pages come first, since `BuildViewers` reads their viewers. The core
// comes next, since the fretboard widget takes `core_->Guitar()`. The wiring comes last, since
// every handler calls into the core.
TfmORB::TfmORB(AppContext& context) : context_(context) {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlGuitarView = new QWidget(central);
    auto* guitarLayout = new QVBoxLayout(pnlGuitarView);
    guitarLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlGuitarView);

    stack_ = new QStackedWidget(central);
    PC = new QTabWidget(stack_);
    PC->setDocumentMode(true);
    tsCourse = new CoursePage;
    ts100 = new HundredPage;
    tsArchive = new ArchivePage;
    tsFinder = new FinderPage;
    tsPatterns = new PatternsPage(context);
    tsSetup = new SetupPage(context.platform.scheduler, context.log);
    tsProgressions = new ProgressionsPage;
    // The position in this array is the tab index, and `TabCaption(i)` names the tab by that same
    // index.
    const std::array<QWidget*, kTabCount> pages = {tsCourse,   ts100,   tsArchive,     tsFinder,
                                                   tsPatterns, tsSetup, tsProgressions};
    for (int i = 0; i < kTabCount; ++i) {
        PC->addTab(pages[static_cast<std::size_t>(i)], FromBytes(TabCaption(i)));
        PC->setTabToolTip(i, kTabKeysHint);
    }
    // The stack holds `PC` and `pnlDrill`; `SetDrillPanelVisible` switches between them.
    pnlDrill = new DrillPanel(context.platform.scheduler, stack_);
    stack_->addWidget(PC);
    stack_->addWidget(pnlDrill);
    layout->addWidget(stack_, 1);
    setCentralWidget(central);

    BuildViewers();
    core_ = std::make_unique<AppCore>(context, *this);
    core_->SetPictureScale(PictureScale(devicePixelRatio()));
    G = new FretboardWidget(core_->Guitar(), context.log, pnlGuitarView);
    G->setFixedHeight(kFretboardHeight);
    guitarLayout->addWidget(G);
    // Each viewer gets its handlers; `View(id)` relies on `views_` being ordered by `ViewerId`.
    for (int i = 0; i < kViewerCount; ++i) {
        WireViewer(static_cast<ViewerId>(i));
    }
    WireControls();
    WireHearing();
    fmNewGroup = new TfmNewGroup(*core_, context.initStore, this);
    tsPatterns->Attach(core_->Patterns(), context);
    pnlDrill->Attach(core_->Drill());
    tsProgressions->Attach(core_->Progressions());
    // Each pattern beat the drill plays moves the groove grid's playhead.
    core_->Drill().OnPatternBeat = [this](int beat) { tsPatterns->GrooveGrid->SetPlayhead(beat); };
    pnlDrill->OnExport = [this] { ExportDrill(); };

    // Posted commands wake the window through the queue's eventfd, which costs the posting
    // thread (the playback thread among them) one write and no allocation. Without one, each
    // batch posts an event.
    if (context_.commands.WakeFd() >= 0) {
        commandNotifier_ =
            new QSocketNotifier(context_.commands.WakeFd(), QSocketNotifier::Read, this);
        connect(commandNotifier_, &QSocketNotifier::activated, this,
                [this] { core_->DrainCommands(); });
    } else {
        context_.commands.SetWakeUp(
            [this] { QCoreApplication::postEvent(this, new QEvent(kCommandEvent)); });
    }
    // Installed on the whole application, so `eventFilter` sees key presses sent to any widget.
    qApp->installEventFilter(this);
}

// Teardown runs in reverse order of dependency: first callbacks into this window are cleared, then
// the widgets go, then the core.
TfmORB::~TfmORB() {
    qApp->removeEventFilter(this);
    // Listening ends before the page that shows it goes.
    core_->HearingPanel().SetActive(false);
    core_->HearingPanel().OnShow = nullptr;
    core_->Drill().Calibration().OnProgress = nullptr;
    // `hearingNotifier_` stays null when the listener gave no eventfd; deleting null does nothing.
    delete hearingNotifier_;
    hearingNotifier_ = nullptr;
    // The fretboard widget and the groove grid's repaint hook refer to objects of the core and
    // the context; they go first.
    delete G;
    G = nullptr;
    delete fmNewGroup;
    fmNewGroup = nullptr;
    context_.grooveGrid.OnRepaint = nullptr;
    // No thread may post into a window that is gone.
    context_.playback.StopPlayback();
    // Waiting for the run to end guarantees that the playback thread cannot post once the notifier
    // and wake-up hook are gone.
    context_.playback.WaitForRunEnd();
    delete commandNotifier_;
    commandNotifier_ = nullptr;
    context_.commands.SetWakeUp(nullptr);
    // The widgets go before the core: the fretboard widget detaches itself from the core's
    // guitar, and no viewer may call into a core that is gone.
    delete takeCentralWidget();
    core_.reset();
}

void TfmORB::BuildViewers() {
    // The order must follow `ViewerId`: index i names the viewer via `ViewerName(i)`, and
    // `pageViews_[i]` wraps that same viewer.
    views_ = {tsCourse->HCourseNavBar,
              tsCourse->HCourseMain,
              ts100->HMap,
              ts100->H100,
              tsArchive->HArchive,
              tsArchive->HArchiveHelp,
              tsArchive->HChordDrills,
              tsFinder->HFind,
              tsFinder->HFinderHelp,
              tsPatterns->HPatternHelp,
              pnlDrill->HRunDrill,
              tsProgressions->HProgressions};
    for (std::size_t i = 0; i < views_.size(); ++i) {
        views_[i]->setObjectName(FromBytes(ViewerName(static_cast<ViewerId>(i))));
        pageViews_[i] = std::make_unique<HtmlPageView>(*views_[i]);
    }
    // Only the Hundred viewer's page view reacts to `SetWidth`; the others have no `OnSetWidth`,
    // so they ignore it.
    pageViews_[static_cast<std::size_t>(ViewerId::Hundred)]->OnSetWidth = [this](int width) {
        ts100->SetGroupsWidth(width);
    };
}

void TfmORB::WireViewer(ViewerId id) {
    HtmlView& view = View(id);
    // Each handler captures `id`, so the core knows which viewer the link, script or image came
    // from.
    view.OnLinkClick = [this, id](std::string_view link) {
        return core_->ViewerLinkClick(id, link);
    };
    view.OnControlClick = [this, id](std::string_view script) {
        return core_->ViewerControlClick(id, script);
    };
    view.OnImageRequest = [this, id](std::string_view name, std::string& picture) {
        return core_->ViewerImageRequest(id, name, picture);
    };
    view.OnImageClick = [this, id](const ImageClick& click) {
        core_->ViewerImageClick(id, click.alt, click.button == Qt::RightButton);
    };
    // The new width is dropped; the core reads what it needs from the view.
    view.OnResized = [this, id](int) { core_->ViewerResized(id); };
}

void TfmORB::WireControls() {
    CourseTab& course = core_->Course();
    // These lambdas hold references into the core; this is sound because the buttons are deleted
    // before `core_` in the destructor.
    connect(tsCourse->btnBack, &QPushButton::clicked, this, [&course] { course.btnBackClick(); });
    connect(tsCourse->btnFwd, &QPushButton::clicked, this, [&course] { course.btnFwdClick(); });
    connect(tsCourse->btnPrev, &QPushButton::clicked, this, [&course] { course.btnPrevClick(); });
    connect(tsCourse->btnNext, &QPushButton::clicked, this, [&course] { course.btnNextClick(); });

    ArchiveTab& archive = core_->Archive();
    tsArchive->OnNameClick = [&archive] { archive.lblNameClick(); };
    KeyNotes& notes = core_->KeyboardNotes();
    // The archive's and the finder's notation panels feed the same `KeyNotes`.
    for (ChordNotationPanel* panel : {tsArchive->notation.get(), tsFinder->notation.get()}) {
        panel->OnNoteDown = [&notes](int note) { notes.KeyDown(note); };
        panel->OnNoteUp = [&notes] { notes.KeyUp(); };
    }
    BigDiagramView* diagram = tsArchive->pbChordX;
    diagram->OnPress = [&archive, diagram](QPoint at, Qt::MouseButton button,
                                           Qt::KeyboardModifiers modifiers) {
        // A press outside every cell leaves string and column at the defaults of `DiagramClick`.
        DiagramClick click;
        if (const std::optional<DiagramCell> cell = diagram->CellAt(at)) {
            click.string = cell->string;
            click.column = cell->column;
        }
        click.rightButton = button == Qt::RightButton;
        click.ctrl = modifiers.testFlag(Qt::ControlModifier);
        archive.pbChordXMouseDown(click);
    };
    connect(tsArchive->btnChordNew, &QPushButton::clicked, this,
            [&archive] { archive.btnChordNewClick(); });
    connect(tsArchive->btnChordCopy, &QPushButton::clicked, this,
            [&archive] { archive.CloneChord(); });
    connect(tsArchive->btnChordOK, &QPushButton::clicked, this,
            [&archive] { archive.btnChordOKClick(); });
    connect(tsArchive->btnChordCancel, &QPushButton::clicked, this,
            [&archive] { archive.btnChordCancelClick(); });
    connect(tsArchive->eName, &QLineEdit::textEdited, this,
            [&archive](const QString& text) { archive.eNameChange(ToBytes(text)); });
    // Enter in the name box is "OK" once the chord may be stored.
    connect(tsArchive->eName, &QLineEdit::returnPressed, this, [this, &archive] {
        if (tsArchive->btnChordOK->isEnabled()) {
            archive.btnChordOKClick();
        }
    });
    connect(tsArchive->Deletethischord1, &QAction::triggered, this, [this] {
        // `std::exchange` clears the stored action before it runs, so a second trigger without a
        // new popup does nothing.
        if (std::function<void()> onDelete = std::exchange(chordMenuAction_, nullptr)) {
            onDelete();
        }
    });

    tsSetup->Attach(core_->Setup());
    // `selecting_` is set while `SelectTab` changes the tab, so only the user's own changes reach
    // `TabChangedByUser`.
    connect(PC, &QTabWidget::currentChanged, this, [this](int index) {
        if (!selecting_) {
            core_->TabChangedByUser(index);
        }
    });
}

void TfmORB::WireHearing() {
    HearingSetup& hearing = core_->HearingPanel();
    tsSetup->AttachHearing(hearing);
    // The listener's thread wakes the window through an eventfd: one write on its side, nothing
    // allocated. Without one, the housekeeping tick brings the news.
    const int fd = context_.listener.Wake().Fd();
    if (fd >= 0) {
        hearingNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(hearingNotifier_, &QSocketNotifier::activated, this, [this, &hearing] {
            hearing.Refresh();
            core_->Drill().ListenerWoke();
        });
    }
    // The calibration's dialog, and Setup's "Recalibrate"; the Setup tab listens again after.
    DrillRunner& drill = core_->Drill();
    calibrationDialog_ = new CalibrationDialog(drill.Calibration(), this);
    drill.Calibration().OnProgress = [this](const CalibrationProgress& progress) {
        calibrationDialog_->ShowProgress(progress);
    };
    // Once recalibration finishes, the hearing profile is applied again and listening is
    // recomputed for the tab on screen.
    connect(tsSetup->btnRecalibrate, &QPushButton::clicked, this, [this, &drill, &hearing] {
        drill.Recalibrate([this, &hearing] {
            hearing.ApplyProfile();
            UpdateListening();
        });
    });
    // Changes to the tab and changes to the stack can each move the Setup tab on or off screen.
    connect(PC, &QTabWidget::currentChanged, this, [this] { UpdateListening(); });
    connect(stack_, &QStackedWidget::currentChanged, this, [this] { UpdateListening(); });
}

void TfmORB::UpdateListening() {
    // Listening is on only when the program is not closing, the stack shows the tabs and the
    // current tab is Setup.
    const bool onScreen =
        !core_->State().Closing && stack_->currentWidget() == PC && PC->currentWidget() == tsSetup;
    core_->HearingPanel().SetActive(onScreen);
}

void TfmORB::ExportDrill() {
    const std::string link = core_->State().LastDrillLink;
    if (link.empty()) {
        return;
    }
    // When unattended, a line is written in place of the save dialog.
    if (unattended_ != nullptr) {
        *unattended_ << "kelwise: would ask where to export the drill\n";
        return;
    }
    const QString file = QFileDialog::getSaveFileName(this, "Export drill", "drill.mid",
                                                      "MIDI file (*.mid);;WAV file (*.wav)");
    // An empty name means the user cancelled the dialog.
    if (file.isEmpty()) {
        return;
    }
    std::string error;
    // The busy state lasts until this function returns.
    BusyScope busy(core_->Busy());
    // A long WAV export shows how far it is; the profile was read before the first step.
    QProgressDialog progress("Exporting the drill to " + QFileInfo(file).fileName() + "...",
                             QString(), 0, 100, this);
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the export is expected to take longer than one second.
    progress.setMinimumDuration(1000);
    if (!kelwise::ExportDrill(link, std::filesystem::path(ToBytes(file)), context_.CurrentUser(),
                              std::random_device{}(), error,
                              [&progress](int percent) { progress.setValue(percent); })) {
        // The progress dialog is closed before the error message appears over it.
        progress.reset();
        context_.platform.dialogs.ShowMessage(error);
    }
}

void TfmORB::FormShow() {
    // `shown_` makes the core's first-show work run once, however often the window is shown.
    if (!shown_) {
        shown_ = true;
        core_->FormShow();
    }
}

void TfmORB::FormDestroy() {
    // Guarded to run once; the new-group window saves its position before the core shuts down.
    if (!destroyed_) {
        destroyed_ = true;
        fmNewGroup->SavePosition();
        core_->FormDestroy();
    }
}

bool TfmORB::event(QEvent* event) {
    // The fallback wake-up from the constructor arrives here as a posted event.
    if (event->type() == kCommandEvent) {
        core_->DrainCommands();
        return true;
    }
    return QMainWindow::event(event);
}

void TfmORB::closeEvent(QCloseEvent* event) {
    if (core_->FormCloseQuery()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool TfmORB::eventFilter(QObject* watched, QEvent* event) {
    // The window sees keys before its controls, once per key press: at its first delivery.
    if (event->type() == QEvent::KeyPress && QApplication::activeModalWidget() == nullptr) {
        QWidget* target = QApplication::focusWidget();
        // With no focus widget, the key is sent to the window itself first.
        const bool first = target != nullptr ? watched == target : watched == this;
        // Keys meant for other top-level windows are left to them.
        if (first && static_cast<QWidget*>(watched)->window() == this &&
            KeyPreview(static_cast<QKeyEvent*>(event))) {
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfmORB::KeyPreview(QKeyEvent* key) {
    // Only Ctrl, Alt and Shift are checked, so a keypad "1" still counts as Digit1.
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (modifiers.testFlag(Qt::ControlModifier) &&
        (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
        // Backtab, or Tab with Shift held, steps backwards through the tabs.
        core_->StepTab(key->key() == Qt::Key_Backtab || modifiers.testFlag(Qt::ShiftModifier));
        return true;
    }
    // Alt+F4 reaches the program when the window system leaves it to the program; both keys
    // end the program as the close button does.
    if ((modifiers == Qt::AltModifier && key->key() == Qt::Key_F4) ||
        (modifiers == Qt::ControlModifier && key->key() == Qt::Key_Q)) {
        close();
        return true;
    }
    // A key with any other modifier combination goes on to the focused control.
    if (modifiers != Qt::NoModifier) {
        return false;
    }
    using Key = DrillRunner::Key;
    Key k = Key::Other;
    switch (key->key()) {
        case Qt::Key_Escape:
            k = Key::Escape;
            break;
        case Qt::Key_1:
            k = Key::Digit1;
            break;
        case Qt::Key_2:
            k = Key::Digit2;
            break;
        case Qt::Key_3:
            k = Key::Digit3;
            break;
        case Qt::Key_4:
            k = Key::Digit4;
            break;
        case Qt::Key_R:
            k = Key::R;
            break;
        case Qt::Key_X:
            k = Key::X;
            break;
        default:
            return false;
    }
    // The key is consumed only when the core reports that it handled it.
    return core_->FormKeyDown(k);
}

// --- MainView

void TfmORB::SetCaption(std::string_view caption) {
    setWindowTitle(FromBytes(caption));
}

void TfmORB::ArrangeTabs() {
    // Captions are refreshed, and every tab up to `kTabCount` is made visible again.
    for (int i = 0; i < PC->count() && i < kTabCount; ++i) {
        PC->setTabText(i, FromBytes(TabCaption(i)));
        PC->setTabVisible(i, true);
    }
}

int TfmORB::VisibleTabCount() const {
    int count = 0;
    for (int i = 0; i < PC->count(); ++i) {
        count += PC->isTabVisible(i) ? 1 : 0;
    }
    return count;
}

int TfmORB::ActiveTab() const {
    return PC->currentIndex();
}

void TfmORB::SelectTab(int position) {
    selecting_ = true;
    PC->setCurrentIndex(position);
    selecting_ = false;
}

void TfmORB::SetFretboardVisible(bool visible) {
    pnlGuitarView->setVisible(visible);
}

bool TfmORB::FretboardVisible() const {
    // `isHidden` checks the panel's own flag, so this is true before the window is first shown as
    // well.
    return !pnlGuitarView->isHidden();
}

void TfmORB::SetDrillPanelVisible(bool visible) {
    // The cast gives both branches the same type, `QWidget*`.
    stack_->setCurrentWidget(visible ? static_cast<QWidget*>(pnlDrill) : PC);
}

bool TfmORB::DrillPanelVisible() const {
    return stack_->currentWidget() == pnlDrill;
}

void TfmORB::SetFretboardWood(int wood) {
    ApplyWood(core_->Guitar(), G->Painter(), context_.woods, wood);
    // The wood changes the painter's look, so the widget repaints at once.
    G->update();
}

void TfmORB::ShowArchiveChord(const TDAXChord& chord) {
    QLabel* name = tsArchive->lblName;
    // A chord with no name that has never been played is shown as a grey hint instead of a name.
    if (chord.Name.empty() && chord.PlayedCount() == 0) {
        // While a group is being put together, a click adds the chord to it.
        name->setText(core_->NewGroup().Shown() ? "Click chords to add them to the group"
                                                : "Click a chord to open it");
        name->setStyleSheet("color: gray; font-weight: normal;");
    } else {
        name->setText(FromBytes(chord.Name));
        name->setStyleSheet({});
    }
    tsArchive->pbChordX->SetChord(chord, ProfileDiagramSettings(context_.CurrentUser()));
    tsArchive->notation->Show(NotationOf(chord));
}

void TfmORB::ShowFinderChord(const TDAXChord& chord) {
    const ChordNotation notation = NotationOf(chord);
    tsFinder->notation->Show(notation);
    // The finder's notation panel is hidden when the chord gives no notation.
    tsFinder->notation->SetVisible(!notation.Empty());
}

ChordNotation TfmORB::NotationOf(const TDAXChord& chord) const {
    // The transposition is read atomically, since the playback side keeps it in an atomic.
    return ChordNotationOf(
        chord, context_.playback.Transposition.load(),
        NotationFromListPosition(Get(context_.CurrentUser(), setting::kNotation)));
}

void TfmORB::SetArchiveButtons(const ArchiveButtons& buttons) {
    const auto apply = [](QPushButton* button, const ArchiveButtons::State& state) {
        button->setVisible(state.shown);
        button->setEnabled(state.enabled);
    };
    apply(tsArchive->btnChordNew, buttons.newChord);
    apply(tsArchive->btnChordCopy, buttons.copy);
    apply(tsArchive->btnChordOK, buttons.ok);
    apply(tsArchive->btnChordCancel, buttons.quit);
}

void TfmORB::SetChordDrillsVisible(bool visible) {
    tsArchive->HChordDrills->setVisible(visible);
}

void TfmORB::SetArchiveEditing(bool editing, std::string_view name) {
    QLineEdit* edit = tsArchive->eName;
    edit->setText(FromBytes(name));
    edit->setVisible(editing);
    tsArchive->lblName->setVisible(!editing);
    if (editing) {
        edit->setFocus();
    }
}

void TfmORB::PopupChordMenu(std::function<void()> onDelete) {
    // The menu's Delete action runs `onDelete` once, through the handler set up in `WireControls`.
    chordMenuAction_ = std::move(onDelete);
    tsArchive->pmChords->popup(QCursor::pos() + QPoint(kChordMenuOffset, kChordMenuOffset));
}

void TfmORB::RestorePlacement() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // With no screen found, a fixed default area bounds the restored placement.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    const WindowPlacement current{x(), y(), width(), height(), true};
    const std::optional<WindowPlacement> placement =
        kelwise::RestorePlacement(context_.initStore, kMainFormName, current, {true, true, true},
                                  available.width(), available.height());
    // A missing or maximised placement leaves the window where it is and marks it to start
    // maximised.
    if (!placement || placement->maximised) {
        startMaximised_ = true;
        return;
    }
    startMaximised_ = false;
    move(placement->left, placement->top);
    resize(placement->width, placement->height);
}

void TfmORB::SavePlacement() {
    const bool maximised = isMaximized();
    // A maximised window keeps the bounds it returns to.
    const QRect bounds = maximised ? normalGeometry() : QRect(pos(), size());
    kelwise::SavePlacement(context_.initStore, kMainFormName,
                           {bounds.x(), bounds.y(), bounds.width(), bounds.height(), maximised},
                           true, true);
}

void TfmORB::PrintViewer(ViewerId id) {
    // When unattended, a line is written in place of the print dialog.
    if (unattended_ != nullptr) {
        *unattended_ << "kelwise: would print the page of " << ViewerName(id) << "\n";
        return;
    }
    View(id).PrintWithDialog();
}

void TfmORB::SetBusy(bool busy) {
    if (busy) {
        // Qt stacks override cursors, so each busy `true` must be matched by one `false`.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

}  // namespace kelwise
