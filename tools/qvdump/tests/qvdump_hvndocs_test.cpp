// qvdump on the GUI-COBOL form definition document: the class found from
// the document number and the controls listed in tab order.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "docdata/hvndocs/CQVXSpcDocHvnFormDef.h"
#include "docdata/tests/hvndocs_support.h"
#include "platform/archive/byte_stream.h"
#include "platform/testing/qvtest.h"

namespace {

// Runs the tool on a quoted path and collects both output streams. The exit code is put in status,
// or -1 if the command did not end normally.
std::string DumpFile(const std::string& path, int& status) {
    std::string command = "'" + qvtest::BuildBinDir() + "/qvdump' '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
    int rc = pclose(pipe);
    status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

}  // namespace

TEST(QvDumpHvnDocuments, FormDefinitionWithControlsInTabOrder) {
    using namespace hvndoctest;
    qvtest::TempDir dir;
    Project p;
    CQVXHvnListCommon* list = List(&p.form, 2);
    // Added first but given tab position 2, while FIRST follows with position 1. Creation order
    // and tab order are thus opposite, and a dump in creation order would fail the test.
    AddControl(list, &p.form, "SECOND", 2, CLSID_HvnTextBox);
    CQVXHvnControlDef* first = AddControl(list, &p.form, "FIRST", 1, CLSID_HvnCommandButton);
    AddCaption(first, "OK", 0);
    AddEvent(first, "Click");
    CQVXSpcDocHvnFormDef doc;
    doc.SetDocumentNum(1010010);
    // Builds the document's content from the project, module and form, so the controls, caption
    // and event must all be in place beforehand.
    doc.SetHvnFormDef(&p.project, &p.module, &p.form);
    const std::string path = dir.file("form.qvo");
    {
        // The enclosing block ends the lives of archive and file before qvdump starts, so the tool
        // reads a file that is completely written and closed.
        platform::archive::FileStream file(path, platform::archive::FileStream::modeCreate);
        platform::archive::Archive ar(file, platform::archive::Archive::store);
        doc.Serialize(ar);
        ar.Close();
    }
    int status = -1;
    std::string out = DumpFile(path, status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("CQVXSpcDocHvnFormDef"), std::string::npos) << out;
    // The test itself never sets the name ENTRY; it belongs to the form supplied by the test
    // support.
    size_t form = out.find("controlName = \"ENTRY\"");
    size_t one = out.find("controlName = \"FIRST\"");
    size_t two = out.find("controlName = \"SECOND\"");
    // The three positions must be known to exist before they are compared: npos is the largest
    // size_t, so a missing name would otherwise count as coming last.
    ASSERT_NE(form, std::string::npos) << out;
    ASSERT_NE(one, std::string::npos) << out;
    ASSERT_NE(two, std::string::npos) << out;
    // The form's own name comes before its controls, and these follow by tab position: ENTRY,
    // FIRST, SECOND.
    EXPECT_LT(form, one);
    EXPECT_LT(one, two);
    EXPECT_NE(out.find("caption = \"OK\""), std::string::npos) << out;
}
