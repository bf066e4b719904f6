// CP932 and file-name conversions for the Qt layer.
#include "platform/ui/qt_text.h"

#include <QFile>

#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace platform::ui {

// The text passes through UTF-8 both ways, the form Qt's std::string conversions use, so CP932
// bytes must not be handed to Qt directly.
QString ToQString(std::string_view cp932) {
    return QString::fromStdString(platform::text::ToUtf8(cp932));
}

std::string FromQString(const QString& text) {
    return platform::text::FromUtf8(text.toStdString());
}

// QFile::decodeName and encodeName apply Qt's own file-name encoding, so paths take this pair and
// not the display-text pair above.
QString PathToQString(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(platform::fs::NativePath(path)));
}

std::string PathFromQString(const QString& path) {
    return platform::fs::SystemPath(QFile::encodeName(path).toStdString());
}

}  // namespace platform::ui
