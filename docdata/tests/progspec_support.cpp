// Shared support of the program structure document tests.
#include "progspec_support.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>

#include "platform/gdi/emf_records.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpCommentInf.h"
#include "request/CQVXOOpConvertJPInf.h"
#include "request/CQVXOOpOutCommonInf.h"
#include "request/CQVXOOpOutSpcInf.h"

namespace progtest {

// The folder is the request's own temporary directory, which the header declares before m_folder
// so that it exists when its path is taken. Output type 2 is the starting value; the HTML tests
// change it to 4 afterwards.
ProgRequest::ProgRequest() : m_folder(m_dir.str()) {
    SetSpcOutputType(2);
    View().CreateMetaFileFolder(m_folder);
}

// Writes the rule file anew on each call, even when comments are off, so that the path handed over
// names an existing file. The two flags are independent of each other.
void ProgRequest::SetComments(bool comments, bool lineComments) {
    const std::string rule = m_dir.file("rule.ini");
    qvtest::WriteFile(rule, "[RULE]\n");
    CQVXOOpCommentInf* c = Request().GetCommentInfObject();
    c->SetCommentFlag(comments ? 1 : 0);
    c->SetLineCommentFlag(lineComments ? 1 : 0);
    c->SetHFCommentRule(rule, 1);
}

// Output type 2 switches conversion on and 1 off. The targets are stored in both cases, so a value
// from an earlier call does not linger: SetConvertJP(true, 0) after a call with 16 leaves 0.
void ProgRequest::SetConvertJP(bool on, uint32_t targets) {
    CQVXOOpConvertJPInf* c = Request().GetConvertJPInfObject();
    c->SetOutputType(on ? 2 : 1);
    c->SetConvTarget(targets);
}

// Changes a local copy and puts it back; without the final SetSpcInf the request would not see the
// change. Starting from the current settings keeps the output type chosen in the constructor.
void ProgRequest::SetNameOptions(uint8_t fileNameOp, uint8_t copyNameOp) {
    CQVXOOpOutSpcInf spc = Request().GetOutputInf().GetSpcInf();
    spc.SetOutFileNameOp(fileNameOp);
    spc.SetOutCopyNameOp(copyNameOp);
    Request().GetOutputInfObject()->SetSpcInf(spc);
}

void ProgRequest::SetTargetResource(uint8_t resource) {
    CQVXOOpOutCommonInf c = Request().GetOutputInf().GetCommonInf();
    c.SetTargetResource(resource);
    Request().GetOutputInfObject()->SetCommonInf(c);
}

// Every field of the spec is set, so what a test leaves out gets ItemSpec's default and not the
// one of CQVXDataItem. The caller owns the item.
std::unique_ptr<CQVXDataItem> Item(const ItemSpec& s) {
    auto item = std::make_unique<CQVXDataItem>();
    item->SetLevelNum(s.levelNum);
    item->SetDataName(s.name);
    item->SetPicture(s.picture);
    item->SetLength(s.length);
    item->SetOffset(s.offset);
    item->SetLevel(s.level);
    item->SetUsage(s.usage);
    item->SetOccurs(s.occurs);
    item->SetEncoding(s.encoding);
    item->SetDataNameJpn(s.jpn);
    item->SetCommentRecName(s.recComment);
    item->DetailList = s.details;
    return item;
}

std::string Masked(const std::string& transcript, const std::string& metaFolder) {
    std::string out = transcript;
    const std::string from = platform::text::ToUtf8(metaFolder);
    // An empty folder name is left out because find would match it at every position and the text
    // would grow without end. Adding 6, the length of the mark, continues the search behind the
    // replacement.
    for (size_t pos = 0; !from.empty() && (pos = out.find(from, pos)) != std::string::npos;) {
        out.replace(pos, from.size(), "<meta>");
        pos += 6;
    }
    // Picture numbers come from a counter of the whole process.
    static const std::regex number("(MOD|CLS|DRE|FRE)[0-9]+\\.emf");
    // The three-letter prefix stays, so that the kind of picture can still be compared: MOD12.emf
    // becomes MOD#.emf.
    return std::regex_replace(out, number, "$1#.emf");
}

// Gives 0 when the four bytes do not all lie inside the record. The copy through memcpy allows any
// offset, aligned or not.
uint32_t EmfRecord::U32(size_t off) const {
    uint32_t v = 0;
    if (off + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + off, 4);
    return v;
}

int32_t EmfRecord::I32(size_t off) const {
    return static_cast<int32_t>(U32(off));
}

std::vector<EmfRecord> ReadEmf(const std::string& path) {
    namespace emf = platform::gdi::emf;
    std::string data = qvtest::ReadFile(path);
    std::vector<EmfRecord> out;
    size_t pos = 0;
    // Each record begins with its type and its size, four bytes each, and the size includes these
    // eight. Fewer than eight bytes at the end stop the loop and are reported by the comparison of
    // pos below.
    while (pos + 8 <= data.size()) {
        uint32_t type, size;
        std::memcpy(&type, data.data() + pos, 4);
        std::memcpy(&size, data.data() + pos + 4, 4);
        EXPECT_EQ(size % 4, 0u);
        // A size of 0 would keep pos where it is for ever, and one past the end would cut the
        // record short. The records read so far are still returned.
        if (size < 8 || pos + size > data.size()) {
            ADD_FAILURE() << "bad record size at " << pos;
            break;
        }
        out.push_back(EmfRecord{type, data.substr(pos, size)});
        pos += size;
    }
    EXPECT_EQ(pos, data.size());
    EXPECT_FALSE(out.empty());
    // The checks below use front and back, which an empty vector does not have.
    if (out.empty()) return out;
    EXPECT_EQ(out.front().type, emf::EMR_HEADER);
    EXPECT_EQ(out.front().U32(40), emf::kSignature);
    // The header carries totals of its own: bytes at offset 48 and records at 52, with the header
    // and the closing record counted.
    EXPECT_EQ(out.front().U32(48), data.size());
    EXPECT_EQ(out.front().U32(52), out.size());
    EXPECT_EQ(out.back().type, emf::EMR_EOF);
    return out;
}

std::vector<EmfRecord> OfType(const std::vector<EmfRecord>& records, uint32_t type) {
    std::vector<EmfRecord> out;
    for (const EmfRecord& r : records)
        if (r.type == type) out.push_back(r);
    return out;
}

// The count at 44 is in UTF-16 units and the offset at 48 runs from the start of the record. A
// character outside the basic plane takes two units, which are joined in the conversion to UTF-8.
std::string TextOf(const EmfRecord& r) {
    uint32_t n = r.U32(44), off = r.U32(48);
    std::u16string s;
    for (uint32_t i = 0; i < n; ++i) {
        uint16_t c = 0;
        std::memcpy(&c, r.bytes.data() + off + 2 * i, 2);
        s.push_back(static_cast<char16_t>(c));
    }
    return platform::text::Utf16ToUtf8(s);
}

platform::gdi::Point TextPoint(const EmfRecord& r) {
    return {r.I32(36), r.I32(40)};
}

std::vector<platform::gdi::Point> PolyPoints(const EmfRecord& r) {
    std::vector<platform::gdi::Point> points;
    uint32_t n = r.U32(24);
    // Points take eight bytes each from offset 28 on, so the point with index 2 has its x at 44
    // and its y at 48.
    for (uint32_t i = 0; i < n; ++i) points.push_back({r.I32(28 + 8 * i), r.I32(32 + 8 * i)});
    return points;
}

bool HasSoffice() {
    return std::system("command -v soffice >/dev/null 2>&1") == 0;
}

std::vector<std::string> ConvertToPdf(const std::vector<std::string>& files, const std::string& outDir) {
    // A profile of its own keeps the conversion apart from the user's settings and from an
    // instance that is already running.
    qvtest::TempDir profile;
    std::string cmd = "soffice -env:UserInstallation=file://" + profile.str() +
                      " --headless --convert-to pdf --outdir '" + outDir + "'";
    for (const std::string& f : files) cmd += " '" + f + "'";
    cmd += " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<std::string> pdfs;
    // The names are worked out and not looked up: class.docx gives class.pdf in outDir. The caller
    // has to check that the file is there, and inputs need different stems.
    for (const std::string& f : files)
        pdfs.push_back((std::filesystem::path(outDir) / std::filesystem::path(f).stem()).string() + ".pdf");
    return pdfs;
}

}  // namespace progtest
