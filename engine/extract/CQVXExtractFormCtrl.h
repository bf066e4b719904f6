// The screen and form document extractor: reads each definition file of
// the request's resource list through the form control and stores its
// layout, item and item-group documents and the rows of the two lists.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/control/CQVXOutCtrl.h"

class CQVXDocData;
class CQVXExtractCtrl;
class CQVXFormCtrl;
class CQVXListDocDisp;
class CQVXListDocForms;
class CQVXObjectFileCtrl;
class CQVXRefOption;

class CQVXExtractFormCtrl : public CQVXOutCtrl {
public:
    CQVXExtractFormCtrl();
    ~CQVXExtractFormCtrl() override;

    // The two counters are accepted and not used.
    int DoIt(CQVXRefOption* refOption, CQVXObjectFileCtrl* store, int* count1, int* count2) override;

    virtual CQVXErrorInf* GetErrorInf() { return &m_ErrorInf; }
    virtual int CreateDocumentInfo(uint32_t number, CQVXFormCtrl* reader, CQVXObjectFileCtrl* store,
                                   CQVXRefOption* refOption);
    virtual CQVXDocData* CreateFormDataObject(uint32_t number);
    virtual int ExtractDispList(CQVXFormCtrl* reader, CQVXListDocDisp* list);
    virtual int ExtractFormsList(CQVXFormCtrl* reader, CQVXListDocForms* list);
    virtual int ExtractQFFormsList(CQVXFormCtrl* reader, CQVXListDocForms* list);
    // The first error of a run only.
    virtual void SetException(uint8_t process, int code, int detail, uint16_t oleCode);
    virtual void SetCurDocumentNo(uint32_t number, uint8_t phase);
    virtual int RelayAddObjectData(CQVXObjectFileCtrl* store, uint32_t number, CQVXDocData* doc);
    virtual int ExtractDispLay(CQVXFormCtrl* reader, CQVXDocData* doc);
    virtual int ExtractDispItemDef(CQVXFormCtrl* reader, CQVXDocData* doc);
    virtual int ExtractDispItemGrpDef(CQVXFormCtrl* reader, CQVXDocData* doc);
    virtual int ExtractFormsLay(CQVXFormCtrl* reader, CQVXDocData* doc);
    virtual int ExtractFormsItemDef(CQVXFormCtrl* reader, CQVXDocData* doc);
    virtual int ExtractFormsItemGrpDef(CQVXFormCtrl* reader, CQVXDocData* doc);
    virtual int ExtractQFFormsLay(CQVXFormCtrl* reader, CQVXDocData* doc);
    virtual int ExtractQFFormsItemDef(CQVXFormCtrl* reader, CQVXDocData* doc);
    virtual int ExtractQFFormsItemGrpDef(CQVXFormCtrl* reader, CQVXDocData* doc);

    void SetExtractCtrl(CQVXExtractCtrl* extractor) { m_pExtractCtrl = extractor; }
    // The definitions of the last run that could not be read, each with
    // what the reader found wrong with it (in words); the others were
    // documented.
    const std::vector<std::pair<std::string, std::string>>& GetUnreadDefinitions() const {
        return m_unreadDefinitions;
    }

private:
    // A cancel of this extractor or of the extractor it serves; recorded.
    int IsCancelled();
    bool Converting() const;
    // The conversion of a name, empty when there is none.
    std::string Convert(uint32_t kind, const std::string& name);
    void SetLayoutOptions(CQVXFormCtrl* reader, CQVXRefOption* refOption, bool forms);
    // The documents of one definition of the class, in their order.
    int ExtractDefinition(int defClass, CQVXFormCtrl* reader, CQVXObjectFileCtrl* store,
                          CQVXRefOption* refOption, CQVXListDocDisp* screens, CQVXListDocForms* forms);

    int m_bSetError = 0;
    CQVXExtractCtrl* m_pExtractCtrl = nullptr;
    CQVXRefOption* m_pRefOption = nullptr;
    std::string m_strDefPath;
    std::vector<std::pair<std::string, std::string>> m_unreadDefinitions;
};
