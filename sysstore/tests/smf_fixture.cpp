// A filled system tree for the store's tests.
#include "smf_fixture.h"

#include "platform/text/sjis.h"

using platform::text::sjis;

namespace smftest {

// Fills the caller's root in place and turns such a tree into archive bytes and back. Entries of
// lists are built as locals and handed to the Add calls by address, while the single parts, such
// as the data map, structure and options, are reached through root's getters and set directly. The
// locals end with their block, so the fixture relies on the Add calls taking copies. Store and
// Load mirror each other over a memory stream: class entry first, then the tree's own Serialize,
// then Close.
void FillSystem(CQVXSysManage& root, int databases) {
    root.SetSmfType(2);
    root.SetVersionLevel("V40L40");
    // ShorterTreeReadsBack writes a tree with this same id over a filled one, and WriteSmf refuses
    // a tree of another id, so a change here has to be made there too.
    root.SetSystemId("SYS01");
    root.SetPassWord("$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA");
    root.SetPlatForm(2);
    root.SetApplyDicType(2);
    // Zero gives a tree without databases. FailedWriteKeepsThePreviousFile needs 60 passes to fill
    // more than three archive buffers, so dropping fields from this loop can make its size check
    // fail.
    for (int i = 0; i < databases; ++i) {
        CQVXDatabase db;
        db.SetStart("C:/proj/pay" + std::to_string(i) + ".prj");
        db.SetStart(sjis("給与"));
        // Cycles through 1 to 5: i = 4 gives 5, and i = 5 starts again at 1.
        db.SetStartType(static_cast<uint8_t>(1 + i % 5));
        db.SetDatabase("DB" + std::to_string(i));
        db.SetCreate(4);
        db.SetCreateType(2);
        db.SetUpdate(1700000000 + i);
        db.SetComment(sjis("給与計算データベース"));
        db.SetSubFolder(1);
        db.SetDelSaiType(3);
        db.SetFixType(4);
        db.SetSysStructType(1);
        db.SetRuleFilename("rule.ini");
        db.SetCommentExtractFlag(2);
        db.SetCommentExtractDate(1700000500);
        db.SetSAIFilename("pay.sai");
        db.SetDicFilename("pay.dic");
        db.SetDicType(1);
        db.SetCommentFolder("/work/cmt");
        CQVXDbSource src;
        src.SetLevel(0);
        src.SetAdd(1);
        src.SetSource("/src/PAY" + std::to_string(i) + ".cob");
        src.SetSourceType(3);
        src.SetUpdate(1600000000);
        src.SetSection(1);
        src.SetQuotation(2);
        src.SetRecord("REC");
        src.SetReplace("==A== BY ==B==");
        // Copied before src gets a lower entry, so the child takes over src's other values but has
        // no child of its own; only level and source then differ.
        CQVXDbSource child(src);
        child.SetLevel(1);
        child.SetSource("/src/COPY.cbl");
        src.AddLow(&child);
        db.AddDbSource(&src);
        // Changed only after AddDbSource, so that the source entry is added with type 3 and the
        // display entry, otherwise alike, with type 6.
        src.SetSourceType(6);
        db.AddDisplay(&src);
        root.AddDb(&db);
    }
    // Names the database of the first pass; with a count of zero no such database is in the tree.
    root.SetSelectDb("DB0");

    CQVXDataMap& map = *root.GetDataMap();
    for (unsigned c = 1; c <= 3; ++c) {
        CQVXDocCategory cat;
        cat.SetCategoryNo(c);
        cat.SetCategory(CQVXDataMap::CategoryKey(c));
        cat.SetForm(1);
        cat.SetCreate(2);
        cat.SetCreateType(4);
        cat.SetLanguage(3);
        map.AddDocCategory(&cat);
        CQVXDataLink rootLink;
        // The same key as the category above, which ties this link tree to its category.
        rootLink.SetKey(CQVXDataMap::CategoryKey(c));
        CQVXDataLink group;
        group.SetLevel(1);
        group.SetKey("G" + std::to_string(c));
        group.SetKeyNo(c * 10);
        group.SetParam(-5);
        CQVXDataLink leaf;
        leaf.SetLevel(2);
        leaf.SetKey("DOC" + std::to_string(c));
        leaf.SetKeyNo(c * 100);
        // Linked from the inside out: each entry is complete before it goes into its parent, since
        // a later change to the local would not reach a copy. For c = 2 the chain is the category
        // key, then G2 with number 20, then DOC2 with number 200.
        group.AddLow(&leaf);
        rootLink.AddLow(&group);
        map.AddDocTypeLink(&rootLink);

        CQVXDocument doc;
        doc.SetDocNo(100000 + c * 10000 + 1);
        doc.SetDocNo(200000 + c * 10000 + 1);
        // Matches the key of the leaf link built in the same pass.
        doc.SetDoc("DOC" + std::to_string(c));
        doc.SetForm(9);
        doc.SetCreate(1);
        doc.SetLanguage(1);
        doc.SetTemplate("T" + std::to_string(c) + ".DOT");
        // Set for the second document only, so both flag values occur in the tree.
        doc.SetTemplateFlag(static_cast<uint8_t>(c == 2));
        CQVXEachOutOp& each = *doc.GetEachOutOp();
        each.SetFolder("/out");
        each.SetExt(".docx");
        each.SetFile(sjis("仕様書"));
        each.SetOutputFlag(1);
        each.SetOutput(2);
        each.SetTogetherFlag(3);
        each.SetOccursFlag(4);
        each.SetNumstep(5);
        each.SetNumbyte(6);
        each.SetFileListIntensive(7);
        map.AddDocument(&doc);
    }
    CQVXDocKeyword kw;
    kw.SetKeywordNo(1);
    kw.SetKeywordId("DOCUMENT-TITLE");
    kw.SetKeyword(sjis("表題"));
    kw.SetAlias("TITLE");
    kw.SetGetType(1);
    kw.SetUser(8);
    map.AddDocKeyword(&kw);
    CQVXTemplate templ;
    templ.SetTemplateNo(1);
    // This file name and DOC1 below are those of the first document in the loop above.
    templ.SetTemplateFile("T1.DOT");
    templ.SetTemplateName(sjis("標準"));
    templ.SetTemplateType(2);
    templ.SetUseDoc("DOC1");
    templ.SetDefault(1);
    templ.SetOutType(6);
    map.AddTemplate(&templ);

    CQVXSysStruct& st = *root.GetSysStruct();
    st.SetId("SYS01");
    st.SetName(sjis("給与システム"));
    st.SetOutline("outline");
    st.SetLinkDb("DB0");
    st.SetLinkDbSource("/src");
    st.SetDicFilename("sys.dic");
    st.SetDicType(2);
    CQVXSysUserInfo info;
    info.SetDocKeyword("SYSTEM-NAME");
    info.SetValue(sjis("給与"));
    info.SetUser(1);
    st.AddSysUserInfo(&info);
    CQVXSysStruct sub;
    sub.SetLevel(1);
    sub.SetId("SUB1");
    // DB1 exists only when at least two databases were asked for.
    sub.SetLinkDb("DB1");
    CQVXSysStruct proc;
    proc.SetLevel(2);
    proc.SetId("P1");
    // The same user entry also hangs on the top structure, so the entry is stored at level 2 as
    // well as at the root.
    proc.AddSysUserInfo(&info);
    sub.AddLow(&proc);
    st.AddLow(&sub);

    CQVXSysOption& opt = *root.GetSysOption();
    opt.GetSysOpEnvironment()->SetCurrentFolder("/cur");
    opt.GetSysOpEnvironment()->SetWorkFolder("/work");
    opt.GetSysOpEnvironment()->SetVkadFolder("/vkad");
    opt.GetSysOpSourceExt()->SetCobolFileExt("\"cob\"\"cbl\"");
    opt.GetSysOpSourceExt()->SetPrintDefExt("pmd UTF32 pmu");
    std::vector<std::string> mains{"MAIN1", "MAIN2"};
    opt.GetSysOpMainProgram()->SetMainSource(&mains);
    CQVXSysOpCommonSource& com = *opt.GetSysOpCommonSource();
    com.SetComType(3);
    com.GetComModuleSource()->SetSetFlag(1);
    com.GetComModuleSource()->SetFolder("/common");
    com.GetComModuleSource()->SetWildCard("COM*");
    com.GetComModuleSource()->SetExtractFlag(0);
    com.GetComAreaSource()->SetHowtoFlag(2);
    opt.GetSysOpCommentOpt()->SetRuleFiles("body.ini", "hf.ini");
    opt.GetSysOpCommentOpt()->SetTabSize(8);
    opt.GetSysOpCommentOpt()->SetLineCommentFlag(1);
    CQVXSysOpItemDicOpt& dic = *opt.GetSysOpItemDicOpt();
    dic.SetErrflg(1);
    dic.SetErrFile("err.txt");
    dic.SetItemConv(3);
    dic.SetComType(2);
    dic.SetSameRule(1);
    for (uint32_t t = 1; t <= 2; ++t) {
        CQVXOpConvertRule rule;
        rule.SetObjType(t);
        rule.SetConvMethodflg(2);
        rule.SetComCharnum(3);
        rule.SetConvCharnum(4);
        rule.SetDelimChar("-_");
        rule.SetDelimCharFlag(1);
        dic.AddOpConvertRule(&rule);
    }

    CQVXOutputOption& out = *root.GetOutOption();
    out.GetOutOpCommon()->GetOutOpLanguage()->SetCobolFlag(1);
    out.GetOutOpCommon()->GetOutOpLanguage()->SetTargetFlag(2);
    out.GetOutOpCommon()->GetOutOpOfficeType()->SetOfficeType(1);
    CQVXIdentiferOutOp id;
    // Takes the same two strings as the program and identifier names set below; keep them in step.
    id.SetKeyName("PROG", "IDENT");
    id.SetProgramName("PROG");
    id.SetIdentName("IDENT");
    id.SetSubPrgName("SUBPRG");
    out.GetOutOpCommon()->AddIdentifer(&id);
    out.GetOutOpDesign()->GetOutOpDesignCommon()->SetTitleFlag(1);
    out.GetOutOpDesign()->GetOutOpDesignCommon()->SetDocFont(sjis("ＭＳ 明朝"));
    out.GetOutOpDesign()->GetOutOpDesignCommon()->GetOutOpName()->SetFullPathFlag(1);
    out.GetOutOpList()->GetOutOpListCommon()->SetDecorateFlag(1);
    out.GetOutOpList()->GetOutOpListCommon()->GetOutOpName()->SetCopyNameFlag(1);
}

}  // namespace smftest

namespace smftest {

std::string Store(CQVXSysManage& root) {
    platform::archive::MemoryStream stream;
    platform::archive::Archive ar(stream, platform::archive::Archive::store);
    // The class entry comes before the content, as in a file. Its 19 bytes are three words
    // (marker, schema, name length) and the 13 letters of the name.
    ar.WriteClass(&CQVXSysManage::GetThisClass());
    root.Serialize(ar);
    // The archive buffers its output, so it has to be closed before the stream's bytes are taken.
    ar.Close();
    return stream.Bytes();
}

std::unique_ptr<CQVXSysManage> Load(const std::string& bytes) {
    platform::archive::MemoryStream stream(bytes);
    platform::archive::Archive ar(stream, platform::archive::Archive::load);
    auto root = std::make_unique<CQVXSysManage>();
    // Consumes the class entry that Store puts in front; without this, Serialize would take those
    // bytes for the first fields. If reading throws, the unique_ptr frees the partly filled tree.
    ar.ReadClass(&CQVXSysManage::GetThisClass());
    root->Serialize(ar);
    ar.Close();
    return root;
}

}  // namespace smftest
