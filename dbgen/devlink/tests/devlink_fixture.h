// Test fixture of the development-manager interface: a private registry
// with the product and COBOL keys, a product folder with a catalogue whose
// texts show their parameters, a system's extension lists, and helpers that
// write target lists and print what an interface holds.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dbgen/devlink/CQVXEntInterface.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/files.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace devlinktest {

using platform::text::sjis;

// Every message id the library raises.
inline const std::vector<std::string>& MessageIds() {
    static const std::vector<std::string> ids = {
        "MS_DBM_ERR_0201", "MS_DBM_ERR_0208", "MS_DBM_ERR_0210", "MS_DBM_ERR_0211", "MS_DBM_ERR_0212",
        "MS_DBM_ERR_0220", "MS_DBM_ERR_0221", "MS_DBM_ERR_0222", "MS_DBM_ERR_0230", "MS_DBM_ERR_0231",
        "MS_DBM_ERR_0232", "MS_DBM_ERR_0233", "MS_DBM_ERR_0240", "MS_DBM_ERR_0241", "MS_DBM_ERR_0242",
        "MS_DBM_ERR_0243", "MS_DBM_ERR_0303", "MS_DBM_ERR_0305", "MS_COM_0105",
    };
    return ids;
}

// The quiet-mode text of a message of the fixture's catalogue, whose
// message texts are "<id>[%s|%s]" and whose supplements are the id.
inline std::string Quiet(const std::string& id, const std::string& p1 = "%s", const std::string& p2 = "%s") {
    return sjis("種別：") + sjis("エラー") + "\r\n" + sjis("内容：") + "\r\n" + id + "[" + p1 + "|" + p2 +
           "]\r\n" + sjis("補足：") + "S-" + id;
}

class DevLinkTest : public ::testing::Test {
protected:
    DevLinkTest() {
        SeedRegistry(1);
        WriteCatalogue(MessageIds());
        CQVXSysOpSourceExt* ext = sys.GetSysOption()->GetSysOpSourceExt();
        ext->SetCobolFileExt("\"cob\",\"cbl\"");
        ext->SetClassFileExt("cls");
        ext->SetMethodFileExt("\"mtd\"");
        ext->SetCobolCopyExt("\"cpy\"");
        ext->SetFileDefExt("\"fdd\"");
        ext->SetDisplayDefExt("\"smd\"");
        ext->SetPrintDefExt("\"pmd\"");
    }

    // The product key (folder, product type) and the COBOL product key that
    // tells the project manager installed.
    void SeedRegistry(int productType, bool projectManager = true) {
        std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\";
        text += CQVXRegAccess::kProductKey;
        text += "]\n\"Product_Directory\"=\"" + product.str() + "/\"\n\"VersionLevel\"=\"V40L40\"\n";
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02x", productType);
        text += std::string("\"ProductType\"=hex:") + hex + "\n\n";
        text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\COBOL]\n\"Product_Directory\"=\"";
        text += projectManager ? "/opt/cobol/" : "";
        text += "\"\n";
        std::string error;
        ASSERT_EQ(platform::registry::ImportRegText(text, &error), 0) << error;
    }

    void WriteCatalogue(const std::vector<std::string>& ids) {
        std::string csv = "ID,TYPE,MESSAGE,SUPPLY,STYLE,HELPTYPE,HELPADDRESS\r\n";
        for (const std::string& id : ids)
            csv += id + "," + sjis("エラー") + "," + id + "[%s|%s],S-" + id + "," +
                   (id == "MS_DBM_ERR_0243" ? "4" : "0") + ",0,\r\n";
        qvtest::WriteFile(product.file("MSGFILE.CSV"), csv);
    }

    // A target list of the lines, each ended by CR LF.
    std::string List(const std::vector<std::string>& lines, const std::string& name = "list.txt") {
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\r\n";
        const std::string path = work.file(name);
        qvtest::WriteFile(path, bytes);
        return path;
    }

    std::unique_ptr<CQVXEntInterface> Read(int mode, const std::vector<std::string>& lines, int quiet = 1) {
        return std::make_unique<CQVXEntInterface>(mode, List(lines).c_str(), 0, &sys, quiet);
    }

    // A file of the work folder (folders made as needed); its path.
    std::string Touch(const std::string& relative, const std::string& bytes = "x") {
        const std::string path = work.file(relative);
        platform::fs::MakeFolders(path.substr(0, path.rfind('/')));
        qvtest::WriteFile(path, bytes);
        return path;
    }
    std::string Folder(const std::string& relative) {
        const std::string path = work.file(relative);
        platform::fs::MakeFolders(path);
        return path;
    }
    // The work folder's path is left out of texts, as "@".
    std::string Short(const std::string& text) const {
        std::string s = text;
        const std::string base = work.str();
        for (size_t at; (at = s.find(base)) != std::string::npos;) s.replace(at, base.size(), "@");
        return s;
    }

    // "type/add:text" of each display source.
    std::vector<std::string> Displays(CQVXDatabase* db) const {
        std::vector<std::string> out;
        if (!db) return out;
        for (const auto& s : *db->GetAllDisplay())
            out.push_back(std::to_string(s->GetSourceType()) + "/" + std::to_string(s->GetAdd()) + ":" +
                          Short(s->GetSource()));
        return out;
    }
    std::vector<std::string> Acquired(CQVXDatabase* db) const {
        std::vector<std::string> out;
        if (!db) return out;
        for (const auto& s : *db->GetAllDbSource())
            out.push_back(std::to_string(s->GetSourceType()) + ":" + Short(s->GetSource()));
        return out;
    }
    // "type kind path > sai" of each entry file.
    std::vector<std::string> Entries(const CQVXEntInterface& ent) const {
        std::vector<std::string> out;
        for (const auto& e : ent.m_EntryFiles)
            out.push_back(std::to_string(e->m_bySourceType) + " " + std::to_string(e->m_nKind) + " " +
                          Short(e->m_strPath) +
                          (e->m_strSaiPath.empty() ? "" : " > " + Short(e->m_strSaiPath)));
        return out;
    }

    qvtest::TempRegistry registry;
    qvtest::TempDir product;
    qvtest::TempDir work;
    qvtest::TempDir temp;
    qvtest::ScopedEnv tmpdir{"TMPDIR", temp.str()};
    CQVXSysManage sys;
};

using Lines = std::vector<std::string>;

}  // namespace devlinktest
