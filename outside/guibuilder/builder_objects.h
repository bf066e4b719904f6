// The server's objects: the project that loads a file, and the modules,
// forms, controls, menus, custom members, sites and data objects made from
// it, each answering the interfaces and DISPIDs of HLV.md.
#pragma once

#include <memory>
#include <string>

#include "hlv_model.h"
#include "platform/com/dispatch_object.h"
#include "platform/com/ole_interfaces.h"

namespace guibuilder {

using Model = std::shared_ptr<const HlvProject>;

// Server objects alive in the process (dispatch objects, sites, data
// objects, enumerators and type information).
long LiveObjects();

class Counted {
protected:
    Counted();
    ~Counted();
};

class BuilderObject : public platform::com::DispatchObject, protected Counted {
public:
    BuilderObject(std::string className, Model model);

protected:
    // A failure injected for a member that is not a property.
    bool Injected(const char* member, platform::com::HRESULT& hr) const;
    // Answers the property from props, else the default.
    void Property(platform::com::DISPID id, const Props* props, platform::com::COleVariant def);
    // A property whose value is made at each call.
    void Computed(platform::com::DISPID id, size_t args, Handler fn);

    Model m_model;
};

// The builder server: the object CoCreateInstance gives.
class ProjectObject : public BuilderObject,
                      public platform::com::IPersistFile,
                      public platform::com::IOleObject,
                      public platform::com::IOleContainer {
public:
    ProjectObject();

    platform::com::HRESULT QueryInterface(platform::com::REFIID riid, void** ppv) override;
    platform::com::ULONG AddRef() override { return BuilderObject::AddRef(); }
    platform::com::ULONG Release() override { return BuilderObject::Release(); }

    platform::com::HRESULT GetClassID(platform::com::CLSID* pClassID) override;
    platform::com::HRESULT Load(platform::com::LPCOLESTR pszFileName, platform::com::DWORD dwMode) override;
    platform::com::HRESULT GetCurFile(platform::com::LPOLESTR* ppszFileName) override;

    platform::com::HRESULT GetClientSite(platform::com::IOleClientSite** ppClientSite) override;
    platform::com::HRESULT GetClipboardData(platform::com::DWORD, platform::com::IDataObject** pp) override;
    platform::com::HRESULT GetUserClassID(platform::com::CLSID* pClsid) override;
    platform::com::HRESULT GetMiscStatus(platform::com::DWORD, platform::com::DWORD* pdwStatus) override;

    platform::com::HRESULT EnumObjects(platform::com::DWORD grfFlags,
                                       platform::com::IEnumUnknown** ppenum) override;

private:
    ~ProjectObject() override = default;
    std::u16string m_file;
};

}  // namespace guibuilder
