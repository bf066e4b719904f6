// Identifier and alias of one keyword.
#pragma once

#include <string>

#include "commentui/QVXCmtDlgCommon.h"

class CQVXOOpKeyword;
class CQVXOOpKeywordArray;

// 1 when the text is not shortened by trimming, holds no & or # and only
// single-byte characters.
int IsValidKeywordId(const std::string& text);
// Caption of a keyword origin, empty for origins without one.
std::string KeywordOriginCaption(int origin);

class CQVXKeywordSetDlg : public CQVXCmtDialog {
public:
    CQVXKeywordSetDlg(QWidget* parent = nullptr);
    // 0 when the keyword is null, else 1.
    int Init(CQVXOOpKeyword* keyword, const CQVXOOpKeywordArray* registered);

    enum { IDC_ID = 1138, IDC_NAME = 1139, IDC_ALIAS = 1140, IDC_ORIGIN = 1141 };

protected:
    bool OnInitDialog() override;

private:
    void OnOK();

    std::string m_strID;
    std::string m_strName;
    std::string m_strAlias;
    CQVXOOpKeyword* m_pKeyword = nullptr;
    const CQVXOOpKeywordArray* m_pRegistered = nullptr;
};
