// Shared support of the program structure document tests: a request with
// the settings these documents ask for, data item builders, an EMF reader
// and the recording writer's transcript with work paths masked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "docdata/progspec/CQVXDataItem.h"
#include "platform/gdi/gdi_types.h"
#include "platform/testing/qvtest.h"
#include "support_docdata.h"

namespace progtest {

using doctest::J;

// A request for design documents with a drawing folder of its own.
class ProgRequest : public doctest::TestRequest {
public:
    ProgRequest();
    // Comments through an existing rule file, and line comments.
    void SetComments(bool comments, bool lineComments = false);
    void SetConvertJP(bool on, uint32_t targets = 0);
    void SetNameOptions(uint8_t fileNameOp, uint8_t copyNameOp);
    void SetTargetResource(uint8_t resource);
    const std::string& Folder() const { return m_folder; }
    std::string MetaFolder() { return View().GetMetaFileFolder(); }

private:
    qvtest::TempDir m_dir;
    std::string m_folder;
};

// A data item of that level number and name with the other fields given
// (every field has its default, so that a spec may stop after any of them).
struct ItemSpec {
    uint16_t levelNum = 1;
    std::string name{};
    std::string picture{};
    uint32_t length = 0;
    int offset = 0;
    uint16_t level = 0;
    int usage = 0;
    uint32_t occurs = 0;
    uint32_t encoding = 0;
    std::string jpn{};
    std::string recComment{};
    std::vector<std::string> details{};
};
std::unique_ptr<CQVXDataItem> Item(const ItemSpec& spec);

// The recording writer's transcript with the drawing folder shown as <meta>.
std::string Masked(const std::string& transcript, const std::string& metaFolder);

// One EMF record: its type and all of its bytes.
struct EmfRecord {
    uint32_t type = 0;
    std::string bytes;
    uint32_t U32(size_t off) const;
    int32_t I32(size_t off) const;
    platform::gdi::Rect RectAt(size_t off) const {
        return {I32(off), I32(off + 4), I32(off + 8), I32(off + 12)};
    }
};
// The records of an EMF file, failing the test on a structural fault.
std::vector<EmfRecord> ReadEmf(const std::string& path);
std::vector<EmfRecord> OfType(const std::vector<EmfRecord>& records, uint32_t type);
// The UTF-8 text of an EXTTEXTOUTW record and its reference point.
std::string TextOf(const EmfRecord& r);
platform::gdi::Point TextPoint(const EmfRecord& r);
// The points of a POLYLINE record.
std::vector<platform::gdi::Point> PolyPoints(const EmfRecord& r);

// Converts the files to PDF with LibreOffice in a fresh profile; the PDF
// paths, empty when LibreOffice is not installed (the caller skips).
bool HasSoffice();
std::vector<std::string> ConvertToPdf(const std::vector<std::string>& files, const std::string& outDir);

}  // namespace progtest
