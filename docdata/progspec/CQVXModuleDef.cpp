// The definition of one program: archive form, sorts, look-ups and figure.
#include "docdata/progspec/CQVXModuleDef.h"

#include "docdata/progspec/CQVXDrawRelFig.h"
#include "platform/archive/collections.h"

CQVXModuleDef::CQVXModuleDef() = default;

CQVXModuleDef::~CQVXModuleDef() {
    FlexComment.Free();
}

void CQVXModuleDef::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeFields(ar, m_strProgName);
    FileInfoArray.Serialize(ar);
    DBInfoArray.Serialize(ar);
    SubSchemaInfoArray.Serialize(ar);
    if (ar.IsStoring())
        ar << m_strProgNameJpn;
    else
        ar >> m_strProgNameJpn;
    FlexComment.Serialize(ar);
    platform::archive::SerializeStringArray(ar, CommonAreaList);
    QVXSerializeList(ar, FileDataList);
}

int CQVXModuleDef::CreateImage(const char* path, platform::gdi::Font* font) {
    CQVXDrawRelFig figure(path, m_strProgName.c_str(), &FileDataList, font);
    return figure.DrawFigure() ? 1 : 0;
}

void CQVXModuleDef::FileDataSort() {
    FileQuickSort(0, FileInfoArray.GetSize() - 1);
}

void CQVXModuleDef::SubSchemaDataSort() {
    SubSchemaQuickSort(0, SubSchemaInfoArray.GetSize() - 1);
}

void CQVXModuleDef::FileQuickSort(int lo, int hi) {
    QVXQuickSort(FileInfoArray, lo, hi, [](const CQVXModuleDefFile& f) { return f.GetFileName(); });
}

void CQVXModuleDef::FileSwapData(int i, int j) {
    FileInfoArray.Swap(i, j);
}

void CQVXModuleDef::SubSchemaQuickSort(int lo, int hi) {
    QVXQuickSort(SubSchemaInfoArray, lo, hi,
                 [](const CQVXModuleDefSubSchema& s) { return s.GetSubSchemaName(); });
}

void CQVXModuleDef::SubSchemaSwapData(int i, int j) {
    SubSchemaInfoArray.Swap(i, j);
}

int CQVXModuleDef::IsFileFind(std::string name, uint16_t fileType, uint16_t fileOrg) {
    for (int i = 0; i < FileInfoArray.GetSize(); ++i) {
        const CQVXModuleDefFile* f = FileInfoArray.GetAt(i);
        if (f->GetFileName() == name && f->GetFileType() == fileType && f->GetFileOrg() == fileOrg) return 1;
    }
    return 0;
}

int CQVXModuleDef::IsSubSchemaFind(std::string name) {
    for (int i = 0; i < SubSchemaInfoArray.GetSize(); ++i)
        if (SubSchemaInfoArray.GetAt(i)->GetSubSchemaName() == name) return 1;
    return 0;
}
