// Files of the older schemas, built byte by byte from their layouts, read
// into today's tree; unknown schemas are refused.
#include <gtest/gtest.h>

#include <map>

#include "platform/except/exceptions.h"
#include "platform/text/sjis.h"
#include "smf_fixture.h"

using platform::text::sjis;
using smftest::Bytes;

namespace {

using Overrides = std::map<std::string, uint16_t>;

// Writes class entries through S, so a test can give one class another schema number while the
// fields that follow keep the layout of the file being built.
struct Builder {
    Bytes f;
    Overrides over;
    // The override goes by class name, so it applies to every entry of that class in the file.
    // With {"CQVXDatabase", 5040}, a call for 4040 gives 5040; names not in the map keep the
    // schema passed in.
    uint16_t S(const std::string& name, uint16_t schema) const {
        auto it = over.find(name);
        return it == over.end() ? schema : it->second;
    }
    Builder& cls(const std::string& name, uint16_t schema) {
        f.cls(name, S(name, schema));
        return *this;
    }
    Builder& obj(const std::string& name, uint16_t schema) {
        f.obj(name, S(name, schema));
        return *this;
    }
};

// A file of the first schema: the data map, system options and output
// options follow the root without class entries.
std::string Schema1File(Overrides over = {}) {
    // f refers to the buffer inside b, so plain fields written through f and class entries written
    // through b land in one stream, in the order of the calls.
    Builder b{{}, over};
    Bytes& f = b.f;
    b.cls("CQVXSysManage", 1);
    f.byte(0).str("V10L10").str("OLD").str("").str("DB1");
    f.count(1);
    b.obj("CQVXDatabase", 1);
    f.count(1).str("a.prj");
    // The neighbouring bytes 2 and 3, and 5 and 6, differ, so a field taken from the byte beside
    // it shows up: the test expects 3 from GetCreateType and 5 from GetDelSaiType.
    f.byte(1).str("DB1").byte(2).byte(3).time(1000).str("cmt").byte(1).byte(5).byte(6).byte(1);
    f.count(1);
    b.obj("CQVXDbSource", 1);
    f.byte(0).byte(1).str("/s/A.cob").byte(3).time(5).byte(1).byte(2).str("R").str("X");
    f.count(0);  // children
    f.count(0);  // display sources
    // Data map, no class entry.
    f.count(1).str("C");
    // A map entry is its key followed by the object. "C" is therefore written twice, as the key
    // and among the category's own fields, and the two must agree. Databases and sources are
    // written without such a key.
    b.obj("CQVXDocCategory", 1);
    f.dword(1).str("C").byte(1).byte(2).byte(3).byte(4).byte(5);
    f.count(1).str("D1");
    b.obj("CQVXDocument", 1);
    // The document's numbers come before its name, as a count and then the values. The test finds
    // the document by 110001, not by its key "D1".
    f.count(1).dword(110001);
    f.str("D1").byte(1).byte(0).byte(0).byte(1).byte(0).str("").byte(0).str("T.DOT").byte(0);
    b.cls("CQVXEachOutOp", 1);
    // In this schema the part ends after three strings and three dwords. The third dword is the
    // together flag the test reads as 3; the occurs flag has no place here and must read as 0.
    f.str("/out").str(".doc").str("file").dword(1).dword(2).dword(3);
    f.count(0);  // keywords
    f.count(0);  // templates
    f.count(1);
    b.obj("CQVXDataLink", 1);
    // The node's own numbers are all 0, yet the test expects this tree under GetDocTypeLink(1), so
    // the family does not come from a number stored in the node.
    f.byte(0).str(sjis("設計書")).str("").dword(0).dword(0).byte(0).count(0);
    // System structure with its class entry.
    b.cls("CQVXSysStruct", 1);
    f.byte(0).str("OLD").str("name").str("outline").str("DB1").str("src");
    f.count(1);
    b.obj("CQVXSysUserInfo", 1);
    f.str("SYSTEM-NAME").str("v").byte(1);
    f.count(0);
    // System options, no class entry: the two maps bare, then common sources.
    f.count(1).str(sjis("ｶﾚﾝﾄ")).str("/cur");
    f.count(1).str(sjis("COBOL登録集")).str("cpy");
    b.cls("CQVXSysOpCommonSource", 1);
    f.byte(2);
    // The module set comes first, then the area set. Their two flag bytes are swapped, 1 0 here
    // and 0 1 below, so mixing up the sets changes what the test reads.
    b.cls("CQVXSysOpComSourceSet", 1);
    f.byte(1).byte(0).str("/com").str("*.cob");
    b.cls("CQVXSysOpComSourceSet", 1);
    f.byte(0).byte(1).str("").str("");
    // Output options, no class entry; the common part holds only the language.
    b.cls("CQVXOutOpLanguage", 1);
    f.byte(1).byte(0).byte(1);
    b.cls("CQVXOutOpDesignCommon", 1);
    f.byte(1).byte(0).str("font");
    // An output name entry follows the common part it belongs to: this one the design part, the
    // next one the list part. Their bytes 1 0 and 0 1 give the full-path flag in the first and the
    // copy-name flag in the second.
    b.cls("CQVXOutOpName", 1);
    f.byte(1).byte(0);
    b.cls("CQVXOutOpListCommon", 1);
    f.byte(0).byte(1).str("");
    b.cls("CQVXOutOpName", 1);
    f.byte(0).byte(1);
    return f.data;
}

// A file of schema 5010, its parts in the schemas of that time.
std::string Schema5010File(Overrides over = {}) {
    Builder b{{}, over};
    Bytes& f = b.f;
    b.cls("CQVXSysManage", 5010);
    f.byte(2).str("V40L40").str("default").str("").str("");
    f.count(2);
    // Makes two databases that differ only in name and dictionary file: "" gives "D" without a
    // dictionary, "d.dic" gives "Dd.dic" with one. The test expects dictionary type 2 for the
    // first and 0 for the second.
    for (const char* dic : {"", "d.dic"}) {
        b.obj("CQVXDatabase", 4040);
        f.count(0)
            .byte(0)
            .str(std::string("D") + dic)
            .byte(0)
            .byte(0)
            .time(0)
            .str("")
            .byte(0)
            .byte(0)
            .byte(0)
            .byte(0);
        f.str("rule").dword(4).time(77).str("x.sai").str(dic);
        f.count(0).count(0);
    }
    b.cls("CQVXDataMap", 4020);
    f.count(0);
    f.count(1).str("D");
    b.obj("CQVXDocument", 4020);
    f.count(0).str("D").byte(0).byte(0).byte(0).byte(0).byte(0).str("").byte(0).str("").byte(0);
    b.cls("CQVXEachOutOp", 4040);
    // Schema 4040 goes on where schema 1 stops: after the together flag 3 come the occurs flag 9
    // and, as words rather than dwords, the step count 2 and the byte count 3.
    f.str("").str("").str("").dword(1).dword(2).dword(3).dword(9).word(2).word(3);
    f.count(0).count(0).count(0);
    b.cls("CQVXSysStruct", 4040);
    f.byte(0).str("default").str("").str("").str("").str("").str("sys.dic").count(0).count(0);
    b.cls("CQVXSysOption", 4030);
    b.cls("CQVXSysOpEnvironment", 4040);
    f.count(0);
    b.cls("CQVXSysOpSourceExt", 4020);
    f.count(0);
    b.cls("CQVXSysOpMainProgram", 4020);
    f.count(1).str("MAIN");
    b.cls("CQVXSysOpCommonSource", 4020);
    f.byte(1);
    b.cls("CQVXSysOpComSourceSet", 4020);
    // From schema 4020 a source set ends with one byte more than in schema 1. The two sets here
    // differ in that byte alone, 0 and then 1.
    f.byte(0).byte(0).str("").str("").byte(0);
    b.cls("CQVXSysOpComSourceSet", 4020);
    f.byte(0).byte(0).str("").str("").byte(1);
    b.cls("CQVXSysOpCommentOpt", 4030);
    // The second string is the body rule file and the first dword the tab size. 2 is used because
    // files without this part read as 4, so a value that was skipped would be noticed.
    f.str("hf").str("body").dword(2).dword(1);
    b.cls("CQVXOutputOption", 4020);
    b.cls("CQVXOutOpCommon", 5010);
    b.cls("CQVXOutOpLanguage", 4020);
    f.byte(1).byte(1).byte(0);
    // The identifier's key "PI" is written before the object and again as its first field,
    // followed by the parts "P" and "I" and the name "SUB".
    f.count(1).str("PI");
    b.obj("CQVXIdentiferOutOp", 5010);
    f.str("PI").str("P").str("I").str("SUB");
    b.cls("CQVXOutOpDesign", 4020);
    b.cls("CQVXOutOpDesignCommon", 4020);
    f.byte(0).byte(0).str("");
    b.cls("CQVXOutOpName", 4020);
    f.byte(0).byte(0);
    b.cls("CQVXOutOpList", 4020);
    b.cls("CQVXOutOpListCommon", 4020);
    f.byte(0).byte(0).str("");
    b.cls("CQVXOutOpName", 4020);
    f.byte(0).byte(0);
    b.cls("CQVXOutOpResearch", 4020);
    // This is the last byte of the file. The truncation test's longest cut removes just this one,
    // so adding anything after it changes what that test covers.
    f.byte(1);  // PlatForm
    return f.data;
}

// A file of schema 4020: no platform; output options of the first schema
// stored with a class entry of schema 1.
std::string Schema4020File() {
    // Plain Bytes instead of Builder: no test overrides a schema in this file, so the numbers are
    // written as given.
    Bytes f;
    f.cls("CQVXSysManage", 4020);
    f.byte(0).str("V30L10").str("Defaults").str("pw").str("");
    f.count(1);
    f.obj("CQVXDatabase", 4030);
    f.count(0).byte(0).str("D").byte(0).byte(0).time(0).str("").byte(0).byte(0).byte(0).byte(0);
    // Schema 4030 ends the database's own fields with the time. The SAI and dictionary file names
    // that 4040 adds are absent, and the test expects both to be empty.
    f.str("rule").dword(6).time(99);
    f.count(0).count(0);
    // Five empty lists, in the order Schema1File fills them: categories, documents, keywords,
    // templates and type links.
    f.cls("CQVXDataMap", 1).count(0).count(0).count(0).count(0).count(0);
    f.cls("CQVXSysStruct", 4020);
    f.byte(0).str("id").str("").str("").str("").str("").count(0).count(0);
    f.cls("CQVXSysOption", 4020);
    f.cls("CQVXSysOpEnvironment", 4040).count(0);
    f.cls("CQVXSysOpSourceExt", 4020).count(0);
    f.cls("CQVXSysOpMainProgram", 4020).count(0);
    f.cls("CQVXSysOpCommonSource", 4020).byte(0);
    f.cls("CQVXSysOpComSourceSet", 4020).byte(0).byte(0).str("").str("").byte(0);
    f.cls("CQVXSysOpComSourceSet", 4020).byte(0).byte(0).str("").str("").byte(0);
    // After this schema 1 entry the parts follow directly, without the entries for the common,
    // design and list groups that schema 4020 puts around them.
    f.cls("CQVXOutputOption", 1);
    // The bytes are 0 1 1 here and 1 0 1 in Schema1File. Both tests expect a target flag of 1,
    // which fits the last byte.
    f.cls("CQVXOutOpLanguage", 1).byte(0).byte(1).byte(1);
    f.cls("CQVXOutOpDesignCommon", 1).byte(0).byte(0).str("");
    f.cls("CQVXOutOpName", 1).byte(0).byte(0);
    f.cls("CQVXOutOpListCommon", 1).byte(0).byte(0).str("");
    f.cls("CQVXOutOpName", 1).byte(0).byte(0);
    return f.data;
}

}  // namespace

TEST(OlderSchemas, FirstSchemaFile) {
    auto root = smftest::Load(Schema1File());
    EXPECT_EQ(root->GetSystemId(), "OLD");
    EXPECT_EQ(root->GetVersionLevel(), "V10L10");
    EXPECT_EQ(root->GetPlatForm(), 0);
    // The expected type follows the system id, not the root's leading byte: "OLD" and "Defaults"
    // give 2 with a leading 0, "default" gives 1 with a leading 2.
    EXPECT_EQ(root->GetApplyDicType(), 2);
    CQVXDatabase* db = root->GetSelectDb();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->GetStart()->at(0), "a.prj");
    EXPECT_EQ(db->GetCreateType(), 3);
    EXPECT_EQ(db->GetUpdate(), 1000);
    EXPECT_EQ(db->GetDelSaiType(), 5);
    EXPECT_EQ(db->GetCommentExtractFlag(), 1u);
    EXPECT_EQ(db->GetRuleFilename(), "");
    EXPECT_EQ(db->GetDicType(), 0);
    EXPECT_EQ(db->GetDbSource("/s/A.cob")->GetReplace(), "X");
    CQVXDataMap& map = *root->GetDataMap();
    EXPECT_EQ(map.GetDocCategory("C")->GetCommon(), 5);
    // The explicit uint32_t selects the lookup by document number instead of the one by name.
    CQVXDocument* doc = map.GetDocument(uint32_t{110001});
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTemplate(), "T.DOT");
    EXPECT_EQ(doc->GetEachOutOp()->GetTogetherFlag(), 3u);
    EXPECT_EQ(doc->GetEachOutOp()->GetOccursFlag(), 0u);
    EXPECT_EQ(doc->GetEachOutOp()->GetFileListIntensive(), 0u);
    EXPECT_NE(map.GetDocTypeLink(1), nullptr);
    EXPECT_EQ(root->GetSysStruct()->GetSysUserInfo("SYSTEM-NAME")->GetUser(), 1);
    EXPECT_EQ(root->GetSysStruct()->GetDicFilename(), "");
    CQVXSysOption& opt = *root->GetSysOption();
    EXPECT_EQ(opt.GetSysOpEnvironment()->GetCurrentFolder(), "/cur");
    // The file stores a single environment entry, so the other four must be supplied while
    // reading.
    EXPECT_EQ(opt.GetSysOpEnvironment()->size(), 5u);
    EXPECT_EQ(opt.GetSysOpSourceExt()->GetCobolCopyExt(), "cpy");
    EXPECT_EQ(opt.GetSysOpCommonSource()->GetComType(), 2);
    EXPECT_EQ(opt.GetSysOpCommonSource()->GetComModuleSource()->GetWildCard(), "*.cob");
    EXPECT_EQ(opt.GetSysOpCommonSource()->GetComModuleSource()->GetExtractFlag(), 1);
    EXPECT_EQ(opt.GetSysOpCommonSource()->GetComAreaSource()->GetHowtoFlag(), 1);
    // The first schema has no comment or item dictionary options; 4 and 1 are the defaults the
    // reader must fill in.
    EXPECT_EQ(opt.GetSysOpCommentOpt()->GetTabSize(), 4);
    EXPECT_EQ(opt.GetSysOpItemDicOpt()->GetComType(), 1);
    CQVXOutputOption& out = *root->GetOutOption();
    EXPECT_EQ(out.GetOutOpCommon()->GetOutOpLanguage()->GetTargetFlag(), 1);
    EXPECT_EQ(out.GetOutOpCommon()->GetOutOpOfficeType()->GetOfficeType(), 0);
    EXPECT_EQ(out.GetOutOpDesign()->GetOutOpDesignCommon()->GetDocFont(), "font");
    EXPECT_EQ(out.GetOutOpDesign()->GetOutOpDesignCommon()->GetOutOpName()->GetFullPathFlag(), 1);
    EXPECT_EQ(out.GetOutOpList()->GetOutOpListCommon()->GetOutOpName()->GetCopyNameFlag(), 1);
    // Written back, it reads as the same tree in today's schemas.
    std::string again = smftest::Store(*root);
    // The comparison starts from the first stored text, not from the input: the input is in the
    // old layout, so its bytes could never match. Storing, loading and storing again must change
    // nothing.
    EXPECT_EQ(smftest::Store(*smftest::Load(again)), again);
}

TEST(OlderSchemas, Schema5010File) {
    auto root = smftest::Load(Schema5010File());
    EXPECT_EQ(root->GetApplyDicType(), 1);  // "default" in any case
    EXPECT_EQ(root->GetPlatForm(), 1);
    CQVXDatabase* noDic = root->GetDb("D");
    CQVXDatabase* withDic = root->GetDb("Dd.dic");
    ASSERT_TRUE(noDic && withDic);
    EXPECT_EQ(noDic->GetDicType(), 2);
    EXPECT_EQ(withDic->GetDicType(), 0);
    EXPECT_EQ(withDic->GetSAIFilename(), "x.sai");
    EXPECT_EQ(withDic->GetCommentExtractDate(), 77);
    EXPECT_EQ(withDic->GetCommentFolder(), "");
    CQVXEachOutOp* each = root->GetDataMap()->GetDocument("D")->GetEachOutOp();
    EXPECT_EQ(each->GetOccursFlag(), 9u);
    EXPECT_EQ(each->GetNumstep(), 2);
    EXPECT_EQ(each->GetNumbyte(), 3);
    EXPECT_EQ(each->GetFileListIntensive(), 0u);
    // The structure does not follow the database's rule: it names sys.dic and still gives 2, where
    // a database with a named dictionary gives 0.
    EXPECT_EQ(root->GetSysStruct()->GetDicType(), 2);
    CQVXSysOption& opt = *root->GetSysOption();
    EXPECT_EQ(opt.GetSysOpMainProgram()->GetMainSource()->at(0), "MAIN");
    EXPECT_EQ(opt.GetSysOpCommonSource()->GetComModuleSource()->GetExtractFlag(), 0);
    EXPECT_EQ(opt.GetSysOpCommentOpt()->GetBodyRuleFile(), "body");
    EXPECT_EQ(opt.GetSysOpCommentOpt()->GetTabSize(), 2);
    EXPECT_EQ(opt.GetSysOpItemDicOpt()->GetComType(), 1);
    EXPECT_TRUE(opt.GetSysOpItemDicOpt()->GetAllOpConvertRule().empty());
    CQVXOutOpCommon& common = *root->GetOutOption()->GetOutOpCommon();
    EXPECT_EQ(common.GetOutOpOfficeType()->GetOfficeType(), 0);
    // The lookup uses a key built from the two parts, while the key text read from the file is
    // kept separately and checked below.
    CQVXIdentiferOutOp* id = common.GetIdentifer(CQVXIdentiferOutOp::MakeKeyName("P", "I"));
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->GetSubPrgName(), "SUB");
    EXPECT_EQ(id->GetStoredKeyName(), "PI");
}

TEST(OlderSchemas, Schema4020File) {
    auto root = smftest::Load(Schema4020File());
    EXPECT_EQ(root->GetApplyDicType(), 2);  // "Defaults" is not "Default"
    EXPECT_EQ(root->GetPlatForm(), 0);
    CQVXDatabase* db = root->GetDb("D");
    EXPECT_EQ(db->IsExtractedComment(), 1);
    EXPECT_EQ(db->GetSAIFilename(), "");
    EXPECT_EQ(db->GetDicFilename(), "");
    // A schema without a dictionary field gives 0, unlike a 4040 database whose field is present
    // but empty, which gives 2.
    EXPECT_EQ(db->GetDicType(), 0);
    EXPECT_EQ(root->GetSysOption()->GetSysOpCommentOpt()->GetTabSize(), 4);
    EXPECT_EQ(root->GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->GetTargetFlag(), 1);
    EXPECT_TRUE(root->GetOutOption()->GetOutOpCommon()->GetAllIdentifer()->empty());
}

TEST(OlderSchemas, UnknownSchemasAreRefused) {
    // Known schemas are a matter of each class: 5010 is accepted for the root and the common
    // output options but refused for the structure and the system options. The overridden class
    // must occur in the chosen file; the source case needs Schema1File because the databases of
    // Schema5010File hold no sources.
    std::vector<std::pair<std::string, std::string>> files = {
        {"root 5020", Schema5010File({{"CQVXSysManage", 5020}})},
        {"root 2", Schema1File({{"CQVXSysManage", 2}})},
        {"database 5040", Schema5010File({{"CQVXDatabase", 5040}})},
        {"structure 5010", Schema5010File({{"CQVXSysStruct", 5010}})},
        {"source 4030", Schema1File({{"CQVXDbSource", 4030}})},
        {"document 5030", Schema1File({{"CQVXDocument", 5030}})},
        {"options 5010", Schema5010File({{"CQVXSysOption", 5010}})},
        {"comment options 4040", Schema5010File({{"CQVXSysOpCommentOpt", 4040}})},
        {"common output 5030", Schema5010File({{"CQVXOutOpCommon", 5030}})},
    };
    for (const auto& [what, bytes] : files) {
        try {
            smftest::Load(bytes);
            // ADD_FAILURE records the failure and lets the loop go on, so one accepted file does
            // not hide the results of the others.
            ADD_FAILURE() << what << " was accepted";
        } catch (const platform::ArchiveException& e) {
            EXPECT_EQ(e.m_cause, platform::ArchiveException::badSchema) << what;
        }
    }
}

TEST(OlderSchemas, TruncatedFileIsAnEndOfFile) {
    std::string bytes = Schema5010File();
    // The cuts fall inside the root's class entry, in the middle of the file, and just before the
    // final platform byte. Even the last, with the whole tree but that byte present, must be
    // refused.
    for (size_t cut : {size_t{3}, bytes.size() / 2, bytes.size() - 1}) {
        try {
            smftest::Load(bytes.substr(0, cut));
            ADD_FAILURE() << "cut at " << cut;
        } catch (const platform::ArchiveException& e) {
            EXPECT_EQ(e.m_cause, platform::ArchiveException::endOfFile) << cut;
        }
    }
}
