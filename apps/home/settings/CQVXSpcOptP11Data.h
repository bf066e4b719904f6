// Data layout page of the design-document option sheet: suppressed
// elementary items and OCCURS clauses, where BIT and REDEFINES information is
// drawn, and the bytes and levels of a layout drawing.
#pragma once

#include <cstdint>

#include "apps/home/settings/CQVXSettingsPage.h"

class QLineEdit;

// Resource numbers of the page (another program builds it with its own).
struct CQVXSpcOptP11DataIds {
    int page = 162;
    int output = 1168;
    int occurs = 1169;
    int nextLevel = 1170;
    int lastLevel = 1171;
    int none = 1172;
    int bytes = 1173;
    int bytesSpin = 1174;
    int levels = 1175;
    int levelsSpin = 1176;
};

class CQVXSpcOptP11Data : public CQVXSettingsPage {
public:
    using Ids = CQVXSpcOptP11DataIds;
    // The stored forms of the three modes.
    static constexpr uint32_t kNextLevel = 0x10101;
    static constexpr uint32_t kLastLevel = 0x20202;
    static constexpr uint32_t kNotOutput = 0x40404;

    explicit CQVXSpcOptP11Data(CQVXSettingsHost* host, const Ids& ids = Ids());

    void SetOutputFlag(int flag) { m_nOutputFlag = flag; }
    int GetOutputFlag() const { return m_nOutputFlag; }
    void SetOccursFlag(int flag) { m_nOccursFlag = flag; }
    int GetOccursFlag() const { return m_nOccursFlag; }
    // The stored form of the mode; an unknown one reads as the last level.
    void SetOutput(uint32_t stored);
    uint32_t GetOutput() const;
    int GetOutputMode() const { return m_nOutputMode; }
    void SetNumstep(int levels) { m_nNumstep = levels; }
    int GetNumstep() const { return m_nNumstep; }
    void SetNumbyte(int bytes) { m_nNumbyte = bytes; }
    int GetNumbyte() const { return m_nNumbyte; }

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;

private:
    Ids m_ids;
    int m_nOutputFlag = 0;
    int m_nOccursFlag = 0;
    int m_nOutputMode = -1;
    int m_nNumbyte = 0;
    int m_nNumstep = 0;
    QLineEdit* m_pBytes = nullptr;
    QLineEdit* m_pLevels = nullptr;
};
