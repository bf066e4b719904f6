// The words in which the run log and the final confirmation show the run
// settings: each setting as the run writes it, turned into the reader's
// words, and the per-document options of the system's document definitions.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CQVXDocument;
class CQVXEachOutOp;
class CQVXSysManage;

class QVXSettingWords {
public:
    // Takes the settings the run would write now.
    QVXSettingWords();

    // The setting's value as written; empty for an unknown name.
    const std::string& operator[](const char* name) const;
    bool Is(const char* name, const char* value) const { return (*this)[name] == value; }
    // "指定あり" for "ON", "指定なし" otherwise.
    std::string YesNo(const char* name) const;
    // The word of the setting's value among the pairs; empty when none fits.
    std::string Word(const char* name,
                     std::initializer_list<std::pair<const char*, const char*>> words) const;

    std::string Package() const;
    std::string Subject() const;
    std::string SubjectSub() const;
    // The output format of a design run.
    std::string DesignFormat() const;
    std::string FullPathName() const;
    std::string TypeOfCopy() const;
    std::string ProgramScope() const;
    // OutputDspPrnRepFile or SearchItem.
    std::string DspPrnRepFile(const char* name) const;
    std::string CollectionUnit() const;
    std::string KRBASEClass() const;
    std::string HVNZENTForLog() const;
    std::string HVNZENTForConfirmation() const;
    // SourceFullPath or DestinationFullPath.
    std::string PathForm(const char* name) const;
    // SourceNameType or DestinationNameType; false when its line is left out.
    bool ShowsNameType(const char* nameType, const char* pathForm) const;
    std::string NameType(const char* name) const;
    std::string RecordNameCollection() const;
    std::string FormationCollection() const;
    std::string OutputLayout() const;
    std::string CopyExtraction() const;
    bool LineNumbers() const { return Is("OutputLineNumber", "ON"); }
    // ItemNumberLimit or DelimiterNumberLimit.
    std::string Limit(const char* name) const;
    // The names of the CopyType members set, in member order.
    std::vector<std::string> CopyTypeNames() const;

    // Words of the per-document output options.
    static std::string YesNoFlag(uint32_t on);
    static std::string DspPrnRepFlag(uint32_t on);
    static std::string FileIntensive(uint32_t unit);
    static std::string KRBASEFlag(uint32_t on);
    static std::string FormControlsFlag(uint32_t on);
    static std::string ClauseOutput(uint32_t output);
    // The common-module line's value; empty when the system's module set is
    // not marked set.
    static std::string CommonModules(CQVXSysManage* sys);
    // The output options of the first definition of the standard document
    // name; null when there is none. documents serves all lookups.
    static CQVXEachOutOp* DocumentOptions(CQVXSysManage* sys, const char* name,
                                          std::vector<CQVXDocument*>& documents);

private:
    std::map<std::string, std::string> m_values;
};
