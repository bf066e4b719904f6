// A comment grammar loaded for one COBOL element kind, with the keyword that
// carries the element's name and the grammar's comment positions.
#pragma once

#include <memory>
#include <string>

#include "comment/flexcomment/tagQCRERRORINFO.h"
#include "comment/grammar/FlxInfo.h"
#include "comment/grammar/FlxPattern.h"

class CQVXCommentRule : public FlxPattern {
public:
    CQVXCommentRule() = default;
    // The grammar part owns its tree and search handles, so rules are not
    // copied (nothing in the system copies them).
    CQVXCommentRule(const CQVXCommentRule&) = delete;
    CQVXCommentRule& operator=(const CQVXCommentRule&) = delete;
    ~CQVXCommentRule() override = default;

    int LoadFile(tagQCRERRORINFO* err, const char* path);
    int SaveFile(tagQCRERRORINFO* err);
    int UnloadFile(tagQCRERRORINFO* err);
    void GetDescription(char* buffer, int size) const;
    void SetDescription(const char* text);

    int LoadPattern(tagQCRERRORINFO* err, const char* path, int kind, int value);
    int Unload(tagQCRERRORINFO* err);
    FlxPattern* GetPattern() { return this; }

    int HasPreComment() const { return (m_nCommentFlags & 1) ? 1 : 0; }
    int HasPostComment() const { return (m_nCommentFlags & 2) ? 1 : 0; }
    int HasFixComment() const { return m_bFixComment; }
    int HasFlexComment() const { return m_bFlexComment; }
    std::string GetFixCommentKeyword() const { return m_strFixKeyword; }

    // The names of all leaf keywords below the root, depth first, in a new
    // array closed by a null entry; null when there is none.
    char** GetExportKeywordList();
    static int DeleteKeywordList(char** list);

    // Root keyword (kinds 1 to 11) and fix keyword (null for kinds 4 and 10)
    // of an element kind, as CP932; null outside 1 to 11.
    static const char* RootKeyword(int kind);
    static const char* FixKeyword(int kind);

private:
    int m_nCommentFlags = 0;
    int m_bFixComment = 0;
    int m_bFlexComment = 0;
    std::string m_strFixKeyword;
    int m_nValue = 0;
    int m_nKind = 0;
    std::unique_ptr<FlxInfo> m_pInfo;
    std::string m_strFilePath;
};
