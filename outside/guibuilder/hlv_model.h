// The project a builder server holds: what its project file said, as a tree
// of modules, forms and the objects on them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/com/com.h"
#include "platform/com/ole_variant.h"

namespace guibuilder {

using Props = std::map<platform::com::DISPID, platform::com::COleVariant>;

struct HlvItem {
    std::string name;     // menu items
    std::string caption;  // CP932
    Props value;          // control items: the value object's properties
    std::vector<HlvItem> children;
};

struct HlvParam {
    std::string name;
    int32_t varType = 0;
    int16_t paramType = 0;
};

struct HlvRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
};

struct HlvObject {
    enum class Kind { Control, Foreign, Other, Menu, Custom };
    Kind kind = Kind::Control;
    platform::com::CLSID clsid{};
    std::string className;  // builder class ("TextBox", "Custom5", "ExcludedA"); empty for a class id
    std::string progId;     // foreign controls
    std::string typeName;
    std::string name;
    HlvRect rect;
    Props props;
    bool hasValue = false;  // a VALUE block was given
    Props value;
    std::vector<HlvItem> items;  // control items or menu items
    std::string header;          // column 0 of a table
    std::vector<std::string> pages;
    mutable int32_t currentPage = 1;  // the server's selection, changed by the page put
    uint32_t misc = 0x20180;
    std::vector<HlvParam> params;
    std::vector<HlvObject> children;
};

struct HlvForm {
    std::string name;
    int32_t width = 0, height = 0;
    Props props;
    Props font;
    bool hasMenuBars = false;
    std::vector<std::string> menuBars;
    std::vector<HlvObject> objects;
};

struct HlvModule {
    std::string name;
    Props props;
    std::vector<HlvForm> forms;
};

struct HlvProject {
    Props props;
    std::vector<HlvModule> modules;
};

}  // namespace guibuilder
