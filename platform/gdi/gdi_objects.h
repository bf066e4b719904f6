// Logical pens, brushes and fonts: created empty, then given a form with a
// Create operation, selectable into a device context while they live.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace platform::gdi {

class MetafileDC;

enum class ObjectType { None, Pen, Brush, Font };

class GdiObject {
public:
    virtual ~GdiObject();
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    ObjectType GetType() const { return m_type; }
    // True once created and until deleted.
    bool IsCreated() const { return m_id != 0; }
    // Identity of the current form; a new Create gives a new one, so that a
    // device context never mistakes a re-created object for its old form.
    uint64_t GetId() const { return m_id; }
    // Stock objects answer their stock index, others -1.
    int GetStockIndex() const { return m_stock; }
    // Forgets the form; every metafile that recorded the object records its
    // deletion, as GDI does. Fails for a stock object and for an object that
    // is selected into a device context.
    bool DeleteObject();

    // The stock object of that index (pens, brushes, fonts), null for an
    // index without one. Stock objects are never deleted.
    static GdiObject* GetStockObject(int index);

protected:
    explicit GdiObject(ObjectType type) : m_type(type) {}
    // Called by Create operations: a new identity, and the old form is
    // dropped from every metafile that recorded it. False for stock objects.
    bool BeginCreate();

private:
    friend class StockObjects;
    friend class MetafileDC;
    void Forget();
    ObjectType m_type;
    std::vector<MetafileDC*> m_recordedIn;
    uint64_t m_id = 0;
    int m_stock = -1;
};

class Pen : public GdiObject {
public:
    Pen() : GdiObject(ObjectType::Pen) {}
    Pen(int style, int width, ColorRef color) : Pen() { CreatePen(style, width, color); }
    bool CreatePen(int style, int width, ColorRef color);
    const LogPen& GetLogPen() const { return m_log; }

private:
    LogPen m_log;
};

class Brush : public GdiObject {
public:
    Brush() : GdiObject(ObjectType::Brush) {}
    explicit Brush(ColorRef color) : Brush() { CreateSolidBrush(color); }
    bool CreateSolidBrush(ColorRef color);
    bool CreateBrushIndirect(const LogBrush& log);
    const LogBrush& GetLogBrush() const { return m_log; }

private:
    LogBrush m_log;
};

class Font : public GdiObject {
public:
    Font() : GdiObject(ObjectType::Font) {}
    bool CreateFontIndirect(const LogFont& log);
    // Size in tenths of a point, converted for the 96 dpi reference screen
    // into a negative character height, as the framework's point fonts are.
    bool CreatePointFont(int pointSizeTenths, const std::string& faceName);
    // False when the font is not created.
    bool GetLogFont(LogFont* log) const;
    const LogFont& GetLogFontRef() const { return m_log; }

private:
    LogFont m_log;
};

}  // namespace platform::gdi
