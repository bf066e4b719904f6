// The engine's order of the form control and the screen and form documents
// for the tests: one definition loaded, the documents of its class filled,
// stored, reloaded and written.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "docdata/base/CQVXDocData.h"
#include "docdata/formctrl/CQVXFormCtrl.h"
#include "docdata/tests/support_docdata.h"
#include "docdata/tests/support_formcompose.h"
#include "platform/testing/qvtest.h"

namespace formdocstest {

// One document as the engine made it: its number, class, the reloaded
// object and its output through the recording writer (picture paths shown
// as "<picture>").
struct EngineDocument {
    uint32_t number = 0;
    std::string className;
    int saved = 0;
    std::unique_ptr<CQVXDocData> reloaded;
    int result = 0;
    std::string transcript;
    std::string Heading() const { return "== " + std::to_string(number) + " " + className + "\n"; }
};

class FormEngine : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the composed definition written as name + ext and makes its
    // documents in the engine's order; documents that are not saved are
    // left out.
    std::vector<EngineDocument> Run(const formcompose::Screen& screen, const std::string& name,
                                    const std::string& ext);
    // The same for a definition file already written.
    std::vector<EngineDocument> RunFile(const std::string& path);
    // The documents as the engine fills them, before storing.
    std::vector<std::unique_ptr<CQVXDocData>> Fill(const std::string& path);

    qvtest::TempRegistry m_registry;
    qvtest::TempDir m_dir;
    doctest::TestRequest m_request;
    CQVXFormCtrl m_ctrl;
    std::string m_pictureFolder;
    int m_count = 0;
};

}  // namespace formdocstest
