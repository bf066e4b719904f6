// The cross-reference document base: its archive level and the place and
// subject texts of the thirteen documents.
#include "docdata/crossref/CQVXCrossDocData.h"

#include "docdata/base/QVXDocStrings.h"
#include "docdata/crossref/QVXCrossStrings.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXOutputProc.h"

namespace {

// Line numbers are shown as the signed 32-bit numbers the original formatted.
std::string PlaceNumber(const char* name, uint32_t num) {
    // The cast to 32 bits comes before the widening, so 0xFFFFFFFF prints as -1 even where long
    // has 64 bits. A null name gives the bare number, "12"; a name gives "A.cbl(12)", and an empty
    // but non-null name still gives the brackets, "(12)".
    const long n = static_cast<int32_t>(num);
    return name ? platform::text::Format("%s(%ld)", name, n) : platform::text::Format("%ld", n);
}

}  // namespace

CQVXCrossDocData::CQVXCrossDocData() = default;
CQVXCrossDocData::CQVXCrossDocData(const CQVXCrossDocData& other) = default;
CQVXCrossDocData& CQVXCrossDocData::operator=(const CQVXCrossDocData& other) = default;
CQVXCrossDocData::~CQVXCrossDocData() = default;

// The calls fix the layout of the archive: base part, this level's version, then whatever the
// derived document adds after calling this. Another order would no longer match archives already
// stored.
void CQVXCrossDocData::Serialize(platform::archive::Archive& ar) {
    CQVXDocData::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1});
}

int CQVXCrossDocData::OutputIt(CQVXOutputProc*, CQVXRefOption*) {
    // Reports success, so a document that does not override this counts as written.
    return 1;
}

CQVXCrossDocData::PlaceOptions CQVXCrossDocData::GetPlaceOptions(const CQVXRefOption& option) {
    PlaceOptions o;
    // Variant 2 governs places; subjects are shown under variant 1, as in GetSubjectPath and
    // SetCopyItem. The two are set independently, so the index must not be mixed up.
    o.lineNum = option.GetOutLineNumOpCrs(2);
    o.copyName = option.GetOutCopyNameOpCrs(2);
    o.fileName = option.GetOutFileNameOpCrs(2);
    return o;
}

bool CQVXCrossDocData::GetPlaceText(const CQVXUseLine& place, const PlaceOptions& options,
                                    std::string& text) const {
    bool copyForm;
    if (options.lineNum == 1)
        copyForm = false;
    else if (options.lineNum == 2)
        copyForm = !place.GetCopyFileName().empty();
    else
        return false;

    const std::string path = copyForm ? place.GetCopyFileName() : place.GetSrcFileName();
    const uint32_t num = copyForm ? place.GetCopyNum() : place.GetSrcNum();
    // The copy library name replaces the file, so the fileName option plays no part here.
    if (copyForm && options.copyName == 1) {
        text = PlaceNumber(place.GetCopyName().c_str(), num);
        return true;
    }
    // The copyName option matters only for the copy form; a source position goes straight on to
    // the fileName choice.
    if (copyForm && options.copyName != 2) return false;
    switch (options.fileName) {
        case 1: text = PlaceNumber(path.c_str(), num); return true;
        case 2: text = PlaceNumber(GetFilename(path).c_str(), num); return true;
        case 3: text = PlaceNumber(nullptr, num); return true;
        default: return false;
    }
}

void CQVXCrossDocData::GetPlaceTexts(const QVXCrossList<CQVXUseLine>& places, const PlaceOptions& options,
                                     uint8_t useBit, CQVXStringArray& texts) const {
    // Callers reuse one array for many users, so texts of the previous user must go first.
    texts.clear();
    std::string text;
    for (const auto& place : places) {
        // A useBit of 0 switches the filter off; otherwise a place needs that bit in its use type.
        if (useBit && !(place->GetUseType() & useBit)) continue;
        if (GetPlaceText(*place, options, text)) texts.Add(text);
    }
}

CQVXStringArray CQVXCrossDocData::GetDefineTexts(const CQVXUseLine& place,
                                                 const PlaceOptions& options) const {
    CQVXStringArray texts;
    std::string text;
    if (GetPlaceText(place, options, text)) texts.Add(text);
    return texts;
}

// Value 3 falls under the default and leaves the subject empty, whereas SetCopyItem shows the copy
// name for it.
std::string CQVXCrossDocData::GetSubjectPath(const CQVXRefOption& option, const std::string& path) const {
    switch (option.GetOutFileNameOpCrs(1)) {
        case 1: return path;
        case 2: return GetFilename(path);
        default: return std::string();
    }
}

void CQVXCrossDocData::SetClassMethod(CQVXCsvResultStringData& result, const std::string& className,
                                      uint8_t methodType, const std::string& methodName) const {
    result.SetClassName(className);
    // Without a method name the unit is the class itself, so the kind is emptied as well;
    // otherwise it would read as an object method.
    if (methodName.empty()) {
        result.SetMethodKind(std::string());
        result.SetMethodName(std::string());
        return;
    }
    // Only the factory bit is tested, so a type without it counts as an object method whatever its
    // other bits are.
    result.SetMethodKind(
        QVXDocString(methodType & KTA_METHOD_FACTORY ? QVX_IDS_CRS_FACTORY : QVX_IDS_CRS_OBJECT));
    result.SetMethodName(methodName);
}

std::string CQVXCrossDocData::GetUnitKindText(int32_t type) {
    switch (type) {
        case 0: return QVXDocString(QVX_IDS_CRS_CLASS);
        case 1: return QVXDocString(QVX_IDS_CRS_METHOD);
        default: return std::string();
    }
}

std::string CQVXCrossDocData::GetCopyKindText(uint8_t copyType) {
    switch (copyType) {
        case KTA_COPY_COBOL: return QVXDocString(QVX_IDS_CRS_COPY_COBOL);
        case KTA_COPY_SCREEN: return QVXDocString(QVX_IDS_CRS_COPY_SCREEN);
        case KTA_COPY_FORM: return QVXDocString(QVX_IDS_CRS_COPY_FORM);
        case KTA_COPY_FILEDEF: return QVXDocString(QVX_IDS_CRS_COPY_FILE);
        default: return std::string();
    }
}

std::string CQVXCrossDocData::GetProgramKindText(uint8_t kindProg) {
    switch (kindProg) {
        case KTA_PROG_OUTERMOST: return QVXDocString(QVX_IDS_CRS_PROG_EXTERNAL);
        case KTA_PROG_NESTED: return QVXDocString(QVX_IDS_CRS_PROG_INTERNAL);
        case KTA_PROG_ENTRY: return QVXDocString(QVX_IDS_CRS_PROG_ENTRY);
        default: return std::string();
    }
}

// Overwrites all six values of an existing place, such as a definition line held inside a user
// record. A null copyFile is stored as an empty text, which GetPlaceText takes to mean that the
// place is not in a copy library.
void CQVXCrossDocData::SetPlace(CQVXUseLine& place, uint8_t useType, const char* srcFile, uint32_t srcNum,
                                const char* copyFile, const char* copyName, uint32_t copyNum) {
    place.SetUseType(useType);
    place.SetSrcFileName(Text(srcFile));
    place.SetSrcNum(srcNum);
    place.SetCopyFileName(Text(copyFile));
    place.SetCopyName(Text(copyName));
    place.SetCopyNum(copyNum);
}

// The caller owns the new place and normally hands it on to a place list.
std::unique_ptr<CQVXUseLine> CQVXCrossDocData::MakePlace(uint8_t useType, const char* srcFile,
                                                         uint32_t srcNum, const char* copyFile,
                                                         const char* copyName, uint32_t copyNum) {
    auto place = std::make_unique<CQVXUseLine>();
    SetPlace(*place, useType, srcFile, srcNum, copyFile, copyName, copyNum);
    return place;
}

void CQVXCrossDocData::AddCopyTexts(CQVXCsvToCopyStringData& row, const CQVXRefOption& option,
                                    const QVXCrossList<QVXCopyEntry>& copies) const {
    const uint8_t copyName = option.GetOutCopyNameOpCrs(2);
    const uint8_t fileName = option.GetOutFileNameOpCrs(2);
    for (const auto& copy : copies) {
        // The name option wins: with copyName 1 the fileName option is not looked at, and with a
        // value other than 1 or 2 no text is added.
        if (copyName == 1) {
            row.AddCopyname(copy->m_strCopyName);
            continue;
        }
        if (copyName != 2) continue;
        switch (fileName) {
            case 1: row.AddCopyFilename(copy->m_strCopyFileName); break;
            case 2: row.AddCopyFilename(GetFilename(copy->m_strCopyFileName)); break;
            // The empty text is added on purpose, so that the row still gets one text for each
            // copy entry.
            case 3: row.AddCopyFilename(std::string()); break;
            default: break;
        }
    }
}

// Does not apply Text itself, so callers replace null pointers beforehand, as AddData does. Taking
// the base type lets different kinds of user line share it.
void CQVXCrossDocData::SetMethodUser(QVXMethodUser& line, const char* className, uint8_t methodType,
                                     const char* methodName) {
    line.SetClassName(className);
    line.SetMethodType(methodType);
    line.SetMethodName(methodName);
}

void CQVXCrossDocData::AddCopyEntry(QVXCrossList<QVXCopyEntry>& copies, const char* copyName,
                                    const char* copyFileName) {
    // No search comes first, unlike in FindOrMake: each call makes a new entry, even for a library
    // already listed.
    auto copy = std::make_unique<QVXCopyEntry>();
    copy->m_strCopyName = Text(copyName);
    copy->m_strCopyFileName = Text(copyFileName);
    copies.InsertAfterEqual(std::move(copy));
}

// Stops at the first match and gives false for an empty list. A useBit of 0 also gives false,
// while in GetPlaceTexts it lets every place through.
bool CQVXCrossDocData::HasUse(const QVXCrossList<CQVXUseLine>& places, uint8_t useBit) {
    for (const auto& place : places)
        if (place->GetUseType() & useBit) return true;
    return false;
}

// Does not check proc; the table templates return 0 for a null one before they get here. An empty
// row array is passed on too.
int CQVXCrossDocData::WriteRows(CQVXOutputProc* proc, int kind, const CQVXCsvItemStringDataArray& rows) {
    return proc->WriteCrossTable(kind, rows) ? 1 : 0;
}

int CQVXCrossDocData::WriteRows(CQVXOutputProc* proc, int kind, const CQVXCsvToCopyStringDataArray& rows) {
    return proc->WriteCrossTable(kind, rows) ? 1 : 0;
}
