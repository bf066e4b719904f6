// Shared helpers of the Word writer's tests: Word started on the in-process
// server, the generated template, pictures, keywords, layouts and readers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "comment/flexcomment/CQVXFlexComment.h"
#include "platform/com/dispatch_object.h"
#include "platform/gdi/metafile_dc.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpKeywordArray.h"
#include "writers/CQVXOutputWordProc.h"
#include "writers/CQVXStringDataArray.h"
#include "writers/CQVXTableItem.h"
#include "writers/tests/docx_reader.h"

namespace wordtest {

using platform::com::FaultInjection;
using platform::com::MemberKind;
using platform::com::ServerError;
using platform::text::sjis;

// OLE for the test's thread; injected faults end with the test.
struct Ole {
    Ole() { platform::com::OleInitialize(); }
    ~Ole() {
        FaultInjection::Clear();
        platform::com::OleUninitialize();
    }
};

inline void Fail(const char* className, platform::com::DISPID id, MemberKind kind, int times = -1) {
    FaultInjection::Set(className, id, kind,
                        ServerError{static_cast<platform::com::SCODE>(0x800A1066), "injected", 0, true},
                        times);
}

inline std::string TemplatePath() {
    return std::string(QV_TEMPLATE_DIR) + "/WORD_DEFAULT.DOT";
}

// The look the output controller uses when it keeps no registry copy.
inline QVXDefSettings DefaultLook() {
    QVXDefSettings s;
    s.TitleTextureColorIndex = 8;
    s.TitleTexturePattern = 200;
    s.TitleTexturePatternColorIndex = 0;
    s.OutsideLineStyle = 1;
    s.OutsideLineWidth = 8;
    s.OutsideLineVisible = 1;
    s.InsideLineStyle = 1;
    s.InsideLineWidth = 4;
    s.InsideLineVisible = 1;
    s.OutputFontSize = 9;
    s.OutputFontName = sjis("ＭＳ ゴシック");
    s.ImageFontSize = 9;
    s.ImageFontName = sjis("ＭＳ ゴシック");
    return s;
}

// The writer with its layout entry and Word's active document in reach.
class Writer : public CQVXOutputWordProc {
public:
    using CQVXOutputWordProc::WriteLayoutTable;
    CQVXWord_Document Active() { return CQVXWord_Document(m_WordApp.GetActiveDocument()); }
    CQVXWord_Documents Documents() { return CQVXWord_Documents(m_WordApp.GetDocuments()); }
    int TitleShading() const { return m_nTitleShading; }
    int Texture() const { return m_nTitleTexture; }
    // The active document's text as Word gives it (paragraphs end in CR).
    std::string Text() { return CQVXWord_Range(Active().GetContent()).GetText(); }
    CQVXWord_Table Table(int i) { return CQVXWord_Table(CQVXWord_Tables(Active().GetTables()).Item(i)); }
    int TableCount() { return CQVXWord_Tables(Active().GetTables()).GetCount(); }
};

// Word started with the default look and a document from the template.
struct Started {
    Ole ole;
    qvtest::TempDir dir;
    Writer w;
    explicit Started(bool create = true, int titleShading = 1) {
        EXPECT_EQ(w.ExecWord(), 1);
        w.SetOption(titleShading, 0, 0);
        w.SetDefaultSettings(DefaultLook());
        if (create) {
            EXPECT_EQ(w.Create(dir.file("doc.docx"), TemplatePath()), 1);
        }
    }
};

inline CQVXOOpKeyword Keyword(const std::string& id, const std::string& name, const std::string& alias,
                              const std::string& value) {
    CQVXOOpKeyword k;
    k.SetKeywordID(id);
    k.SetKeywordName(name);
    k.SetKeywordAlias(alias);
    k.SetKeywordValue(value);
    return k;
}

// A row table from its rows of texts.
inline CQVXStringDataArray Rows(std::vector<std::vector<std::string>> rows) {
    CQVXStringDataArray out;
    for (auto& row : rows) {
        int r = -1;
        for (auto& text : row) r = r < 0 ? out.AddString(-1, text) : out.AddString(r, text);
    }
    return out;
}

// An EMF picture of a framed caption text, drawn through the GDI stand-in.
inline std::string MakePicture(const std::string& path, const std::string& caption) {
    platform::gdi::Rect frame{0, 0, 6000, 2500};
    auto dc = platform::gdi::MetafileDC::Create(path, &frame);
    EXPECT_TRUE(dc);
    if (!dc) return path;
    platform::gdi::Pen pen(platform::gdi::PS_SOLID, 2, platform::gdi::Rgb(0, 0, 0));
    dc->SelectObject(&pen);
    platform::gdi::Point box[] = {{10, 10}, {220, 10}, {220, 90}, {10, 90}, {10, 10}};
    dc->Polyline(box, 5);
    platform::gdi::Font font;
    font.CreatePointFont(90, sjis("ＭＳ ゴシック"));
    dc->SelectObject(&font);
    dc->ExtTextOut(20, 40, 0, nullptr, caption);
    dc->SelectStockObject(platform::gdi::BLACK_PEN);
    dc->SelectStockObject(platform::gdi::SYSTEM_FONT);
    EXPECT_TRUE(dc->Close());
    return path;
}

// A layout block from heading and width entries.
inline QVXTableBlock Block(std::vector<int32_t> headings, std::vector<int32_t> widths) {
    QVXTableBlock b{};
    for (size_t i = 0; i < headings.size(); ++i) b.nHeading[i] = headings[i];
    for (size_t i = 0; i < widths.size(); ++i) b.nWidth[i] = widths[i];
    return b;
}

inline QVXTableLayout Layout(int caption, int columns, int style, std::vector<QVXTableBlock> blocks,
                             int spanRecord = 0) {
    QVXTableLayout l{};
    l.nCaption = caption;
    l.nColumns = columns;
    l.nBlocks = static_cast<int32_t>(blocks.size());
    l.nStyle = style;
    l.nSpanFlag = spanRecord ? 1 : 0;
    l.nSpanInfo = spanRecord;
    for (size_t i = 0; i < blocks.size(); ++i) l.blocks[i] = blocks[i];
    return l;
}

inline bool HasSoffice() {
    return std::system("command -v soffice >/dev/null 2>&1") == 0;
}

inline bool Contains(const std::string& hay, const std::string& needle) {
    return hay.find(needle) != std::string::npos;
}

}  // namespace wordtest
