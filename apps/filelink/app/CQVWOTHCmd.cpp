// Command-line parsing of the document work program: each flag sets the run
// mode and the run kind in the application object; the line is understood
// when it holds a known flag and no unknown one.
#include "apps/filelink/app/CQVWOTHCmd.h"

#include <sys/stat.h>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace {

// Turns the argument list into fields of the application object that GetApp returns; the parser
// keeps no state of its own. ParseCommandLine walks the arguments in order, SplitArgument parts
// flags from plain parameters, and ParseParam looks each flag up with ClassifyFlag and stores its
// effect. The application object must exist before the parser does, and order counts, since a
// plain parameter is stored by what earlier flags have set.
bool StartsNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           platform::text::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

CQVWOTHCmd::CQVWOTHCmd() {
    // A line without flags keeps this -1, since plain parameters leave the exit code alone.
    if (CQVFILELINKApp* app = CQVFILELINKApp::GetApp()) app->m_nExitCode = -1;
}

CQVWOTHCmd::~CQVWOTHCmd() = default;

CQVWOTHCmd::Flag CQVWOTHCmd::ClassifyFlag(std::string_view flag) {
    static const std::pair<const char*, Flag> kOrder[] = {
        {"S", flagS},     {"Bp", flagBp},   {"QBp", flagQBp}, {"MDp", flagMDp}, {"MDc", flagMDc},
        {"MOs", flagMOs}, {"MOl", flagMOl}, {"MOe", flagMOe}, {"Dp", flagDp},   {"Dc", flagDc},
        {"Os", flagOs},   {"Ol", flagOl},   {"Oe", flagOe},
    };
    // Text after the prefix is ignored: "OsAndMore" gives flagOs. A new prefix that begins another
    // one must stand after it, or it hides the longer one.
    for (const auto& [prefix, kind] : kOrder)
        if (StartsNoCase(flag, prefix)) return kind;
    return flagUnknown;
}

bool CQVWOTHCmd::HoldsUnknownFlag(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        std::string flag;
        // A bare "-" counts as unknown: its empty text matches no prefix.
        if (SplitArgument(arg, flag) && ClassifyFlag(flag) == flagUnknown) return true;
    }
    return false;
}

bool CQVWOTHCmd::SplitArgument(const std::string& arg, std::string& flag) {
    if (arg.empty() || (arg[0] != '-' && arg[0] != '/')) return false;
    if (arg[0] == '/') {
        struct stat st;
        if (arg.find('/', 1) != std::string::npos || ::stat(platform::fs::NativePath(arg).c_str(), &st) == 0)
            return false;
    }
    flag = arg.substr(1);
    return true;
}

void CQVWOTHCmd::ParseCommandLine(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag;
        const bool isFlag = SplitArgument(args[i], flag);
        // SplitArgument leaves flag empty for a plain parameter, so the argument itself is passed
        // on.
        ParseParam(isFlag ? flag.c_str() : args[i].c_str(), isFlag ? 1 : 0, i + 1 == args.size() ? 1 : 0);
    }
}

void CQVWOTHCmd::ParseParam(const char* param, int isFlag, int /*isLast*/) {
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    if (!app || !param) return;
    if (!isFlag) {
        // A later plain parameter replaces an earlier one.
        if (app->m_bBatch == 1)
            app->m_strOptionFile = param;
        else
            app->m_strTargetListFile = param;
        return;
    }
    const Flag kind = ClassifyFlag(param);
    if (kind == flagUnknown) {
        app->m_nExitCode = -1;
        app->m_bUnknownFlag = 1;
        return;
    }
    // A known flag after an unknown one does not make the line right.
    app->m_nExitCode = app->m_bUnknownFlag ? -1 : 1;
    switch (kind) {
        // Changes no mode, yet counts as a known flag, so the exit code above becomes 1.
        case flagS: break;
        case flagBp:
        case flagQBp:
            app->m_nRunMode = CQVFILELINKApp::runBatch;
            app->m_bBatch = 1;
            if (kind == flagQBp) app->m_bQuiet = 1;
            break;
        case flagMDp:
        case flagDp: app->m_nRunMode = CQVFILELINKApp::runProgramDb; break;
        case flagMDc:
        case flagDc: app->m_nRunMode = CQVFILELINKApp::runCopyDb; break;
        case flagMOs:
        case flagOs: app->m_nRunMode = CQVFILELINKApp::runDesign; break;
        case flagMOl:
        case flagOl: app->m_nRunMode = CQVFILELINKApp::runList; break;
        case flagMOe:
        case flagOe: app->m_nRunMode = CQVFILELINKApp::runExamine; break;
        default: break;
    }
    // Relies on the enum order: the flags from flagMDp to flagMOe must stay adjacent, with flagDp
    // to flagOe outside them.
    if (kind >= flagMDp && kind <= flagMOe) app->m_bFromMain = 1;
}
