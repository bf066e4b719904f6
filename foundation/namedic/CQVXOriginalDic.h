// The Japanese-name dictionary: Japanese names of alphanumeric COBOL names by
// kind, imported from and exported to CSV files and kept as archive files.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/namedic/CQVXDicElement.h"
#include "platform/archive/runtime_class.h"
#include "platform/fs/file.h"

class CQVXOriginalDic : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOriginalDic, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    // Results of AddElement.
    enum {
        DIC_ADDED = 0,
        DIC_ALREADY = 1,
        DIC_BAD_TYPE = 2,
        DIC_BAD_KIND = 3,
        DIC_NOT_ALPHNUM = 4,
        DIC_NOT_JAPANESE = 5,
        DIC_NO_MEMORY = 6,
    };
    static constexpr int kKindCount = 8;

    CQVXOriginalDic();
    ~CQVXOriginalDic() override;
    CQVXOriginalDic(const CQVXOriginalDic&) = delete;
    CQVXOriginalDic& operator=(const CQVXOriginalDic&) = delete;

    int AddElement(const std::string& strType, const std::string& strKind, const std::string& strName,
                   const std::string& strJapanese);
    // The Japanese name for a caller's kind (1 program ... 7 section data);
    // mode 2 also searches the common entries. Empty when not found.
    std::string Convert(int nKind, const std::string& strName, uint8_t mode) const;

    // 1 when every line of the CSV file was taken. An empty error-file path
    // writes no error file.
    int Import(const std::string& strCsvPath, const std::string& strDicPath, const std::string& strErrorFile);
    int Export(const std::string& strCsvPath);
    // 0 on a file or memory error and for a file that is not a whole
    // dictionary; the dictionary is then unchanged.
    int LoadDic(const std::string& strPath);
    int StoreDic(const std::string& strPath);
    void InitAll();

    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& strTitle) { m_strTitle = strTitle; }
    void SetContainCommon() { m_nContainCommon = 1; }

    static int IsAlphNum(const std::string& str);
    static int IsJapanese(const std::string& str);
    static int Type1StringToInt(const std::string& str);
    static std::string Type1IntToString(int n);
    static int Type2StringToInt(const std::string& str);
    static std::string Type2IntToString(int n);

    uint32_t QVXGetVersion() const { return 1; }
    void QVXWriteVersion(platform::archive::Archive& ar) const;
    uint32_t QVXReadVersion(platform::archive::Archive& ar) const;

    int OpenErrorFile(const std::string& strCsvPath, const std::string& strDicPath,
                      const std::string& strErrorFile);
    int OutputErrorFile(int nLine, const std::string& strMessage, const std::string& strName,
                        const std::string& strJapanese);
    int CloseErrorFile();

    void Serialize(platform::archive::Archive& ar) override;

protected:
    void AnzRec(const std::string& strLine, std::vector<std::string>* pFields) const;

private:
    using NameMap = std::map<std::string, uint32_t>;

    std::vector<std::unique_ptr<CQVXDicElement>> m_arrElements;
    NameMap m_mapNames[kKindCount];  // kinds 1 to 8; name -> index in m_arrElements
    std::string m_strProduct;
    std::string m_strVersion;
    std::string m_strTitle;
    int m_nContainCommon = 0;
    std::unique_ptr<platform::fs::File> m_pErrorFile;  // open only during Import
};
