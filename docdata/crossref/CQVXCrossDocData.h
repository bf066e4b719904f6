// The base of the cross-reference documents: the archive levels they share
// and the texts of places and subjects that they all show.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "docdata/base/CQVXDocData.h"
#include "docdata/base/QVXDocStrings.h"
#include "docdata/crossref/CQVXUseLine.h"
#include "docdata/crossref/QVXCopyEntry.h"
#include "docdata/crossref/QVXCrossFileTexts.h"
#include "docdata/crossref/QVXCrossList.h"
#include "docdata/crossref/QVXCrossStrings.h"
#include "docdata/crossref/QVXMethodUser.h"
#include "foundation/common/CQVXStringArray.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXCsvItemStringData.h"
#include "writers/CQVXCsvResultStringData.h"
#include "writers/CQVXCsvToCopyStringData.h"

class CQVXCrossDocData : public CQVXDocData {
    QVX_DECLARE_SERIAL(CQVXCrossDocData, CQVXDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXCrossDocData();
    // The document base part only: the records stay with their document.
    CQVXCrossDocData(const CQVXCrossDocData& other);
    CQVXCrossDocData& operator=(const CQVXCrossDocData& other);
    ~CQVXCrossDocData() override;

    // The base part, then this level's version.
    void Serialize(platform::archive::Archive& ar) override;
    // Writes nothing.
    int OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) override;

    // The three options under which places are shown (the second variant of
    // the investigation options).
    struct PlaceOptions {
        uint8_t lineNum = 0;
        uint8_t copyName = 0;
        uint8_t fileName = 0;
    };

protected:
    static PlaceOptions GetPlaceOptions(const CQVXRefOption& option);
    // The text of a place; false when the options give it none (it is then
    // left out of its list).
    bool GetPlaceText(const CQVXUseLine& place, const PlaceOptions& options, std::string& text) const;
    // The texts of the places in list order; with a non-zero useBit only of
    // those whose use type has that bit.
    void GetPlaceTexts(const QVXCrossList<CQVXUseLine>& places, const PlaceOptions& options, uint8_t useBit,
                       CQVXStringArray& texts) const;
    // The definition place as a list of at most one text.
    CQVXStringArray GetDefineTexts(const CQVXUseLine& place, const PlaceOptions& options) const;
    // A subject's path under the first variant of the file-name option:
    // 1 as stored, 2 its file name, any other value an empty text.
    std::string GetSubjectPath(const CQVXRefOption& option, const std::string& path) const;
    // The caller, user or includer of a class-method document's result row:
    // the class, and the method with its kind when it has a name.
    void SetClassMethod(CQVXCsvResultStringData& result, const std::string& className, uint8_t methodType,
                        const std::string& methodName) const;
    // The text of a using unit's kind: 0 a class, 1 a method, else empty.
    static std::string GetUnitKindText(int32_t type);
    // The text of a copy kind 1 to 4, else empty.
    static std::string GetCopyKindText(uint8_t copyType);
    // The text of a program kind 1 to 3, else empty.
    static std::string GetProgramKindText(uint8_t kindProg);
    // A place from the five values of a reference, with its use type.
    static void SetPlace(CQVXUseLine& place, uint8_t useType, const char* srcFile, uint32_t srcNum,
                         const char* copyFile, const char* copyName, uint32_t copyNum);
    static std::unique_ptr<CQVXUseLine> MakePlace(uint8_t useType, const char* srcFile, uint32_t srcNum,
                                                  const char* copyFile, const char* copyName,
                                                  uint32_t copyNum);
    // The item rows of a document whose subject records may share a row:
    // each record of the filter makes its own row when eachOwnRow is set;
    // otherwise consecutive records of the same name share the pending row.
    // startRow(item, record, shared) fills a new row, addUsers(item, record)
    // adds the record's result rows.
    template <class Record, class Filter, class NameOf, class StartRow, class AddUsers>
    static void BuildGroupedRows(const QVXCrossList<Record>& records, bool eachOwnRow, Filter filter,
                                 NameOf nameOf, StartRow startRow, AddUsers addUsers,
                                 CQVXCsvItemStringDataArray& rows) {
        CQVXCsvItemStringData item;
        bool pending = false;
        for (const auto& p : records) {
            const Record& record = *p;
            if (!filter(record)) continue;
            if (eachOwnRow) {
                item.InitData();
                startRow(item, record, false);
                addUsers(item, record);
                rows.Add(item);
                continue;
            }
            // The name text of the row (the data item's or the file's).
            if (pending && item.GetDataItemName() != nameOf(record)) {
                rows.Add(item);
                pending = false;
            }
            if (!pending) {
                item.InitData();
                startRow(item, record, true);
                pending = true;
            }
            addUsers(item, record);
        }
        if (pending) rows.Add(item);
    }

    // The table of a document whose every subject record makes one item row
    // and every user line one result row with the texts of all its places:
    // itemRule(item, record) and userRule(result, user) fill the rows.
    template <class Record, class ItemRule, class UserRule>
    int WriteUserTable(CQVXOutputProc* proc, CQVXRefOption* option, int kind,
                       const QVXCrossList<Record>& records, ItemRule itemRule, UserRule userRule) const {
        if (!proc || !option) return 0;
        const PlaceOptions places = GetPlaceOptions(*option);
        CQVXCsvItemStringData item;
        CQVXCsvResultStringData result;
        CQVXStringArray texts;
        CQVXCsvItemStringDataArray rows;
        for (const auto& record : records) {
            item.InitData();
            itemRule(item, *record);
            for (const auto& user : record->m_UserList) {
                result.InitData();
                userRule(result, *user);
                GetPlaceTexts(user->m_PlaceList, places, 0, texts);
                result.SetUseLine(texts);
                item.AddResultItem(result);
            }
            rows.Add(item);
        }
        return WriteRows(proc, kind, rows);
    }

    // The table of a data item document: a reference pass (bit 0x02 of the
    // extract item type), then a set pass (bit 0x01), each over the records
    // that have the pass's use bit and the users that have a place with it;
    // userRule(result, user) fills a result row's user columns.
    template <class Record, class UserRule>
    int WriteUseTable(CQVXOutputProc* proc, CQVXRefOption* option, uint32_t number, int kind,
                      const QVXCrossList<Record>& records, UserRule userRule) const {
        if (!proc || !option) return 0;
        struct UsePass {
            uint8_t extractBit;
            uint8_t useBit;
            int text;
        };
        static const UsePass kPasses[] = {
            {0x02, CQVXUseLine::useReference, QVX_IDS_CRS_REFERENCE},
            {0x01, CQVXUseLine::useSet, QVX_IDS_CRS_SET},
        };
        const PlaceOptions places = GetPlaceOptions(*option);
        const uint8_t extract = option->GetExtractItemType(number);
        const bool eachOwnRow = option->GetCollectType(number) == 2;
        CQVXCsvItemStringDataArray rows;
        CQVXCsvResultStringData result;
        CQVXStringArray uses;
        for (const UsePass& pass : kPasses) {
            if (!(extract & pass.extractBit)) continue;
            const std::string& useKind = QVXDocString(pass.text);
            BuildGroupedRows(
                records, eachOwnRow,
                [&](const Record& data) { return (data.GetUseType() & pass.useBit) != 0; },
                [](const Record& data) { return data.GetDataName(); },
                [&](CQVXCsvItemStringData& item, const Record& data, bool shared) {
                    item.SetUseKind(useKind);
                    item.SetDataItemName(data.GetDataName());
                    item.SetRecordName(shared ? std::string() : data.GetRecName());
                },
                [&](CQVXCsvItemStringData& item, const Record& data) {
                    for (const auto& user : data.m_UserList) {
                        if (!HasUse(user->m_PlaceList, pass.useBit)) continue;
                        result.InitData();
                        userRule(result, *user);
                        result.SetDefintLine(GetDefineTexts(user->m_DefLine, places));
                        GetPlaceTexts(user->m_PlaceList, places, pass.useBit, uses);
                        result.SetUseLine(uses);
                        item.AddResultItem(result);
                    }
                },
                rows);
        }
        return WriteRows(proc, kind, rows);
    }

    // The table of a file document: the records of print, display and report
    // files only under the all-files setting, one row per record with its
    // kind and organisation under the collect type 2, else one row per run of
    // records of the same file name without them; every user makes a result
    // row, userRule(result, user) filling its user columns.
    template <class Record, class UserRule>
    int WriteFileTable(CQVXOutputProc* proc, CQVXRefOption* option, uint32_t number, int kind,
                       const QVXCrossList<Record>& records, UserRule userRule) const {
        if (!proc || !option) return 0;
        const PlaceOptions places = GetPlaceOptions(*option);
        const bool allFiles = option->IsOutputAllFiles(number) != 0;
        const bool eachOwnRow = option->GetCollectType(number) == 2;
        const bool vsamNames = option->GetTargetResource() == 2;
        CQVXCsvItemStringDataArray rows;
        CQVXCsvResultStringData result;
        CQVXStringArray uses;
        BuildGroupedRows(
            records, eachOwnRow,
            [&](const Record& file) {
                bool needsAllFiles = false;
                QVXCrossFileKindText(file.GetFileType(), needsAllFiles);
                return allFiles || !needsAllFiles;
            },
            [](const Record& file) { return file.GetFileName(); },
            [&](CQVXCsvItemStringData& item, const Record& file, bool shared) {
                bool needsAllFiles = false;
                item.SetFileName(file.GetFileName());
                item.SetFileKind(shared ? std::string()
                                        : QVXCrossFileKindText(file.GetFileType(), needsAllFiles));
                item.SetFileOrganization(shared ? std::string()
                                                : QVXCrossFileOrganizationText(file.GetFileOrg(), vsamNames));
            },
            [&](CQVXCsvItemStringData& item, const Record& file) {
                for (const auto& user : file.m_UserList) {
                    result.InitData();
                    userRule(result, *user);
                    result.SetDefintLine(GetDefineTexts(user->m_DefLine, places));
                    GetPlaceTexts(user->m_PlaceList, places, 0, uses);
                    result.SetUseLine(uses);
                    item.AddResultItem(result);
                }
            },
            rows);
        return WriteRows(proc, kind, rows);
    }

    // The copy texts of a copy-usage row under the second variant of the
    // copy-name and file-name options, one per copy entry: the name (copy-name
    // option 1), or the file as stored, its file name or an empty text
    // (copy-name option 2 with file-name option 1, 2 or 3).
    void AddCopyTexts(CQVXCsvToCopyStringData& row, const CQVXRefOption& option,
                      const QVXCrossList<QVXCopyEntry>& copies) const;

    // Whether a place of the list has that use bit.
    static bool HasUse(const QVXCrossList<CQVXUseLine>& places, uint8_t useBit);

    // Hands the rows to the writer's cross table: 1 when it wrote them.
    static int WriteRows(CQVXOutputProc* proc, int kind, const CQVXCsvItemStringDataArray& rows);
    static int WriteRows(CQVXOutputProc* proc, int kind, const CQVXCsvToCopyStringDataArray& rows);

    // A text argument of AddData; a null pointer counts as an empty text.
    static const char* Text(const char* p) { return p ? p : ""; }

    // The element of the key in a record list; on first use a new element
    // that init(element) fills, inserted in key order.
    template <class T, class Init>
    static T& FindOrMake(QVXCrossList<T>& list, const typename QVXCrossList<T>::Key& key, Init init) {
        return list.FindOrInsert(key, [&] {
            auto element = std::make_unique<T>();
            init(*element);
            return element;
        });
    }
    // The user record of a program in a subject's users.
    template <class Line>
    static Line& ProgUser(QVXCrossList<Line>& users, const char* progName) {
        return FindOrMake(users, {progName}, [&](Line& line) { line.SetProgName(progName); });
    }
    // The names of a class method user.
    static void SetMethodUser(QVXMethodUser& line, const char* className, uint8_t methodType,
                              const char* methodName);
    // Appends a copy library to the list of a unit that includes it.
    static void AddCopyEntry(QVXCrossList<QVXCopyEntry>& copies, const char* copyName,
                             const char* copyFileName);
    // The item columns of a copy library subject: under the first variant of
    // the copy-name option 1 its name; under 2 with the file-name option 1
    // its file as stored, 2 its file name, 3 its name; then its kind.
    template <class Copy>
    void SetCopyItem(CQVXCsvItemStringData& item, const CQVXRefOption& option, const Copy& copy) const {
        switch (option.GetOutCopyNameOpCrs(1)) {
            case 1: item.SetCopyName(copy.GetCopyName()); break;
            case 2:
                switch (option.GetOutFileNameOpCrs(1)) {
                    case 1: item.SetCopyName(copy.GetCopyFileName()); break;
                    case 2: item.SetCopyName(GetFilename(copy.GetCopyFileName())); break;
                    case 3: item.SetCopyName(copy.GetCopyName()); break;
                    default: break;
                }
                break;
            default: break;
        }
        item.SetCopyKind(GetCopyKindText(copy.GetCopyType()));
    }
};
