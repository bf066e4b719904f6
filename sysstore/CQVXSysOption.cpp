// System options; each schema added a part: 4030 the comment options,
// 4040 the item-dictionary options.
#include "sysstore/CQVXSysOption.h"

// Owns six option parts, creates them all at construction and keeps them for its whole life, so
// the other methods use them without null checks. Copying duplicates the parts, and Serialize
// passes them to the archive in one fixed order, cut short for older schemas.
CQVXSysOption::CQVXSysOption()
    : m_pEnvironment(std::make_unique<CQVXSysOpEnvironment>()),
      m_pSourceExt(std::make_unique<CQVXSysOpSourceExt>()),
      m_pMainProgram(std::make_unique<CQVXSysOpMainProgram>()),
      m_pCommonSource(std::make_unique<CQVXSysOpCommonSource>()),
      m_pCommentOpt(std::make_unique<CQVXSysOpCommentOpt>()),
      m_pItemDicOpt(std::make_unique<CQVXSysOpItemDicOpt>()) {}

// The copy shares no part with the source, but both point to the same keyword-manage map.
CQVXSysOption::CQVXSysOption(const CQVXSysOption& other)
    : CQVXSmfObject(other),
      m_pEnvironment(std::make_unique<CQVXSysOpEnvironment>(*other.m_pEnvironment)),
      m_pSourceExt(std::make_unique<CQVXSysOpSourceExt>(*other.m_pSourceExt)),
      m_pMainProgram(std::make_unique<CQVXSysOpMainProgram>(*other.m_pMainProgram)),
      m_pCommonSource(std::make_unique<CQVXSysOpCommonSource>(*other.m_pCommonSource)),
      m_pCommentOpt(std::make_unique<CQVXSysOpCommentOpt>(*other.m_pCommentOpt)),
      m_pItemDicOpt(std::make_unique<CQVXSysOpItemDicOpt>(*other.m_pItemDicOpt)),
      m_pKeywordManage(other.m_pKeywordManage) {}

CQVXSysOption& CQVXSysOption::operator=(const CQVXSysOption& other) {
    // Assignment goes into the existing parts, so pointers handed out by the getters stay valid.
    if (this == &other) return *this;
    *m_pEnvironment = *other.m_pEnvironment;
    *m_pSourceExt = *other.m_pSourceExt;
    *m_pMainProgram = *other.m_pMainProgram;
    *m_pCommonSource = *other.m_pCommonSource;
    *m_pCommentOpt = *other.m_pCommentOpt;
    *m_pItemDicOpt = *other.m_pItemDicOpt;
    Ok();
    return *this;
}

void CQVXSysOption::Serialize(platform::archive::Archive& ar) {
    int parts = 6;
    if (ar.IsLoading()) {
        // Only loading takes a schema; storing keeps parts at 6 and writes the full current
        // layout.
        int schema = TakeSchema(ar);
        switch (schema) {
            case 4040: parts = 6; break;
            // A shorter count leaves the later parts as they were: with 4030 the loop reads
            // indexes 0 to 4 and does not touch the item-dictionary options.
            case 4030: parts = 5; break;
            case 4020: parts = 4; break;
            case 1:
            case platform::archive::Archive::kNoSchema:
                // This layout holds three parts, the first two read by a direct Serialize call,
                // and has no main programs.
                m_pEnvironment->Serialize(ar);
                m_pSourceExt->Serialize(ar);
                QVXSerializeChild(ar, *m_pCommonSource);
                return;
            default: ThrowBadSchema(ar);
        }
    }
    // The order is the stored format, and the counts above cut it from the end, so a new part can
    // only be appended.
    platform::archive::Object* all[] = {m_pEnvironment.get(),  m_pSourceExt.get(),  m_pMainProgram.get(),
                                        m_pCommonSource.get(), m_pCommentOpt.get(), m_pItemDicOpt.get()};
    for (int i = 0; i < parts; ++i) QVXSerializeChild(ar, *all[i]);
}
