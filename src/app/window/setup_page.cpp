/*
 * Builds the Setup tab's widgets in four group boxes laid out on a grid, and relays values between
 * them and the core. Attach wires each control so that a user change writes the new value into
 * SetupTab's SetupControls and then calls the matching handler. ShowControls pushes SetupControls
 * back into the widgets under QSignalBlocker, so showing values never loops back as a change.
 * AttachHearing and ShowHearing do the same for HearingSetup and its HearingDisplay: the input
 * device, the level meter, the Tune buttons and the tuner dial. Every widget pointer is set by the
 * constructor, and the Attach calls depend on all of them.
 */
#include "app/window/setup_page.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "playback/tempo.h"
#include "widgets/qt_text.h"

namespace kelwise {

namespace {

// Captions for the six tuning-editor columns, where index 0 is string 1; BuildTuning indexes this
// array with its 0 to 5 loop.
constexpr std::array<const char*, 6> kStringCaptions = {"1 (high)", "2", "3", "4", "5", "6 (low)"};

// Fills a new box from byte strings through FromBytes. Adding the first item selects index 0 and
// emits currentIndexChanged, which is harmless only because Attach connects the box later.
QComboBox* NewChoice(const std::vector<std::string>& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    for (const std::string& item : items) {
        box->addItem(FromBytes(item));
    }
    return box;
}

// Replaces the items only when they differ, and selects `index` (-1 for none).
void ShowChoice(QComboBox* box, const std::vector<std::string>* items, int index) {
    // Without the blocker, clear, addItem and setCurrentIndex would emit currentIndexChanged, and
    // Attach's handlers would write into SetupControls and call UpdateSettings in the middle of
    // showing them.
    const QSignalBlocker blocker(box);
    if (items != nullptr) {
        // The items are kept when they match text for text and in order; for example, the same
        // three device names leave the box untouched. A null `items` means the fixed list that
        // NewChoice built is never replaced.
        bool same = box->count() == static_cast<int>(items->size());
        for (int i = 0; same && i < box->count(); ++i) {
            same = box->itemText(i) == FromBytes((*items)[static_cast<std::size_t>(i)]);
        }
        if (!same) {
            box->clear();
            for (const std::string& item : *items) {
                box->addItem(FromBytes(item));
            }
        }
    }
    // An index outside the box selects nothing; for example, index 5 on a three-item box becomes
    // -1.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

// Picks the colour used for both the tuner needle and the advice text; None, and any value the
// switch does not name, falls through to grey.
QColor TuneColourOf(TuneColour colour) {
    switch (colour) {
        case TuneColour::InTune:
            return {0, 150, 0};
        case TuneColour::Close:
            return {205, 130, 0};
        case TuneColour::Off:
            return {210, 30, 20};
        case TuneColour::None:
            break;
    }
    return {90, 90, 90};
}

QGroupBox* NewGroup(const char* title, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    return group;
}

}  // namespace

// Places Sound at (0,0), Display at (1,0), Tuning at (0,1) and profiles at (1,1). The stretch on
// the empty column 2 and row 2 keeps the groups packed at the top left. `scheduler` and `log` go
// only to the number and note editors.
SetupPage::SetupPage(Scheduler& scheduler, ErrorLog& log, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    pnlSetup = new QWidget(this);
    auto* grid = new QGridLayout(pnlSetup);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(16);
    grid->addWidget(BuildSound(scheduler, log), 0, 0);
    grid->addWidget(BuildLook(scheduler, log), 1, 0);
    grid->addWidget(BuildTuning(scheduler, log), 0, 1);
    grid->addWidget(BuildProfiles(), 1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
    layout->addWidget(pnlSetup);
}

QWidget* SetupPage::BuildSound(Scheduler& scheduler, ErrorLog& log) {
    QGroupBox* group = NewGroup("Sound", this);
    auto* form = new QFormLayout(group);
    cbMIDIDevice = new QComboBox(group);
    cbMIDIDevice->setMinimumWidth(220);
    form->addRow("MIDI device", cbMIDIDevice);
    auto* nextStart =
        new QLabel("A new MIDI device is used from the next start of the program.", group);
    nextStart->setWordWrap(true);
    nextStart->setStyleSheet("color: gray;");
    form->addRow(QString(), nextStart);
    cbInstrument = new QComboBox(group);
    cbInstrument->setToolTip(
        "The sound of the chords and notes you click to hear. Drills strum with the sound of "
        "the Patterns tab's Strum row.");
    form->addRow("Instrument (chords you click)", cbInstrument);
    neDefaultMM = new TNumEdit(scheduler, log, group);
    neDefaultMM->SetRange(kDefaultTempoLow, kDefaultTempoHigh);
    neDefaultMM->SetCommentRight("  BPM");
    neDefaultMM->setFixedWidth(100);
    form->addRow("Default metronome speed", neDefaultMM);
    btnMixer = new QPushButton("Mixer", group);
    btnMixer->setToolTip("The desktop's volume control");
    form->addRow(QString(), btnMixer);

    cbInputDevice = new QComboBox(group);
    cbInputDevice->setToolTip("The microphone or instrument input the tuner listens to");
    btnRecalibrate = new QPushButton("Recalibrate", group);
    btnRecalibrate->setToolTip(
        "Strum along with eight clicks: listening drills then allow for the input's delay");
    auto* input = new QHBoxLayout;
    input->addWidget(cbInputDevice, 1);
    input->addWidget(btnRecalibrate);
    form->addRow("Input device", input);
    auto* level = new QHBoxLayout;
    pbInputLevel = new TLevelMeter(group);
    lbInputLevel = new QLabel(group);
    // The label is fixed at one and a half times the width of "No sound" in its font, so changing
    // level text does not resize the row; for example, 60 px gives 60 * 3 / 2 = 90 px.
    lbInputLevel->setFixedWidth(QFontMetrics(lbInputLevel->font()).horizontalAdvance("No sound") *
                                3 / 2);
    level->addWidget(pbInputLevel, 1);
    level->addWidget(lbInputLevel);
    form->addRow("Input level", level);
    lbHearing = new QLabel(group);
    lbHearing->setWordWrap(true);
    form->addRow(QString(), lbHearing);
    lbSoundProblem = new QLabel(group);
    lbSoundProblem->setWordWrap(true);
    lbSoundProblem->setMaximumWidth(420);
    lbSoundProblem->setStyleSheet("color: #b00000; font-weight: bold;");
    lbSoundProblem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label stays hidden until ShowControls receives a non-empty lbSoundProblem.
    lbSoundProblem->hide();
    form->addRow(lbSoundProblem);
    return group;
}

QWidget* SetupPage::BuildLook(Scheduler& scheduler, ErrorLog& log) {
    QGroupBox* group = NewGroup("Display", this);
    auto* form = new QFormLayout(group);
    // These choice lists are fixed at construction, and ShowControls passes nullptr for them so
    // their items are never replaced, only selected.
    cbFretboardView = NewChoice(FretboardViewChoices(), group);
    form->addRow("Fretboard view", cbFretboardView);
    cbFretboardWood = NewChoice(FretboardWoodChoices(), group);
    form->addRow("Fretboard wood", cbFretboardWood);
    cbNoteStyle = NewChoice(NoteStyleChoices(), group);
    form->addRow("Fretboard notes", cbNoteStyle);
    cbStringsLook = NewChoice(StringsLookChoices(), group);
    form->addRow("Strings look", cbStringsLook);
    neMaxFret = new TNumEdit(scheduler, log, group);
    neMaxFret->SetRange(kMinMaxFret, kMaxMaxFret);
    neMaxFret->SetCommentRight(" frets");
    neMaxFret->setFixedWidth(100);
    form->addRow("Practice fret range:", neMaxFret);
    cbChordOrientation = NewChoice(ChordOrientationChoices(), group);
    form->addRow("Chord display", cbChordOrientation);
    cbChordNames = NewChoice(NotationChoices(), group);
    form->addRow("Notation", cbChordNames);
    return group;
}

QWidget* SetupPage::BuildTuning(Scheduler& scheduler, ErrorLog& log) {
    QGroupBox* group = NewGroup("Tuning", this);
    auto* layout = new QVBoxLayout(group);
    auto* editors = new QGridLayout;
    // Each editor is named NoteEdit1 to NoteEdit6, so NoteEdit[0] is string 1 (high), matching the
    // caption above it.
    for (int i = 0; i < 6; ++i) {
        const auto at = static_cast<std::size_t>(i);
        editors->addWidget(new QLabel(kStringCaptions[at], group), 0, i);
        NoteEdit[at] = new TNoteEdit(scheduler, log, group);
        NoteEdit[at]->setObjectName(QString("NoteEdit%1").arg(i + 1));
        NoteEdit[at]->SetRange(kLowestTuningNote, kHighestTuningNote);
        editors->addWidget(NoteEdit[at], 1, i);
    }
    btnTuningDefault = new QPushButton("default", group);
    editors->addWidget(btnTuningDefault, 1, 6);
    layout->addLayout(editors);
    // What the editors change, so that nobody retunes them expecting the drills to follow.
    auto* tuningNote = new QLabel(
        "Your guitar's tuning, kept with your profile. Chords, drills and the fretboard are "
        "in standard tuning (E A D G B E); to hear everything higher or lower, move the "
        "concert-pitch slider below.",
        group);
    tuningNote->setWordWrap(true);
    tuningNote->setStyleSheet("color: gray;");
    layout->addWidget(tuningNote);

    auto* pitch = new QHBoxLayout;
    tbTuning = new QSlider(Qt::Horizontal, group);
    // The slider runs from -kMaxTransposition to kMaxTransposition in steps of one; with a page
    // step of 1, clicking the track also moves it by a single step.
    tbTuning->setRange(-kMaxTransposition, kMaxTransposition);
    tbTuning->setTickPosition(QSlider::TicksBelow);
    tbTuning->setTickInterval(1);
    tbTuning->setPageStep(1);
    tbTuning->setFixedWidth(220);
    lbTuning = new QLabel(group);
    lbTuning->setMinimumWidth(160);
    pitch->addWidget(tbTuning);
    pitch->addWidget(lbTuning);
    pitch->addStretch();
    layout->addLayout(pitch);

    // The string buttons, each with its "Tune" button under it.
    auto* strings = new QGridLayout;
    strings->addWidget(new QLabel("Play a string:", group), 0, 0);
    strings->addWidget(new QLabel("Tune it:", group), 1, 0);
    // Each string button carries its note from kStringButtonNotes in the "Tag" property, which
    // Attach reads back on click. The English captions set here are replaced by ShowControls in
    // the chosen notation.
    for (std::size_t i = 0; i < StringButton.size(); ++i) {
        const int column = static_cast<int>(i) + 1;
        StringButton[i] =
            new QPushButton(FromBytes(StringButtonCaption(i, Notation::English)), group);
        StringButton[i]->setProperty("Tag", kStringButtonNotes[i]);
        strings->addWidget(StringButton[i], 0, column);
        TuneButton[i] = new QPushButton("Tune", group);
        TuneButton[i]->setCheckable(true);
        // The Tune buttons are checkable and named btnTune1 to btnTune6. Their checked state is
        // set by ShowHearing from tuneString, not left to the user's clicks.
        TuneButton[i]->setObjectName(QString("btnTune%1").arg(column));
        TuneButton[i]->setToolTip(
            QString("Tune string %1: the tuner listens and shows how far it is from its note")
                .arg(column));
        strings->addWidget(TuneButton[i], 1, column);
    }
    strings->setColumnStretch(static_cast<int>(StringButton.size()) + 1, 1);
    layout->addLayout(strings);
    layout->addLayout(BuildTuner(group));
    return group;
}

QLayout* SetupPage::BuildTuner(QWidget* group) {
    auto* tuner = new QHBoxLayout;
    // Builds the dial at a fixed 240 by 118 next to three wrapping labels: target, reading and
    // advice.
    Tuner = new TTunerDial(group);
    Tuner->setFixedSize(240, 118);
    tuner->addWidget(Tuner);
    auto* texts = new QVBoxLayout;
    lbTuneTarget = new QLabel(group);
    lbTuneTarget->setStyleSheet("font-weight: bold;");
    lbTuneReading = new QLabel(group);
    lbTuneAdvice = new QLabel(group);
    QFont advice = lbTuneAdvice->font();
    // The advice is drawn 1.3 times larger and bold; for example, 10 pt becomes 13 pt.
    advice.setPointSizeF(advice.pointSizeF() * 1.3);
    advice.setBold(true);
    lbTuneAdvice->setFont(advice);
    for (QLabel* label : {lbTuneTarget, lbTuneReading, lbTuneAdvice}) {
        label->setWordWrap(true);
        texts->addWidget(label);
    }
    texts->addStretch();
    tuner->addLayout(texts, 1);
    return tuner;
}

QWidget* SetupPage::BuildProfiles() {
    QGroupBox* group = NewGroup("User profiles", this);
    auto* form = new QFormLayout(group);
    lbID = new QLabel(group);
    lbID->setStyleSheet("font-weight: bold;");
    form->addRow("Current user profile", lbID);
    // Each profile row puts the field, stretched, and its button on one line under the caption.
    const auto row = [group, form](const char* caption, QWidget* field, QPushButton* button) {
        auto* line = new QHBoxLayout;
        line->addWidget(field, 1);
        line->addWidget(button);
        form->addRow(caption, line);
        (void)group;
    };
    cbLoadUser = new QComboBox(group);
    btnSelectUser = new QPushButton("Select", group);
    row("Select user profile", cbLoadUser, btnSelectUser);
    cbDeleteUser = new QComboBox(group);
    btnDeleteUser = new QPushButton("Delete", group);
    row("Delete user profile", cbDeleteUser, btnDeleteUser);
    eNewUser = new QLineEdit(group);
    btnCreateUser = new QPushButton("Create", group);
    row("Create new user profile", eNewUser, btnCreateUser);
    return group;
}

// A pointer to member lets one lambda serve every int field. The new index, -1 included, is stored
// before UpdateSettings(sender) so the handler reads the value just chosen.
void SetupPage::ConnectChoice(QComboBox* box, int SetupControls::*field, SetupControl sender) {
    connect(box, &QComboBox::currentIndexChanged, this, [this, field, sender](int index) {
        setup_->Controls().*field = index;
        setup_->UpdateSettings(sender);
    });
}

// `setup_` is set first because every lambda below dereferences it; OnShowControls lets the core
// request a redisplay whenever its controls change.
void SetupPage::Attach(SetupTab& setup) {
    setup_ = &setup;
    setup.OnShowControls = [this] { ShowControls(setup_->Controls()); };

    ConnectChoice(cbMIDIDevice, &SetupControls::cbMIDIDevice, SetupControl::MIDIDevice);
    ConnectChoice(cbInstrument, &SetupControls::cbInstrument, SetupControl::Instrument);
    ConnectChoice(cbFretboardView, &SetupControls::cbFretboardView, SetupControl::FretboardView);
    ConnectChoice(cbFretboardWood, &SetupControls::cbFretboardWood, SetupControl::FretboardWood);
    ConnectChoice(cbNoteStyle, &SetupControls::cbNoteStyle, SetupControl::NoteStyle);
    ConnectChoice(cbStringsLook, &SetupControls::cbStringsLook, SetupControl::StringsLook);
    ConnectChoice(cbChordOrientation, &SetupControls::cbChordOrientation,
                  SetupControl::ChordOrientation);
    ConnectChoice(cbChordNames, &SetupControls::cbChordNames, SetupControl::ChordNames);
    neDefaultMM->OnChange = [this] {
        setup_->Controls().neDefaultMM = neDefaultMM->Value();
        setup_->UpdateSettings(SetupControl::DefaultMM);
    };
    neMaxFret->OnChange = [this] {
        setup_->Controls().neMaxFret = neMaxFret->Value();
        setup_->UpdateSettings(SetupControl::MaxFret);
    };
    // `i` is captured by value so each editor writes only its own string's entry. Note and sharp
    // are stored together before NoteEditChange runs.
    for (std::size_t i = 0; i < NoteEdit.size(); ++i) {
        NoteEdit[i]->OnChange = [this, i] {
            setup_->Controls().NoteEdit[i] = {NoteEdit[i]->Value(), NoteEdit[i]->Sharp()};
            setup_->NoteEditChange();
        };
    }
    connect(btnTuningDefault, &QPushButton::clicked, this,
            [this] { setup_->btnTuningDefaultClick(); });
    connect(tbTuning, &QSlider::valueChanged, this, [this](int value) {
        setup_->Controls().tbTuning = value;
        setup_->tbTuningChange();
    });
    // The note is read from "Tag" at click time; BuildTuning set it from kStringButtonNotes.
    for (QPushButton* button : StringButton) {
        connect(button, &QPushButton::clicked, this,
                [this, button] { setup_->PlayNote(button->property("Tag").toInt()); });
    }
    connect(btnMixer, &QPushButton::clicked, this, [this] { setup_->btnMixerClick(); });
    // The current index is copied just before asdClick, so the handler sees the shown selection
    // even if no index change was reported.
    connect(btnSelectUser, &QPushButton::clicked, this, [this] {
        setup_->Controls().cbLoadUserIndex = cbLoadUser->currentIndex();
        setup_->asdClick();
    });
    connect(btnDeleteUser, &QPushButton::clicked, this, [this] {
        setup_->Controls().cbDeleteUserIndex = cbDeleteUser->currentIndex();
        setup_->btnDeleteUserClick();
    });
    // The same action serves both the Create button and Return in the name field.
    const auto create = [this] {
        setup_->Controls().eNewUser = ToBytes(eNewUser->text());
        setup_->btnCreateUserClick();
    };
    connect(btnCreateUser, &QPushButton::clicked, this, create);
    // What the user has chosen or typed so far survives the controls being shown again.
    connect(eNewUser, &QLineEdit::textEdited, this,
            [this](const QString& text) { setup_->Controls().eNewUser = ToBytes(text); });
    connect(cbLoadUser, &QComboBox::currentIndexChanged, this,
            [this](int index) { setup_->Controls().cbLoadUserIndex = index; });
    connect(cbDeleteUser, &QComboBox::currentIndexChanged, this,
            [this](int index) { setup_->Controls().cbDeleteUserIndex = index; });
    connect(eNewUser, &QLineEdit::returnPressed, this, create);

    // The first showing happens after the connections; the blockers in ShowControls keep it from
    // triggering them.
    ShowControls(setup.Controls());
}

// Writes every value under signal blockers or through ShowChoice, so nothing here reaches
// SetupTab's handlers. It then refreshes the hearing display if one is attached.
void SetupPage::ShowControls(const SetupControls& c) {
    ShowChoice(cbMIDIDevice, &c.midiDevices, c.cbMIDIDevice);
    ShowChoice(cbInstrument, &c.instruments, c.cbInstrument);
    ShowChoice(cbFretboardView, nullptr, c.cbFretboardView);
    ShowChoice(cbFretboardWood, nullptr, c.cbFretboardWood);
    ShowChoice(cbNoteStyle, nullptr, c.cbNoteStyle);
    ShowChoice(cbStringsLook, nullptr, c.cbStringsLook);
    ShowChoice(cbChordOrientation, nullptr, c.cbChordOrientation);
    ShowChoice(cbChordNames, nullptr, c.cbChordNames);
    ShowChoice(cbLoadUser, &c.cbLoadUser, c.cbLoadUserIndex);
    ShowChoice(cbDeleteUser, &c.cbDeleteUser, c.cbDeleteUserIndex);
    {
        const QSignalBlocker blocker(neDefaultMM);
        neDefaultMM->SetValue(c.neDefaultMM);
    }
    {
        const QSignalBlocker blocker(neMaxFret);
        neMaxFret->SetValue(c.neMaxFret);
    }
    // The notation is applied before the value and the sharp flag. The value is written only when
    // it differs, while the sharp flag is always rewritten.
    for (std::size_t i = 0; i < NoteEdit.size(); ++i) {
        TNoteEdit* editor = NoteEdit[i];
        const QSignalBlocker blocker(editor);
        editor->SetNotation(c.notation);
        if (editor->Value() != c.NoteEdit[i].note) {
            editor->SetValue(c.NoteEdit[i].note);
        }
        editor->SetSharp(c.NoteEdit[i].sharp);
    }
    for (std::size_t i = 0; i < StringButton.size(); ++i) {
        StringButton[i]->setText(FromBytes(StringButtonCaption(i, c.notation)));
    }
    {
        const QSignalBlocker blocker(tbTuning);
        tbTuning->setValue(c.tbTuning);
    }
    lbTuning->setText(FromBytes(c.lbTuning));
    // lbTuningRed turns the pitch text red, for example "Tuning: -3"; otherwise it is black.
    lbTuning->setStyleSheet(c.lbTuningRed ? "color: red;" : "color: black;");
    lbID->setText(FromBytes(c.lbID));
    lbSoundProblem->setText(FromBytes(c.lbSoundProblem));
    // An empty problem text hides the label, so the row takes no space.
    lbSoundProblem->setVisible(!c.lbSoundProblem.empty());
    // The text is replaced only when it differs, because QLineEdit::setText resets the cursor and
    // undo history of what the user is typing.
    if (eNewUser->text() != FromBytes(c.eNewUser)) {
        eNewUser->setText(FromBytes(c.eNewUser));
    }
    // The tuning and the concert pitch give the tuner its target.
    if (hearing_ != nullptr) {
        hearing_->Refresh();
    }
}

// Follows the same pattern as Attach: `hearing_` is set before the lambdas that use it, and OnShow
// lets the core request a redisplay.
void SetupPage::AttachHearing(HearingSetup& hearing) {
    hearing_ = &hearing;
    hearing.OnShow = [this] { ShowHearing(hearing_->Display()); };
    connect(cbInputDevice, &QComboBox::currentIndexChanged, this,
            [this](int index) { hearing_->ChooseDevice(index); });
    // Strings are numbered from 1 for HearingSetup; for example, TuneButton[4] calls Tune(5).
    for (std::size_t i = 0; i < TuneButton.size(); ++i) {
        connect(TuneButton[i], &QPushButton::clicked, this,
                [this, i] { hearing_->Tune(static_cast<int>(i) + 1); });
    }
    ShowHearing(hearing.Display());
}

void SetupPage::ShowHearing(const HearingDisplay& d) {
    // The device list is rebuilt only when its names change, and an out-of-range device index
    // shows no selection.
    ShowChoice(cbInputDevice, &d.devices, d.device);
    pbInputLevel->SetLevel(d.level, d.clipping);
    lbInputLevel->setText(FromBytes(d.levelText));
    lbInputLevel->setStyleSheet(d.clipping ? "color: red; font-weight: bold;" : "");
    lbInputLevel->setToolTip(d.clipping ? "The input is too loud: turn it down" : QString());
    lbHearing->setText(FromBytes(d.status));
    lbHearing->setStyleSheet(d.statusIsProblem ? "color: #c00000;" : "color: gray;");
    // Only the button whose 1-based number equals tuneString is checked; for example, tuneString 5
    // checks TuneButton[4], and 0 unchecks all six.
    for (std::size_t i = 0; i < TuneButton.size(); ++i) {
        const QSignalBlocker blocker(TuneButton[i]);
        TuneButton[i]->setChecked(static_cast<int>(i) + 1 == d.tuneString);
    }
    const QColor colour = TuneColourOf(d.colour);
    // The dial gets a cents value only when `needle` is set; otherwise it receives no value at
    // all.
    Tuner->SetNeedle(d.needle ? std::optional<double>(d.cents) : std::nullopt, colour);
    // A tuneString of 0 means no string is being tuned, so the dial shows a prompt instead of a
    // reading.
    Tuner->SetCaption(d.tuneString == 0 ? QString("Press Tune under a string.")
                                        : FromBytes(d.reading));
    lbTuneTarget->setText(FromBytes(d.target));
    lbTuneReading->setText(d.needle ? FromBytes(d.reading) : QString());
    lbTuneAdvice->setText(FromBytes(d.advice));
    // The advice takes the needle's colour through QColor::name; for example, InTune (0, 150, 0)
    // gives "color: #009600;".
    lbTuneAdvice->setStyleSheet(QString("color: %1;").arg(colour.name()));
}

}  // namespace kelwise
