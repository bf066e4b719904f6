// Readable dump of an analysis database through the library's queries.
#include "tools/dbmdump/CQVXDbmDumper.h"

#include <cstdarg>
#include <functional>

#include "foundation/apiload/CQVXCobolAPI.h"
#include "platform/except/walk_path.h"
#include "platform/text/sjis.h"

namespace {

using platform::text::Format;

// Writes an analysis database as indented text by asking the COBOL analysis library for one linked
// list after another. Dump writes the version line and starts a Walker, which goes from modules to
// programs, classes and methods, and from those to their items, files, copies, labels and calls.
// Check turns a failed query into a FAILED line, and the text gathered up to then stays in the
// caller's string. Lists go back to the library through Free once their lines are written, and a
// null name is shown as "-".
std::string S(const char* p) {
    return p ? std::string(p) : std::string("-");
}

class Walker {
public:
    // Both arguments are kept as references, so the API object and the string must outlive the
    // walker. In Dump the walker is a local and ends first.
    Walker(CQVXCobolAPI& api, std::string& out) : m_api(api), m_out(out) {}

    bool Run();

private:
    // Appends one line at the given depth.
    void Line(int depth, const std::string& text) {
        // Two blanks for each depth, so depth 3 gives six. The depth must not be negative: the
        // cast would turn -1 into a huge count.
        m_out.append(static_cast<size_t>(depth) * 2, ' ');
        m_out += text;
        m_out += '\n';
    }
    // The queries return 0 for failure. Callers pass the result straight in, so the error record
    // is fetched before another library call is made. The line goes to depth 0 however deep the
    // walk is, and false tells the caller to give up.
    bool Check(int rc, const char* what) {
        if (rc) return true;
        tagKTAERRORINFO e{};
        m_api.GetLastAPIError(&e);
        Line(0, Format("FAILED %s: %d %d %d %d %s", what, e.oType, e.oCode, e.aType, e.aCode, e.message));
        return false;
    }
    // A record met again on the walk's own path: the tree is cyclic.
    bool Damaged(const std::string& what) {
        // The same form as a failed query but without error numbers, since the library has
        // reported nothing here.
        Line(0, "FAILED damaged database: " + what);
        return false;
    }
    template <class T>
    void Free(int kind, T* list) {
        // Nothing ties kind to T, so the caller must pass the constant that belongs to the record
        // type, such as KTA_KIND_COPY for tagKTACOPYINFO. Callers do not test for an empty result
        // first; a null list is passed on as it is.
        m_api.KTADeleteInterface(kind, list);
    }
    std::string CopyOf(tagKTASEARCHINFO* key, void* element, uint8_t kind);
    std::string Place(int inCopy, int line, tagKTASEARCHINFO* key, void* element, uint8_t kind) {
        if (!inCopy) return Format("line %d", line);
        return Format("line %d in %s", line, CopyOf(key, element, kind).c_str());
    }

    bool Module(tagKTAMODULENAMEINFO* m);
    bool Program(int depth, tagKTAMODULENAMEINFO* m, tagKTAPROGRAMINFO* p);
    bool Class(int depth, tagKTAMODULENAMEINFO* m, tagKTACLASSINFO* c);
    bool Method(int depth, tagKTAMODULENAMEINFO* m, tagKTACLASSINFO* c, tagKTAMETHODINFO* me);
    bool UnitBody(int depth, tagKTAMODULENAMEINFO* m, tagKTASEARCHINFO* key, void* unit, uint8_t kind);
    bool Params(int depth, tagKTASEARCHINFO* key, tagKTAPARAMETERINFO* list, const char* tag);
    bool Calls(int depth, tagKTASEARCHINFO* key, tagKTACALLNAMEINFO* list);
    bool Items(int depth, tagKTASEARCHINFO* key, tagKTADATAITEMINFO* list);
    bool Item(int depth, tagKTASEARCHINFO* key, tagKTADATAITEMINFO* i);
    bool Files(int depth, tagKTASEARCHINFO* key, tagKTAFILEINFO* list);
    bool Copies(int depth, tagKTASEARCHINFO* key, tagKTACOPYINFO* list, bool children);
    bool Positions(int depth, tagKTASEARCHINFO* key, tagKTAPOSITIONINFO* list);
    bool ClassList(int depth, const char* tag, tagKTACLASSINFO* list, tagKTASEARCHINFO* key);
    bool Sources(tagKTAMODULENAMEINFO* m);

    CQVXCobolAPI& m_api;
    std::string& m_out;
    platform::WalkPath<int64_t> m_programs;  // units of the programs being dumped
};

// Gives "?" when the query fails, "source" when it succeeds without a copy, and otherwise the
// copy's name and line. A failure here does not go through Check: it leaves no FAILED line and the
// walk goes on.
std::string Walker::CopyOf(tagKTASEARCHINFO* key, void* element, uint8_t kind) {
    tagKTACOPYINFO* c = nullptr;
    if (!m_api.KTAGetCopyNameOfData(key, element, kind, &c)) return "?";
    // The text is copied into s before the record is given back, because c and its strings may not
    // be read after Free.
    std::string s = c ? Format("%s(line %d)", S(c->pszTextName).c_str(), c->nLine) : std::string("source");
    Free(KTA_KIND_COPY, c);
    return s;
}

bool Walker::Run() {
    // Modules are asked for by kind, 1 to 3, so the dump is ordered by kind first and by the
    // library's list order within a kind.
    for (int kind = 1; kind <= 3; ++kind) {
        tagKTAMODULENAMEINFO* mods = nullptr;
        if (!Check(m_api.KTAGetModuleInDB(kind, &mods), "KTAGetModuleInDB")) return false;
        bool ok = true;
        // A false ok ends the loop, but the list is still given back before Run returns. The same
        // pattern of ok, Free and then the test recurs in the methods below.
        for (auto* m = mods; m && ok; m = m->pNext) ok = Module(m);
        Free(KTA_KIND_MODULE, mods);
        if (!ok) return false;
    }
    return true;
}

bool Walker::Module(tagKTAMODULENAMEINFO* m) {
    Line(0, Format("MODULE kind %d %s src %d copy %d lines %d", m->byKind, S(m->pszName).c_str(),
                   m->bySrcFormat, m->byCopyFormat, m->nLines));
    bool ok = true;
    tagKTAPROGRAMINFO* progs = nullptr;
    if (!Check(m_api.KTAGetProgInModule(m, &progs), "KTAGetProgInModule")) return false;
    // Only outermost programs start here. Nested ones are reached from Program through
    // KTAGetInternalProg, so they appear below the program that holds them and not again at this
    // level.
    for (auto* p = progs; p && ok; p = p->pNext)
        if (p->byLevel == KTA_PROG_OUTERMOST) ok = Program(1, m, p);
    // The module's list names every program, nested ones and entries too.
    for (auto* p = progs; p && ok; p = p->pNext)
        Line(1, Format("listed %s level %d kind %d", S(p->pszName).c_str(), p->byLevel, p->byKind));
    Free(KTA_KIND_PROGRAM, progs);
    if (!ok) return false;

    tagKTACLASSINFO* classes = nullptr;
    if (!Check(m_api.KTAGetClassInModule(m, &classes), "KTAGetClassInModule")) return false;
    for (auto* c = classes; c && ok; c = c->pNext) ok = Class(1, m, c);
    Free(KTA_KIND_CLASS, classes);
    if (!ok) return false;

    tagKTAMETHODINFO* methods = nullptr;
    if (!Check(m_api.KTAGetMethodInModule(m, &methods), "KTAGetMethodInModule")) return false;
    for (auto* me = methods; me && ok; me = me->pNext) {
        Line(1, Format("method-in-module %s flags 0x%02x", S(me->pszName).c_str(), me->byFlags));
        // A method of a class is dumped in full by Class, so here it gets just the line above. The
        // full dump is made from here only when the module itself is of the method kind, and then
        // without a class.
        if (m->byKind == KTA_MODULE_METHOD) ok = Method(2, m, nullptr, me);
    }
    Free(KTA_KIND_METHOD, methods);
    // The per-source lists come last and are asked for only if the methods went through.
    return ok && Sources(m);
}

bool Walker::Program(int depth, tagKTAMODULENAMEINFO* m, tagKTAPROGRAMINFO* p) {
    // step has to stay in scope to the end of the function, because the nested programs are dumped
    // by recursive calls further down. If A holds B and B holds A, the second visit to A is not
    // entered, and the dump reports that A is nested in itself instead of recursing without end.
    platform::WalkPath<int64_t>::Step step(m_programs, p->nUnitId);
    if (!step.Entered()) return Damaged("program " + S(p->pszName) + " is nested in itself");
    // The key tells the queries about single elements which module and program to look in. A
    // nested program builds a key of its own in its own call.
    tagKTASEARCHINFO key{};
    key.pModule = m;
    key.pProgram = p;
    Line(depth, Format("PROGRAM %s second %s kind %d level %d attr 0x%02x %s", S(p->pszName).c_str(),
                       S(p->pszSecondName).c_str(), p->byKind, p->byLevel, p->byAttribute,
                       Place(p->wInCopy, p->nLine, &key, p, KTA_KIND_PROGRAM).c_str()));
    // The module is asked for again from the program's side, so the dump shows what the library
    // answers in that direction next to the MODULE line it stands under.
    tagKTAMODULENAMEINFO* own = nullptr;
    if (!Check(m_api.KTAGetModuleOfSourceUnit(p, KTA_KIND_PROGRAM, &own), "KTAGetModuleOfSourceUnit"))
        return false;
    int src = 0, copy = 0;
    if (!Check(m_api.KTASRFOption(p, KTA_KIND_PROGRAM, &src, &copy), "KTASRFOption")) return false;
    // Starts at 0xFF so that a query which succeeds without setting it shows as link 255 and not
    // as a plausible 0.
    uint8_t link = 0xFF;
    if (!Check(m_api.KTAGetProcedureLinkageType(m, p, &link), "KTAGetProcedureLinkageType")) return false;
    Line(depth + 1,
         Format("module %s srf %d/%d link %d", own ? S(own->pszName).c_str() : "-", src, copy, link));
    Free(KTA_KIND_MODULE, own);

    tagKTAPROGRAMINFO* outer = nullptr;
    if (!Check(m_api.KTAGetExternalProg(m, p, &outer), "KTAGetExternalProg")) return false;
    for (auto* o = outer; o; o = o->pNext) Line(depth + 1, "outer " + S(o->pszName));
    Free(KTA_KIND_PROGRAM, outer);

    // 1 asks for the USING parameters and 2 for the RETURNING item; the same numbers are used for
    // methods and calls.
    for (int which = 1; which <= 2; ++which) {
        tagKTAPARAMETERINFO* params = nullptr;
        if (!Check(m_api.KTAGetProcedureParameter(m, p, KTA_KIND_PROGRAM, which, &params),
                   "KTAGetProcedureParameter"))
            return false;
        const bool ok = Params(depth + 1, &key, params, which == 1 ? "using" : "returning");
        Free(KTA_KIND_PARAMETER, params);
        if (!ok) return false;
    }
    tagKTAPROGRAMINFO* entries = nullptr;
    if (!Check(m_api.KTAGetSubEntry(m, p, &entries), "KTAGetSubEntry")) return false;
    for (auto* e = entries; e; e = e->pNext) {
        // The main program is asked for from the entry, so the "of" part of the line checks the
        // way back from entry to program.
        tagKTAPROGRAMINFO* main = nullptr;
        if (!Check(m_api.KTAGetMainEntry(m, e, &main), "KTAGetMainEntry")) return false;
        Line(depth + 1, Format("ENTRY %s level %d of %s %s", S(e->pszName).c_str(), e->byLevel,
                               main ? S(main->pszName).c_str() : "-",
                               Place(e->wInCopy, e->nLine, &key, e, KTA_KIND_PROGRAM).c_str()));
        Free(KTA_KIND_PROGRAM, main);
        tagKTAPARAMETERINFO* params = nullptr;
        // An entry is asked for its USING parameters only. Its parameter lines stand one deeper
        // than the ENTRY line, and the key remains that of the program around it.
        if (!Check(m_api.KTAGetProcedureParameter(m, e, KTA_KIND_PROGRAM, 1, &params),
                   "KTAGetProcedureParameter"))
            return false;
        const bool ok = Params(depth + 2, &key, params, "using");
        Free(KTA_KIND_PARAMETER, params);
        if (!ok) return false;
    }
    Free(KTA_KIND_PROGRAM, entries);

    tagKTACALLNAMEINFO* calls = nullptr;
    if (!Check(m_api.KTAGetCallInfo(m, p, KTA_KIND_PROGRAM, &calls), "KTAGetCallInfo")) return false;
    bool ok = Calls(depth + 1, &key, calls);
    Free(KTA_KIND_CALL, calls);
    if (!ok) return false;

    tagKTACLASSINFO* refs = nullptr;
    if (!Check(m_api.KTAGetReferenceClass(m, p, KTA_KIND_PROGRAM, &refs), "KTAGetReferenceClass"))
        return false;
    ok = ClassList(depth + 1, "refers", refs, &key);
    Free(KTA_KIND_CLASS, refs);

    ok = ok && UnitBody(depth + 1, m, &key, p, KTA_KIND_PROGRAM);
    tagKTAPROGRAMINFO* nested = nullptr;
    // ok is tested before the query, so after a failure in the program's own body no further list
    // is fetched.
    if (!ok || !Check(m_api.KTAGetInternalProg(m, p, &nested), "KTAGetInternalProg")) return false;
    // Nested programs come after everything of this program itself and stand at the depth of its
    // detail lines, so a program three levels down starts at depth 3.
    for (auto* n = nested; n && ok; n = n->pNext) ok = Program(depth + 1, m, n);
    Free(KTA_KIND_PROGRAM, nested);
    return ok;
}

// Shared by programs, methods and the factory or object of a class. unit is untyped and kind tells
// the library what it points to, so the two must agree; key must name the same surroundings.
bool Walker::UnitBody(int depth, tagKTAMODULENAMEINFO* m, tagKTASEARCHINFO* key, void* unit, uint8_t kind) {
    bool ok = true;
    for (uint8_t section = 1; section <= 9 && ok; ++section) {
        tagKTADATAITEMINFO* items = nullptr;
        if (!Check(m_api.KTAGetDefineItemInSection(m, unit, kind, section, &items),
                   "KTAGetDefineItemInSection"))
            return false;
        // The heading is written only for a section that has items, so empty sections leave no
        // trace in the dump. The items stand one deeper than the heading.
        if (items) Line(depth, Format("SECTION %d", section));
        ok = Items(depth + 1, key, items);
        Free(KTA_KIND_DATAITEM, items);
    }
    tagKTAFILEINFO* files = nullptr;
    if (!ok || !Check(m_api.KTAGetDefineFile(m, unit, kind, &files), "KTAGetDefineFile")) return false;
    ok = Files(depth, key, files);
    Free(KTA_KIND_FILE, files);
    // Copies are asked for one kind at a time, so they are grouped by kind and do not follow one
    // another by line across kinds.
    for (uint8_t ck = 1; ck <= 5 && ok; ++ck) {
        tagKTACOPYINFO* copies = nullptr;
        if (!Check(m_api.KTAGetCopyFileInSourceUnit(m, unit, kind, ck, &copies),
                   "KTAGetCopyFileInSourceUnit"))
            return false;
        ok = Copies(depth, key, copies, true);
        Free(KTA_KIND_COPY, copies);
    }
    // An object ends here with its sections, files and copies. In COBOL the paragraphs that belong
    // to it stand in its methods, and Method walks those with a call of its own.
    if (!ok || kind == KTA_KIND_OBJECT) return ok;
    tagKTAPROCNAMEINFO* labels = nullptr;
    if (!Check(m_api.KTAGetLabelInSourceUnit(m, unit, kind, &labels), "KTAGetLabelInSourceUnit"))
        return false;
    for (auto* l = labels; l && ok; l = l->pNext) {
        Line(depth, Format("LABEL %s kind %d sec %d/%d of %s flags 0x%02x %s", S(l->pszName).c_str(),
                           l->byKind, l->wSection, l->wOwner, S(l->pszSection).c_str(), l->byFlags,
                           Place(l->wInCopy, l->nLine, key, l, KTA_KIND_LABEL).c_str()));
        // Range 1 for every label; range 2 (the section without its
        // paragraphs) for sections, with "own" in front.
        for (int range = 1; range <= (l->byKind == KTA_LABEL_SECTION ? 2 : 1); ++range) {
            const char* own = range == 2 ? "own " : "";
            // A section is queried twice, so a PERFORM that stands in one of its paragraphs shows
            // under range 1 and is missing from the "own" lines of range 2.
            tagKTAPROCREFINFO* refs = nullptr;
            if (!Check(m_api.KTAGetChildLabelOfPerform(range, key, l, &refs), "KTAGetChildLabelOfPerform"))
                return false;
            // pLabel may be null; the line then shows "-" for the name and -1 for the kind.
            for (auto* r = refs; r; r = r->pNext)
                Line(depth + 1, Format("%sperform %s kind %d thru %d line %d", own,
                                       S(r->pLabel ? r->pLabel->pszName : nullptr).c_str(),
                                       r->pLabel ? r->pLabel->byKind : -1, r->byThru, r->nLine));
            Free(KTA_KIND_PROCREF, refs);
            tagKTACALLNAMEINFO* calls = nullptr;
            if (!Check(m_api.KTAGetCallInfoInLabel(range, key, l, &calls), "KTAGetCallInfoInLabel"))
                return false;
            for (auto* c = calls; c; c = c->pNext)
                Line(depth + 1, Format("%scalls %s link %d", own, S(c->pszName).c_str(), c->byLinkType));
            Free(KTA_KIND_CALL, calls);
        }
    }
    Free(KTA_KIND_LABEL, labels);
    return ok;
}

// Makes no library call and so returns true for any list, an empty one included. The bool gives it
// the form of the other list methods; the key is not used.
bool Walker::Params(int depth, tagKTASEARCHINFO*, tagKTAPARAMETERINFO* list, const char* tag) {
    for (auto* a = list; a; a = a->pNext)
        Line(depth, Format("%s %d mode %d kind %d %s item %s", tag, a->nSeq, a->byMode, a->byKind,
                           S(a->pszText).c_str(), a->pItem ? S(a->pItem->pszName).c_str() : "-"));
    return true;
}

bool Walker::Calls(int depth, tagKTASEARCHINFO* key, tagKTACALLNAMEINFO* list) {
    for (auto* c = list; c; c = c->pNext) {
        std::string target = "-";
        // Without a program record the target stays "-". With one, its module is looked up as
        // well, which gives for instance "-> SUB level 1 in SUBMOD".
        if (c->pProgram) {
            tagKTAMODULENAMEINFO* cm = nullptr;
            if (!Check(m_api.KTAGetModuleOfSourceUnit(c->pProgram, KTA_KIND_PROGRAM, &cm),
                       "KTAGetModuleOfSourceUnit"))
                return false;
            target = Format("%s level %d in %s", S(c->pProgram->pszName).c_str(), c->pProgram->byLevel,
                            cm ? S(cm->pszName).c_str() : "-");
            Free(KTA_KIND_MODULE, cm);
        }
        Line(depth,
             Format("CALL %s kind %d link %d -> %s %s", S(c->pszName).c_str(), c->byCallKind, c->byLinkType,
                    target.c_str(), Place(c->wInCopy, c->nLine, key, c, KTA_KIND_CALL).c_str()));
        for (int which = 1; which <= 2; ++which) {
            tagKTAPARAMETERINFO* params = nullptr;
            if (!Check(m_api.KTAGetParameterOfCall(key, c, which, &params), "KTAGetParameterOfCall"))
                return false;
            Params(depth + 1, key, params, which == 1 ? "using" : "returning");
            Free(KTA_KIND_PARAMETER, params);
        }
    }
    return true;
}

// Items and Item call each other: Item hands its children back to this method one level deeper. An
// item therefore stands before its children, and the recursion goes as deep as the data is nested.
bool Walker::Items(int depth, tagKTASEARCHINFO* key, tagKTADATAITEMINFO* list) {
    for (auto* i = list; i; i = i->pNext)
        if (!Item(depth, key, i)) return false;
    return true;
}

bool Walker::Item(int depth, tagKTASEARCHINFO* key, tagKTADATAITEMINFO* i) {
    // The item's line is put together from several queries and written once they have succeeded. A
    // failure on the way leaves a FAILED line in place of the item's line, not half a line.
    std::string line = Format("%02d %s kind %d type %d len %d attr 0x%02x", i->wLevel, S(i->pszName).c_str(),
                              i->byItemKind, i->wDataType, i->nLength, i->byAttribute);
    tagKTACOMMONDATA* pic = nullptr;
    if (!Check(m_api.KTAGetPictureData(key, i, &pic), "KTAGetPictureData")) return false;
    if (pic) line += " pic " + S(pic->pszText);
    Free(KTA_KIND_COMMONDATA, pic);
    int usage = 0, enc = 0, off = 0, bit = 0, disp = 0, dbit = 0, pl = 0, pc = 0;
    // The chain stops at the first query that fails, so one item gives one FAILED line at most
    // here. dbit is filled because the query has a place for it; it is not printed.
    if (!Check(m_api.KTAGetUsage(key, i, &usage), "KTAGetUsage") ||
        !Check(m_api.KTAGetEncoding(key, i, &enc), "KTAGetEncoding") ||
        !Check(m_api.KTAGetRelative(key, i, 2, &off, &bit), "KTAGetRelative") ||
        !Check(m_api.KTAGetDisplacementOfParent(key, i, 1, &disp, &dbit), "KTAGetDisplacementOfParent") ||
        !Check(m_api.KTAGetPrintPos(key, i, &pl, &pc), "KTAGetPrintPos"))
        return false;
    line += Format(" usage %d enc %d off %d/%d disp %d", usage, enc, off, bit, disp);
    // The print position is left out only when both numbers are zero: 0 and 5 still give " print
    // 0,5".
    if (pl || pc) line += Format(" print %d,%d", pl, pc);
    tagKTAITEMCLAUSE* cl = nullptr;
    if (!Check(m_api.KTACheckClauseData(key, i, &cl), "KTACheckClauseData")) return false;
    if (cl) line += Format(" cl 0x%x/0x%x", cl->dwClause1, cl->dwClause2);
    Free(KTA_KIND_ITEMCLAUSE, cl);
    line += " " + Place(i->wInCopy, i->nLine, key, i, KTA_KIND_DATAITEM);
    Line(depth, line);

    // From here on each fact gets a line of its own, one deeper than the item, and is left out
    // when the library has nothing.
    tagKTAOCCURSDATA* occ = nullptr;
    if (!Check(m_api.KTAGetOccurs(key, i, &occ), "KTAGetOccurs")) return false;
    if (occ)
        Line(depth + 1, Format("occurs %d to %d depending %s", occ->nMinimum, occ->nCount,
                               S(occ->pszDependingOn).c_str()));
    Free(KTA_KIND_OCCURS, occ);
    tagKTALITERALINFO* vals = nullptr;
    if (!Check(m_api.KTAGetValue(key, i, &vals), "KTAGetValue")) return false;
    // One item can have several values, as a level 88 with VALUE 1 2 3 has, so each literal gets a
    // line. The brackets make blanks at either end of the text visible.
    for (auto* v = vals; v; v = v->pNext)
        Line(depth + 1, Format("value 0x%04x rel %d [%s]", v->wFlags, v->byRelation, S(v->pszText).c_str()));
    Free(KTA_KIND_LITERAL, vals);
    tagKTANUMERICDATA* num = nullptr;
    if (!Check(m_api.KTAGetAttributeOfNumericItem(key, i, &num), "KTAGetAttributeOfNumericItem"))
        return false;
    if (num)
        Line(depth + 1, Format("numeric digits %d scale %d signed %d flags 0x%x", num->wDigits, num->nScale,
                               num->wSigned, num->wFlags));
    Free(KTA_KIND_NUMERIC, num);
    tagKTACHARTYPEDATA* ct = nullptr;
    if (!Check(m_api.KTAGetCharacterType(key, i, &ct), "KTAGetCharacterType")) return false;
    for (auto* c = ct; c; c = c->pNext) {
        std::string names;
        // Each name brings its own leading blank, so two names read "names A B" and an empty list
        // adds nothing.
        for (auto* n = c->pNames; n; n = n->pNext) names += " " + S(n->pszText);
        Line(depth + 1, Format("chartype kind %d mode %d name %s names%s depending %s", c->byKind, c->byMode,
                               S(c->pszName).c_str(), names.c_str(),
                               c->pDepending ? S(c->pDepending->pszName).c_str() : "-"));
    }
    Free(KTA_KIND_CHARTYPE, ct);
    tagKTAOBJECTITEMINFO* obj = nullptr;
    if (!Check(m_api.KTAGetAttributeOfObjectItem(key, i, &obj), "KTAGetAttributeOfObjectItem")) return false;
    if (obj)
        Line(depth + 1, Format("object kind %d class %s", obj->byKind,
                               obj->pClass ? S(obj->pClass->pszName).c_str() : "-"));
    Free(KTA_KIND_OBJECTITEM, obj);

    // These queries share one signature, so they are kept as member pointers and run by one loop.
    // A further relation needs only a row in the table, provided its query also returns a list of
    // data items.
    struct Rel {
        const char* tag;
        int (CQVXCobolAPI::*query)(tagKTASEARCHINFO*, tagKTADATAITEMINFO*, tagKTADATAITEMINFO**);
    };
    static const Rel kRels[] = {{"redefines", &CQVXCobolAPI::KTAGetRedefineOf},
                                {"redefined-by", &CQVXCobolAPI::KTAGetRedefineBy},
                                {"renames", &CQVXCobolAPI::KTAGetRenamesOf},
                                {"based-on", &CQVXCobolAPI::KTAGetBasedOn},
                                {"type", &CQVXCobolAPI::KTAGetTypeDataItem}};
    for (const Rel& r : kRels) {
        tagKTADATAITEMINFO* list = nullptr;
        // The brackets around m_api.*r.query are needed because a call binds tighter than the .*
        // operator. The tag stands in for the query's name if it fails, as in "FAILED redefines".
        if (!Check((m_api.*r.query)(key, i, &list), r.tag)) return false;
        std::string names;
        for (auto* x = list; x; x = x->pNext) names += " " + S(x->pszName);
        if (list) Line(depth + 1, std::string(r.tag) + names);
        Free(KTA_KIND_DATAITEM, list);
    }
    tagKTADATAITEMINFO* parent = nullptr;
    tagKTADATAITEMINFO* record = nullptr;
    // The selector 2 fetches the direct parent and 1 the record the item belongs to.
    if (!Check(m_api.KTAGetParentItem(key, i, 2, &parent), "KTAGetParentItem") ||
        !Check(m_api.KTAGetParentItem(key, i, 1, &record), "KTAGetParentItem"))
        return false;
    // The line hangs on the parent alone, so an item without one gets no line, whatever the record
    // query returned.
    if (parent)
        Line(depth + 1, Format("parent %s record %s", S(parent->pszName).c_str(),
                               record ? S(record->pszName).c_str() : "-"));
    Free(KTA_KIND_DATAITEM, parent);
    Free(KTA_KIND_DATAITEM, record);
    tagKTAPOSITIONINFO* uses = nullptr;
    if (!Check(m_api.KTAGetItemUsePos(i, &uses), "KTAGetItemUsePos")) return false;
    const bool ok = Positions(depth + 1, key, uses);
    Free(KTA_KIND_POSITION, uses);
    if (!ok) return false;
    tagKTADATAITEMINFO* children = nullptr;
    if (!Check(m_api.KTAGetChildLevel(key, i, &children), "KTAGetChildLevel")) return false;
    // The result is kept in a variable because the children have to be given back first, and they
    // must stay allocated until the recursion is through with them.
    const bool ok2 = Items(depth + 1, key, children);
    Free(KTA_KIND_DATAITEM, children);
    return ok2;
}

bool Walker::Positions(int depth, tagKTASEARCHINFO* key, tagKTAPOSITIONINFO* list) {
    for (auto* p = list; p; p = p->pNext) {
        std::string unit = "-";
        // pUnit is untyped and byUnitKind decides which cast is right, so the two must match and
        // pUnit must be set for these kinds. A unit of another kind is shown as "-".
        if (p->byUnitKind == KTA_KIND_PROGRAM) unit = S(static_cast<tagKTAPROGRAMINFO*>(p->pUnit)->pszName);
        if (p->byUnitKind == KTA_KIND_METHOD) unit = S(static_cast<tagKTAMETHODINFO*>(p->pUnit)->pszName);
        Line(depth, Format("use %d in %s %s", p->byUseKind, unit.c_str(),
                           Place(p->wInCopy, p->nLine, key, p, KTA_KIND_POSITION).c_str()));
    }
    return true;
}

bool Walker::Files(int depth, tagKTASEARCHINFO* key, tagKTAFILEINFO* list) {
    for (auto* f = list; f; f = f->pNext) {
        Line(depth,
             Format("FILE %s kind %d open 0x%x recfmt %d block %d rec %d-%d access %d org 0x%x fd %d %s",
                    S(f->pszName).c_str(), f->byFileKind, f->wOpenMode, f->byRecordFormat, f->nBlockLength,
                    f->nRecordMin, f->nRecordSize, f->byAccess, f->dwOrganization, f->nFdLine,
                    Place(f->wInCopy, f->nLine, key, f, KTA_KIND_FILE).c_str()));
        tagKTAASSIGNDATA* as = nullptr;
        tagKTACOMMONDATA* fmt = nullptr;
        tagKTACOMMONDATA* dest = nullptr;
        tagKTAFILECLAUSE* cl = nullptr;
        tagKTAFILEKEYINFO* keys = nullptr;
        // The five details are fetched before the first is printed. If one fails, the FAILED line
        // follows the FILE line directly, with none of the details in between.
        if (!Check(m_api.KTAGetAssign(key, f, &as), "KTAGetAssign") ||
            !Check(m_api.KTAGetFormat(key, f, &fmt), "KTAGetFormat") ||
            !Check(m_api.KTAGetSymbolicDestination(key, f, &dest), "KTAGetSymbolicDestination") ||
            !Check(m_api.KTACheckClauseFile(key, f, &cl), "KTACheckClauseFile") ||
            !Check(m_api.KTAGetFileKeyInfo(key, f, &keys), "KTAGetFileKeyInfo"))
            return false;
        if (as)
            Line(depth + 1, Format("assign %s kind %d code %d", S(as->pszText).c_str(), as->byAssignKind,
                                   as->wAssignCode));
        if (fmt) Line(depth + 1, "format " + S(fmt->pszText));
        if (dest) Line(depth + 1, Format("destination %s kind %d", S(dest->pszText).c_str(), dest->byKind));
        if (cl) Line(depth + 1, Format("clauses 0x%x", cl->dwClause));
        for (auto* k = keys; k; k = k->pNext) {
            std::string names;
            // One key can be made up of several items; they go on one line, for instance "key 1
            // flag 0x00 DEPT STAFF".
            for (auto* n = k->pItems; n; n = n->pNext) names += " " + S(n->pszText);
            Line(depth + 1, Format("key %d flag 0x%02x%s", k->byKind, k->byFlag, names.c_str()));
        }
        Free(KTA_KIND_ASSIGN, as);
        Free(KTA_KIND_COMMONDATA, fmt);
        Free(KTA_KIND_COMMONDATA, dest);
        Free(KTA_KIND_FILECLAUSE, cl);
        Free(KTA_KIND_FILEKEY, keys);
        tagKTAPOSITIONINFO* ops = nullptr;
        if (!Check(m_api.KTAGetFileOperPos(f, &ops), "KTAGetFileOperPos")) return false;
        // Operations on a file come as the same position records as uses of an item, so they too
        // appear as "use" lines.
        Positions(depth + 1, key, ops);
        Free(KTA_KIND_POSITION, ops);
        tagKTADATAITEMINFO* recs = nullptr;
        if (!Check(m_api.KTAGetItemInFile(key, f, &recs), "KTAGetItemInFile")) return false;
        // Records are only named here; Item is not called for them, so their details do not appear
        // under the file.
        for (auto* r = recs; r; r = r->pNext) Line(depth + 1, "record " + S(r->pszName));
        Free(KTA_KIND_DATAITEM, recs);
    }
    return true;
}

bool Walker::Copies(int depth, tagKTASEARCHINFO* key, tagKTACOPYINFO* list, bool children) {
    for (auto* c = list; c; c = c->pNext) {
        // Asked for each copy in turn, so its line can say which copy it was brought in by; a null
        // parent means the source itself.
        tagKTACOPYINFO* parent = nullptr;
        if (!Check(m_api.KTAGetParentCopyFile(key, c, &parent), "KTAGetParentCopyFile")) return false;
        Line(depth,
             Format("COPY %s of %s kind %d nested %d found %d line %d in %s path %s",
                    S(c->pszTextName).c_str(), S(c->pszLibrary).c_str(), c->byKind, c->wNested, c->byFound,
                    c->nLine, parent ? S(parent->pszTextName).c_str() : "source", S(c->pszPath).c_str()));
        Free(KTA_KIND_COPY, parent);
        tagKTADATAITEMINFO* first = nullptr;
        tagKTAFILEINFO* files = nullptr;
        if (!Check(m_api.KTAGetFirstItemInCopyFile(key, c, &first), "KTAGetFirstItemInCopyFile") ||
            !Check(m_api.KTAGetDefineFileInCopyFile(key, c, &files), "KTAGetDefineFileInCopyFile"))
            return false;
        for (auto* i = first; i; i = i->pNext)
            Line(depth + 1, Format("first %02d %s", i->wLevel, S(i->pszName).c_str()));
        for (auto* f = files; f; f = f->pNext) Line(depth + 1, "file " + S(f->pszName));
        Free(KTA_KIND_DATAITEM, first);
        Free(KTA_KIND_FILE, files);
        if (!children) continue;
        tagKTACOPYINFO* kids = nullptr;
        if (!Check(m_api.KTAGetChildCopyFile(key, c, &kids), "KTAGetChildCopyFile")) return false;
        // Child copies are named but not followed, so this method does not recurse and a chain of
        // copies cannot keep it running.
        for (auto* k = kids; k; k = k->pNext) Line(depth + 1, "child " + S(k->pszTextName));
        Free(KTA_KIND_COPY, kids);
    }
    return true;
}

bool Walker::ClassList(int depth, const char* tag, tagKTACLASSINFO* list, tagKTASEARCHINFO* key) {
    for (auto* c = list; c; c = c->pNext) {
        std::string where = "-";
        // Only classes of kind 0 are looked up in a module. For the others "in" shows "-" and no
        // query is made.
        if (c->byKind == 0) {
            tagKTAMODULENAMEINFO* cm = nullptr;
            if (!Check(m_api.KTAGetModuleOfSourceUnit(c, KTA_KIND_CLASS, &cm), "KTAGetModuleOfSourceUnit"))
                return false;
            where = cm ? S(cm->pszName) : "-";
            Free(KTA_KIND_MODULE, cm);
        }
        // key may be null, and the place at the end is then left out; Class uses this for its
        // super, sub and referencing classes. The string made by Place lives until the whole
        // statement ends, so its c_str() is still valid while Format reads it.
        Line(depth,
             Format("%s %s kind %d how %d in %s %s", tag, S(c->pszName).c_str(), c->byKind, c->byHow,
                    where.c_str(), key ? Place(c->wInCopy, c->nLine, key, c, KTA_KIND_CLASS).c_str() : ""));
    }
    return true;
}

bool Walker::Class(int depth, tagKTAMODULENAMEINFO* m, tagKTACLASSINFO* c) {
    tagKTASEARCHINFO key{};
    key.pModule = m;
    key.pClass = c;
    Line(depth, Format("CLASS %s second %s %s", S(c->pszName).c_str(), S(c->pszSecondName).c_str(),
                       Place(c->wInCopy, c->nLine, &key, c, KTA_KIND_CLASS).c_str()));
    // The same scheme as kRels in Item, for queries that take a module and a class and return a
    // list of classes.
    struct Q {
        const char* tag;
        int (CQVXCobolAPI::*query)(tagKTAMODULENAMEINFO*, tagKTACLASSINFO*, tagKTACLASSINFO**);
    };
    static const Q kQs[] = {{"super", &CQVXCobolAPI::KTAGetSuperClass},
                            {"sub", &CQVXCobolAPI::KTAGetSubClass},
                            {"referenced-by-class", &CQVXCobolAPI::KTAGetReferencedByClass}};
    for (const Q& q : kQs) {
        tagKTACLASSINFO* list = nullptr;
        if (!Check((m_api.*q.query)(m, c, &list), q.tag)) return false;
        const bool ok = ClassList(depth + 1, q.tag, list, nullptr);
        Free(KTA_KIND_CLASS, list);
        if (!ok) return false;
    }
    tagKTACLASSINFO* refs = nullptr;
    if (!Check(m_api.KTAGetReferenceClass(m, c, KTA_KIND_CLASS, &refs), "KTAGetReferenceClass")) return false;
    ClassList(depth + 1, "refers", refs, &key);
    Free(KTA_KIND_CLASS, refs);
    tagKTAPROGRAMINFO* byProg = nullptr;
    tagKTAMETHODINFO* byMethod = nullptr;
    if (!Check(m_api.KTAGetReferencedByProg(m, c, &byProg), "KTAGetReferencedByProg") ||
        !Check(m_api.KTAGetReferencedByMethod(m, c, &byMethod), "KTAGetReferencedByMethod"))
        return false;
    // A program's name and a method's name come from lists of different types, so they are printed
    // by two loops, programs first.
    for (auto* p = byProg; p; p = p->pNext) Line(depth + 1, "referenced-by-program " + S(p->pszName));
    for (auto* p = byMethod; p; p = p->pNext) Line(depth + 1, "referenced-by-method " + S(p->pszName));
    Free(KTA_KIND_PROGRAM, byProg);
    Free(KTA_KIND_METHOD, byMethod);
    // The class's own items are those of its factory and object, dumped there.
    tagKTAFILEINFO* files = nullptr;
    if (!Check(m_api.KTAGetDefineFile(m, c, KTA_KIND_CLASS, &files), "KTAGetDefineFile")) return false;
    Files(depth + 1, &key, files);
    Free(KTA_KIND_FILE, files);

    tagKTAOBJECTINFO* objs = nullptr;
    if (!Check(m_api.KTAGetObjectInClass(m, c, &objs), "KTAGetObjectInClass")) return false;
    bool ok = true;
    for (auto* o = objs; o && ok; o = o->pNext) {
        // An object record with byKind 1 is the factory; other values are written as OBJECT. Its
        // place is looked up with the class's key, as there is no field set for the object.
        Line(depth + 1, Format("%s %s", o->byKind == 1 ? "FACTORY" : "OBJECT",
                               Place(o->wInCopy, o->nLine, &key, o, KTA_KIND_OBJECT).c_str()));
        ok = UnitBody(depth + 2, m, &key, o, KTA_KIND_OBJECT);
        tagKTAMETHODINFO* ms = nullptr;
        if (!ok || !Check(m_api.KTAGetMethodInObject(m, o, &ms), "KTAGetMethodInObject")) return false;
        // The object only names its methods. Their full METHOD blocks follow after the last
        // object, from the list for the whole class, so a method shows up in both places.
        for (auto* me = ms; me; me = me->pNext) Line(depth + 2, "has-method " + S(me->pszName));
        Free(KTA_KIND_METHOD, ms);
    }
    Free(KTA_KIND_OBJECT, objs);
    tagKTAMETHODINFO* methods = nullptr;
    if (!ok || !Check(m_api.KTAGetMethodInClass(m, c, &methods), "KTAGetMethodInClass")) return false;
    for (auto* me = methods; me && ok; me = me->pNext) ok = Method(depth + 1, m, c, me);
    Free(KTA_KIND_METHOD, methods);
    return ok;
}

// c is null when Module calls this for a module of the method kind. The class printed on the line
// is asked for from the method and does not depend on c.
bool Walker::Method(int depth, tagKTAMODULENAMEINFO* m, tagKTACLASSINFO* c, tagKTAMETHODINFO* me) {
    tagKTAMODULENAMEINFO* own = nullptr;
    if (!Check(m_api.KTAGetModuleOfSourceUnit(me, KTA_KIND_METHOD, &own), "KTAGetModuleOfSourceUnit"))
        return false;
    tagKTACLASSINFO* cls = nullptr;
    if (!Check(m_api.KTAGetClassOfMethod(m, me, &cls), "KTAGetClassOfMethod")) return false;
    tagKTASEARCHINFO key{};
    // The library may give no module for the method; then the one being dumped is used. Because
    // the key can point to own, that record must not be given back before the last query that
    // takes the key.
    key.pModule = own ? own : m;
    key.pClass = c;
    key.pMethod = me;
    Line(depth, Format("METHOD %s second %s flags 0x%02x property %d object %d class %s module %s %s",
                       S(me->pszName).c_str(), S(me->pszSecondName).c_str(), me->byFlags, me->byProperty,
                       me->byObject, cls ? S(cls->pszName).c_str() : "-", own ? S(own->pszName).c_str() : "-",
                       Place(me->wInCopy, me->nLine, &key, me, KTA_KIND_METHOD).c_str()));
    Free(KTA_KIND_CLASS, cls);
    bool ok = true;
    // A prototype gets its head line only, without parameters, calls, references or body.
    if (!(me->byFlags & KTA_METHOD_PROTOTYPE)) {
        for (int which = 1; which <= 2 && ok; ++which) {
            tagKTAPARAMETERINFO* params = nullptr;
            if (!Check(m_api.KTAGetProcedureParameter(key.pModule, me, KTA_KIND_METHOD, which, &params),
                       "KTAGetProcedureParameter"))
                ok = false;
            else
                Params(depth + 1, &key, params, which == 1 ? "using" : "returning");
            Free(KTA_KIND_PARAMETER, params);
        }
        tagKTACALLNAMEINFO* calls = nullptr;
        // When ok is already false, the && skips the query; the else branch then keeps ok false,
        // and calls is still null when it reaches Free.
        if (ok && Check(m_api.KTAGetCallInfo(key.pModule, me, KTA_KIND_METHOD, &calls), "KTAGetCallInfo"))
            ok = Calls(depth + 1, &key, calls);
        else
            ok = false;
        Free(KTA_KIND_CALL, calls);
        tagKTACLASSINFO* refs = nullptr;
        if (ok && Check(m_api.KTAGetReferenceClass(key.pModule, me, KTA_KIND_METHOD, &refs),
                        "KTAGetReferenceClass"))
            ClassList(depth + 1, "refers", refs, &key);
        else
            ok = false;
        Free(KTA_KIND_CLASS, refs);
        ok = ok && UnitBody(depth + 1, key.pModule, &key, me, KTA_KIND_METHOD);
    }
    Free(KTA_KIND_MODULE, own);
    return ok;
}

bool Walker::Sources(tagKTAMODULENAMEINFO* m) {
    // The selector is 1 for a program module in each query below. For other modules the copy, file
    // and item queries take 4, the call query 3 and the class query 2, so the latter two are
    // worked out from side instead of being given it.
    const int side = m->byKind == KTA_MODULE_PROGRAM ? 1 : 4;
    // ref is untyped: refKind 2 means a program and any other value is read as a class. With a
    // method the name reads "ACCOUNT.DEPOSIT", and without a ref it reads "-.DEPOSIT".
    auto unitName = [](uint8_t refKind, void* ref, tagKTAMETHODINFO* me) {
        std::string s = !ref           ? "-"
                        : refKind == 2 ? S(static_cast<tagKTAPROGRAMINFO*>(ref)->pszName)
                                       : S(static_cast<tagKTACLASSINFO*>(ref)->pszName);
        if (me) s += "." + S(me->pszName);
        return s;
    };
    tagKTASRCCALLNAMEINFO* calls = nullptr;
    if (!Check(m_api.KTAGetCallNameInfoInSource(m, side == 1 ? 1 : 3, &calls), "KTAGetCallNameInfoInSource"))
        return false;
    for (auto* s = calls; s; s = s->pNext) {
        // The outer list has one record per unit and each record carries its own inner list, so a
        // unit becomes one line such as "source-calls MAIN: SUBA SUBB".
        std::string names;
        for (auto* c = s->pCall; c; c = c->pNext) names += " " + S(c->pszName);
        Line(1, "source-calls " + unitName(s->byRefKind, s->pRef, s->pMethod) + ":" + names);
    }
    // Only the outer list is given back here; the inner pCall lists hang from its records and get
    // no Free of their own. The other lists in this method are handled the same way.
    Free(KTA_KIND_SRCCALLNAME, calls);
    for (uint8_t ck = 1; ck <= 5; ++ck) {
        tagKTASRCDATAINFO* src = nullptr;
        if (!Check(m_api.KTAGetCopyFileInSource(m, side, ck, &src), "KTAGetCopyFileInSource")) return false;
        for (auto* s = src; s; s = s->pNext) {
            std::string names;
            for (auto* c = s->pCopy; c; c = c->pNext) names += " " + S(c->pszTextName);
            Line(1,
                 Format("source-copies %d ", ck) + unitName(s->byRefKind, s->pRef, s->pMethod) + ":" + names);
        }
        Free(KTA_KIND_SRCDATA, src);
    }
    tagKTASRCDATAINFO* files = nullptr;
    if (!Check(m_api.KTAGetFileInfoInSource(m, side, 2, &files), "KTAGetFileInfoInSource")) return false;
    for (auto* s = files; s; s = s->pNext) {
        std::string names;
        for (auto* f = s->pFile; f; f = f->pNext) names += " " + S(f->pszName);
        Line(1, "source-files " + unitName(s->byRefKind, s->pRef, s->pMethod) + ":" + names);
    }
    Free(KTA_KIND_SRCDATA, files);
    tagKTASRCDATAINFO* items = nullptr;
    if (!Check(m_api.KTAGetItemInSource(m, side, 2, &items), "KTAGetItemInSource")) return false;
    for (auto* s = items; s; s = s->pNext) {
        // Items are counted and not named, so a unit with three of them gives "source-items MAIN:
        // 3".
        int n = 0;
        for (auto* i = s->pItem; i; i = i->pNext) ++n;
        Line(1, Format("source-items %s: %d", unitName(s->byRefKind, s->pRef, s->pMethod).c_str(), n));
    }
    Free(KTA_KIND_SRCDATA, items);
    tagKTASRCCLASSINFO* classes = nullptr;
    if (!Check(m_api.KTAGetReferenceClassInSource(m, side == 1 ? 1 : 2, &classes),
               "KTAGetReferenceClassInSource"))
        return false;
    for (auto* s = classes; s; s = s->pNext) {
        std::string names;
        for (auto* c = s->pClass; c; c = c->pNext) names += " " + S(c->pszName);
        Line(1, "source-classes " + unitName(s->byRefKind, s->pRef, s->pMethod) + ":" + names);
    }
    Free(KTA_KIND_SRCCLASS, classes);
    return true;
}

}  // namespace

bool CQVXDbmDumper::Dump(std::string& out) {
    int version = 0;
    // If the version cannot be read, out is left untouched and there is no FAILED line, as no
    // Walker exists yet. The caller has to ask the API for the reason.
    if (!m_api.KTAGetDBVersion(&version)) return false;
    // Text is appended and out is not cleared, so whatever the caller had in it stays in front.
    out += Format("DATABASE version %d\n", version);
    Walker walker(m_api, out);
    // A false result can come with a partly filled out: the lines written before the failure are
    // kept, along with the FAILED line.
    return walker.Run();
}
