// What the Word and Excel writers share in driving their applications:
// starting one hidden with its version, and the file format of a target.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

// The leading decimal number of a text ("16.0" gives 16); reading stops at
// the first other character or once the number is past limit.
int32_t QVXLeadingNumber(const std::string& text, int32_t limit);

// Starts the application of the ProgID through the wrapper, hidden, and
// reads its major version (QVXLeadingNumber with that limit). False when
// the wrapper already holds an application or an automation call fails.
template <class App>
bool QVXStartApplication(App& app, const char* progId, int32_t limit, int32_t& version) {
    if (app.m_lpDispatch) return false;
    try {
        if (!app.CreateDispatch(progId)) return false;
        version = QVXLeadingNumber(app.GetVersion(), limit);
        app.SetVisible(false);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Whether the target is saved in the newer file format: an application of
// version 12 or later and a name ending in the four-letter extension,
// letter case aside.
bool QVXIsNewFormat(int32_t version, const std::string& target, const char* extension);
