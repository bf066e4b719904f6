// Caption and value attributes of a control, or of one of its items, pages
// or columns.
#pragma once

#include <string>

#include "guiproj/CQVXHvnCommon.h"

// Holds the text and format attributes read for one index of a control. ExtractHvnCaption fills it
// from the live object through SetCaptionInfo, and the getters then serve the stored copies. The
// object must be placed below its control before that call, or the extraction returns 0. String
// setters turn null into an empty text.
class CQVXHvnControlCaptionDef : public CQVXHvnCommon {
public:
    CQVXHvnControlCaptionDef() = default;
    ~CQVXHvnControlCaptionDef() override;

    std::string GetCaption() const { return m_strCaption; }
    void SetCaption(const char* caption) { m_strCaption = caption ? caption : ""; }
    // 1 a number with a COBOL picture, 2 a date, 0 otherwise.
    int GetTextType() const { return m_nTextType; }
    void SetTextType(int type) { m_nTextType = type; }
    std::string GetPicture() const { return m_strPicture; }
    void SetPicture(const char* picture) { m_strPicture = picture ? picture : ""; }
    char GetCoin() const { return m_cCoin; }
    void SetCoin(char coin) { m_cCoin = coin; }
    int GetPoint() const { return m_bPoint; }
    void SetPoint(int point) { m_bPoint = point; }
    int GetBlankDel() const { return m_bBlankDel; }
    void SetBlankDel(int del) { m_bBlankDel = del; }
    int GetDateType() const { return m_nDateType; }
    void SetDateType(int type) { m_nDateType = type; }
    int GetCurrentDate() const { return m_bCurrentDate; }
    void SetCurrentDate(int current) { m_bCurrentDate = current; }
    std::string GetProgID() const { return m_strProgID; }
    void SetProgID(const char* id) { m_strProgID = id ? id : ""; }
    std::string GetNote() const { return m_strNote; }
    void SetNote(const char* note) { m_strNote = note ? note : ""; }
    int GetCustomFlg() const { return m_bCustomFlg; }
    void SetCustomFlg(int flag) { m_bCustomFlg = flag; }

    // Reads the caption of the given index, with the control's value object.
    int ExtractHvnCaption(CQVXHvnCommonFunc* run, int index, platform::com::IDispatch* value);

private:
    friend class CQVXHvnControlDef;
    // Copies a finished request list into the members; returns 0 when a text cannot be stored.
    int SetCaptionInfo(const CQVXHvnObjectUnitInfo& list);
    int SetStrItem(const tagListPropData* data, std::string& member);
    // Takes a reference of its own, so the caller keeps and releases its own one.
    void SetValueObject(platform::com::IDispatch* value);

    std::string m_strCaption;
    int m_nTextType = 0;
    std::string m_strPicture;
    // 0 when no sign was read or the sign text was empty.
    char m_cCoin = 0;
    int m_bPoint = 0;
    int m_bBlankDel = 0;
    int m_nDateType = 0;
    int m_bCurrentDate = 0;
    // This and the note are filled by the extraction only for ActiveX controls.
    std::string m_strProgID;
    std::string m_strNote;
    // Counted reference, released in the destructor or when another value object replaces it.
    platform::com::IDispatch* m_pValueDisp = nullptr;
    // Set to 1 by the extraction for an ActiveX control, where it also selects the request list
    // used for the caption.
    int m_bCustomFlg = 0;
};
