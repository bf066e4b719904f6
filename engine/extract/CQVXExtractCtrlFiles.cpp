// File area definitions and file record layouts, and the classification of
// a file (kind, device, organisation) that other documents use too.
#include <memory>

#include "comment/flexcomment/CQVXCommentAnalyzer.h"
#include "comment/flexcomment/CQVXCommentRule.h"
#include "docdata/progspec/CQVXFileAreaDef.h"
#include "docdata/progspec/CQVXFileData.h"
#include "docdata/progspec/CQVXSpcDocFileAreaDef.h"
#include "docdata/progspec/CQVXSpcDocFileRecordLayout.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "engine/extract/QVXExtractShared.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "foundation/common/QVXPathFunc.h"

// Works out what kind of file a description is and which device it uses, and fills the file area
// and record layout documents from it. ClassifyFile combines assign name, file kind, organisation
// and symbolic destination into one value, which GetFileTypeCode and CollectProgramFiles reduce to
// smaller codes. ExtractFileAreaDef fills both documents in one pass over the file's items, and
// takes the comments in through SetFileAreaComment. Either document may be absent there, so the
// steps that fill them test for null.
std::string QVXAssignName(const tagKTAASSIGNDATA* assign);

namespace {

using qvextract::Text;

// The size test comes first so that the subtraction can't wrap when s is shorter than the tail.
bool EndsWith(const std::string& s, const char* tail) {
    const std::string t = tail;
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// 0 covers both the kind 0x200000 and a failed classification, so a caller can't tell the two
// apart.
int TypeCodeOf(uint32_t classified) {
    if (classified & 0x10000) return 1;
    if (classified & 0x20000) return 2;
    if (classified & 0x40000) return 3;
    if (classified & 0x80000) return 4;
    if (classified & 0x100000) return 5;
    return 0;
}

}  // namespace

// The order of the tests decides when several bits are set: with both KTA_ORG_PRINT and
// KTA_ORG_SEQUENTIAL the answer is 1, not 5. A sort-merge file is 11 whatever its bits, and 0
// means that none of the tested bits is set.
int CQVXExtractCtrl::GetFileOrganization(tagKTAFILEINFO* file) {
    if (file->byFileKind == KTA_FILE_SORTMERGE) return 11;
    const uint32_t f = file->dwOrganization;
    if (f & KTA_ORG_LINESEQUENTIAL) return 10;
    if (f & KTA_ORG_PRINT) return 1;
    if (f & KTA_ORG_SEQUENTIAL) return 5;
    if (f & KTA_ORG_VSAMRELATIVE) return 6;
    if (f & KTA_ORG_VSAMINDEXED) return 7;
    if (f & KTA_ORG_PRESENTATION) return 8;
    if (f & KTA_ORG_PRINTFORMAT) return 9;
    if (f & KTA_ORG_RELATIVE) return 2;
    if (f & KTA_ORG_INDEXED) return 4;
    if (f & 0xC000000) return 3;  // two of the four direct bits only
    return 0;
}

// The result packs the kind in the bits from 0x10000 up and the device in the low 16. A report
// file with a plain assign name and no symbolic destination gives 0x100008. A failed query gives
// 0, with neither part.
uint32_t CQVXExtractCtrl::ClassifyFile(tagKTASEARCHINFO* search, tagKTAFILEINFO* file) {
    CQVXCobolAPI* api = m_pCobolAPI.get();
    tagKTAASSIGNDATA* assign = nullptr;
    if (!api || !api->KTAGetAssign(search, file, &assign)) return 0;
    const std::string assignText = assign ? Text(assign->pszText) : "";
    const std::string assignName = QVXAssignName(assign);
    uint32_t device = 0;
    if (assign) {
        static const uint32_t kDevice[12] = {0,     0x10, 0x20,  0x40,  0x80,   0x100,
                                             0x200, 8,    0x400, 0x800, 0x1000, 8};
        // Codes 1 to 11 index the 12-entry table, so the range test also guards its bounds. Other
        // codes fall back on the assign kind: 0x10 for disk, 8 for printer, otherwise 0.
        if (assign->wAssignCode >= 1 && assign->wAssignCode <= 11)
            device = kDevice[assign->wAssignCode];
        else
            device = assign->byAssignKind == KTA_ASSIGN_DISK      ? 0x10
                     : assign->byAssignKind == KTA_ASSIGN_PRINTER ? 8
                                                                  : 0;
    }
    api->KTADeleteInterface(KTA_KIND_ASSIGN, assign);

    uint32_t kind = 0;
    const int organisation = GetFileOrganization(file);
    // The suffix of the assign name is tested first and wins over file kind and organisation, and
    // it replaces the device found above.
    if (EndsWith(assignName, ",BTRV")) {
        kind = 0x10000;
        device = 1;
    } else if (EndsWith(assignName, ",RDM")) {
        kind = 0x20000;
        device = 2;
    } else if (file->byFileKind == KTA_FILE_REPORT) {
        kind = 0x100000;
        device = 8;
    } else if (organisation == 1 || organisation == 9) {
        kind = 0x40000;
        device = 8;
    } else if (organisation == 8) {
        kind = 0x80000;
        tagKTACOMMONDATA* destination = nullptr;
        if (!api->KTAGetSymbolicDestination(search, file, &destination)) return 0;
        if (destination && destination->byKind == KTA_DEST_LITERAL) {
            const std::string t = Text(destination->pszText);
            device = t == "PRT" ? 8 : t == "DSP" ? 4 : 0;
        }
        api->KTADeleteInterface(KTA_KIND_COMMONDATA, destination);
    } else {
        kind = 0x200000;
    }
    tagKTACOMMONDATA* destination = nullptr;
    // This second look at the destination follows whichever kind was chosen and can change only
    // the device. A presentation file with the literal TRM gets device 0 above and 0x10 here,
    // giving 0x80010; with DSP it keeps 4, giving 0x80004.
    if (!api->KTAGetSymbolicDestination(search, file, &destination)) return 0;
    if (destination) {
        const std::string t = Text(destination->pszText);
        if (t.empty() && assignText.find("GS-") != std::string::npos)
            device = 4;
        else if (destination->byKind == KTA_DEST_DATANAME || t == "ACM" || t == "APL" || t == "TRM" ||
                 t == "CMD")
            device = 0x10;
    }
    api->KTADeleteInterface(KTA_KIND_COMMONDATA, destination);
    return kind | device;
}

int CQVXExtractCtrl::GetFileTypeCode(tagKTASEARCHINFO* search, tagKTAFILEINFO* file) {
    return TypeCodeOf(ClassifyFile(search, file));
}

// unit is cast to a program when defineKind is KTA_KIND_PROGRAM and to a class otherwise, so its
// real type has to match defineKind; other is used only in the query for the non-program case. On
// failure the list keeps the entries added so far.
int CQVXExtractCtrl::CollectProgramFiles(CQVXCobolAPI* api, tagKTAMODULENAMEINFO* module, void* unit,
                                         void* other, uint8_t defineKind, QVXObjectList<CQVXFileData>& list) {
    tagKTAFILEINFO* files = nullptr;
    if (!api->KTAGetDefineFile(module, defineKind == KTA_KIND_PROGRAM ? unit : other, defineKind, &files)) {
        api->KTADeleteInterface(KTA_KIND_FILE, files);
        return 0;
    }
    tagKTASEARCHINFO search;
    if (defineKind == KTA_KIND_PROGRAM)
        MakeSearchInfo(&search, module, static_cast<tagKTAPROGRAMINFO*>(unit), nullptr, nullptr);
    else
        MakeSearchInfo(&search, module, nullptr, static_cast<tagKTACLASSINFO*>(unit), nullptr);
    int ok = 1;
    for (tagKTAFILEINFO* file = files; file && ok; file = file->pNext) {
        // Report files are left out, and so are ordinary files with no open mode; a sort-merge
        // file stays even when its open mode is 0.
        if (file->byFileKind == KTA_FILE_REPORT ||
            (file->byFileKind == KTA_FILE_ORDINARY && file->wOpenMode == 0))
            continue;
        auto entry = std::make_unique<CQVXFileData>();
        entry->SetFileName(Text(file->pszName));
        tagKTAASSIGNDATA* assign = nullptr;
        if (!api->KTAGetAssign(&search, file, &assign)) {
            ok = 0;
            break;
        }
        entry->SetAssignName(QVXAssignName(assign));
        entry->SetOpenMode(file->wOpenMode);
        const uint32_t classified = ClassifyFile(&search, file);
        const uint32_t device = classified & 0xffff;
        // The unit is a coarser code than the device, and devices not named here become 5. A
        // classification of 0x10001 gives unit 5 and file type 1, while 0x200080 gives unit 1 and
        // file type 0.
        entry->SetUnit(device == 0x80     ? 1
                       : device == 4      ? 3
                       : device == 8      ? 4
                       : device == 0x100  ? 2
                       : device == 0x1000 ? 0
                                          : 5);
        entry->SetFileType((classified & 0x10000) ? 1 : (classified & 0x20000) ? 2 : 0);
        list.push_back(std::move(entry));
        api->KTADeleteInterface(KTA_KIND_ASSIGN, assign);
    }
    api->KTADeleteInterface(KTA_KIND_FILE, files);
    return ok;
}

// Works with an analyzer of its own instead of the shared members. A comment that can't be read
// counts as none and returns 1. ExtractFileAreaDef passes setName as 0 when Japanese names are
// converted, so the fixed comment doesn't supply the name then.
int CQVXExtractCtrl::SetFileAreaComment(CQVXCobolAPI* api, tagKTASEARCHINFO* search, tagKTAFILEINFO* file,
                                        CQVXSpcDocFileAreaDef* area, CQVXSpcDocFileRecordLayout* layout,
                                        int setName) {
    CQVXCommentRule* rule = LoadCommentRules(7, 1);
    std::string text;
    if (!ReadCaiComments(api, search, file, KTA_KIND_FILE, 18, nullptr, rule, text)) return 1;
    CQVXCommentAnalyzer analyzer;
    tagQCRERRORINFO error{};
    if (!analyzer.Analyze(&error, rule, text.c_str())) return RecordCommentError(error);
    int result = 1;
    if (setName) {
        std::string name;
        if (analyzer.GetFixComment(name)) {
            if (area) area->SetCommentFileName(name);
            if (layout) layout->SetCommentFileName(name);
        } else {
            result = RecordCommentError(error);
        }
    }
    for (QVXFileDocPart* part : {static_cast<QVXFileDocPart*>(area), static_cast<QVXFileDocPart*>(layout)})
        if (part) result = analyzer.GetFlexComment(&part->FlexComment, 1) ? 1 : RecordCommentError(error);
    analyzer.Clear(&error);
    return result;
}

int CQVXExtractCtrl::ExtractFileAreaDef(CQVXCobolAPI* api, CQVXSpcDocFileAreaDef* area,
                                        CQVXSpcDocFileRecordLayout* layout, tagKTASRCDATAINFO* use,
                                        tagKTAFILEINFO* file, tagKTAMODULENAMEINFO* module) {
    if (!file) return 0;
    tagKTASEARCHINFO search;
    // The reference kind tells how pRef may be cast: 2 is a program, 3 a class, and other kinds
    // leave both out. Without use, or without a module in it, the module parameter sets the scope.
    MakeSearchInfo(&search, use && use->pModule ? use->pModule : module,
                   use && use->byRefKind == 2 ? static_cast<tagKTAPROGRAMINFO*>(use->pRef) : nullptr,
                   use && use->byRefKind == 3 ? static_cast<tagKTACLASSINFO*>(use->pRef) : nullptr,
                   use ? use->pMethod : nullptr);
    tagKTAASSIGNDATA* assign = nullptr;
    tagKTAFILEKEYINFO* keys = nullptr;
    // If the second query fails, the assign data from the first is still held, so it has to be
    // released on the way out.
    if (!api->KTAGetAssign(&search, file, &assign) || !api->KTAGetFileKeyInfo(&search, file, &keys)) {
        api->KTADeleteInterface(KTA_KIND_ASSIGN, assign);
        api->KTADeleteInterface(KTA_KIND_FILEKEY, keys);
        return 0;
    }
    if (m_bKeywordComment) {
        SetDocKeywords(area, 510010);
        SetDocKeywords(layout, 510020);
    }
    std::string japanese;
    if (m_bConvertJP) ConvertJapaneseName(0x4, file->pszName, japanese);
    // The documents get organisation bits here, not the numbers of GetFileOrganization. Sort-merge
    // is passed as 0x1000, and line sequential drops the other bits set beside it.
    const uint32_t organisation = file->byFileKind == KTA_FILE_SORTMERGE            ? 0x1000
                                  : (file->dwOrganization & KTA_ORG_LINESEQUENTIAL) ? KTA_ORG_LINESEQUENTIAL
                                                                                    : file->dwOrganization;
    const int type = GetFileTypeCode(&search, file);
    for (QVXFileDocPart* part : {static_cast<QVXFileDocPart*>(area), static_cast<QVXFileDocPart*>(layout)}) {
        if (!part) continue;
        part->SetFileName(Text(file->pszName));
        if (m_bConvertJP) part->SetFileNameJpn(japanese);
    }
    if (m_bElementComment) SetFileAreaComment(api, &search, file, area, layout, m_bConvertJP ? 0 : 1);
    for (QVXFileDocPart* part : {static_cast<QVXFileDocPart*>(area), static_cast<QVXFileDocPart*>(layout)}) {
        if (!part) continue;
        part->SetAssignName(QVXAssignName(assign));
        part->SetRecordType(file->byRecordFormat);
        part->SetFileOrg(organisation);
        part->SetFileType(type);
        part->SetDataSize(static_cast<uint32_t>(file->nRecordSize));
        part->SetBlockLength(static_cast<uint32_t>(file->nBlockLength));
    }
    tagKTADATAITEMINFO* items = nullptr;
    int ok = api->KTAGetItemInFile(&search, file, &items);
    for (tagKTADATAITEMINFO* item = ok ? items : nullptr; item && ok; item = item->pNext) {
        if (file->byFileKind == KTA_FILE_REPORT && item->wLevel != 1) continue;
        std::unique_ptr<CQVXFileAreaDef> a, l;
        if (area) a = std::make_unique<CQVXFileAreaDef>();
        if (layout) l = std::make_unique<CQVXFileAreaDef>();
        if (item->wInCopy) {
            tagKTACOPYINFO* copy = GetTopCopyOfData(api, &search, item, KTA_KIND_DATAITEM);
            // Tested before the record joins a list, so a missing copy leaves no half-filled
            // record behind. The break still reaches the releases below.
            if (!copy) {
                ok = 0;
                break;
            }
            std::string base;
            GetBaseFilename(Text(copy->pszTextName), base);
            for (CQVXFileAreaDef* r : {a.get(), l.get()})
                if (r) {
                    r->SetCopyName(base);
                    r->SetCopyFileName(Text(copy->pszPath));
                }
            api->KTADeleteInterface(KTA_KIND_COPY, copy);
        }
        // Taken before the moves below, which leave a and l empty; the records live on in the
        // lists.
        CQVXFileAreaDef* ra = a.get();
        CQVXFileAreaDef* rl = l.get();
        if (a) area->RecordList.push_back(std::move(a));
        if (l) layout->RecordList.push_back(std::move(l));
        if (ra) {
            // Items are expanded once, into the area record, and then copied to the layout;
            // without an area they are built in the layout directly. The key chain is passed in
            // for each record, so it is released only after the loop.
            ok = AddDataItem(api, &search, item, keys, ra->ItemList, 0, 0, 0);
            if (ok && rl) CopyFileAreaItems(ra, rl);
        } else if (rl) {
            ok = AddDataItem(api, &search, item, keys, rl->ItemList, 0, 0, 0);
        }
    }
    api->KTADeleteInterface(KTA_KIND_DATAITEM, items);
    api->KTADeleteInterface(KTA_KIND_ASSIGN, assign);
    api->KTADeleteInterface(KTA_KIND_FILEKEY, keys);
    return ok;
}
