// Extraction settings of an output request: database, targets, main
// programs, common modules and copy libraries, delivery options.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/common/CQVXStringArray.h"
#include "platform/archive/archive.h"

// Holds the extraction settings as scalars plus five string lists. The delivery list is replaced
// whole by its setter, while the other four grow through AppendTo, directly or by way of AddTo,
// and so gain only strings not yet present. Getters return by value or fill an out parameter, so
// none exposes a reference to a member. A new field also has to be taken into operator== and,
// under a new schema number, into Serialize.
class CQVXOOpExtractInf : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpExtractInf, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpExtractInf() = default;
    CQVXOOpExtractInf(const CQVXOOpExtractInf&) = default;
    CQVXOOpExtractInf& operator=(const CQVXOOpExtractInf&) = default;

    std::string GetDBFileName() const { return m_strDBFileName; }
    void SetDBFileName(const std::string& s) { m_strDBFileName = s; }
    int32_t GetNohinAllOut() const { return m_bNohinAllOut; }
    void SetNohinAllOut(int32_t v) { m_bNohinAllOut = v; }
    CQVXStringArray GetNohinMainList() const { return m_nohinMainList; }
    // Takes the list by value and moves it in. Unlike the Append and Add methods, it drops the
    // previous list and does not look for duplicates.
    void SetNohinMainList(CQVXStringArray list) { m_nohinMainList = std::move(list); }
    uint8_t GetSupportLang() const { return m_bySupportLang; }
    void SetSupportLang(uint8_t v) { m_bySupportLang = v; }
    uint8_t GetOuputStyle() const { return m_byOutputStyle; }
    void SetOuputStyle(uint8_t v) { m_byOutputStyle = v; }
    uint8_t GetMainType() const { return m_byMainType; }
    void SetMainType(uint8_t v) { m_byMainType = v; }
    uint8_t GetFileType() const { return m_byFileType; }
    void SetFileType(uint8_t v) { m_byFileType = v; }
    uint8_t GetModCommonKind() const { return m_byModCommonKind; }
    void SetModCommonKind(uint8_t v) { m_byModCommonKind = v; }
    int32_t IsModCommonOutputAll() const { return m_bModCommonOutputAll; }
    void SetModCommonOutputAll(int32_t v) { m_bModCommonOutputAll = v; }
    uint8_t GetCpyCommonKind() const { return m_byCpyCommonKind; }
    void SetCpyCommonKind(uint8_t v) { m_byCpyCommonKind = v; }

    // Append skips a string the list holds already (case ignored); Add
    // appends every string of a list that way.
    void AppendMainProgram(const std::string& s) { AppendTo(m_mainPrograms, s); }
    // Extends what is already there; to replace the list, call RemoveMainProgram first.
    void AddMainProgram(const CQVXStringArray& list) { AddTo(m_mainPrograms, list); }
    // Assigns to out, so whatever the caller had in it is replaced, not extended.
    void GetMainProgram(CQVXStringArray& out) const { out = m_mainPrograms; }
    void RemoveMainProgram() { m_mainPrograms.clear(); }
    void AppendResource(const std::string& s) { AppendTo(m_resources, s); }
    void AddResource(const CQVXStringArray& list) { AddTo(m_resources, list); }
    void GetResource(CQVXStringArray& out) const { out = m_resources; }
    void RemoveResource() { m_resources.clear(); }
    void AppendModCommonResource(const std::string& s) { AppendTo(m_modCommon, s); }
    void AddModCommonResource(const CQVXStringArray& list) { AddTo(m_modCommon, list); }
    void GetModCommonResource(CQVXStringArray& out) const { out = m_modCommon; }
    // Clears only the list; the kind and the output-all value stay as set.
    void RemoveModCommonResource() { m_modCommon.clear(); }
    void AppendCpyCommonResource(const std::string& s) { AppendTo(m_cpyCommon, s); }
    void AddCpyCommonResource(const CQVXStringArray& list) { AddTo(m_cpyCommon, list); }
    void GetCpyCommonResource(CQVXStringArray& out) const { out = m_cpyCommon; }
    void RemoveCpyCommonResource() { m_cpyCommon.clear(); }

    bool operator==(const CQVXOOpExtractInf& other) const;

    // Schema 2; 1 lacks the delivery flag and list.
    void Serialize(platform::archive::Archive& ar) override;

private:
    static void AppendTo(CQVXStringArray& list, const std::string& s) {
        // The first spelling wins: with "ABC" in the list, appending "abc" changes nothing.
        if (list.FindNoCase(s) < 0) list.Add(s);
    }
    static void AddTo(CQVXStringArray& list, const CQVXStringArray& add) {
        // Iterates over a copy, so the loop does not depend on list and add being different
        // objects. Because the strings go in one at a time, repeats inside add are dropped too:
        // adding {"a", "A"} to an empty list stores just "a".
        CQVXStringArray source(add);
        for (const std::string& s : source) AppendTo(list, s);
    }

    std::string m_strDBFileName;
    // Serialize also puts 1 here for schema 1 data, so keep the two in step when changing this
    // default.
    int32_t m_bNohinAllOut = 1;
    CQVXStringArray m_nohinMainList;
    CQVXStringArray m_mainPrograms;
    uint8_t m_bySupportLang = 0;
    uint8_t m_byOutputStyle = 0;
    uint8_t m_byMainType = 0;
    uint8_t m_byFileType = 0;
    CQVXStringArray m_resources;
    uint8_t m_byModCommonKind = 0;
    int32_t m_bModCommonOutputAll = 0;
    CQVXStringArray m_modCommon;
    uint8_t m_byCpyCommonKind = 0;
    // Like the other lists, compared by operator== without regard to case, although the string's
    // stored spelling is what gets archived.
    CQVXStringArray m_cpyCommon;
};
