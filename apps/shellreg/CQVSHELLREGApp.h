// Application object of the registration program: its dialog is its only
// window.
#pragma once

class CQVSHELLREGApp {
public:
    // Runs the dialog modally; false, so that the program ends with it.
    virtual bool InitInstance();
    virtual ~CQVSHELLREGApp() = default;
};
