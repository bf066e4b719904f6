// hlvdump [--images FOLDER] [--work FOLDER] PROJECT.hlv
// Reads a GUI-COBOL project through the builder's server and prints its
// definition tree in UTF-8: modules and forms by name, every attribute,
// controls with their captions, menus in menu order, custom members, events
// and common scripts with their byte positions in the procedure files.
// With --images the form and tab-page pictures are written to that folder
// and named by file name.
#include <cstdio>
#include <cstring>
#include <string>

#include "guiproj/CQVXHvnCommonFunc.h"
#include "guiproj/CQVXHvnCommonScriptDef.h"
#include "guiproj/CQVXHvnControlDef.h"
#include "guiproj/CQVXHvnCustomDef.h"
#include "guiproj/CQVXHvnFormDef.h"
#include "guiproj/CQVXHvnHLVDef.h"
#include "guiproj/CQVXHvnMenuDef.h"
#include "guiproj/CQVXHvnModuleDef.h"
#include "platform/fs/files.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"

namespace {

using platform::text::Format;

// The project's texts come in code page 932; every text printed from the tree passes through here
// or through Q.
std::string U(const std::string& cp932) {
    return platform::text::ToUtf8(cp932);
}

// Quotes make empty texts and blanks at the ends visible. A quote inside the text is printed as it
// is, so the output is for reading and comparing, not for parsing back.
std::string Q(const std::string& cp932) {
    return "\"" + U(cp932) + "\"";
}

// Start and end of a procedure, so 120 and 245 print as 120-245.
std::string Positions(long start, long end) {
    return Format("%ld-%ld", start, end);
}

// The width given to the empty string makes the indent: depth 2 gives four blanks, depth 0 none.
// The text is an argument and not the format, so a percent sign in a caption prints unchanged.
void Line(int depth, const std::string& text) {
    std::printf("%*s%s\n", depth * 2, "", text.c_str());
}

// Takes the event base class, so forms, controls and menus share it.
void Events(int depth, const CQVXHvnEventCommon& owner) {
    for (const CQVXHvnEventDef* e : owner.GetEventList())
        Line(depth, "event " + U(e->GetEvent()) + " " + U(e->GetHalName()) + " (" + U(e->GetTypeString()) +
                        " " + U(e->GetControl()) + ") " +
                        Positions(e->GetListStartPos(), e->GetListEndPos()));
}

void Caption(int depth, const CQVXHvnControlCaptionDef& c) {
    std::string text = "caption " + Q(c.GetCaption());
    // GetCoin gives a single character, with zero for none. It is made into a string so that it
    // can go through the same conversion and quoting as the other texts.
    text += Format(" text type %d picture ", c.GetTextType()) + Q(c.GetPicture()) + " coin " +
            (c.GetCoin() ? Q(std::string(1, c.GetCoin())) : std::string("none")) +
            Format(" point %d blank removal %d date type %d current date %d", c.GetPoint(), c.GetBlankDel(),
                   c.GetDateType(), c.GetCurrentDate());
    Line(depth, text);
    if (c.GetCustomFlg()) Line(depth + 1, "ActiveX " + Q(c.GetProgID()) + " note " + Q(c.GetNote()));
}

// Prints a control with its pictures, captions and events, then calls itself for the controls
// inside it. The indent follows this nesting, while the printed depth is the number stored in the
// definition.
void Control(int depth, const CQVXHvnControlDef& control) {
    Line(depth, "control " + U(control.GetControlName()) +
                    Format(" tab %d depth %u", control.GetTabNumber(), control.GetIndentNum()));
    // The list pointer may be null. Only the file name is printed, so the output does not depend
    // on the image folder.
    if (const std::list<std::string>* pictures = control.GetHvnEMFList())
        for (const std::string& p : *pictures) Line(depth + 1, "picture " + U(platform::fs::FileName(p)));
    for (const CQVXHvnControlCaptionDef* c : control.GetCaptionList()) Caption(depth + 1, *c);
    Events(depth + 1, control);
    // Entries that are not controls are passed over.
    for (const CQVXHvnCommon* child : QVXHvnEntries(control.m_HvnListCommon))
        if (auto* c = dynamic_cast<const CQVXHvnControlDef*>(child)) Control(depth + 1, *c);
}

// Works like Control, with submenus as the nested items. Level and depth are stored numbers; the
// indent comes from the recursion.
void Menu(int depth, const CQVXHvnMenuDef& menu) {
    Line(depth, "menu " + U(menu.GetMenuName()) + " " + Q(menu.GetCaption()) +
                    Format(" level %u depth %u", menu.GetMenuIndentNum(), menu.GetIndentNum()));
    Events(depth + 1, menu);
    // The filing list walks a level's items in menu order.
    for (const CQVXHvnCommon* item : menu.m_HvnListCommon.m_lstHvnCommon)
        if (auto* m = dynamic_cast<const CQVXHvnMenuDef*>(item)) Menu(depth + 1, *m);
}

// The list argument is the index under which Form found the member, so one from list 4 prints as
// custom4.
void Custom(int depth, int list, const CQVXHvnCustomDef& custom) {
    std::string text = Format("custom%d ", list) + U(custom.GetCustomName()) + " " + Q(custom.GetDetails()) +
                       Format(" type %ld", custom.GetVarType());
    // Without a script name there is no procedure to locate, so the positions are left out as
    // well.
    if (!custom.GetHalName().empty())
        text += " script " + U(custom.GetHalName()) + " " +
                Positions(custom.GetlListStartPos(), custom.GetlListEndPos());
    Line(depth, text);
    for (const CQVXHvnCustomParamDef* p : custom.GetParamList())
        Line(depth + 1, "param " + U(p->GetParamName()) +
                            Format(" type %ld kind %d", p->GetVarType(), p->GetParamType()));
}

// Prints the form's own attributes first, then its events, then its lists. A change of order or
// wording here changes the golden file of the test.
void Form(int depth, const CQVXHvnFormDef& form) {
    Line(depth, "form " + U(form.GetFormName()) + Format(" depth %u", form.GetIndentNum()));
    // From here on the lines sit one level below the form's name, and the entries of the lists two
    // levels below.
    ++depth;
    Line(depth, "caption " + Q(form.GetCaption()) + Format(" start form %d", form.GetStartForm()));
    // Left out when the form has no picture name. The test relies on this: a run without --images
    // must print no .emf name.
    if (!form.GetFormEMFName().empty())
        Line(depth, "picture " + U(platform::fs::FileName(form.GetFormEMFName())));
    const CQVXHvnStyleDef& s = form.m_HvnStyleDef;
    Line(depth, Format("style border %d appearance %d title bar %d min %d max %d control box %d menu bar ",
                       s.GetBorderStyle(), s.GetAppearance(), s.GetTitleBar(), s.GetMinButton(),
                       s.GetMaxButton(), s.GetControlBox()) +
                    Q(s.GetMenuBarName()));
    Line(depth, Format("status bar %d ", form.m_HvnStatusBarDef.GetStatusBar()) +
                    Q(form.m_HvnStatusBarDef.GetStatusText()));
    const CQVXHvnColorDef& c = form.m_HvnColorDef;
    // The number in brackets is the highlight setting, printed apart from the highlight colour.
    Line(depth, Format("colour back 0x%08lX fore 0x%08lX highlight 0x%08lX (%d)", c.GetBackColor(),
                       c.GetForeColor(), c.GetHighlightColor(), c.GetHighlight()));
    const CQVXHvnFontDef& f = form.m_HvnFontDef;
    // The size is held as text, so it is converted like the name and not formatted as a number.
    Line(depth, "font " + Q(f.GetName()) + " size " + U(f.GetSize()) +
                    Format(" charset %d bold %d italic %d underline %d strike-through %d", f.GetCharSet(),
                           f.GetBold(), f.GetItalic(), f.GetUnderline(), f.GetStrikeThrough()));
    const CQVXHvnOLEDef& o = form.m_HvnOLEDef;
    Line(depth,
         "ole " + Q(o.GetProgID()) +
             Format(" version %d.%d type %d ", o.GetMajorVersion(), o.GetMinorVersion(), o.GetObjectType()) +
             Q(o.GetDescription()));
    Events(depth, form);
    // The position in this table is the index given to GetHvnListCommon, so the headings must stay
    // in that order. Index 3 is also tested below for the menus.
    static const char* const lists[7] = {"common scripts",   "section programs", "controls",        "menus",
                                         "custom members 4", "custom members 5", "custom members 6"};
    for (int i = 0; i < 7; ++i) {
        const CQVXHvnListCommon* list = form.GetHvnListCommon(i);
        // A null list gets no heading; a list that is there but empty still prints one.
        if (!list) continue;
        Line(depth, lists[i]);
        // The type of the entry, not the index of the list, chooses the printer. Menu items have
        // no branch here and are printed by the walk below.
        for (const CQVXHvnCommon* entry : QVXHvnEntries(*list)) {
            if (auto* script = dynamic_cast<const CQVXHvnCommonScriptDef*>(entry))
                Line(depth + 1, "script " + U(script->GetCommonScriptName()) +
                                    Format(" flag %d ", script->GetPBFlg()) +
                                    Positions(script->GetListStartPos(), script->GetListEndPos()));
            else if (auto* control = dynamic_cast<const CQVXHvnControlDef*>(entry))
                Control(depth + 1, *control);
            else if (auto* custom = dynamic_cast<const CQVXHvnCustomDef*>(entry))
                Custom(depth + 1, i, *custom);
        }
        if (i == 3)
            for (const CQVXHvnCommon* item : list->m_lstHvnCommon)
                if (auto* m = dynamic_cast<const CQVXHvnMenuDef*>(item)) Menu(depth + 1, *m);
    }
}

// Walks project, modules and forms. The project is named by its file name alone, so the dump is
// the same wherever the project lies.
void Project(const CQVXHvnHLVDef& project) {
    Line(0, "project " + U(platform::fs::FileName(project.GetHLVName())));
    Line(1, "title " + Q(project.GetTitle()));
    Line(1, "subject " + Q(project.GetSubject()));
    Line(1, "author " + Q(project.GetAuthor()));
    Line(1, "company " + Q(project.GetCompanyName()));
    Line(1, Format("build mode %d", project.GetBuildMode()));
    for (const CQVXHvnCommon* m : QVXHvnEntries(project.m_HvnListCommon)) {
        auto* module = dynamic_cast<const CQVXHvnModuleDef*>(m);
        // Entries of other types at the project level are skipped.
        if (!module) continue;
        Line(1, "module " + U(module->GetModName()) +
                    Format(" type %d version %d.%d ", module->GetType(), module->GetMajorVersion(),
                           module->GetMinorVersion()) +
                    Q(module->GetDescription()));
        for (const CQVXHvnCommon* f : QVXHvnEntries(module->m_HvnListCommon))
            if (auto* form = dynamic_cast<const CQVXHvnFormDef*>(f)) Form(2, *form);
    }
}

// 2 stands for a wrong command line, 1 for a project that could not be dumped.
int Usage() {
    std::fprintf(stderr, "usage: hlvdump [--images FOLDER] [--work FOLDER] PROJECT.hlv\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    std::string images, work, project;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option without a value fails both tests and ends in the usage text, as does a second
        // project name. The value itself is taken unchecked, even when it begins with a dash.
        if ((arg == "--images" || arg == "--work") && i + 1 < argc) {
            (arg == "--images" ? images : work) = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && project.empty()) {
            project = arg;
        } else {
            return Usage();
        }
    }
    if (project.empty()) return Usage();
    // A missing project is the server's own failure; a FIFO, a device or a
    // folder is never opened.
    if (std::string why; platform::fs::Exists(project) &&
                         !platform::fs::CheckInputFile(project, platform::fs::kDefaultInputLimit, &why)) {
        std::fprintf(stderr, "hlvdump: %s: cannot read: %s\n", project.c_str(), why.c_str());
        return 1;
    }
    // Stays empty when --work is given, so only a folder made by this run is removed at the end;
    // the caller's folder is left in place.
    std::string ownWork;
    if (work.empty()) {
        ownWork = platform::fs::CreateTempFolder(platform::fs::TempFolder(), "hlvdump");
        if (ownWork.empty()) {
            std::fprintf(stderr, "hlvdump: no work folder\n");
            return 1;
        }
        work = ownWork;
    }
    int rc = 0;
    {
        // Lives in a block of its own so that it is destroyed before its work folder is removed.
        CQVXHvnCommonFunc run;
        // A constructor cannot return a failure, so the outcome of the OLE start is read from this
        // member.
        if (!run.m_bOLEInit) {
            std::fprintf(stderr, "hlvdump: OLE cannot be initialised\n");
            rc = 1;
        } else {
            // The paths, the picture flag and the project name are all set before HvnExtractStart.
            // Pictures are switched on only when there is a folder for them.
            run.SetWorkPath(work.c_str());
            run.SetImagePath(images.c_str());
            run.SetEMFflg(images.empty() ? 0 : 1);
            run.SetHLVName(project.c_str());
            run.SetUserHLVName(project.c_str());
            // HvnExtractEnd is called only after a successful start, whether or not the tree can
            // then be read.
            if (!run.HvnExtractStart()) {
                std::fprintf(stderr, "hlvdump: %s cannot be opened by the builder's server\n",
                             project.c_str());
                rc = 1;
            } else {
                auto* tree = new CQVXHvnHLVDef;
                // Printing starts once the whole tree has been read, so a failed read leaves no
                // partial tree on standard output.
                if (tree->ExtractHvnHLV(&run)) {
                    Project(*tree);
                } else {
                    std::fprintf(stderr, "hlvdump: %s cannot be read\n", project.c_str());
                    rc = 1;
                }
                // The tree is deleted before the extraction it was read through is ended.
                delete tree;
                run.HvnExtractEnd();
            }
        }
    }
    // The failures inside the block set rc instead of returning, so that they too reach this
    // clean-up.
    if (!ownWork.empty()) platform::fs::RemoveFolder(ownWork);
    return rc;
}
