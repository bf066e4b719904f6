// The extractor's screen, form and GUI-COBOL categories: the definitions
// that the programs copy, the resource list of the database definition
// file when the analysis database is empty, and the GUI-COBOL projects.
#include <memory>
#include <optional>

#include "CQVXDbpAccess.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "engine/extract/CQVXExtractFormCtrl.h"
#include "engine/extract/CQVXHvnExtractCtrl.h"
#include "engine/extract/QVXExtractShared.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/fs/files.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"

namespace {

using qvextract::Text;

// The module kinds that a language code covers.
std::vector<int> ModuleKinds(int languageCode) {
    if (languageCode == 1) return {KTA_MODULE_PROGRAM};
    if (languageCode == 4) return {KTA_MODULE_CLASS, KTA_MODULE_METHOD};
    return {};
}

// The file name of a copy path: after its last "\", else after its last "/".
std::string CopyFileName(const std::string& path) {
    size_t cut = path.rfind('\\');
    if (cut == std::string::npos) cut = path.rfind('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

void AddOnce(CQVXStringArray& list, const std::string& name) {
    if (list.FindNoCase(name) < 0) list.Add(name);
}

}  // namespace

namespace qvextract_forms {

// Both collections; the separator is the only difference between them.
int CollectDefinitions(CQVXExtractCtrl& self, CQVXCobolAPI* api, CQVXRefOption* view, int languageCode,
                       uint8_t copyKind, char separator, uint8_t outputStyle, uint8_t mainType,
                       const CQVXStringArray& delivery, CQVXStringArray& resources) {
    if (!api || !view) return 0;
    CQVXStringArray selected;
    view->GetResource(selected);
    const uint8_t platformKind = view->GetPlatForm();
    const bool inFolder = platformKind == 1 || platformKind == 2;
    const std::string folder = view->GetVkadFolder();
    int result = 1;
    for (int kind : ModuleKinds(languageCode)) {
        if (!result) break;
        tagKTAMODULENAMEINFO* modules = nullptr;
        if (!api->KTAGetModuleInDB(kind, &modules)) return 0;
        for (tagKTAMODULENAMEINFO* m = modules; m && result; m = m->pNext) {
            const std::string modulePath = Text(m->pszName);
            if (outputStyle == 1 && delivery.Find(modulePath) < 0) continue;
            if (outputStyle == 3 && mainType == 1 && selected.FindNoCase(modulePath) < 0) continue;
            tagKTASRCDATAINFO* uses = nullptr;
            result = api->KTAGetCopyFileInSource(m, languageCode, copyKind, &uses);
            for (tagKTASRCDATAINFO* use = result ? uses : nullptr; use && result; use = use->pNext) {
                for (tagKTACOPYINFO* copy = use->pCopy; copy && result; copy = copy->pNext) {
                    if (self.CheckCancel()) {
                        result = 0;
                        break;
                    }
                    std::string path = Text(copy->pszPath);
                    if (inFolder) {
                        if (folder.empty()) continue;
                        const std::string name = CopyFileName(path);
                        // A name from the database never leaves the definition folder.
                        if (name.empty() || name == "." || name == "..") continue;
                        if (folder.back() == '\\' || folder.back() == '/')
                            path = folder + name;
                        else
                            path = folder + separator + name;
                        if (!IsFileExist(path)) continue;
                    }
                    if (outputStyle == 3 && mainType == 2 && selected.FindNoCase(path) < 0) continue;
                    AddOnce(resources, path);
                }
            }
            api->KTADeleteInterface(KTA_KIND_SRCDATA, uses);
        }
        api->KTADeleteInterface(KTA_KIND_MODULE, modules);
    }
    return result;
}

}  // namespace qvextract_forms

int CQVXExtractCtrl::CollectScreenDefinitions(int languageCode, CQVXStringArray& resources) {
    return qvextract_forms::CollectDefinitions(*this, m_pCobolAPI.get(), m_pRefOption, languageCode,
                                               KTA_COPY_SCREEN, '/', m_byOutputStyle, m_byMainType,
                                               m_NohinMainList, resources);
}

int CQVXExtractCtrl::CollectFormDefinitions(int languageCode, CQVXStringArray& resources) {
    // Paths are native: the form's backslash join becomes a slash here too.
    return qvextract_forms::CollectDefinitions(*this, m_pCobolAPI.get(), m_pRefOption, languageCode,
                                               KTA_COPY_FORM, '/', m_byOutputStyle, m_byMainType,
                                               m_NohinMainList, resources);
}

int CQVXExtractCtrl::ReadDbpResources(CQVXStringArray& resources) {
    if (!m_pRefOption) return 0;
    std::vector<std::string> names;
    CQVXDbpAccess access;
    access.ReadDbp(m_pRefOption->GetDBFileName().c_str(), names);
    if (names.empty()) return 0;
    CQVXStringArray selected;
    m_pRefOption->GetResource(selected);
    for (const std::string& name : names) {
        if (m_byOutputStyle == 3 && selected.FindNoCase(name) < 0) continue;
        AddOnce(resources, name);
    }
    return 1;
}

// The form extractor's error becomes the run's, and the run's own catch-all
// error no longer replaces it.
void CQVXExtractCtrl::TakeFormError(CQVXExtractFormCtrl& forms) {
    m_ErrorInf = *forms.GetErrorInf();
    if (m_ErrorInf.IsSetError()) m_bSetError = 1;
}

int CQVXExtractCtrl::ExtractFormDocuments(CQVXStringArray& resources) {
    // The form extractor works on a copy of the request whose targets are
    // the collected definitions.
    CQVXRefOption copy(*m_pRefOption);
    copy.SetResource(resources);
    CQVXExtractFormCtrl forms;
    forms.SetExtractCtrl(this);
    int result = forms.DoIt(&copy, m_pObjectFileCtrl, nullptr, nullptr);
    for (const auto& [path, reason] : forms.GetUnreadDefinitions())
        m_pRefOption->RecordUnreadInput(path, reason);
    if (!result) TakeFormError(forms);
    return result;
}

int CQVXExtractCtrl::ExtractWithoutDatabase(CQVXRefOption* refOption, CQVXObjectFileCtrl* store) {
    int result = 1;
    m_pRefOption = refOption;
    m_pObjectFileCtrl = store;
    if (refOption->IsRegistCategory(1)) result = ExtractCover();
    if (result && (refOption->IsRegistCategory(3) || refOption->IsRegistCategory(4))) {
        const bool languageHolds =
            (m_bySupportLang & 1) && (m_byOutputStyle != 3 || (m_byMainType == 1 && (m_byFileType & 1)) ||
                                      (m_byMainType == 2 && (m_byFileType & 8)));
        if (languageHolds) {
            // One run over the whole list makes the registered documents of
            // both categories, each once.
            CQVXStringArray resources;
            result = ReadDbpResources(resources);
            if (result && !resources.empty()) {
                CQVXRefOption copy(*refOption);
                copy.SetResource(resources);
                CQVXExtractFormCtrl forms;
                forms.SetExtractCtrl(this);
                result = forms.DoIt(&copy, store, nullptr, nullptr);
                for (const auto& [path, reason] : forms.GetUnreadDefinitions())
                    refOption->RecordUnreadInput(path, reason);
                if (!result) TakeFormError(forms);
            }
        }
    }
    if (!result && !CheckCancel()) SetError('h', 0x70000, 0x70001, 0);
    // A failure is the run's: its error is recorded and the job must fail.
    return result;
}

int CQVXExtractCtrl::ExtractHvnDocuments(int& databaseWanted) {
    databaseWanted = 1;
    // A category without either document has nothing to read: the other
    // categories go on with the analysis database.
    if (!m_pRefOption->IsRegistDocument(10, 1010010) && !m_pRefOption->IsRegistDocument(10, 1020010))
        return 1;
    const std::string database = m_pRefOption->GetDBFileName();
    std::vector<std::string> listed;
    CQVXDbpAccess access;
    if (!access.ReadDbp(database.c_str(), listed)) {
        const uint32_t code = access.GetErrorCode();
        int detail = 0x70001;
        if (code == 2)
            detail = 0x20001;
        else if (code >= 3 && code <= 11)
            detail = 0x30002;
        else if (code >= 12 && code <= 17)
            detail = 0x30004;
        else if (code >= 18 && code <= 20)
            detail = 0x40001;
        else if (code == 21 || code == 22)
            detail = 0x70025;
        else if (code == 23)
            detail = 0x30007;
        SetError('h', 0x70000, detail, 0);
        return 0;
    }
    CQVXStringArray projects;
    if (m_byOutputStyle == 3) {
        CQVXStringArray selected;
        m_pRefOption->GetResource(selected);
        CQVXStringArray all;
        for (const std::string& n : listed) all.Add(n);
        for (const std::string& name : selected)
            if (all.Find(name) >= 0) projects.Add(name);
    } else {
        for (const std::string& n : listed) projects.Add(n);
    }
    {
        CQVXHvnExtractCtrl hvn;
        hvn.SetExtractCtrl(this);
        if (!hvn.DoIt(m_pRefOption, m_pObjectFileCtrl, projects)) {
            // A cancel is recorded as such, not as a failed project.
            if (!CheckCancel()) SetError('h', 0x70000, 0x40001, 0);
            return 0;
        }
    }
    if (m_byOutputStyle == 3) {
        databaseWanted = 0;
        return 1;
    }
    std::optional<uint64_t> size = platform::fs::FileSize(database);
    if (!size) {
        SetError('h', 0x70000, 0x30001, 0);
        return 0;
    }
    if (*size == 0) databaseWanted = 0;
    return 1;
}
