// Root passes file-mode checks through its capabilities; while this lives
// the calling thread (and the threads it starts) does without them, so that
// a folder that refuses writing refuses root as well. Without those
// capabilities it changes nothing.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qvtest {

class WithoutModeOverride {
public:
    WithoutModeOverride() {
        ok_ = ::syscall(SYS_capget, &header_, saved_) == 0;
        if (!ok_) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            lowered[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
        ok_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~WithoutModeOverride() {
        if (ok_) ::syscall(SYS_capset, &header_, saved_);
    }
    WithoutModeOverride(const WithoutModeOverride&) = delete;
    WithoutModeOverride& operator=(const WithoutModeOverride&) = delete;
    bool ok() const { return ok_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool ok_ = false;
};

}  // namespace qvtest
