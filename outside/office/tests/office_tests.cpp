// Drives the Word and Excel servers only through IDispatch and DISPIDs, as
// the writers do, and checks the saved files with outside readers. A
// template made to order is written through the document model.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "outside/office/excel_workbook.h"
#include "outside/office/ooxml_package.h"
#include "outside/office/print_queue.h"
#include "outside/office/soffice.h"
#include "outside/office/word_document.h"
#include "platform/com/dispatch_object.h"
#include "platform/com/ole_dispatch_driver.h"
#include "platform/com/ole_variant.h"
#include "platform/except/exceptions.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/testing/pdf_pages.h"
#include "platform/testing/print_service.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

using namespace platform::com;
using platform::text::sjis;
using qvtest::PdfPageTexts;
using qvtest::PdfPictures;
namespace fs = std::filesystem;

namespace {

// A driver with short calls: get, put and method by DISPID.
struct D : COleDispatchDriver {
    using COleDispatchDriver::COleDispatchDriver;
    D Obj(DISPID id, std::initializer_list<const DispArg*> args = {}, WORD kind = DISPATCH_PROPERTYGET) {
        IDispatch* out = nullptr;
        InvokeHelper(id, kind, VT_DISPATCH, &out, args);
        return D(out);
    }
    D Call(DISPID id, std::initializer_list<const DispArg*> args = {}) {
        return Obj(id, args, DISPATCH_METHOD);
    }
    void Do(DISPID id, std::initializer_list<const DispArg*> args = {}) {
        InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, args);
    }
    void Set(DISPID id, const DispArg& v) { SetProperty(id, v); }
    template <class T>
    T Read(DISPID id, VARTYPE vt) {
        T v{};
        InvokeHelper(id, DISPATCH_PROPERTYGET, vt, &v);
        return v;
    }
};

struct Ole {
    Ole() { OleInitialize(); }
    ~Ole() {
        FaultInjection::Clear();
        OleUninitialize();
    }
};

// A small valid JPEG (8x8 grey) and an EMF header-only picture.
std::string Jpeg() {
    static const unsigned char bytes[] = {
        0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x48, 0x00,
        0x48, 0x00, 0x00, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x03, 0x02, 0x02, 0x02, 0x02, 0x02, 0x03, 0x02, 0x02,
        0x02, 0x03, 0x03, 0x03, 0x03, 0x04, 0x06, 0x04, 0x04, 0x04, 0x04, 0x04, 0x08, 0x06, 0x06, 0x05, 0x06,
        0x09, 0x08, 0x0A, 0x0A, 0x09, 0x08, 0x09, 0x09, 0x0A, 0x0C, 0x0F, 0x0C, 0x0A, 0x0B, 0x0E, 0x0B, 0x09,
        0x09, 0x0D, 0x11, 0x0D, 0x0E, 0x0F, 0x10, 0x10, 0x11, 0x10, 0x0A, 0x0C, 0x12, 0x13, 0x12, 0x10, 0x13,
        0x0F, 0x10, 0x10, 0x10, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x08, 0x00, 0x08, 0x01, 0x01, 0x11, 0x00,
        0xFF, 0xC4, 0x00, 0x14, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0xFF, 0xC4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xDA, 0x00, 0x08, 0x01,
        0x01, 0x00, 0x00, 0x3F, 0x00, 0x2A, 0x9F, 0xFF, 0xD9};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::string Emf() {
    // Header, one rectangle, end of file; frame 50 x 20 mm.
    std::string b(108 + 24 + 20, '\0');
    auto put = [&](size_t off, int32_t v) { std::memcpy(&b[off], &v, 4); };
    put(0, 1), put(4, 108), put(8, 0), put(12, 0), put(16, 189), put(20, 75);
    put(24, 0), put(28, 0), put(32, 5000), put(36, 2000);
    put(40, 0x464D4520), put(44, 0x10000), put(48, static_cast<int32_t>(b.size())), put(52, 3), put(56, 0);
    put(64, 0), put(68, 0), put(72, 1920), put(76, 1080), put(80, 508), put(84, 286);
    put(108, 43), put(112, 24), put(116, 10), put(120, 10), put(124, 100), put(128, 50);  // EMR_RECTANGLE
    put(132, 14), put(136, 20), put(140, 0), put(144, 16), put(148, 20);                  // EMR_EOF
    return b;
}

std::string Python() {
    return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "";
}

bool PythonHas(const std::string& module) {
    if (Python().empty()) return false;
    return std::system((Python() + " -c 'import " + module + "' >/dev/null 2>&1").c_str()) == 0;
}

std::string RunPython(const std::string& script, const std::string& arg, const qvtest::TempDir& dir) {
    std::string py = dir.file("check.py"), out = dir.file("out.txt");
    qvtest::WriteFile(py, script);
    int rc = std::system((Python() + " " + py + " '" + arg + "' > " + out + " 2>&1").c_str());
    std::string text = qvtest::ReadFile(out);
    EXPECT_EQ(rc, 0) << text;
    return text;
}

bool HasSoffice() {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "";
    size_t s = 0;
    while (true) {
        size_t e = p.find(':', s);
        if (fs::exists(p.substr(s, e - s) + "/soffice")) return true;
        if (e == std::string::npos) return false;
        s = e + 1;
    }
}

void Append(D& doc, const std::string& text) {
    D content = doc.Obj(0x29);
    COleVariant end(int16_t(0));
    DispArg dir(&end);
    content.Do(0x65, {&dir});
    DispArg t(text);
    content.Do(0x68, {&t});
}

// Builds a document with every feature the writers use; returns its path.
std::string BuildWordDocument(const qvtest::TempDir& dir, D& app) {
    EXPECT_EQ(app.Read<std::string>(0x18, VT_BSTR), "16.0");
    app.Set(0x17, false);
    D docs = app.Obj(0x6);
    COleVariant tmpl(""), newTmpl(int16_t(0));
    DispArg a1(&tmpl), a2(&newTmpl);
    D doc = docs.Call(0xB, {&a1, &a2});
    doc.Set(0x13A, false);
    {
        D font = doc.Obj(0x29).Obj(0x5);
        font.Set(0x82, int32_t(0));
        font.Set(0x83, int32_t(0));
        font.Set(0x8E, sjis("ＭＳ ゴシック"));
        font.Set(0x8D, 9.0f);
        EXPECT_FLOAT_EQ(font.Read<float>(0x8D, VT_R4), 9.0f);
    }
    // Header and footer with markers, replaced by Find.Execute.
    DispArg secIndex(int32_t(1));
    D sec = doc.Obj(0xF).Call(0x0, {&secIndex});
    {
        DispArg one(int32_t(1));
        D hdr = sec.Obj(0x79).Call(0x0, {&one}).Obj(0x0);
        DispArg t("&&SYSTEM-ID ##SYSTEM-NAME");
        hdr.Do(0x68, {&t});
        D ftr = sec.Obj(0x7A).Call(0x0, {&one}).Obj(0x0);
        DispArg f(sjis("頁フッター &&SYSTEM-ID"));
        ftr.Do(0x68, {&f});
        for (D* range : {&hdr, &ftr}) {
            D find = range->Obj(0x106);
            COleVariant what("&&SYSTEM-ID"), yes(int16_t(1)), no(int16_t(0)), wrap(int16_t(1)),
                with(sjis("SYS01")), all(int16_t(2));
            DispArg v[] = {&what, &yes, &no, &no, &no, &no, &yes, &wrap, &no, &with, &all};
            bool found = false;
            find.InvokeHelper(0x1E, DISPATCH_METHOD, VT_BOOL, &found,
                              {&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10]});
            EXPECT_TRUE(found);
        }
        EXPECT_EQ(hdr.Read<std::string>(0x0, VT_BSTR), "SYS01 ##SYSTEM-NAME\r");
    }
    Append(doc, sjis("【レイアウト】") + "\n");
    // A 3 x 3 table: shading, widths, merges, deletion and borders.
    {
        D content = doc.Obj(0x29);
        COleVariant end(int16_t(0));
        DispArg dir(&end);
        content.Do(0x65, {&dir});
        DispArg range(content.m_lpDispatch), rows(int32_t(3)), cols(int32_t(3));
        D table = doc.Obj(0x6).Call(0x4, {&range, &rows, &cols});
        auto cell = [&](int r, int c) {
            DispArg ra{int32_t(r)}, ca{int32_t(c)};
            return table.Call(0x11, {&ra, &ca});
        };
        float total = 0;
        for (int c = 1; c <= 3; ++c) total += cell(1, c).Read<float>(0x6, VT_R4);
        EXPECT_GT(total, 300.f);
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c) {
                DispArg t(sjis("セル") + std::to_string(r) + std::to_string(c));
                cell(r, c).Obj(0x0).Do(0x68, {&t});
            }
        D shade = cell(1, 1).Obj(0x69);
        shade.Set(0x3, int32_t(200));
        shade.Set(0x1, int32_t(0));
        shade.Set(0x2, int32_t(8));
        EXPECT_EQ(shade.Read<int32_t>(0x3, VT_I4), 200);
        cell(1, 1).Obj(0x0).Obj(0x44E).Set(0x65, int32_t(1));
        DispArg two(int32_t(2));
        D row2 = table.Obj(0x65).Call(0x0, {&two});
        row2.Obj(0x67).Set(0x3, int32_t(100));
        DispArg w{total * 0.2f};
        DispArg first(int32_t(1));
        table.Obj(0x64).Call(0x0, {&first}).Set(0x3, w);
        // Row 1: merge columns 2 and 3; column 1: merge rows 2 and 3.
        {
            D other = cell(1, 3);
            DispArg o(other.m_lpDispatch);
            cell(1, 2).Do(0xCC, {&o});
        }
        {
            D below = cell(3, 1);
            DispArg o(below.m_lpDispatch);
            cell(2, 1).Do(0xCC, {&o});
        }
        EXPECT_EQ(table.Obj(0x64).Read<int32_t>(0x2, VT_I4), 3);
        D borders = table.Obj(0x44C);
        borders.Set(0x7, int32_t(1));
        borders.Set(0x9, int32_t(8));
        borders.Set(0x6, int32_t(1));
        borders.Set(0x8, int32_t(4));
        DispArg topIndex(int32_t(-1));
        D top = cell(1, 1).Obj(0x44C).Call(0x0, {&topIndex});
        EXPECT_EQ(top.Read<int32_t>(0x4, VT_I4), 8);
        EXPECT_TRUE(top.Read<bool>(0x0, VT_BOOL));
        EXPECT_EQ(table.Obj(0x65).Read<int32_t>(0x2, VT_I4), 3);
    }
    Append(doc, "\n");
    // Two one-row tables added one after the other become one table.
    for (int i = 0; i < 2; ++i) {
        D content = doc.Obj(0x29);
        COleVariant end(int16_t(0));
        DispArg dir(&end);
        content.Do(0x65, {&dir});
        DispArg range(content.m_lpDispatch), rows(int32_t(1)), cols(int32_t(2 + i));
        D table = doc.Obj(0x6).Call(0x4, {&range, &rows, &cols});
        DispArg ra(int32_t(i + 1)), ca(int32_t(1));
        DispArg t(std::string("line ") + std::to_string(i + 1));
        table.Call(0x11, {&ra, &ca}).Obj(0x0).Do(0x68, {&t});
        EXPECT_EQ(table.Obj(0x65).Read<int32_t>(0x2, VT_I4), i + 1);
    }
    EXPECT_EQ(doc.Obj(0x6).Read<int32_t>(0x2, VT_I4), 2);
    // Pictures through the selection, then a page break and a deleted character.
    std::string jpeg = dir.file("pic.jpg"), emf = dir.file("pic.emf");
    qvtest::WriteFile(jpeg, Jpeg());
    qvtest::WriteFile(emf, Emf());
    for (const std::string& pic : {emf, jpeg}) {
        D sel = app.Obj(0x5);
        COleVariant story(int16_t(6)), move(int16_t(0));
        DispArg u(&story), e(&move);
        int32_t moved = 0;
        sel.InvokeHelper(0x1F9, DISPATCH_METHOD, VT_I4, &moved, {&u, &e});
        D range = sel.Obj(0x190);
        COleVariant link(int16_t(0)), save(int16_t(1)), where(range.m_lpDispatch);
        DispArg p(pic), l(&link), s(&save), r(&where);
        sel.Obj(0x19B).Call(0x64, {&p, &l, &s, &r});
        DispArg nl("\n");
        sel.Do(0x68, {&nl});
    }
    {
        D content = doc.Obj(0x29);
        COleVariant end(int16_t(0)), brk(int16_t(7));
        DispArg dir(&end), b(&brk);
        content.Do(0x65, {&dir});
        content.Do(0x7A, {&b});
        Append(doc, "last page\n");
        content = doc.Obj(0x29);
        content.Do(0x65, {&dir});
        COleVariant unit(int16_t(1)), count(int16_t(1));
        DispArg u(&unit), c(&count);
        int32_t deleted = 0;
        content.InvokeHelper(0x7F, DISPATCH_METHOD, VT_I4, &deleted, {&u, &c});
        EXPECT_EQ(deleted, 1);
    }
    std::string out = dir.file("design.docx");
    COleVariant name(out), fmt(int16_t(16)), z(int16_t(0)), empty("");
    DispArg s[] = {&name, &fmt, &z, &empty, &z, &empty, &z, &z, &z, &z, &z};
    doc.Do(0x66, {&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &s[7], &s[8], &s[9], &s[10]});
    COleVariant none;
    DispArg c1(&none), c2(&none), c3(&none);
    doc.Do(0x451, {&c1, &c2, &c3});
    EXPECT_THROW(app.Obj(0x3), platform::OleDispatchException);  // no document is open now
    return out;
}

std::string BuildWorkbook(const qvtest::TempDir& dir, D& app) {
    EXPECT_EQ(app.Read<std::string>(0x188, VT_BSTR), "16.0");
    app.Set(0x22E, false);
    COleVariant none;
    DispArg t(none);
    D book = app.Obj(0x23C).Call(0xB5, {&t});
    COleVariant one(int16_t(1));
    DispArg idx(one);
    D sheet = book.Obj(0x1E5).Obj(0xAA, {&idx});
    D page = sheet.Obj(0x3E6);
    page.Set(0x3FA, "&&SYSTEM-ID");
    page.Set(0x3F3, sjis("一覧"));
    page.Set(0x3F2, "Page &P");
    page.Set(0x400, "$1:$1");
    page.Set(0x3F6, COleVariant(int16_t(1)));
    EXPECT_EQ(page.Read<std::string>(0x400, VT_BSTR), "$1:$1");
    auto range = [&](const char* a, const char* b) {
        COleVariant va(a), vb(b);
        DispArg x(va), y(vb);
        return sheet.Obj(0xC5, {&x, &y});
    };
    const char* cells[][2] = {{"A1", "'No\n"}, {"B1", "'名前\n"}, {"A2", "'1\n"}, {"B2", "'プログラムＡ\n"}};
    for (auto& c : cells) {
        D r = range(c[0], c[0]);
        r.Set(0x6, COleVariant(sjis(c[1])));
    }
    D title = range("A1", "B1");
    title.Set(0x114, COleVariant(int16_t(1)));
    D in = title.Obj(0x81);
    in.Set(0x63, COleVariant(double(0xFFFFFF)));
    in.Set(0x64, COleVariant(0.0));
    in.Set(0x61, COleVariant(int32_t(-4105)));
    in.Set(0x5F, COleVariant(int32_t(17)));
    in.Set(0x62, COleVariant(int32_t(-4105)));
    D font = title.Obj(0x92);
    font.Set(0x60, COleVariant(true));
    font.Set(0x68, COleVariant(9.0));
    font.Set(0x6E, COleVariant(sjis("ＭＳ ゴシック")));
    title.Obj(0x102).Do(0xED);
    for (int edge : {7, 10, 9, 8, 11}) {
        DispArg e{int32_t(edge)};
        D b = title.Obj(0x1B3).Obj(0xAA, {&e});
        b.Set(0x77, COleVariant(int32_t(1)));
        b.Set(0x78, COleVariant(int32_t(2)));
    }
    {
        DispArg e(int32_t(8));
        D b = range("B1", "B1").Obj(0x1B3).Obj(0xAA, {&e});
        COleVariant style;
        b.InvokeHelper(0x77, DISPATCH_PROPERTYGET, VT_VARIANT, &style);
        EXPECT_EQ(style.vt, VT_I4);
        EXPECT_EQ(style.lVal, 1);
        COleVariant bold;
        range("A1", "A1").Obj(0x92).InvokeHelper(0x60, DISPATCH_PROPERTYGET, VT_VARIANT, &bold);
        EXPECT_EQ(bold.vt, VT_BOOL);
        EXPECT_EQ(bold.boolVal, VARIANT_TRUE);
    }
    // Column widths in characters: a column never set has the standard width.
    EXPECT_DOUBLE_EQ(range("C1", "C1").Read<double>(0xF2, VT_R8), 8.38);
    range("B1", "C1").Set(0xF2, COleVariant(24.5));
    EXPECT_DOUBLE_EQ(range("C3", "C3").Read<double>(0xF2, VT_R8), 24.5);
    // ClearFormats leaves the value and takes the look away.
    D cleared = range("C2", "C2");
    cleared.Set(0x6, COleVariant(sjis("'残る\n")));
    cleared.Obj(0x81).Set(0x5F, COleVariant(int32_t(17)));
    cleared.Do(0x70);
    std::string out = dir.file("list.xlsx");
    COleVariant name(out), fmt(int32_t(51)), empty(""), f(false), e;
    DispArg s[] = {name, fmt, empty, empty, f, f};
    DispArg access(int32_t(0));
    COleVariant conflict(int32_t(0));
    DispArg r0(conflict), r1(f), r2(e), r3(e);
    book.Do(0x11C, {&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &access, &r0, &r1, &r2, &r3});
    COleVariant no(int16_t(0)), fname(out);
    DispArg c1(no), c2(fname), c3(e);
    book.Do(0x115, {&c1, &c2, &c3});
    return out;
}

}  // namespace

TEST(OfficeServers, WordDocumentThroughDispatch) {
    Ole ole;
    qvtest::TempDir dir;
    D app;
    ASSERT_TRUE(app.CreateDispatch("Word.Application"));
    std::string docx = BuildWordDocument(dir, app);
    ASSERT_TRUE(fs::exists(docx));
    if (!PythonHas("docx")) GTEST_SKIP() << "python3-docx is not installed";
    std::string out = RunPython(R"(
import sys, docx
d = docx.Document(sys.argv[1])
s = d.sections[0]
print("HEADER", s.header.paragraphs[0].text)
print("FOOTER", s.footer.paragraphs[0].text)
t = d.tables[0]
print("ROWS", len(t.rows), "COLS", len(t.columns))
print("MERGED_ROW1", t.cell(0, 1)._tc is t.cell(0, 2)._tc)
print("MERGED_COL1", t.cell(1, 0)._tc is t.cell(2, 0)._tc, repr(t.cell(1, 0).text))
print("JOINED", len(d.tables[1].rows), [c.text for c in d.tables[1].rows[1].cells][:1])
print("PICTURES", len(d.inline_shapes))
print("TEXT", "|".join(p.text for p in d.paragraphs if p.text))
)",
                                docx, dir);
    EXPECT_NE(out.find("HEADER SYS01 ##SYSTEM-NAME"), std::string::npos) << out;
    EXPECT_NE(out.find("FOOTER 頁フッター SYS01"), std::string::npos) << out;
    EXPECT_NE(out.find("ROWS 3 COLS 3"), std::string::npos) << out;
    EXPECT_NE(out.find("MERGED_ROW1 True"), std::string::npos) << out;
    EXPECT_NE(out.find("MERGED_COL1 True 'セル21\\nセル31'"), std::string::npos) << out;
    EXPECT_NE(out.find("JOINED 2 ['line 2']"), std::string::npos) << out;
    EXPECT_NE(out.find("PICTURES 2"), std::string::npos) << out;
    EXPECT_NE(out.find("TEXT 【レイアウト】|"), std::string::npos) << out;
    EXPECT_NE(out.find("|last page"), std::string::npos) << out;
}

// A template's wholly hidden paragraphs and tables (the settings table the
// writer reads) stay in the template: a document made from it leaves them
// out, keeps what is partly visible and never types hidden text at its end.
TEST(OfficeServers, DocumentsFromATemplateLeaveItsHiddenPartsOut) {
    namespace ow = office::word;
    auto para = [](std::vector<std::pair<std::u16string, bool>> runs, bool hiddenMark) {
        auto p = std::make_shared<ow::Paragraph>();
        p->mark.hidden = hiddenMark;
        for (auto& [text, hidden] : runs) {
            ow::Run r;
            r.SetText(text);
            r.props.hidden = hidden;
            p->runs.push_back(r);
        }
        return p;
    };
    auto table = [](std::vector<std::vector<std::shared_ptr<ow::Paragraph>>> rows) {
        auto t = std::make_shared<ow::Table>();
        for (auto& cells : rows) {
            auto row = std::make_shared<ow::Row>();
            for (auto& p : cells) {
                auto cell = std::make_shared<ow::Cell>();
                cell->width = 100;
                cell->story->blocks = {{p, nullptr}};
                row->cells.push_back(cell);
            }
            t->rows.push_back(row);
        }
        return t;
    };
    Ole ole;
    qvtest::TempDir dir;
    std::string tmpl = dir.file("hidden.dotx");
    {
        ow::Document t;
        t.body->blocks = {
            {para({{u"cover", false}}, false), nullptr},
            {nullptr, table({{para({{u"secret", true}}, true), para({}, true)},
                             {para({{u"sample", true}}, true), para({}, true)}})},
            {para({}, true), nullptr},
            {nullptr, table({{para({{u"h", true}}, true), para({{u"shown", false}}, false)}})},
            {para({{u"x", true}, {u"y", false}}, true), nullptr},
            {para({{u"tail", true}}, true), nullptr},
        };
        t.Save(tmpl, true);
    }
    D app;
    ASSERT_TRUE(app.CreateDispatch("Word.Application"));
    D docs = app.Obj(0x6);
    COleVariant name(tmpl), no(int16_t(0));
    DispArg a1(&name), a2(&no);
    D doc = docs.Call(0xB, {&a1, &a2});
    EXPECT_EQ(doc.Obj(0x6).Read<int32_t>(0x2, VT_I4), 1);
    EXPECT_EQ(doc.Obj(0x29).Read<std::string>(0x0, VT_BSTR), "cover\rh\r\ashown\r\a\r\axy\r\r");
    Append(doc, "typed");
    std::string out = dir.file("made.docx");
    COleVariant file(out), fmt(int16_t(16)), empty("");
    DispArg s[] = {&file, &fmt, &no, &empty, &no, &empty, &no, &no, &no, &no, &no};
    doc.Do(0x66, {&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &s[7], &s[8], &s[9], &s[10]});
    auto made = ow::Document::Load(out);
    ow::Paragraph& last = made->body->Last();
    ASSERT_EQ(last.runs.size(), 1u);
    EXPECT_EQ(last.runs[0].GetText(), u"typed");
    EXPECT_FALSE(last.runs[0].props.hidden.value_or(false));
    EXPECT_FALSE(last.mark.hidden.value_or(false));
    // Opened as itself, the template shows everything.
    DispArg n(&name);
    D opened = docs.Call(0xC, {&n});
    EXPECT_EQ(opened.Obj(0x6).Read<int32_t>(0x2, VT_I4), 2);
    std::string text = opened.Obj(0x29).Read<std::string>(0x0, VT_BSTR);
    EXPECT_NE(text.find("secret"), std::string::npos) << text;
    EXPECT_NE(text.find("tail"), std::string::npos) << text;
}

// A document made from a template is a copy of its own: what is typed into
// one is in no later document of the template, and a template changed on
// disk, replaced or written in place, makes the documents made afterwards.
TEST(OfficeServers, EachDocumentOfATemplateStartsFromTheTemplateAsItIsNow) {
    namespace ow = office::word;
    Ole ole;
    qvtest::TempDir dir;
    const std::string tmpl = dir.file("t.dotx");
    auto saveTemplate = [&](const std::u16string& bodyText, const std::u16string& cellText,
                            const std::string& path) {
        ow::Document t;
        t.body->blocks.front().para->runs.resize(1);
        t.body->blocks.front().para->runs[0].SetText(bodyText);
        auto table = std::make_shared<ow::Table>();
        auto row = std::make_shared<ow::Row>();
        auto cell = std::make_shared<ow::Cell>();
        cell->width = 100;
        cell->story->Append(cellText);
        row->cells.push_back(cell);
        table->rows.push_back(row);
        t.body->blocks.push_back({nullptr, table});
        t.body->blocks.push_back({std::make_shared<ow::Paragraph>(), nullptr});
        t.Save(path, true);
    };
    D app;
    ASSERT_TRUE(app.CreateDispatch("Word.Application"));
    D docs = app.Obj(0x6);
    COleVariant name(tmpl), no(int16_t(0));
    DispArg a1(&name), a2(&no);
    auto text = [](D& doc) { return doc.Obj(0x29).Read<std::string>(0x0, VT_BSTR); };

    saveTemplate(u"first", u"cell", tmpl);
    D one = docs.Call(0xB, {&a1, &a2});
    EXPECT_EQ(text(one), "first\rcell\r\a\r\a\r");
    Append(one, "typed");
    D two = docs.Call(0xB, {&a1, &a2});
    EXPECT_EQ(text(two), "first\rcell\r\a\r\a\r");
    EXPECT_NE(text(one).find("typed"), std::string::npos);

    saveTemplate(u"second", u"cell", tmpl + ".new");
    fs::rename(tmpl + ".new", tmpl);
    D three = docs.Call(0xB, {&a1, &a2});
    EXPECT_EQ(text(three), "second\rcell\r\a\r\a\r");

    // Written in place, with times of its own whatever the clock's grain.
    saveTemplate(u"third!", u"cell", dir.file("other.dotx"));
    qvtest::WriteFile(tmpl, qvtest::ReadFile(dir.file("other.dotx")));
    fs::last_write_time(tmpl, fs::file_time_type::clock::now() + std::chrono::hours(1));
    D four = docs.Call(0xB, {&a1, &a2});
    EXPECT_EQ(text(four), "third!\rcell\r\a\r\a\r");
}

// The body is written block by block and table row by table row into a
// part file beside the document: what is read back is what was saved, a
// table inside a cell included, and no part file is left in the folder.
// Text of every kind comes back from the model as it went in: ASCII, kana,
// a character beyond the BMP, and surrogates standing alone, also when a
// pair is split over two appends, a replacement runs or a unit is deleted.
TEST(OfficeServers, StoryTextComesBackUnitForUnit) {
    namespace ow = office::word;
    const std::u16string pair = u"\U0002000B", lone = std::u16string(1, char16_t(0xD800));
    const std::u16string cases[] = {u"MOVE A TO B", u"\u30bb\u30af\u30b7\u30e7\u30f3 \uff5c", pair + u"x",
                                    lone + u"a" + std::u16string(1, char16_t(0xDC01)), u"\u00e9\u07ff\u0800"};
    for (const std::u16string& text : cases) {
        ow::Story story;
        story.Append(text);
        EXPECT_EQ(story.Text(), text + u"\r");
    }
    ow::Story split;
    split.Append(pair.substr(0, 1));
    split.Append(pair.substr(1) + u"a");
    EXPECT_EQ(split.Text(), pair + u"a\r");
    EXPECT_TRUE(split.DeleteLast());
    EXPECT_EQ(split.Text(), pair + u"\r");
    EXPECT_TRUE(split.DeleteLast());
    EXPECT_EQ(split.Text(), pair.substr(0, 1) + u"\r");
    ow::Story replaced;
    replaced.Append(u"\u8868A" + pair + u"A");
    EXPECT_EQ(replaced.ReplaceAll(u"a", pair, false), 2);
    EXPECT_EQ(replaced.Text(), u"\u8868" + pair + pair + pair + u"\r");
}

TEST(OfficeServers, ASavedBodyReadsBackWholeAndLeavesOnlyTheDocument) {
    namespace ow = office::word;
    auto cell = [](const std::u16string& text) {
        auto c = std::make_shared<ow::Cell>();
        c->width = 120;
        c->story->Append(text);
        return c;
    };
    ow::Document doc;
    doc.body->Append(u"before\r");
    auto table = doc.AddTable(*doc.body, 3, 2);
    for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 2; ++c)
            table->rows[r]->cells[c]->story->Append(u"r" + std::u16string(1, u'1' + r) + u"c" +
                                                    std::u16string(1, u'1' + c));
    auto inner = std::make_shared<ow::Table>();
    auto row = std::make_shared<ow::Row>();
    row->cells = {cell(u"in1"), cell(u"in2")};
    inner->rows.push_back(row);
    table->rows[2]->cells[1]->story->blocks.insert(table->rows[2]->cells[1]->story->blocks.begin(),
                                                   ow::Block{nullptr, inner});
    doc.body->Append(u"after\rend");
    qvtest::TempDir dir;
    const std::string path = dir.file("body.docx");
    doc.Save(path, false);
    doc.Save(path, false);
    auto back = ow::Document::Load(path);
    const std::u16string text = back->body->Text();
    EXPECT_EQ(text, doc.body->Text());
    for (const char16_t* piece : {u"before\r", u"r2c1\r\a", u"in2\r\a", u"r3c2\r\a", u"after\rend\r"})
        EXPECT_NE(text.find(piece), std::u16string::npos);
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(dir.path()))
        names.push_back(f.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"body.docx"});
}

// A document whose name takes the whole 255 bytes a file name may have is
// saved (the body's work file fits beside it); what killed saves of it left
// is removed by its next save, what a live writer holds and the files of
// other documents stay.
TEST(OfficeServers, ASaveFitsBesideALongNameAndClearsWhatKilledSavesLeft) {
    namespace ow = office::word;
    ow::Document doc;
    doc.body->Append(u"text");
    qvtest::TempDir dir;
    const std::string longPath = dir.file(std::string(250, 'W') + ".docx");
    ASSERT_NO_THROW(doc.Save(longPath, false));
    EXPECT_EQ(ow::Document::Load(longPath)->body->Text(), u"text\r");

    const std::string path = dir.file("doc.docx");
    std::string left, live, other;
    auto beside = [](const std::string& target, std::string& temp) {
        const int fd = platform::fs::OpenTempBeside(target, temp);
        EXPECT_GE(fd, 0);
        return fd;
    };
    ::close(beside(path, left));
    ::close(beside(dir.file("other.docx"), other));
    const int liveFd = beside(path, live);
    doc.Save(path, false);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
    ::close(liveFd);
    doc.Save(path, false);
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(dir.path()))
        names.push_back(f.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{fs::path(other).filename(), fs::path(longPath).filename(),
                                               "doc.docx"}));
}

// The page set-up of a template reaches the documents saved from it, and a
// table that names no style names the default table style, whose cell
// margins readers other than Word apply only so.
TEST(OfficeServers, PageSetUpAndTheDefaultTableStyleAreSaved) {
    namespace ow = office::word;
    ow::Document doc;
    ow::Section& sec = doc.sections.front();
    sec.pageWidth = 841.9;
    sec.pageHeight = 595.3;
    sec.landscape = true;
    sec.marginTop = 56.7;
    sec.marginLeft = sec.marginRight = sec.marginBottom = 42.55;
    sec.headerDistance = 22.7;
    sec.footerDistance = 19.85;
    doc.AddTable(*doc.body, 1, 2);
    doc.body->Append(u"between");
    doc.AddTable(*doc.body, 1, 1)->style = "Own";
    qvtest::TempDir dir;
    const std::string path = dir.file("page.docx");
    doc.Save(path, false);
    auto back = ow::Document::Load(path);
    const ow::Section& read = back->sections.front();
    EXPECT_TRUE(read.landscape);
    EXPECT_NEAR(read.pageWidth, 841.9, 0.05);
    EXPECT_NEAR(read.TextWidth(), 841.9 - 2 * 42.55, 0.05);
    EXPECT_NEAR(read.marginTop, 56.7, 0.05);
    EXPECT_NEAR(read.headerDistance, 22.7, 0.05);
    EXPECT_NEAR(read.footerDistance, 19.85, 0.05);
    const std::string body = office::OoxmlPackage::Read(path).Part("word/document.xml");
    const std::string styles = office::OoxmlPackage::Read(path).Part("word/styles.xml");
    EXPECT_NE(styles.find("w:styleId=\"a1\""), std::string::npos) << styles;
    const size_t first = body.find("<w:tblPr>"), second = body.find("<w:tblPr>", first + 1);
    ASSERT_NE(second, std::string::npos) << body;
    EXPECT_EQ(body.compare(first, 40, "<w:tblPr><w:tblStyle w:val=\"a1\"/><w:tblW"), 0)
        << body.substr(first, 80);
    EXPECT_EQ(body.compare(second, 41, "<w:tblPr><w:tblStyle w:val=\"Own\"/><w:tblW"), 0)
        << body.substr(second, 80);
}

// AutoFit gives a row the lines that its texts take in their columns: a
// text wider than its column wraps (after a hyphen when there is one, a
// word wider than the column where it ends, Japanese anywhere), a line
// break starts a line, an unwrapped text keeps one line.
TEST(OfficeServers, AutoFitGivesARowTheLinesOfItsWrappedTexts) {
    Ole ole;
    D app;
    ASSERT_TRUE(app.CreateDispatch("Excel.Application"));
    COleVariant none;
    DispArg t(none);
    D book = app.Obj(0x23C).Call(0xB5, {&t});
    COleVariant one(int16_t(1));
    DispArg idx(one);
    D sheet = book.Obj(0x1E5).Obj(0xAA, {&idx});
    struct Case {
        const char* text;
        double width;  // characters
        bool wrap;
        int lines;
    } cases[] = {
        {"A", 8.38, true, 1},
        {"A\nB", 8.38, true, 2},
        {"レコード長", 8.38, true, 2},
        {"レコード長", 12, true, 1},
        {"JUGYOIN-MASTER", 8.38, true, 2},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 8.38, true, 3},
        {"インデックス付き編成", 8.38, false, 1},
        {"COBOLファイル\n", 8.38, true, 3},
    };
    const int n = static_cast<int>(std::size(cases));
    for (int i = 0; i < n; ++i) {
        const std::string cell = std::string(1, static_cast<char>('A' + i)) + std::to_string(i + 1);
        COleVariant a(cell);
        DispArg x(a), y(a);
        D r = sheet.Obj(0xC5, {&x, &y});
        r.Set(0xF2, COleVariant(cases[i].width));
        r.Set(0x114, COleVariant(int16_t(cases[i].wrap ? 1 : 0)));
        r.Obj(0x92).Set(0x68, COleVariant(9.0));
        r.Set(0x6, COleVariant(sjis(cases[i].text)));
        r.Obj(0x102).Do(0xED);
    }
    qvtest::TempDir dir;
    const std::string path = dir.file("fit.xlsx");
    COleVariant name(path), format(int32_t(51));
    DispArg a1(name), a2(format);
    book.Do(0x11C, {&a1, &a2});
    auto saved = office::excel::Workbook::Load(path);
    const auto& heights = saved->sheets.at(0)->rowHeights;
    ASSERT_EQ(heights.size(), static_cast<size_t>(n));
    const double single = heights.at(1), line = heights.at(2) - single;
    EXPECT_GT(line, 9.0);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(heights.at(i + 1), single + (cases[i].lines - 1) * line, 0.01)
            << cases[i].text << " in " << cases[i].width << " characters";
}

TEST(OfficeServers, ExcelWorkbookThroughDispatch) {
    Ole ole;
    qvtest::TempDir dir;
    D app;
    ASSERT_TRUE(app.CreateDispatch("Excel.Application"));
    std::string xlsx = BuildWorkbook(dir, app);
    ASSERT_TRUE(fs::exists(xlsx));
    if (!PythonHas("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    std::string out = RunPython(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
print("A1", repr(ws["A1"].value), "B2", repr(ws["B2"].value))
print("BOLD", ws["A1"].font.b, ws["A1"].font.name, ws["A1"].font.sz)
print("FILL", ws["A1"].fill.patternType)
print("BORDER", ws["A1"].border.left.style, ws["A1"].border.right.style, ws["B1"].border.top.style)
print("WRAP", ws["A1"].alignment.wrap_text)
print("HEADER", ws.oddHeader.left.text, ws.oddHeader.center.text)
print("TITLES", ws.print_title_rows)
print("WIDTHS", ws.column_dimensions["A"].width if "A" in ws.column_dimensions else None,
      ws.column_dimensions["B"].width, ws.column_dimensions["C"].width)
print("CLEARED", repr(ws["C2"].value), ws["C2"].fill.patternType)
)",
                                xlsx, dir);
    EXPECT_NE(out.find("WIDTHS None 24.5 24.5"), std::string::npos) << out;
    EXPECT_NE(out.find("CLEARED '残る\\n' None"), std::string::npos) << out;
    EXPECT_NE(out.find("A1 'No\\n' B2 'プログラムＡ\\n'"), std::string::npos) << out;
    EXPECT_NE(out.find("BOLD True ＭＳ ゴシック 9"), std::string::npos) << out;
    EXPECT_NE(out.find("FILL gray125"), std::string::npos) << out;
    EXPECT_NE(out.find("BORDER thin thin thin"), std::string::npos) << out;
    EXPECT_NE(out.find("WRAP True"), std::string::npos) << out;
    EXPECT_NE(out.find("HEADER &&SYSTEM-ID 一覧"), std::string::npos) << out;
    EXPECT_NE(out.find("TITLES $1:$1"), std::string::npos) << out;
}

TEST(OfficeServers, FilesReopenAndUnknownMembersAreRefused) {
    Ole ole;
    qvtest::TempDir dir;
    D word;
    ASSERT_TRUE(word.CreateDispatch("Word.Application"));
    std::string docx = BuildWordDocument(dir, word);
    COleVariant name(docx);
    DispArg n(&name);
    D doc = word.Obj(0x6).Call(0xC, {&n});
    EXPECT_EQ(doc.Obj(0x6).Read<int32_t>(0x2, VT_I4), 2);
    DispArg one(int32_t(1));
    D hdr = doc.Obj(0xF).Call(0x0, {&one}).Obj(0x79).Call(0x0, {&one}).Obj(0x0);
    EXPECT_EQ(hdr.Read<std::string>(0x0, VT_BSTR), "SYS01 ##SYSTEM-NAME\r");
    try {
        doc.Obj(0x7777);
        FAIL();
    } catch (const platform::OleException& e) {
        EXPECT_EQ(e.m_sc, DISP_E_MEMBERNOTFOUND);
    }
    // A get-only member refused as a put.
    EXPECT_THROW(word.Set(0x18, "17.0"), platform::OleException);

    D excel;
    ASSERT_TRUE(excel.CreateDispatch("Excel.Application"));
    std::string xlsx = BuildWorkbook(dir, excel);
    DispArg path(xlsx);
    COleVariant z(int16_t(0));
    DispArg rest(z);
    D book = excel.Obj(0x23C).Call(
        0x2AA, {&path, &rest, &rest, &rest, &rest, &rest, &rest, &rest, &rest, &rest, &rest, &rest, &rest});
    COleVariant idx(int16_t(1));
    DispArg i(idx);
    D sheet = book.Obj(0x1E5).Obj(0xAA, {&i});
    EXPECT_EQ(sheet.Obj(0x3E6).Read<std::string>(0x3FA, VT_BSTR), "&&SYSTEM-ID");
    COleVariant b1("B1");
    DispArg a(b1), b(b1);
    D in = sheet.Obj(0xC5, {&a, &b}).Obj(0x81);
    EXPECT_EQ(in.Read<int32_t>(0x5F, VT_I4), 17);
    EXPECT_DOUBLE_EQ(in.Read<double>(0x63, VT_R8), 16777215.0);
}

TEST(OfficeServers, InjectedFaultRaisesTheDispatchException) {
    Ole ole;
    D word;
    ASSERT_TRUE(word.CreateDispatch("Word.Application"));
    FaultInjection::Set("Word.Documents", 0xB, MemberKind::Method,
                        ServerError{static_cast<SCODE>(0x800A1436), "injected", 0, true}, 1);
    COleVariant t(""), n(int16_t(0));
    DispArg a(&t), b(&n);
    try {
        word.Obj(0x6).Call(0xB, {&a, &b});
        FAIL();
    } catch (const platform::OleDispatchException& e) {
        EXPECT_EQ(e.m_scError, static_cast<int32_t>(0x800A1436));
        EXPECT_EQ(e.m_strDescription, "injected");
    }
    EXPECT_NO_THROW(word.Obj(0x6).Call(0xB, {&a, &b}));  // only the next call failed
}

TEST(OfficeServers, OlderFormatsNeedLibreOffice) {
    Ole ole;
    qvtest::TempDir dir;
    qvtest::ScopedEnv none("QVX_SOFFICE", dir.file("no-such-soffice"));
    D word;
    ASSERT_TRUE(word.CreateDispatch("Word.Application"));
    COleVariant t(""), n(int16_t(0));
    DispArg a(&t), b(&n);
    D doc = word.Obj(0x6).Call(0xB, {&a, &b});
    COleVariant name(dir.file("old.doc")), fmt(int16_t(0));
    DispArg x(&name), y(&fmt);
    EXPECT_THROW(doc.Do(0x66, {&x, &y}), platform::OleDispatchException);
    EXPECT_FALSE(fs::exists(dir.file("old.doc")));
}

TEST(OfficeServers, LibreOfficeConvertsAndPrintsToPdf) {
    if (!HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
    Ole ole;
    qvtest::TempDir dir;
    D word, excel;
    ASSERT_TRUE(word.CreateDispatch("Word.Application"));
    ASSERT_TRUE(excel.CreateDispatch("Excel.Application"));
    std::string docx = BuildWordDocument(dir, word);
    std::string xlsx = BuildWorkbook(dir, excel);
    // PrintOut to a "file:" printer writes a PDF.
    std::string pdf = dir.file("design.pdf");
    word.Set(0x42, "file:" + pdf);
    COleVariant file(docx);
    DispArg f(&file);
    COleVariant e;
    DispArg x(&e);
    word.Do(0x12E, {&x, &x, &x, &x, &x, &x, &x, &x, &x, &x, &x, &x, &f});
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(qvtest::ReadFile(pdf).substr(0, 5), "%PDF-");
    // A print folder: the job takes the number after the highest one there.
    fs::create_directory(dir.file("prints"));
    qvtest::WriteFile(dir.file("prints/0041-older.pdf"), "");
    word.Set(0x42, "file:" + dir.file("prints") + "/");
    word.Do(0x12E, {&x, &x, &x, &x, &x, &x, &x, &x, &x, &x, &x, &x, &f});
    EXPECT_EQ(qvtest::ReadFile(dir.file("prints/0042-design.pdf")).substr(0, 5), "%PDF-");
    DispArg path(xlsx);
    D book = excel.Obj(0x23C).Call(0x2AA, {&path});
    std::string pdf2 = dir.file("list.pdf");
    COleVariant null = COleVariant::Null(), printer("file:" + pdf2);
    DispArg nl(null), pr(printer);
    book.Do(0x389, {&nl, &nl, &nl, &nl, &pr, &nl, &nl});
    ASSERT_TRUE(fs::exists(pdf2));
    EXPECT_EQ(qvtest::ReadFile(pdf2).substr(0, 5), "%PDF-");
    // The older binary formats through conversion.
    COleVariant none;
    DispArg t(none);
    D blank = excel.Obj(0x23C).Call(0xB5, {&t});
    COleVariant xls(dir.file("old.xls")), fmt(int32_t(-4143));
    DispArg a(xls), b(fmt);
    blank.Do(0x11C, {&a, &b});
    EXPECT_TRUE(fs::exists(dir.file("old.xls")));
}

// A small grey picture, as the HTML writer puts JPEG files beside its pages.
void WriteJpeg(const std::string& path) {
    constexpr int kSide = 16;
    std::vector<unsigned char> pixels(kSide * kSide);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &bytes, &size);
    cinfo.image_width = kSide;
    cinfo.image_height = kSide;
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    for (int row = 0; row < kSide; ++row) {
        JSAMPROW line = pixels.data() + row * kSide;
        jpeg_write_scanlines(&cinfo, &line, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    qvtest::WriteFile(path, std::string(reinterpret_cast<char*>(bytes), size));
    std::free(bytes);
}

// A delivered HTML page in a folder of Japanese name, its picture beside it,
// as the HTML writer lays them out: the title line first, then a table and
// the picture.
std::string WriteHtmlPage(const qvtest::TempDir& dir) {
    const std::string folder = dir.str() + "/" + sjis("プログラム関連");
    fs::create_directories(platform::fs::NativePath(folder));
    WriteJpeg(folder + "/MOD0.jpg");
    const std::string page = folder + "/" + sjis("モジュール一覧(SYS).htm");
    qvtest::WriteFile(page,
                      "<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=x-sjis\">"
                      "</HEAD><BODY><P ALIGN=CENTER><STRONG>" +
                          sjis("【モジュール一覧】") + "</STRONG></P><P></P><TABLE BORDER><TR><TH>" +
                          sjis("プログラム名") +
                          "</TH><TD>SALCOB00</TD></TR></TABLE>"
                          "<DIV ALIGN=CENTER><IMG SRC=\"MOD0.jpg\"></DIV></BODY></HTML>\n");
    return page;
}

// The printed page as the reader sees it: one page that starts with the
// title line and holds the table.
void ExpectWholePage(const std::string& pdf) {
    const std::vector<std::string> pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1u) << pdf;
    EXPECT_EQ(pages[0].substr(0, pages[0].find('\n')), "【モジュール一覧】") << pages[0];
    EXPECT_NE(pages[0].find("プログラム名"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("SALCOB00"), std::string::npos) << pages[0];
}

// Word and Excel open HTML pages and the older binary workbooks as they
// are, and print them with what the pages show.
TEST(OfficeServers, HtmlPagesAndOlderWorkbooksPrintAsTheyAre) {
    if (!HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
    Ole ole;
    qvtest::TempDir dir;
    D word, excel;
    ASSERT_TRUE(word.CreateDispatch("Word.Application"));
    ASSERT_TRUE(excel.CreateDispatch("Excel.Application"));
    const std::string page = WriteHtmlPage(dir);

    // Word prints the page by its file name, with its picture.
    const std::string wordPdf = dir.file("word.pdf");
    word.Set(0x42, "file:" + wordPdf);
    COleVariant file(page), e;
    DispArg f(&file), x(&e);
    word.Do(0x12E, {&x, &x, &x, &x, &x, &x, &x, &x, &x, &x, &x, &x, &f});
    ASSERT_TRUE(fs::exists(wordPdf));
    EXPECT_EQ(PdfPictures(wordPdf), std::vector<std::string>{"16x16"});
    ExpectWholePage(wordPdf);

    // Excel opens the page as a workbook and prints it, with its picture.
    auto printBook = [&](const std::string& path, const std::string& pdf) {
        DispArg name(path);
        D book = excel.Obj(0x23C).Call(0x2AA, {&name});
        COleVariant null = COleVariant::Null(), printer("file:" + pdf + " on FILE:");
        DispArg nl(null), pr(printer);
        book.Do(0x389, {&nl, &nl, &nl, &nl, &pr, &nl, &nl});
        return book;
    };
    const std::string excelPdf = dir.file("excel.pdf");
    D book = printBook(page, excelPdf);
    EXPECT_EQ(PdfPictures(excelPdf), std::vector<std::string>{"16x16"});
    ExpectWholePage(excelPdf);
    // What it opened as it is, it neither reads nor saves.
    EXPECT_THROW(book.Obj(0x1E5), platform::OleDispatchException);
    COleVariant target(dir.file("copy.xlsx"));
    DispArg t(target);
    EXPECT_THROW(book.Do(0x11C, {&t}), platform::OleDispatchException);
    EXPECT_FALSE(fs::exists(dir.file("copy.xlsx")));

    // A workbook of the older binary format prints as well.
    const std::string xlsx = BuildWorkbook(dir, excel);
    DispArg made(xlsx);
    D source = excel.Obj(0x23C).Call(0x2AA, {&made});
    COleVariant xls(dir.file("old.xls")), fmt(int32_t(-4143));
    DispArg a(xls), b(fmt);
    source.Do(0x11C, {&a, &b});
    ASSERT_TRUE(fs::exists(dir.file("old.xls")));
    printBook(dir.file("old.xls"), dir.file("old.pdf"));
    EXPECT_EQ(qvtest::ReadFile(dir.file("old.pdf")).substr(0, 5), "%PDF-");

    // A file that is neither stays unopened.
    qvtest::WriteFile(dir.file("broken.xls"), "not a workbook");
    DispArg broken(dir.file("broken.xls"));
    EXPECT_THROW(excel.Obj(0x23C).Call(0x2AA, {&broken}), platform::OleDispatchException);
}

// A document with a Japanese name printed to a folder: the job is named
// after it in the file system's form (UTF-8 on disk).
TEST(OfficeServers, AJapaneseDocumentPrintedToAFolderKeepsItsName) {
    if (!HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
    Ole ole;
    qvtest::TempDir dir;
    D word;
    ASSERT_TRUE(word.CreateDispatch("Word.Application"));
    fs::copy_file(BuildWordDocument(dir, word), dir.path() / "設計書.docx");
    const std::string folder = dir.str() + "/" + platform::text::sjis("印刷");
    std::string error;
    ASSERT_TRUE(office::PrintWithSoffice(dir.str() + "/" + platform::text::sjis("設計書.docx"),
                                         "file:" + folder + "/", error))
        << error;
    std::vector<std::string> jobs;
    for (const auto& entry : fs::directory_iterator(dir.path() / "印刷"))
        jobs.push_back(entry.path().filename());
    ASSERT_EQ(jobs, std::vector<std::string>{"0001-設計書.pdf"});
    EXPECT_EQ(qvtest::ReadFile(folder + "/" + platform::text::sjis("0001-設計書.pdf")).substr(0, 5), "%PDF-");
}

TEST(OfficeServers, AFailedConversionForPrintingIsSaidInJapanese) {
    qvtest::TempDir dir;
    const std::string doc = dir.file("design.docx");
    qvtest::WriteFile(doc, "PK");
    const std::string missing = dir.file("gone.docx");
    // Writes its PDF, as LibreOffice does, into the folder it is given.
    const std::string writes = dir.file("writes-pdf");
    qvtest::WriteFile(writes,
                      "#!/bin/sh\nwhile [ $# -gt 1 ]; do [ \"$1\" = --outdir ] && out=$2; shift; done\n"
                      "echo '%PDF-' > \"$out/document.pdf\"\n");
    ASSERT_EQ(chmod(writes.c_str(), 0700), 0);
    const std::string nowhere = dir.file("no-folder/design.pdf");
    const struct {
        std::string soffice, src, target, cause;
    } cases[] = {
        {dir.file("no-such-soffice"), doc, dir.file("a.pdf"),
         sjis("LibreOfficeがインストールされていません。")},
        {"/bin/true", missing, dir.file("a.pdf"), sjis("「") + missing + sjis("」を読み取れません。")},
        {"/bin/false", doc, dir.file("a.pdf"),
         sjis("LibreOfficeで「") + doc + sjis("」を変換できませんでした。")},
        {writes, doc, nowhere, sjis("「") + nowhere + sjis("」に書き込めません（フォルダがありません）。")},
    };
    for (const auto& c : cases) {
        qvtest::ScopedEnv soffice("QVX_SOFFICE", c.soffice);
        std::string error;
        EXPECT_FALSE(office::PrintWithSoffice(c.src, "file:" + c.target, error)) << c.soffice;
        EXPECT_EQ(error, c.cause) << c.soffice;
    }
}

TEST(OfficeServers, ThePortIsCutOffThePrinterText) {
    const struct {
        const char* text;
        const char* printer;
    } cases[] = {
        {"office_laser - Room 2", "office_laser"},
        {"office_laser on Room 2", "office_laser"},
        // A location may hold the separators; a queue name never does.
        {"office_laser on Room 2 - north", "office_laser"},
        {"office_laser - ", "office_laser"},
        {"office_laser", "office_laser"},
        {"", ""},
        // A print-to-file target may hold them; its port never does.
        {"file:/tmp/a - b/ - FILE:", "file:/tmp/a - b/"},
        {"file:/tmp/x on y.pdf on FILE:", "file:/tmp/x on y.pdf"},
        {"file:/tmp/jobs/", "file:/tmp/jobs/"},
    };
    for (const auto& c : cases) EXPECT_EQ(office::PrinterWithoutPort(c.text), c.printer) << c.text;
}

TEST(OfficeServers, PrintingGoesToThePrinterWithoutItsPort) {
    if (!HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
    Ole ole;
    qvtest::TempDir dir;
    D word, excel;
    ASSERT_TRUE(word.CreateDispatch("Word.Application"));
    ASSERT_TRUE(excel.CreateDispatch("Excel.Application"));
    std::string docx = BuildWordDocument(dir, word);
    std::string xlsx = BuildWorkbook(dir, excel);
    const std::string spool = dir.file("spool") + "/";
    // As the print manager hands them on: Word's text with " - ", Excel's with " on ".
    word.Set(0x42, "file:" + spool + " - FILE:");
    COleVariant file(docx), e;
    DispArg f(&file), x(&e);
    word.Do(0x12E, {&x, &x, &x, &x, &x, &x, &x, &x, &x, &x, &x, &x, &f});
    DispArg path(xlsx);
    D book = excel.Obj(0x23C).Call(0x2AA, {&path});
    COleVariant null = COleVariant::Null(), printer("file:" + spool + " on FILE:");
    DispArg nl(null), pr(printer);
    book.Do(0x389, {&nl, &nl, &nl, &nl, &pr, &nl, &nl});
    std::vector<std::string> jobs;
    for (const auto& entry : fs::directory_iterator(dir.file("spool")))
        jobs.push_back(entry.path().filename());
    std::sort(jobs.begin(), jobs.end());
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].substr(0, 5), "0001-");
    EXPECT_EQ(jobs[1].substr(0, 5), "0002-");
    for (const std::string& job : jobs) EXPECT_EQ(qvtest::ReadFile(spool + job).substr(0, 5), "%PDF-") << job;
}

// Printing to a queue of the print service: the test's own daemon keeps
// every job as a file, named after the job's number and name.
class QueuePrint : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
        if (!qvtest::PrintService::Installed()) GTEST_SKIP() << "the CUPS daemon is not installed";
        ASSERT_TRUE(service.Running()) << service.Error();
        ASSERT_TRUE(word.CreateDispatch("Word.Application"));
        ASSERT_TRUE(excel.CreateDispatch("Excel.Application"));
        docx = BuildWordDocument(dir, word);
        xlsx = BuildWorkbook(dir, excel);
    }
    // Word's PrintOut of the document file on the printer text.
    void PrintDocument(const std::string& printer) {
        word.Set(0x42, printer);
        COleVariant file(docx), e;
        DispArg f(&file), x(&e);
        word.Do(0x12E, {&x, &x, &x, &x, &x, &x, &x, &x, &x, &x, &x, &x, &f});
    }
    // Excel's PrintOut of the workbook on the printer text.
    void PrintWorkbook(const std::string& printer) {
        DispArg path(xlsx);
        D book = excel.Obj(0x23C).Call(0x2AA, {&path});
        COleVariant null = COleVariant::Null(), active(printer);
        DispArg nl(null), pr(active);
        book.Do(0x389, {&nl, &nl, &nl, &nl, &pr, &nl, &nl});
    }

    Ole ole;
    qvtest::TempDir dir;
    qvtest::PrintService service;
    D word, excel;
    std::string docx, xlsx;
};

TEST_F(QueuePrint, EachPrintOutIsAJobOfTheQueueInItsOrder) {
    const std::string queue = qvtest::PrintService::kQueue;
    // As the print manager hands the printer on; an empty one is the default destination.
    PrintDocument(queue + " - Room 2");
    PrintWorkbook(queue + " on Room 2");
    PrintWorkbook("");
    ASSERT_TRUE(service.WaitUntilPrinted());
    const std::vector<std::string> expected{"000001-design.pdf", "000002-list.pdf", "000003-list.pdf"};
    ASSERT_EQ(service.Printed(), expected);
    for (const std::string& job : expected)
        EXPECT_EQ(qvtest::ReadFile(service.PrintedFolder() + "/" + job).substr(0, 5), "%PDF-") << job;
}

TEST_F(QueuePrint, AQueueThatPrintsNothingIsAFailure) {
    const std::string unknown = "NO_SUCH_QUEUE - Room 2";
    EXPECT_THROW(PrintDocument(unknown), platform::OleDispatchException);
    EXPECT_THROW(PrintWorkbook("NO_SUCH_QUEUE on Room 2"), platform::OleDispatchException);
    ASSERT_TRUE(service.StopQueue());
    const std::string stopped = qvtest::PrintService::kQueue;
    EXPECT_THROW(PrintDocument(stopped + " - Room 2"), platform::OleDispatchException);
    EXPECT_THROW(PrintWorkbook(stopped + " on Room 2"), platform::OleDispatchException);
    EXPECT_THROW(PrintWorkbook(""), platform::OleDispatchException);
    // No job waits in the stopped queue to print later unasked.
    EXPECT_EQ(service.Jobs(), 0);
    EXPECT_TRUE(service.Printed().empty());
}

// The queue layer alone, on a file the queue hands on as it is.
class QueueJobs : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qvtest::PrintService::Installed()) GTEST_SKIP() << "the CUPS daemon is not installed";
        qvtest::WriteFile(pdf, "%PDF-1.4\n%%EOF\n");
    }
    qvtest::TempDir dir;
    const std::string pdf = dir.file("job.pdf");
};

TEST_F(QueueJobs, AJobCountsOnceTheServiceSaysItCompleted) {
    qvtest::PrintService service;
    ASSERT_TRUE(service.Running()) << service.Error();
    std::string error;
    ASSERT_TRUE(office::SubmitToQueue(pdf, qvtest::PrintService::kQueue, "job", error)) << error;
    // Counted only when done: the queue has nothing left to print.
    EXPECT_EQ(service.Printed(), std::vector<std::string>{"000001-job.pdf"});
}

TEST_F(QueueJobs, AJobTheServiceNoLongerListsIsNotCountedAsPrinted) {
    // The service forgets every job that ended: nothing says this one printed.
    qvtest::PrintService forgetful(false);
    ASSERT_TRUE(forgetful.Running()) << forgetful.Error();
    std::string error;
    EXPECT_FALSE(office::SubmitToQueue(pdf, qvtest::PrintService::kQueue, "job", error));
    EXPECT_EQ(
        error,
        sjis("プリンタ「") + qvtest::PrintService::kQueue +
            sjis("」の印刷ジョブ 1 は印刷サービスの一覧にありません。印刷されたかどうか分かりません。"));
}

TEST_F(QueueJobs, ACauseNamesThePrinterInJapanese) {
    const std::string queue = qvtest::PrintService::kQueue;
    const std::string printer = sjis("プリンタ「") + queue + sjis("」");
    const struct {
        const char* state;
        bool (qvtest::PrintService::*make)() const;
        std::string asked;  // "" is the default destination, named as the service names it
        bool submitOnly;    // the queue takes the job; what becomes of it is the cause
        std::string cause;
    } cases[] = {
        {"unknown", nullptr, "NO_SUCH_QUEUE", false,
         sjis("プリンタ「NO_SUCH_QUEUE」は印刷サービスに登録されていません。")},
        {"stopped", &qvtest::PrintService::StopQueue, queue, false, printer + sjis("は停止しています。")},
        {"stopped", &qvtest::PrintService::StopQueue, "", false, printer + sjis("は停止しています。")},
        {"refusing", &qvtest::PrintService::RefuseJobs, queue, false,
         printer + sjis("は印刷ジョブを受け付けていません。")},
        {"refusing", &qvtest::PrintService::RefuseJobs, "", false,
         printer + sjis("は印刷ジョブを受け付けていません。")},
        {"holding", &qvtest::PrintService::HoldNewJobs, queue, true,
         printer + sjis("の印刷ジョブ 1 は印刷サービスで保留されています。")},
    };
    for (const auto& c : cases) {
        qvtest::PrintService service;
        ASSERT_TRUE(service.Running()) << service.Error();
        if (c.make) {
            ASSERT_TRUE((service.*c.make)()) << c.state;
        }
        std::string error;
        if (!c.submitOnly) {
            EXPECT_FALSE(office::QueueReady(c.asked, error)) << c.state;
            EXPECT_EQ(error, c.cause) << c.state << " " << c.asked;
            error.clear();
        }
        EXPECT_FALSE(office::SubmitToQueue(pdf, c.asked, "job", error)) << c.state;
        EXPECT_EQ(error, c.cause) << c.state << " " << c.asked;
        EXPECT_TRUE(service.Printed().empty()) << c.state;
    }
}

TEST_F(QueueJobs, WithoutThePrintServiceTheMessageSaysItCannotBeReached) {
    const std::string socket = dir.file("cups.sock");
    qvtest::ScopedEnv server("CUPS_SERVER", socket);
    cupsSetServer(nullptr);
    const std::string expected = sjis("印刷サービス（") + socket + sjis("）に接続できません。");
    for (const std::string queue : {"", "QVTEST_PDF"}) {
        std::string error;
        EXPECT_FALSE(office::QueueReady(queue, error)) << queue;
        EXPECT_EQ(error, expected) << queue;
        error.clear();
        EXPECT_FALSE(office::SubmitToQueue(pdf, queue, "job", error)) << queue;
        EXPECT_EQ(error, expected) << queue;
    }
}
