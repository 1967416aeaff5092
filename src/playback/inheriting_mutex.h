#pragma once
// A recursive mutex with priority inheritance. The playback thread runs at real-time priority
// and takes the beat clock's lock for a moment each sub-beat; when the window thread holds it
// just then and the busy machine preempts the window thread, an ordinary mutex would keep the
// playback thread waiting for as long as the window waits for a processor. With inheritance the
// window thread runs at the playback thread's priority until it lets go. Where the system does
// not offer inheritance it is an ordinary recursive mutex. Meets Lockable.

#include <pthread.h>

namespace kelwise {

class InheritingRecursiveMutex {
  public:
    InheritingRecursiveMutex();
    ~InheritingRecursiveMutex();
    InheritingRecursiveMutex(const InheritingRecursiveMutex&) = delete;
    InheritingRecursiveMutex& operator=(const InheritingRecursiveMutex&) = delete;

    void lock();
    bool try_lock();
    void unlock();

    bool InheritsPriority() const { return inherits_; }

  private:
    pthread_mutex_t mutex_;
    bool inherits_ = false;
};

}  // namespace kelwise
