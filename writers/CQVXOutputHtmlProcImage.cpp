// The HTML writer's analysed-comment tables and pictures: EMF pictures
// converted to JPEG images beside the page.
#include <unistd.h>

#include "comment/flexcomment/CQVXFlexComment.h"
#include "foundation/common/QVXPathFunc.h"
#include "outside/qvimgconv/include/qvimgconv.h"
#include "outside/qvjpegconv/include/qvjpegconv.h"
#include "platform/except/exceptions.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "writers/CQVXOutputHtmlProc.h"
#include "writers/QVXWriterStrings.h"

namespace fs = platform::fs;
using platform::text::Format;

namespace {

using Columns = std::vector<std::unique_ptr<CQVXFlexCommentColumn>>;

// A line without the column its kind needs is outside input gone wrong.
std::string Column(const Columns& columns, size_t i) {
    if (i >= columns.size() || !columns[i]) throw platform::InvalidArgException();
    return columns[i]->GetString();
}

std::string WithoutCR(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '\r') out += c;
    return out;
}

// The slot of a picture kind's size, -1 for a kind without one.
int SizeSlot(uint16_t kind) {
    const uint16_t kinds[CQVXOutputHtmlProc::kPictureSizeCount] = {16, 64, 80, 32, 33, 48, 96, 112};
    for (int i = 0; i < CQVXOutputHtmlProc::kPictureSizeCount; ++i)
        if (kinds[i] == kind) return i;
    return -1;
}

// path itself when no file is there, else the first "<base>_<n><ext>" that
// names none: a file of an earlier run in the same folder is never replaced.
std::string FreeName(const std::string& path) {
    if (!fs::Exists(path)) return path;
    std::string ext = fs::Extension(path);
    std::string stem = path.substr(0, path.size() - ext.size());
    for (int n = 1; n < 1000000; ++n) {
        std::string candidate = Format("%s_%d%s", stem.c_str(), n, ext.c_str());
        if (!fs::Exists(candidate)) return candidate;
    }
    return {};
}

}  // namespace

int CQVXOutputHtmlProc::SearchNextPluralColumns(
    const std::vector<std::unique_ptr<CQVXFlexCommentLine>>& lines, size_t index) {
    if (index + 1 >= lines.size()) return 0;
    for (size_t i = index + 1; i < lines.size(); ++i)
        if (lines[i]->GetColumnList().size() > 1) return static_cast<int>(lines[i]->GetColumnList().size());
    return static_cast<int>(lines.back()->GetColumnList().size());
}

int CQVXOutputHtmlProc::WriteFlexCommentLine(const Columns& columns, int heading) {
    const size_t n = columns.size();
    if (n == 0) throw platform::InvalidArgException();
    const bool grey = m_nTitleShading != 0;
    for (size_t i = 0; i < n; ++i) {
        // A line of one column has its number cell only: it takes the
        // whole width.
        int width = n == 1 ? 100 : i == 0 ? 5 : 95 / static_cast<int>(n - 1);
        if (n > 1 && i == n - 1) width += 95 % static_cast<int>(n - 1);
        const std::string text = Column(columns, i);
        std::string cellText;
        if (!heading && m_nPreComment) {
            cellText =
                "<PRE>\n" + (text.empty() ? std::string("\n") : EscapeText(WithoutCR(text))) + "</PRE>";
        } else if (text.empty()) {
            cellText = i == 0 ? "" : "<BR>";
        } else {
            cellText = ConvertText(text, 0);
        }
        std::string cell =
            heading ? Grey(Format("<TH NOWRAP WIDTH=\"%d%%\" ALIGN=CENTER>%s</TH>", width, cellText.c_str()),
                           grey)
                    : Format("<TD ALIGN=LEFT WIDTH=\"%d%%\">%s</TD>", width, cellText.c_str());
        if (!CQVXOutputProc::WriteString(cell, 1)) {
            SetErrorCode(errWrite);
            return 0;
        }
    }
    return 1;
}

int CQVXOutputHtmlProc::WriteFlexCommentTable(const CQVXFlexComment* comment) {
    if (!WriteStringText()) {
        SetErrorCode(errWrite);
        return 0;
    }
    if (!comment || comment->GetLineList().empty()) return 1;
    const auto& lines = comment->GetLineList();
    const bool grey = m_nTitleShading != 0;
    const char* start =
        m_nBorder ? "<TABLE WIDTH=\"80%\" BORDER ALIGN=CENTER>" : "<TABLE WIDTH=\"80%\" ALIGN=CENTER>";
    auto fail = [this] {
        SetErrorCode(errWrite);
        return 0;
    };
    try {
        for (const auto& line : lines)
            if (!line) throw platform::InvalidArgException();
        if (!CQVXOutputProc::WriteString("<P></P>", 1) || !CQVXOutputProc::WriteString(start, 1))
            return fail();
        for (size_t i = 0; i < lines.size(); ++i) {
            const CQVXFlexCommentLine& line = *lines[i];
            const Columns& columns = line.GetColumnList();
            const int next = i + 1 < lines.size() ? lines[i + 1]->GetKind() : 0;
            if (!CQVXOutputProc::WriteString("<TR ALIGN=CENTER>", 1)) return fail();
            bool breakAfter = false;
            switch (line.GetKind()) {
                case CQVXFlexCommentLine::TITLE: {
                    const std::string t = Column(columns, 0);
                    std::string shown = t.empty() ? std::string("<BR>") : ConvertText(t);
                    int span = SearchNextPluralColumns(lines, i);
                    std::string cell =
                        span == 0 ? Format("<TH NOWRAP ALIGN=CENTER>%s</TH>", shown.c_str())
                                  : Format("<TH NOWRAP COLSPAN=%d ALIGN=CENTER>%s</TH>", span, shown.c_str());
                    CQVXOutputProc::WriteString(Grey(cell, grey), 1);
                    break;
                }
                case CQVXFlexCommentLine::SIMPLE: {
                    std::string label = Column(columns, 0);
                    std::string value = Column(columns, 1);
                    std::string shown = label.empty() ? std::string("<BR>") : ConvertText(label);
                    CQVXOutputProc::WriteString(
                        Grey(Format("<TH NOWRAP WIDTH=\"%d%%\" ALIGN=CENTER>%s</TH>", 33, shown.c_str()),
                             grey),
                        1);
                    std::string v;
                    if (m_nPreComment)
                        v = "<PRE>\n" + (value.empty() ? std::string("\n") : EscapeText(WithoutCR(value))) +
                            "</PRE>";
                    else
                        v = value.empty() ? std::string("<BR>") : ConvertText(value);
                    CQVXOutputProc::WriteString(Format("<TD ALIGN=LEFT>%s</TD>", v.c_str()), 1);
                    breakAfter = next != CQVXFlexCommentLine::SIMPLE;
                    break;
                }
                case CQVXFlexCommentLine::TITLEWITHNUM:
                    WriteFlexCommentLine(columns, 1);
                    breakAfter = next != CQVXFlexCommentLine::ELEMENTWITHNUM;
                    break;
                case CQVXFlexCommentLine::ELEMENTWITHNUM:
                    WriteFlexCommentLine(columns, 0);
                    breakAfter = next != CQVXFlexCommentLine::ELEMENTWITHNUM;
                    break;
                default: break;
            }
            if (!CQVXOutputProc::WriteString("</TR>", 1)) return fail();
            if (i + 1 == lines.size()) break;
            if (breakAfter &&
                (!CQVXOutputProc::WriteString("</TABLE>", 1) || !CQVXOutputProc::WriteString(start, 1)))
                return fail();
        }
        CQVXOutputProc::WriteString("</TABLE>", 1);
        return 1;
    } catch (const platform::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return fail();
}

int CQVXOutputHtmlProc::WriteImage(int captionKind, const std::string& picturePath, uint16_t pictureKind,
                                   int) {
    if (!WriteStringText()) {
        SetErrorCode(errWrite);
        return 0;
    }
    int captionId = captionKind == captionIOChart       ? 27583
                    : captionKind == captionLayout      ? 27585
                    : captionKind == captionSplitScroll ? 27586
                                                        : 0;
    if (captionId == 0 && captionKind != captionNone4 && captionKind != captionNone5) return 1;
    if (captionId != 0) {
        std::string caption = ConvertText(QVXWriterString(captionId));
        if (!CQVXOutputProc::WriteString("<P></P>", 1) ||
            !CQVXOutputProc::WriteString(Format("<DIV ALIGN=CENTER>%s</DIV>", caption.c_str()), 1) ||
            !CQVXOutputProc::WriteString("<P></P>", 1)) {
            SetErrorCode(errWrite);
            return 0;
        }
    }
    std::string folder, placed, image;
    if (picturePath.empty() || !GetPathname(GetTargetPath(), folder) ||
        !ReplacePathname(picturePath, folder, placed) || !ReplaceExtension(placed, ".jpg", image)) {
        SetErrorCode(errImage);
        return 0;
    }
    if (IsFileExist(picturePath)) {
        int slot = SizeSlot(pictureKind);
        if (slot < 0) return 1;
        image = FreeName(image);
        // The bitmap and the JPEG are made under hidden temporary names
        // beside the page, and the JPEG takes its name only when complete:
        // a run stopped meanwhile leaves nothing that the next run does not
        // clear away.
        int bitmapMark = -1, jpegMark = -1;
        const std::string bitmap = image.empty() ? std::string() : fs::CreateTempBeside(image, &bitmapMark);
        const std::string jpeg = bitmap.empty() ? std::string() : fs::CreateTempBeside(image, &jpegMark);
        auto drop = [&] {
            for (const std::string* temp : {&bitmap, &jpeg})
                if (!temp->empty()) fs::RemoveFile(*temp);
            for (int mark : {bitmapMark, jpegMark})
                if (mark >= 0) ::close(mark);
        };
        if (jpeg.empty()) {
            drop();
            SetErrorCode(errImage);
            return 0;
        }
        const int32_t params[7] = {m_PictureSize[slot].x, m_PictureSize[slot].y, 2, 96, 2, 1, 5};
        int32_t detail = 0;
        if (!QvImgConvEmfToBitmap(picturePath.c_str(), bitmap.c_str(), params, &detail)) {
            drop();
            SetErrorCode(errImage);
            m_nImageConvertDetail = detail;
            return 0;
        }
        if (!QvJpegConvBitmapToJpeg(bitmap.c_str(), jpeg.c_str()) || !fs::Rename(jpeg, image, false)) {
            drop();
            SetErrorCode(errImage);
            m_nImageConvertDetail = convertJpeg;
            return 0;
        }
        fs::RemoveFile(bitmap);
        for (int mark : {bitmapMark, jpegMark})
            if (mark >= 0) ::close(mark);
        fs::RemoveFile(picturePath);
        m_ConvertedImages[picturePath] = image;
    } else {
        // Only an image that this writer made of the picture stands for it;
        // a JPEG of the same name from an earlier run shows another picture.
        auto it = m_ConvertedImages.find(picturePath);
        std::string madeIn;
        if (it != m_ConvertedImages.end()) GetPathname(it->second, madeIn);
        if (it == m_ConvertedImages.end() || madeIn != folder || !IsFileExist(it->second)) {
            SetErrorCode(errImage);
            m_nImageConvertDetail = convertNoPicture;
            return 0;
        }
        image = it->second;
    }
    std::string name;
    GetFilename(image, name);
    if (!CQVXOutputProc::WriteString(
            Format("<DIV ALIGN=CENTER><IMG SRC=\"%s\"></DIV>", EncodeLink(name).c_str()), 1)) {
        SetErrorCode(errWrite);
        return 0;
    }
    return 1;
}
