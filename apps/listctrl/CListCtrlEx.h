// Report-view list control of the programs' dialogs and wizard pages: it
// draws its rows itself, highlights a selected row across all columns (up to
// the right edge on request) and shortens texts that do not fit with "...".
#pragma once

#include <QColor>
#include <QPixmap>
#include <QTreeWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QFontMetrics;

class CListCtrlEx : public QTreeWidget {
public:
    // Styles (ModifyStyle), with the list view's values.
    enum : unsigned { LVS_SINGLESEL = 0x0004, LVS_SHOWSELALWAYS = 0x0008, LVS_NOSORTHEADER = 0x8000 };
    // Column formats.
    enum : int { LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2 };
    // Item state bits.
    enum : unsigned {
        LVIS_FOCUSED = 0x0001,
        LVIS_SELECTED = 0x0002,
        LVIS_CUT = 0x0004,
        LVIS_DROPHILITED = 0x0008,
        LVIS_OVERLAYMASK = 0x0F00,
        LVIS_STATEIMAGEMASK = 0xF000,
    };
    // GetNextItem flags.
    enum : unsigned { LVNI_ALL = 0, LVNI_FOCUSED = 1, LVNI_SELECTED = 2 };
    // Image lists.
    enum : int { LVSIL_NORMAL = 0, LVSIL_SMALL = 1, LVSIL_STATE = 2 };

    // Pixel width of a CP932 text in the drawing font.
    using TextMeasure = std::function<int(std::string_view)>;

    explicit CListCtrlEx(QWidget* parent = nullptr);
    ~CListCtrlEx() override;

    // Columns and rows (texts are CP932).
    int InsertColumn(int nCol, const std::string& heading, int nFormat = LVCFMT_LEFT, int nWidth = -1);
    int GetColumnCount() const { return columnCount(); }
    bool SetColumnWidth(int nCol, int cx);
    int GetColumnWidth(int nCol) const;
    int GetColumnFormat(int nCol) const;
    int InsertItem(int nItem, const std::string& text, int nImage = -1);
    bool DeleteItem(int nItem);
    bool DeleteAllItems();
    int GetItemCount() const { return topLevelItemCount(); }
    bool SetItemText(int nItem, int nSubItem, const std::string& text);
    std::string GetItemText(int nItem, int nSubItem) const;
    bool SetItemData(int nItem, uintptr_t data);
    uintptr_t GetItemData(int nItem) const;
    bool SetItemImage(int nItem, int nImage);
    int GetItemImage(int nItem) const;
    // Selection and focus are the control's own; the other bits are kept
    // with the item.
    bool SetItemState(int nItem, unsigned nState, unsigned nMask);
    unsigned GetItemState(int nItem, unsigned nMask) const;
    // The next item after nItem (-1: from the start) with the flags' states.
    int GetNextItem(int nItem, unsigned nFlags) const;
    int GetSelectedCount() const;
    bool EnsureVisible(int nItem);

    unsigned GetStyle() const { return m_nStyle; }
    void ModifyStyle(unsigned remove, unsigned add);

    // Image lists (not owned by the items; an empty list removes it).
    void SetImageList(std::vector<QPixmap> images, int nImageList);
    const std::vector<QPixmap>& GetImageList(int nImageList) const;

    // Colours set on the control, as the list view's colour messages do.
    void SetTextColor(const QColor& color);
    void SetTextBkColor(const QColor& color);
    void SetBkColor(const QColor& color);

    // Whether a selected row's highlight reaches the right edge.
    void SetExtendSelection(bool extend) { m_bExtendSelection = extend ? 1 : 0; }

    // The text shortened to width less margin pixels: cut at its end, one
    // whole character at a time (at least the first one stays), with "..."
    // appended; an empty text or one that fits is returned unchanged.
    static std::string ShortenToFit(const TextMeasure& measure, std::string_view text, int width, int margin);
    static std::string ShortenToFit(const QFontMetrics& metrics, std::string_view text, int width,
                                    int margin);

    // How a further column's text is drawn: the text as shortened, and the
    // column's own alignment only when it was not shortened.
    struct CellText {
        std::string text;
        int nFormat = LVCFMT_LEFT;
    };
    static CellText FitColumnText(const TextMeasure& measure, std::string_view text, int columnWidth,
                                  int nFormat);

    // Repaints the rows whose highlight depends on the focus.
    void RedrawSelectedRows();

    // Rectangle of a row from the first label's left edge, widened to the
    // client width when the highlight is extended; empty for no such row.
    QRect GetRowRect(int nItem) const;

    int m_bOwnerDrawn = 0;
    int m_bExtendSelection = 1;
    int m_nClientWidth = 0;
    QColor m_clrText;
    QColor m_clrRowBack;
    QColor m_clrBack;

protected:
    // Forces the report view and the control's own drawing.
    virtual void PreCreateWindow();
    // Draws one row: its whole rectangle (vertical extent) and index.
    virtual void DrawItem(QPainter* painter, const QRect& itemRect, int nItem) const;

    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QTreeWidgetItem* Item(int nItem) const;
    void OnFocusChange(QWidget* other);
    int LabelLeft() const;

    unsigned m_nStyle = 0;
    std::vector<int> m_formats;
    std::vector<QPixmap> m_smallImages;
    std::vector<QPixmap> m_stateImages;
    std::vector<QPixmap> m_normalImages;
};
