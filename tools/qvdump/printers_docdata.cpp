// qvdump printers of the document objects of the intermediate object files:
// the document base, the cover page and the lists with their rows.
#include "docdata/base/CQVXUtyDocCover.h"
#include "docdata/lists/CQVXListDocClass.h"
#include "docdata/lists/CQVXListDocCopy.h"
#include "docdata/lists/CQVXListDocDisp.h"
#include "docdata/lists/CQVXListDocFile.h"
#include "docdata/lists/CQVXListDocForms.h"
#include "docdata/lists/CQVXListDocHvnForm.h"
#include "docdata/lists/CQVXListDocMod.h"
#include "docdata/lists/CQVXListDocProg.h"
#include "docdata/lists/CQVXListDocSubSchema.h"
#include "tools/qvdump/DumpPrinter.h"

namespace {

using platform::archive::Object;
using qvdump::Printer;

// Prints the cover page and the list documents through static objects that enter each class in
// qvdump's tables. QVDUMP_DOC declares the print function, registers a lambda that casts the
// object and calls it, ties the document numbers to the class name, and ends in the function's
// header, so the braces after the macro become its body with o and p in scope. The cast is
// unchecked, so the macro must be given the real class of the objects stored under that name.
// Document bodies print the base part first, then their own fields or rows.
#define QVDUMP_DOC(Class, ...)                                                                         \
    void Print##Class(const Class& o, Printer& p);                                                     \
    const qvdump::Registration s_reg##Class(                                                           \
        #Class, [](const Object& ob, Printer& p) { Print##Class(static_cast<const Class&>(ob), p); }); \
    const qvdump::DocumentRegistration s_doc##Class({__VA_ARGS__}, #Class);                            \
    void Print##Class(const Class& o, Printer& p)

// These read from a variable named r and print to one named p, so the row lambdas and ProgRow must
// keep those names. The label is the member's own spelling: T(Jpn) becomes p.Text("Jpn", r.Jpn),
// so renaming a member also changes the dump.
#define T(Field) p.Text(#Field, r.Field)
#define N(Field) p.Number(#Field, r.Field)
#define S(Field) p.Strings(#Field, r.Field)

// DocumentNum tells apart files that share a class: a CQVXListDocProg, for example, can be stored
// as 220010 or 720010.
void Base(const CQVXDocData& o, Printer& p) {
    p.Text("DocFilename", o.GetDocFilename());
    p.Text("CurrFilename", o.GetCurrFilename());
    p.Text("TargetName", o.GetTargetName());
    p.Text("MainProgram", o.GetMainProgram());
    p.Number("DocumentNum", o.GetDocumentNum());
    p.Text("ExtInfo", o.GetExtInfo());
}

// The rows of a list, each by its index, its fields one level deeper.
template <class Row, class F>
void Rows(Printer& p, const std::vector<Row>& rows, F fields) {
    // Group runs its body before it returns, so the references captured here stay valid. Two rows
    // give "rows: 2", then "[0]" and "[1]" one level deeper with their fields below them; an empty
    // list gives just "rows: 0".
    p.Group("rows: " + std::to_string(rows.size()), [&] {
        for (size_t i = 0; i < rows.size(); ++i)
            p.Group("[" + std::to_string(i) + "]", [&] { fields(rows[i]); });
    });
}

// Registered without document numbers: the bare base class can be printed, but no number leads to
// it from here.
const qvdump::Registration s_regBase("CQVXDocData", [](const Object& ob, Printer& p) {
    Base(static_cast<const CQVXDocData&>(ob), p);
});

QVDUMP_DOC(CQVXUtyDocCover, 110010, 110020) {
    Base(o, p);
    p.Number("CoverKind", o.GetCoverKind());
    p.Text("CoverText", o.GetCoverText());
}

// These rows have their own type, with Caller and ProgType besides the fields that ProgRow prints,
// so they are written out here.
QVDUMP_DOC(CQVXListDocMod, 220020) {
    Base(o, p);
    Rows(p, o.GetRows(), [&](const tagListModData& r) {
        T(BaseName);
        T(FileName);
        T(Caller);
        N(ProgType);
        T(Jpn);
        S(CommentNames);
        S(CommentTexts);
    });
}

// Shared by the program and copy lists, whose rows are both tagListProgData; a field added here
// shows up in both dumps.
void ProgRow(Printer& p, const tagListProgData& r) {
    T(BaseName);
    T(FileName);
    T(Jpn);
    S(CommentNames);
    S(CommentTexts);
}

QVDUMP_DOC(CQVXListDocProg, 220010, 720010) {
    Base(o, p);
    Rows(p, o.GetRows(), [&](const tagListProgData& r) { ProgRow(p, r); });
}

QVDUMP_DOC(CQVXListDocCopy, 820010, 920010) {
    Base(o, p);
    Rows(p, o.GetRows(), [&](const tagListProgData& r) { ProgRow(p, r); });
}

QVDUMP_DOC(CQVXListDocDisp, 320010) {
    Base(o, p);
    Rows(p, o.GetRows(), [&](const tagListDispData& r) {
        T(BaseName);
        T(FileName);
        T(DefName);
        N(DefType);
        N(SizeFirst);
        N(SizeSecond);
        T(Alias);
    });
}

QVDUMP_DOC(CQVXListDocForms, 420010) {
    Base(o, p);
    Rows(p, o.GetRows(), [&](const tagListFormsData& r) {
        N(FormKind);
        T(BaseName);
        T(FileName);
        T(DefName);
        S(Overlays);
        N(DefType);
        N(PaperSize);
        T(Alias);
    });
}

QVDUMP_DOC(CQVXListDocHvnForm, 1020010) {
    Base(o, p);
    Rows(p, o.GetRows(), [&](const tagListHvnFormData& r) {
        T(FormName);
        T(Caption);
        N(StartForm);
        N(ProcedureCount);
        N(PBProcedureCount);
        N(EventCount);
        N(ControlCount);
        T(ModuleName);
        N(ModuleType);
        N(MajorVersion);
        N(MinorVersion);
        T(Description);
        T(ProjectName);
        T(Title);
        T(Subject);
        T(Author);
        T(CompanyName);
    });
}

QVDUMP_DOC(CQVXListDocFile, 520010) {
    Base(o, p);
    Rows(p, o.GetRows(), [&](const tagListFileData& r) {
        T(BaseName);
        T(FileName);
        T(Assign);
        N(FileType);
        N(RecordType);
        N(FileOrg);
        N(RecordLength);
        N(BlockLength);
        // Each of these lists is printed on its own with its own entries; the dump does not pair
        // an entry of one with an entry of another.
        S(RecordNames);
        S(CopyNames);
        S(CopyFileNames);
        T(Jpn);
        S(CommentNames);
        S(CommentTexts);
        T(ExtInfo);
    });
}

QVDUMP_DOC(CQVXListDocClass, 620010) {
    Base(o, p);
    Rows(p, o.GetRows(), [&](const tagListClassData& r) {
        T(BaseName);
        T(FileName);
        S(SuperClassNames);
        S(SuperClassFileNames);
        T(Jpn);
        S(CommentNames);
        S(CommentTexts);
    });
}

QVDUMP_DOC(CQVXListDocSubSchema, 920020) {
    Base(o, p);
    Rows(p, o.GetRows(), [&](const tagListSubSchemaData& r) {
        T(BaseName);
        T(FileName);
        S(RecordNames);
    });
}

}  // namespace
