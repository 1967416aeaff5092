#pragma once
// SIGTERM, SIGINT and SIGHUP end the program as closing its window does: the session ending,
// a terminal closed or Ctrl+C lose nothing the user did since the last save. The signal only
// wakes the event loop; the given action runs there, never inside the signal handler.

#include <functional>

#include <QObject>

class QSocketNotifier;

namespace kelwise {

class TerminationSignals final : public QObject {
  public:
    // At most one at a time: the signals have one handler per process.
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the signals could not be taken over; the program then ends on them as before.
    bool Active() const { return notifier_ != nullptr; }

  private:
    void Received();

    std::function<void()> onSignal_;
    int fds_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kelwise
