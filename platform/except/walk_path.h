// The path a walk over nested or linked records (programs in programs, copy
// nesting, call chains...) is on. A record met again while it is still on
// the path closes a cycle: the data is damaged, and the walk must stop there
// instead of descending without end. Records reached along several paths
// (shared callees) are not cycles and are walked again.
#pragma once

#include <cstddef>
#include <set>

namespace platform {

template <class Key>
class WalkPath {
public:
    // Enters key; false (nothing entered) when key is already on the path.
    bool Enter(const Key& key) { return onPath_.insert(key).second; }
    void Leave(const Key& key) { onPath_.erase(key); }
    bool Contains(const Key& key) const { return onPath_.count(key) != 0; }
    size_t Depth() const { return onPath_.size(); }

    // Enters for a scope; Entered() false means a cycle (and nothing to leave).
    class Step {
    public:
        Step(WalkPath& path, const Key& key) : path_(path), key_(key), entered_(path.Enter(key)) {}
        ~Step() {
            if (entered_) path_.Leave(key_);
        }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        bool Entered() const { return entered_; }

    private:
        WalkPath& path_;
        Key key_;
        bool entered_;
    };

private:
    std::set<Key> onPath_;
};

}  // namespace platform
