// A request with every option class filled.
#include "request_fixture.h"

#include "platform/text/sjis.h"
#include "request/CQVXOOpOutDocInfClass.h"
#include "request/CQVXOOpOutDocInfCopyCross.h"
#include "request/CQVXOOpOutDocInfCpyList.h"
#include "request/CQVXOOpOutDocInfDataItemCross.h"
#include "request/CQVXOOpOutDocInfFile.h"
#include "request/CQVXOOpOutDocInfFileCross.h"
#include "request/CQVXOOpOutDocInfForm.h"
#include "request/CQVXOOpOutDocInfItemExp.h"
#include "request/CQVXOOpOutDocInfLay.h"
#include "request/CQVXOOpOutDocInfMod.h"
#include "request/CQVXOOpOutDocInfPrgList.h"
#include "request/CQVXOOpOutDocInfRecLay.h"
#include "request/CQVXOOpOutDocInfSec.h"

namespace reqtest {

namespace {

using platform::text::sjis;

// Name and alias are the same for each keyword made here, so two of them differ only by
// identifier, value and origin (from, 0 unless given).
CQVXOOpKeyword Kw(const char* id, const char* value, uint8_t from = 0) {
    CQVXOOpKeyword k(id, "name", "alias", value);
    k.SetKeywordFrom(from);
    k.SetKeywordStatus(2);
    return k;
}

// Gives a setting the part that the document kinds of this fixture have in common. Only the title
// value differs between calls, so it tells which object a setting came from. It is a template, so
// each setter is called on the object's own class.
template <class T>
void Base(T& s, const char* title) {
    s.SetTitleKeyword(Kw("TITLE", title));
    CQVXOOpKeywordArray k;
    // With false, Add appends without looking for an equal identifier; in a list that is still
    // empty this makes no difference.
    k.Add(Kw("K1", "v1"), false);
    s.SetKeywords(k);
    s.SetTemplate("/templates/t.dot");
    s.SetCustom(1);
    s.SetTemplateType(2);
}

// One node of the system tree. The level goes in as the struct kind: 1 for the system, 2 for a
// subsystem, 3 for a process. The LEVEL keyword carries the node's name as its value, so each node
// has different keywords.
CQVXOOpOutSystemStruct Node(const std::string& name, const std::string& folder, uint8_t level) {
    CQVXOOpOutSystemStruct n;
    n.SetName(name);
    n.SetStructKind(level);
    n.AddFolder(folder);
    CQVXOOpKeywordArray k;
    k.Add(Kw("LEVEL", name.c_str()), false);
    n.SetKeywords(k);
    return n;
}

}  // namespace

// Common, table, extract, comment and conversion settings are written in place through pointers
// into r. The output and error settings are built in locals and handed over when complete.
CQVXOOpOption FullRequest() {
    CQVXOOpOption r;

    CQVXOOpCommonInf& c = *r.GetCommonInfObject();
    c.SetWorkFolder("/tmp/work");
    c.SetUTF32PrintDefExt("PMD");
    // Shift-JIS text puts double-byte characters into the request beside the plain ASCII values.
    c.SetToolName(sjis("ドキュメント"));
    c.SetVersion("5.0");
    c.SetProcType(3);
    c.SetVkadFolder("/defs");
    c.SetPlatForm(1);
    c.SetDBType(2);

    CQVXOOpDocTableMap& t = *r.GetDocTableMapObject();
    t.AddDocumentKind(2, 210010);
    t.AddDocumentKind(2, 220020);
    // Group 5 is new, so it takes the list as it stands. The table then holds group 2 with two
    // kinds, group 5 with two and group 102 with one.
    t.AddDocumentKind(5, CQVXOOpDocArray{510010, 510020});
    t.AddDocumentKind(102, 10230010);

    CQVXOOpExtractInf& e = *r.GetExtractInfObject();
    e.SetDBFileName("/db/sys.dbm");
    e.SetNohinAllOut(0);
    e.SetNohinMainList(CQVXStringArray{"MAIN1"});
    e.AddMainProgram(CQVXStringArray{"MAIN1", "MAIN2"});
    e.SetSupportLang(3);
    e.SetOuputStyle(1);
    e.SetMainType(2);
    e.SetFileType(7);
    e.AppendResource("/src/a.cbl");
    e.SetModCommonKind(2);
    e.SetModCommonOutputAll(1);
    e.AppendModCommonResource("COM*");
    e.SetCpyCommonKind(1);
    e.AppendCpyCommonResource("/copy/common");

    CQVXOOpOutputInf out;
    CQVXOOpOutSystemStructInf ss;
    ss.SetDBLinkKind(2);
    ss.SetDBLink("SUB1");
    ss.AddSystem(Node("SYS", "/src", 1), 0);
    ss.AddSubSystem(Node("SUB1", "/src/sub1", 2), 0);
    ss.AddSubSystem(Node("SUB2", "/src/sub2", 2), 0);
    // The subsystem must be in the tree before its processes: AddProcess returns 0 for a name it
    // does not find, and the result is not looked at here. The model test expects two processes
    // under SUB1 after a store and load.
    ss.AddProcess("SUB1", Node("P1", "/src/sub1/p1", 3));
    ss.AddProcess("SUB1", Node("P2", "/src/sub1/p2", 3));
    ss.AddProcess("SUB2", Node("P3", "/src/sub2/p3", 3));
    out.SetSystemStructInf(ss);

    CQVXOOpOutCommonInf oc;
    oc.SetTargetResource(1);
    oc.SetStorageStyle(2);
    oc.SetStorage("/out/");
    oc.SetImageFolder("/out/img");
    CQVXOOpKeywordArray ck;
    // The converted text stays valid until the end of this full expression, which is as long as Kw
    // needs the pointer.
    ck.Add(Kw("SYSTEM", sjis("システム").c_str()), false);
    oc.SetKeywords(ck);
    oc.GetIdentiferObject()->Add(CQVXOOpIdentifer("PROG", "IDENT", "SUBPRG"), false);
    out.SetCommonInf(oc);

    CQVXOOpOutSpcInf spc;
    spc.SetOutputType(2);
    spc.SetOutFileNameOp(1);
    spc.SetOutCopyNameOp(2);
    spc.SetDataItemStyle(1);
    spc.SetImageFontname("Gothic");
    spc.SetTitleTexture(0);
    out.SetSpcInf(spc);

    CQVXOOpOutListInf lst;
    lst.SetOutputType(4);
    lst.SetOutFileNameOp(2);
    lst.SetOutCopyNameOp(1);
    lst.SetTitleTexture(0);
    lst.SetLineTexture(1);
    lst.SetBorder(0);
    out.SetListInf(lst);

    CQVXOOpOutCrossInf crs;
    crs.SetOutputType(1);
    // The first argument picks the variant. The two variants get different values, file names 1
    // and 2 but copy names 2 and 1, so that a mix-up of variants or of options shows.
    crs.SetOutFileNameOp(1, 1);
    crs.SetOutFileNameOp(2, 2);
    crs.SetOutCopyNameOp(1, 2);
    crs.SetOutCopyNameOp(2, 1);
    crs.SetOutLineNumOp(1, 1);
    crs.SetOutLineNumOp(2, 0);
    crs.SetOutputStyle(3);
    crs.SetMaxLine(100);
    crs.SetMaxColumn(20);
    crs.SetOutHeaderOp(0);
    crs.SetCondition(1, CQVXStringArray{"A*"});
    crs.SetCondition(2, CQVXStringArray{"B?", "C"});
    out.SetCrossInf(crs);

    // Each document kind number is paired with an object of the settings class that suits it,
    // beginning with the plain one.
    CQVXOOpOutDocInfMap m;
    CQVXOOpOutDocInf plain;
    Base(plain, "plain");
    m.AddDocInf(110010, &plain);
    CQVXOOpOutDocInfSec sec;
    Base(sec, "sec");
    sec.SetCallCondition(1);
    sec.SetSectionMerge(1);
    m.AddDocInf(210020, &sec);
    CQVXOOpOutDocInfMod mod;
    Base(mod, "mod");
    mod.SetCommonFlag(1);
    m.AddDocInf(210040, &mod);
    CQVXOOpOutDocInfPrgList prg;
    Base(prg, "prg");
    prg.SetOutputProg(1);
    m.AddDocInf(220010, &prg);
    CQVXOOpOutDocInfClass cls;
    Base(cls, "cls");
    cls.SetOutputKRBASE(1);
    m.AddDocInf(610010, &cls);
    CQVXOOpOutDocInfLay lay;
    Base(lay, "lay");
    lay.SetOvLayFolder(CQVXStringArray{"/ovl1", "/ovl2"});
    lay.SetOvLayExtension("OVD");
    lay.SetMediaFile("media.dat");
    lay.SetEditedImage(1);
    m.AddDocInf(410010, &lay);
    CQVXOOpOutDocInfItemExp item;
    Base(item, "item");
    item.SetFixedLiteral(1);
    m.AddDocInf(310020, &item);
    CQVXOOpOutDocInfFile file;
    Base(file, "file");
    file.SetOutputAllFiles(1);
    file.SetOutputIntensive(2);
    m.AddDocInf(510010, &file);
    CQVXOOpOutDocInfRecLay rec;
    Base(rec, "rec");
    rec.SetPageStep(3);
    rec.SetStepLen(10);
    rec.SetOmitSameStep(1);
    rec.SetOmitSameStepOccurs(1);
    rec.SetDoubleLayoutType(0x10101);
    rec.SetOutputAllFiles(1);
    rec.SetOutputIntensive(1);
    m.AddDocInf(510020, &rec);
    // The same kind a second time gives it two settings under one key, so the request also covers
    // a kind with more than one entry.
    m.AddDocInf(510020, &rec);
    CQVXOOpOutDocInfCpyList cpy;
    Base(cpy, "cpy");
    cpy.SetOutputCommonAreaFlag(1);
    m.AddDocInf(920010, &cpy);
    CQVXOOpOutDocInfDataItemCross dic;
    Base(dic, "dic");
    dic.SetMergeType(2);
    dic.SetExtractItemType(3);
    m.AddDocInf(10230010, &dic);
    CQVXOOpOutDocInfCopyCross cc;
    Base(cc, "cc");
    cc.SetCopyKind(2);
    m.AddDocInf(10230020, &cc);
    CQVXOOpOutDocInfFileCross fc;
    Base(fc, "fc");
    fc.SetMergeType(1);
    fc.SetOutputAllFiles(1);
    m.AddDocInf(10230030, &fc);
    CQVXOOpOutDocInfForm form;
    Base(form, "form");
    form.SetOutComProcedure(1);
    form.SetOutHvnOrZent(0);
    form.SetOutAllControl(1);
    m.AddDocInf(1010010, &form);
    out.SetDocInfMap(m);
    r.SetOutputInf(out);

    CQVXOOpCommentInf& cm = *r.GetCommentInfObject();
    cm.SetHFCommentRule("/rules/r0.rul", 0);
    cm.SetHFCommentRule("/rules/r1.rul", 1);
    cm.SetCommentFlag(1);
    cm.SetLineCommentFlag(1);
    cm.AddCommentKeyword(Kw("CMT", "c", 5));
    cm.SetCommentFolder("/comments");

    CQVXOOpConvertJPInf& jp = *r.GetConvertJPInfObject();
    jp.SetOutputType(2);
    jp.SetRecLayOutputType(3);
    jp.SetSearchType(2);
    // 5 is targets 1 and 4 in one call, the same value that adding them one after the other gives.
    jp.AddConvTarget(5);
    jp.SetUseSameRule(1);
    jp.AddDicName("/dic/a.dic");
    jp.AddDicType(4);
    CQVXOOpConvertJPRule rule;
    rule.SetTargetKind(4);
    rule.SetSeparateFlag(0);
    rule.SetCommonLen(3);
    rule.SetSepLen(1);
    rule.SetSepChar('-');
    rule.SetKeepSepChar(0);
    jp.AddRule(&rule);
    // The local rule is used again, so the second rule differs from the first only in its target
    // kind. Slot 0 keeps kind 4 only as long as AddRule takes a copy.
    rule.SetTargetKind(192);
    jp.SetAtRule(3, &rule);  // slots 1 and 2 stay empty

    CQVXErrorInf err;
    err.SetErrorInfo(1, 'g', 5, 6, 7, 8);
    r.SetErrorInf(err);
    return r;
}

}  // namespace reqtest
