// The engine's order of the form control and the form documents.
#include "docdata/tests/formdocs_engine.h"

#include <filesystem>
#include <regex>

#include "docdata/formdocs/CQVXSpcDocItemDefDisp.h"
#include "docdata/formdocs/CQVXSpcDocItemDefForms.h"
#include "docdata/formdocs/CQVXSpcDocItemDefQuillets.h"
#include "docdata/formdocs/CQVXSpcDocItemGrpDefDisp.h"
#include "docdata/formdocs/CQVXSpcDocItemGrpDefForms.h"
#include "docdata/formdocs/CQVXSpcDocItemGrpDefQuillets.h"
#include "docdata/formdocs/CQVXSpcDocLayDisp.h"
#include "docdata/formdocs/CQVXSpcDocLayForms.h"
#include "docdata/formdocs/CQVXSpcDocLayQuillets.h"
#include "docdata/tests/formctrl_support.h"
#include "docdata/tests/formdocs_support.h"
#include "foundation/common/QVXRegFunc.h"

namespace formdocstest {

namespace {

// The alias the engine would find for a name.
std::string AliasOf(const std::string& name) {
    // An empty name stays without an alias instead of becoming "-A"; "ITEM01" gives "ITEM01-A".
    return name.empty() ? std::string() : name + "-A";
}

// Sets what the layout, item and group documents have in common. The alias comes last because it
// is built from the copy name that the document itself returns, not from the control.
template <class Doc>
void Common(Doc& doc, const CQVXFormCtrl& ctrl, uint32_t number) {
    doc.SetDocumentNum(number);
    tagQVXCOMMONINFO info;
    if (ctrl.GetDefCommonInfo(&info)) doc.SetCommonInfo(&info);
    doc.SetAlias(AliasOf(doc.GetDefCopyName()).c_str());
}

// Run this after the item records are set, because it walks the elements that the setter created.
// With no elements it does nothing.
template <class Doc>
void ItemAliases(Doc& doc) {
    for (int i = 0; i < int(doc.Elements.size()); ++i)
        doc.SetAliasName(i, AliasOf(doc.GetItemName(i)).c_str());
}

}  // namespace

// The registry values are written before CreateDll, so that the control finds the reader folder
// and the version level when it loads the reader.
void FormEngine::SetUp() {
    formctrltest::UseReaderIn(qvtest::BuildLibDir());
    ASSERT_TRUE(SetRegStrData(REGKEY_TOLP, "VersionLevel", "V20"));
    ASSERT_EQ(m_ctrl.CreateDll(), 1);
    ASSERT_TRUE(m_request.View().CreateMetaFileFolder(m_dir.str()));
    SetSpcNameOptions(m_request, 1, 1);
    // Kept below m_dir, because RunFile recognises picture paths by that folder.
    m_pictureFolder = m_dir.file("pictures");
}

// Fill has already released its conversion when it ends, so this is often a second call in a row;
// it covers tests that used the control directly.
void FormEngine::TearDown() {
    m_ctrl.FreeFormConvert();
}

// Converts one definition and returns its documents in the order layout, items, item groups. Each
// setter runs only if its getter reports success, so a document keeps its initial values for
// whatever the definition lacks.
std::vector<std::unique_ptr<CQVXDocData>> FormEngine::Fill(const std::string& path) {
    std::vector<std::unique_ptr<CQVXDocData>> docs;
    m_ctrl.SetMetaFileFolder(m_pictureFolder);
    // An ASSERT macro cannot be used in a function that returns a value, so a failed conversion is
    // reported and the code goes on to the class choice.
    EXPECT_EQ(m_ctrl.FormConvert(path, ""), 1) << path;
    const int defClass = m_ctrl.GetDefClass();

    tagQVXLAYOPTION option;
    option.imageFolder = m_pictureFolder;
    option.imageFontName = "Noto Sans CJK JP";
    option.workFolder = m_dir.file("work");
    // Does nothing if the folder exists, so Fill can run several times in one test.
    std::filesystem::create_directories(option.workFolder);
    m_ctrl.SetLayOption(&option);
    std::string picture;
    // The layout gets a picture path only when the call answers 1 and the path is not empty;
    // otherwise it stays without a picture and the test goes on.
    auto render = [&](CQVXSpcDocLayout& doc) {
        if (m_ctrl.CreateImage(picture) == 1 && !picture.empty()) doc.SetstrMetaLayout(picture);
    };

    if (defClass == 1) {
        auto layout = std::make_unique<CQVXSpcDocLayDisp>();
        Common(*layout, m_ctrl, 310010);
        render(*layout);
        tagQVXDISPLAYDEFINEINFO def;
        if (m_ctrl.GetDispLayDefineInfo(&def)) layout->SetLayDispDefine(&def);
        tagQVXDISPLAYDENPYOINFO slip;
        if (m_ctrl.GetDispLayDenpyoInfo(&slip)) layout->SetLayDispDenpyo(&slip);
        tagQVXDISPLAYINPUTINFO in;
        if (m_ctrl.GetDispLayInputInfo(&in)) layout->SetLayDispInput(&in);
        tagQVXDISPLAYERRORINFO err;
        if (m_ctrl.GetDispLayErrorInfo(&err)) layout->SetLayDispError(&err);
        tagQVXDISPLAYSELECTINFO sel;
        if (m_ctrl.GetDispLaySelectInfo(&sel)) layout->SetLayDispSelect(&sel);
        tagQVXDISPLAYSEPARATEINFO sep;
        if (m_ctrl.GetDispLaySeparateInfo(&sep)) layout->SetLayDispSeparate(&sep);
        CQVXDisplayAttentionInfoArray attentions;
        if (m_ctrl.GetDispLayAttentionInfo(&attentions)) layout->SetLayDispAttention(attentions);
        tagQVXDISPLAYORDERINFO order;
        CQVXDisplayOrderItemInfoArray orderItems;
        // One getter fills both the order header and its items, and both go to the document in one
        // call, so they cannot come from different reads.
        if (m_ctrl.GetDispLayOrderInfo(&order, &orderItems)) layout->SetLayDispOrder(&order, orderItems);
        CQVXDisplayMenuInfoArray menus;
        if (m_ctrl.GetDispLayMenuInfo(&menus)) layout->SetLayDispMenu(menus);
        tagQVXDISPLAYHELPINFO help;
        if (m_ctrl.GetDispLayHelpInfo(&help)) layout->SetLayDispHelp(&help);
        std::string media;
        if (m_ctrl.GetDispLayMediaName(media)) layout->SetLayDispMedia(media);
        // The move leaves layout null, so everything that fills the document has to come before
        // this line.
        docs.push_back(std::move(layout));

        auto items = std::make_unique<CQVXSpcDocItemDefDisp>();
        Common(*items, m_ctrl, 310020);
        // The option is set on the control, not on the document, and so must come before the item
        // records are read.
        m_ctrl.SetItemOption(1);
        CQVXDispItemInfoArray itemRecords;
        if (m_ctrl.GetDispItemInfo(&itemRecords)) items->SetDispItem(itemRecords);
        // Follows SetDispItem, since before it there are no elements to name.
        ItemAliases(*items);
        docs.push_back(std::move(items));

        auto groups = std::make_unique<CQVXSpcDocItemGrpDefDisp>();
        // Groups get the alias of the whole definition through Common but no aliases for single
        // elements, unlike the item document.
        Common(*groups, m_ctrl, 310030);
        CQVXItemGroupInfoArray groupRecords;
        if (m_ctrl.GetDispItemGroupInfo(&groupRecords)) groups->SetDispItemGrp(groupRecords);
        docs.push_back(std::move(groups));
    } else if (defClass == 2) {
        auto layout = std::make_unique<CQVXSpcDocLayForms>();
        Common(*layout, m_ctrl, 410010);
        tagQVXFORMSLAYDEFINEINFO def;
        if (m_ctrl.GetFormsLayDefineInfo(&def)) layout->SetLayFormsDefine(&def);
        tagQVXFORMSLAYDENPYOINFO slip;
        if (m_ctrl.GetFormsLayDenpyoInfo(&slip)) layout->SetLayFormsDenpyo(&slip);
        // The picture is made after the define and slip data here, while the other two classes
        // make it right after the common data. Keep each branch's order, as the sequence of calls
        // is what this fixture reproduces.
        render(*layout);
        tagQVXFORMSLAYPAPERINFO paper;
        if (m_ctrl.GetFormsLayPaperInfo(&paper)) layout->SetLayFormsPaper(&paper);
        tagQVXFORMSLAYPRINTINFO print;
        if (m_ctrl.GetFormsLayPrintInfo(&print)) layout->SetLayFormsPrint(&print);
        std::vector<std::string> overlays;
        if (m_ctrl.GetFormsLayOverlayNames(overlays)) layout->SetLayFormsOverlay(overlays);
        tagQVXFORMSLAYITEMGRPPARTINFO part;
        if (m_ctrl.GetFormsLayItemGrpPartInfo(&part)) layout->SetLayFormsPartition(&part);
        CQVXFormsLayItemGroupInfoArray layGroups;
        if (m_ctrl.GetFormsLayItemGroupInfo(&layGroups)) layout->SetLayFormsItemGrp(layGroups);
        docs.push_back(std::move(layout));

        auto items = std::make_unique<CQVXSpcDocItemDefForms>();
        Common(*items, m_ctrl, 410020);
        m_ctrl.SetItemOption(1);
        CQVXFormsItemInfoArray itemRecords;
        if (m_ctrl.GetFormsItemInfo(&itemRecords)) items->SetFormsItem(itemRecords);
        ItemAliases(*items);
        docs.push_back(std::move(items));

        auto groups = std::make_unique<CQVXSpcDocItemGrpDefForms>();
        Common(*groups, m_ctrl, 410030);
        CQVXItemGroupInfoArray groupRecords;
        if (m_ctrl.GetFormsItemGroupInfo(&groupRecords)) groups->SetFormsItemGrp(groupRecords);
        docs.push_back(std::move(groups));
    } else if (defClass == 3) {
        auto layout = std::make_unique<CQVXSpcDocLayQuillets>();
        Common(*layout, m_ctrl, 410011);
        render(*layout);
        tagQVXQUILLETSLAYDEFINEINFO def;
        if (m_ctrl.GetQuilletsLayDefineInfo(&def)) layout->SetLayQuilletsDefine(&def);
        tagQVXQUILLETSLAYZOOMINFO zoom;
        if (m_ctrl.GetQuilletsLayZoomInfo(&zoom)) layout->SetLayQuilletsZoom(&zoom);
        tagQVXQUILLETSLAYMARGININFO margin;
        if (m_ctrl.GetQuilletsLayMarginInfo(&margin)) layout->SetLayQuilletsMargin(&margin);
        std::vector<std::string> overlays;
        if (m_ctrl.GetQuilletsLayOverlayNames(overlays)) layout->SetLayQuilletsOverlay(overlays);
        tagQVXQUILLETSLAYINTERFACEINFO iface;
        if (m_ctrl.GetQuilletsLayInterfaceInfo(&iface)) layout->SetLayQuilletsInterface(&iface);
        tagQVXQUILLETSLAYGRIDINFO grid;
        if (m_ctrl.GetQuilletsLayGridInfo(&grid)) layout->SetLayQuilletsGrid(&grid);
        // The font names come back as a value with no success flag, so they are set
        // unconditionally, even when there are none.
        layout->SetLayQuilletsFont(m_ctrl.GetQuilletsLayFontNames());
        CQVXQltslayPartitionInfoArray parts;
        if (m_ctrl.GetQuilletsLayPartitionInfo(&parts)) layout->SetLayQuilletsPartition(parts);
        tagQVXQUILLETSLAYDENPYOINFO slip;
        if (m_ctrl.GetQuilletsLayDenpyoInfo(&slip)) layout->SetLayQuilletsDenpyo(&slip);
        tagQVXQUILLETSLAYSYUKEIINFO totals;
        if (m_ctrl.GetQuilletsLaySyukeiInfo(&totals)) layout->SetLayQuilletsSyukei(&totals);
        CQVXQltslayBreakInfoArray breaks;
        if (m_ctrl.GetQuilletsLayBreakInfo(&breaks)) layout->SetLayQuilletsBreak(breaks);
        docs.push_back(std::move(layout));

        auto items = std::make_unique<CQVXSpcDocItemDefQuillets>();
        Common(*items, m_ctrl, 410021);
        m_ctrl.SetItemOption(1);
        CQVXQltsItemInfoArray itemRecords;
        if (m_ctrl.GetQuilletsItemInfo(&itemRecords)) items->SetQuilletsItem(itemRecords);
        ItemAliases(*items);
        docs.push_back(std::move(items));

        auto groups = std::make_unique<CQVXSpcDocItemGrpDefQuillets>();
        Common(*groups, m_ctrl, 410031);
        CQVXItemGroupInfoArray groupRecords;
        if (m_ctrl.GetQuilletsItemGroupInfo(&groupRecords)) groups->SetQuilletsItemGrp(groupRecords);
        docs.push_back(std::move(groups));
    } else {
        // Any other class fails the test and gives an empty list, but still passes through the
        // release below.
        ADD_FAILURE() << "class " << defClass << " of " << path;
    }
    // The documents are stored and written only after this release, so they must hold their own
    // data and not point into the conversion.
    m_ctrl.FreeFormConvert();
    return docs;
}

// Takes each document through a full round trip: store, load into a new object, store again, then
// write from the loaded one. A field lost in the archive therefore shows up in the transcript as
// well.
std::vector<EngineDocument> FormEngine::RunFile(const std::string& path) {
    std::vector<EngineDocument> out;
    for (auto& doc : Fill(path)) {
        EngineDocument d;
        d.number = doc->GetDocumentNum();
        d.className = doc->GetRuntimeClass()->GetClassName();
        d.saved = doc->IsSaved();
        // Documents that are not saved are left out, so the result can be shorter than what Fill
        // returned. Find an entry by its number or class name rather than by a fixed index.
        if (!d.saved) continue;
        const std::string bytes = doctest::Store(*doc);
        // Created through the runtime class, so the new object has the same concrete type as the
        // original without a switch over the classes.
        std::unique_ptr<platform::archive::Object> fresh = doc->GetRuntimeClass()->CreateObject();
        doctest::Load(*fresh, bytes);
        // Equal bytes prove that loading restores what storing wrote. They cannot reveal a field
        // that both sides leave out.
        EXPECT_EQ(doctest::Store(*fresh), bytes) << d.className << " stored again differently";
        // The class factory returns the archive base type, so ownership is released and taken over
        // under the document type. The cast holds because the object has the class of a
        // CQVXDocData.
        d.reloaded.reset(static_cast<CQVXDocData*>(fresh.release()));
        Written w = Write(*d.reloaded, m_request);
        d.result = w.result;
        // The folder is escaped first, since a path may contain characters with a meaning in a
        // pattern: "/tmp/a.b" becomes "/tmp/a\.b". The part after it stops at the next quote, so
        // two paths on one line are matched separately.
        const std::regex picture(
            "\"" + std::regex_replace(m_dir.str(), std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&") +
            "[^\"]*\\.emf\"");
        // Picture paths lie in a temporary folder and would differ between runs. Replacing each
        // one with a fixed word, quotes kept, makes transcripts comparable while still showing
        // that a picture was named.
        d.transcript = std::regex_replace(w.transcript, picture, "\"<picture>\"");
        out.push_back(std::move(d));
    }
    return out;
}

// Writes the composed screen under the given name and extension, then handles it like any existing
// file. The caller chooses the name so that it stays the same in each run wherever the file name
// reaches a document.
std::vector<EngineDocument> FormEngine::Run(const formcompose::Screen& screen, const std::string& name,
                                            const std::string& ext) {
    std::filesystem::create_directories(m_dir.file("defs"));
    const std::string path = m_dir.file("defs/" + name + ext);
    formcompose::Write(path, screen);
    return RunFile(path);
}

}  // namespace formdocstest
