#pragma once
// tsSetup, the Setup tab page: sound, fretboard and diagram look, notation, the tuning editors,
// the concert-pitch slider, the string buttons and the user profiles, all in `pnlSetup`; and
// hearing: the input device, its level meter, and the tuner with a "Tune" button under each
// string button.
//
// The page decides nothing: it shows the core's SetupControls (Attach) and HearingDisplay
// (AttachHearing) and, when the user changes a control, writes the new value into them and
// calls the control's handler. Showing the controls never raises their change events.

#include <array>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include "app/core/hearing_setup.h"
#include "app/core/setup_tab.h"
#include "widgets/level_meter.h"
#include "widgets/note_edit.h"
#include "widgets/num_edit.h"
#include "widgets/tuner_dial.h"

namespace kelwise {

class SetupPage final : public QWidget {
  public:
    SetupPage(Scheduler& scheduler, ErrorLog& log, QWidget* parent = nullptr);

    // Connects the controls to the core's Setup tab and shows its controls.
    void Attach(SetupTab& setup);
    // Shows the controls as the core has them.
    void ShowControls(const SetupControls& controls);
    // Connects the hearing controls to the core's and shows them.
    void AttachHearing(HearingSetup& hearing);
    void ShowHearing(const HearingDisplay& display);

    QWidget* pnlSetup;
    QComboBox* cbMIDIDevice;
    QComboBox* cbInstrument;
    TNumEdit* neDefaultMM;
    QPushButton* btnMixer;
    QComboBox* cbInputDevice;
    // The input's round trip measured again (the window wires it to the calibration).
    QPushButton* btnRecalibrate;
    TLevelMeter* pbInputLevel;
    QLabel* lbInputLevel;
    QLabel* lbHearing;  // what is heard from where, or why nothing is
    // Why nothing sounds and what to do (SetupControls::lbSoundProblem).
    QLabel* lbSoundProblem;
    QComboBox* cbFretboardView;
    QComboBox* cbFretboardWood;
    QComboBox* cbNoteStyle;
    QComboBox* cbStringsLook;
    TNumEdit* neMaxFret;
    QComboBox* cbChordOrientation;
    QComboBox* cbChordNames;
    // NoteEdit1 (string 1, high) ... NoteEdit6.
    std::array<TNoteEdit*, 6> NoteEdit{};
    QPushButton* btnTuningDefault;
    QSlider* tbTuning;
    QLabel* lbTuning;
    // Button8, Button13 ... Button17: strings 1 ... 6.
    std::array<QPushButton*, 6> StringButton{};
    // "Tune" under each string button, and the tuner.
    std::array<QPushButton*, 6> TuneButton{};
    TTunerDial* Tuner;
    QLabel* lbTuneTarget;
    QLabel* lbTuneReading;
    QLabel* lbTuneAdvice;
    QLabel* lbID;
    QComboBox* cbLoadUser;
    QPushButton* btnSelectUser;
    QComboBox* cbDeleteUser;
    QPushButton* btnDeleteUser;
    QLineEdit* eNewUser;
    QPushButton* btnCreateUser;

  private:
    QWidget* BuildSound(Scheduler& scheduler, ErrorLog& log);
    QWidget* BuildLook(Scheduler& scheduler, ErrorLog& log);
    QWidget* BuildTuning(Scheduler& scheduler, ErrorLog& log);
    QLayout* BuildTuner(QWidget* group);
    QWidget* BuildProfiles();
    void ConnectChoice(QComboBox* box, int SetupControls::*field, SetupControl sender);

    SetupTab* setup_ = nullptr;
    HearingSetup* hearing_ = nullptr;
};

}  // namespace kelwise
