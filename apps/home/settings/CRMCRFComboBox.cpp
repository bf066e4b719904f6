// The comment page's grammar-file box.
#include "apps/home/settings/CRMCRFComboBox.h"

#include "foundation/common/QVXPathFunc.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::ui::ToQString;

// Keeps the rows of the drop-down list and m_records in step, so that row i is described by record
// i. AddRuleFile appends to both, GetRecord turns a row into its record, and DeleteAllItems
// empties both. The box has to be filled before SelectRuleFile is called, since a path that
// matches no entry is appended as an entry of its own. Rows added or removed through QComboBox
// directly would break the pairing.
CRMCRFComboBox::CRMCRFComboBox(QWidget* parent) : QComboBox(parent) {
    setMaxVisibleItems(12);
}

CRMCRFComboBox::~CRMCRFComboBox() = default;

int CRMCRFComboBox::AddRuleFile(const std::string& path, const std::string& description, int origin) {
    auto record = std::make_unique<Record>();
    record->strPath = path;
    record->strDescription = description;
    record->nOrigin = origin;
    std::string text;
    if (origin == kStored) {
        text = path;
    } else {
        GetBaseFilename(path, text);
        if (!description.empty())
            text = platform::text::Format("%s ( %s )", text.c_str(), description.c_str());
    }
    addItem(ToQString(text));
    const int index = count() - 1;
    // The record is stored only when the new row's number equals the count of records: with three
    // records the new row must be 3. Otherwise the row has no record and the caller gets -1.
    if (index < 0 || index != static_cast<int>(m_records.size())) return -1;
    m_records.push_back(std::move(record));
    return index;
}

const CRMCRFComboBox::Record* CRMCRFComboBox::GetRecord(int index) const {
    if (index < 0 || index >= static_cast<int>(m_records.size())) return nullptr;
    return m_records[static_cast<size_t>(index)].get();
}

std::string CRMCRFComboBox::GetSelectedRuleFile() const {
    // With nothing selected currentIndex() is -1, which GetRecord answers with null, so both that
    // case and a kNone entry end in an empty path.
    const Record* record = GetRecord(currentIndex());
    return record && record->nOrigin != kNone ? record->strPath : std::string();
}

void CRMCRFComboBox::SelectRuleFile(const std::string& path) {
    if (path.empty()) {
        setCurrentIndex(count() > 0 ? 0 : -1);
        return;
    }
    // Entries of origin kNone are passed over even if they carry a path; among equal paths the
    // first row wins.
    for (int i = 0; i < static_cast<int>(m_records.size()); ++i)
        if (m_records[static_cast<size_t>(i)]->nOrigin != kNone &&
            platform::text::EqualsNoCase(m_records[static_cast<size_t>(i)]->strPath, path)) {
            setCurrentIndex(i);
            return;
        }
    // Not offered (the file or its folder went away, or the folder changed):
    // choosing "(指定なし)" here would drop the stored file at OK.
    const int index = AddRuleFile(path, {}, kStored);
    setCurrentIndex(index >= 0 ? index : (count() > 0 ? 0 : -1));
}

void CRMCRFComboBox::DeleteAllItems() {
    // Going from the last row down keeps the remaining indexes valid. The record goes before its
    // row because removeItem can signal a changed selection, and a slot reading the selection then
    // finds as many records as rows.
    for (int i = count() - 1; i >= 0; --i) {
        if (i < static_cast<int>(m_records.size())) m_records.erase(m_records.begin() + i);
        removeItem(i);
    }
    m_records.clear();
}
