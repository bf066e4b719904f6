// The HTML writer: document pages with a head partly taken from the
// BASE_TAG.HTML template, frame pages, link tables, fixed-layout and list
// tables with links, analysed-comment tables and JPEG pictures.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/common/CQVXStringArray.h"
#include "writers/CQVXOutputProc.h"
#include "writers/CQVXStringDataArray.h"

class CQVXFlexCommentLine;
class CQVXFlexCommentColumn;
class CQVXRefOption;
struct QVXTableLayout;
struct QVXTableSpan;

class CQVXOutputHtmlProc : public CQVXOutputProc {
    QVX_DECLARE_DYNCREATE(CQVXOutputHtmlProc, CQVXOutputProc)

public:
    // Picture size slots, in the order of their kinds 16, 64, 80, 32, 33,
    // 48, 96, 112.
    enum { kPictureSizeCount = 8 };
    struct PictureSize {
        int32_t x = 0;
        int32_t y = 0;
    };

    CQVXOutputHtmlProc();
    ~CQVXOutputHtmlProc() override;

    // Overridden slots.
    int Create(const std::string& path, const std::string& templatePath) override;
    int Close() override;
    int RestoreFile() override;
    void RemoveBackup() override;
    int WriteString(const std::string& text, int newLine) override;
    int WriteStringTitle(int kind) override;
    int WriteImage(int captionKind, const std::string& picturePath, uint16_t pictureKind,
                   int newLine) override;
    int WriteTable(int layout, const CQVXStringDataArray& rows) override;
    int WriteFmtTable(uint32_t documentNo, const CQVXOOpKeywordArray& columns,
                      const CQVXFmtStringDataArray& rows) override;
    int WritePageSeparate() override;
    int EditHeader(const CQVXHeaderInfo& header) override;
    void SetOption(int titleShading, int lineShading, int border) override;
    int WriteFlexCommentTable(const CQVXFlexComment* comment) override;
    void SetExtInfo(CQVXStringArray info) override;

    // Page, template and frame operations.
    int ReadTAGData(const std::string& templatePath);
    int EditFrameHeader(const CQVXHeaderInfo& header);
    void SetHtmlOption(CQVXRefOption* option) { m_pRefOption = option; }
    void SetMainProgram(const std::string& name) { m_strMainProgram = name; }
    void SetCrossOption(uint8_t style, uint8_t flag, int linesPerPage, int maxColumns);
    int WriteDocumentTitle(const std::string& title);
    int WriteFormCaption(const std::string& caption);
    int WriteFrameStart();
    int WriteFrame(const std::string& source, const std::string& frameName);
    int WriteFrameEnd();
    int WriteLinkTableStart();
    int WriteLinkTableData(const std::string& reference, const std::string& text, const std::string& frame);
    int WriteLinkTableEnd();
    std::string LFtoBR(const std::string& text, int convertBlanks) const;
    std::string ConvertSpace(const std::string& text) const;

    // Tables built cell by cell, and the saved identification table.
    int WriteTableStart(int layout, int width, int widthUnit, int border);
    int WriteRowStart();
    int WriteRowEnd();
    int WriteTableHeadData(const std::string& text, int width);
    int WriteTableHeadData(const CQVXStringArray& texts);
    int WriteTableData(const std::string& text, int align, int width);
    int WriteTableData(const CQVXStringArray& texts);
    int WriteTableEnd();
    int WriteSavedTable(int layout);
    void ClearSavedTable();

    // Reasons of a failed picture conversion of the writer's own; any other
    // value is the bitmap converter's code.
    enum { convertNoPicture = 101, convertJpeg = 102 };
    // Reason of the last failed picture conversion; read after error 14.
    int32_t m_nImageConvertDetail = 0;
    PictureSize m_PictureSize[kPictureSizeCount];
    // Non-zero: value columns of analysed comments are preformatted.
    int32_t m_nPreComment = 0;

    // Markup-safe forms: text with & < > " as character references, and a
    // relative file reference with every byte outside A-Z a-z 0-9 - . _ ~ /
    // percent-encoded (the CP932 bytes of the file's name, which a browser
    // looks up as they are).
    static std::string EscapeText(const std::string& text);
    static std::string EncodeLink(const std::string& reference);

protected:
    int EditCommHeader(const CQVXHeaderInfo& header);
    static std::string GetValue(const std::string& text);
    int WriteStringText();
    int WriteCaption(const std::string& text);
    // Escaped, then line breaks (and, when asked, leading blanks) converted.
    std::string ConvertText(const std::string& text, int convertBlanks = 1) const;
    // The grey variant of a cell when the flag is set.
    static std::string Grey(const std::string& cell, bool grey);

    // Layout tables: the table of a layout record, the values of a style 1
    // layout taken from the first row from its first-th text on.
    int WriteLayoutTable(const QVXTableLayout& layout, const QVXTableSpan* span,
                         const CQVXStringDataArray& rows, int first);
    int WriteLayoutHeadings(const QVXTableLayout& layout, const QVXTableSpan* span);

    int WriteLineTitle(const CQVXOOpKeywordArray& columns, CQVXStringArray& ids);
    int WriteLineText(uint32_t documentNo, const CQVXStringArray& ids, const CQVXFmtStringDataArray& rows);
    // The cell markup of a list cell: an anchor on the page of the listed
    // thing, or the converted text for a list without links.
    std::string GetLinkData(uint32_t listNo, const std::string& text, const std::string& extra) const;
    std::string GetLinkKeyword(uint32_t listNo) const;
    int IsRegistLinkDocument(uint32_t listNo) const;
    int IsUseLink(uint32_t listNo, const std::string& value) const;
    static uint32_t GetCategoryNum(uint32_t number) { return number / 100000; }

    int WriteFlexCommentLine(const std::vector<std::unique_ptr<CQVXFlexCommentColumn>>& columns, int heading);
    static int SearchNextPluralColumns(const std::vector<std::unique_ptr<CQVXFlexCommentLine>>& lines,
                                       size_t index);

    int32_t m_nTitleShading = 0;
    int32_t m_nLineShading = 0;
    int32_t m_nBorder = 0;
    CQVXStringArray m_PendingText;
    int32_t m_nCrossLinesPerPage = 0;
    int32_t m_nCrossMaxColumns = 0;
    uint8_t m_byCrossStyle = 0;
    uint8_t m_byCrossFlag = 0;
    int m_bFramePage = 0;
    int32_t m_nSavedLayout = 0;
    CQVXStringDataArray m_SavedRows;
    CQVXRefOption* m_pRefOption = nullptr;  // not owned
    std::string m_strMainProgram;
    std::string m_strTemplateMeta;
    std::map<std::string, std::string> m_TemplateBody;
    CQVXStringArray m_ExtInfo;
    // Pictures converted by this writer: picture path to the image made of
    // it, so that a picture written again finds its image.
    std::map<std::string, std::string> m_ConvertedImages;

private:
    // The images of the document being written wait under hidden temporary
    // names (marked as a live writer's) and take their names just before
    // the document's pages do: a run stopped before leaves no image that no
    // page shows. The images a replaced page showed go once the new one
    // stands.
    struct PendingImage {
        std::string temp, image;
        int mark = -1;
    };
    bool IsImageTaken(const std::string& image) const;
    bool PlacePendingImages();
    // Of the images, those no page of the folder shows are removed.
    void RemoveImagesNoPageShows(const std::string& folder, const std::vector<std::string>& images);
    void DropPendingImages() noexcept;
    void RemovePlacedImages() noexcept;
    void RemoveReplacedImages();
    std::vector<PendingImage> m_PendingImages;
    std::vector<std::string> m_PlacedImages;  // by the last Close, until RemoveBackup
    std::vector<std::string> m_SweptFolders;  // folders cleared of stopped runs' image files
};
