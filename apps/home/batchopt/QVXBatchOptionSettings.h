// What the batch option file dialog last took, kept by the application for
// the program's run (never stored): the dialog starts from these values and
// the option file writer composes the file from them.
#pragma once

#include <string>
#include <vector>

struct QVXBatchOptionSettings {
    std::string SaiFolder;
    std::string SubfolderSearch = "OFF";  // "ON" or "OFF"
    std::string OptionFilePath;
    std::string TargetRange = "ALL";  // "ALL" or "NEW"
    std::string SplitUnit;            // decimal, 1 to 1000
    std::string UpdateTimeFolder;
    std::string ResultFolder;  // empty when no result file is wanted
    int ResultFileWanted = 0;
    std::string DesignOutputMethod = "2";  // "1" delivery format
    std::string DesignOutputFormat = "1";  // "2" delivery format in HTML
    std::string SystemId;
    std::string ComModuleSet = "OFF";
    std::string ComModuleFolder;
    std::string ComModuleWildCard;
    std::string ComModuleExtract;  // "1" or "2"
    std::string ComAreaSet = "OFF";
    std::string ComAreaFolder;
    std::string ComAreaWildCard;
    // "category:group:document", in the order of the document tree.
    std::vector<std::string> DocumentKeys;
};
