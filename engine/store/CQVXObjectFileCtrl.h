// The intermediate object-file store of one job: every document object that
// extraction completes is written into a file of its own below the work
// folder and read back by document number when output writes it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/store/CQVXObjectFileMap.h"
#include "platform/archive/archive.h"

class CQVXDocData;
class CQVXOOpDocArray;

class CQVXObjectFileCtrl : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXObjectFileCtrl, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXObjectFileCtrl();
    // The maps and both folder names; the counters stay with the original.
    CQVXObjectFileCtrl(const CQVXObjectFileCtrl& other);
    CQVXObjectFileCtrl& operator=(const CQVXObjectFileCtrl& other);
    // Deletes the lists, never a file.
    ~CQVXObjectFileCtrl() override;

    // The maps equal and the folder names equal without regard to case.
    int operator==(const CQVXObjectFileCtrl& other) const;

    void SetWorkFolder(const std::string& folder) { m_strWorkFolder = folder; }
    std::string GetWorkFolder() const { return m_strWorkFolder; }
    // The progress counters the caller of the engine reads while the job
    // runs: one more for every object written, and for every one read.
    void SetCounter(int* written, int* read) {
        m_pnWriteCount = written;
        m_pnReadCount = read;
    }

    // Writes the object into a new file filed under the number; 0 when no
    // file can be chosen or the number's category is not 1 to 3. Files that
    // cannot be written throw CQVXInternalException (codes below).
    int AddObjectData(uint32_t documentNum, CQVXDocData* object);
    // Reads the index-th file of the number into the object; 0 when there is
    // no such file.
    int GetObjectData(uint32_t documentNum, int index, CQVXDocData* object);
    int GetObjectDataCount(uint32_t documentNum) const;
    // The document numbers of category 1, 2 or 3 in the order they are
    // written out; 0 and the array untouched for another category.
    int GetObjectKinds(uint16_t category, CQVXOOpDocArray& out) const;
    int IsRegistCategory(uint16_t category) const;
    // Deletes the files; the maps keep their entries.
    void RemoveObjectFiles(uint32_t documentNum);
    // Deletes every file, then the store's folder when it is empty.
    void RemoveAllObjectFiles();
    // Forgets every file and both folders without touching a file.
    void ClearData();

    // 1 design documents, 2 lists, 3 investigation documents, else 0.
    virtual int GetCategoryNum(uint32_t documentNum) const;

    // Version, the three maps, the store's folder and the work folder.
    void Serialize(platform::archive::Archive& ar) override;
    static uint32_t QVXGetVersion() { return 1; }
    static uint32_t QVXReadVersion(platform::archive::Archive& ar);
    static void QVXWriteVersion(platform::archive::Archive& ar);

    // Internal exception codes of the store.
    enum {
        errFolder = 1,  // the store's folder cannot be created
        errStore = 2,   // archive error while writing an object file
        errLoad = 3,    // archive error while reading one
        errAccess = 4,  // object file not found or not accessible
        errFull = 5,    // disk or folder full
        errOther = 6,   // any other file or archive error
        errNoFile = 7,  // the object file to be read does not exist
        errOpen = 8,    // an object file cannot be opened
    };

protected:
    std::string CreateBaseFolder(const std::string& workFolder);
    int CreateObjectFilename(std::string& out);
    int ReadWriteData(const std::string& fileName, CQVXDocData* object, int store);
    int AddObjectFilename(uint32_t documentNum, const std::string& fileName);
    std::string GetObjectFilename(uint32_t documentNum, int index) const;
    std::string GetBaseFolder() const { return m_strBaseFolder; }
    void SetBaseFolder(const std::string& folder) { m_strBaseFolder = folder; }
    void RemoveObjectFiles(const CQVXStringArray& files);
    void RemoveBaseFolder(const std::string& folder);

private:
    CQVXObjectFileMap* GetMap(int category);
    const CQVXObjectFileMap* GetMap(int category) const;

    CQVXObjectFileMap m_SpcMap;
    CQVXObjectFileMap m_LstMap;
    CQVXObjectFileMap m_CrsMap;
    std::string m_strBaseFolder;
    std::string m_strWorkFolder;
    int* m_pnWriteCount = nullptr;
    int* m_pnReadCount = nullptr;
};
