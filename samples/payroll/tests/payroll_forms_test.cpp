// The sample's screen and print-form definitions: each one loads through the
// definition reader, its query interface lists every item, and its record
// is the copy library of the same name as kcobolc lays it out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "formdef/reader/qvscreenread.h"
#include "outside/kcobolc/sai_file.h"
#include "platform/process/process.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "samples/payroll/forms/FormDefinitionWriter.h"
#include "samples/payroll/tests/payroll_sources.h"

using namespace payroll_forms;
using platform::text::sjis;

namespace {

// Runs the payroll forms through a set of parameterised tests that hold three views of a form
// against each other: the built definition file, the text description it comes from, and the copy
// library as kcobolc compiles it. A test loads the file into a Loaded, whose buffers the query
// calls read through a tagFRMDPB; those calls hand out items, keys or groups one at a time and
// carry their position from call to call. RecordOf and LaidOutByKcobolc reduce both record layouts
// to lists of Place, so they compare directly. The closing tests cover one screen's repeated row,
// refused descriptions and refused outputs.
struct FormCase {
    const char* name;
    const char* file;
    // The same lengths stand in payroll_sources_test.cpp, which works them out from the copy text,
    // so a change of layout has to be made in both tables.
    int length;  // of the record, control areas included
    bool print;
};

// The name finds the description and the copy library and also becomes the suffix of the test's
// name, so it may hold only what GoogleTest accepts there: letters, digits and underscores.
const FormCase kForms[] = {
    {"SALFMT00", "SALFMT00.smd", 104, false}, {"SALFMT10", "SALFMT10.smd", 248, false},
    {"SALFMT20", "SALFMT20.smd", 117, false}, {"SALFMT21", "SALFMT21.smd", 257, false},
    {"SALFMT30", "SALFMT30.smd", 713, false}, {"SALFMT40", "SALFMT40.pmd", 212, true},
};

// The built definitions come from a folder the build passes in as a macro, while the descriptions
// are read from the source tree.
std::string FormsDir() {
    return PAYROLL_FORMS_DIR;
}

std::string DescriptionPath(const std::string& name) {
    return payroll_test::PayrollDir() + "/forms/" + name + ".txt";
}

FormDescription Described(const std::string& name) {
    return FormDescription::Parse(qvtest::ReadFile(DescriptionPath(name)));
}

uint16_t W(const uint8_t* p) {
    // Copying the bytes works at odd addresses too, where reading through a uint16_t pointer would
    // not be allowed. The value has the byte order of the machine that runs the test.
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// A definition read as the screen documents read it: quiet, shared read,
// Shift-JIS, section positions in the header.
struct Loaded {
    // mem keeps raw pointers to these two arrays and in keeps one to the text of path, so a Loaded
    // must not be copied or moved: the copy would still point into the first object, and the
    // destructor would release for both.
    tagMEDSECT sects[FCR_SECT_ENTRIES] = {};
    tagMEDBLOCK blocks[FCR_BLOCK_ENTRIES] = {};
    tagMEMORYPB mem = {};
    tagMSGPB msg = {};
    tagINMEDPB in = {};
    std::string path;
    int rc = 0;

    // GoogleTest's fatal assertions cannot be used in a constructor, so the result is only kept in
    // rc. A test has to check that rc is not negative before it uses Header() or At().
    explicit Loaded(const std::string& file) : path(file) {
        mem.sections = sects;
        mem.blocks = blocks;
        mem.buildTables = 1;
        mem.addressMode = 1;
        mem.releaseMode = 2;
        msg.quiet = 1;
        in.name = path.data();
        in.halfSubst = "?";
        in.fullSubst = "\x81\x48";
        in.targetCode = 4;
        in.openMode = 1;
        in.rawSection25 = 1;
        in.rawSection26 = 1;
        rc = fcrmain(&in, &mem, &msg, 1);
    }
    // Runs whatever rc says, so a load that stopped part-way goes through the release as well.
    ~Loaded() { fcmfree(&mem, &msg, 2); }
    // The arrays start zeroed, so this is null until the reader has filled that entry; At() adds
    // to it without looking.
    uint8_t* Header() { return sects[FCR_READ_SECTS].address; }
    // A position counted from the start of the definition.
    const uint8_t* At(uint32_t position) { return Header() + position; }
};

// The name table's 16-byte text without its full-width blanks.
std::string NameText(const char* buffer) {
    // The copy ends at the first NUL. The loop then drops two bytes at a time, the size of a
    // full-width blank in Shift-JIS: a 5-character name in 16 bytes loses three blanks and keeps
    // 10 bytes, and a name of blanks alone becomes empty.
    std::string s(buffer);
    while (s.size() >= 2 && s.compare(s.size() - 2, 2, sjis("　")) == 0) s.resize(s.size() - 2);
    return s;
}

// One elementary item of the record: its place and what it is.
struct Place {
    uint32_t offset = 0, length = 0;
    std::string name;  // empty for a control area
    int kind = -1;     // record-table type: 0 alphanumeric, 1 numeric, 2 national; -1 control area
    // Compares all four members, so one comparison of two lists checks place, length, name and
    // kind together.
    bool operator==(const Place&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Place& p) {
    // GoogleTest prints a Place this way when a comparison fails. The name is Shift-JIS and is
    // converted so that the failure can be read.
    return o << "{" << p.offset << "," << p.length << "," << platform::text::ToUtf8(p.name) << "," << p.kind
             << "}";
}

// The record as the definition's record table lays it out: each field after
// its own control area of 5 bytes, a repeated row as its first occurrence.
struct DefinitionRecord {
    std::vector<Place> places;
    // Keyed by the item's key without trailing blanks; the offset is that of the data, past the
    // control area.
    std::map<std::string, uint32_t> offsetOfKey;
    uint32_t length = 0;
    // Both stay 0 for a form without a repeated row. The row length counts the control areas
    // inside the row.
    uint32_t rows = 0, rowLength = 0;
};

// Walks the record table and adds the lengths up itself, so the offsets are worked out here and
// not taken from the definition. The running offset at points to the next free byte of the record.
DefinitionRecord RecordOf(Loaded& d) {
    DefinitionRecord r;
    tagFRMDITM itm{};
    tagFRMDPB pb{d.Header(), nullptr, &itm, nullptr, nullptr};
    char name[260];
    uint32_t at = 0, rowStart = 0, rowLeft = 0;
    int rc;
    while ((rc = frmditm(1, &pb, name, 1)) > 0) {
        std::string key(itm.name, 6);
        // For a key of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole
        // key is erased.
        key.erase(key.find_last_not_of(' ') + 1);
        if (itm.flag1 == 16) {  // a repeated row
            EXPECT_EQ(itm.partition, 1);
            EXPECT_EQ(itm.flag2 & 0x02, 0x02);
            // For a row entry width holds the number of rows and order the bytes of one row, 15
            // and 41 on SALFMT30. The entry takes no room of its own; the fields of the row follow
            // it, so at stays put.
            r.rows = itm.width;
            r.rowLength = itm.order;
            rowStart = at;
            rowLeft = itm.order;
            continue;
        }
        EXPECT_EQ(itm.flag2 & 0x40, 0x40) << key;
        // Fields inside a row are marked 2, fields outside it 1; rowLeft is above zero exactly
        // while the walk is inside the row.
        EXPECT_EQ(itm.partition, rowLeft ? 2 : 1) << key;
        r.places.push_back({at, 5, "", -1});
        r.places.push_back({at + 5, itm.order, NameText(name), itm.flag1});
        r.offsetOfKey[key] = at + 5;
        // On the print form the first field is 4 bytes long: its data stands at 5, at moves to 9,
        // and the next field's data stands at 14.
        at += 5 + itm.order;
        if (rowLeft) {
            // Counts the row's bytes down and stops at 0, since the unsigned subtraction would
            // otherwise wrap and the row would never end.
            rowLeft = rowLeft > 5u + itm.order ? rowLeft - 5 - itm.order : 0;
            // The fields were walked once but the record holds all the rows. On SALFMT30 the row
            // starts at 23, so at jumps to 23 + 15 * 41 = 638.
            if (!rowLeft) at = rowStart + r.rows * r.rowLength;
        }
    }
    // The loop ends on any value of 0 or below, but only -1 is the end of the list. Without this
    // check an error would pass for a shorter record.
    EXPECT_EQ(rc, -1);
    r.length = at;
    return r;
}

// The copy library as kcobolc lays it out: the elementary items of its
// record, an OCCURS group as its first occurrence.
struct CopyRecord {
    std::vector<Place> places;
    uint32_t length = 0;
    uint32_t rows = 0, rowLength = 0;
};

// Compiles a minimal program that does nothing but copy the library, then reads the item data
// kcobolc writes beside it. The checks are the non-fatal kind because the fatal ones need a
// function that returns void. The folder goes away on return, so everything needed is taken into
// the result first.
CopyRecord LaidOutByKcobolc(const std::string& library) {
    CopyRecord r;
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.file("LAYOUT.cob"),
                      "       IDENTIFICATION DIVISION.\r\n"
                      "       PROGRAM-ID. LAYOUT.\r\n"
                      "       DATA DIVISION.\r\n"
                      "       WORKING-STORAGE SECTION.\r\n"
                      "       COPY " +
                          library +
                          ".\r\n"
                          "       PROCEDURE DIVISION.\r\n"
                          "           STOP RUN.\r\n");
    // SAI=Yes asks for the LAYOUT.sai read below; the other two settings let a bare COPY SALFMT00
    // find SALFMT00.cbl in the payroll copy folder.
    qvtest::WriteFile(dir.file("layout.cbi"),
                      "SAI=Yes\nLIB=\"" + payroll_test::PayrollDir() + "/copy\"\nCOB_LIB_SUFFIX=cbl\n");
    auto run = platform::process::Run({KCOBOLC_BIN, "-i", dir.file("layout.cbi"), dir.file("LAYOUT.cob")});
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    outside::kcobolc::SaiData sai;
    std::string error;
    EXPECT_TRUE(outside::kcobolc::SaiFileIO::Read(dir.file("LAYOUT.sai"), sai, error)) << error;
    using outside::kcobolc::DataType;
    std::set<int32_t> groups;
    for (size_t i = 0; i < sai.items.size(); ++i) {
        const auto& it = sai.items[i];
        // An item without a parent is the record itself, which gives the total length and no
        // place.
        if (it.parent < 0) {
            r.length = it.length;
            continue;
        }
        if (it.dataType == uint8_t(DataType::Group)) {
            groups.insert(int32_t(i));
            r.rows = it.occursMax;
            r.rowLength = it.length;
            continue;
        }
        // Starts as a control area with no name and kind -1, just as RecordOf writes one, so that
        // a FILLER and a named control area compare equal.
        Place p{it.offset, it.length, "", -1};
        // A named control area ("...制御") is a control area all the same.
        bool control = it.filler || (it.length == 5 && it.name.size() > 4 &&
                                     it.name.compare(it.name.size() - 4, 4, sjis("制御")) == 0);
        // The suffix tested above is two double-byte characters, hence the 4 bytes, and something
        // must stand before it. Length 5 is needed as well, so a longer field with such a name
        // still counts as a field.
        if (!control) {
            p.name = it.name;
            const DataType type = static_cast<DataType>(it.dataType);
            // The record table has one numeric type, so the three numeric storage forms fold into
            // 1. What is neither numeric nor national becomes 0.
            p.kind = type == DataType::Numeric || type == DataType::Binary || type == DataType::Packed ? 1
                     : type == DataType::National                                                      ? 2
                                                                                                       : 0;
        }
        r.places.push_back(p);
    }
    // rows and rowLength hold a single group; a second one would overwrite the first unnoticed.
    EXPECT_LE(groups.size(), 1u);
    return r;
}

void PrintTo(const FormCase& f, std::ostream* o) {
    *o << f.name;
}

class PayrollForm : public testing::TestWithParam<FormCase> {
protected:
    std::string Path() const { return FormsDir() + "/" + GetParam().file; }
    // Built before the test body and destroyed after it, so it outlives the Loaded that a test
    // creates.
    qvtest::TempRegistry m_registry;
};

TEST_P(PayrollForm, LoadsAsADefinitionOfItsClass) {
    const FormCase& f = GetParam();
    Loaded d(Path());
    ASSERT_GE(d.rc, 0) << Path() << " " << d.msg.lastCode;
    uint8_t* h = d.Header();
    tagFRMDCST cst{};
    tagFRMDPB pb{h, &cst, nullptr, nullptr, nullptr};
    EXPECT_EQ(frmedchk(&pb), 1);
    char name[260];
    ASSERT_EQ(frmdcst(1, &pb, name), 1);
    FormDescription desc = Described(f.name);
    EXPECT_EQ(NameText(name), desc.Title());
    // The header opens with the form's name in 8 bytes, read by length and not as a terminated
    // string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(h), 8), f.name);
    EXPECT_EQ(cst.code, 4);
    EXPECT_EQ(cst.numbers[0], desc.Lines());
    EXPECT_EQ(cst.numbers[1], desc.Columns());
    // Print-form class; every item has a control area of its own, 5 bytes.
    EXPECT_EQ(h[28] & 0x80, f.print ? 0x80 : 0);
    EXPECT_EQ(h[28] & 0x0F, 0x0A);
    EXPECT_EQ(h[28] & 0x20, 0);
    if (f.print) {
        EXPECT_EQ(h[36] & 0xE0, 0x20);  // free form with groups
        EXPECT_EQ(h[60], 4);            // A4
        EXPECT_EQ(h[61], 1);            // landscape
    } else {
        // The "U" mark's input look and the "R" mark's error look.
        EXPECT_EQ(h[48] & 0x80, 0x80);
        EXPECT_EQ(h[49], 3);
        EXPECT_EQ(h[50] & 0xE0, 0xE0);
        EXPECT_EQ(h[51], 0x88);
    }
}

TEST_P(PayrollForm, QueryListsEveryItemWhereTheDescriptionPutsIt) {
    Loaded d(Path());
    ASSERT_GE(d.rc, 0) << d.msg.lastCode;
    FormDescription desc = Described(GetParam().name);
    // The pointers lead into desc, which must therefore live as long as the list. A repeated row
    // is replaced by its fields, because the query returns the fields and no entry for the row.
    std::vector<const FormItem*> items;
    for (const FormItem& it : desc.Items()) {
        if (it.type == FormItem::Repeat)
            for (const FormItem& f : it.fields) items.push_back(&f);
        else
            items.push_back(&it);
    }
    tagFRMDITM itm{};
    tagFRMDPB pb{d.Header(), nullptr, &itm, nullptr, nullptr};
    char name[260];
    size_t texts = 0;
    for (const FormItem* it : items) {
        // Level 2 returns texts and fields alike, in the order of the description, so the two
        // lists can be walked side by side.
        ASSERT_EQ(frmditm(2, &pb, name, 2), 1) << it->key;
        std::string key = it->key;
        key.resize(6, ' ');
        EXPECT_EQ(std::string(itm.name, 6), key);
        EXPECT_EQ(itm.line, it->line - 1) << key;
        EXPECT_EQ(itm.column, it->column - 1) << key;
        EXPECT_EQ(itm.w8, it->Width()) << key;
        bool text = it->type == FormItem::Text;
        // The upper four bits tell a text from an output or input field, the lower four the kind
        // of field.
        uint8_t group = itm.type & 0xF0, type = itm.type & 0x0F;
        if (text) {
            ++texts;
            EXPECT_EQ(group, 0x40) << key;
            EXPECT_EQ(itm.w10, it->text.size()) << key;
            EXPECT_EQ(NameText(name), "");
        } else {
            // Only an input field on a screen is 0x10; output fields, and every field of a print
            // form, are 0x20.
            EXPECT_EQ(group, GetParam().print || !it->input ? 0x20 : 0x10) << key;
            // These numbers are not those of Place::kind: alphanumeric is 2 here but 0 in the
            // record table.
            EXPECT_EQ(type, it->kind == FieldKind::Numeric ? 1 : it->kind == FieldKind::Alnum ? 2 : 3) << key;
            EXPECT_EQ(itm.w10, it->Bytes()) << key;
            EXPECT_EQ(NameText(name), it->name) << key;
        }
    }
    EXPECT_EQ(frmditm(2, &pb, name, 2), -1);
    // Without a text on the form the level 1 count below would equal the level 2 count and show
    // nothing.
    EXPECT_GT(texts, 0u);
    // Level 1 leaves out the texts.
    frreadinit(1, &pb, 2);
    // The walk above ran to the end of the list, so the position had to be set back before
    // counting again.
    size_t fields = 0;
    while (frmditm(1, &pb, name, 2) > 0) ++fields;
    EXPECT_EQ(fields, items.size() - texts);
}

// The texts stand in the text pool where their directory entries point, as
// the screen documents will look them up.
TEST_P(PayrollForm, TextsStandWhereTheirEntriesPoint) {
    Loaded d(Path());
    ASSERT_GE(d.rc, 0);
    FormDescription desc = Described(GetParam().name);
    uint8_t* h = d.Header();
    // Byte 164 of the header holds the four-byte value from which fcrsecptr finds the section.
    const uint8_t* s7 = fcrsecptr(h, *reinterpret_cast<const uint32_t*>(h + 164));
    ASSERT_NE(s7, nullptr);
    size_t i = 0;
    for (const FormItem& it : desc.Items()) {
        // A row has one entry for each of its fields and none for itself. A text after two single
        // items and a row of six fields is entry 8, at byte 64 of the section.
        size_t n = it.type == FormItem::Repeat ? it.fields.size() : 1;
        if (it.type == FormItem::Text) {
            const uint8_t* e7 = s7 + 8 * i;
            // In this word the top bit marks the entry as a text and the other 15 bits are the
            // position of its directory entry.
            EXPECT_EQ(W(e7 + 6) & 0x8000, 0x8000);
            const uint8_t* dir = d.At(W(e7 + 6) & 0x7FFF);
            // The directory entry holds the position of the text at byte 2 and its length in bytes
            // at byte 10. The text is cut by that length, not at a terminator.
            std::string stored(reinterpret_cast<const char*>(d.At(W(dir + 2))), W(dir + 10));
            EXPECT_EQ(stored, it.text);
            EXPECT_EQ(d.At(W(dir))[2] & 0xF0, 0x40);
        }
        i += n;
    }
}

TEST_P(PayrollForm, RecordIsTheCopyLibraryAsKcobolcLaysItOut) {
    const FormCase& f = GetParam();
    Loaded d(Path());
    ASSERT_GE(d.rc, 0);
    DefinitionRecord def = RecordOf(d);
    CopyRecord copy = LaidOutByKcobolc(f.name);
    EXPECT_EQ(def.length, uint32_t(f.length));
    EXPECT_EQ(copy.length, uint32_t(f.length));
    // Every field and its control area, none left out on either side.
    ASSERT_EQ(def.places.size(), copy.places.size());
    // Two empty lists would also be equal. Twelve places are six fields, each with its control
    // area.
    EXPECT_GE(def.places.size(), 12u);
    EXPECT_EQ(def.places, copy.places);
    EXPECT_EQ(def.rows, copy.rows);
    EXPECT_EQ(def.rowLength, copy.rowLength);
}

TEST_P(PayrollForm, ScreensTakeTheKeysTheProgramsTest) {
    Loaded d(Path());
    ASSERT_GE(d.rc, 0);
    tagFRMDATMN atmn{};
    tagFRMDPB pb{d.Header(), nullptr, nullptr, nullptr, &atmn};
    char name[260];
    std::map<std::string, uint8_t> keys;
    std::map<std::string, std::string> texts;
    while (frmdatmn(2, &pb, name) == 1) {
        std::string k(atmn.name, 4);
        keys[k] = atmn.code;
        texts[k] = NameText(name);
    }
    const std::string form = GetParam().name;
    // Stays empty for the print form, which must define no keys. The maps are compared whole, so a
    // surplus key fails just as a missing one does.
    std::map<std::string, uint8_t> want;
    if (form == "SALFMT00")
        want = {{"E000", 0x7D}};
    else if (!GetParam().print)
        want = {{"E000", 0x7D}, {"F002", 0xF2}, {"F003", 0xF3}};
    EXPECT_EQ(keys, want);
    for (const auto& [k, text] : texts) EXPECT_FALSE(text.empty()) << k;
    if (form == "SALFMT10") {
        EXPECT_EQ(texts["F003"], sjis("登録"));
    }
    if (form == "SALFMT21") {
        EXPECT_EQ(texts["F002"], sjis("戻る"));
    }
}

TEST_P(PayrollForm, ItemsBelongToTheirGroups) {
    Loaded d(Path());
    ASSERT_GE(d.rc, 0);
    FormDescription desc = Described(GetParam().name);
    tagFRMDGRP grp{};
    tagFRMDPB pb{d.Header(), nullptr, nullptr, &grp, nullptr};
    char name[260];
    std::map<std::string, std::vector<std::string>> members;
    std::vector<std::string> order;
    // With 1 as third argument the call moves to the next group, with 2 to the next item of that
    // group, so the inner loop has to run out before the outer one goes on.
    while (frmdgrp(1, &pb, 1, name, nullptr, 0, nullptr) == 1) {
        std::string g(grp.name, 6);
        order.push_back(g);
        EXPECT_FALSE(NameText(name).empty()) << g;
        if (GetParam().print) {
            // GRP001 starts a page at line 1; the others print on the next line.
            bool heading = g == "GRP001";
            EXPECT_EQ(grp.b3 & 0x01, heading ? 0 : 1) << g;
            EXPECT_EQ(grp.b4[0], heading ? 0 : 1) << g;
            EXPECT_EQ(grp.b4[2], 0) << g;
        }
        while (frmdgrp(1, &pb, 2, name, nullptr, 0, nullptr) == 1) {
            std::string m(grp.currentItem, 6);
            m.erase(m.find_last_not_of(' ') + 1);
            members[g].push_back(m);
        }
    }
    if (!GetParam().print) {
        // Every screen is one group, GRP001, with all its items.
        ASSERT_EQ(order, std::vector<std::string>{"GRP001"});
        size_t all = 0;
        for (const FormItem& it : desc.Items()) all += it.type == FormItem::Repeat ? it.fields.size() : 1;
        EXPECT_EQ(members["GRP001"].size(), all);
        return;
    }
    ASSERT_EQ(order, (std::vector<std::string>{"GRP001", "GRP002", "GRP003"}));
    // The print record's fields by offset and the group that prints them.
    const std::map<uint32_t, std::string> byOffset = {
        {5, "GRP001"},   {14, "GRP002"},  {24, "GRP002"},  {45, "GRP002"},  {58, "GRP002"},  {72, "GRP002"},
        {86, "GRP002"},  {100, "GRP002"}, {114, "GRP002"}, {124, "GRP003"}, {138, "GRP003"}, {152, "GRP003"},
        {162, "GRP003"}, {176, "GRP003"}, {189, "GRP002"}, {203, "GRP003"},
    };
    // The offsets in the table above are those of the data, past the control areas. Record order
    // does not follow the groups: 189 belongs to GRP002 between neighbours of GRP003.
    DefinitionRecord rec = RecordOf(d);
    // Group members that have no place in the record, such as texts, are passed over.
    std::map<uint32_t, std::string> got;
    for (const auto& [g, keys] : members)
        for (const std::string& k : keys)
            if (rec.offsetOfKey.count(k)) got[rec.offsetOfKey[k]] = g;
    EXPECT_EQ(got, byOffset);
    // The page heading also carries the texts of the heading lines.
    EXPECT_GT(members["GRP001"].size(), 1u);
}

TEST_P(PayrollForm, WritingBackGivesTheSameFile) {
    Loaded d(Path());
    ASSERT_GE(d.rc, 0);
    qvtest::TempDir dir;
    std::string out = dir.file(GetParam().file);
    // Takes over the settings of the load, so only the name, the codes and what the load left
    // behind need changing.
    tagINMEDPB o = d.in;
    o.name = out.data();
    o.sourceCode = 4;
    o.sourceFamily = 2;
    o.targetCode = 4;
    o.targetFamily = 2;
    o.readMode = 0;
    o.handle = 0;
    d.mem.writerMode = 0;
    d.mem.buildTables = 1;
    ASSERT_GE(fcwmain(&o, &d.mem, &d.msg, 1), 0) << d.msg.lastCode;
    // Compared inside EXPECT_TRUE so that a difference does not print two binary files.
    EXPECT_TRUE(qvtest::ReadFile(out) == qvtest::ReadFile(Path()));
}

TEST_P(PayrollForm, DescriptionGivesTheBuiltFile) {
    qvtest::TempDir dir;
    std::string out = dir.file(GetParam().file);
    // Also fails when a description was changed and the definition was not built again.
    FormDefinitionWriter::Write(Described(GetParam().name), out);
    EXPECT_TRUE(qvtest::ReadFile(out) == qvtest::ReadFile(Path()));
    // Only the definition is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The form name ends the test's name, so a filter on SALFMT30 runs the tests of that form alone.
INSTANTIATE_TEST_SUITE_P(Forms, PayrollForm, testing::ValuesIn(kForms),
                         [](const testing::TestParamInfo<FormCase>& i) { return std::string(i.param.name); });

TEST(PayrollFormRows, OvertimeScreenRepeatsItsRowDownFifteenLines) {
    qvtest::TempRegistry registry;
    Loaded d(FormsDir() + "/SALFMT30.smd");
    ASSERT_GE(d.rc, 0);
    DefinitionRecord rec = RecordOf(d);
    EXPECT_EQ(rec.rows, 15u);
    EXPECT_EQ(rec.rowLength, 41u);
    // Row n starts at 23 + 41 (n - 1); its hours sit 36 bytes into the row.
    EXPECT_EQ(rec.offsetOfKey["EMPNO"], 23u + 5);
    EXPECT_EQ(rec.offsetOfKey["OVTHRS"], 23u + 36);
    // The rows end at 23 + 15 * 41 = 638, and the control area of 5 bytes puts the data at 643.
    EXPECT_EQ(rec.offsetOfKey["MSGID"], 643u);
    FormDescription desc = Described("SALFMT30");
    const FormItem* row = nullptr;
    for (const FormItem& it : desc.Items())
        if (it.type == FormItem::Repeat) row = &it;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->fields.front().line + (row->count - 1) * row->step, 18);
}

TEST(PayrollFormDescription, RefusesWhatCannotBeAForm) {
    // A valid beginning on its own, so a case that adds to it is refused for what it adds.
    const std::string head = "form T screen\ntitle \"画面\"\nsize 24 80\ngroup GRP001 \"全体\"\n";
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"title \"画面\"\n", "starts with \"form\""},
        {"form T screen\ntitle \"給与システムの画面\"\n", "not up to 8 full-width"},
        {"form T screen\ntitle \"Menu\"\n", "not up to 8 full-width"},
        {head + "field 名前 NAME alnum 5 input 1 78\n", "outside the form"},
        {head + "text 2 10 \"ABCDE\"\nfield 名前 NAME alnum 5 input 2 12\n", "overlaps"},
        {head + "field 名前 NAME alnum 5 input 1 1\nfield 名前 NAME alnum 5 input 2 1\n", "used twice"},
        {head + "repeat 行 ROWS 15 down 1\nfield 名前 NAME alnum 5 input 11 1\nend\n", "row 15"},
        {head + "repeat 行 ROWS 3 down 1\nfield 名前 NAME alnum 5 input 10 1\n", "no \"end\""},
        {head + "text 3 3 \"\xF0\x9F\x98\x80\"\n", "outside CP932"},
        {head + "field 名前 NAME numeric 5 output 1 1 right\n", "does not apply"},
        {head + "key E000 0x40 \"実行\"\n", "not one a screen may define"},
        {head + "frame 1\n", "unknown directive"},
        {"form T print\ntitle \"帳票\"\nsize 40 80\npaper A4 portrait\ngroup GRP001 \"見出し\" position 1\n"
         "field 名前 NAME alnum 5 input 1 1\n",
         "no input fields"},
        {"form T screen\ntitle \"画面\"\nsize 24 80\nfield 名前 NAME alnum 5 input 1 1\n",
         "before its group"},
        {head + "field とても長い日本語の名前 NAME alnum 5 input 1 1\n", "bad field name"},
    };
    for (const Case& c : cases) {
        try {
            // Any other exception type is not caught here and fails the test.
            FormDescription::Parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DescriptionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what() << "\n" << c.text;
        }
    }
}

// An output the definition writer cannot use is refused with what is wrong
// in words, and what the name points to is left as it was.
TEST(PayrollFormWriter, AnOutputItCannotWriteIsRefusedInWords) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.file("victim"), "kept");
    std::filesystem::create_symlink(dir.file("victim"), dir.file("link.smd"));
    std::filesystem::create_directory(dir.file("folder.smd"));
    qvtest::WriteFile(dir.file("held.smd"), "held");
    // Another program holds the definition it would replace.
    const int holder = ::open(dir.file("held.smd").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // A flock lock belongs to one opening of the file, so the writer's own opening meets it as it
    // would another program's, although both are in this process.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const struct {
        std::string output;
        std::string why;
    } cases[] = {
        {dir.file("link.smd"), "is a symbolic link, not a regular file"},
        {dir.file("folder.smd"), "is a folder, not a file"},
        {dir.file("held.smd"), "the output is in use by another program"},
    };
    // A good form, so a refusal can only come from the output.
    const FormDescription form = Described("SALFMT00");
    for (const auto& c : cases) {
        try {
            FormDefinitionWriter::Write(form, c.output);
            ADD_FAILURE() << "written: " << c.output;
        } catch (const DescriptionError& e) {
            // The whole message is compared: form name, output path, then the reason.
            EXPECT_EQ(std::string(e.what()), "SALFMT00: " + c.output + ": cannot write: " + c.why);
        }
    }
    ::close(holder);
    EXPECT_EQ(qvtest::ReadFile(dir.file("victim")), "kept");
    EXPECT_EQ(qvtest::ReadFile(dir.file("held.smd")), "held");
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("folder.smd")));
}

}  // namespace
