// Shared support of the document tests: archive round trips, archive byte
// forms and a request with its view for the documents' questions.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "docdata/base/CQVXDocData.h"
#include "platform/archive/archive.h"
#include "platform/archive/byte_stream.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpOption.h"
#include "request/CQVXOOpOutDocInf.h"
#include "request/CQVXOOpOutSystemStructInf.h"
#include "request/CQVXRefOption.h"

namespace doctest {

// The CP932 form of a UTF-8 literal.
inline std::string J(const char* utf8) {
    return platform::text::FromUtf8(utf8);
}

// The archive bytes of an object's Serialize.
std::string Store(platform::archive::Object& object);
// Loads bytes into an object; the archive exceptions pass on.
void Load(platform::archive::Object& object, const std::string& bytes);

// Stores the object, loads the bytes into a fresh object of its class and
// stores that again, expecting the same bytes. The fresh object.
template <class T>
std::unique_ptr<T> RoundTrip(T& object) {
    std::string bytes = Store(object);
    auto fresh = std::make_unique<T>();
    Load(*fresh, bytes);
    EXPECT_EQ(Store(*fresh), bytes) << "stored again differently";
    return fresh;
}

// Archive forms: 2- and 4-byte values, a string with its length prefix.
std::string Word(uint16_t v);
std::string Dword(uint32_t v);
std::string Str(const std::string& s);
// The empty base part of a document of that number.
std::string BasePart(uint32_t number = 0);
// The bytes as hex pairs, for failure messages.
std::string Hex(const std::string& bytes);

// The cause of the archive exception that loading the bytes raises, or -1.
template <class T>
int LoadFailure(const std::string& bytes) {
    T object;
    try {
        Load(object, bytes);
    } catch (const platform::ArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

// A request and the view of it that documents consult.
class TestRequest {
public:
    TestRequest();
    TestRequest(const TestRequest&) = delete;
    TestRequest& operator=(const TestRequest&) = delete;

    CQVXOOpOption& Request() { return m_request; }
    CQVXRefOption& View() { return m_view; }
    CQVXRefOption* operator->() { return &m_view; }

    void SetSpcOutputType(uint8_t type);
    // The file-name and copy-name options of the list category.
    void SetListOptions(uint8_t fileNameOp, uint8_t copyNameOp);
    // A setting for a document number whose keywords have those identifiers
    // and the keyword table's display names (the columns of a list), made the
    // keyword list of the document in hand.
    void SetDocument(uint32_t number, CQVXOOpOutDocInf& setting, const std::vector<std::string>& keywordIds);
    void SetDocument(uint32_t number, const std::vector<std::string>& keywordIds);
    // Common copy libraries by folder (kind 1) or by name pattern (kind 2).
    void SetCommonCopies(uint8_t kind, const std::vector<std::string>& resources);

private:
    CQVXOOpOption m_request;
    CQVXRefOption m_view;
};

// The transcript with the time of output in it replaced by "<now>".
std::string MaskTime(const std::string& transcript);

// The transcript of the document's writing through the recording writer;
// the document must answer 1.
std::string Output(CQVXDocData& doc, TestRequest& request);

// A system node of a system structure with its keywords.
CQVXOOpOutSystemStruct SystemNode(const std::string& name, const std::vector<CQVXOOpKeyword>& keywords);

}  // namespace doctest

namespace doctest {

// The tables of an HTML page read back with Python's HTML parser, one line
// per table ("table", with its caption), row ("  " and the cells joined by
// " | ", headings in brackets, a link as "text -> href" with the reference
// decoded) as UTF-8; a line
// break in a cell is "\n". The parser's complaints about unbalanced tags
// follow as lines starting with "error".
std::string HtmlTables(const std::string& path);

}  // namespace doctest
