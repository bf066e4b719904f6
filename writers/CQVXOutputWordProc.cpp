// The Word writer: starting and ending Word, documents from templates,
// texts, pictures, page breaks, keyword replacement, saving and printing.
#include "writers/CQVXOutputWordProc.h"

#include <exception>
#include <stdexcept>

#include "foundation/common/QVXPathFunc.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpKeywordArray.h"
#include "writers/QVXOfficeApp.h"
#include "writers/QVXWriterStrings.h"

namespace text = platform::text;

namespace {

// Word's constants as the writer passes them.
constexpr int16_t wdCollapseEnd = 0;
constexpr int16_t wdStory = 6;
constexpr int16_t wdMove = 0;
constexpr int16_t wdPageBreak = 7;
constexpr int16_t wdCharacter = 1;
constexpr int16_t wdFormatDocument97 = 0;
constexpr int16_t wdFormatXMLDocument = 16;
constexpr int16_t wdDoNotSaveChanges = 0;
// Longest keyword value passed to Find.Execute, in UTF-16 units.
constexpr size_t kMaxReplaceLength = 250;

// Version numbers are read until past this.
constexpr int32_t kVersionLimit = 100000;

// The string stored under the id serves as the format, so it must accept exactly one string
// argument, the name.
std::string Marker(int id, const std::string& name) {
    return text::Format(QVXWriterString(id).c_str(), name.c_str());
}

// Counts UTF-16 units rather than bytes. With a count of 250, a value of 250 units comes back
// untouched and one of 251 loses its last unit.
std::string FirstUnits(const std::string& value, size_t count) {
    std::u16string wide = text::ToUtf16(value);
    if (wide.size() <= count) return value;
    return text::FromUtf16(std::u16string_view(wide).substr(0, count));
}

}  // namespace

CQVXOutputWordProc::CQVXOutputWordProc() = default;

// Neither Close nor QuitWord is called here, so whoever started Word through ExecWord has to end
// it through QuitWord.
CQVXOutputWordProc::~CQVXOutputWordProc() = default;

// The content range spans the main text; collapsing it to its end gives an empty insertion point,
// so that what is inserted replaces nothing.
CQVXWord_Range CQVXOutputWordProc::DocumentEnd(CQVXWord_Document& doc) {
    CQVXWord_Range range(doc.GetContent());
    COleVariant direction(wdCollapseEnd);
    range.Collapse(&direction);
    return range;
}

// The end is looked up afresh on each call, so consecutive appends land one after the other.
void CQVXOutputWordProc::AppendText(CQVXWord_Document& doc, const std::string& s) {
    DocumentEnd(doc).InsertAfter(s);
}

// Runs on failure paths, so standard exceptions are swallowed and the caller's error code is the
// one that remains. The document is closed before RestoreFile moves files under its name. The open
// flag falls even if Word refuses the close, which keeps a later Close from hitting some other
// active document.
void CQVXOutputWordProc::AbandonDocument() {
    if (m_bDocumentOpen) {
        try {
            CQVXWord_Document doc(m_WordApp.GetActiveDocument());
            COleVariant noSave(wdDoNotSaveChanges), none;
            doc.Close(&noSave, &none, &none);
        } catch (const std::exception&) {
        }
        m_bDocumentOpen = false;
    }
    try {
        RestoreFile();
    } catch (const std::exception&) {
    }
}

// Must succeed before Create, which refuses to work while the application has no dispatch pointer.
// Save later uses the version held in m_nWordVersion to choose the file format.
int CQVXOutputWordProc::ExecWord() {
    if (!QVXStartApplication(m_WordApp, "Word.Application", kVersionLimit, m_nWordVersion)) {
        SetErrorCode(errWordStart);
        return 0;
    }
    return 1;
}

// Quitting a Word that was never started is no error. The open flag is cleared only once Quit went
// through, because the document goes with the application.
void CQVXOutputWordProc::QuitWord() {
    if (!m_WordApp.m_lpDispatch) return;
    try {
        COleVariant none;
        m_WordApp.Quit(&none, &none, &none);
        m_bDocumentOpen = false;
    } catch (const std::exception&) {
        SetErrorCode(errWordEnd);
    }
}

// Word itself holds the new document, so the base Create with its text file is not used. The
// target path is first written by SaveAs in Save, which is why its old file has to be backed up
// here.
int CQVXOutputWordProc::Create(const std::string& path, const std::string& templatePath) {
    if (path.empty() || templatePath.empty() || !IsFileExist(templatePath) || !m_WordApp.m_lpDispatch) {
        SetErrorCode(errCreate);
        return 0;
    }
    // Tells whether this call opened a document. The member flag cannot, since it may still be set
    // from an earlier one, and a failure before Add must not abandon that.
    bool added = false;
    try {
        CQVXWord_Documents docs(m_WordApp.GetDocuments());
        // A false second argument asks Word for an ordinary document based on the template, so the
        // template file is not the one being edited.
        COleVariant tmpl(templatePath), newTemplate(int16_t(0));
        CQVXWord_Document doc(docs.Add(&tmpl, &newTemplate));
        m_bDocumentOpen = added = true;
        doc.SetProperty13A(false);
        ResetPaths(path);
        // A file that another program holds is not saved over: the document
        // is refused, as the other writers refuse it.
        if (!BackupFile(path)) {
            NoteFailure(nullptr, path);
            throw std::runtime_error("the target is in use");
        }
        // The font covers everything the template brought in. Its values come from
        // SetDefaultSettings, which therefore has to run before Create to affect this document.
        CQVXWord_Range content(doc.GetContent());
        CQVXWord_Font font(content.GetFont());
        font.SetBold(m_nFontBold);
        font.SetItalic(m_nFontItalic);
        font.SetName(m_strFontName);
        font.SetSize(m_fFontSize);
        SetErrorCode(0);
        return 1;
    } catch (const std::exception&) {
    }
    // The caller abandons a document that could not be created without
    // closing it: the new document goes and the old file comes back here.
    if (added) AbandonDocument();
    SetErrorCode(errCreate);
    return 0;
}

// Neither the target path nor the backups change here, so a template can be read without
// disturbing those records. Save goes to the path recorded by Create, not to the one opened here.
int CQVXOutputWordProc::Open(const std::string& path, int readOnly) {
    if (!IsFileExist(path)) {
        SetErrorCode(errOpen);
        return 0;
    }
    try {
        CQVXWord_Documents docs(m_WordApp.GetDocuments());
        COleVariant name(path), no(false), ro(static_cast<int16_t>(readOnly), platform::com::VT_BOOL),
            empty(""), format(int16_t(0));
        CQVXWord_Document doc(docs.Open(&name, &no, &ro, &no, &empty, &empty, &no, &empty, &empty, &format));
        m_bDocumentOpen = true;
        return 1;
    } catch (const std::exception&) {
    }
    SetErrorCode(errOpen);
    return 0;
}

// Acts on whatever document is active in Word, so the open flag is the only guard against closing
// a stranger's. Backups survive the close and wait for RestoreFile or RemoveBackup.
int CQVXOutputWordProc::Close() {
    if (!m_WordApp.m_lpDispatch) {
        SetErrorCode(errClose);
        return 0;
    }
    // Already closed after a failed start of the document: nothing of ours
    // is open, and the active document may be another one.
    if (!m_bDocumentOpen) return 1;
    try {
        CQVXWord_Document doc(m_WordApp.GetActiveDocument());
        COleVariant none;
        doc.Close(&none, &none, &none);
        m_bDocumentOpen = false;
        return 1;
    } catch (const std::exception&) {
    }
    SetErrorCode(errClose);
    return 0;
}

// Writes straight to the target name, unlike the base writer, which waits for Close. With no
// document open it fails without noting a file.
int CQVXOutputWordProc::Save() {
    const std::string& target = GetTargetPath();
    const int16_t format =
        QVXIsNewFormat(m_nWordVersion, target, "DOCX") ? wdFormatXMLDocument : wdFormatDocument97;
    if (m_bDocumentOpen) {
        try {
            CQVXWord_Document doc(m_WordApp.GetActiveDocument());
            COleVariant name(target), fileFormat(format), zero(int16_t(0)), empty("");
            doc.SaveAs(&name, &fileFormat, &zero, &empty, &zero, &empty, &zero, &zero, &zero, &zero, &zero);
            return 1;
        } catch (const std::exception& e) {
            NoteFailure(&e, target);
        }
    }
    SetErrorCode(errSave);
    return 0;
}

// Empty text returns early even when a line break is requested, so WriteString("", 1) writes
// nothing. A blank line needs an explicit break: WriteString("\n", 1) writes two,
// WriteString("\n", 0) one.
int CQVXOutputWordProc::WriteString(const std::string& s, int newLine) {
    if (s.empty()) return 1;
    try {
        CQVXWord_Document doc(m_WordApp.GetActiveDocument());
        AppendText(doc, s);
        if (newLine) AppendText(doc, "\n");
        return 1;
    } catch (const std::exception&) {
    }
    SetErrorCode(errWrite);
    return 0;
}

// Zero marks an unknown kind, which is refused before the string table is asked.
int CQVXOutputWordProc::WriteStringTitle(int kind) {
    int id = kind == titleInheritance ? 27578 : kind == titleParameter ? 27564 : 0;
    if (!id) {
        SetErrorCode(errWrite);
        return 0;
    }
    return WriteString(QVXWriterString(id), 1);
}

// Works through the selection, which is first moved to the end of the text. Kinds without a
// caption still get their picture, while an unlisted kind returns 1 with nothing inserted.
int CQVXOutputWordProc::WriteImage(int captionKind, const std::string& picturePath, uint16_t, int newLine) {
    try {
        CQVXWord_Selection selection(m_WordApp.GetSelection());
        COleVariant story(wdStory), move(wdMove);
        selection.EndKey(&story, &move);
        std::string caption;
        switch (captionKind) {
            case captionIOChart: caption = QVXWriterString(27583); break;
            case captionLayout: caption = QVXWriterString(27585); break;
            case captionSplitScroll: caption = QVXWriterString(27586); break;
            case captionNone4:
            case captionNone5: break;
            default: return 1;
        }
        if (!caption.empty()) {
            selection.InsertAfter(caption);
            selection.InsertAfter("\n");
        }
        // InsertAfter stretches the selection over the caption, and AddPicture replaces a range
        // that is not collapsed. Moving to the end again puts the picture below the caption
        // instead of over it.
        selection.EndKey(&story, &move);
        CQVXWord_InlineShapes shapes(selection.GetInlineShapes());
        CQVXWord_Range where(selection.GetRange());
        // The picture is not linked but saved in the document, so the document does not depend on
        // the picture file afterwards.
        COleVariant link(int16_t(0)), keep(int16_t(1)), range(static_cast<IDispatch*>(where));
        COleDispatchDriver shape(shapes.AddPicture(picturePath, &link, &keep, &range));
    } catch (const std::exception&) {
        SetErrorCode(errImage);
        return 0;
    }
    // One break always follows the picture, and a newLine of exactly 1 adds a second. A failure
    // here reports errWrite, not errImage.
    return WriteString("\n", newLine == 1);
}

// A page break replaces the range it is inserted into, so the range has to be collapsed at the end
// first.
int CQVXOutputWordProc::WritePageSeparate() {
    try {
        CQVXWord_Document doc(m_WordApp.GetActiveDocument());
        CQVXWord_Range end = DocumentEnd(doc);
        COleVariant type(wdPageBreak);
        end.InsertBreak(&type);
        DocumentEnd(doc);
        return 1;
    } catch (const std::exception&) {
    }
    SetErrorCode(errPageBreak);
    return 0;
}

int CQVXOutputWordProc::DeleteLastCharacter() {
    try {
        CQVXWord_Document doc(m_WordApp.GetActiveDocument());
        CQVXWord_Range end = DocumentEnd(doc);
        COleVariant unit(wdCharacter), count(int16_t(1));
        end.Delete(&unit, &count);
        return 1;
    } catch (const std::exception&) {
    }
    SetErrorCode(errWrite);
    return 0;
}

// Each section has headers and footers of its own, so all sections are walked. Word collections
// count from 1, hence the loop bounds; with two sections, i takes 1 and 2.
int CQVXOutputWordProc::EditHeaderFooter(const CQVXOOpKeywordArray& keywords) {
    try {
        CQVXWord_Document doc(m_WordApp.GetActiveDocument());
        CQVXWord_Sections sections(doc.GetSections());
        int32_t count = sections.GetCount();
        for (int32_t i = 1; i <= count; ++i) {
            CQVXWord_Section section(sections.Item(i));
            CQVXWord_HeadersFooters headers(section.GetHeaders());
            EditHF(headers, keywords);
            CQVXWord_HeadersFooters footers(section.GetFooters());
            EditHF(footers, keywords);
        }
        return 1;
    } catch (const std::exception&) {
    }
    SetErrorCode(errHeaderFooter);
    // The output controller gives up the document without closing it or
    // restoring the file it replaces: both happen here.
    AbandonDocument();
    return 0;
}

// One collection holds the primary, first-page and even-page variants, and each has a separate
// range to search.
void CQVXOutputWordProc::EditHF(CQVXWord_HeadersFooters& collection, const CQVXOOpKeywordArray& keywords) {
    int32_t count = collection.GetCount();
    for (int32_t i = 1; i <= count; ++i) {
        CQVXWord_HeaderFooter item(collection.Item(i));
        CQVXWord_Range range(item.GetRange());
        ReplaceIt(range, keywords);
    }
}

// Section ranges cover the body text only; headers and footers need EditHeaderFooter. On failure
// the document stays open, possibly with its earlier sections already replaced, whereas
// EditHeaderFooter abandons it.
int CQVXOutputWordProc::ReplaceTextA(const CQVXOOpKeywordArray& keywords) {
    try {
        CQVXWord_Document doc(m_WordApp.GetActiveDocument());
        CQVXWord_Sections sections(doc.GetSections());
        int32_t count = sections.GetCount();
        for (int32_t i = 1; i <= count; ++i) {
            CQVXWord_Section section(sections.Item(i));
            CQVXWord_Range range(section.GetRange());
            ReplaceIt(range, keywords);
        }
        return 1;
    } catch (const std::exception&) {
    }
    SetErrorCode(errWrite);
    return 0;
}

// Fills the options that ReplaceIt hands to each Find.Execute. The nine share one type, so a
// swapped pair would compile and silently change the search. With wildcards off, characters such
// as * in a marker stand for themselves.
void CQVXOutputWordProc::SetReplaceParam(COleVariant& matchCase, COleVariant& matchWholeWord,
                                         COleVariant& matchWildcards, COleVariant& matchSoundsLike,
                                         COleVariant& matchAllWordForms, COleVariant& forward,
                                         COleVariant& wrap, COleVariant& format, COleVariant& replace) {
    matchCase = COleVariant(int16_t(1));
    matchWholeWord = COleVariant(int16_t(0));
    matchWildcards = COleVariant(int16_t(0));
    matchSoundsLike = COleVariant(int16_t(0));
    matchAllWordForms = COleVariant(int16_t(0));
    forward = COleVariant(int16_t(1));
    wrap = COleVariant(int16_t(1));  // continue
    format = COleVariant(int16_t(0));
    replace = COleVariant(int16_t(2));  // replace all
}

void CQVXOutputWordProc::ReplaceIt(CQVXWord_Range& range, const CQVXOOpKeywordArray& keywords) {
    // Formatting with an empty name leaves the fixed text of a marker, used as a quick test before
    // any search is started. It can match a filled marker only if the name sits at one end of the
    // format: with fixed text on both sides, the name would separate the two halves.
    const std::string valueMark = Marker(27001, ""), labelMark = Marker(27002, "");
    std::string content = range.GetText();
    if (content.find(valueMark) == std::string::npos && content.find(labelMark) == std::string::npos) return;
    CQVXWord_Find find(range.GetFind());
    COleVariant matchCase, wholeWord, wildcards, soundsLike, allForms, forward, wrap, format, replace;
    SetReplaceParam(matchCase, wholeWord, wildcards, soundsLike, allForms, forward, wrap, format, replace);
    // Word's replace-all goes on after each inserted text, so a value that
    // holds its own marker is replaced once.
    for (int i = 0; i < keywords.GetSize(); ++i) {
        // Keywords are applied in order, each over the text left by the previous ones. A marker
        // for keyword 1 that arrives inside the value of keyword 0 can therefore still be replaced
        // on the next pass.
        const CQVXOOpKeyword& keyword = keywords.GetAt(i);
        std::string id = keyword.GetKeywordID();
        std::string label = keyword.GetKeywordAlias();
        if (label.empty()) label = keyword.GetKeywordName();
        // Word rejects replacement texts beyond about 255 characters, so the value is cut before
        // the call instead of letting the whole replacement fail.
        COleVariant what(Marker(27001, id)), value(FirstUnits(keyword.GetKeywordValue(), kMaxReplaceLength));
        find.Execute(&what, &matchCase, &wholeWord, &wildcards, &soundsLike, &allForms, &forward, &wrap,
                     &format, &value, &replace);
        COleVariant whatLabel(Marker(27002, id)), labelText(label);
        find.Execute(&whatLabel, &matchCase, &wholeWord, &wildcards, &soundsLike, &allForms, &forward, &wrap,
                     &format, &labelText, &replace);
    }
}

// Only the title shading is kept; the other two arguments have no effect on this writer.
void CQVXOutputWordProc::SetOption(int titleShading, int, int) {
    m_nTitleShading = titleShading;
}

// Returns 0 when all documents were printed, otherwise a reason combined with the index of the
// document that stopped the run: a missing third file gives printNoFile | 2. Earlier documents are
// already printed by then. An empty printer name keeps the one from a previous call.
uint32_t CQVXOutputWordProc::PrintOut(const CQVXStringArray& documents, const std::string& printer) {
    if (!printer.empty()) m_strPrinterName = printer;
    NotePrintError(nullptr);
    try {
        CQVXWord_Documents docs(m_WordApp.GetDocuments());
        COleVariant tmpl(""), newTemplate(false);
        // Word's printing commands need an open document even when they are given a file name, so
        // a blank one is added first.
        COleDispatchDriver blank(docs.Add(&tmpl, &newTemplate));
    } catch (const std::exception& e) {
        NotePrintError(&e);
        return printPrepareFailed;
    }
    for (int i = 0; i < documents.GetSize(); ++i) {
        const std::string& path = documents[static_cast<size_t>(i)];
        try {
            // A printer Word refuses fails this document like a failed print
            // (the print manager reports codes, it does not catch).
            m_WordApp.SetActivePrinter(m_strPrinterName);
        } catch (const std::exception& e) {
            NotePrintError(&e);
            return printFailed | static_cast<uint32_t>(i);
        }
        if (!IsFileExist(path)) return printNoFile | static_cast<uint32_t>(i);
        try {
            // The first argument turns background printing off, so Word finishes handing over one
            // document before the next is begun and an error belongs to the current index. The
            // file to print travels in the name argument, so it is never opened through Open.
            COleVariant no(false), none, zero(int16_t(0)), empty(""), name(path);
            m_WordApp.PrintOut(&no, &none, &zero, &empty, &empty, &empty, &zero, &empty, &empty, &zero, &no,
                               &no, &name, &empty, &zero);
        } catch (const std::exception& e) {
            NotePrintError(&e);
            return printFailed | static_cast<uint32_t>(i);
        }
    }
    return 0;
}

// Borrows Open and Close, so the template becomes the active document for the duration. Fields
// that no table supplies keep the caller's values, and if several tables qualify, the last one
// wins.
int CQVXOutputWordProc::GetDefaultSettings(const std::string& templatePath, QVXDefSettings& settings) {
    if (!Open(templatePath, 1)) {
        SetErrorCode(errDefaultSettings);
        return 0;
    }
    // The record changes only when the whole template was read.
    QVXDefSettings read = settings;
    try {
        CQVXWord_Document doc(m_WordApp.GetActiveDocument());
        CQVXWord_Tables tables(doc.GetTables());
        int32_t count = tables.GetCount();
        for (int32_t i = 1; i <= count; ++i) GetSettings(CQVXWord_Table(tables.Item(i)), read);
    } catch (const std::exception&) {
        Close();
        // Set after Close, which may have left its own code; callers see errDefaultSettings
        // whichever step failed.
        SetErrorCode(errDefaultSettings);
        return 0;
    }
    Close();
    settings = read;
    return 1;
}

// A table counts as a settings table only with at least 9 rows and 2 columns, because cells down
// to row 9 of column 2 are read. Smaller tables are passed over with 1, not treated as errors.
int CQVXOutputWordProc::GetSettings(CQVXWord_Table table, QVXDefSettings& settings) {
    if (CQVXWord_Rows(table.GetRows()).GetCount() < 9 || CQVXWord_Columns(table.GetColumns()).GetCount() < 2)
        return 1;
    {
        CQVXWord_Shading shading(CQVXWord_Cell(table.Cell(1, 2)).GetShading());
        settings.TitleTexturePattern = shading.GetTexture();
        settings.TitleTexturePatternColorIndex = shading.GetForegroundPatternColorIndex();
        settings.TitleTextureColorIndex = shading.GetBackgroundPatternColorIndex();
    }
    // Each entry pairs a row with the fields it fills, so the loop writes straight into the
    // settings through the pointers. Row 3 describes the outside lines and row 5 the inside ones.
    struct Line {
        int row;
        int32_t *style, *width, *visible;
    } lines[] = {
        {3, &settings.OutsideLineStyle, &settings.OutsideLineWidth, &settings.OutsideLineVisible},
        {5, &settings.InsideLineStyle, &settings.InsideLineWidth, &settings.InsideLineVisible},
    };
    for (const Line& line : lines) {
        CQVXWord_Borders borders(CQVXWord_Cell(table.Cell(line.row, 2)).GetBorders());
        // Item -1 is the top border; it alone is sampled and stands for the whole line setting.
        // Visibility is reduced to 1 or 0, so an automation true of -1 is stored as 1.
        CQVXWord_Border top(borders.Item(-1));
        *line.style = top.GetLineStyle();
        *line.width = top.GetLineWidth();
        *line.visible = top.GetVisible() ? 1 : 0;
    }
    struct Face {
        int row;
        int32_t *bold, *italic;
        float* size;
        std::string* name;
    } faces[] = {
        {7, &settings.OutputFontBold, &settings.OutputFontItalic, &settings.OutputFontSize,
         &settings.OutputFontName},
        {9, &settings.ImageFontBold, &settings.ImageFontItalic, &settings.ImageFontSize,
         &settings.ImageFontName},
    };
    // The formatting of the cell is the setting, not its text: row 7 gives the output font and row
    // 9 the image font.
    for (const Face& face : faces) {
        CQVXWord_Range range(CQVXWord_Cell(table.Cell(face.row, 2)).GetRange());
        CQVXWord_Font font(range.GetFont());
        *face.bold = font.GetBold();
        *face.italic = font.GetItalic();
        *face.size = font.GetSize();
        *face.name = font.GetName();
    }
    return 1;
}

// Takes copies for later use and changes nothing in a document already open. The line visibility
// flags and the image font are not among the values taken over.
void CQVXOutputWordProc::SetDefaultSettings(const QVXDefSettings& settings) {
    m_nTitleTexture = settings.TitleTexturePattern;
    m_nTitleFgColorIndex = settings.TitleTexturePatternColorIndex;
    m_nTitleBgColorIndex = settings.TitleTextureColorIndex;
    m_nFontBold = settings.OutputFontBold;
    m_nFontItalic = settings.OutputFontItalic;
    m_fFontSize = settings.OutputFontSize;
    m_strFontName = settings.OutputFontName;
    m_nOutsideLineStyle = settings.OutsideLineStyle;
    m_nOutsideLineWidth = settings.OutsideLineWidth;
    m_nInsideLineStyle = settings.InsideLineStyle;
    m_nInsideLineWidth = settings.InsideLineWidth;
}
