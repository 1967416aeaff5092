#pragma once

#include <functional>
#include <utility>

namespace kelwise {

// Nesting counter behind the busy pointer. The window installs a hook that switches the pointer;
// the hook hears `true` when the count rises above 0 and `false` when it falls back to 0 or below.
class BusyCursor {
  public:
    using Hook = std::function<void(bool busy)>;

    void SetHook(Hook hook) { hook_ = std::move(hook); }

    void BeginBusy() {
        if (++depth_ > 0 && hook_) {
            hook_(true);
        }
    }

    void EndBusy() {
        if (--depth_ <= 0 && hook_) {
            hook_(false);
        }
    }

    int Depth() const { return depth_; }

  private:
    int depth_ = 0;
    Hook hook_;
};

// Pairs BeginBusy and EndBusy for a scope.
class BusyScope {
  public:
    explicit BusyScope(BusyCursor& cursor) : cursor_(cursor) { cursor_.BeginBusy(); }
    ~BusyScope() { cursor_.EndBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    BusyCursor& cursor_;
};

}  // namespace kelwise
