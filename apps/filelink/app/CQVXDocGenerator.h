// The hand-over of one output request to document generation. The program
// uses the document generation library; tests put a scripted generator in
// its place through CQVFILELINKApp::SetDocGenerator.
#pragma once

#include <cstdint>

class CQVXOOpOption;

class CQVXDocGenerator {
public:
    CQVXDocGenerator() = default;
    virtual ~CQVXDocGenerator();
    CQVXDocGenerator(const CQVXDocGenerator&) = delete;
    CQVXDocGenerator& operator=(const CQVXDocGenerator&) = delete;

    // Runs the whole generation of the request before returning, with the
    // run's three flags (ordered by the main program, batch, quiet): 1 or 2
    // on success; any other value is a failure whose code is left in
    // errorCode (9: the reason is in the request's error record).
    virtual int StartOutput(CQVXOOpOption* request, int fromMain, int batch, int quiet, uint32_t& errorCode);
};
