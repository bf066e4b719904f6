// Shared support of the document tests.
#include "support_docdata.h"

#include <regex>

#include "platform/text/sjis.h"
#include "request/CQVXOOpOutDocInfMap.h"

namespace doctest {

std::string Store(platform::archive::Object& object) {
    platform::archive::MemoryStream mem;
    platform::archive::Archive ar(mem, platform::archive::Archive::store);
    object.Serialize(ar);
    ar.Close();
    return mem.Bytes();
}

void Load(platform::archive::Object& object, const std::string& bytes) {
    platform::archive::MemoryStream mem(bytes);
    platform::archive::Archive ar(mem, platform::archive::Archive::load);
    object.Serialize(ar);
}

std::string Word(uint16_t v) {
    return std::string{char(v & 0xFF), char(v >> 8)};
}

std::string Dword(uint32_t v) {
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}

std::string Str(const std::string& s) {
    std::string prefix;
    if (s.size() < 0xFF)
        prefix = std::string(1, char(s.size()));
    else if (s.size() < 0xFFFE)
        prefix = "\xFF" + Word(static_cast<uint16_t>(s.size()));
    else
        prefix = "\xFF" + Word(0xFFFF) + Dword(static_cast<uint32_t>(s.size()));
    return prefix + s;
}

std::string BasePart(uint32_t number) {
    return Dword(1) + std::string(4, '\0') + Dword(number) + std::string(1, '\0');
}

std::string Hex(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) out += platform::text::Format("%02X ", c);
    return out;
}

TestRequest::TestRequest() {
    m_view.SetOption(&m_request);
}

void TestRequest::SetSpcOutputType(uint8_t type) {
    CQVXOOpOutSpcInf spc = m_request.GetOutputInf().GetSpcInf();
    spc.SetOutputType(type);
    m_request.GetOutputInfObject()->SetSpcInf(spc);
}

void TestRequest::SetListOptions(uint8_t fileNameOp, uint8_t copyNameOp) {
    CQVXOOpOutListInf list = m_request.GetOutputInf().GetListInf();
    list.SetOutFileNameOp(fileNameOp);
    list.SetOutCopyNameOp(copyNameOp);
    m_request.GetOutputInfObject()->SetListInf(list);
}

void TestRequest::SetDocument(uint32_t number, CQVXOOpOutDocInf& setting,
                              const std::vector<std::string>& keywordIds) {
    CQVXOOpKeywordArray keywords;
    for (const std::string& id : keywordIds) keywords.Add(CQVXOOpKeyword(id.c_str(), "", "", ""), false);
    setting.SetKeywords(keywords);
    CQVXOOpOutDocInfMap map = m_request.GetOutputInf().GetDocInfMap();
    map.SetDocInf(number, &setting);
    m_request.GetOutputInfObject()->SetDocInfMap(map);
    m_view.SaveDocKeyword(number, 0);
}

void TestRequest::SetDocument(uint32_t number, const std::vector<std::string>& keywordIds) {
    CQVXOOpOutDocInf plain;
    SetDocument(number, plain, keywordIds);
}

void TestRequest::SetCommonCopies(uint8_t kind, const std::vector<std::string>& resources) {
    CQVXOOpExtractInf& extract = *m_request.GetExtractInfObject();
    extract.SetCpyCommonKind(kind);
    extract.RemoveCpyCommonResource();
    for (const std::string& r : resources) extract.AppendCpyCommonResource(r);
}

std::string MaskTime(const std::string& transcript) {
    static const std::regex time("\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}");
    return std::regex_replace(transcript, time, "<now>");
}

}  // namespace doctest
