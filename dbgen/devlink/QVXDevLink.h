// Codes and text helpers of the development-manager interface: source types,
// kind masks, run modes, extension matching and catalogue text formatting.
#pragma once

#include <string>

// Source types of display sources and entry files.
enum : unsigned char {
    QVX_SRC_OTHER = 0,    // copy library, file, screen or form definition
    QVX_SRC_PROGRAM = 1,  // program, class or method
    QVX_SRC_SAI = 2,
    QVX_SRC_FOLDER = 3,
    QVX_SRC_PROJECT = 4,  // COBOL project file (.prj)
    QVX_SRC_TEAM = 5,     // team development environment (a name)
    QVX_SRC_HLV = 6,      // GUI-COBOL project file (.hlv)
};

// Kind mask bits of an entry file.
enum : int {
    QVX_KIND_PROGRAM = 1,
    QVX_KIND_CLASS = 2,  // class or method
    QVX_KIND_COPY = 4,
    QVX_KIND_FILEDEF = 8,
    QVX_KIND_FORM = 16,  // screen or form definition
    QVX_KIND_HLV = 64,
    QVX_KIND_PROJECT = 256,  // COBOL project or SAI file
};

// Run modes (m_nMode).
enum : int {
    QVX_MODE_FAILED = -1,
    QVX_MODE_PROGRAM_DB = 0,
    QVX_MODE_COPY_DB = 1,
    QVX_MODE_DESIGN = 2,
    QVX_MODE_LIST = 3,
    QVX_MODE_INVESTIGATION = 4,
};

// The product type of the reduced edition.
constexpr unsigned char QVX_PRODUCT_REDUCED = 4;

// Nonzero when the extension (without dot) is one of the list: one
// extension, or double-quoted extensions separated by commas; ASCII case is
// ignored. An empty extension or list matches nothing.
int MatchExtension(const std::string& list, const std::string& extension);

// The text after the last dot of the path's file name, as written; empty
// when the name has no dot.
std::string QVXGetExtensionText(const std::string& path);

// The catalogue text with each "%s" replaced by the next parameter (an empty
// text when there is none left) and "%%" by "%"; other "%" sequences stay.
// The parameters are never read as formats.
std::string QVXFormatMessageText(const std::string& text, const std::string& p1, const std::string& p2,
                                 int count);
