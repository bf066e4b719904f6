// COBOL project files (.prj) of the project manager and the target list
// that a project converts to.
#pragma once

#include <string>
#include <vector>

namespace outside::qvprojapi {

struct ProjectSource {
    bool program = false;  // a program source; else another source (copy, definition)
    std::string path;      // full path
};

struct ProjectFile {
    bool saiOutput = false;
    std::string saiFolder;  // full path, empty when none is given
    std::vector<ProjectSource> sources;
};

// QVPRJ_OK, QVPRJ_ERR_FILE or QVPRJ_ERR_FORMAT.
int ReadProjectFile(const std::string& path, ProjectFile& project);

// The target list of kind 1: the kind, the project path, the SAI option
// ("yes" and the SAI folder, or "no"), then one source a line, "0" before a
// program source and "1" before another; CP932 with CR LF.
std::string ProjectTargetList(const std::string& projectPath, const ProjectFile& project);

}  // namespace outside::qvprojapi
