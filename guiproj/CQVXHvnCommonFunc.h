// The run object of one GUI-COBOL extraction: settings, the installation
// check, the temporary project copy opened in the builder's server, class
// identification, and reading builder properties and pictures through COM.
#pragma once

#include <list>
#include <string>

#include "guiproj/QVXHvnClsid.h"
#include "platform/com/com.h"
#include "platform/com/ole_interfaces.h"

struct tagListPropData;
class CQVXHvnObjectUnitInfo;

class CQVXHvnCommonFunc {
public:
    CQVXHvnCommonFunc();
    CQVXHvnCommonFunc(const char* hlvName, const char* workPath, const char* imagePath, int procType,
                      int emfFlg);
    virtual ~CQVXHvnCommonFunc();
    CQVXHvnCommonFunc(const CQVXHvnCommonFunc&) = delete;
    CQVXHvnCommonFunc& operator=(const CQVXHvnCommonFunc&) = delete;

    // Settings.
    void SetWorkPath(const char* path) { m_strWorkPath = path ? path : ""; }
    std::string GetWorkPath() const { return m_strWorkPath; }
    void SetImagePath(const char* path) { m_strImagePath = path ? path : ""; }
    std::string GetImagePath() const { return m_strImagePath; }
    // After a successful start: the temporary copy.
    void SetHLVName(const char* name) { m_strHLVName = name ? name : ""; }
    std::string GetHLVName() const { return m_strHLVName; }
    void SetUserHLVName(const char* name) { m_strUserHLVName = name ? name : ""; }
    std::string GetUserHLVName() const { return m_strUserHLVName; }
    void SetProcType(int type) { m_nProcType = type; }
    int GetProcType() const { return m_nProcType; }
    void SetEMFflg(int flag) { m_bEMFflg = flag; }
    int GetEMFflg() const { return m_bEMFflg; }
    // The project object of the run, without a reference of its own.
    platform::com::IPersistFile* GetppfProj() const { return m_ppfProj; }

    // Run. A start that fails leaves nothing open and no copy behind it
    // once the server was asked; HvnExtractEnd follows every successful start.
    int HvnExtractStart();
    void HvnExtractEnd();
    int RegCheck(const char* level, int checkFolder);
    static int CompareVL(const char* a, const char* b);
    int IsExistHVNProductFolder(const char* key);
    int CopyHLVFile(const char* source, const char* target, int failIfExists);
    int RemoveHLVFile(const char* file);

    // Class identification.
    static int IsHvnControl(const platform::com::CLSID& clsid);
    static int IsOCXControl(const platform::com::CLSID& clsid, platform::com::IUnknown* object);
    // 1 builder control, 2 ActiveX control, 3 custom member, 4 anything else.
    static int IsCustomControl(const platform::com::CLSID& clsid, platform::com::IUnknown* object);
    static int IsUseTabIndex(unsigned long status);
    // A new NUL-terminated text (CP932) that the caller frees with delete[].
    static int ToANSI(const platform::com::OLECHAR* wide, char** out);

    // Property access.
    static platform::com::HRESULT GetAdapterProxy(platform::com::IUnknown* object,
                                                  platform::com::IDispatch** adapter);
    // The object's adapter when it has one, else its own dispatch (owned by
    // the caller); null when it has neither.
    static platform::com::IDispatch* GetBuilderDispatch(platform::com::IUnknown* object);
    int HvnGetPropInvoke(tagListPropData* data);
    int HvnGetArrayPropInvoke(tagListPropData* data);
    int HvnGetTabPageCaption(tagListPropData* data);
    int HvnPutPropInvoke(platform::com::IDispatch* object, platform::com::DISPID dispid,
                         platform::com::VARTYPE vt, platform::com::DISPPARAMS* params);
    int HvnGetSubObject(int kind, platform::com::IUnknown* object, long index,
                        platform::com::IDispatch** item);
    int HvnObjectUnitInvoke(CQVXHvnObjectUnitInfo* list, const platform::com::CLSID& clsid);
    int HvnGetCLSID(platform::com::IUnknown* object, platform::com::CLSID* clsid);
    std::string HvnGetProgID(const platform::com::CLSID& clsid);
    std::string HvnGetFormName(platform::com::IUnknown* object);
    std::string HvnGetModuleName(platform::com::IUnknown* object);
    int GetOCXHELPSTRING(platform::com::IUnknown* object, char** text);
    std::string IsFormMenu(platform::com::IUnknown* form, platform::com::IUnknown* menu);
    int HvnGetImage(platform::com::IUnknown* object, const char* fileName, const platform::com::CLSID& clsid);
    int HvnGetTabImage(platform::com::IUnknown* tab, const std::list<std::string>& fileNames);

    // The value object read last (not add-referenced).
    platform::com::IDispatch* GetCurrentValueObject() const { return m_pValueDisp; }

private:
    int HvnOLEInit();
    void HvnOLEUnInit();
    // Reads a property with the given arguments into the request.
    int InvokeGet(tagListPropData* data, platform::com::DISPPARAMS* params, bool missingIsDone);
    void SetCurrentValueObject(platform::com::IDispatch* value);

    int m_nProcType = 0;
    std::string m_strWorkPath;
    std::string m_strImagePath;
    std::string m_strUserHLVName;
    std::string m_strHLVName;
    platform::com::IPersistFile* m_ppfProj = nullptr;
    platform::com::IDispatch* m_pValueDisp = nullptr;
    int m_bEMFflg = 0;
    // The temporary copy this run made; the only file a run ever deletes.
    std::string m_strCopyName;

public:
    // Whether OLE could be initialised for this object; a run needs it.
    int m_bOLEInit = 0;
};
