#pragma once
// TfmNewGroup, the new group dialog's window: a small non-modal window over the main window with
// the chords picked so far in its viewer and the buttons OK and Cancel below. What it shows and
// does is NewGroupDialog's; the window keeps its position under "fmNewGroup".

#include <QDialog>
#include <QPushButton>

#include "app/core/new_group_dialog.h"
#include "widgets/html_view.h"

namespace kelwise {

class AppCore;
class InitStore;

class TfmNewGroup final : public QDialog, public NewGroupView {
  public:
    static constexpr int kClientWidth = 171, kClientHeight = 182;

    TfmNewGroup(AppCore& core, InitStore& init, QWidget* parent);
    ~TfmNewGroup() override;

    // At the main window's end: the position goes to the init store.
    void SavePosition();

    HtmlView* H;
    QPushButton* btnAdd;
    QPushButton* btnCancel;

    // NewGroupView
    void SetDialogCaption(std::string_view caption) override;
    void LoadDialogPage(std::string_view html) override;
    int MissingPageHeight() const override;
    int WindowHeight() const override { return height(); }
    void SetWindowHeight(int height) override;
    void SetOkEnabled(bool enabled, bool focus) override;
    void ShowDialog() override;
    void CloseDialog() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void RestorePosition();

    AppCore& core_;
    NewGroupDialog& logic_;
    InitStore& init_;
};

}  // namespace kelwise
