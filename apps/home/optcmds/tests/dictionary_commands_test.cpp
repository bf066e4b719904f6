// The comment and Japanese-name commands on a system file: the parameter
// block each hands to the dialog library (a stand-in that records it), the
// messages of the library's results, the profile values and output settings
// stored, the built-in dialogs for the built-in function, the default rules
// and the box for an outside product that is not installed.
#include <dlfcn.h>

#include <QLabel>
#include <QListWidget>
#include <cstring>

#include "apps/home/app/tests/home_fixture.h"
#include "apps/home/maindlg/tests/main_window_fixture.h"
#include "apps/home/optcmds/QVXDictionaryCommands.h"
#include "apps/home/settings/CQVXJPNConvRuleDlg.h"
#include "apps/home/settings/CQVXSetItemDicDlg.h"
#include "apps/home/settings/CQVXUpdateItemDicDlg.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "commentui/qvcmtdlg.h"
#include "foundation/dllcontrol/CQVXDllControl.h"
#include "foundation/namedic/CQVXOriginalDic.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell_open.h"
#include "platform/ui/testing/shell_open_recorder.h"
#include "request/CQVXOOpConvertJPInf.h"
#include "sysstore/CQVXSysOpEnvironment.h"
#include "sysstore/CQVXSysOpItemDicOpt.h"
#include "sysstore/CQVXSysOption.h"

namespace hometest {
namespace {

using platform::ui::Dialog;
using platform::ui::IDCANCEL;
using platform::ui::IDOK;

// The menu's command ids as plain numbers. 32776 is the header's QVX_ID_SELECT_ITEMDIC_FUNCTION.
// 32781 lies in the gap and serves below as the id that no command answers to.
enum {
    kEdit = 32774,
    kApply = 32775,
    kSelectFunction = 32776,
    kEnvironment = 32777,
    kDicFile = 32778,
    kDicSet = 32779,
    kConvert = 32780,
    kHelp = 32786
};

using Hook = int (*)(const char*, tagQVXDLGPARAM*, void*);

// What the test's hook does: the result and the fields it writes back.
struct HookPlan {
    // Zero is the result of a dialog that ended well, so a test that sets nothing plays a plain OK
    // without changes.
    int result = 0;
    std::function<void(tagQVXDLGPARAM*, void*)> edit;
};
// Global because the library takes a plain function pointer, which cannot capture a test's
// variables. The fixture's constructor resets it, so that no plan passes from one test to the
// next.
HookPlan g_plan;
// Edits the block first and then answers. What edit writes is therefore in place when the command
// reads the block back.
int PlannedAnswer(const char*, tagQVXDLGPARAM* block, void* extra) {
    if (g_plan.edit) g_plan.edit(block, extra);
    return g_plan.result;
}

// Clears the whole field before copying, so no tail of a longer old text remains. The field must
// have 1024 bytes and the text at most 1023 to leave a terminator; an empty text gives an all-zero
// field.
void Set(char* field, const std::string& text) {
    std::memset(field, 0, 1024);
    std::memcpy(field, text.data(), text.size());
}
// The bounded length keeps the read inside the field even if it has no terminator.
std::string Field(const char* field) {
    return std::string(field, strnlen(field, 1024));
}
// Looks at each byte, not just the first, so leftovers behind an early terminator are found too.
// Fields of another size pass their own length, as reserved does with 7.
bool Zeros(const char* field, size_t n = 1024) {
    for (size_t i = 0; i < n; ++i)
        if (field[i]) return false;
    return true;
}

// Starts each test with a system set to the outside dictionary function, with its own template,
// dictionary and current folders, and error output switched on. Tests compare the parameter block
// and the stored system with these values.
class DictionaryCommands : public HomeTest {
protected:
    // The settings go into sys before RegisterSystem, and the app is made after it. A derived
    // fixture that changes sys has to register again, as BuiltInCommands does.
    DictionaryCommands() {
        // The loaded libraries belong to the process, not to the fixture, so they are dropped
        // before and after each test.
        CQVXDllControl::Unload();
        fs::create_directories(product.path() / "Template");
        CQVXSysOption* options = sys.GetSysOption();
        options->GetSysOpEnvironment()->SetTemplateFolder(templates.str());
        options->GetSysOpEnvironment()->SetItemDicFolder(dictionaries.str());
        options->GetSysOpEnvironment()->SetCurrentFolder(current.str());
        options->GetSysOpItemDicOpt()->SetErrflg(1);
        options->GetSysOpItemDicOpt()->SetErrFile("/tmp/dic.err");
        sys.SetApplyDicType(2);
        RegisterSystem("PAY");
        NewApp();
        // Lets the outside dictionary commands run. The test of the product that is not installed
        // puts the result of a real probe here instead.
        app->m_bDictionaryUsable = 1;
        g_plan = HookPlan();
    }
    ~DictionaryCommands() override {
        CQVXDllControl::Unload();
        // Scripts that a failed test left unused would otherwise answer the boxes of the next one.
        platform::ui::ClearMessageBoxScripts();
        platform::ui::ClearDialogScripts();
    }

    // The stand-ins in the product folder, and the dialog library's record.
    void InstallLibraries() {
        for (const char* name : {"libqvcmtdlg.so", "libqvcmtscan.so", "libqvdictlib.so"})
            fs::copy_file(fs::path(QVHOME_OPTCMDS_MODS) / name, product.path() / name);
    }
    // RTLD_NOLOAD finds the library only if it is already loaded, so this reaches the same
    // instance, and the same record, that the command used. Closing the handle drops just the
    // reference taken here; the pointer stays good while CQVXDllControl keeps the library.
    template <class F>
    F Stub(const char* name) {
        void* handle = ::dlopen(product.file("libqvcmtdlg.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(handle, nullptr);
        F f = handle ? reinterpret_cast<F>(::dlsym(handle, name)) : nullptr;
        if (handle) ::dlclose(handle);
        return f;
    }
    // This and the two below call through the pointer Stub returns, which is null while the
    // library is not loaded. Use them only after a Run that loaded it.
    int Calls() { return Stub<int (*)()>("QvTestCalls")(); }
    std::string Entry() { return Stub<const char* (*)()>("QvTestLastEntry")(); }
    // The record shows the block as it arrived, before the hook's edits: the environment test
    // reads bErrorOutput as 1 although its hook writes 0. It is a reference into the library, so a
    // later Run can change it.
    const tagQVXDLGPARAM& Block() { return *Stub<const tagQVXDLGPARAM* (*)()>("QvTestLastBlock")(); }

    // Runs the command with the library loaded and the hook armed.
    void Run(int id, bool load = true) {
        // Pass false for commands that must do without a preloaded library: the built-in function,
        // and the test in which loading has to fail.
        if (load) {
            ASSERT_EQ(CQVXDllControl::Load(product.str().c_str()), 1);
            Stub<void (*)(Hook)>("QvTestReset")(&PlannedAnswer);
        }
        QVXCommentCommandContext context;
        // Both answers are read from the fixture when the command asks, so a test can change them
        // between two runs.
        context.isCommentRuleUsable = [this](CQVXSysManage*) { return commentUsable; };
        context.isItemDictionaryUsable = [this](CQVXSysManage*) { return dictionaryUsable; };
        EXPECT_TRUE(QVXRunCommentCommand(nullptr, id, context));
    }

    // Reads the system file afresh, so the tests see what was really written back.
    CQVXSysManage Stored() { return ReadSmf(SmfPath()); }
    // The closing slash matters: the tests compare the block's folder texts exactly.
    std::string ProductTemplates() const { return product.str() + "/Template/"; }

    qvtest::TempDir templates, dictionaries, current;
    int commentUsable = 0, dictionaryUsable = 0;
};

TEST_P(DictionaryCommands, GrammarEditorGetsTheFoldersAndItsFailuresAreShown) {
    InstallLibraries();
    // Results -1 and -2 share one message and -4 has its own. -3 is as silent as success, being
    // the result of a cancelled dialog.
    const struct {
        int result;
        std::vector<std::string> shown;
    } cases[] = {{0, {}},
                 {-1, Messages({"MS_COM_ERR_0323"})},
                 {-2, Messages({"MS_COM_ERR_0323"})},
                 {-4, Messages({"MS_COM_ERR_0324"})},
                 {-3, {}}};
    for (const auto& c : cases) {
        // Drops the messages of the case before, so that Shown() holds those of this one.
        dialogs.Clear();
        g_plan.result = c.result;
        Run(kEdit);
        EXPECT_EQ(Shown(), c.shown) << c.result;
    }
    EXPECT_EQ(Entry(), "QVXCommentRuleFileEdit");
    const tagQVXDLGPARAM& b = Block();
    EXPECT_EQ(Field(b.szProductFolder), product.str());
    EXPECT_EQ(Field(b.szPathB), ProductTemplates());
    EXPECT_EQ(Field(b.szUserFolder), templates.str());
    EXPECT_EQ(b.nTargetKind, 0);
    // The grammar editor gets no file and no target, so these fields must be zero to their last
    // byte.
    EXPECT_TRUE(Zeros(b.szPathA));
    EXPECT_TRUE(Zeros(b.szTargetName));
    EXPECT_EQ(Stub<int (*)()>("QvTestLastCallbacks")(), 1);
}

// The dictionary library is the broken one, yet the two comment commands fail as well. The message
// tells the groups apart: 0320 for comments, 0325 for dictionaries.
TEST_P(DictionaryCommands, MissingLibrariesAreReportedPerMenu) {
    InstallLibraries();
    fs::remove(product.file("libqvdictlib.so"));
    // The file exists but cannot be loaded, which tests the load itself and not just a search for
    // the file.
    qvtest::WriteFile(product.file("libqvdictlib.so"), "not a library");
    for (int id : {kEdit, kApply}) {
        dialogs.Clear();
        // Run must not load here: its own check would fail before the command was reached.
        Run(id, false);
        EXPECT_EQ(Shown(), Messages({"MS_COM_ERR_0320"})) << id;
    }
    for (int id : {kEnvironment, kDicFile, kDicSet, kConvert}) {
        dialogs.Clear();
        Run(id, false);
        EXPECT_EQ(Shown(), Messages({"MS_COM_ERR_0325"})) << id;
    }
}

TEST_P(DictionaryCommands, AppliedGrammarIsStoredInTheProfile) {
    InstallLibraries();
    // Both files have to exist, because a stored path whose file is gone is offered as none, as
    // the stale-grammar test shows.
    qvtest::WriteFile(templates.file("old.crf"), "x");
    qvtest::WriteFile(templates.file("new.crf"), "x");
    ASSERT_TRUE(CQVHOMEApp::WriteProfileString("AppliedCommentRuleFile", templates.file("old.crf")));
    g_plan.edit = [&](tagQVXDLGPARAM* b, void*) { Set(b->szPathA, templates.file("new.crf")); };
    Run(kApply);
    const tagQVXDLGPARAM& b = Block();
    EXPECT_EQ(b.nTargetKind, 5);
    EXPECT_EQ(Field(b.szTargetName), sjis("(ﾄﾞｷｭﾒﾝﾄ出力前に自動作成)"));
    // Two brackets, seven half-width signs with the voicing mark counted as one of its own, and
    // eight double-byte characters make 2 + 7 + 16 = 25.
    EXPECT_EQ(Field(b.szTargetName).size(), 25u) << "half-width katakana are single bytes";
    // The old file is what the dialog was offered. The new one, written by the hook, shows up in
    // the profile below.
    EXPECT_EQ(Field(b.szPathA), templates.file("old.crf"));
    EXPECT_EQ(Field(b.szPathB), ProductTemplates());
    EXPECT_EQ(CQVHOMEApp::GetProfileString("AppliedCommentRuleFile"), templates.file("new.crf"));
    EXPECT_EQ(app->m_OutInfo.OutputComment, 1);

    // Released while the system's own rules apply: empty, comments stay on.
    commentUsable = 1;
    // Set to 0 first, so that the 1 expected at the end has to come from the command.
    app->m_OutInfo.OutputComment = 0;
    g_plan.edit = [](tagQVXDLGPARAM* b, void*) { Set(b->szPathA, ""); };
    Run(kApply);
    EXPECT_EQ(CQVHOMEApp::GetProfileString("AppliedCommentRuleFile"), "");
    EXPECT_EQ(app->m_OutInfo.OutputComment, 1);
}

TEST_P(DictionaryCommands, StaleGrammarIsOfferedAsNoneAndStaysWhenNothingIsChosen) {
    InstallLibraries();
    ASSERT_TRUE(CQVHOMEApp::WriteProfileString("AppliedCommentRuleFile", "/gone/rule.crf"));
    // 7 is a marker that none of these tests expects from a command, so finding it again shows
    // that the setting was not touched.
    app->m_OutInfo.OutputComment = 7;
    // The plan changes nothing, so the path goes in empty and comes back empty. That is no
    // release: the profile keeps its stale entry, whereas a path that went in filled and came back
    // empty clears it.
    Run(kApply);
    EXPECT_TRUE(Zeros(Block().szPathA));
    EXPECT_EQ(CQVHOMEApp::GetProfileString("AppliedCommentRuleFile"), "/gone/rule.crf");
    EXPECT_EQ(app->m_OutInfo.OutputComment, 7);
}

TEST_P(DictionaryCommands, EnvironmentStoresWhatChanged) {
    InstallLibraries();
    qvtest::TempDir other;
    dictionaryUsable = 1;
    // Changes all three values the command stores: folder, error switch and error file.
    g_plan.edit = [&](tagQVXDLGPARAM* b, void*) {
        Set(b->szUserFolder, other.str());
        b->bErrorOutput = 0;
        Set(b->szErrorFile, "/tmp/new.err");
    };
    Run(kEnvironment);
    const tagQVXDLGPARAM& b = Block();
    EXPECT_EQ(Field(b.szProductFolder), product.str());
    EXPECT_EQ(Field(b.szUserFolder), dictionaries.str());
    EXPECT_EQ(Field(b.szCurrentFolder), current.str());
    // The system folder carries a closing slash, while the user and current folders go over as
    // they are stored.
    EXPECT_EQ(Field(b.szSystemFolder), system.str() + "/");
    EXPECT_EQ(b.bErrorOutput, 1);
    EXPECT_EQ(Field(b.szErrorFile), "/tmp/dic.err");
    EXPECT_TRUE(Zeros(b.szPathA) && Zeros(b.szPathB) && Zeros(b.szTargetName) && Zeros(b.reserved, 7));
    CQVXSysManage stored = Stored();
    EXPECT_EQ(stored.GetSysOption()->GetSysOpEnvironment()->GetItemDicFolder(), other.str());
    EXPECT_EQ(stored.GetSysOption()->GetSysOpItemDicOpt()->GetErrflg(), 0);
    EXPECT_EQ(stored.GetSysOption()->GetSysOpItemDicOpt()->GetErrFile(), "/tmp/new.err");
    // A changed folder with a usable dictionary selects 2, the outside function's value.
    EXPECT_EQ(app->m_OutInfo.OutputJapanese, 2);

    // An emptied folder is stored and leaves the output setting.
    g_plan.edit = [](tagQVXDLGPARAM* b, void*) { Set(b->szUserFolder, ""); };
    // With the answer turned to 0, a setting that still reads 2 cannot come from a usable
    // dictionary.
    dictionaryUsable = 0;
    Run(kEnvironment);
    EXPECT_EQ(Stored().GetSysOption()->GetSysOpEnvironment()->GetItemDicFolder(), "");
    EXPECT_EQ(app->m_OutInfo.OutputJapanese, 2);

    // A cancelled dialog stores nothing.
    g_plan.edit = [](tagQVXDLGPARAM* b, void*) { Set(b->szErrorFile, "/x"); };
    g_plan.result = -3;
    Run(kEnvironment);
    EXPECT_EQ(Stored().GetSysOption()->GetSysOpItemDicOpt()->GetErrFile(), "/tmp/new.err");
    // The messages were not cleared between the runs, so this covers all three.
    EXPECT_TRUE(Shown().empty());
}

TEST_P(DictionaryCommands, OutsideDictionaryFilesGetTheBlockAndTheModule) {
    InstallLibraries();
    // The same -4 that gives message 0324 for the grammar editor gives 0329 here: the text depends
    // on the command as well as on the result.
    g_plan.result = -4;
    Run(kDicFile);
    EXPECT_EQ(Entry(), "QVXItemdicFile");
    const tagQVXDLGPARAM& b = Block();
    // The product's templates travel in szPathA here, while the grammar editor gets them in
    // szPathB.
    EXPECT_EQ(Field(b.szPathA), ProductTemplates());
    EXPECT_EQ(Field(b.szUserFolder), dictionaries.str());
    EXPECT_EQ(Field(b.szCurrentFolder), current.str());
    EXPECT_EQ(b.bErrorOutput, 1);
    EXPECT_EQ(Field(b.szErrorFile), "/tmp/dic.err");
    EXPECT_EQ(Field(b.szSystemFolder), system.str() + "/");
    EXPECT_EQ(Stub<void* (*)()>("QvTestLastModule")(), CQVXDllControl::GetDicModule());
    // Rules out that the comparison above held only because both sides were null.
    EXPECT_NE(CQVXDllControl::GetDicModule(), nullptr);
    EXPECT_EQ(Shown(), Messages({"MS_COM_ERR_0329"}));
}

TEST_P(DictionaryCommands, OutsideApplyStoresTheProfileValueAndMakesTheRules) {
    InstallLibraries();
    qvtest::WriteFile(dictionaries.file("A.orl"), "x");
    // The chosen dictionary comes back in szPathB, since szPathA already carries the template
    // folder. The grammar command uses the two fields the other way round.
    g_plan.edit = [&](tagQVXDLGPARAM* b, void*) { Set(b->szPathB, dictionaries.file("A.orl")); };
    Run(kDicSet);
    const tagQVXDLGPARAM& b = Block();
    EXPECT_EQ(b.nTargetKind, 5);
    EXPECT_EQ(Field(b.szPathA), ProductTemplates());
    EXPECT_TRUE(Zeros(b.szPathB));
    EXPECT_EQ(Field(b.szUserFolder), dictionaries.str());
    // The outside and the built-in function have separate profile entries. Applying an outside
    // dictionary fills the first and leaves the second empty.
    EXPECT_EQ(CQVHOMEApp::GetProfileString("AppliedItemDictionaryFileORL"), dictionaries.file("A.orl"));
    EXPECT_EQ(CQVHOMEApp::GetProfileString("AppliedItemDictionaryFile"), "");
    EXPECT_EQ(app->m_OutInfo.OutputJapanese, 2);
    CQVXSysManage stored = Stored();
    CQVXSysOpItemDicOpt* options = stored.GetSysOption()->GetSysOpItemDicOpt();
    // The mask has the bits of all seven kinds: 1 + 2 + 4 + 8 + 16 + 32 + 192 = 255.
    EXPECT_EQ(options->GetItemConv(), 255u);
    std::vector<uint32_t> kinds;
    for (const auto& rule : options->GetAllOpConvertRule()) {
        kinds.push_back(rule->GetObjType());
        EXPECT_EQ(rule->GetConvMethodflg(), 1);
        EXPECT_EQ(rule->GetComCharnum(), 0);
        EXPECT_EQ(rule->GetConvCharnum(), 1);
        EXPECT_EQ(rule->GetDelimChar(), "");
        EXPECT_EQ(rule->GetDelimCharFlag(), 0u);
    }
    // The last kind, 192, joins the bits 64 and 128 in one rule, so seven rules cover the eight
    // bits of the mask.
    EXPECT_EQ(kinds, (std::vector<uint32_t>{1, 2, 4, 8, 16, 32, 192}));
}

TEST_P(DictionaryCommands, NotInstalledOutsideProductIsSaidInABox) {
    InstallLibraries();
    // The probe on the real dictionary library without its viewer.
    qvtest::TempDir probe;
    fs::copy_file(fs::path(qvtest::BuildBinDir()) / ".." / "lib" / "libqvdictlib.so",
                  probe.path() / "libqvdictlib.so");
    // The probe finds the library but no viewer beside it, and its answer of 0 replaces the 1 set
    // by the fixture.
    app->m_bDictionaryUsable = app->m_CommonProc.ProbeDictionaryViewer(probe.str());
    ASSERT_EQ(app->m_bDictionaryUsable, 0);
    std::vector<platform::ui::MessageBoxRequest> boxes;
    // One script for each of the three commands below; each notes the box it answers.
    for (int i = 0; i < 3; ++i)
        platform::ui::PushMessageBoxScript([&](const platform::ui::MessageBoxRequest& r) {
            boxes.push_back(r);
            return IDOK;
        });
    for (int id : {kDicFile, kDicSet, kConvert}) Run(id);
    // The refusal comes before the library is called, although it is loaded.
    EXPECT_EQ(Calls(), 0);
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, sjis("Orrelがインストールされていないため使用できません\n"
                                 "Orrelをインストールするか、QV-MIRVEL固有機能を使用してください"));
        EXPECT_EQ(box.flags, platform::ui::MB_OK);
    }
    // The notice is a plain message box, so nothing may appear among the catalogue messages.
    EXPECT_TRUE(Shown().empty());
    // The rules are made all the same.
    EXPECT_EQ(Stored().GetSysOption()->GetSysOpItemDicOpt()->GetAllOpConvertRule().size(), 7u);
    // The environment command does not ask.
    Run(kEnvironment);
    EXPECT_EQ(Entry(), "QVXItemdicEnviroment");
}

TEST_P(DictionaryCommands, OutsideConversionRulesGoAndComeBackByTheTable) {
    InstallLibraries();
    {
        // Changes the system as a user's earlier session would have left it. It must be closed
        // before Run, as the command opens the active system itself.
        CQVXSysManage* open = app->m_CommonProc.OpenActiveSystem();
        ASSERT_NE(open, nullptr);
        CQVXSysOpItemDicOpt* options = open->GetSysOption()->GetSysOpItemDicOpt();
        // The rules have to exist before the lines below can fetch and change them by kind.
        QVXCreateDefaultConvertRules(options);
        // 0x15 is 1 + 4 + 16, so three of the kinds are switched on.
        options->SetItemConv(0x15);
        options->SetComType(2);
        options->SetSameRule(1);
        CQVXOpConvertRule* file = options->GetOpConvertRule(4);
        file->SetConvMethodflg(3);
        file->SetDelimChar("-");
        file->SetDelimCharFlag(1);
        options->GetOpConvertRule(8)->SetDelimChar(sjis("・").c_str());
        // Two single-byte characters, to see what becomes of a separator longer than the one
        // character the table can hold.
        options->GetOpConvertRule(16)->SetDelimChar("_#");
        app->m_CommonProc.CloseActiveSystem(open);
    }
    std::vector<std::pair<uint32_t, int>> seenRules;
    uint32_t seenMask = 0;
    g_plan.edit = [&](tagQVXDLGPARAM*, void* extra) {
        auto* settings = static_cast<CQVXOOpConvertJPInf*>(extra);
        seenMask = settings->GetConvTarget();
        for (uint32_t kind : {1u, 2u, 4u, 8u, 16u, 32u, 192u}) {
            const CQVXOOpConvertJPRule* rule = settings->GetRule(kind);
            // The cast keeps a byte of 0x80 or more positive, so that -1 can stand for a rule that
            // is not there.
            seenRules.emplace_back(kind, rule ? static_cast<unsigned char>(rule->GetSepChar()) : -1);
        }
        EXPECT_EQ(settings->GetSearchType(), 2);
        EXPECT_EQ(settings->IsUseSameRule(), 1);
        EXPECT_EQ(settings->GetRule(4)->GetSeparateFlag(), 3);
        EXPECT_EQ(settings->GetRule(4)->IsKeepSepChar(), 1);
        // 0x3F keeps the six single-bit kinds and switches off 192.
        settings->SetConvTarget(0x3F);
        settings->GetRule(32)->SetSepChar('/');
        settings->GetRule(32)->SetSeparateFlag(3);
        settings->GetRule(4)->SetSepChar(0);
    };
    Run(kConvert);
    EXPECT_EQ(seenMask, 0x15u);
    // A double-byte separator goes as none, not as its lead byte.
    EXPECT_EQ(seenRules, (std::vector<std::pair<uint32_t, int>>{
                             {1, 0}, {2, 0}, {4, '-'}, {8, 0}, {16, '_'}, {32, 0}, {192, 0}}));
    // Rules 4 and 8 both come back with a zero separator, yet 4 loses its "-" while 8 keeps its
    // double-byte character. Rule 16 went over as "_" and shrinks from "_#" to that one byte.
    CQVXSysManage stored = Stored();
    CQVXSysOpItemDicOpt* options = stored.GetSysOption()->GetSysOpItemDicOpt();
    EXPECT_EQ(options->GetItemConv(), 0x3Fu);
    EXPECT_EQ(options->GetComType(), 2);
    EXPECT_EQ(options->GetOpConvertRule(32)->GetDelimChar(), "/");
    EXPECT_EQ(options->GetOpConvertRule(32)->GetConvMethodflg(), 3);
    EXPECT_EQ(options->GetOpConvertRule(4)->GetDelimChar(), "");
    EXPECT_EQ(options->GetOpConvertRule(8)->GetDelimChar(), sjis("・")) << "kept whole";
    EXPECT_EQ(options->GetOpConvertRule(16)->GetDelimChar(), "_");
}

TEST_P(DictionaryCommands, OutsideApplyWithoutAFolderSendsZeros) {
    InstallLibraries();
    {
        CQVXSysManage* open = app->m_CommonProc.OpenActiveSystem();
        // Closing the system writes the empty folder back, so the command finds it when it opens
        // the system.
        open->GetSysOption()->GetSysOpEnvironment()->SetItemDicFolder("");
        app->m_CommonProc.CloseActiveSystem(open);
    }
    Run(kDicSet);
    EXPECT_EQ(Entry(), "QVXItemdicSet");
    EXPECT_TRUE(Zeros(Block().szUserFolder));
}

// With type 0 neither function is chosen. The three dictionary commands then call no library and
// show no dialog, but still leave the default rules in the file.
TEST_P(DictionaryCommands, NeitherFunctionOnlyMakesTheRules) {
    InstallLibraries();
    {
        CQVXSysManage* open = app->m_CommonProc.OpenActiveSystem();
        open->SetApplyDicType(0);
        app->m_CommonProc.CloseActiveSystem(open);
    }
    for (int id : {kDicFile, kDicSet, kConvert}) Run(id);
    EXPECT_EQ(Calls(), 0);
    EXPECT_TRUE(dialogs.templates().empty());
    EXPECT_EQ(Stored().GetSysOption()->GetSysOpItemDicOpt()->GetAllOpConvertRule().size(), 7u);
    // The environment command goes to the library whatever the chosen function is.
    Run(kEnvironment);
    EXPECT_EQ(Entry(), "QVXItemdicEnviroment");
}

// ---- the built-in function ----

class BuiltInCommands : public DictionaryCommands {
protected:
    // The base constructor has already registered the system with type 2, so it is registered
    // again after the change to 1.
    BuiltInCommands() {
        sys.SetApplyDicType(1);
        RegisterSystem("PAY");
        CQVXOriginalDic dic;
        // The titles differ from the file names on purpose: the lists below must show PAY and
        // BASE, the names of the files.
        dic.SetTitle("PAYROLL");
        EXPECT_EQ(dic.StoreDic(dictionaries.file("PAY.ord")), 1);
        dic.SetTitle("TEMPLATE");
        EXPECT_EQ(dic.StoreDic(product.file("Template/BASE.ord")), 1);
    }
};

std::vector<std::string> FirstColumn(CListCtrlEx* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->GetItemCount(); ++i) out.push_back(list->GetItemText(i, 0));
    return out;
}

TEST_P(BuiltInCommands, DictionaryListShowsTheSystemsFolderElseTheTemplates) {
    std::vector<std::string> rows;
    // The handler assigns the rows anew at each showing, so the second check does not see the
    // first list.
    dialogs.OnDialog(CQVXUpdateItemDicDlg::IDD, [&](Dialog& d) {
        rows = FirstColumn(dynamic_cast<CQVXUpdateItemDicDlg&>(d).GetList());
    });
    Run(kDicFile, false);
    EXPECT_EQ(rows, std::vector<std::string>{"PAY"});
    {
        CQVXSysManage* open = app->m_CommonProc.OpenActiveSystem();
        // Without a dictionary folder the list falls back to the product's Template folder, which
        // holds BASE.
        open->GetSysOption()->GetSysOpEnvironment()->SetItemDicFolder("");
        app->m_CommonProc.CloseActiveSystem(open);
    }
    Run(kDicFile, false);
    EXPECT_EQ(rows, std::vector<std::string>{"BASE"});
    EXPECT_EQ(dialogs.templates(), (std::vector<int>{CQVXUpdateItemDicDlg::IDD, CQVXUpdateItemDicDlg::IDD}));
}

TEST_P(BuiltInCommands, AppliedDictionaryGoesToTheProfile) {
    std::string target, applied;
    // Texts are copied out while the dialog exists, as its labels cannot be read once Run has
    // returned.
    dialogs.OnDialog(CQVXSetItemDicDlg::IDD, [&](Dialog& d) {
        auto& set = dynamic_cast<CQVXSetItemDicDlg&>(d);
        target =
            platform::ui::FromQString(d.GetDlgItemAs<QLabel>(CQVXSetItemDicDlg::IDC_TARGET_NAME)->text());
        applied = platform::ui::FromQString(d.GetDlgItemAs<QLabel>(CQVXSetItemDicDlg::IDC_APPLIED)->text());
        // Registering takes the selected row, so the row has to be selected first.
        set.GetList()->SetItemState(0, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
        set.OnRegister();
    });
    ASSERT_TRUE(CQVHOMEApp::WriteProfileString("AppliedItemDictionaryFile", "/elsewhere/X.ord"));
    Run(kDicSet, false);
    EXPECT_EQ(target, sjis("(ﾄﾞｷｭﾒﾝﾄ出力前に自動作成)"));
    EXPECT_EQ(applied, "") << "a dictionary outside the folders is offered as none";
    EXPECT_EQ(CQVHOMEApp::GetProfileString("AppliedItemDictionaryFile"), dictionaries.file("PAY.ord"));
    // The reverse of the outside function: here the plain entry is filled and the ORL entry stays
    // empty.
    EXPECT_EQ(CQVHOMEApp::GetProfileString("AppliedItemDictionaryFileORL"), "");
    EXPECT_EQ(app->m_OutInfo.OutputJapanese, 2);
    EXPECT_EQ(Stored().GetSysOption()->GetSysOpItemDicOpt()->GetAllOpConvertRule().size(), 7u);

    // Released: empty, and no Japanese names.
    dialogs.OnDialog(CQVXSetItemDicDlg::IDD, [&](Dialog& d) {
        applied = platform::ui::FromQString(d.GetDlgItemAs<QLabel>(CQVXSetItemDicDlg::IDC_APPLIED)->text());
        dynamic_cast<CQVXSetItemDicDlg&>(d).OnRelease();
    });
    Run(kDicSet, false);
    // The path stored by the first run lies in the system's dictionary folder, so this time it is
    // offered, by its file name without the ending.
    EXPECT_EQ(applied, "PAY");
    EXPECT_EQ(CQVHOMEApp::GetProfileString("AppliedItemDictionaryFile"), "");
    EXPECT_EQ(app->m_OutInfo.OutputJapanese, 0);
}

TEST_P(BuiltInCommands, ConversionRuleDialogStoresMaskAndCommonType) {
    std::vector<bool> checks;
    dialogs.OnDialog(CQVXJPNConvRuleDlg::IDD, [&](Dialog& d) {
        auto* list = d.GetDlgItemAs<QListWidget>(CQVXJPNConvRuleDlg::IDC_TARGETS);
        for (int i = 0; i < list->count(); ++i) checks.push_back(list->item(i)->checkState() == Qt::Checked);
        // The seventh row stands for kind 192. Unchecking it takes the mask from 255 to 63, which
        // is the 0x3F expected below.
        list->item(6)->setCheckState(Qt::Unchecked);
        dynamic_cast<CQVXJPNConvRuleDlg&>(d).OnOK();
    });
    Run(kConvert, false);
    EXPECT_EQ(checks, std::vector<bool>(7, true)) << "the default mask 255";
    CQVXSysManage stored = Stored();
    CQVXSysOpItemDicOpt* options = stored.GetSysOption()->GetSysOpItemDicOpt();
    EXPECT_EQ(options->GetItemConv(), 0x3Fu);
    EXPECT_EQ(options->GetComType(), 1);
    EXPECT_EQ(options->GetAllOpConvertRule().size(), 7u);
}

// The default rules are made before the dialog opens and are written back even after Cancel. The
// mask therefore stays at its default of 255.
TEST_P(BuiltInCommands, CancelledConversionRulesStillSaveTheDefaults) {
    dialogs.Answer(IDCANCEL);
    Run(kConvert, false);
    CQVXSysManage stored = Stored();
    EXPECT_EQ(stored.GetSysOption()->GetSysOpItemDicOpt()->GetItemConv(), 255u);
    EXPECT_EQ(stored.GetSysOption()->GetSysOpItemDicOpt()->GetAllOpConvertRule().size(), 7u);
}

TEST_P(BuiltInCommands, FunctionChoiceAndHelp) {
    fs::create_directories(product.path() / "help");
    qvtest::WriteFile(product.file("help/hp_top_0000.html"), "<html></html>");
    // Notes the targets to be opened. The reference below reads its list, so the recorder has to
    // live to the end of the test.
    platform::ui::testing::ShellOpenRecorder shell;
    const auto& opened = shell.targets();
    dialogs.Answer(IDCANCEL);
    Run(kSelectFunction, false);
    Run(kHelp, false);
    // The one template is the function choice; the help command opens a page and no dialog.
    EXPECT_EQ(dialogs.templates(), std::vector<int>{135});
    // HP_TOP_0000 names the main help page.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(fs::path(opened[0]).filename(), "hp_top_0000.html") << opened[0];
    // An unknown id is refused without the context being used, so empty functions will do.
    EXPECT_FALSE(QVXRunCommentCommand(nullptr, 32781, {}));
}

// ---- the main window's commands ----

class MenuCommands : public MainWindowTest {
protected:
    // Uses the built-in function, so the window's commands open their dialogs without the dialog
    // library.
    MenuCommands() {
        sys.SetApplyDicType(1);
        RegisterSystem("PAY");
        NewApp();
    }
};

TEST_P(MenuCommands, TheWindowsCommandsOpenTheirDialogs) {
    Run([&](CQVHOMEDlg& d) {
        // Forgets what was shown while the window started, so that the list below holds the
        // commands' dialogs alone.
        dialogs.Clear();
        EXPECT_TRUE(platform::ui::TriggerCommand(&d, kConvert));
        EXPECT_TRUE(platform::ui::TriggerCommand(&d, kDicSet));
        EXPECT_TRUE(platform::ui::TriggerCommand(&d, kDicFile));
        // The function choice has no menu item but is a command.
        EXPECT_TRUE(platform::ui::TriggerCommand(&d, kSelectFunction));
        // The order is that of the triggers above, so each id is tied to its own dialog.
        EXPECT_EQ(dialogs.templates(), (std::vector<int>{CQVXJPNConvRuleDlg::IDD, CQVXSetItemDicDlg::IDD,
                                                         CQVXUpdateItemDicDlg::IDD, 135}));
    });
}

// Parameterised tests run only for fixtures that are instantiated, so each of the three needs its
// line here, and a new one would too.
HOME_TEST_ON_STARTING_SYSTEMS(DictionaryCommands);
HOME_TEST_ON_STARTING_SYSTEMS(BuiltInCommands);
HOME_TEST_ON_STARTING_SYSTEMS(MenuCommands);

}  // namespace
}  // namespace hometest
