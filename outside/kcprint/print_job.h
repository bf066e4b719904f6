// One print job of the runtime: the form named by the environment file, the
// page built from the records written, and the picture left at the end.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "env_file.h"
#include "form_layout.h"

namespace outside::kcprint {

class PrintJob {
public:
    // A job on the environment file, or null with the reason in why.
    static std::unique_ptr<PrintJob> Open(const std::string& envPath, int mode, std::string* why);

    // Each call leaves its return code in the job and answers it.
    uint16_t SetFormatSize(const char* formName, int size);
    uint16_t Write(const char* recordName, const void* data);
    uint16_t WritePartition(const void* group, int flag, uint16_t line, const void* data);
    uint16_t GetReturnCode() const { return m_rc; }

    // Leaves the picture when every call succeeded; true when it was left.
    bool Close();

    const EnvFile& GetEnv() const { return m_env; }
    // Where the picture goes (empty until the form is named).
    const std::string& GetPicturePath() const { return m_picturePath; }
    // The data record's bytes as the format size counts them.
    std::string DataBytes(const void* data) const;
    int GetLines() const { return m_lines; }
    int GetColumns() const { return m_columns; }
    // The definition's layout; null when the definition could not be read
    // and the picture is the placeholder of the form's extent.
    const FormLayout* GetLayout() const { return m_layout ? &*m_layout : nullptr; }

private:
    PrintJob() = default;
    uint16_t Result(uint16_t rc);
    // Lays text out over whole rows from row on; answers the row after it.
    int PutText(int row, const std::string& text, bool flow);
    bool WritePicture(const std::string& path) const;
    bool WriteLayoutPicture(const std::string& path) const;
    // Places an item of the layout, its lines moved by lineShift, with the
    // record's data for each of its occurrences.
    void PlaceItem(size_t item, int lineShift, const std::string& record);
    void PlaceGroup(const std::string& groupName, int row, const std::string& record);
    // An image field's record: the picture its data names goes into the
    // field's area.
    void PlaceImages(const std::string& recordName, const std::string& record);
    // Characters of half width that fit an item's area; 0 for a form-design
    // item without an area length.
    int Columns(const LayoutItem& it) const;

    EnvFile m_env;
    std::string m_metaFolder;
    std::string m_defFolder;
    std::string m_defSuffix;
    std::string m_fontName;
    std::string m_formName;
    std::string m_picturePath;
    int m_size = 0;  // 0 until the format size is set
    bool m_failed = false;
    uint16_t m_rc = 0;
    int m_lines = 0;
    int m_columns = 0;
    std::vector<std::string> m_rows;  // text of each line of the form
    std::set<int> m_bands;            // lines where an item group's band starts
    std::set<int> m_bandTops;         // forms of the form-design product: where, in device units
    int m_nextRow = 0;

    // One literal, field or media area as drawn: where (forms of the
    // form-design product: its distance from the item's own place), the
    // sample data shown in a field, and whether an image was placed in it.
    struct Mark {
        size_t item = 0;
        int line = 0, column = 0;
        int dx = 0, dy = 0;
        std::string data;
        bool image = false;
    };
    std::optional<FormLayout> m_layout;
    std::vector<std::vector<size_t>> m_itemSlots;  // slots of each item
    std::vector<Mark> m_marks;
};

}  // namespace outside::kcprint
