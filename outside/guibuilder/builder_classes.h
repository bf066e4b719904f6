// The builder's class identifiers and what each control class offers.
#pragma once

#include <string_view>

#include "platform/com/com.h"

namespace guibuilder {

extern const platform::com::CLSID CLSID_HvnProject;
extern const platform::com::CLSID CLSID_HvnModule;
extern const platform::com::CLSID CLSID_HvnForm;
extern const platform::com::CLSID CLSID_HvnMenu;

enum ClassFlags : unsigned {
    kControl = 0x1,     // one of the builder's control classes
    kTabNumber = 0x2,   // answers the tab number
    kCaption = 0x4,     // answers the stock caption
    kValue = 0x8,       // answers its value object
    kItems = 0x10,      // holds items (table, list view, toolbar)
    kPages = 0x20,      // tab control
    kCustom = 0x40,     // custom member
    kParams = 0x80,     // custom member with parameters
    kExcluded = 0x100,  // object never read as a control
};

struct BuilderClass {
    std::string_view name;  // as written in the project file
    platform::com::CLSID clsid;
    unsigned flags;
};

// The class of that name, or null.
const BuilderClass* FindClass(std::string_view name);
// The class of that id, or null.
const BuilderClass* FindClass(const platform::com::CLSID& clsid);

}  // namespace guibuilder
