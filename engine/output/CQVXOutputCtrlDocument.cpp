// The output controller's writing of one document object: one file per
// requested setting of its kind, with header, body, save or restore, and the
// record in the print control list and the document-info report.
#include <cerrno>

#include "docdata/base/CQVXDocData.h"
#include "engine/output/CQVXOutputCtrl.h"
#include "foundation/common/CQVXDocuments.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/fs/input.h"
#include "request/CQVXOOpKeywordArray.h"
#include "request/CQVXOOpOutDocInf.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXHeaderInfo.h"
#include "writers/CQVXOutputHtmlProc.h"
#include "writers/CQVXOutputProc.h"

// Turns one document object into a file for each setting registered under its number. Output
// builds the name, creates the folder and the file, writes a header whose kind depends on the
// document group and output type, and then lets the document write its body through the writer.
// The writer keeps the previous file until the new one is closed, so a failure can put it back. A
// finished file is entered in the print control list and the report lists, and for HTML it may
// also bring about a contents page and a frame page. GetDocumentExt returns an empty string for an
// unknown type, which stops Output before anything is touched.
std::string CQVXOutputCtrl::GetDocumentExt(int outputType) const {
    switch (outputType) {
        case 1: return "xls";
        case 2: return "doc";
        case 3: return "csv";
        case 4: return "htm";
        case 5: return "xlsx";
        case 6: return "docx";
        default: return {};
    }
}

// Output asks this before it chooses a header: a number whose category is 102, 106 or 109 can get
// a header record instead of the keyword header, provided IsPrtHeaderCrs also returns 1.
int CQVXOutputCtrl::IsCrossDocument(uint32_t documentNum) const {
    const int group = GetCategoryNum(documentNum);
    return group == 102 || group == 106 || group == 109 ? 1 : 0;
}

// Returns 1 when the loop ends without a failure, which includes a number with no settings at all,
// and 0 at the first failure or a cancel. Files completed in earlier rounds stay in place in
// either case.
int CQVXOutputCtrl::Output(uint32_t documentNum, CQVXDocData* document, CQVXOutputProc* writer,
                           int outputType) {
    if (!m_pRefOption || !document || !writer) return 0;
    CQVXRefOption& view = *m_pRefOption;
    const std::string extension = GetDocumentExt(outputType);
    if (extension.empty()) return 0;
    // Null unless the type is 4 and the writer really is the HTML one. The title, the saved table
    // and the main program name depend on it and are skipped when it is null.
    auto* html = outputType == 4 ? dynamic_cast<CQVXOutputHtmlProc*>(writer) : nullptr;

    int result = 1;
    const int count = view.GetOptionCount(documentNum);
    for (int i = 0; i < count && result == 1; ++i) {
        if (CheckCancel()) return 0;
        CQVXOOpOutDocInf* setting = view.GetOption(documentNum, i);
        if (!setting) continue;
        const std::string built =
            view.CreateDocumentName(documentNum, setting->GetTitlename(), document->GetMainProgram(),
                                    document->GetTargetName(), extension, document->GetExtInfo());
        // The name is stored in the document before the keywords are saved and read back
        // afterwards. The file is created under the document's copy, while the folder and the
        // report use the built name.
        document->SetDocFilename(built);
        std::string folder;
        GetPathname(built, folder);
        if (!CreateFolder(folder)) {
            SetErrorInfo('h', 0x70000, 0x70030);
            return 0;
        }
        if (!view.SaveDocKeyword(documentNum, i)) return 0;
        const std::string fileName = document->GetDocFilename();
        if (fileName.empty()) return 0;
        // What holds the name is no document (a link, a folder, a FIFO):
        // nothing is written through it, this document is not written and
        // the others are. The document had content, as the report says.
        if (const int refused = platform::fs::OutputFileError(fileName);
            refused == ELOOP || refused == EISDIR || refused == EINVAL) {
            view.RecordUnwrittenDocument(fileName, refused);
            DocInfoReportGetInfoExt(documentNum);
            // The result stays 1, so the remaining settings are still written. This setting gets
            // no entry in the print control list, the list of file names or the HTML index.
            continue;
        }
        if (!writer->Create(fileName, setting->GetTemplate())) return 0;

        int header = 0;
        // This test comes first, so it wins for HTML output too. Such a file gets the header
        // record with the setting's title as its name, and no HTML title is written.
        if (IsCrossDocument(documentNum) && view.IsPrtHeaderCrs() == 1) {
            CQVXHeaderInfo info;
            info.m_dwDocumentNo = documentNum;
            GetHeaderInfo(&info);
            info.m_strDocumentName = setting->GetTitlename();
            header = writer->EditHeader(info);
        } else if (outputType == 4) {
            CQVXHeaderInfo info;
            info.m_dwDocumentNo = documentNum;
            GetHeaderInfo(&info);
            GetBaseFilename(fileName, info.m_strDocumentName);
            header = writer->EditHeader(info);
            if (header && html) {
                html->SetMainProgram(document->GetMainProgram());
                // The two cover documents get no title line; for them the result of EditHeader
                // stands.
                if (documentNum != 110010 && documentNum != 110020)
                    header = html->WriteDocumentTitle(setting->GetTitlename());
            }
        } else {
            CQVXOOpKeywordArray keywords;
            header = GetAllKeyword(documentNum, document->GetCurrFilename(), &keywords);
            if (header) {
                // The title differs from setting to setting, so its keyword is added here and not
                // in GetAllKeyword.
                keywords.Add(setting->GetTitleKeyword(), true);
                header = writer->EditHeaderFooter(keywords);
            }
        }
        if (!header) {
            // The file begun for this document is given up and the one it
            // replaced put back, whichever writer it was.
            writer->Close();
            writer->RestoreFile();
            return 0;
        }

        // Save runs only after the whole body was written. The backup must exist until Close has
        // succeeded, because each failure branch depends on RestoreFile.
        if (!document->OutputIt(writer, &view) || !writer->Save()) {
            result = 0;
            writer->Close();
            writer->RestoreFile();
        } else if (!writer->Close()) {
            // A document that could not be closed never replaces the old one.
            result = 0;
            writer->RestoreFile();
        } else {
            writer->RemoveBackup();
        }

        if (result == 1) {
            if (m_pPrtCtrl)
                m_pPrtCtrl->AddDocumentName(documentNum, document->GetMainProgram(),
                                            document->GetTargetName(), document->GetDocFilename());
            DocInfoReportGetInfoOut(built);
            DocInfoReportGetInfoExt(documentNum);
        }

        if (m_pHtmlIndex && result == 1 && outputType == 4) {
            // IsUseIndexFile looks in m_pHtmlIndex, which is filled only after both pages succeed.
            // If 210010 was entered for a program and target, 210020 for the same pair makes no
            // second set. Extra information in the document forces the pages regardless.
            if (IsUseIndexFile(document) || !document->GetExtInfo().empty()) {
                const std::string contents =
                    view.CreateHtmlFilename(documentNum, document->GetMainProgram(),
                                            document->GetTargetName(), "htm", 1, document->GetExtInfo());
                const std::string frame =
                    view.CreateHtmlFilename(documentNum, document->GetMainProgram(),
                                            document->GetTargetName(), "htm", 2, document->GetExtInfo());
                // The same writer is used again for both pages, which is possible because the
                // document's own file is closed by now. The frame page is attempted even if the
                // contents page failed, but both must succeed for the result to stay 1.
                const int index = CreateIndexFile(documentNum, document, contents, writer);
                const int framed = CreateFrameFile(documentNum, document, contents, frame, writer);
                result = index && framed ? 1 : 0;
                if (result)
                    m_pHtmlIndex->AddDocumentName(documentNum, document->GetMainProgram(),
                                                  document->GetTargetName(), document->GetDocFilename());
            }
            // CreateIndexFile writes the saved table into the contents page, so it may be cleared
            // only after that call. Left in place, it would still be there for the next setting.
            if (html) html->ClearSavedTable();
        }
    }
    return result;
}
