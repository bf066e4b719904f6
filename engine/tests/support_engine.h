// Shared support of the engine's tests: a private registry and product
// folder, requests built in a few lines, extractors that store chosen
// documents, helpers to read what a job left behind, and analysis
// databases compiled from the fixture sources.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "docdata/base/CQVXDocData.h"
#include "engine/control/CQVXOutMainCtrl.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "platform/testing/qvtest.h"
#include "request/CQVXOOpOption.h"
#include "request/CQVXRefOption.h"

namespace enginetest {

// The CP932 form of a UTF-8 literal.
std::string J(const char* utf8);

// A registry of the test's own, with a product folder whose "Template"
// subfolder holds the shipped templates, the COBOL product folder naming the
// build's analysis library, the main program's profile section, and the end
// pauses of the engine shortened to nothing.
class Environment {
public:
    explicit Environment(bool templates = true);
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    std::string ProductDir() const { return m_product.str(); }
    std::string TemplatePath(const char* name) const {
        return m_product.file(std::string("Template/") + name);
    }
    // Sets or clears (empty) the profile value OutputDocInfoReport.
    void RequestReport(const std::string& value);
    std::string ProfileValue(const char* name) const;

private:
    qvtest::TempRegistry m_registry;
    qvtest::TempDir m_product;
    int m_nEndPause;
    int m_nWordPause;
};

// A request with its work folder, storage folder and an empty database file
// below one temporary folder.
class Request {
public:
    Request();
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    CQVXOOpOption& Option() { return m_option; }
    CQVXOOpOption* operator->() { return &m_option; }
    std::string Root() const { return m_root.str(); }
    std::string WorkFolder() const { return m_root.file("work"); }
    std::string Storage() const { return m_root.file("out"); }
    std::string Database() const { return m_root.file("db/SYSTEM.dbm"); }

    // Output style (1 delivery format), output types of design documents,
    // lists and investigation documents.
    void SetStyle(uint8_t style);
    void SetTypes(uint8_t spc, uint8_t lst, uint8_t crs);
    void SetWorkFolder(const std::string& folder);
    void SetDatabase(const std::string& path);
    // A requested document with one setting of that title and, optionally,
    // template.
    void AddDocument(uint32_t group, uint32_t number, const std::string& title,
                     const std::string& templatePath = "");
    // Only the category, without documents of its own.
    void AddCategory(uint32_t group);
    void SetSupportLang(uint8_t lang);

private:
    qvtest::TempDir m_root;
    CQVXOOpOption m_option;
};

// Documents of the list and cover classes for the store.
std::unique_ptr<CQVXDocData> ModuleList(const std::string& mainProgram, const std::string& program);
std::unique_ptr<CQVXDocData> ProgramList(const std::vector<std::string>& programs);
std::unique_ptr<CQVXDocData> Cover();

// An extractor whose work without a database (an empty database file) is a
// function the test gives; every job of the scope makes one.
class TestExtractor : public CQVXExtractCtrl {
public:
    using Work = std::function<int(TestExtractor&)>;
    explicit TestExtractor(Work work) : m_work(std::move(work)) {}

    int ExtractWithoutDatabase(CQVXRefOption*, CQVXObjectFileCtrl*) override { return m_work(*this); }

    using CQVXExtractCtrl::AddObject;
    using CQVXExtractCtrl::SetCurrentDocument;
    using CQVXOutCtrl::CheckCancel;

private:
    Work m_work;
};

// Puts a maker of TestExtractors with that work in place for its lifetime.
class ExtractorScope {
public:
    explicit ExtractorScope(TestExtractor::Work work);
    ~ExtractorScope();
    ExtractorScope(const ExtractorScope&) = delete;
    ExtractorScope& operator=(const ExtractorScope&) = delete;

private:
    CQVXOutMainCtrl::ExtractCtrlMaker m_previous;
};

// Runs QVXOutCtrlThread in this process on the request; its result.
unsigned int RunEngine(CQVXOOpOption& request, int* extracted = nullptr, int* output = nullptr);

// The request's error record as (phase, process, code, detail, document).
struct Record {
    int phase = 0;
    char process = 0;
    int code = 0;
    int detail = 0;
    uint32_t document = 0;
    bool operator==(const Record&) const = default;
};
Record RecordOf(const CQVXOOpOption& request);
std::ostream& operator<<(std::ostream& out, const Record& r);

// Every file and folder below a folder, relative, in sorted order.
std::vector<std::string> Tree(const std::string& folder);
// The names below the work folder that the engine makes for a job.
std::vector<std::string> WorkLeftovers(const std::string& workFolder);
// The lines of a text file, line ends removed.
std::vector<std::string> Lines(const std::string& path);

// The fixture tree of that name below the test data compiled by kcobolc
// into root/db/<name>.dbm; its copy libraries are in the folders copy and
// cmncopy, its file definitions in the folder filedef. A source with an
// option file beside it (<source>.cbi) is compiled with those lines added.
std::string BuildTree(const std::string& root, const std::string& name);

// One cross reference of a fixture database written as CSV by a whole job;
// its text in UTF-8.
std::string CrossReference(const std::string& database, uint32_t number, const CQVXStringArray& cond1,
                           const CQVXStringArray& cond2);

}  // namespace enginetest
