#pragma once
// A wake-up that crosses from a worker thread into the UI thread's event loop: an eventfd that
// the window watches with a socket notifier. Notify() costs the sender one write and allocates
// nothing, takes no lock and never blocks, so any thread may call it; wake-ups that come before
// the UI thread looks merge into one. The UI thread calls Clear() before it reads what changed,
// so that a change made after the read wakes it again.

namespace kelwise {

class WakeSignal {
  public:
    WakeSignal();
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    // Readable while a wake-up is pending; -1 when the system gave no eventfd (then nothing
    // wakes and the owner must look by itself).
    int Fd() const { return fd_; }
    // Any thread.
    void Notify() const noexcept;
    // The watching thread. True when a wake-up was pending.
    bool Clear() const noexcept;

  private:
    int fd_ = -1;
};

}  // namespace kelwise
