#pragma once
// StaffWidget shows a TORBStaff on screen. A press raises the model's OnHotSpotClick for the hot
// spot under it and OnNoteDown for the note head under it; the release raises OnNoteUp for that
// same note, wherever the mouse is by then. It owns the model.

#include <functional>

#include <QWidget>

#include "views/staff.h"
#include "views/staff_symbols.h"

namespace kelwise {

class StaffWidget : public QWidget {
  public:
    explicit StaffWidget(QWidget* parent = nullptr);
    ~StaffWidget() override;

    TORBStaff& Staff() { return staff_; }
    const TORBStaff& Staff() const { return staff_; }

    // With the index of the note in Staff().Notes().
    std::function<void(int note)> OnNoteDown;
    std::function<void(int note)> OnNoteUp;

    QSize sizeHint() const override { return {725, 153}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    TORBStaff staff_;
    StaffSymbols symbols_;
    int pressedNote_ = -1;
};

}  // namespace kelwise
