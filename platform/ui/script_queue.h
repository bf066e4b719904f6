// The queue of scripted answers that each kind of modal run takes from, so
// that tests answer dialogs without a window manager.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

namespace platform::ui {

template <class Script>
class ScriptQueue {
public:
    void Push(Script script) { m_scripts.push_back(std::move(script)); }
    void Clear() { m_scripts.clear(); }
    size_t Pending() const { return m_scripts.size(); }
    // The oldest script, taken off the queue; nothing when none is queued.
    std::optional<Script> Take() {
        if (m_scripts.empty()) return std::nullopt;
        std::optional<Script> script(std::move(m_scripts.front()));
        m_scripts.pop_front();
        return script;
    }

private:
    std::deque<Script> m_scripts;
};

}  // namespace platform::ui
