// The screen and form document extractor: one form control over the
// definitions of the resource list, the documents of each definition made,
// filled and stored, and the screen and form lists stored at the end.
#include "engine/extract/CQVXExtractFormCtrl.h"

#include <functional>
#include <memory>

#include "docdata/formctrl/CQVXFormCtrl.h"
#include "docdata/formdocs/CQVXSpcDocItemDefDisp.h"
#include "docdata/formdocs/CQVXSpcDocItemDefForms.h"
#include "docdata/formdocs/CQVXSpcDocItemDefQuillets.h"
#include "docdata/formdocs/CQVXSpcDocItemGrpDefDisp.h"
#include "docdata/formdocs/CQVXSpcDocItemGrpDefForms.h"
#include "docdata/formdocs/CQVXSpcDocItemGrpDefQuillets.h"
#include "docdata/formdocs/CQVXSpcDocLayDisp.h"
#include "docdata/formdocs/CQVXSpcDocLayForms.h"
#include "docdata/formdocs/CQVXSpcDocLayQuillets.h"
#include "docdata/lists/CQVXListDocDisp.h"
#include "docdata/lists/CQVXListDocForms.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "engine/store/CQVXObjectFileCtrl.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"

namespace {

// The extractor's conversion switch is its own protected state; the form
// extractor only reads it.
struct ConvertSwitch : CQVXExtractCtrl {
    // Naming the member through the derived struct satisfies the protected access check, while the
    // resulting member pointer applies to an extractor that is not itself a ConvertSwitch. No
    // ConvertSwitch object is created and no cast is made. The pointer is dereferenced here, so
    // the caller must rule out null first, as Converting does.
    static bool Of(const CQVXExtractCtrl* extractor) { return extractor->*(&ConvertSwitch::m_bConvertJP); }
};

// Conversion kind for names of whole definitions: the alias set in Fill and the aliases of the
// list rows.
constexpr uint32_t kNameConvertKind = 192;
// Conversion kind for the names of single items, used by ItemAliases.
constexpr uint32_t kItemConvertKind = 16;

// Takes its argument by value and shortens that copy, so the caller's string is unchanged. Just
// the 0x20 blank is stripped: "AB  " gives "AB", a string of blanks gives an empty one, and tabs
// stay. The empty test must come first, because back() on an empty string is undefined.
std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A getter's answer: 1 copied, -1 absent; 0 fails the fill, and so does -1
// for a required part.
bool Fails(int answer, bool required) {
    // Examples: Fails(-1, false) is false, so an optional part may be absent; Fails(-1, true) and
    // Fails(0, false) are both true. After an optional part passes, the caller still has to test
    // for 1 before storing, because the structure was not filled when the answer was -1.
    return answer == 0 || (required && answer != 1);
}

}  // namespace

CQVXExtractFormCtrl::CQVXExtractFormCtrl() = default;
CQVXExtractFormCtrl::~CQVXExtractFormCtrl() = default;

// Asks this object first and the served extractor second. A cancel found in the extractor is
// written into this object's error information with SetErrorInfo rather than SetException, so
// m_bSetError stays 0; that is why DoIt looks at m_ErrorInf as well as at the flag.
int CQVXExtractFormCtrl::IsCancelled() {
    if (CheckCancel()) return 1;
    if (m_pExtractCtrl && m_pExtractCtrl->CheckCancel()) {
        SetErrorInfo('h', 0x90000, 0x70002, 0);
        return 1;
    }
    return 0;
}

// With no extractor attached there is no switch to read, and the answer is false. The order of the
// two operands matters, since Of dereferences the pointer.
bool CQVXExtractFormCtrl::Converting() const {
    return m_pExtractCtrl && ConvertSwitch::Of(m_pExtractCtrl);
}

// The result is handed back through the out string alone; what ConvertJapaneseName returns is not
// looked at. Without an extractor the string stays empty, which the callers setting a definition
// or list alias take as "leave the alias alone".
std::string CQVXExtractFormCtrl::Convert(uint32_t kind, const std::string& name) {
    std::string out;
    if (m_pExtractCtrl) m_pExtractCtrl->ConvertJapaneseName(kind, name.c_str(), out);
    return out;
}

// The first call of a run wins and later ones return at once, until DoIt clears the flag. For
// example, a failed store records 0x70015, and the general 0x70043 at the end of DoIt cannot
// replace it.
void CQVXExtractFormCtrl::SetException(uint8_t process, int code, int detail, uint16_t oleCode) {
    if (m_bSetError) return;
    SetPhase(phaseExtract);
    SetErrorInfo(process, code, detail, oleCode);
    m_bSetError = 1;
}

// Moves number and phase together. DoIt passes 0 to start a run before a document has been chosen,
// and CreateDocumentInfo passes the number of the document it is about to fill.
void CQVXExtractFormCtrl::SetCurDocumentNo(uint32_t number, uint8_t phase) {
    SetCurrentDocumentNum(number);
    SetPhase(phase);
}

// A missing store and a store that refuses the document are the same failure, recorded and
// answered with 0. Ownership of doc does not pass through here: both callers hold it in a
// unique_ptr and destroy it after the call.
int CQVXExtractFormCtrl::RelayAddObjectData(CQVXObjectFileCtrl* store, uint32_t number, CQVXDocData* doc) {
    if (store && store->AddObjectData(number, doc)) return 1;
    SetException('h', 0x70000, 0x70015, 0);
    return 0;
}

// Returns a new object that the caller must own and delete. The class chosen here has to agree
// with the Extract method that CreateDocumentInfo picks for the same number, because Fill casts to
// the class it expects and gives 0 on a mismatch.
CQVXDocData* CQVXExtractFormCtrl::CreateFormDataObject(uint32_t number) {
    CQVXDocData* doc = nullptr;
    switch (number) {
        case 310010: doc = new CQVXSpcDocLayDisp; break;
        case 310020: doc = new CQVXSpcDocItemDefDisp; break;
        case 310030: doc = new CQVXSpcDocItemGrpDefDisp; break;
        case 320010: doc = new CQVXListDocDisp; break;
        case 410010: doc = new CQVXSpcDocLayForms; break;
        case 410011: doc = new CQVXSpcDocLayQuillets; break;
        case 410020: doc = new CQVXSpcDocItemDefForms; break;
        case 410021: doc = new CQVXSpcDocItemDefQuillets; break;
        case 410030: doc = new CQVXSpcDocItemGrpDefForms; break;
        case 410031: doc = new CQVXSpcDocItemGrpDefQuillets; break;
        case 420010: doc = new CQVXListDocForms; break;
        // An unknown number yields a plain base document rather than null. CreateDocumentInfo has
        // no fill for such a number either, so its result stays 1 there.
        default: doc = new CQVXDocData; break;
    }
    // The number is put on the object here, so the classes themselves need not be told it by each
    // case.
    doc->SetDocumentNum(number);
    return doc;
}

// Collects the request's layout settings into one option record and gives it to the reader. The
// settings are looked up under 310010 for screens and 410010 for forms; the 410011 layout has no
// lookup of its own and uses those of 410010. It has to run before the layout document is filled,
// which is where the picture is created.
void CQVXExtractFormCtrl::SetLayoutOptions(CQVXFormCtrl* reader, CQVXRefOption* refOption, bool forms) {
    const uint32_t layout = forms ? 410010 : 310010;
    tagQVXLAYOPTION option;
    // The request holds one media path; the reader wants its folder and its file name apart, so
    // the path is split in two.
    const std::string media = refOption->GetMediaFile(layout);
    GetPathname(media, option.mediaFolder);
    GetFilename(media, option.mediaFileName);
    option.imageFolder = refOption->GetImageFolder(layout);
    option.imageFontName = refOption->GetImageFontname();
    option.editPattern = refOption->IsOutputEditedImage(layout);
    // Overlay settings are read for forms alone; for a screen these members keep the values the
    // option record starts with.
    if (forms) {
        for (const std::string& folder : refOption->GetOvLayFolder(layout)) {
            // The separator goes in front of a folder once something has been collected, so there
            // is none at either end: "A" and "B" become "A;B", and a single folder stays as it is.
            if (!option.overlayFolders.empty()) option.overlayFolders += ";";
            option.overlayFolders += folder;
        }
        option.overlayExtension = refOption->GetOvLayExtension(layout);
    }
    option.workFolder = refOption->GetWorkFolder();
    reader->SetLayOption(&option);
}

// Returns 1 when the run came through, even if some definitions could not be read, and 0 when the
// run itself failed or was cancelled. A caller that needs to know about skipped definitions must
// ask GetUnreadDefinitions after a result of 1.
int CQVXExtractFormCtrl::DoIt(CQVXRefOption* refOption, CQVXObjectFileCtrl* store, int*, int*) {
    int result = 1;
    // The error flag and the list of unread definitions belong to one run, so both are cleared
    // before anything can fail. Without this, an error of an earlier run would silence
    // SetException in the next.
    m_bSetError = 0;
    m_unreadDefinitions.clear();
    SetCurDocumentNo(0, phaseExtract);
    if (!refOption) return 0;
    m_pRefOption = refOption;
    CQVXStringArray resources;
    refOption->GetResource(resources);

    auto reader = std::make_unique<CQVXFormCtrl>();
    std::unique_ptr<CQVXListDocDisp> screens;
    std::unique_ptr<CQVXListDocForms> forms;
    // A list object exists just when the request registers that list. From here on a null pointer
    // means "not asked for", and both ExtractDefinition and the storing at the end test it that
    // way.
    if (refOption->IsRegistDocument(3, 320010)) {
        screens = std::make_unique<CQVXListDocDisp>();
        screens->SetDocumentNum(320010);
    }
    if (refOption->IsRegistDocument(4, 420010)) {
        forms = std::make_unique<CQVXListDocForms>();
        forms->SetDocumentNum(420010);
    }
    // The form control has to be up before a definition can be converted. A failure here concerns
    // the whole run, so it ends before the first definition instead of being noted against one.
    if (reader->CreateDll() != 1) {
        SetException('h', 0x70000, 0x70041, 0);
        return 0;
    }
    reader->SetMetaFileFolder(refOption->GetMetaFileFolder());

    for (const std::string& path : resources) {
        // Tested once per definition, before it is opened, so nothing needs to be freed on this
        // way out. Documents stored for earlier definitions are not withdrawn, but result 0 keeps
        // the two lists from being stored.
        if (IsCancelled()) {
            result = 0;
            break;
        }
        // Set before the conversion because later steps use it without receiving the path: the
        // list rows take it as file name, and CreateDocumentInfo falls back on it.
        m_strDefPath = path;
        // Each FormConvert is paired with a FreeFormConvert, on the failure path too, so the one
        // reader can serve the next definition. On failure the reader's code is turned into words
        // before the free; a code of 0 gets the fixed text about a missing header.
        if (reader->FormConvert(path, refOption->GetUTF32PrintDefExt()) != 1) {
            // One bad definition fails its own documents only: it is named
            // with what the reader found wrong with it, and the others go on.
            m_unreadDefinitions.emplace_back(
                path, reader->GetReaderCode()
                          ? CQVXFormCtrl::DescribeReaderCodeJapanese(reader->GetReaderCode())
                          : platform::text::sjis("定義体のヘッダがありません"));
            reader->FreeFormConvert();
            continue;
        }
        // get() on the two lists may hand over null, which ExtractDefinition takes as a list that
        // was not requested.
        result = ExtractDefinition(reader->GetDefClass(), reader.get(), store, refOption, screens.get(),
                                   forms.get());
        // Taken while the definition is still open and kept in a local, since it is needed for the
        // message after the free.
        const int readerCode = reader->GetReaderCode();
        reader->FreeFormConvert();
        if (result) continue;
        // A failure of the run itself (the store, a cancel) ends it; content
        // the reader cannot give fails this definition's documents only.
        if (m_bSetError || m_ErrorInf.IsSetError() || IsCancelled()) break;
        m_unreadDefinitions.emplace_back(
            path, readerCode
                      ? CQVXFormCtrl::DescribeReaderCodeJapanese(readerCode)
                      : platform::text::sjis("定義体の内容が壊れているため、ドキュメントを作成できません"));
        // Puts the run back on success, otherwise a damaged definition at the end of the list
        // would fail everything. With three definitions and the last one damaged, the first two
        // are documented, the third is noted, and the lists are still stored.
        result = 1;
    }
    // The definitions are done with, and the lists are stored without the reader.
    reader.reset();

    // The lists gather rows over the whole loop, so they can be stored only now. A list without
    // rows is skipped and does not count as a failure; a failed store of the screen list sets
    // result to 0, and the forms list is then not attempted.
    if (result && screens && !screens->IsEmpty()) result = RelayAddObjectData(store, 320010, screens.get());
    if (result && forms && !forms->IsEmpty()) result = RelayAddObjectData(store, 420010, forms.get());
    // Makes sure a result of 0 does not leave without an error: if neither the flag nor the error
    // code tells a cause, the general one is recorded.
    if (!result && !m_bSetError && m_ErrorInf.GetErrorCode() == 0) SetException('h', 0x70000, 0x70043, 0);
    return result;
}

// Adds the list row first and then makes the documents one after another. The && chains stop at
// the first failure, so the remaining documents of the definition are not tried, while those
// already stored remain. An answer of 0 does not tell the kind of failure; DoIt works that out.
int CQVXExtractFormCtrl::ExtractDefinition(int defClass, CQVXFormCtrl* reader, CQVXObjectFileCtrl* store,
                                           CQVXRefOption* refOption, CQVXListDocDisp* screens,
                                           CQVXListDocForms* forms) {
    // The list row with the list's number current for the time of the call.
    auto row = [&](uint32_t number, auto&& add) {
        // The previous number is put back whether or not the row succeeded, so a failure does not
        // leave the list's number current.
        const uint32_t previous = GetCurrentDocument();
        SetCurrentDocumentNum(number);
        int ok = add();
        SetCurrentDocumentNum(previous);
        return ok;
    };
    // Takes two numbers because what the request registers and what is made can differ. For class
    // 3, make(4, 410010, 410011) asks whether 410010 was registered and then makes 410011.
    auto make = [&](uint32_t category, uint32_t registered, uint32_t number) {
        // A document nobody asked for counts as done. Returning 0 here would break off the &&
        // chain and lose the documents after it.
        if (!refOption->IsRegistDocument(category, registered)) return 1;
        // Options are reader state, so they are set just before the document that needs them. The
        // last argument selects the forms settings: category 3 gives false, category 4 gives true.
        if (registered == 310010 || registered == 410010) SetLayoutOptions(reader, refOption, category == 4);
        // Tests the registered number, so 410021 gets the fixed-literal setting registered for
        // 410020.
        if (registered == 310020 || registered == 410020)
            reader->SetItemOption(refOption->IsOutputFixedLiteral(registered));
        return CreateDocumentInfo(number, reader, store, refOption);
    };
    switch (defClass) {
        case 1:
            if (screens && !row(320010, [&] { return ExtractDispList(reader, screens); })) return 0;
            return make(3, 310010, 310010) && make(3, 310020, 310020) && make(3, 310030, 310030) ? 1 : 0;
        case 2:
            // Classes 2 and 3 add their rows to the same forms list and differ in the method that
            // fills the row.
            if (forms && !row(420010, [&] { return ExtractFormsList(reader, forms); })) return 0;
            return make(4, 410010, 410010) && make(4, 410020, 410020) && make(4, 410030, 410030) ? 1 : 0;
        case 3:
            if (forms && !row(420010, [&] { return ExtractQFFormsList(reader, forms); })) return 0;
            return make(4, 410010, 410011) && make(4, 410020, 410021) && make(4, 410030, 410031) ? 1 : 0;
        // A kind no definition has: the definition is damaged.
        default: return 0;
    }
}

// Makes one document from start to end: create, name, fill, store, destroy. It keeps the document
// number that was current on entry and restores it on each way out, so calls may be nested inside
// other work that relies on that number.
int CQVXExtractFormCtrl::CreateDocumentInfo(uint32_t number, CQVXFormCtrl* reader, CQVXObjectFileCtrl* store,
                                            CQVXRefOption*) {
    const uint32_t previous = GetCurrentDocument();
    SetCurDocumentNo(number, phaseExtract);
    std::unique_ptr<CQVXDocData> doc(CreateFormDataObject(number));
    if (!doc) {
        SetCurrentDocumentNum(previous);
        return 0;
    }
    tagQVXCOMMONINFO common;
    reader->GetDefCommonInfo(&common);
    std::string base;
    // The path in the definition's own record is preferred; when it is empty, the path DoIt is
    // working on gives the name. The name is set before the fill, so it does not depend on which
    // Extract method runs.
    GetBaseFilename(common.path.empty() ? m_strDefPath : common.path, base);
    doc->SetTargetName(base);
    int result = 1;
    switch (number) {
        case 310010: result = ExtractDispLay(reader, doc.get()); break;
        case 310020: result = ExtractDispItemDef(reader, doc.get()); break;
        case 310030: result = ExtractDispItemGrpDef(reader, doc.get()); break;
        case 410010: result = ExtractFormsLay(reader, doc.get()); break;
        case 410011: result = ExtractQFFormsLay(reader, doc.get()); break;
        case 410020: result = ExtractFormsItemDef(reader, doc.get()); break;
        case 410021: result = ExtractQFFormsItemDef(reader, doc.get()); break;
        case 410030: result = ExtractFormsItemGrpDef(reader, doc.get()); break;
        case 410031: result = ExtractQFFormsItemGrpDef(reader, doc.get()); break;
        default: break;
    }
    // A document that fails to fill is dropped here half filled, which lets the Extract methods
    // return at the first bad part without cleaning up. One that was filled but for which IsSaved
    // answers false is not stored, and the result remains 1.
    if (result && doc->IsSaved()) result = RelayAddObjectData(store, number, doc.get());
    doc.reset();
    SetCurrentDocumentNum(previous);
    return result;
}

namespace {

// The frame of the nine fills: the common record, the alias, then the parts.
template <class Doc, class Parts>
int Fill(CQVXFormCtrl* reader, CQVXDocData* object, bool converting,
         const std::function<std::string(uint32_t, const std::string&)>& convert, Parts parts) {
    // The cast gives null both for a null object and for one of another class, so a wrong pairing
    // of number and fill ends with 0 instead of writing into the wrong type.
    auto* doc = dynamic_cast<Doc*>(object);
    if (!reader || !doc) return 0;
    tagQVXCOMMONINFO common;
    // The common record is required of each definition; answer -1 fails as 0 does.
    if (reader->GetDefCommonInfo(&common) != 1) return 0;
    doc->SetCommonInfo(&common);
    if (converting) {
        // Read back from the document, so it has to follow SetCommonInfo. An empty conversion
        // leaves the alias untouched.
        std::string alias = convert(kNameConvertKind, doc->GetDefCopyName());
        if (!alias.empty()) doc->SetAlias(alias.c_str());
    }
    // Runs last, with the document already carrying its common data. The bool of the callback
    // becomes the 1 or 0 the Extract methods return.
    return parts(*doc) ? 1 : 0;
}

template <class Doc>
void ItemAliases(Doc& doc, bool converting,
                 const std::function<std::string(uint32_t, const std::string&)>& convert) {
    if (!converting) return;
    // Goes by the document's own elements, so the items must have been set before; with no items
    // the loop does nothing. Trailing blanks are cut before the conversion, so "ABC   " is looked
    // up as "ABC". The result is passed on even when it is empty, unlike the alias of the
    // definition.
    for (int i = 0; i < static_cast<int>(doc.Elements.size()); ++i)
        doc.SetAliasName(i, convert(kItemConvertKind, TrimRight(doc.GetItemName(i))).c_str());
}

}  // namespace

// Wraps the private Convert so that the free templates above can call it. It captures this and
// therefore works only inside a member function; the lambda lives as long as the call it is passed
// to.
#define QVX_FORM_CONVERT [this](uint32_t kind, const std::string& name) { return Convert(kind, name); }

// Copies the screen layout part by part and stops at the first part that fails. Definition,
// picture, input, error, separator and media name are required; slip, selection, attention, order,
// menu and help may be absent and are then left unset in the document.
int CQVXExtractFormCtrl::ExtractDispLay(CQVXFormCtrl* reader, CQVXDocData* object) {
    return Fill<CQVXSpcDocLayDisp>(reader, object, Converting(), QVX_FORM_CONVERT,
                                   [&](CQVXSpcDocLayDisp& doc) {
                                       tagQVXDISPLAYDEFINEINFO def;
                                       int a = reader->GetDispLayDefineInfo(&def);
                                       if (Fails(a, true)) return false;
                                       doc.SetLayDispDefine(&def);
                                       tagQVXDISPLAYDENPYOINFO slip;
                                       a = reader->GetDispLayDenpyoInfo(&slip);
                                       if (Fails(a, false)) return false;
                                       if (a == 1) doc.SetLayDispDenpyo(&slip);
                                       std::string picture;
                                       // Compared with 1 directly, so a picture that is absent
                                       // fails the layout just as a broken one does.
                                       if (reader->CreateImage(picture) != 1) return false;
                                       doc.SetstrMetaLayout(picture);
                                       tagQVXDISPLAYINPUTINFO in;
                                       if (Fails(reader->GetDispLayInputInfo(&in), true)) return false;
                                       doc.SetLayDispInput(&in);
                                       tagQVXDISPLAYERRORINFO err;
                                       if (Fails(reader->GetDispLayErrorInfo(&err), true)) return false;
                                       doc.SetLayDispError(&err);
                                       tagQVXDISPLAYSELECTINFO sel;
                                       a = reader->GetDispLaySelectInfo(&sel);
                                       if (Fails(a, false)) return false;
                                       if (a == 1) doc.SetLayDispSelect(&sel);
                                       tagQVXDISPLAYSEPARATEINFO sep;
                                       if (Fails(reader->GetDispLaySeparateInfo(&sep), true)) return false;
                                       doc.SetLayDispSeparate(&sep);
                                       CQVXDisplayAttentionInfoArray attentions;
                                       a = reader->GetDispLayAttentionInfo(&attentions);
                                       if (Fails(a, false)) return false;
                                       if (a == 1) doc.SetLayDispAttention(attentions);
                                       tagQVXDISPLAYORDERINFO order;
                                       CQVXDisplayOrderItemInfoArray orderItems;
                                       // One call fills both the order record and its items, so
                                       // one answer covers the two and they are set together.
                                       a = reader->GetDispLayOrderInfo(&order, &orderItems);
                                       if (Fails(a, false)) return false;
                                       if (a == 1) doc.SetLayDispOrder(&order, orderItems);
                                       CQVXDisplayMenuInfoArray menus;
                                       a = reader->GetDispLayMenuInfo(&menus);
                                       if (Fails(a, false)) return false;
                                       if (a == 1) doc.SetLayDispMenu(menus);
                                       tagQVXDISPLAYHELPINFO help;
                                       a = reader->GetDispLayHelpInfo(&help);
                                       if (Fails(a, false)) return false;
                                       if (a == 1) doc.SetLayDispHelp(&help);
                                       std::string media;
                                       // Required, so -1 fails the layout here, although this is a
                                       // plain name and comes last.
                                       if (Fails(reader->GetDispLayMediaName(media), true)) return false;
                                       doc.SetLayDispMedia(media);
                                       return true;
                                   });
}

// Same scheme as the screen layout. Definition, picture, paper and print data are required; slip,
// overlays, partition and item groups may be absent.
int CQVXExtractFormCtrl::ExtractFormsLay(CQVXFormCtrl* reader, CQVXDocData* object) {
    return Fill<CQVXSpcDocLayForms>(reader, object, Converting(), QVX_FORM_CONVERT,
                                    [&](CQVXSpcDocLayForms& doc) {
                                        tagQVXFORMSLAYDEFINEINFO def;
                                        if (Fails(reader->GetFormsLayDefineInfo(&def), true)) return false;
                                        doc.SetLayFormsDefine(&def);
                                        tagQVXFORMSLAYDENPYOINFO slip;
                                        int a = reader->GetFormsLayDenpyoInfo(&slip);
                                        if (Fails(a, false)) return false;
                                        if (a == 1) doc.SetLayFormsDenpyo(&slip);
                                        std::string picture;
                                        if (reader->CreateImage(picture) != 1) return false;
                                        doc.SetstrMetaLayout(picture);
                                        tagQVXFORMSLAYPAPERINFO paper;
                                        if (Fails(reader->GetFormsLayPaperInfo(&paper), true)) return false;
                                        doc.SetLayFormsPaper(&paper);
                                        tagQVXFORMSLAYPRINTINFO print;
                                        if (Fails(reader->GetFormsLayPrintInfo(&print), true)) return false;
                                        doc.SetLayFormsPrint(&print);
                                        std::vector<std::string> overlays;
                                        // Absent overlays are normal for a form: at -1 the setter
                                        // is not called and the fill goes on.
                                        a = reader->GetFormsLayOverlayNames(overlays);
                                        if (Fails(a, false)) return false;
                                        if (a == 1) doc.SetLayFormsOverlay(overlays);
                                        tagQVXFORMSLAYITEMGRPPARTINFO part;
                                        a = reader->GetFormsLayItemGrpPartInfo(&part);
                                        if (Fails(a, false)) return false;
                                        if (a == 1) doc.SetLayFormsPartition(&part);
                                        CQVXFormsLayItemGroupInfoArray groups;
                                        a = reader->GetFormsLayItemGroupInfo(&groups);
                                        if (Fails(a, false)) return false;
                                        if (a == 1) doc.SetLayFormsItemGrp(groups);
                                        return true;
                                    });
}

// The class 3 counterpart of ExtractFormsLay, filling a different document class from getters of
// its own. Picture, definition, zoom, margin, interface and grid are required; overlays,
// partition, slip, totals and breaks may be absent.
int CQVXExtractFormCtrl::ExtractQFFormsLay(CQVXFormCtrl* reader, CQVXDocData* object) {
    return Fill<CQVXSpcDocLayQuillets>(reader, object, Converting(), QVX_FORM_CONVERT,
                                       [&](CQVXSpcDocLayQuillets& doc) {
                                           std::string picture;
                                           if (reader->CreateImage(picture) != 1) return false;
                                           doc.SetstrMetaLayout(picture);
                                           tagQVXQUILLETSLAYDEFINEINFO def;
                                           if (Fails(reader->GetQuilletsLayDefineInfo(&def), true))
                                               return false;
                                           doc.SetLayQuilletsDefine(&def);
                                           tagQVXQUILLETSLAYZOOMINFO zoom;
                                           if (Fails(reader->GetQuilletsLayZoomInfo(&zoom), true))
                                               return false;
                                           doc.SetLayQuilletsZoom(&zoom);
                                           tagQVXQUILLETSLAYMARGININFO margin;
                                           if (Fails(reader->GetQuilletsLayMarginInfo(&margin), true))
                                               return false;
                                           doc.SetLayQuilletsMargin(&margin);
                                           std::vector<std::string> overlays;
                                           int a = reader->GetQuilletsLayOverlayNames(overlays);
                                           if (Fails(a, false)) return false;
                                           if (a == 1) doc.SetLayQuilletsOverlay(overlays);
                                           tagQVXQUILLETSLAYINTERFACEINFO iface;
                                           if (Fails(reader->GetQuilletsLayInterfaceInfo(&iface), true))
                                               return false;
                                           doc.SetLayQuilletsInterface(&iface);
                                           tagQVXQUILLETSLAYGRIDINFO grid;
                                           if (Fails(reader->GetQuilletsLayGridInfo(&grid), true))
                                               return false;
                                           doc.SetLayQuilletsGrid(&grid);
                                           // The font names come back as the value itself, with no
                                           // answer to test, so this step cannot fail the fill.
                                           doc.SetLayQuilletsFont(reader->GetQuilletsLayFontNames());
                                           CQVXQltslayPartitionInfoArray parts;
                                           a = reader->GetQuilletsLayPartitionInfo(&parts);
                                           if (Fails(a, false)) return false;
                                           if (a == 1) doc.SetLayQuilletsPartition(parts);
                                           tagQVXQUILLETSLAYDENPYOINFO slip;
                                           a = reader->GetQuilletsLayDenpyoInfo(&slip);
                                           if (Fails(a, false)) return false;
                                           if (a == 1) doc.SetLayQuilletsDenpyo(&slip);
                                           tagQVXQUILLETSLAYSYUKEIINFO totals;
                                           a = reader->GetQuilletsLaySyukeiInfo(&totals);
                                           if (Fails(a, false)) return false;
                                           if (a == 1) doc.SetLayQuilletsSyukei(&totals);
                                           CQVXQltslayBreakInfoArray breaks;
                                           a = reader->GetQuilletsLayBreakInfo(&breaks);
                                           if (Fails(a, false)) return false;
                                           if (a == 1) doc.SetLayQuilletsBreak(breaks);
                                           return true;
                                       });
}

// A screen without items is valid: at -1 the document keeps just its common data and is still
// offered for storing.
int CQVXExtractFormCtrl::ExtractDispItemDef(CQVXFormCtrl* reader, CQVXDocData* object) {
    return Fill<CQVXSpcDocItemDefDisp>(reader, object, Converting(), QVX_FORM_CONVERT,
                                       [&](CQVXSpcDocItemDefDisp& doc) {
                                           CQVXDispItemInfoArray items;
                                           int a = reader->GetDispItemInfo(&items);
                                           if (Fails(a, false)) return false;
                                           if (a == 1) doc.SetDispItem(items);
                                           // Has to come after SetDispItem, because the aliases
                                           // are set by position on the items the document then
                                           // holds.
                                           ItemAliases(doc, Converting(), QVX_FORM_CONVERT);
                                           return true;
                                       });
}

// The forms version of the item fill; items are optional here too, and the aliases follow once the
// items are in place.
int CQVXExtractFormCtrl::ExtractFormsItemDef(CQVXFormCtrl* reader, CQVXDocData* object) {
    return Fill<CQVXSpcDocItemDefForms>(reader, object, Converting(), QVX_FORM_CONVERT,
                                        [&](CQVXSpcDocItemDefForms& doc) {
                                            CQVXFormsItemInfoArray items;
                                            int a = reader->GetFormsItemInfo(&items);
                                            if (Fails(a, false)) return false;
                                            if (a == 1) doc.SetFormsItem(items);
                                            ItemAliases(doc, Converting(), QVX_FORM_CONVERT);
                                            return true;
                                        });
}

// Differs from ExtractFormsItemDef in the getter and the document class, which is what the
// separate number 410021 stands for in CreateFormDataObject.
int CQVXExtractFormCtrl::ExtractQFFormsItemDef(CQVXFormCtrl* reader, CQVXDocData* object) {
    return Fill<CQVXSpcDocItemDefQuillets>(reader, object, Converting(), QVX_FORM_CONVERT,
                                           [&](CQVXSpcDocItemDefQuillets& doc) {
                                               CQVXQltsItemInfoArray items;
                                               int a = reader->GetQuilletsItemInfo(&items);
                                               if (Fails(a, false)) return false;
                                               if (a == 1) doc.SetQuilletsItem(items);
                                               ItemAliases(doc, Converting(), QVX_FORM_CONVERT);
                                               return true;
                                           });
}

// Groups are optional, as items are. There is no alias pass over the groups; under conversion the
// one alias set is that of the definition, in Fill.
int CQVXExtractFormCtrl::ExtractDispItemGrpDef(CQVXFormCtrl* reader, CQVXDocData* object) {
    return Fill<CQVXSpcDocItemGrpDefDisp>(reader, object, Converting(), QVX_FORM_CONVERT,
                                          [&](CQVXSpcDocItemGrpDefDisp& doc) {
                                              CQVXItemGroupInfoArray groups;
                                              int a = reader->GetDispItemGroupInfo(&groups);
                                              if (Fails(a, false)) return false;
                                              if (a == 1) doc.SetDispItemGrp(groups);
                                              return true;
                                          });
}

// Uses the same group array type as the screen version, but another getter and setter.
int CQVXExtractFormCtrl::ExtractFormsItemGrpDef(CQVXFormCtrl* reader, CQVXDocData* object) {
    return Fill<CQVXSpcDocItemGrpDefForms>(reader, object, Converting(), QVX_FORM_CONVERT,
                                           [&](CQVXSpcDocItemGrpDefForms& doc) {
                                               CQVXItemGroupInfoArray groups;
                                               int a = reader->GetFormsItemGroupInfo(&groups);
                                               if (Fails(a, false)) return false;
                                               if (a == 1) doc.SetFormsItemGrp(groups);
                                               return true;
                                           });
}

// Fills document 410031 from the third group getter; an answer of -1 again leaves the groups unset
// and succeeds.
int CQVXExtractFormCtrl::ExtractQFFormsItemGrpDef(CQVXFormCtrl* reader, CQVXDocData* object) {
    return Fill<CQVXSpcDocItemGrpDefQuillets>(reader, object, Converting(), QVX_FORM_CONVERT,
                                              [&](CQVXSpcDocItemGrpDefQuillets& doc) {
                                                  CQVXItemGroupInfoArray groups;
                                                  int a = reader->GetQuilletsItemGroupInfo(&groups);
                                                  if (Fails(a, false)) return false;
                                                  if (a == 1) doc.SetQuilletsItemGrp(groups);
                                                  return true;
                                              });
}

// Adds one row to the screen list for the definition DoIt is on. AddData comes before the setters
// because they take no row index. The alias is made from the base of the file name, while Fill
// makes a document's alias from its copy name.
int CQVXExtractFormCtrl::ExtractDispList(CQVXFormCtrl* reader, CQVXListDocDisp* list) {
    if (!reader || !list || !list->AddData()) return 0;
    tagQVXCOMMONINFO common;
    tagQVXDISPLAYDEFINEINFO def;
    // Both records are required for a row, so -1 fails it as well as 0. They are read before the
    // first setter, so a failure does not leave the row partly written.
    if (reader->GetDefCommonInfo(&common) != 1 || reader->GetDispLayDefineInfo(&def) != 1) return 0;
    list->SetFileName(m_strDefPath);
    list->SetDefName(common.name);
    list->SetDefType(def.layoutForm);
    list->SetSize(def.lines, def.columns);
    if (Converting()) {
        std::string base;
        GetBaseFilename(m_strDefPath, base);
        std::string alias = Convert(kNameConvertKind, base);
        // An empty conversion leaves the row without a new alias.
        if (!alias.empty()) list->SetAlias(alias);
    }
    return 1;
}

// Adds a class 2 row to the forms list, passing 2 to AddData where ExtractQFFormsList passes 1.
// Paper data comes from a record of its own, which makes three required records instead of two.
int CQVXExtractFormCtrl::ExtractFormsList(CQVXFormCtrl* reader, CQVXListDocForms* list) {
    if (!reader || !list || !list->AddData(2)) return 0;
    tagQVXCOMMONINFO common;
    tagQVXFORMSLAYDEFINEINFO def;
    tagQVXFORMSLAYPAPERINFO paper;
    std::vector<std::string> overlays;
    if (reader->GetDefCommonInfo(&common) != 1 || reader->GetFormsLayDefineInfo(&def) != 1 ||
        reader->GetFormsLayPaperInfo(&paper) != 1)
        return 0;
    const int hasOverlays = reader->GetFormsLayOverlayNames(overlays);
    // Accepts 1 and -1, so a form without overlays still gets its row while a failed read does
    // not. The test stands before the setters for the same reason as the one above it.
    if (hasOverlays != 1 && hasOverlays != -1) return 0;
    list->SetFileName(m_strDefPath);
    list->SetDefName(common.name);
    list->SetDefType(def.layoutForm);
    list->SetPaperSize(paper.paperSize);
    // The names are added one at a time, in the order the reader gave them.
    if (hasOverlays == 1)
        for (const std::string& o : overlays) list->AddOverlay(o);
    if (Converting()) {
        std::string base;
        GetBaseFilename(m_strDefPath, base);
        std::string alias = Convert(kNameConvertKind, base);
        if (!alias.empty()) list->SetAlias(alias);
    }
    return 1;
}

// Adds a class 3 row to the same forms list. The paper size is part of the layout definition
// record here, so no paper record is read, and the row's type comes from layoutKind instead of
// layoutForm.
int CQVXExtractFormCtrl::ExtractQFFormsList(CQVXFormCtrl* reader, CQVXListDocForms* list) {
    if (!reader || !list || !list->AddData(1)) return 0;
    tagQVXCOMMONINFO common;
    tagQVXQUILLETSLAYDEFINEINFO def;
    if (reader->GetDefCommonInfo(&common) != 1 || reader->GetQuilletsLayDefineInfo(&def) != 1) return 0;
    std::vector<std::string> overlays;
    const int hasOverlays = reader->GetQuilletsLayOverlayNames(overlays);
    list->SetFileName(m_strDefPath);
    list->SetDefName(common.name);
    list->SetDefType(def.layoutKind);
    list->SetPaperSize(def.paperSize);
    if (hasOverlays == 1)
        for (const std::string& o : overlays) list->AddOverlay(o);
    if (Converting()) {
        std::string base;
        // The base name comes from the path of the resource list, not from the path inside the
        // definition's common record.
        GetBaseFilename(m_strDefPath, base);
        std::string alias = Convert(kNameConvertKind, base);
        if (!alias.empty()) list->SetAlias(alias);
    }
    return 1;
}
