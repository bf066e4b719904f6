// Conversions between the suite's CP932 strings and Qt's strings, for
// captions and texts, and between file names and Qt's file names.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace platform::ui {

// Display texts: CP932 bytes <-> QString.
QString ToQString(std::string_view cp932);
std::string FromQString(const QString& text);

// File names: a system path (CP932) as Qt names the file on disk, and
// back; the file system's form comes from platform/fs.
QString PathToQString(const std::string& path);
std::string PathFromQString(const QString& path);

}  // namespace platform::ui
