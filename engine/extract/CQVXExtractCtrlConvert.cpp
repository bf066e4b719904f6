// Japanese-name conversion of the extraction: the dictionary and the
// conversion rules of one run, and the conversion of one name.
#include <new>

#include "engine/extract/CQVXExtractCtrl.h"
#include "foundation/apiload/CQVXDicAPI.h"
#include "foundation/namedic/CQVXOriginalDic.h"
#include "outside/qvdictlib/include/qvdictlib.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpConvertJPRule.h"
#include "request/CQVXRefOption.h"

namespace {

// The rule kinds of the request, in the order of the rule records.
constexpr uint32_t kRuleKinds[CQVXExtractCtrl::kConvertRuleCount] = {1, 2, 4, 8, 16, 32, 192};

// Byte limit of a converted name without the terminator, so the lookup buffer below has 161 bytes.
constexpr size_t kJapaneseNameBytes = 160;

}  // namespace

// Maps a kind to the item type the dictionaries are searched with. The match is exact: 0xc0 has
// its own type 7, which is why 0x40 and 0x80 follow as 8 and 9. In the loop 0x100 is bit 8 and
// gives 10, and 0x400000 is bit 22 and gives 24.
int CQVXExtractCtrl::GetItemType(uint32_t kind) {
    switch (kind) {
        case 0x1: return 1;
        case 0x2: return 2;
        case 0x4: return 3;
        case 0x8: return 4;
        case 0x10: return 5;
        case 0x20: return 6;
        case 0xc0: return 7;
        case 0x40: return 8;
        case 0x80: return 9;
        default: break;
    }
    // 0x100 to 0x400000: one item type per bit from 10 on.
    for (int bit = 8; bit <= 22; ++bit)
        if (kind == (1u << bit)) return bit + 2;
    // Any other combination of bits has no item type.
    return 0;
}

// Relies on m_pConvertRules and kRuleKinds having the same order. The last record answers to 192
// (0xc0) only, so 0x40 or 0x80 alone gives null, as does any kind before the rules are prepared.
tagQVXJpnConvRule* CQVXExtractCtrl::GetConvertRule(uint32_t kind) {
    for (int i = 0; i < kConvertRuleCount; ++i)
        if (kRuleKinds[i] == kind) return m_pConvertRules[i].get();
    return nullptr;
}

void CQVXExtractCtrl::SetConvertRule(tagQVXJpnConvRule* record, CQVXOOpConvertJPRule* rule) {
    // Without a request rule the record is left as it is, which is why PrepareConvertRules sets
    // the search type itself beforehand.
    if (!record || !rule) return;
    *record = tagQVXJpnConvRule{};
    record->nSearchType = m_pRefOption && m_pRefOption->GetDicSearchType() == 2 ? 2 : 1;
    record->nCommonLen = rule->GetCommonLen();
    // Flag 2 becomes separation 1 with a length, flag 3 becomes separation 2 with a character, and
    // every other flag means no separation.
    switch (rule->GetSeparateFlag()) {
        case 2:
            record->nSeparation = 1;
            record->nSepLen = rule->GetSepLen();
            break;
        case 3:
            record->nSeparation = 2;
            // The cast keeps a byte of 0x80 or above from turning negative where char is signed.
            record->nSepChar = static_cast<unsigned char>(rule->GetSepChar());
            record->bKeepSep = rule->IsKeepSepChar();
            break;
        default: record->nSeparation = 0; break;
    }
}

int CQVXExtractCtrl::PrepareConvertRules() {
    try {
        for (int i = 0; i < kConvertRuleCount; ++i) {
            // A kind the request has no rule for looks whole names up only.
            m_pConvertRules[i] = std::make_unique<tagQVXJpnConvRule>();
            m_pConvertRules[i]->nSearchType = m_pRefOption && m_pRefOption->GetDicSearchType() == 2 ? 2 : 1;
            if (m_pRefOption)
                SetConvertRule(m_pConvertRules[i].get(), m_pRefOption->GetConvertJPRule(kRuleKinds[i]));
        }
    } catch (...) {
        // An exception midway would leave only some of the records built, so all are dropped
        // before it is passed on.
        FreeConvertRules();
        throw;
    }
    return 1;
}

void CQVXExtractCtrl::FreeConvertRules() {
    for (auto& rule : m_pConvertRules) rule.reset();
}

// Builds the rules, then the dictionary access, then loads the named dictionary. On failure the
// rules stay allocated until ReleaseConversion. A type other than 1 or 2 opens nothing but still
// needs a dictionary name to succeed.
int CQVXExtractCtrl::PrepareConversion() {
    if (!PrepareConvertRules()) {
        SetError('k', 0x80000, 0x80002, 0);
        return 0;
    }
    m_byDicType = static_cast<uint8_t>(m_pRefOption->GetDicType(0));
    if (m_byDicType == 1) {
        m_pOriginalDic = std::make_unique<CQVXOriginalDic>();
    } else if (m_byDicType == 2) {
        m_pDicAPI = std::make_unique<CQVXDicAPI>();
        if (!m_pDicAPI->Load()) {
            SetError('k', 0xb0000, 0x70050, 0);
            m_pDicAPI.reset();
            return 0;
        }
        const int r = m_pDicAPI->InitializeORL(&m_pDicContext);
        if (r != 0) {
            const int detail = r == -1                ? 0x70051
                               : r == -2              ? 0x70052
                               : (r == -3 || r == -4) ? 0x70053
                                                      : 0x70050;
            SetError('k', 0xb0000, detail, 0);
            // No context was opened, so there is nothing to quit and the API object is dropped
            // directly.
            m_pDicContext = nullptr;
            m_pDicAPI.reset();
            return 0;
        }
    }
    m_strDicName = m_pRefOption->GetDicName(0);
    if (m_strDicName.empty()) {
        SetError('k', 0xb0000, 0x70050, 0);
        // By now the API and its context may be open, so this exit has to go through the full
        // release.
        ReleaseDictionary();
        return 0;
    }
    if (m_byDicType == 1) {
        if (!m_pOriginalDic->LoadDic(m_strDicName)) {
            SetError('k', 0xb0000, 0x70050, 0);
            m_pOriginalDic.reset();
            return 0;
        }
    } else if (m_byDicType == 2) {
        const int r = m_pDicAPI->LoadDictionary(m_pDicContext, m_strDicName.c_str(), &m_pDictionary);
        if (r != 0) {
            SetError('k', 0xb0000, r == -5 ? 0x70054 : 0x70050, 0);
            // Cleared so that ReleaseDictionary skips the unload and goes on to quit the context.
            m_pDictionary = nullptr;
            ReleaseDictionary();
            return 0;
        }
    }
    return 1;
}

// Undoes the setup in reverse: dictionary, context, library. Pointers are cleared on the way, so a
// second call does nothing and returns 1.
int CQVXExtractCtrl::ReleaseDictionary() {
    int result = 1;
    m_pOriginalDic.reset();
    if (m_pDicAPI) {
        if (m_pDictionary && m_pDicAPI->UnloadDictionary(m_pDicContext, m_pDictionary) != 0) {
            SetError('k', 0xb0000, 0x70001, 0);
            result = 0;
        }
        m_pDictionary = nullptr;
        // The test of result comes last on purpose: QuitORL still runs after a failed unload, but
        // only the first failure is reported.
        if (m_pDicContext && m_pDicAPI->QuitORL(m_pDicContext) != 0 && result) {
            SetError('k', 0xb0000, 0x70001, 0);
            result = 0;
        }
        m_pDicContext = nullptr;
        m_pDicAPI->UnLoad();
        m_pDicAPI.reset();
    }
    return result;
}

int CQVXExtractCtrl::ReleaseConversion() {
    FreeConvertRules();
    return ReleaseDictionary();
}

// An empty out with result 1 means that no Japanese name was produced, which is not an error. Only
// a failing call of the dictionary API gives 0.
int CQVXExtractCtrl::ConvertJapaneseName(uint32_t kind, const char* name, std::string& out) {
    out.clear();
    // A name that begins with a double-byte character is not looked up.
    if (!name || platform::text::IsLeadByte(name[0]) || !m_pRefOption ||
        !m_pRefOption->IsConvertJPTarget(kind))
        return 1;
    tagQVXJpnConvRule* rule = GetConvertRule(kind);
    const int itemType = GetItemType(kind);
    if (m_byDicType == 1) {
        // Cut at a character boundary: half a double-byte character would
        // corrupt the document text.
        if (m_pOriginalDic)
            out = platform::text::TruncateBytes(
                m_pOriginalDic->Convert(itemType, name, m_pRefOption->GetDicSearchType()),
                kJapaneseNameBytes);
        return 1;
    }
    if (m_byDicType != 2 || !m_pDicAPI) return 1;
    void* search = nullptr;
    // From here on an opened search must be closed with FindEnd on both the success and the
    // failure path.
    if (m_pDicAPI->FindStart(m_pDicContext, m_pDictionary, itemType, &search) != 0) return 0;
    char buffer[kJapaneseNameBytes + 1] = {};
    const int r = m_pDicAPI->FindInfo(m_pDicContext, search, rule, name, buffer, sizeof buffer);
    // Code -200 is accepted like 0. The buffer starts zeroed, so out stays empty if nothing was
    // written to it.
    if (r == 0 || r == -200) {
        buffer[kJapaneseNameBytes] = '\0';
        out = platform::text::TruncateBytes(buffer, kJapaneseNameBytes);
        return m_pDicAPI->FindEnd(m_pDicContext, search) == 0 ? 1 : 0;
    }
    m_pDicAPI->FindEnd(m_pDicContext, search);
    return 0;
}
