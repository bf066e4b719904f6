// Byte limits of edits.
#include "apps/home/settings/QVXEditLimit.h"

#include <QLineEdit>

#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

// Holds a line edit to a byte count by cutting its text again after each change. The cut steps
// over whole characters and stops before the one that would pass the limit: two double-byte
// characters end at 2 and 4, so a limit of 3 keeps 2 bytes.
std::string QVXCutToBytes(const std::string& text, size_t maxBytes) {
    size_t end = 0;
    while (end < text.size()) {
        const size_t next = platform::text::NextChar(text, end);
        if (next > maxBytes) break;
        end = next;
    }
    return text.substr(0, end);
}

void QVXLimitEditBytes(QLineEdit* edit, size_t maxBytes) {
    // setMaxLength counts UTF-16 units, not bytes, so it is only a first, coarser limit;
    // double-byte text needs the check below.
    edit->setMaxLength(static_cast<int>(maxBytes));
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, maxBytes](const QString& text) {
        const std::string bytes = platform::ui::FromQString(text);
        if (bytes.size() <= maxBytes) return;
        // setText signals textChanged again; the cut text now fits, so the nested call returns at
        // the size test.
        edit->setText(platform::ui::ToQString(QVXCutToBytes(bytes, maxBytes)));
    });
}
