// What the two record layout documents share.
#include "docdata/progspec/QVXRecLayoutOutput.h"

#include "docdata/progspec/CQVXDataItem.h"
#include "foundation/common/CQVXErrorInf.h"
#include "foundation/common/QVXRegFunc.h"
#include "reclayout/CQVXRecLayoutControl.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXOutputProc.h"

// Connects the request, the data items and the layout engine for the record layout documents.
// QVXFillLayoutOption gathers the drawing settings from the request, and QVXLayoutItemOf and
// QVXRecordNotes turn data items into the engine's item form and the notes text. QVXDrawLayout
// runs the engine, passes the finished pages to the writer, and sends an engine failure through
// QVXSetLayoutError to the request.
bool QVXFillLayoutOption(tagQVXRECLAYOUTOPTION& option, CQVXRefOption* view, uint32_t document,
                         uint16_t kind) {
    option.JapaneseName = view->IsConvertJPTarget(16) && view->IsConvertJP() ? 1 : 0;
    option.StepLen = view->GetRecLayStepLen(document);
    option.PageStep = view->GetRecLayPageStep(document);
    // The two layout types arrive packed in one value, the first in the low byte: 0x0201 gives 1
    // and then 2. Higher bits are ignored.
    const uint32_t doubleType = view->GetRecLayDoubleLayoutType(document);
    option.DoubleLayoutType[0] = static_cast<uint8_t>(doubleType & 0xFF);
    option.DoubleLayoutType[1] = static_cast<uint8_t>((doubleType >> 8) & 0xFF);
    option.OmitSameStepOccurs = view->IsRecLayOmitSameStepOccurs(document);
    option.OmitSameStep = view->IsRecLayOmitSameStep(document);
    option.MetaFileFolder = view->GetMetaFileFolder();
    option.ImageFontName = view->GetImageFontname();
    option.ImageFontSize = view->GetImageFontsize();
    option.MinFontSize = 6;
    option.NotesAreaAWidth = 15;
    option.MetaFileKind = kind;
    // The result depends only on finding the product folder; the other options are already set by
    // then.
    return GetProductDirectory(option.ProductFolder);
}

std::string QVXRecordNotes(const CQVXDataItem& first, bool japanese) {
    // The choice is made for each name separately, so an item without a Japanese name shows its
    // plain one beside a Japanese partner.
    auto pick = [japanese](const std::string& jpn, const std::string& plain) {
        return japanese && !jpn.empty() ? jpn : plain;
    };
    const std::string name = pick(first.GetDataNameJpn(), first.GetDataName());
    std::string notes;
    if (first.GetItemClause() & QVX_CLAUSE_TYPE)
        notes += name + " TYPE " + pick(first.GetTypeDataNameJpn(), first.GetTypeDataName());
    if (first.GetItemClause() & QVX_CLAUSE_TYPEDEF) notes += name + " TYPEDEF";
    if (!first.GetRedefineData().empty())
        notes += name + " REDEFINES " + pick(first.GetRedefineDataJpn(), first.GetRedefineData());
    return notes;
}

// Offsets become relative to base, so an item at 120 with base 100 is placed at 20. The bit offset
// is copied unchanged, and levelDelta shifts the nesting level but not the level number.
tagQVXDATAITEM QVXLayoutItemOf(const CQVXDataItem& item, int base, int levelDelta) {
    tagQVXDATAITEM r;
    r.LevelNum = item.GetLevelNum();
    r.OffsetByte = item.GetOffset() - base;
    r.OffsetBit = item.GetOffsetBit();
    r.DataType = item.GetDataType();
    r.DataName = item.GetDataName();
    r.DataNameJpn = item.GetDataNameJpn();
    r.Picture = item.GetPicture();
    r.Usage = item.GetUsage();
    r.Occurs = item.GetOccurs();
    r.Encoding = item.GetEncoding();
    r.Length = item.GetLength();
    r.Level = static_cast<uint16_t>(item.GetLevel() + levelDelta);
    r.ItemClause = item.GetItemClause();
    r.RedefineData = item.GetRedefineData();
    r.RedefineDataJpn = item.GetRedefineDataJpn();
    r.TypeData = item.GetTypeDataName();
    r.TypeDataJpn = item.GetTypeDataNameJpn();
    r.ClassData = item.GetClassData();
    r.ClauseStrings = item.DetailList;
    return r;
}

void QVXSetLayoutError(CQVXRefOption* view, int result, uint32_t document) {
    // Memory failures have a family of their own; the other results keep this one and differ only
    // in their detail.
    int family = 0xC0000;
    int detail = 0;
    switch (result) {
        case QVX_RECDRAW_MEMORY:
            family = 0x20000;
            detail = 0x20001;
            break;
        case QVX_RECDRAW_BADRECORD: detail = 0x70060; break;
        case QVX_RECDRAW_GDI: detail = 0x70061; break;
        case QVX_RECDRAW_NONAME: detail = 0x70062; break;
        case QVX_RECDRAW_NOMETAFILE: detail = 0x70063; break;
        case QVX_RECDRAW_RELEASE: detail = 0x70064; break;
        // A blank record would report the failure without its reason.
        default: detail = 0x70061; break;
    }
    CQVXErrorInf error;
    error.SetErrorInfo(5, 'l', family, detail, document, 0);
    view->SetErrorInf(&error);
}

bool QVXDrawLayout(CQVXRecLayoutControl& engine, CQVXOutputProc* writer, CQVXRefOption* view, uint16_t kind,
                   bool lastRecord, uint32_t document) {
    const int result = engine.CreateRecordLayout();
    // A result of nothing to draw is no error: the run goes on with whatever pages the engine
    // lists.
    if (result != QVX_RECDRAW_OK && result != QVX_RECDRAW_NOTHING) {
        QVXSetLayoutError(view, result, document);
        return false;
    }
    const std::vector<std::string> pages = engine.m_MetafileNames;
    for (const std::string& page : pages)
        if (!writer->WriteImage(CQVXOutputProc::captionNone5, page, kind, 0)) return false;
    // Done once, after the last record, and only if that record wrote a page, since otherwise
    // there is no output of this call to trim.
    if (lastRecord && !pages.empty() && !writer->DeleteLastCharacter()) return false;
    // The engine's page names are cleared only after the writer has taken every page.
    engine.DeleteMetafileName();
    return true;
}
