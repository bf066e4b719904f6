// qvdump printers of the GUI-COBOL form definition document and its elements.
#include "docdata/hvndocs/CQVXSpcDocHvnFormDef.h"
#include "docdata/hvndocs/CQVXSpcHvnDocData.h"
#include "tools/qvdump/DumpPrinter.h"

namespace {

using platform::archive::Object;
using qvdump::Printer;

// Prints the form definition document and the controls, menus, scripts and custom members it
// holds. QVDUMP_HVN registers a printer by class name and opens its body with the object as r. The
// values come from getters and the labels are written by hand, so a label need not match its
// getter. The document's lists are printed through the elements' own printers, while captions and
// parameters are read by index from their owner and printed in place.
#define QVDUMP_HVN(Class)                                                                              \
    void Print##Class(const Class& r, Printer& p);                                                     \
    const qvdump::Registration s_reg##Class(                                                           \
        #Class, [](const Object& ob, Printer& p) { Print##Class(static_cast<const Class&>(ob), p); }); \
    void Print##Class(const Class& r, Printer& p)

void Base(const CQVXDocData& o, Printer& p) {
    p.Text("DocFilename", o.GetDocFilename());
    p.Text("CurrFilename", o.GetCurrFilename());
    p.Text("TargetName", o.GetTargetName());
    p.Text("MainProgram", o.GetMainProgram());
    p.Number("DocumentNum", o.GetDocumentNum());
    p.Text("ExtInfo", o.GetExtInfo());
}

QVDUMP_HVN(CQVXSpcHvnDocData) {
    Base(r, p);
}

// Kept apart from the macro because this is the one class here that a document number leads to;
// CQVXSpcHvnDocData above has a printer only.
const qvdump::DocumentRegistration s_docFormDef({1010010}, "CQVXSpcDocHvnFormDef");
QVDUMP_HVN(CQVXSpcDocHvnFormDef) {
    Base(r, p);
    p.Text("moduleName", r.GetModuleName());
    p.Text("projectName", r.GetProjectName());
    p.Text("formName", r.GetFormName());
    p.Text("formCaption", r.GetFormCaption());
    p.Text("formPicture", r.GetFormPicture());
    p.List("commonScripts", r.GetCommonScripts());
    p.List("menus", r.GetMenus());
    p.List("controls", r.GetControls());
    // One getter serves three lists; its argument picks the kind, and the label must agree with
    // it: 4 for properties, 5 for methods, 6 for events.
    p.List("customProperties", r.GetCustoms(4));
    p.List("customMethods", r.GetCustoms(5));
    p.List("customEvents", r.GetCustoms(6));
}

QVDUMP_HVN(CQVXSpcDocHvnControl) {
    p.Number("tabNumber", r.GetControlTabNumber());
    p.Text("controlName", r.GetControlName());
    p.Number("controlType", r.GetControlType());
    p.Text("parentPath", r.GetControlParent());
    p.Strings("pictureNames", r.GetControlMFileNameList());
    p.Strings("events", r.GetControlEventList());
    p.Group("captions: " + std::to_string(r.GetControlCaptCount()), [&] {
        // The getters count captions from 1, but the dump numbers them from 0 as Printer::List
        // does. With two captions, i runs over 1 and 2 and the lines read "[0]" and "[1]".
        for (int i = 1; i <= r.GetControlCaptCount(); ++i) {
            p.Group("[" + std::to_string(i - 1) + "]", [&] {
                // Set before the call, so an empty text and 0 are printed if the getter leaves
                // them untouched.
                std::string caption;
                unsigned int type = 0;
                r.GetControlCaptInfo(i, &caption, &type);
                p.Text("caption", caption);
                p.Number("textType", type);
                p.Text("picture", r.GetControlPicture(i));
                p.Text("currency", r.GetControlCoin(i));
                p.Number("decimalPointFlag", r.GetControlPoint(i));
                p.Number("blankDelete", r.GetControlBlankDel(i));
                p.Number("dateType", r.GetControlDateType(i));
                p.Number("currentDate", r.GetControlCurrentDate(i));
                p.Text("progID", r.GetControlProgID(i));
                p.Text("description", r.GetControlDesc(i));
            });
        }
    });
}

// Prints a caption object on its own, with two fields. Captions shown under a control do not come
// through here, so a change to one printer does not reach the other.
QVDUMP_HVN(CQVXSpcDocHvnControlCapt) {
    std::string caption;
    unsigned int type = 0;
    r.GetControlCaptInfo(&caption, &type);
    p.Text("caption", caption);
    p.Number("textType", type);
}

QVDUMP_HVN(CQVXSpcDocHvnCustom) {
    p.Text("customName", r.GetCustomName());
    p.Number("varType", r.GetCustomVarType());
    p.Text("details", r.GetCustomDesc());
    p.Group("parameters: " + std::to_string(r.GetParmCount()), [&] {
        // Counts from 1 for GetParmInfo and prints from 0, as for the captions of a control.
        for (int i = 1; i <= r.GetParmCount(); ++i) {
            std::string name;
            long vt = 0;
            int dir = 0;
            r.GetParmInfo(i, &name, &vt, &dir);
            p.Group("[" + std::to_string(i - 1) + "]", [&] {
                p.Text("paramName", name);
                p.Number("varType", vt);
                p.Number("paramType", dir);
            });
        }
    });
}

// Uses the same three labels as the parameters under a custom member, which are printed there
// without calling this printer; keep the two alike.
QVDUMP_HVN(CQVXSpcDocHvnCustomParm) {
    std::string name;
    long vt = 0;
    int dir = 0;
    r.GetParmInfo(&name, &vt, &dir);
    p.Text("paramName", name);
    p.Number("varType", vt);
    p.Number("paramType", dir);
}

QVDUMP_HVN(CQVXSpcDocHvnComScript) {
    p.Text("scriptName", r.GetCommonScriptName());
    p.Number("isNew", r.GetCommonScriptNew());
    p.Number("pbFlag", r.GetCommonScriptPB());
}

QVDUMP_HVN(CQVXSpcDocHvnMenu) {
    // The indent is shown as a number only: all menus stand at one depth in the dump, in list
    // order.
    p.Number("indent", r.GetMenuIndent());
    p.Text("menuName", r.GetMenuName());
    p.Text("menuCaption", r.GetMenuCaption());
    p.Number("popup", r.GetMenuPopup());
    p.Strings("events", r.GetMenuEventList());
}

}  // namespace
