// The command line of the document work program: flags written with "-" or
// "/" in front (matched without case by prefix) and plain parameters (the
// target list file, or the option file of a batch run).
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CQVWOTHCmd {
public:
    // What a flag is: the first prefix that matches, in this order.
    enum Flag {
        flagUnknown,
        flagS,
        flagBp,
        flagQBp,
        flagMDp,
        flagMDc,
        flagMOs,
        flagMOl,
        flagMOe,
        flagDp,
        flagDc,
        flagOs,
        flagOl,
        flagOe,
    };

    // Sets the application's exit code to -1 (no flag yet).
    CQVWOTHCmd();
    virtual ~CQVWOTHCmd();

    // Every parameter in order, as the framework hands them over: the flag
    // character removed from a flag, and the last one marked.
    void ParseCommandLine(const std::vector<std::string>& args);
    // One parameter; param is the flag without its "-" or "/".
    virtual void ParseParam(const char* param, int isFlag, int isLast);

    static Flag ClassifyFlag(std::string_view flag);
    // True when the argument is a flag; flag gets its text without "-" or
    // "/". A "/" argument is a path, not a flag, when it holds a further "/"
    // or names an existing file or folder: here paths begin with "/" too.
    static bool SplitArgument(const std::string& arg, std::string& flag);
    // True when an argument is a flag that none of the prefixes matches.
    static bool HoldsUnknownFlag(const std::vector<std::string>& args);
};
