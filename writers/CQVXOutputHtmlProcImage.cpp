// The HTML writer's analysed-comment tables and pictures: EMF pictures
// converted to JPEG images beside the page.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "comment/flexcomment/CQVXFlexComment.h"
#include "foundation/common/QVXPathFunc.h"
#include "outside/qvimgconv/include/qvimgconv.h"
#include "outside/qvjpegconv/include/qvjpegconv.h"
#include "platform/except/exceptions.h"
#include "platform/fs/files.h"
#include "platform/fs/find.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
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
    // The callers check no column counts themselves, so a line that is too short, or a null entry
    // in its list, shows up here as an exception before its text is used.
    if (i >= columns.size() || !columns[i]) throw platform::InvalidArgException();
    return columns[i]->GetString();
}

// Used for the cells that go inside PRE, where line breaks count: "a\r\nb" becomes "a\nb". A lone
// carriage return vanishes too, so "a\rb" becomes "ab".
std::string WithoutCR(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '\r') out += c;
    return out;
}

// The slot of a picture kind's size, -1 for a kind without one.
int SizeSlot(uint16_t kind) {
    // The position in this list is the index into m_PictureSize, so kind 80 takes slot 2. The
    // order must stay in step with that array, and the list must stay full: a missing value would
    // become 0 and match kind 0.
    const uint16_t kinds[CQVXOutputHtmlProc::kPictureSizeCount] = {16, 64, 80, 32, 33, 48, 96, 112};
    for (int i = 0; i < CQVXOutputHtmlProc::kPictureSizeCount; ++i)
        if (kinds[i] == kind) return i;
    // WriteImage takes -1 as a picture to pass over, not as an error.
    return -1;
}

// path itself when it is not taken, else the first "<base>_<n><ext>" that
// is not: a file of an earlier run in the same folder is never replaced.
template <class Taken>
std::string FreeName(const std::string& path, Taken taken) {
    // The taken test decides what counts as a clash. WriteImage passes one that also knows the
    // names of images still waiting to be placed.
    if (!taken(path)) return path;
    std::string ext = fs::Extension(path);
    // Only the extension is cut off, so the stem keeps its folder and the candidates stay beside
    // the first choice: "out/a.jpg" leads to "out/a_1.jpg", then "out/a_2.jpg".
    std::string stem = path.substr(0, path.size() - ext.size());
    for (int n = 1; n < 1000000; ++n) {
        std::string candidate = Format("%s_%d%s", stem.c_str(), n, ext.c_str());
        if (!taken(candidate)) return candidate;
    }
    // After 999999 taken names the result is empty. Callers must test for that before they use it
    // as a path.
    return {};
}

// The image names a page shows in the writer's own picture lines, decoded
// from their link form; names with a folder are not the writer's.
std::vector<std::string> ShownImages(const std::string& page) {
    // These two strings must match, byte for byte, the picture line that WriteImage writes. If the
    // two drift apart, images that a page does show are no longer found here, and
    // RemoveImagesNoPageShows would delete them.
    static const std::string head = "<DIV ALIGN=CENTER><IMG SRC=\"", tail = "\"></DIV>";
    // Gives the value of a hex digit in either case, and -1 for other characters, which the
    // decoding below uses as its test.
    auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : -1;
    };
    std::vector<std::string> names;
    for (size_t at = page.find(head); at != std::string::npos; at = page.find(head, at)) {
        at += head.size();
        const size_t end = page.find(tail, at);
        // A page cut off inside a picture line has no closing part. The names collected before
        // that point still count.
        if (end == std::string::npos) break;
        std::string name;
        bool plain = true;
        for (size_t i = at; i < end && plain; ++i) {
            // "%41" becomes 4 * 16 + 1 = 65, the letter A. The bound i + 2 < end keeps both digits
            // inside the name, and the extra step of 2 together with the loop's own step passes
            // all three characters.
            if (page[i] == '%' && i + 2 < end && hex(page[i + 1]) >= 0 && hex(page[i + 2]) >= 0) {
                name += static_cast<char>(hex(page[i + 1]) * 16 + hex(page[i + 2]));
                i += 2;
            } else if (page[i] == '/' || page[i] == '\\' || page[i] == '%' || page[i] == '<' ||
                       page[i] == '>') {
                // A raw separator means a link into some folder. A percent sign without two hex
                // digits, or an angle bracket, means that the text is not an encoded file name.
                // One such character rejects the whole name.
                plain = false;
            } else {
                name += page[i];
            }
        }
        // The length test refuses a bare ".jpg", and the comparison is case-sensitive. The search
        // for a slash is needed again after decoding, because "%2F" passes the loop above and
        // turns into one.
        if (plain && name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0 &&
            name.find('/') == std::string::npos)
            names.push_back(name);
        // The next search starts at the closing part of this line, so a rejected name does not
        // stop the scan.
        at = end;
    }
    return names;
}

}  // namespace

// Finds the COLSPAN for a title line: the column count of the first later line with more than one
// column. A title followed by lines of 1 and 3 columns spans 3. A title on the last line gets 0,
// which the caller writes as a cell without COLSPAN.
int CQVXOutputHtmlProc::SearchNextPluralColumns(
    const std::vector<std::unique_ptr<CQVXFlexCommentLine>>& lines, size_t index) {
    if (index + 1 >= lines.size()) return 0;
    for (size_t i = index + 1; i < lines.size(); ++i)
        if (lines[i]->GetColumnList().size() > 1) return static_cast<int>(lines[i]->GetColumnList().size());
    // Reached when no later line has more than one column, so the result is 0 or 1.
    return static_cast<int>(lines.back()->GetColumnList().size());
}

// Writes the cells of one numbered row; the caller writes the TR tags around them. A heading row
// gets TH cells that may be grey, an element row gets TD cells. An empty column list throws, while
// a failed write sets errWrite and gives 0.
int CQVXOutputHtmlProc::WriteFlexCommentLine(const Columns& columns, int heading) {
    const size_t n = columns.size();
    if (n == 0) throw platform::InvalidArgException();
    const bool grey = m_nTitleShading != 0;
    for (size_t i = 0; i < n; ++i) {
        // A line of one column has its number cell only: it takes the
        // whole width.
        int width = n == 1 ? 100 : i == 0 ? 5 : 95 / static_cast<int>(n - 1);
        // The last column takes what the whole-number division leaves over, so that the widths add
        // up to 100. With n = 4 they are 5, 31, 31 and 31 + 2 = 33.
        if (n > 1 && i == n - 1) width += 95 % static_cast<int>(n - 1);
        const std::string text = Column(columns, i);
        std::string cellText;
        // Preformatted text applies to element rows alone. HTML drops a line break that directly
        // follows PRE, hence the extra one at the start; an empty text adds a second, which leaves
        // one blank line in the cell.
        if (!heading && m_nPreComment) {
            cellText =
                "<PRE>\n" + (text.empty() ? std::string("\n") : EscapeText(WithoutCR(text))) + "</PRE>";
        } else if (text.empty()) {
            // An empty number cell stays bare, while the other empty cells get a BR as content.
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
    // A missing comment or one without lines is a success with no table, but only after
    // WriteStringText has run.
    if (!comment || comment->GetLineList().empty()) return 1;
    const auto& lines = comment->GetLineList();
    const bool grey = m_nTitleShading != 0;
    // Kept in a variable because the same opening tag is written again each time a group of lines
    // starts a new table.
    const char* start =
        m_nBorder ? "<TABLE WIDTH=\"80%\" BORDER ALIGN=CENTER>" : "<TABLE WIDTH=\"80%\" ALIGN=CENTER>";
    auto fail = [this] {
        SetErrorCode(errWrite);
        return 0;
    };
    try {
        // All lines are checked before the first tag goes out. The loop below looks ahead to the
        // next line, and SearchNextPluralColumns reads the column lists of later ones, both
        // without a null test.
        for (const auto& line : lines)
            if (!line) throw platform::InvalidArgException();
        if (!CQVXOutputProc::WriteString("<P></P>", 1) || !CQVXOutputProc::WriteString(start, 1))
            return fail();
        for (size_t i = 0; i < lines.size(); ++i) {
            const CQVXFlexCommentLine& line = *lines[i];
            const Columns& columns = line.GetColumnList();
            const int next = i + 1 < lines.size() ? lines[i + 1]->GetKind() : 0;
            if (!CQVXOutputProc::WriteString("<TR ALIGN=CENTER>", 1)) return fail();
            // Set when the group of like lines ends with this row. The next group then gets a
            // table of its own, so that its column count and widths do not bend this one's.
            bool breakAfter = false;
            switch (line.GetKind()) {
                case CQVXFlexCommentLine::TITLE: {
                    const std::string t = Column(columns, 0);
                    std::string shown = t.empty() ? std::string("<BR>") : ConvertText(t);
                    int span = SearchNextPluralColumns(lines, i);
                    std::string cell =
                        span == 0 ? Format("<TH NOWRAP ALIGN=CENTER>%s</TH>", shown.c_str())
                                  : Format("<TH NOWRAP COLSPAN=%d ALIGN=CENTER>%s</TH>", span, shown.c_str());
                    // A title leaves breakAfter unset, so the lines it heads follow in the same
                    // table, which is what its COLSPAN was computed for.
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
                    // Neighbouring label and value lines share one table. Another kind next, or
                    // the 0 that stands for no next line, ends the group.
                    breakAfter = next != CQVXFlexCommentLine::SIMPLE;
                    break;
                }
                case CQVXFlexCommentLine::TITLEWITHNUM:
                    WriteFlexCommentLine(columns, 1);
                    // A numbered heading stays joined to the element rows under it. Without such a
                    // row next, it closes its table.
                    breakAfter = next != CQVXFlexCommentLine::ELEMENTWITHNUM;
                    break;
                case CQVXFlexCommentLine::ELEMENTWITHNUM:
                    WriteFlexCommentLine(columns, 0);
                    breakAfter = next != CQVXFlexCommentLine::ELEMENTWITHNUM;
                    break;
                default: break;
            }
            if (!CQVXOutputProc::WriteString("</TR>", 1)) return fail();
            // Leaving here on the last line keeps a group that ends there from opening another,
            // empty table; the closing tag after the loop ends the current one.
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
    // The two kinds of exception caught above end here and are reported as errWrite.
    return fail();
}

// Writes an optional caption and the IMG line for one picture. A picture file that exists is
// converted and its JPEG queued in m_PendingImages; PlacePendingImages gives it its final name
// later. A picture converted earlier is looked up in m_ConvertedImages.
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
    // The two captionNone kinds go on without a caption. Another kind without a caption text ends
    // here as a success, with no picture line.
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
    // The image goes into the folder of the target page, under the picture's file name with the
    // extension .jpg.
    std::string folder, placed, image;
    if (picturePath.empty() || !GetPathname(GetTargetPath(), folder) ||
        !ReplacePathname(picturePath, folder, placed) || !ReplaceExtension(placed, ".jpg", image)) {
        SetErrorCode(errImage);
        return 0;
    }
    if (IsFileExist(picturePath)) {
        int slot = SizeSlot(pictureKind);
        // The caption is already out at this point and stays; the picture file is neither
        // converted nor removed.
        if (slot < 0) return 1;
        // What stopped runs left of their images here goes first, once: an
        // image a run put in place before its page stands only when a page
        // shows it.
        if (std::find(m_SweptFolders.begin(), m_SweptFolders.end(), folder) == m_SweptFolders.end()) {
            // Noted before the sweep, so the sweep runs once per folder and comes ahead of the
            // first temporary file this method makes there.
            m_SweptFolders.push_back(folder);
            // This list hides the path string of the same name above. It collects the images that
            // the sweep reports through its callback.
            std::vector<std::string> placed;
            fs::RemoveLeftoverTempsOfKind(folder, ".jpg",
                                          [&](const std::string& image) { placed.push_back(image); });
            if (!placed.empty()) RemoveImagesNoPageShows(folder, placed);
        }
        image = FreeName(image, [this](const std::string& name) { return IsImageTaken(name); });
        // The bitmap and the JPEG are made under hidden temporary names
        // beside the page, and the JPEG takes its name with the page: a run
        // stopped meanwhile leaves nothing that the next run does not clear
        // away.
        int bitmapMark = -1, jpegMark = -1;
        const std::string bitmap = image.empty() ? std::string() : fs::CreateTempBeside(image, &bitmapMark);
        // Each step is tried only if the one before gave a name, so an empty jpeg covers three
        // failures: no free image name, no bitmap file and no JPEG file.
        const std::string jpeg = bitmap.empty() ? std::string() : fs::CreateTempBeside(image, &jpegMark);
        // Can be called at each failing point below, because names still empty and marks still -1
        // are passed over.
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
        // The image's name must still be free (a link there leads elsewhere).
        struct stat taken;
        // lstat looks at the link itself, so even a link that points nowhere counts as a taken
        // name.
        if (!QvJpegConvBitmapToJpeg(bitmap.c_str(), jpeg.c_str()) ||
            ::lstat(fs::NativePath(image).c_str(), &taken) == 0) {
            drop();
            SetErrorCode(errImage);
            m_nImageConvertDetail = convertJpeg;
            return 0;
        }
        fs::RemoveFile(bitmap);
        if (bitmapMark >= 0) ::close(bitmapMark);
        // From here m_PendingImages owns the temporary file and its open descriptor, and
        // DropPendingImages releases both. The final name counts as taken at once, though no file
        // bears it yet.
        m_PendingImages.push_back({jpeg, image, jpegMark});
        // With the picture gone, a later call for the same path takes the else branch and reuses
        // the image through m_ConvertedImages.
        fs::RemoveFile(picturePath);
        m_ConvertedImages[picturePath] = image;
    } else {
        // Only an image that this writer made of the picture stands for it;
        // a JPEG of the same name from an earlier run shows another picture.
        auto it = m_ConvertedImages.find(picturePath);
        std::string madeIn;
        if (it != m_ConvertedImages.end()) GetPathname(it->second, madeIn);
        // The link holds a bare file name, so an image made for a page in another folder cannot be
        // shown from here. The image must also still be pending or on disk.
        if (it == m_ConvertedImages.end() || madeIn != folder || !IsImageTaken(it->second)) {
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

// Pending images exist on disk only under their temporary names, so the disk alone would let two
// pictures of one run choose the same name.
bool CQVXOutputHtmlProc::IsImageTaken(const std::string& image) const {
    for (const PendingImage& pending : m_PendingImages)
        if (pending.image == image) return true;
    return fs::Exists(image);
}

// Places all pending images or none. If the second of three names is taken, the first image is
// removed again, the third is not tried and all temporary files go. After a success the pending
// list stays until DropPendingImages is called.
bool CQVXOutputHtmlProc::PlacePendingImages() {
    m_PlacedImages.clear();
    bool placed = true;
    for (PendingImage& pending : m_PendingImages) {
        if (!placed) break;
        // A second name, never over a file that took the name meanwhile;
        // the temporary name goes once the page stands, so that a run
        // stopped in between leaves a sign of the image it placed.
        if (::link(fs::NativePath(pending.temp).c_str(), fs::NativePath(pending.image).c_str()) == 0) {
            m_PlacedImages.push_back(pending.image);
            continue;
        }
        // A file system without hard links: the image only takes its name.
        if (errno == EEXIST || !fs::Rename(pending.temp, pending.image, false)) {
            placed = false;
            continue;
        }
        // The rename used up the temporary name. Left in place, DropPendingImages would try to
        // remove a file that has moved; the descriptor is still closed there.
        pending.temp.clear();
        m_PlacedImages.push_back(pending.image);
    }
    if (!placed) {
        RemovePlacedImages();
        DropPendingImages();
    }
    return placed;
}

void CQVXOutputHtmlProc::RemoveImagesNoPageShows(const std::string& folder,
                                                 const std::vector<std::string>& images) {
    std::vector<std::string> shown;
    for (const auto& entry : fs::FindFiles(folder, "*.htm")) {
        if (entry.isFolder || entry.noSystemName) continue;
        std::string bytes;
        // One unreadable page ends the whole clean-up, since it might show any of the images. The
        // limit is 2 to the power 29, or 536870912 bytes.
        if (!fs::ReadInputFile(fs::Join(folder, entry.name), bytes, uint64_t{1} << 29)) return;
        // The names are joined to the same folder so that they can be compared as full paths with
        // the candidates.
        for (const std::string& name : ShownImages(bytes)) shown.push_back(fs::Join(folder, name));
    }
    for (const std::string& image : images)
        if (std::find(shown.begin(), shown.end(), image) == shown.end()) fs::RemoveFile(image);
}

// Serves both outcomes. Once images are placed by link, this removes just their second name and
// the contents stay under the image name; before that, it discards them.
void CQVXOutputHtmlProc::DropPendingImages() noexcept {
    for (const PendingImage& pending : m_PendingImages) {
        if (!pending.temp.empty()) fs::RemoveFile(pending.temp);
        if (pending.mark >= 0) ::close(pending.mark);
    }
    m_PendingImages.clear();
}

// Takes back the last PlacePendingImages, whose list holds only names that this call itself
// created.
void CQVXOutputHtmlProc::RemovePlacedImages() noexcept {
    for (const std::string& image : m_PlacedImages) fs::RemoveFile(image);
    m_PlacedImages.clear();
}

// For pages that were replaced, deletes the images shown by the old version, read from its backup.
// A backup whose page is not among the placed files is passed over.
void CQVXOutputHtmlProc::RemoveReplacedImages() {
    // Images this writer made stay, whichever page shows them.
    std::vector<std::string> kept;
    for (const auto& converted : m_ConvertedImages) kept.push_back(converted.second);
    for (const auto& [backup, page] : GetBackups()) {
        if (std::find(GetPlacedFiles().begin(), GetPlacedFiles().end(), page) == GetPlacedFiles().end())
            continue;
        std::string bytes;
        // A page too large to be one of the writer's is left alone.
        if (!fs::ReadInputFile(backup, bytes, uint64_t{1} << 29)) continue;
        // Links in the old page are relative to where the page stood, so the page's folder counts,
        // not the backup's.
        const std::string folder = fs::DirName(page);
        for (const std::string& name : ShownImages(bytes)) {
            const std::string image = fs::Join(folder, name);
            if (std::find(kept.begin(), kept.end(), image) != kept.end()) continue;
            struct stat st;
            // Only a regular file owned by the effective user is removed. lstat does not follow
            // links, so a symbolic link of that name fails the test and stays.
            if (::lstat(fs::NativePath(image).c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
                st.st_uid != ::geteuid())
                continue;
            fs::RemoveFile(image);
        }
    }
}
