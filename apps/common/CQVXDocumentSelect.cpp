// The offered categories and documents of an order, the chosen output
// categories, and a list document's own options.
#include "apps/common/CQVXDocumentSelect.h"

#include "sysstore/CQVXDataMap.h"

// Offers the categories and documents that fit an order and turns the ticked ones into output
// records. The filter and the link are references into the caller's data, so what
// SelectDocTypeLink writes is seen by the caller and steers the next lookup. MakeCategoryList
// walks the current link, tests each category against the filter and lets AddCategoryDocuments
// fill its record. AddOutputCategory later reads those records, so the list must be built before
// it is called. ListDocumentOptions stands apart: it reads one definition and leaves link, filter
// and lists alone.
CQVXDocumentSelect::CQVXDocumentSelect(CQVXDataMap* dataMap, CQVXDataLink*& docTypeLink,
                                       QVXDocumentFilter filter, CQVXSetDocumentCatArray& categories,
                                       CQVXSetOutPutCatArray& outputs)
    : m_pDataMap(dataMap),
      m_pDocTypeLink(docTypeLink),
      m_Filter(filter),
      m_CategoryList(categories),
      m_OutputCatList(outputs) {}

// A family outside 1 to 3 leaves both the link and m_nProcType as they were. Without a data map
// the link becomes null, yet m_nProcType still takes the family.
void CQVXDocumentSelect::SelectDocTypeLink() {
    const uint8_t family = m_Filter.m_nDocFamily;
    if (family < 1 || family > 3) return;
    m_pDocTypeLink = m_pDataMap ? m_pDataMap->GetDocTypeLink(family) : nullptr;
    m_Filter.m_nProcType = family;
}

// Adds to the record without clearing it, so two calls under different links gather both sets in
// one record. The result is 0 even when no document fitted.
int CQVXDocumentSelect::AddCategoryDocuments(CQVXSetDocumentCat& record, const std::string& name) {
    const QVXDocumentFilter& f = m_Filter;
    CQVXDataLink* catNode = m_pDocTypeLink ? m_pDocTypeLink->GetLow(name) : nullptr;
    if (!catNode) return -1;
    for (const auto& docNode : *catNode->GetAllLow()) {
        if (!docNode) continue;
        CQVXDocument* doc = m_pDataMap->GetDocument(docNode->GetKey());
        if (!doc || !doc->IsType(f.m_nProcType, f.m_nOutputMethod, f.m_nMainType, f.m_nAssetKind,
                                 f.m_nLanguage, f.m_nCommonSource))
            continue;
        // The tick needs both conditions: with output method 1 a node whose user value is 8 starts
        // at 0 and others at 1, while with another method each starts at 0.
        auto entry = std::make_unique<CQVXSetDocumentDoc>();
        entry->m_strName = docNode->GetKey();
        entry->m_nNumber = static_cast<int>(docNode->GetKeyNo());
        // Copied documents are not chosen at first.
        entry->m_bChecked = f.m_nOutputMethod == 1 && docNode->GetUser() != 8 ? 1 : 0;
        record.m_Documents.push_back(std::move(entry));
    }
    return 0;
}

int CQVXDocumentSelect::MakeCategoryList() {
    QVXDocumentFilter& f = m_Filter;
    if (m_pDocTypeLink && m_pDataMap) {
        // The children of the link are copied first: the delivery step
        // switches the link while the walk goes on.
        std::vector<std::string> names;
        for (const auto& node : *m_pDocTypeLink->GetAllLow())
            if (node) names.push_back(node->GetKey());
        for (const std::string& name : names) {
            CQVXDocCategory* category = m_pDataMap->GetDocCategory(name);
            if (!category || !category->IsType(f.m_nProcType, f.m_nOutputMethod, f.m_nMainType,
                                               f.m_nAssetKind, f.m_nLanguage, f.m_nCommonSource))
                continue;
            auto record = std::make_unique<CQVXSetDocumentCat>();
            record->m_bChecked = f.m_nOutputMethod == 1 ? 1 : 0;
            record->m_strName = name;
            record->m_nNumber = category->GetCategoryNo();
            // The result is not used, so a fitting category is offered even when it has no
            // documents.
            AddCategoryDocuments(*record, name);
            // Output method 1 also takes the documents of family 2. The second SelectDocTypeLink
            // puts link and m_nProcType back to family 1, so that the next category is tested as
            // family 1 and not 2.
            if (f.m_nOutputMethod == 1) {
                f.m_nDocFamily = 2;
                SelectDocTypeLink();
                AddCategoryDocuments(*record, name);
                f.m_nDocFamily = 1;
                SelectDocTypeLink();
            }
            m_CategoryList.push_back(std::move(record));
        }
    }
    // Counts the whole list, including records that were there before the call.
    const int count = static_cast<int>(m_CategoryList.size());
    return count < 1 ? -1 : count;
}

// An unknown name adds nothing. A category without ticked documents is still appended, with an
// empty document list, and a second call with the same name appends it again.
void CQVXDocumentSelect::AddOutputCategory(const std::string& name) {
    CQVXSetDocumentCat* record = FindCategory(name);
    if (!record) return;
    auto out = std::make_unique<CQVXSetOutPutCat>(record->m_strName, record->m_nNumber);
    for (const auto& doc : record->m_Documents)
        if (doc->m_bChecked == 1)
            out->m_Documents.push_back(
                std::make_unique<CQVXSetOutPutDoc>(doc->m_strName, static_cast<uint32_t>(doc->m_nNumber)));
    m_OutputCatList.push_back(std::move(out));
}

// The first record with exactly this name wins. The list keeps ownership, so the pointer is valid
// only while the record stays in it.
CQVXSetDocumentCat* CQVXDocumentSelect::FindCategory(const std::string& name) const {
    for (const auto& record : m_CategoryList)
        if (record->m_strName == name) return record.get();
    return nullptr;
}

QVXListDocumentOptions CQVXDocumentSelect::ListDocumentOptions(
    const std::string& name, const std::array<std::string, kListDocumentCount>& listNames) const {
    QVXListDocumentOptions options;
    CQVXDocument* doc = m_pDataMap ? m_pDataMap->GetDocument(name) : nullptr;
    CQVXEachOutOp* each = doc ? doc->GetEachOutOp() : nullptr;
    if (!each) return options;
    // The position in listNames doubles as the enum value: a match at index 4 is
    // kFileListDocument. The bound is tested first, so a name without a match ends at 6 without
    // reading past the array.
    int kind = 0;
    while (kind < kListDocumentCount && name != listNames[kind]) ++kind;
    if (kind == kListDocumentCount) return options;
    options.m_nDocument = kind;
    switch (kind) {
        // Here the output value must be exactly 1, while the form list tests bit 2 alone: a value
        // of 3 gives 0 here and 1 there.
        case kProgramListDocument: options.m_bMainProgramOnly = each->GetOutput() == 1 ? 1 : 0; break;
        case kModuleListDocument: options.m_bCommonModule = static_cast<int>(each->GetOutputFlag()); break;
        case kClassListDocument: options.m_bOutputKRBASE = static_cast<int>(each->GetOutputFlag()); break;
        case kCopyListDocument: options.m_bCommonArea = static_cast<int>(each->GetOutputFlag()); break;
        case kFileListDocument:
            options.m_bFileListDisplayFiles = static_cast<int>(each->GetOutputFlag());
            options.m_nFileListAggregate = static_cast<int>(each->GetFileListIntensive());
            break;
        case kFormListDocument: options.m_bFormCommonProc = (each->GetOutput() & 2) ? 1 : 0; break;
        default: break;
    }
    return options;
}
