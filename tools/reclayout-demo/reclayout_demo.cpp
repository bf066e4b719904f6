// Draws the record layout of a small textual record description into EMF
// pages and, on request, their JPEG images; for trying the drawing by eye.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/common/QVXPathFunc.h"
#include "platform/fs/files.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/text/console.h"
#include "platform/text/sjis.h"
#include "qvimgconv.h"
#include "qvjpegconv.h"
#include "reclayout/CQVXRecLayoutControl.h"

namespace {

// Reads a text description of a record, has CQVXRecLayoutControl draw it as metafile pages, and
// prints the path of each file made. ReadDescription turns each line into a tagQVXDATAITEM,
// working out nesting and groups from the level numbers; main sets the options, feeds the items to
// the engine in file order, draws, and with --jpeg converts each page by way of a temporary
// bitmap. Names are held as CP932 inside and converted where they are read or shown. The exit code
// is 2 for a bad command line and 1 for a failure in the work itself.
void Usage() {
    std::fprintf(stderr,
                 "usage: reclayout-demo [-o folder] [--jpeg] [--jpn] [--step n] [--page n] [--font n]\n"
                 "                      [--double n] [--omit] [--product folder] description.txt\n"
                 "Each line of the description (UTF-8): level name japanese-name picture usage occurs\n"
                 "redefines offset length, blank-separated, '-' for an empty field; a bit item has\n"
                 "PICTURE 1 and the offset byte.bit; '#' starts a comment line.\n");
}

// A word not in the table, the '-' of an empty field included, gives 0. The match is exact, so
// usages must be in capitals.
int UsageCode(const std::string& word) {
    static const std::map<std::string, int> codes = {
        {"BINARY", 1},         {"COMP", 2},          {"COMP-1", 3},       {"COMP-2", 4},
        {"COMP-3", 5},         {"COMP-4", 6},        {"DISPLAY", 7},      {"INDEX", 8},
        {"PACKED-DECIMAL", 9}, {"BIT", 10},          {"POINTER", 11},     {"COMP-5", 15},
        {"BINARY-CHAR", 19},   {"BINARY-SHORT", 20}, {"BINARY-LONG", 21}, {"BINARY-DOUBLE", 22},
    };
    auto it = codes.find(word);
    return it == codes.end() ? 0 : it->second;
}

std::string Shown(const std::string& path) {
    return platform::text::Console(path);
}

// Fields are split at blanks, so an empty one cannot be written as nothing; '-' stands for it.
std::string Field(const std::string& s) {
    return s == "-" ? std::string() : platform::text::FromUtf8(s);
}

// Prints its own message before returning false, so the caller only has to stop. Items read before
// a bad line stay in the vector.
bool ReadDescription(const std::string& path, std::vector<tagQVXDATAITEM>* items) {
    std::string why;
    if (!platform::fs::CheckInputFile(path, platform::fs::kDefaultInputLimit, &why)) {
        std::fprintf(stderr, "reclayout-demo: %s: cannot read: %s\n", Shown(path).c_str(), why.c_str());
        return false;
    }
    std::ifstream in(platform::fs::NativePath(path));
    if (!in) {
        std::fprintf(stderr, "reclayout-demo: cannot read %s\n", Shown(path).c_str());
        return false;
    }
    std::string line;
    int lineNo = 0;
    // An item closes each open group whose number is not lower than its own, and its depth is the
    // count of those left. Level numbers 1, 5, 10, 5 give the depths 0, 1, 2, 1.
    std::vector<uint16_t> levels;  // level numbers of the open groups
    while (std::getline(in, line)) {
        ++lineNo;
        // Lets files with CR LF line ends through.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> f;
        for (std::string w; words >> w;) f.push_back(w);
        if (f.empty() || f[0][0] == '#') continue;
        // Names and pictures therefore cannot contain blanks, and no field can be left out.
        if (f.size() != 9) {
            std::fprintf(stderr, "reclayout-demo: line %d: 9 fields expected\n", lineNo);
            return false;
        }
        tagQVXDATAITEM d;
        d.LevelNum = static_cast<uint16_t>(std::atoi(f[0].c_str()));
        while (!levels.empty() && levels.back() >= d.LevelNum) levels.pop_back();
        d.Level = static_cast<uint16_t>(levels.size());
        levels.push_back(d.LevelNum);
        d.DataName = Field(f[1]);
        d.DataNameJpn = Field(f[2]);
        d.Picture = Field(f[3]);
        d.Usage = UsageCode(f[4]);
        d.Occurs = static_cast<uint32_t>(std::atoi(f[5].c_str()));
        d.RedefineData = Field(f[6]);
        if (!d.RedefineData.empty()) d.ClauseStrings.push_back("REDEFINES " + d.RedefineData);
        size_t dot = f[7].find('.');
        // "12.3" is byte 12, bit 3. Without a dot the whole field is the byte, and OffsetBit is
        // not touched.
        d.OffsetByte = std::atoi(f[7].substr(0, dot).c_str());
        if (dot != std::string::npos) d.OffsetBit = std::atoi(f[7].substr(dot + 1).c_str());
        d.Length = static_cast<uint32_t>(std::atoi(f[8].c_str()));
        // The picture alone decides this, whatever the usage says; groups are marked in the pass
        // below.
        d.DataType =
            d.Picture == "1" ? static_cast<decltype(d.DataType)>(QVX_DATATYPE_BIT) : decltype(d.DataType){1};
        items->push_back(d);
    }
    // An item followed by a deeper one is a group.
    for (size_t i = 0; i + 1 < items->size(); ++i) {
        if ((*items)[i + 1].Level > (*items)[i].Level) (*items)[i].DataType = QVX_DATATYPE_GROUP;
    }
    if (!items->empty() && items->size() == 1) (*items)[0].DataType = 1;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Must run before the arguments are looked at: the rest of main takes paths in the form this
    // leaves them in.
    platform::fs::ArgumentsToSystem(argc, argv);
    tagQVXRECLAYOUTOPTION opt;
    opt.StepLen = 16;
    opt.PageStep = 4;
    opt.ImageFontName = platform::text::FromUtf8("ＭＳ ゴシック");
    opt.ImageFontSize = 9;
    opt.MinFontSize = 6;
    opt.NotesAreaAWidth = 15;
    opt.MetaFileKind = QVX_META_DRE;
    opt.MetaFileFolder = std::string(".");
    bool jpeg = false;
    std::string input;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after an option and moves i past it, so the loop does not see it
        // again. At the end of the list it gives an empty string, which atoi turns into 0.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "-o") {
            opt.MetaFileFolder = next();
        } else if (a == "--jpeg") {
            jpeg = true;
        } else if (a == "--jpn") {
            opt.JapaneseName = 1;
        } else if (a == "--step") {
            opt.StepLen = static_cast<uint16_t>(std::atoi(next().c_str()));
        } else if (a == "--page") {
            opt.PageStep = static_cast<uint16_t>(std::atoi(next().c_str()));
        } else if (a == "--font") {
            opt.ImageFontSize = std::atoi(next().c_str());
        } else if (a == "--double") {
            opt.DoubleLayoutType[0] = opt.DoubleLayoutType[1] =
                static_cast<uint8_t>(std::atoi(next().c_str()));
        } else if (a == "--omit") {
            opt.OmitSameStep = opt.OmitSameStepOccurs = 1;
        } else if (a == "--product") {
            opt.ProductFolder = next();
        } else if (!a.empty() && a[0] != '-' && input.empty()) {
            input = a;
        } else {
            Usage();
            return 2;
        }
    }
    if (input.empty()) {
        Usage();
        return 2;
    }
    std::vector<tagQVXDATAITEM> items;
    if (!ReadDescription(input, &items)) return 1;
    CQVXRecLayoutControl engine;
    // The options go in before the first item, and all items before the drawing.
    engine.SetLayoutOptionStruct(&opt);
    for (const tagQVXDATAITEM& d : items) {
        if (engine.CreateLayoutItemData(&d) != QVX_RECDRAW_OK) return 1;
    }
    int rc = engine.CreateRecordLayout();
    // Having nothing to draw is not an error: the loop below then goes by whatever pages the
    // engine lists.
    if (rc != QVX_RECDRAW_OK && rc != QVX_RECDRAW_NOTHING) {
        std::fprintf(stderr, "reclayout-demo: drawing failed with %d\n", rc);
        return 1;
    }
    for (const std::string& page : engine.m_MetafileNames) {
        // With --jpeg, stdout has each page's path followed by that of its image; without it, the
        // pages alone.
        std::printf("%s\n", Shown(page).c_str());
        if (!jpeg) continue;
        std::string bmp, jpg;
        ReplaceExtension(page, ".bmp", bmp);
        ReplaceExtension(page, ".jpg", jpg);
        int32_t params[7] = {1200, 1200, 2, 96, 2, 1, 5};
        int32_t detail = 0;
        // The second conversion reads the bitmap the first one writes, so it is tried only when
        // that succeeded.
        if (!QvImgConvEmfToBitmap(page.c_str(), bmp.c_str(), params, &detail) ||
            !QvJpegConvBitmapToJpeg(bmp.c_str(), jpg.c_str())) {
            std::fprintf(stderr, "reclayout-demo: %s: conversion failed (%d)\n", Shown(page).c_str(), detail);
            // The bitmap is only a step on the way, so it is removed on failure as well as after
            // success.
            platform::fs::RemoveFile(bmp);
            return 1;
        }
        platform::fs::RemoveFile(bmp);
        std::printf("%s\n", Shown(jpg).c_str());
    }
    return 0;
}
