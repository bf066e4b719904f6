// The job controller: runs the extraction controller and then the output
// controller, each on a thread of its own, around one object-file store,
// and removes the intermediate files at the end.
#pragma once

#include "engine/control/CQVXOutCtrl.h"

class CQVXExtractCtrl;

class CQVXOutMainCtrl : public CQVXOutCtrl {
public:
    CQVXOutMainCtrl();
    ~CQVXOutMainCtrl() override;

    // Makes its own store; the store argument is not used.
    int DoIt(CQVXRefOption* refOption, CQVXObjectFileCtrl* store, int* count1, int* count2) override;
    virtual int Extract(CQVXRefOption* refOption, CQVXObjectFileCtrl* store, int* count1, int* count2);
    virtual int Output(CQVXRefOption* refOption, CQVXObjectFileCtrl* store, int* count1, int* count2);

    // The pause between removing the object files and removing the drawing
    // work folder, none unless set otherwise. Kept process-wide for every
    // job; returns the previous length.
    static int SetEndPause(int milliseconds);
    static int GetEndPause();

    // What makes the extraction controller of a job: a plain CQVXExtractCtrl
    // unless a test has put its own maker in. Process-wide; returns the
    // previous maker, null for the default.
    using ExtractCtrlMaker = CQVXExtractCtrl* (*)();
    static ExtractCtrlMaker SetExtractCtrlMaker(ExtractCtrlMaker maker);

private:
    // The common part of Extract and Output.
    int RunChild(CQVXOutCtrl* child, CQVXRefOption* refOption, CQVXObjectFileCtrl* store, int* count1,
                 int* count2);
};
