// The base of the engine's controllers: cancel flag, error record, phase and
// current document, and the running of a child controller on a thread of
// its own while the parent passes a cancel on.
#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/common/CQVXErrorInf.h"
#include "platform/archive/runtime_class.h"

class CQVXOutCtrl;
class CQVXObjectFileCtrl;
class CQVXRefOption;

// The parameter block of one controller thread; it lives on the stack of the
// thread that waits for the child.
struct tagQVXOutCtrlParam {
    CQVXOutCtrl* pOutCtrl;
    CQVXRefOption* pRefOption;
    CQVXObjectFileCtrl* pObjectFileCtrl;  // null for the job controller
    int* pnCount1;
    int* pnCount2;
};

// A controller thread's procedure: its parameter block in, its exit code out.
using QVXOutCtrlThreadProc = unsigned int (*)(void* param);

// Runs the block's controller and maps what it leaves into the request.
unsigned int OutCtrlThreadProc(void* param);

class CQVXOutCtrl : public platform::archive::Object {
public:
    // Error phases of the engine's records.
    enum : uint8_t { phaseEntry = 2, phaseJob = 3, phaseExtract = 4, phaseOutput = 5 };

    CQVXOutCtrl();
    ~CQVXOutCtrl() override;
    CQVXOutCtrl(const CQVXOutCtrl&) = delete;
    CQVXOutCtrl& operator=(const CQVXOutCtrl&) = delete;

    // The controller's work: 1 success, 0 failure with the reason in its own
    // error record. The base does nothing.
    virtual int DoIt(CQVXRefOption* refOption, CQVXObjectFileCtrl* store, int* count1, int* count2);
    // Runs the child's DoIt on its own thread and waits for it in 1000 ms
    // steps, passing a cancel of this controller on; 1 when the thread ended
    // with exit code 0.
    virtual int RunOnThread(CQVXOutCtrl* child, CQVXRefOption* refOption, CQVXObjectFileCtrl* store,
                            int* count1, int* count2, QVXOutCtrlThreadProc proc);
    virtual int GetState() const { return m_nState; }
    virtual int SetState(int state) { return m_nState = state; }

    // The cancel flag; when set, the cancel record (phase, 'h', 0x90000,
    // 0x70002, current document) is written first.
    int CheckCancel();
    // Written by the parent's thread while the controller's own thread reads.
    void SetCancel() { m_bCancel.store(1); }
    void ResetCancel() { m_bCancel.store(0); }

    CQVXErrorInf* GetErrorInf() { return &m_ErrorInf; }
    uint8_t GetPhase() const { return m_byPhase; }
    uint32_t GetCurrentDocument() const { return m_dwCurrentDocument; }

    // The step of every wait for a controller thread.
    static constexpr int kWaitStepMs = 1000;

protected:
    void SetPhase(uint8_t phase) { m_byPhase = phase; }
    void SetCurrentDocumentNum(uint32_t number) { m_dwCurrentDocument = number; }
    // Writes the controller's own record with its phase and current document.
    void SetErrorInfo(uint8_t process, int code, int detail, uint16_t oleCode = 0);

    CQVXErrorInf m_ErrorInf;

private:
    std::atomic<int> m_bCancel{0};
    int m_nState = 0;
    uint8_t m_byPhase = 0;
    uint32_t m_dwCurrentDocument = 0;
};
