// The print job: reads the environment file and the definition's extent,
// places the records on the form's lines and draws the picture as an EMF.
#include "print_job.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "kcprint.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/metafile_dc.h"
#include "platform/text/sjis.h"

namespace outside::kcprint {

namespace gdi = platform::gdi;

namespace {

constexpr int kCellHeight = 16;  // one line; a half-width column is half of it
constexpr int kCellWidth = kCellHeight / 2;
// The header's extent words are trusted only this far, so that a damaged
// definition cannot ask for a picture of absurd size.
constexpr int kMaxExtent = 512;
constexpr size_t kExtentOffset = 20;  // big-endian lines, then columns

bool IsControlRecord(std::string_view name) {
    return name == "@ALLF" || name == "PAGE" || name == "COLUMN" || name == "TAC";
}

// A file name made from a caller's name must stay a single component.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

bool IsTrailByte(unsigned char c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// The bytes as drawable CP932 characters: control bytes, stray lead bytes
// and bytes that start no character become blanks; pairs stay together.
std::string Printable(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (platform::text::IsLeadByte(c)) {
            if (i + 1 < bytes.size() && IsTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
                out += bytes.substr(i, 2);
                ++i;
            } else {
                out += ' ';
            }
        } else if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF)) {
            out += static_cast<char>(c);
        } else {
            out += ' ';
        }
    }
    return out;
}

int ClampExtent(unsigned value) {
    return static_cast<int>(std::clamp(value, 1u, static_cast<unsigned>(kMaxExtent)));
}

// Bounded copy of a NUL-terminated field of the caller's group record.
std::string GroupText(const void* group, size_t offset, size_t width) {
    const char* p = static_cast<const char*>(group) + offset;
    return std::string(p, strnlen(p, width));
}

}  // namespace

std::unique_ptr<PrintJob> PrintJob::Open(const std::string& envPath, int mode, std::string* why) {
    std::unique_ptr<PrintJob> job(new PrintJob);
    if (mode != KCPRINT_MODE_DISPLAY && mode != KCPRINT_MODE_PRINT) {
        *why = "mode";
        return nullptr;
    }
    if (!job->m_env.Load(envPath)) {
        *why = "environment file";
        return nullptr;
    }
    const EnvFile& env = job->m_env;
    if (env.Get("METAOUT").value_or("") != "M") {
        *why = "METAOUT";
        return nullptr;
    }
    job->m_metaFolder = env.Get("METAFILE").value_or("");
    if (job->m_metaFolder.empty() || !platform::fs::IsFolder(job->m_metaFolder)) {
        *why = "METAFILE";
        return nullptr;
    }
    job->m_defFolder = env.Get("MEDDIR").value_or("");
    if (job->m_defFolder.empty()) {
        *why = "MEDDIR";
        return nullptr;
    }
    job->m_defSuffix = env.Get("MEDSUF").value_or("");
    if (job->m_defSuffix.find('/') != std::string::npos) {
        *why = "MEDSUF";
        return nullptr;
    }
    const char* primary = mode == KCPRINT_MODE_DISPLAY ? "WDFONTNAME" : "FONTFACE";
    const char* secondary = mode == KCPRINT_MODE_DISPLAY ? "FONTFACE" : "WDFONTNAME";
    job->m_fontName = env.Get(primary).value_or(env.Get(secondary).value_or(""));
    job->m_rc = KCPRINT_RC_OK;
    return job;
}

uint16_t PrintJob::Result(uint16_t rc) {
    m_rc = rc;
    if (rc != KCPRINT_RC_OK) m_failed = true;
    return rc;
}

uint16_t PrintJob::SetFormatSize(const char* formName, int size) {
    if (formName == nullptr || !IsPlainName(formName) || size <= 0) return Result(KCPRINT_RC_BAD_FORMAT);
    m_formName = formName;
    m_size = 0;
    // A picture left by an earlier job of this form must never pass for
    // this job's: it goes before anything is printed.
    m_picturePath = platform::fs::Join(m_metaFolder, m_formName + ".emf");
    if (platform::fs::Exists(m_picturePath) && !platform::fs::RemoveFile(m_picturePath))
        return Result(KCPRINT_RC_NO_PICTURE);

    std::string defName = m_formName;
    if (!m_defSuffix.empty()) defName += "." + m_defSuffix;
    const std::string defPath = platform::fs::Join(m_defFolder, defName);
    if (!platform::fs::IsFile(defPath)) return Result(KCPRINT_RC_NO_FORM);
    std::ifstream in(defPath, std::ios::binary);
    unsigned char extent[4];
    if (!in.seekg(kExtentOffset) || !in.read(reinterpret_cast<char*>(extent), sizeof extent))
        return Result(KCPRINT_RC_NO_FORM);
    m_lines = ClampExtent((extent[0] << 8) | extent[1]);
    m_columns = ClampExtent((extent[2] << 8) | extent[3]);
    m_rows.assign(m_lines, std::string());
    m_bands.clear();
    m_nextRow = 0;
    m_size = size;
    return Result(KCPRINT_RC_OK);
}

std::string PrintJob::DataBytes(const void* data) const {
    if (data == nullptr || m_size <= 0) return std::string();
    return std::string(static_cast<const char*>(data), static_cast<size_t>(m_size));
}

uint16_t PrintJob::Write(const char* recordName, const void* data) {
    if (m_size == 0) return Result(KCPRINT_RC_NO_FORMAT);
    if (recordName == nullptr || *recordName == '\0' || data == nullptr) return Result(KCPRINT_RC_BAD_RECORD);
    // A control record carries the whole form; an image field's record only
    // names the field, whose picture this runtime does not place.
    if (IsControlRecord(recordName)) m_nextRow = PutText(0, Printable(DataBytes(data)), true);
    return Result(KCPRINT_RC_OK);
}

uint16_t PrintJob::WritePartition(const void* group, int flag, uint16_t line, const void* data) {
    if (m_size == 0) return Result(KCPRINT_RC_NO_FORMAT);
    if (group == nullptr) return Result(KCPRINT_RC_BAD_GROUP);
    if (data == nullptr) return Result(KCPRINT_RC_BAD_RECORD);
    int row;
    if (flag == 0)
        row = line == 0 ? m_nextRow : line - 1;
    else
        row = m_nextRow + line;
    // The band is the group's name and descriptive name on its first line.
    std::string label = GroupText(group, 0, KCPRINT_GROUP_NAME_SIZE);
    const std::string comment = GroupText(group, KCPRINT_GROUP_NAME_SIZE, KCPRINT_GROUP_COMMENT_SIZE);
    if (!comment.empty()) label += " " + comment;
    if (row < m_lines) m_bands.insert(row);
    m_nextRow = PutText(row, Printable(label), false);
    return Result(KCPRINT_RC_OK);
}

int PrintJob::PutText(int row, const std::string& text, bool flow) {
    size_t pos = 0;
    do {
        std::string cells;
        while (pos < text.size()) {
            const size_t len = platform::text::CharLen(text, pos);
            if (cells.size() + len > static_cast<size_t>(m_columns)) break;
            cells += text.substr(pos, len);
            pos += len;
        }
        if (row < m_lines) m_rows[row] = platform::text::TrimRight(cells);
        ++row;
        if (!flow) break;
    } while (pos < text.size() && row < m_lines);
    return row;
}

bool PrintJob::Close() {
    if (m_size == 0 || m_failed) return false;
    // Drawn under a fresh name beside the picture and renamed into place, so
    // that a reader sees either no picture or a whole one.
    const std::string temp = platform::fs::CreateTempFile(m_metaFolder, "kcprint");
    if (temp.empty()) return false;
    if (!WritePicture(temp) || !platform::fs::Rename(temp, m_picturePath, true)) {
        platform::fs::RemoveFile(temp);
        return false;
    }
    return true;
}

bool PrintJob::WritePicture(const std::string& path) const {
    const int width = m_columns * kCellWidth;
    const int height = m_lines * kCellHeight;
    gdi::Pen border(gdi::PS_SOLID, 1, gdi::Rgb(0, 0, 0));
    gdi::Pen bandPen(gdi::PS_DOT, 1, gdi::Rgb(128, 128, 128));
    gdi::Brush paper(gdi::Rgb(255, 255, 255));
    gdi::Font font;
    gdi::LogFont log;
    log.lfHeight = -kCellHeight;
    log.lfCharSet = gdi::SHIFTJIS_CHARSET;
    log.lfFaceName = m_fontName;
    if (!font.CreateFontIndirect(log)) return false;

    auto dc = gdi::MetafileDC::Create(path);
    if (!dc) return false;
    bool ok = dc->FillRect(gdi::Rect{0, 0, width, height}, &paper);
    dc->SelectObject(&bandPen);
    for (int row : m_bands) {
        if (row == 0) continue;
        ok = ok && dc->MoveTo(0, row * kCellHeight) && dc->LineTo(width - 1, row * kCellHeight);
    }
    dc->SelectObject(&border);
    const gdi::Point frame[] = {{0, 0}, {width - 1, 0}, {width - 1, height - 1}, {0, height - 1}, {0, 0}};
    ok = ok && dc->Polyline(frame, 5);
    dc->SelectObject(&font);
    dc->SetBkMode(gdi::TRANSPARENT);
    dc->SetTextAlign(gdi::TA_LEFT | gdi::TA_TOP);
    for (int row = 0; row < m_lines; ++row) {
        if (m_rows[row].empty()) continue;
        ok = ok && dc->ExtTextOut(0, row * kCellHeight, 0, nullptr, m_rows[row]);
    }
    dc->SelectStockObject(gdi::BLACK_PEN);
    dc->SelectStockObject(gdi::SYSTEM_FONT);
    return dc->Close() && ok;
}

}  // namespace outside::kcprint
