/*
 * Wraps a pthread recursive mutex, asking for priority inheritance and falling back to none when
 * the system refuses it.
 */
#include "playback/inheriting_mutex.h"

#include <system_error>

namespace kelwise {

InheritingRecursiveMutex::InheritingRecursiveMutex() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    // inherits_ records whether the protocol was accepted before init is tried.
    inherits_ = pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT) == 0;
    if (pthread_mutex_init(&mutex_, &attributes) != 0) {
        // Without inheritance, then; a recursive mutex is always to be had.
        inherits_ = false;
        pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_NONE);
        pthread_mutex_init(&mutex_, &attributes);
    }
    pthread_mutexattr_destroy(&attributes);
}

InheritingRecursiveMutex::~InheritingRecursiveMutex() {
    pthread_mutex_destroy(&mutex_);
}

void InheritingRecursiveMutex::lock() {
    // A lock failure is thrown, because the Lockable lock() has no return value.
    if (const int error = pthread_mutex_lock(&mutex_); error != 0) {
        throw std::system_error(error, std::system_category(), "beat clock lock");
    }
}

bool InheritingRecursiveMutex::try_lock() {
    // Any nonzero result, including a busy mutex, counts as not acquired.
    return pthread_mutex_trylock(&mutex_) == 0;
}

void InheritingRecursiveMutex::unlock() {
    pthread_mutex_unlock(&mutex_);
}

}  // namespace kelwise
