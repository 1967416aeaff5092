/*
 * Builds the Progressions tab's controls and keeps them in step with a ProgressionsTab both ways.
 * Attach connects every control to Changed, which reads all controls into one ProgressionControls
 * and hands it to the tab, either as a new built-in choice or as new settings. The tab calls back
 * through OnControls into ShowControls, which writes its state into the controls with showing_
 * raised. While showing_ is raised, the signals those writes fire are ignored instead of echoing
 * back. Attach must run before any control reports to a tab.
 */
#include "app/window/progressions_page.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "playback/tempo.h"
#include "practice/progression.h"
#include "widgets/qt_text.h"

namespace kelwise {

namespace {

// Twelve major keys, then twelve minor keys. The key box is editable, so other text typed there
// passes through unchanged.
constexpr const char* kKeys[] = {"C",   "Db", "D",   "Eb", "E",  "F",   "F#", "G",
                                 "Ab",  "A",  "Bb",  "B",  "Am", "Bbm", "Bm", "Cm",
                                 "C#m", "Dm", "Ebm", "Em", "Fm", "F#m", "Gm", "G#m"};

// With keyboard tracking off, valueChanged fires when typing ends rather than per digit, so typing
// 120 reaches Changed once, not as 1, 12 and 120.
QSpinBox* Spin(QWidget* parent, int low, int high, const char* suffix) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(low, high);
    spin->setSuffix(QString::fromLatin1(suffix));
    spin->setKeyboardTracking(false);
    return spin;
}

// The buddy makes the &-mnemonic in the label text move the focus to that control.
QLabel* Label(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

ProgressionsPage::ProgressionsPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->setSpacing(4);

    cbProgression = new QComboBox(this);
    cbProgression->setEditable(true);
    // Typed chords are never added as items, so item indices stay those of the built-in titles
    // that Choose receives.
    cbProgression->setInsertPolicy(QComboBox::NoInsert);
    cbProgression->setMinimumWidth(260);
    cbProgression->lineEdit()->setPlaceholderText("ii7 V7 Imaj7  or  Dm7 G7 Cmaj7");
    for (const std::string& title : ProgressionsTab::BuiltinTitles()) {
        cbProgression->addItem(FromBytes(title));
    }
    cbKey = new QComboBox(this);
    cbKey->setEditable(true);
    cbKey->setInsertPolicy(QComboBox::NoInsert);
    for (const char* key : kKeys) {
        cbKey->addItem(QString::fromLatin1(key));
    }
    cbForm = new QComboBox(this);
    cbForm->addItems({"as written", "triads", "sevenths", "extended"});
    seBeats = Spin(this, kMinBeatsPerChord, kMaxBeatsPerChord, " beats");
    seMM = Spin(this, kTempoLow, kTempoHigh, "");
    seMMEnd = Spin(this, kTempoLow, kTempoHigh, "");
    seMMStep = Spin(this, kMinTempoStep, kMaxTempoStep, "");
    cbVoicings = new QComboBox(this);
    cbVoicings->addItems({"the 100 chords", "the whole archive", "my own chords"});
    btnPlay = new QPushButton("&Play", this);
    btnSaveGroup = new QPushButton("Save as &group", this);

    auto* first = new QHBoxLayout;
    first->addWidget(Label("P&rogression:", cbProgression, this));
    first->addWidget(cbProgression, 2);
    first->addWidget(Label("&Key:", cbKey, this));
    first->addWidget(cbKey);
    first->addWidget(Label("&Chords:", cbForm, this));
    first->addWidget(cbForm);
    first->addWidget(Label("&Beats per chord:", seBeats, this));
    first->addWidget(seBeats);
    first->addStretch(1);
    auto* second = new QHBoxLayout;
    second->addWidget(Label("&Tempo from MM", seMM, this));
    second->addWidget(seMM);
    second->addWidget(Label("&up to", seMMEnd, this));
    second->addWidget(seMMEnd);
    second->addWidget(Label("b&y", seMMStep, this));
    second->addWidget(seMMStep);
    second->addWidget(new QLabel("each time round", this));
    second->addSpacing(12);
    second->addWidget(Label("&Shapes from:", cbVoicings, this));
    second->addWidget(cbVoicings);
    second->addStretch(1);
    second->addWidget(btnPlay);
    second->addWidget(btnSaveGroup);
    layout->addLayout(first);
    layout->addLayout(second);

    HProgressions = new HtmlView;
    // The view is made without a parent; addWidget reparents it to this page.
    layout->addWidget(HProgressions, 1);
}

void ProgressionsPage::Attach(ProgressionsTab& tab) {
    tab_ = &tab;
    tab.OnControls = [this](const ProgressionControls& controls) { ShowControls(controls); };
    // activated fires only on a user's choice, not on setCurrentIndex from ShowControls, but the
    // showing_ check still guards it.
    connect(cbProgression, &QComboBox::activated, this, [this](int index) {
        if (!showing_ && tab_) {
            tab_->Choose(index);
        }
    });
    // Typed chords take effect when the user leaves the box or presses Enter.
    connect(cbProgression->lineEdit(), &QLineEdit::editingFinished, this, [this] { Changed(); });
    connect(cbKey, &QComboBox::currentTextChanged, this, [this] { Changed(); });
    for (QComboBox* box : {cbForm, cbVoicings}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    }
    for (QSpinBox* spin : {seBeats, seMM, seMMEnd, seMMStep}) {
        connect(spin, &QSpinBox::valueChanged, this, [this] { Changed(); });
    }
    // Changed runs first, so the tab plays and saves what the controls show, including typed
    // chords whose editing has not finished.
    connect(btnPlay, &QPushButton::clicked, this, [this] {
        Changed();
        tab_->Play();
    });
    connect(btnSaveGroup, &QPushButton::clicked, this, [this] {
        Changed();
        tab_->SaveAsGroup();
    });
    ShowControls(tab.Controls());
}

ProgressionControls ProgressionsPage::Read() const {
    // Starting from the tab's own controls keeps any field this page does not show; with no tab
    // attached, the defaults are used.
    ProgressionControls c = tab_ ? tab_->Controls() : ProgressionControls{};
    const std::string text = ToBytes(cbProgression->currentText());
    // A title of the list stands for its chords; anything else is typed chords.
    const int listed = cbProgression->findText(cbProgression->currentText());
    // If the text matches title 3 and the tab already has choice 3, nothing changes. If it matches
    // another title, only choice moves to that index. If it matches no title, choice becomes -1
    // and the text becomes the typed chords.
    if (listed < 0 || listed != c.choice) {
        c.choice = listed;
        if (listed < 0) {
            c.chords = text;
        }
    }
    c.key = ToBytes(cbKey->currentText());
    c.form = cbForm->currentIndex();
    c.beats = seBeats->value();
    c.mm = seMM->value();
    c.mmEnd = seMMEnd->value();
    c.mmStep = seMMStep->value();
    c.voicings = cbVoicings->currentIndex();
    return c;
}

void ProgressionsPage::Changed() {
    if (showing_ || !tab_) {
        return;
    }
    const ProgressionControls c = Read();
    // A new built-in title goes through Choose alone, and the other fields read here are not
    // passed with it.
    if (c.choice >= 0 && c.choice != tab_->Controls().choice) {
        tab_->Choose(c.choice);
        return;
    }
    tab_->SetControls(c);
}

void ProgressionsPage::ShowControls(const ProgressionControls& c) {
    // Raised for the whole write, because each setter below can fire a signal that would otherwise
    // call Changed with half-updated controls.
    showing_ = true;
    if (c.choice >= 0 && c.choice < cbProgression->count()) {
        cbProgression->setCurrentIndex(c.choice);
    } else {
        cbProgression->setEditText(FromBytes(c.chords));
    }
    cbKey->setEditText(FromBytes(c.key));
    cbForm->setCurrentIndex(c.form);
    seBeats->setValue(c.beats);
    seMM->setValue(c.mm);
    seMMEnd->setValue(c.mmEnd);
    seMMStep->setValue(c.mmStep);
    cbVoicings->setCurrentIndex(c.voicings);
    showing_ = false;
}

}  // namespace kelwise
