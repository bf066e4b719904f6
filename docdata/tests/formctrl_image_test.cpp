// Layout pictures through the form print library and its runtime: the calls
// the runtime's journal shows for screens, print forms and form-design-
// product forms, the environment files, the sample data record, the numbered
// pictures (opened by LibreOffice), and that nothing is left behind on any
// way out.
#include <filesystem>
#include <fstream>

#include "docdata/tests/formctrl_support.h"
#include "foundation/common/QVXRegFunc.h"
#include "outside/kcprint/include/kcprint.h"
#include "outside/kcprint/include/kcprint_journal.h"

// The steps of CreateImage, for the tests.
class CQVXFormCtrlPeer {
public:
    static int CreateEnvFile(CQVXFormCtrl& c, std::string& path, int formClass) {
        return c.CreateEnvFile(path, formClass);
    }
    static std::string PictureFolder(const CQVXFormCtrl& c) { return c.m_strPictureFolder; }
    static void DropPictureFolder(CQVXFormCtrl& c) {
        std::error_code ec;
        std::filesystem::remove_all(c.m_strPictureFolder, ec);
        c.m_strPictureFolder.clear();
    }
    // The sample data record, or false when it cannot be built.
    static bool Record(CQVXFormCtrl& c, int prefixMode, std::string* bytes) {
        tagITEMGRPNM* groups = nullptr;
        tagRECINFO* tree = nullptr;
        tagMEDIAINFO* media = nullptr;
        std::vector<uint8_t> buffer(1, 0);
        int size = 0;
        c.CreateRecInfo(&groups, &tree, &media, c.GetDefClass());
        bool ok = c.CreateRecInfoOut(tree, prefixMode, &size, &buffer) == 1;
        CQVXFormCtrl::FreeRECINFO(tree);
        CQVXFormCtrl::FreeITEMGRPNM(groups);
        CQVXFormCtrl::FreeMEDIAINFO(media);
        bytes->assign(reinterpret_cast<const char*>(buffer.data()), size_t(size));
        return ok;
    }
    static std::vector<tagITEMGRPNM> Groups(CQVXFormCtrl& c) {
        tagITEMGRPNM* groups = nullptr;
        tagRECINFO* tree = nullptr;
        tagMEDIAINFO* media = nullptr;
        c.CreateRecInfo(&groups, &tree, &media, c.GetDefClass());
        std::vector<tagITEMGRPNM> out;
        for (tagITEMGRPNM* g = groups; g; g = g->next) out.push_back(*g);
        CQVXFormCtrl::FreeRECINFO(tree);
        CQVXFormCtrl::FreeITEMGRPNM(groups);
        CQVXFormCtrl::FreeMEDIAINFO(media);
        return out;
    }
};

namespace {

namespace fs = std::filesystem;
using formctrltest::J;
using namespace formcompose;
using outside::kcprint::JournalEntry;

const char* const kFont = "Noto Sans CJK JP";

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::exists(folder, ec)) return names;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec)) names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Pictures : public ::testing::Test {
protected:
    void SetUp() override {
        formctrltest::UseReaderIn(qvtest::BuildLibDir());
        ASSERT_TRUE(SetRegStrData(REGKEY_TOLP, "VersionLevel", "V20"));
        fs::create_directories(m_work);
        fs::create_directories(m_defs);
        ASSERT_EQ(m_ctrl.CreateDll(), 1);
        SetOptions();
    }
    void TearDown() override { m_ctrl.FreeFormConvert(); }

    void SetOptions(tagQVXLAYOPTION option = {}) {
        if (option.imageFolder.empty()) option.imageFolder = m_pictures;
        if (option.imageFontName.empty()) option.imageFontName = kFont;
        if (option.workFolder.empty()) option.workFolder = m_work;
        m_ctrl.SetLayOption(&option);
        m_ctrl.SetMetaFileFolder(m_pictures);
    }
    int Load(const Screen& s, const std::string& name, const std::string& ext = ".pmd") {
        m_ctrl.FreeFormConvert();
        std::string path = m_defs + "/" + name + ext;
        Write(path, s);
        return m_ctrl.FormConvert(path, "");
    }
    // The journal since the last call, emptied.
    std::vector<JournalEntry> Journal() {
        auto entries = outside::kcprint::ReadJournal(m_journalPath);
        fs::remove(m_journalPath);
        return entries;
    }
    static std::vector<std::string> Calls(const std::vector<JournalEntry>& entries) {
        std::vector<std::string> calls;
        for (const JournalEntry& e : entries) {
            std::string c = e.call;
            if (e.Has("name") && e.call == "ps_write") c += " " + e.Get("name");
            if (e.call == "ps_write_partition")
                c += " " + e.Get("group") + " flag=" + e.Get("flag") + " line=" + e.Get("line");
            if (e.call == "ps_open") c += " mode=" + e.Get("mode");
            calls.push_back(c);
        }
        return calls;
    }
    // The calls of a job between its size and its end.
    static std::vector<std::string> Writes(const std::vector<std::string>& calls) {
        std::vector<std::string> w;
        for (const std::string& c : calls)
            if (c.rfind("ps_write", 0) == 0) w.push_back(c);
        return w;
    }

    qvtest::TempRegistry m_registry;
    qvtest::TempDir m_dir;
    std::string m_work = m_dir.file("work");
    std::string m_defs = m_dir.file("defs");
    std::string m_pictures = m_dir.file("pictures");
    std::string m_journalPath = m_dir.file("journal.txt");
    qvtest::ScopedEnv m_journal{KCPRINT_JOURNAL_ENV, m_journalPath};
    CQVXFormCtrl m_ctrl;
};

// A screen without item groups: "@ALLF" twice, then one record per image
// field with its flag; display mode; a second call gives a new picture.
TEST_F(Pictures, ScreenWithoutGroupsWritesTheWholeFormAndItsImages) {
    ASSERT_EQ(Load(Sample(1, 0x00, false), "SCREEN1", ".smd"), 1);
    std::string first;
    ASSERT_EQ(m_ctrl.CreateImage(first), 1);
    auto journal = Journal();
    EXPECT_EQ(Calls(journal),
              (std::vector<std::string>{"ps_open mode=1", "ps_set_formatsize", "ps_write @ALLF",
                                        "ps_get_return_code", "ps_write @ALLF", "ps_get_return_code",
                                        "ps_write PIC001", "ps_get_return_code", "ps_close"}));
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal[0].Get("env.WDFONTNAME"), kFont);
    EXPECT_FALSE(journal[0].Has("env.PRTFONT"));
    EXPECT_FALSE(journal[0].Has("env.OVLPDIR"));
    EXPECT_EQ(journal[1].Get("name"), "SCREEN1");
    EXPECT_EQ(journal.back().Get("result"), "0");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(fs::path(first).parent_path(), fs::path(m_pictures));
    EXPECT_EQ(fs::path(first).filename().string().substr(0, 3), "DSP");
    EXPECT_EQ(qvtest::ReadFile(first).substr(40, 4), " EMF");
    EXPECT_TRUE(FilesIn(m_work).empty());

    std::string second;
    ASSERT_EQ(m_ctrl.CreateImage(second), 1);
    EXPECT_NE(second, first);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
    EXPECT_TRUE(FilesIn(m_work).empty());
}

// A print form with groups of type 2: one partition write per group in
// table order, each with the flag and line of its kind; a name of two other
// letters keeps kind 0xFF and writes no partition.
TEST_F(Pictures, PrintFormWithReportGroupsWritesOnePartitionPerGroup) {
    Screen s = PrintSample(1, 0xA0, false);
    s.groups[4].name = "RF0001";
    Group other;
    other.name = "XX0001";
    other.attr = {{3, 0x01}, {4, 0x05}, {5, 0x06}};
    s.groups.push_back(other);
    ASSERT_EQ(Load(s, "PRINT1"), 1);

    std::vector<tagITEMGRPNM> groups = CQVXFormCtrlPeer::Groups(m_ctrl);
    ASSERT_EQ(groups.size(), 6u);
    EXPECT_EQ(groups[4].groupKind, 5);
    EXPECT_EQ(std::string(groups[4].groupComment).substr(0, 10), J("ページ合計"));
    EXPECT_EQ(groups[5].groupKind, 0xFF);
    EXPECT_EQ(groups[5].lineFlag, 1);
    EXPECT_EQ(groups[5].groupLine, 0xFFFF);
    EXPECT_EQ(groups[5].lineNumber, 0xFFFF);
    EXPECT_EQ(groups[5].lineMode, 0xFF);
    Journal();

    std::string picture;
    ASSERT_EQ(m_ctrl.CreateImage(picture), 1);
    auto journal = Journal();
    EXPECT_EQ(Calls(journal),
              (std::vector<std::string>{"ps_open mode=2", "ps_set_formatsize",
                                        "ps_write_partition PH0001 flag=0 line=0", "ps_get_return_code",
                                        "ps_write_partition CH0001 flag=0 line=2", "ps_get_return_code",
                                        "ps_write_partition DE0001 flag=0 line=1", "ps_get_return_code",
                                        "ps_write_partition CF0001 flag=0 line=41", "ps_get_return_code",
                                        "ps_write_partition RF0001 flag=0 line=0", "ps_get_return_code",
                                        "ps_get_return_code", "ps_close"}));
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal[0].Get("env.FONTFACE"), kFont);
    EXPECT_EQ(journal[0].Get("env.PRTFONT"), "FAC");
    EXPECT_EQ(journal[0].Get("env.OVLPSUF"), "OVD");
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(fs::path(picture).filename().string().substr(0, 3), "FRM");
    EXPECT_TRUE(FilesIn(m_work).empty());
}

// Groups of type 1 (free partition form): plain groups, placed at their
// line when they have the line flag, else after their line feeds.
TEST_F(Pictures, FreePartitionGroupsAreWrittenWithTheirLines) {
    ASSERT_EQ(Load(PrintSample(1, 0x20, true), "PRINT2"), 1);
    std::string picture;
    ASSERT_EQ(m_ctrl.CreateImage(picture), 1);
    EXPECT_EQ(Writes(Calls(Journal())),
              (std::vector<std::string>{
                  "ps_write_partition GRP001 flag=1 line=0", "ps_write_partition GRP002 flag=0 line=2",
                  "ps_write_partition GRP003 flag=0 line=1", "ps_write_partition GRP004 flag=1 line=2",
                  "ps_write_partition GRP005 flag=1 line=0"}));
    EXPECT_FALSE(picture.empty());
}

// Form-design-product forms: the control record of the layout kind twice,
// one partition per group of a summary table, nothing for kind 2, which
// still gives the picture the runtime leaves.
TEST_F(Pictures, FormDesignProductFormsWriteByLayoutKind) {
    struct Case {
        uint8_t kind;
        std::vector<std::string> writes;
    };
    const std::vector<Case> cases = {
        {1, {"ps_write PAGE", "ps_write PAGE"}},
        {3, {"ps_write COLUMN", "ps_write COLUMN"}},
        {4, {"ps_write TAC", "ps_write TAC"}},
        {5,
         {"ps_write_partition PH0001 flag=0 line=0", "ps_write_partition CH0001 flag=0 line=2",
          "ps_write_partition DE0001 flag=0 line=0", "ps_write_partition CF0001 flag=1 line=0",
          "ps_write_partition PF0001 flag=0 line=0"}},
        {2, {}},
        {0,
         {"ps_write_partition HEAD01 flag=1 line=0", "ps_write_partition BODY01 flag=1 line=2",
          "ps_write_partition FOOT01 flag=1 line=0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        ASSERT_EQ(Load(QuilletsSample(c.kind, 0x10), "QLT" + std::to_string(c.kind)), 1);
        std::string picture;
        ASSERT_EQ(m_ctrl.CreateImage(picture), 1);
        std::vector<std::string> calls = Calls(Journal());
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls.front(), "ps_open mode=2");
        EXPECT_EQ(calls[1], "ps_set_formatsize");
        EXPECT_EQ(calls.back(), "ps_close");
        EXPECT_EQ(Writes(calls), c.writes);
        EXPECT_FALSE(picture.empty());
        EXPECT_EQ(fs::path(picture).filename().string().substr(0, 3), "FRM");
        EXPECT_TRUE(FilesIn(m_work).empty());
    }
}

// Every kind of picture is an EMF that LibreOffice opens.
TEST_F(Pictures, PicturesOpenInLibreOffice) {
    std::vector<std::string> pictures;
    auto render = [&](const Screen& s, const std::string& name, const std::string& ext) {
        ASSERT_EQ(Load(s, name, ext), 1);
        std::string picture;
        ASSERT_EQ(m_ctrl.CreateImage(picture), 1);
        ASSERT_FALSE(picture.empty());
        pictures.push_back(picture);
    };
    render(Sample(1, 0x00, false), "SCREEN1", ".smd");
    render(PrintSample(1, 0xA0, false), "PRINT1", ".pmd");
    for (uint8_t kind : {1, 3, 4, 5, 2})
        render(QuilletsSample(kind, 0x10), "QLT" + std::to_string(kind), ".pmd");
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice is not installed";
    qvtest::TempDir lo;
    std::string cmd = "soffice '-env:UserInstallation=file://" + lo.file("profile") +
                      "' --headless --norestore --convert-to png --outdir '" + lo.str() + "'";
    for (const std::string& p : pictures) cmd += " '" + p + "'";
    cmd += " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const std::string& p : pictures) {
        std::string png = lo.file(fs::path(p).stem().string() + ".png");
        ASSERT_TRUE(fs::exists(png)) << p;
        EXPECT_EQ(qvtest::ReadFile(png).substr(1, 3), "PNG") << p;
    }
}

// The environment file of each class, CR LF lines, against golden text
// with the folders of the test replaced by names.
TEST_F(Pictures, EnvironmentFilesMatchGoldenText) {
    struct Case {
        std::string name;
        Screen screen;
        std::string ext;
        tagQVXLAYOPTION option;
    };
    tagQVXLAYOPTION media;
    media.mediaFolder = m_dir.file("media") + "/";
    media.mediaFileName = "LOGO.BMP";
    media.editPattern = 0;
    media.overlayFolders = m_dir.file("ovl1") + ";" + m_dir.file("ovl2");
    media.overlayExtension = "OVL";
    Screen noOverlay = QuilletsSample(1, 0x10);
    noOverlay.overlay->Byte(1, 0x41);
    Screen noOverlayRecord = QuilletsSample(1, 0x10);
    noOverlayRecord.overlay.reset();
    const std::vector<Case> cases = {
        {"screen", Sample(1, 0x00, false), ".smd", {}},
        {"screen_media", Sample(1, 0x00, false), ".smd", media},
        {"print", PrintSample(1, 0x00, false), ".pmd", {}},
        {"print_options", PrintSample(1, 0x00, false), ".pmd", media},
        {"print_no_suffix", PrintSample(1, 0x00, false), "", {}},
        {"quillets", QuilletsSample(1, 0x10), ".pmd", {}},
        {"quillets_overlay_kind", noOverlay, ".pmd", {}},
        {"quillets_no_overlay", noOverlayRecord, ".pmd", {}},
    };
    bool update = std::getenv("QV_UPDATE_GOLDEN") != nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetOptions(c.option);
        ASSERT_EQ(Load(c.screen, "DEF", c.ext), 1);
        std::string path;
        ASSERT_EQ(CQVXFormCtrlPeer::CreateEnvFile(m_ctrl, path, m_ctrl.GetDefClass()), 1);
        EXPECT_EQ(path, m_work + (m_ctrl.GetDefClass() == 1 ? "/dsptemp.env" : "/prttemp.env"));
        std::string text = qvtest::ReadFile(path);
        auto replace = [&](const std::string& from, const std::string& to) {
            for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
        };
        // The runtime's picture goes to a fresh folder of its own in the work folder.
        std::string folder = CQVXFormCtrlPeer::PictureFolder(m_ctrl);
        EXPECT_EQ(fs::path(folder).parent_path(), fs::path(m_work));
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_TRUE(FilesIn(folder).empty());
        replace(folder, "$PICTURES");
        replace(qvtest::BuildLibDir() + "/", "$PRODUCT/");
        replace(m_dir.str(), "$TEST");
        CQVXFormCtrlPeer::DropPictureFolder(m_ctrl);
        fs::remove(path);
        std::string golden = qvtest::SourceDir() + "/docdata/tests/formctrl_golden/" + c.name + ".env";
        if (update) {
            qvtest::WriteFile(golden, text);
            continue;
        }
        EXPECT_EQ(text, qvtest::ReadFile(golden));
    }
}

// A value that holds a quote or a line end is not written: the call fails
// and leaves nothing.
TEST_F(Pictures, EnvironmentValuesThatWouldBreakTheirLineFail) {
    struct Case {
        const char* what;
        tagQVXLAYOPTION option;
    };
    std::vector<Case> cases(4);
    cases[0] = {"font quote", {}};
    cases[0].option.imageFontName = "Font\"X";
    cases[1] = {"overlay line feed", {}};
    cases[1].option.overlayFolders = m_dir.file("ovl") + "\nMETAFILE \"/\"";
    cases[2] = {"media carriage return", {}};
    cases[2].option.mediaFolder = m_dir.file("me\rdia");
    cases[2].option.mediaFileName = "X.BMP";
    cases[3] = {"overlay suffix quote", {}};
    cases[3].option.overlayExtension = "O\"V";
    ASSERT_EQ(Load(PrintSample(1, 0x00, false), "PRINT1"), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetOptions(c.option);
        std::string picture = "old";
        EXPECT_EQ(m_ctrl.CreateImage(picture), 0);
        EXPECT_TRUE(picture.empty());
        EXPECT_TRUE(FilesIn(m_work).empty());
        EXPECT_TRUE(FilesIn(m_pictures).empty());
    }
    EXPECT_TRUE(Journal().empty());
}

// Without a print library the call succeeds without a picture; nothing is
// written.
TEST_F(Pictures, WithoutThePrintLibraryThereIsNoPicture) {
    // The print runtime below its usable level, and a product folder whose
    // print library does not load.
    std::string broken = m_dir.file("broken-print");
    fs::create_directories(broken);
    fs::create_symlink(qvtest::BuildLibDir() + "/libqvscreenread.so", broken + "/libqvscreenread.so");
    qvtest::WriteFile(broken + "/libqvformprint.so", "not a library");
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        if (variant == 0) {
            ASSERT_TRUE(SetRegStrData(REGKEY_TOLP, "VersionLevel", "V0"));
        }
        if (variant == 1) {
            ASSERT_TRUE(SetRegStrData(REGKEY_TOLP, "VersionLevel", "V20"));
            formctrltest::UseReaderIn(broken);
        }
        CQVXFormCtrl ctrl;
        ASSERT_EQ(ctrl.CreateDll(), 1);
        tagQVXLAYOPTION option;
        option.imageFolder = m_pictures;
        option.imageFontName = kFont;
        option.workFolder = m_work;
        ctrl.SetLayOption(&option);
        ctrl.SetMetaFileFolder(m_pictures);
        std::string path = m_defs + "/PRINT1.pmd";
        Write(path, PrintSample(1, 0x00, false));
        ASSERT_EQ(ctrl.FormConvert(path, ""), 1);
        std::string picture = "old";
        EXPECT_EQ(ctrl.CreateImage(picture), 1);
        EXPECT_TRUE(picture.empty());
        ctrl.FreeFormConvert();
        EXPECT_TRUE(FilesIn(m_work).empty());
        EXPECT_TRUE(FilesIn(m_pictures).empty());
    }
    EXPECT_TRUE(Journal().empty());
}

class StubPrint : public Pictures {
protected:
    void SetUp() override {
        // The real reader beside the stand-in print library.
        std::string folder = m_dir.file("stub-print");
        fs::create_directories(folder);
        fs::create_symlink(qvtest::BuildLibDir() + "/libqvscreenread.so", folder + "/libqvscreenread.so");
        fs::create_symlink(qvtest::BuildLibDir() + "/../testmods/formctrl-print/libqvformprint.so",
                           folder + "/libqvformprint.so");
        formctrltest::UseReaderIn(folder);
        ASSERT_TRUE(SetRegStrData(REGKEY_TOLP, "VersionLevel", "V20"));
        fs::create_directories(m_work);
        fs::create_directories(m_defs);
        ASSERT_EQ(m_ctrl.CreateDll(), 1);
        SetOptions();
    }
};

// A write that the runtime answers with "99" gives no picture; the
// runtime's own picture and every work file are gone afterwards.
TEST_F(StubPrint, ARuntimeFailureGivesNoPictureAndLeavesNothing) {
    qvtest::ScopedEnv mode("FORMCTRL_PRINT_STUB", "99");
    for (uint8_t layout : {uint8_t(0x00), uint8_t(0xA0)}) {
        SCOPED_TRACE(int(layout));
        ASSERT_EQ(Load(PrintSample(1, layout, false), "PRINT1"), 1);
        std::string picture = "old";
        EXPECT_EQ(m_ctrl.CreateImage(picture), 1);
        EXPECT_TRUE(picture.empty());
        auto journal = Journal();
        // The runtime saw successful calls and left its picture, which the
        // control does not take and removes.
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(journal.back().call, "ps_close");
        EXPECT_FALSE(journal.back().Get("picture").empty());
        EXPECT_EQ(Writes(Calls(journal)).size(), 1u);
        EXPECT_TRUE(FilesIn(m_work).empty());
        EXPECT_TRUE(FilesIn(m_pictures).empty());
    }
}

// A job that ends well but leaves no picture gives none: a stale picture of
// the same name elsewhere (the system's temporary folder) is not taken.
TEST_F(StubPrint, NoPictureFileMeansNoPicture) {
    qvtest::ScopedEnv mode("FORMCTRL_PRINT_STUB", "silent");
    qvtest::TempDir tmp;
    qvtest::ScopedEnv tmpdir("TMPDIR", tmp.str());
    qvtest::WriteFile(tmp.file("PRINT1.emf"), "stale picture");
    ASSERT_EQ(Load(PrintSample(1, 0x00, false), "PRINT1"), 1);
    std::string picture = "old";
    EXPECT_EQ(m_ctrl.CreateImage(picture), 1);
    EXPECT_TRUE(picture.empty());
    EXPECT_TRUE(FilesIn(m_work).empty());
    EXPECT_TRUE(FilesIn(m_pictures).empty());
}

// No picture name to be had: the call fails and leaves no work file.
TEST_F(Pictures, NoPictureNameFailsAndLeavesNothing) {
    ASSERT_EQ(Load(PrintSample(1, 0x00, false), "PRINT1"), 1);
    qvtest::WriteFile(m_dir.file("plain-file"), "x");
    m_ctrl.SetMetaFileFolder(m_dir.file("plain-file") + "/pictures");
    std::string picture = "old";
    EXPECT_EQ(m_ctrl.CreateImage(picture), 0);
    EXPECT_TRUE(picture.empty());
    EXPECT_TRUE(FilesIn(m_work).empty());
    EXPECT_FALSE(Journal().empty());
}

// The sample data record: placeholders by kind, prefixes by header byte 28,
// repeated groups, short image and mixed fields, and a bound on nested
// repetitions.
class SampleRecord : public Pictures {
protected:
    // A screen with one field of each kind the record names.
    Screen Fields() {
        Screen s;
        s.title = "画面";
        auto item = [&](const char* name, uint8_t type, uint16_t length) {
            Item it;
            it.name = name;
            it.type = type;
            it.length = length;
            s.items.push_back(it);
        };
        item("NUM001", 1, 3);
        item("ALN001", 2, 2);
        item("NAT001", 3, 5);
        item("MIX001", 4, 6);
        item("MIX002", 4, 1);
        Media m;
        m.name = "IMG001";
        m.flags = 0x01;
        m.textLength = 4;
        s.media.push_back(m);
        return s;
    }
    std::string Bytes(const Screen& s, int prefixMode = 0) {
        EXPECT_EQ(Load(s, "REC", ".smd"), 1);
        std::string bytes;
        EXPECT_TRUE(CQVXFormCtrlPeer::Record(m_ctrl, prefixMode, &bytes));
        return bytes;
    }
    static formcompose::Record Entry(const char* name, uint8_t type, uint16_t length, uint8_t level = 1,
                                     uint16_t repeat = 0) {
        formcompose::Record r;
        r.name = name;
        r.type = type;
        r.length = length;
        r.level = level;
        r.repeat = repeat;
        return r;
    }
};

TEST_F(SampleRecord, PlaceholdersByKind) {
    Screen s = Fields();
    s.records = {Entry("NUM001", 1, 3), Entry("ALN001", 0, 2), Entry("NAT001", 2, 5),
                 Entry("MIX001", 0, 6), Entry("MIX002", 0, 1), Entry("IMG001", 0, 4)};
    formcompose::Record plain = Entry("PLAIN1", 1, 2);
    plain.flags = 0;
    s.records.push_back(plain);
    formcompose::Record national = Entry("PLAIN2", 2, 4);
    national.flags = 0;
    s.records.push_back(national);
    // Mixed: its length less 2 in the first two bytes; a field of one byte
    // gets no length. The image name does not fit its 4 bytes: all zero.
    EXPECT_EQ(Bytes(s), std::string("999XX\x82\x6D\x82\x6D") + '\0' + std::string("\x04\x00MMMM", 6) + "M" +
                            std::string(4, '\0') + "99\x82\x6D\x82\x6D");
}

TEST_F(SampleRecord, PrefixesAndImageNames) {
    Screen s = Fields();
    s.media[0].textLength = 10;
    s.records = {Entry("ALN001", 0, 2), Entry("IMG001", 0, 10)};
    EXPECT_EQ(Bytes(s, 1), std::string("\0\0\0XX", 5) + std::string("B\0\0MEDIA.BMP\0", 13));
    EXPECT_EQ(Bytes(s, 2), std::string("\0\0\0\0\0XX", 7) + std::string("B\0\0\0\0MEDIA.BMP\0", 15));
    // The layout's own image file when a media folder and file are given.
    tagQVXLAYOPTION option;
    option.mediaFolder = m_dir.str();
    option.mediaFileName = "A.BMP";
    SetOptions(option);
    EXPECT_EQ(Bytes(s, 0), std::string("XXA.BMP\0\0\0\0\0", 12));
    // Header byte 28 chooses the prefix.
    struct Case {
        uint8_t b28;
        size_t prefix;
    };
    SetOptions();
    for (const Case& c : std::vector<Case>{{0x08, 3}, {0x0A, 5}, {0x0E, 0}, {0x02, 0}, {0x8C, 3}}) {
        SCOPED_TRACE(int(c.b28));
        Screen t = s;
        t.records = {Entry("ALN001", 0, 2)};
        t.headerBytes[28] = c.b28;
        ASSERT_EQ(Load(t, "PFX", ".smd"), 1);
        std::string picture;
        ASSERT_EQ(m_ctrl.CreateImage(picture), 1);
        auto journal = Journal();
        ASSERT_GE(journal.size(), 2u);
        EXPECT_EQ(journal[1].Get("size"), std::to_string(c.prefix + 2));
    }
}

// A group occurring three times contributes its children three times and
// nothing of its own; a level already open gets a sibling.
TEST_F(SampleRecord, RepeatedGroupsRepeatTheirChildren) {
    Screen s = Fields();
    formcompose::Record group = Entry("GROUP1", 16, 0, 1, 3);
    group.flags = 0x02;
    s.records = {group, Entry("NUM001", 1, 3, 2), Entry("ALN001", 0, 2, 2), Entry("MIX002", 0, 1, 1)};
    EXPECT_EQ(Bytes(s), "999XX999XX999XXM");
}

// Nested repetitions that would make a record of more than a megabyte, or
// a walk of more than a million steps, fail the call; nothing is left.
TEST_F(SampleRecord, NestedRepetitionsAreBounded) {
    for (bool leaf : {true, false}) {
        SCOPED_TRACE(leaf);
        Screen s = Fields();
        for (uint8_t level = 1; level <= 4; ++level) {
            formcompose::Record g = Entry(("GRP00" + std::to_string(level)).c_str(), 16, 0, level, 999);
            g.flags = 0x02;
            s.records.push_back(g);
        }
        if (leaf) s.records.push_back(Entry("ALN001", 0, 2, 5));
        ASSERT_EQ(Load(s, "DEEP", ".smd"), 1);
        std::string bytes;
        EXPECT_FALSE(CQVXFormCtrlPeer::Record(m_ctrl, 0, &bytes));
        std::string picture = "old";
        EXPECT_EQ(m_ctrl.CreateImage(picture), 0);
        EXPECT_TRUE(picture.empty());
        EXPECT_TRUE(FilesIn(m_work).empty());
        EXPECT_TRUE(Journal().empty());
    }
}

}  // namespace
