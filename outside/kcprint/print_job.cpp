// The print job: reads the environment file and the definition, places the
// form's literals and fields with the records' sample data on the form's
// lines and draws the picture as an EMF. A definition the reader cannot read
// gives the placeholder: the records' bytes laid over the form's extent.
#include "print_job.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <map>
#include <string_view>
#include <vector>

#include "definition_reader.h"
#include "kcprint.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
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

// Digits of a numeric field as its edit word shows them: leading zeros
// suppressed, thousands separated, right-aligned in the field's columns.
// Data other than digits is shown as it is.
std::string EditNumber(const std::string& data, uint16_t edit, int columns) {
    if (data.empty() || data.find_first_not_of("0123456789") != std::string::npos) return data;
    std::string digits = data;
    if (edit & 0x8000) {
        const size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
        digits.erase(0, first);
    }
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if ((edit & 0x4000) && i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    // A field too narrow for its edit shows the digits as they came; one
    // without an area of its own shows them unaligned.
    if (columns <= 0) return out;
    if (static_cast<int>(out.size()) > columns) return data;
    out.insert(0, static_cast<size_t>(columns) - out.size(), ' ');
    return out;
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
    m_layout.reset();
    m_itemSlots.clear();
    FormLayout layout;
    if (ReadFormLayout(defPath, &layout)) {
        m_lines = layout.lines;
        m_columns = layout.columns;
        m_itemSlots.assign(layout.items.size(), {});
        for (size_t i = 0; i < layout.slots.size(); ++i) m_itemSlots[layout.slots[i].item].push_back(i);
        m_layout = std::move(layout);
    } else {
        std::ifstream in(platform::fs::NativePath(defPath), std::ios::binary);
        unsigned char extent[4];
        if (!in.seekg(kExtentOffset) || !in.read(reinterpret_cast<char*>(extent), sizeof extent))
            return Result(KCPRINT_RC_NO_FORM);
        m_lines = ClampExtent((extent[0] << 8) | extent[1]);
        m_columns = ClampExtent((extent[2] << 8) | extent[3]);
    }
    m_rows.assign(m_lines, std::string());
    m_bands.clear();
    m_bandTops.clear();
    m_marks.clear();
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
    // A control record carries the whole form; any other record names an
    // image field, whose picture goes into its area.
    if (!IsControlRecord(recordName)) {
        if (m_layout) PlaceImages(recordName, DataBytes(data));
        return Result(KCPRINT_RC_OK);
    }
    if (!m_layout) {
        m_nextRow = PutText(0, Printable(DataBytes(data)), true);
        return Result(KCPRINT_RC_OK);
    }
    // The whole form: every item where the definition puts it. A second
    // write of the record draws the same form again, not a second copy.
    m_marks.clear();
    const std::string record = DataBytes(data);
    for (size_t i = 0; i < m_layout->items.size(); ++i) PlaceItem(i, 0, record);
    m_nextRow = m_lines;
    return Result(KCPRINT_RC_OK);
}

int PrintJob::Columns(const LayoutItem& it) const {
    if (!it.placed) return it.width;
    return it.w > 0 ? it.w * 2 / std::max(it.textHeight, 1) : 0;
}

void PrintJob::PlaceItem(size_t item, int lineShift, const std::string& record) {
    const LayoutItem& it = m_layout->items[item];
    auto place = [&](int line, int column, int dx, int dy, std::string data) {
        if (it.placed) {
            const int64_t x = int64_t(it.x) + dx, y = int64_t(it.y) + dy;
            if (x < 0 || y < 0 || x >= m_layout->width || y >= m_layout->height) return;
        } else if (line < 0 || line >= m_lines || column < 0 || column >= m_columns) {
            return;
        }
        m_marks.push_back(Mark{item, line, column, dx, dy, std::move(data)});
    };
    if (it.kind == LayoutItem::Literal || m_itemSlots[item].empty()) {
        place(it.line + lineShift, it.column, 0, 0, std::string());
        return;
    }
    for (size_t s : m_itemSlots[item]) {
        const RecordSlot& slot = m_layout->slots[s];
        // Only the bytes the caller's record holds.
        std::string data;
        if (slot.offset < record.size()) data = record.substr(slot.offset, slot.length);
        data = Printable(data);
        if (it.kind == LayoutItem::Field && it.type == 1 && (it.edit & 0xC000))
            data = EditNumber(data, it.edit, Columns(it));
        place(it.line + lineShift + slot.lineShift, it.column + slot.columnShift, slot.dx, slot.dy,
              std::move(data));
    }
}

// The group's items, moved so that its first line is the band's row. A
// partition of the form-design product stands where the definition puts it.
void PrintJob::PlaceGroup(const std::string& groupName, int row, const std::string& record) {
    std::string key = groupName;
    key.resize(6, ' ');
    const LayoutGroup* group = nullptr;
    for (const LayoutGroup& g : m_layout->groups)
        if (g.name == key) group = &g;
    if (m_layout->design) {
        if (group == nullptr) return;
        if (group->top > 0 && group->top < m_layout->height) m_bandTops.insert(group->top);
        for (size_t m : group->members) PlaceItem(m, 0, record);
        return;
    }
    if (group == nullptr || group->members.empty()) {
        m_nextRow = row + 1;
        return;
    }
    int first = INT_MAX, last = INT_MIN;
    for (size_t m : group->members) {
        const LayoutItem& it = m_layout->items[m];
        int lines = it.rows;
        for (size_t s : m_itemSlots[m]) lines = std::max(lines, m_layout->slots[s].lineShift + it.rows);
        first = std::min(first, it.line);
        last = std::max(last, it.line + lines - 1);
    }
    for (size_t m : group->members) PlaceItem(m, row - first, record);
    m_nextRow = row + (last - first + 1);
}

void PrintJob::PlaceImages(const std::string& recordName, const std::string& record) {
    if (recordName.size() > 6) return;
    std::string key = recordName;
    key.resize(6, ' ');
    for (size_t i = 0; i < m_layout->items.size(); ++i) {
        const LayoutItem& it = m_layout->items[i];
        if (it.kind != LayoutItem::Media || !it.fileName || it.name != key) continue;
        bool placed = false;
        for (Mark& mark : m_marks) {
            if (mark.item != i) continue;
            mark.image = true;
            placed = true;
        }
        if (placed) continue;
        const size_t from = m_marks.size();
        PlaceItem(i, 0, record);
        for (size_t m = from; m < m_marks.size(); ++m) m_marks[m].image = true;
    }
}

uint16_t PrintJob::WritePartition(const void* group, int flag, uint16_t line, const void* data) {
    if (m_size == 0) return Result(KCPRINT_RC_NO_FORMAT);
    if (group == nullptr) return Result(KCPRINT_RC_BAD_GROUP);
    if (data == nullptr) return Result(KCPRINT_RC_BAD_RECORD);
    int row;
    const uint8_t lineMode = static_cast<const uint8_t*>(group)[KCPRINT_GROUP_LINE_MODE_OFFSET];
    if (flag == 0 && lineMode == KCPRINT_LINE_MODE_FEED)
        row = m_nextRow + std::max(int(line), 1) - 1;
    else if (flag == 0)
        row = line == 0 ? m_nextRow : line - 1;
    else
        row = m_nextRow + line;
    if (row < m_lines) m_bands.insert(row);
    if (m_layout) {
        PlaceGroup(GroupText(group, 0, KCPRINT_GROUP_NAME_SIZE), row, DataBytes(data));
    } else {
        // The band is the group's name and descriptive name on its first line.
        std::string label = GroupText(group, 0, KCPRINT_GROUP_NAME_SIZE);
        const std::string comment = GroupText(group, KCPRINT_GROUP_NAME_SIZE, KCPRINT_GROUP_COMMENT_SIZE);
        if (!comment.empty()) label += " " + comment;
        m_nextRow = PutText(row, Printable(label), false);
    }
    // Rows only grow from here: past the page's end, the end is as good,
    // and the count of many bands can never overflow.
    m_nextRow = std::min(m_nextRow, m_lines);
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
    const bool drawn = m_layout ? WriteLayoutPicture(temp) : WritePicture(temp);
    if (!drawn || !platform::fs::Rename(temp, m_picturePath, true)) {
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

namespace {

// The bytes of text that fit in a number of columns, whole characters only.
std::string FitColumns(std::string_view text, int columns) {
    size_t end = 0;
    while (end < text.size()) {
        const size_t len = platform::text::CharLen(text, end);
        if (end + len > static_cast<size_t>(std::max(columns, 0))) break;
        end += len;
    }
    return std::string(text.substr(0, end));
}

// The text cut into lines of a number of columns, whole characters only, at
// most a number of lines.
std::vector<std::string> WrapColumns(std::string_view text, int columns, int lines) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size() && static_cast<int>(out.size()) < lines) {
        std::string line = FitColumns(text.substr(pos), columns);
        if (line.empty()) break;
        pos += line.size();
        out.push_back(std::move(line));
    }
    return out;
}

struct FontKey {
    int height;
    bool bold;
    bool underline;
    std::string face;
    auto operator<=>(const FontKey&) const = default;
};

// The overlays' frame stands 1/20 inch inside the page's edge, their names
// in grey text of 1/8 inch inside it.
constexpr int kOverlayText = 30;
constexpr int kOverlayInset = 12;

}  // namespace

// Screens: a half-width column is 8 and a line 16 device units. Print forms:
// device units of 1/240 inch, each line as high as its pitch and its columns
// as wide as its column pitch; text as high as its line, so that the fixed
// metric rule gives half-width characters half the line's height. Forms of
// the form-design product: 1/240 inch, each item in its own box, its text as
// high as its size.
bool PrintJob::WriteLayoutPicture(const std::string& path) const {
    const FormLayout& layout = *m_layout;
    auto top = [&](int line) { return layout.print ? layout.lineTops[line] : line * kCellHeight; };
    auto pitch = [&](int line) { return layout.print ? layout.columnPitch[line] : kCellWidth; };
    int width = layout.width, height = layout.height;
    if (!layout.design) {
        width = 0;
        for (int line = 0; line < m_lines; ++line) width = std::max(width, m_columns * pitch(line));
        height = top(m_lines);
    }

    gdi::Pen border(gdi::PS_SOLID, 1, gdi::Rgb(0, 0, 0));
    gdi::Pen bandPen(gdi::PS_DOT, 1, gdi::Rgb(128, 128, 128));
    gdi::Pen fieldPen(gdi::PS_SOLID, 1, gdi::Rgb(96, 96, 96));
    gdi::Pen mediaPen(gdi::PS_DASH, 1, gdi::Rgb(96, 96, 96));
    gdi::Pen drawingPen(gdi::PS_DOT, 1, gdi::Rgb(96, 96, 96));
    gdi::Pen overlayPen(gdi::PS_DASHDOT, 1, gdi::Rgb(128, 128, 128));
    gdi::Brush paper(gdi::Rgb(255, 255, 255));
    std::map<uint32_t, std::unique_ptr<gdi::Brush>> fills;
    std::map<FontKey, std::unique_ptr<gdi::Font>> fonts;
    auto font = [&](const FontKey& key) -> gdi::Font* {
        auto& slot = fonts[key];
        if (!slot) {
            slot = std::make_unique<gdi::Font>();
            gdi::LogFont log;
            log.lfHeight = -key.height;
            log.lfWeight = key.bold ? gdi::FW_BOLD : gdi::FW_NORMAL;
            log.lfUnderline = key.underline ? 1 : 0;
            log.lfCharSet = gdi::SHIFTJIS_CHARSET;
            log.lfFaceName = key.face.empty() ? m_fontName : key.face;
            if (!slot->CreateFontIndirect(log)) return nullptr;
        }
        return slot.get();
    };
    auto fill = [&](uint32_t color) {
        auto& slot = fills[color];
        if (!slot) slot = std::make_unique<gdi::Brush>(color);
        return slot.get();
    };

    auto dc = gdi::MetafileDC::Create(path);
    if (!dc) return false;
    bool ok = dc->FillRect(gdi::Rect{0, 0, width, height}, &paper);
    auto line = [&](int x0, int y0, int x1, int y1) { ok = ok && dc->MoveTo(x0, y0) && dc->LineTo(x1, y1); };
    auto box = [&](int left, int upper, int right, int lower) {
        const gdi::Point corners[] = {
            {left, upper}, {right, upper}, {right, lower}, {left, lower}, {left, upper}};
        ok = ok && dc->Polyline(corners, 5);
    };
    // With a column pitch, each character stands on the form's column grid:
    // a half-width character takes one column, a full-width one two.
    auto text = [&](int x, int y, const FontKey& key, uint32_t ink, const std::string& bytes,
                    int columnPitch) {
        if (platform::text::TrimRight(bytes).empty()) return true;
        gdi::Font* f = font(key);
        if (f == nullptr) return false;
        dc->SelectObject(f);
        dc->SetTextColor(ink);
        std::vector<int32_t> advances;
        for (size_t at = 0; columnPitch > 0 && at < bytes.size();) {
            const size_t len = platform::text::CharLen(bytes, at);
            advances.push_back(static_cast<int32_t>(len) * columnPitch);
            at += len;
        }
        ok = ok && dc->ExtTextOut(x, y, 0, nullptr, bytes, columnPitch > 0 ? &advances : nullptr);
        return true;
    };
    dc->SetBkMode(gdi::TRANSPARENT);
    dc->SetTextAlign(gdi::TA_LEFT | gdi::TA_TOP);

    // The overlays lie under the whole form: their frame inside the page's
    // edge and their names in its corner.
    if (!layout.overlays.empty() && m_env.Get("OVLPDIR")) {
        dc->SelectObject(&overlayPen);
        box(kOverlayInset, kOverlayInset, width - 1 - kOverlayInset, height - 1 - kOverlayInset);
        for (size_t k = 0; k < layout.overlays.size(); ++k) {
            const int y = 2 * kOverlayInset + static_cast<int>(k) * kOverlayText;
            if (!text(2 * kOverlayInset, y, FontKey{kOverlayText, false, false, {}}, gdi::Rgb(128, 128, 128),
                      Printable(layout.overlays[k]), 0))
                return false;
        }
    }
    dc->SelectObject(&bandPen);
    if (layout.design) {
        for (int at : m_bandTops) line(0, at, width - 1, at);
    } else {
        for (int row : m_bands)
            if (row != 0) line(0, top(row), width - 1, top(row));
    }
    dc->SelectObject(&border);
    box(0, 0, width - 1, height - 1);
    for (const LayoutRule& rule : layout.rules) {
        if (rule.vertical)
            line(rule.at * kCellWidth, 0, rule.at * kCellWidth, height - 1);
        else
            line(0, top(rule.at), width - 1, top(rule.at));
    }

    for (const Mark& mark : m_marks) {
        const LayoutItem& it = layout.items[mark.item];
        int x, y, right, bottom, lineHeight, columns, grid = 0;
        if (it.placed) {
            x = it.x + mark.dx;
            y = it.y + mark.dy;
            right = std::min(x + std::max(it.w, 1), width) - 1;
            bottom = std::min(y + it.h, height) - 1;
            lineHeight = it.textHeight;
            columns = it.w > 0 ? (right - x + 1) * 2 / lineHeight : INT_MAX;
        } else {
            grid = pitch(mark.line);
            x = mark.column * grid;
            y = top(mark.line);
            lineHeight = top(mark.line + 1) - y;
            columns = std::min(it.width, m_columns - mark.column);
            right = x + columns * pitch(mark.line) - 1;
            bottom = top(std::min(mark.line + it.rows, m_lines)) - 1;
            if (it.rect) {
                right = std::min(x + std::max(it.rect->width, 1), width) - 1;
                bottom = std::min(y + std::max(it.rect->height, 1), height) - 1;
            }
        }
        uint32_t ink = it.dark ? gdi::Rgb(160, 160, 160) : it.color;
        if (it.reverse) {
            ok = ok && dc->FillRect(gdi::Rect{x, y, right + 1, bottom + 1}, fill(ink));
            ink = gdi::Rgb(255, 255, 255);
        }
        if (mark.image) {
            // The picture's place: its area crossed, with the name of the
            // file its data names.
            dc->SelectObject(&border);
            box(x, y, right, bottom);
            line(x, y, right, bottom);
            line(x, bottom, right, y);
            const std::string name = platform::text::TrimRight(mark.data);
            if (!text(x, y, FontKey{lineHeight, false, false, it.face}, 0, FitColumns(name, columns), grid))
                return false;
            continue;
        }
        if (it.kind != LayoutItem::Literal || it.rect) {
            dc->SelectObject(it.Ruled() ? &border : it.kind == LayoutItem::Media ? &mediaPen : &fieldPen);
            box(x, y, right, bottom);
        }
        // Tables and line drawings: a rule on each line's boundary inside
        // the area, dotted for a drawing.
        if (it.Ruled() && !it.placed) {
            dc->SelectObject(it.format == 8 ? &drawingPen : &border);
            for (int k = 1; k < it.rows && mark.line + k < m_lines; ++k)
                line(x, top(mark.line + k), right, top(mark.line + k));
        }
        const std::string shown = it.kind == LayoutItem::Literal ? Printable(it.text) : mark.data;
        const FontKey key{lineHeight, it.high, it.underline, it.face};
        if (it.rect) {
            // A rectangle item's text in lines inside the margins, in the
            // rectangle's own measure rather than on the column grid.
            const RectFrame& f = *it.rect;
            FontKey inner = key;
            if (!it.placed && f.lineHeight > 0) inner.height = f.lineHeight;
            const int step = f.lineHeight > 0 ? f.lineHeight : inner.height;
            const int left = x + f.left, upper = y + f.top;
            const int lower = bottom + 1 - f.bottom;
            const int across = (right + 1 - f.right - left) * 2 / std::max(inner.height, 1);
            const int count = std::max(1, (lower - upper) / std::max(step, 1));
            const std::vector<std::string> lines =
                WrapColumns(platform::text::TrimRight(shown), across, count);
            const int first = f.bottomAligned ? lower - static_cast<int>(lines.size()) * step : upper;
            for (size_t k = 0; k < lines.size(); ++k)
                if (!text(left, first + static_cast<int>(k) * step, inner, ink, lines[k], 0)) return false;
            continue;
        }
        if (!text(x, y, key, ink, FitColumns(shown, columns), grid)) return false;
    }
    dc->SelectStockObject(gdi::BLACK_PEN);
    dc->SelectStockObject(gdi::SYSTEM_FONT);
    return dc->Close() && ok;
}

}  // namespace outside::kcprint
