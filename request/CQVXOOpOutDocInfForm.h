// Settings of the form documents (1010010, 1020010).
#pragma once

#include <cstdint>

#include "request/CQVXOOpOutDocInf.h"

class CQVXOOpOutDocInfForm : public CQVXOOpOutDocInf {
    QVX_DECLARE_SERIAL(CQVXOOpOutDocInfForm, CQVXOOpOutDocInf, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutDocInfForm() = default;
    CQVXOOpOutDocInfForm(const CQVXOOpOutDocInfForm&) = default;
    CQVXOOpOutDocInfForm& operator=(const CQVXOOpOutDocInfForm&) = default;

    // Output the list of common procedures.
    int32_t IsOutComProcedure() const { return m_bOutComProcedure; }
    void SetOutComProcedure(int32_t v) { m_bOutComProcedure = v; }
    // Include the procedures of the GUI COBOL builders.
    int32_t IsOutHvnOrZent() const { return m_bOutHvnOrZent; }
    void SetOutHvnOrZent(int32_t v) { m_bOutHvnOrZent = v; }
    // All controls, not only those that define events.
    int32_t IsOutAllControl() const { return m_bOutAllControl; }
    void SetOutAllControl(int32_t v) { m_bOutAllControl = v; }

    bool operator==(const CQVXOOpOutDocInfForm& other) const;
    void CopyItem(const CQVXOOpOutDocInf* source) override;
    bool CompareItem(const CQVXOOpOutDocInf& other) const override;

    // Own schema and fields, then the class tag and the base part.
    void Serialize(platform::archive::Archive& ar) override;

private:
    int32_t m_bOutComProcedure = 0;
    int32_t m_bOutHvnOrZent = 0;
    int32_t m_bOutAllControl = 0;
};
