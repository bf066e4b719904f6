// Reading of project files and writing of their target lists.
#include "project_file.h"

#include "qvprojapi.h"
#include "text_file.h"

namespace outside::qvprojapi {

// Fills the project from the key lines that ReadTextFile hands over. Keys may come in any order,
// and a repeated SaiOutput or SaiFolder replaces the earlier one. On an error the project may hold
// the lines read so far, so use it only after QVPRJ_OK.
int ReadProjectFile(const std::string& path, ProjectFile& project) {
    project = ProjectFile{};
    std::vector<TextLine> lines;
    switch (ReadTextFile(path, "QVPROJECT", lines)) {
        case TextStatus::ok: break;
        case TextStatus::open: return QVPRJ_ERR_FILE;
        case TextStatus::format: return QVPRJ_ERR_FORMAT;
    }
    for (const TextLine& line : lines) {
        if (line.section) return QVPRJ_ERR_FORMAT;
        if (SameName(line.key, "SaiOutput")) {
            if (SameName(line.value, "yes"))
                project.saiOutput = true;
            else if (SameName(line.value, "no"))
                project.saiOutput = false;
            else
                return QVPRJ_ERR_FORMAT;
        } else if (SameName(line.key, "SaiFolder")) {
            if (line.value.empty()) return QVPRJ_ERR_FORMAT;
            project.saiFolder = ResolveAgainst(path, line.value);
        } else if (SameName(line.key, "Program") || SameName(line.key, "Source")) {
            if (line.value.empty()) return QVPRJ_ERR_FORMAT;
            // Relative paths count from the project file's folder, not the current one. File order
            // is kept and carries into the target list.
            project.sources.push_back({SameName(line.key, "Program"), ResolveAgainst(path, line.value)});
        } else {
            return QVPRJ_ERR_FORMAT;
        }
    }
    return QVPRJ_OK;
}

std::string ProjectTargetList(const std::string& projectPath, const ProjectFile& project) {
    std::string list = "1\r\n" + projectPath + "\r\n";
    // The folder follows "yes" with no separator, as in "yes/w/sai"; with "no" a given SaiFolder
    // is left out.
    list += project.saiOutput ? "yes" + project.saiFolder : std::string("no");
    list += "\r\n";
    for (const ProjectSource& s : project.sources) list += (s.program ? "0" : "1") + s.path + "\r\n";
    return list;
}

}  // namespace outside::qvprojapi
