// Row drawing, text shortening and the focus and paint rules of the
// owner-drawn list control.
#include "apps/listctrl/CListCtrlEx.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

namespace {

// InsertItem and the setters keep these three values on column 0 of each item, whichever column is
// being shown.
constexpr int kDataRole = Qt::UserRole;
constexpr int kStateRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
// Selection and focus are left out on purpose: the view itself holds them, and GetItemState adds
// them when asked, so there is no second copy to fall out of step.
constexpr unsigned kStoredStates = CListCtrlEx::LVIS_CUT | CListCtrlEx::LVIS_DROPHILITED |
                                   CListCtrlEx::LVIS_OVERLAYMASK | CListCtrlEx::LVIS_STATEIMAGEMASK;
constexpr int kImageSize = 16;

// Margins: the texts of the first column and of the further columns.
constexpr int kLabelMargin = 4;
// Half of kLabelMargin: the text is drawn this far in from both sides, so a label that just passes
// the width test also fits its inset rectangle. Change the two together.
constexpr int kLabelInset = 2;
constexpr int kColumnMargin = 12;
// Half of kColumnMargin, by the same rule: 6 pixels on each side make the 12 that FitColumnText
// takes off the width.
constexpr int kColumnInset = 6;

// System colours of the palette.
QColor WindowColor(const QPalette& p) {
    // The colour group is fixed here, so the result does not change when the window becomes
    // inactive.
    return p.color(QPalette::Active, QPalette::Base);
}
QColor WindowTextColor(const QPalette& p) {
    return p.color(QPalette::Active, QPalette::Text);
}
QColor ButtonFaceColor(const QPalette& p) {
    return p.color(QPalette::Active, QPalette::Button);
}
QColor GrayTextColor(const QPalette& p) {
    return p.color(QPalette::Disabled, QPalette::Text);
}
QColor HighlightColor(const QPalette& p) {
    return p.color(QPalette::Active, QPalette::Highlight);
}
QColor HighlightTextColor(const QPalette& p) {
    return p.color(QPalette::Active, QPalette::HighlightedText);
}

// The image drawn with blend style: half of it in the blend colour.
QPixmap Blended(const QPixmap& image, const QColor& blend) {
    QPixmap out = image;
    QPainter p(&out);
    // SourceAtop keeps the image's own alpha, so transparent pixels stay transparent and the tint
    // does not fill the icon's square.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    QColor half = blend;
    half.setAlphaF(0.5);
    p.fillRect(out.rect(), half);
    return out;
}

Qt::Alignment AlignmentOf(int nFormat) {
    // The low two bits carry the alignment; other format bits are ignored, and a value without a
    // case of its own counts as left.
    switch (nFormat & 3) {
        case CListCtrlEx::LVCFMT_RIGHT: return Qt::AlignRight;
        case CListCtrlEx::LVCFMT_CENTER: return Qt::AlignHCenter;
        default: return Qt::AlignLeft;
    }
}

}  // namespace

CListCtrlEx::CListCtrlEx(QWidget* parent) : QTreeWidget(parent) {
    const QPalette& p = palette();
    m_clrText = WindowTextColor(p);
    m_clrRowBack = WindowColor(p);
    m_clrBack = WindowColor(p);
    PreCreateWindow();
}

CListCtrlEx::~CListCtrlEx() = default;

void CListCtrlEx::PreCreateWindow() {
    // The report view: one row per item, no tree.
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows are addressed by index throughout the class, so they must stay where InsertItem put
    // them.
    setSortingEnabled(false);
    header()->setStretchLastSection(false);
    // DrawItem finds each column by adding up the widths in column order; a section moved by the
    // user would no longer stand above its texts.
    header()->setSectionsMovable(false);
    setColumnCount(0);
    m_bOwnerDrawn = 1;
}

// Gives null for an index out of range; the item methods rely on this for their failure results.
QTreeWidgetItem* CListCtrlEx::Item(int nItem) const {
    return nItem >= 0 && nItem < topLevelItemCount() ? topLevelItem(nItem) : nullptr;
}

// Inserts a column and returns its index. A negative index fails with -1, one past the end
// appends, and a negative width leaves the section at the header's default.
int CListCtrlEx::InsertColumn(int nCol, const std::string& heading, int nFormat, int nWidth) {
    const int count = columnCount();
    if (nCol < 0) return -1;
    nCol = std::min(nCol, count);
    setColumnCount(count + 1);
    // Texts right of the new column move one column on.
    auto shift = [&](QTreeWidgetItem* item) {
        // Runs from the right so that no text is overwritten before it is copied. With three
        // columns and nCol 1, text 2 goes to 3, then 1 to 2, and column 1 is emptied.
        for (int c = count; c > nCol; --c) item->setText(c, item->text(c - 1));
        item->setText(nCol, QString());
    };
    shift(headerItem());
    for (int i = 0; i < topLevelItemCount(); ++i) shift(topLevelItem(i));
    headerItem()->setText(nCol, platform::ui::ToQString(heading));
    headerItem()->setTextAlignment(nCol, AlignmentOf(nFormat) | Qt::AlignVCenter);
    // Must stay in step with the columns: GetColumnFormat reads this list by column index when the
    // rows are drawn.
    m_formats.insert(m_formats.begin() + nCol, nFormat);
    if (nWidth >= 0) header()->resizeSection(nCol, nWidth);
    return nCol;
}

bool CListCtrlEx::SetColumnWidth(int nCol, int cx) {
    if (nCol < 0 || nCol >= columnCount()) return false;
    header()->resizeSection(nCol, cx);
    return true;
}

int CListCtrlEx::GetColumnWidth(int nCol) const {
    return nCol >= 0 && nCol < columnCount() ? header()->sectionSize(nCol) : 0;
}

int CListCtrlEx::GetColumnFormat(int nCol) const {
    return nCol >= 0 && nCol < static_cast<int>(m_formats.size()) ? m_formats[nCol] : LVCFMT_LEFT;
}

// Returns the index the row really got: with 3 rows, asking for 10 gives 3. The tree owns the item
// from the insertion on.
int CListCtrlEx::InsertItem(int nItem, const std::string& text, int nImage) {
    if (nItem < 0) return -1;
    nItem = std::min(nItem, topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    item->setText(0, platform::ui::ToQString(text));
    item->setData(0, kStateRole, 0u);
    item->setData(0, kImageRole, nImage);
    item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(0));
    insertTopLevelItem(nItem, item);
    return nItem;
}

bool CListCtrlEx::DeleteItem(int nItem) {
    QTreeWidgetItem* item = Item(nItem);
    if (!item) return false;
    // Taking the item out of the tree hands its ownership back, so it has to be deleted here.
    delete takeTopLevelItem(nItem);
    return true;
}

bool CListCtrlEx::DeleteAllItems() {
    // Removes the rows but keeps the columns and their headings, so m_formats stays valid.
    clear();
    return true;
}

bool CListCtrlEx::SetItemText(int nItem, int nSubItem, const std::string& text) {
    QTreeWidgetItem* item = Item(nItem);
    // Column 0 is accepted even before the first column exists, because of the lower bound of 1.
    if (!item || nSubItem < 0 || nSubItem >= std::max(1, columnCount())) return false;
    item->setText(nSubItem, platform::ui::ToQString(text));
    return true;
}

std::string CListCtrlEx::GetItemText(int nItem, int nSubItem) const {
    QTreeWidgetItem* item = Item(nItem);
    if (!item || nSubItem < 0) return {};
    return platform::ui::FromQString(item->text(nSubItem));
}

bool CListCtrlEx::SetItemData(int nItem, uintptr_t data) {
    QTreeWidgetItem* item = Item(nItem);
    if (!item) return false;
    item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(data));
    return true;
}

// A result of 0 can mean a missing row as well as a row whose data was not set.
uintptr_t CListCtrlEx::GetItemData(int nItem) const {
    QTreeWidgetItem* item = Item(nItem);
    return item ? static_cast<uintptr_t>(item->data(0, kDataRole).toULongLong()) : 0;
}

bool CListCtrlEx::SetItemImage(int nItem, int nImage) {
    QTreeWidgetItem* item = Item(nItem);
    if (!item) return false;
    item->setData(0, kImageRole, nImage);
    viewport()->update();
    return true;
}

int CListCtrlEx::GetItemImage(int nItem) const {
    QTreeWidgetItem* item = Item(nItem);
    return item ? item->data(0, kImageRole).toInt() : -1;
}

// nMask picks the bits to change and nState gives their new values. Index -1 applies the change to
// every row.
bool CListCtrlEx::SetItemState(int nItem, unsigned nState, unsigned nMask) {
    if (nItem == -1) {
        bool all = true;
        // The &= does not stop at a failure, so the remaining rows are still set.
        for (int i = 0; i < topLevelItemCount(); ++i) all &= SetItemState(i, nState, nMask);
        return all;
    }
    QTreeWidgetItem* item = Item(nItem);
    if (!item) return false;
    if (nMask & LVIS_FOCUSED) {
        // NoUpdate moves the focus without touching the selection. Taking the focus away acts only
        // if this row has it, so another row's focus survives.
        if (nState & LVIS_FOCUSED)
            setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        else if (currentItem() == item)
            setCurrentIndex(QModelIndex());
    }
    if (nMask & LVIS_SELECTED) {
        // A single-selection list keeps one selected row.
        if ((nState & LVIS_SELECTED) && (m_nStyle & LVS_SINGLESEL))
            selectionModel()->select(indexFromItem(item),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            item->setSelected((nState & LVIS_SELECTED) != 0);
    }
    if (nMask & kStoredStates) {
        unsigned stored = item->data(0, kStateRole).toUInt();
        // Clears the masked bits, then puts in their new values. With LVIS_CUT in the mask and not
        // in nState, the cut mark goes while the state image stays.
        stored = (stored & ~(nMask & kStoredStates)) | (nState & nMask & kStoredStates);
        item->setData(0, kStateRole, stored);
    }
    return true;
}

unsigned CListCtrlEx::GetItemState(int nItem, unsigned nMask) const {
    QTreeWidgetItem* item = Item(nItem);
    if (!item) return 0;
    // Joins the stored bits with the live selection and current row of the view, then cuts the
    // result down to what the caller asked for.
    unsigned state = item->data(0, kStateRole).toUInt() & kStoredStates;
    if (item->isSelected()) state |= LVIS_SELECTED;
    if (currentItem() == item) state |= LVIS_FOCUSED;
    return state & nMask;
}

// Searches after nItem, so -1 starts at the first row. A row must have all the wanted states; with
// no flags, the next row matches whatever its state.
int CListCtrlEx::GetNextItem(int nItem, unsigned nFlags) const {
    unsigned wanted = 0;
    if (nFlags & LVNI_SELECTED) wanted |= LVIS_SELECTED;
    if (nFlags & LVNI_FOCUSED) wanted |= LVIS_FOCUSED;
    for (int i = std::max(nItem + 1, 0); i < topLevelItemCount(); ++i)
        if ((GetItemState(i, wanted) & wanted) == wanted) return i;
    return -1;
}

int CListCtrlEx::GetSelectedCount() const {
    int count = 0;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected()) ++count;
    return count;
}

bool CListCtrlEx::EnsureVisible(int nItem) {
    QTreeWidgetItem* item = Item(nItem);
    if (!item) return false;
    scrollToItem(item);
    return true;
}

void CListCtrlEx::ModifyStyle(unsigned remove, unsigned add) {
    // Removal comes first, so a bit given in both arguments ends up set.
    m_nStyle = (m_nStyle & ~remove) | add;
    setSelectionMode((m_nStyle & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                : QAbstractItemView::ExtendedSelection);
    header()->setSectionsClickable((m_nStyle & LVS_NOSORTHEADER) == 0);
    viewport()->update();
}

// Any other list number sets the normal images. DrawItem uses the small and the state images, and
// either list, once not empty, also moves the labels right through LabelLeft.
void CListCtrlEx::SetImageList(std::vector<QPixmap> images, int nImageList) {
    switch (nImageList) {
        case LVSIL_SMALL: m_smallImages = std::move(images); break;
        case LVSIL_STATE: m_stateImages = std::move(images); break;
        default: m_normalImages = std::move(images); break;
    }
    viewport()->update();
}

const std::vector<QPixmap>& CListCtrlEx::GetImageList(int nImageList) const {
    switch (nImageList) {
        case LVSIL_SMALL: return m_smallImages;
        case LVSIL_STATE: return m_stateImages;
        default: return m_normalImages;
    }
}

void CListCtrlEx::SetTextColor(const QColor& color) {
    m_clrText = color;
    viewport()->update();
}

void CListCtrlEx::SetTextBkColor(const QColor& color) {
    m_clrRowBack = color;
    viewport()->update();
}

void CListCtrlEx::SetBkColor(const QColor& color) {
    m_clrBack = color;
    // The base colour goes into the palette for all colour groups, so changeEvent finds it again
    // when the list is enabled. The palette change itself leaves the text and row colours alone,
    // as changeEvent acts on EnabledChange alone.
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

std::string CListCtrlEx::ShortenToFit(const TextMeasure& measure, std::string_view text, int width,
                                      int margin) {
    // A text that fits exactly is kept whole. Otherwise, with 10 pixels a character, width 54 and
    // margin 4, "ABCDEF" needs 64; "AB..." needs 20 + 30 + 4 = 54 and is the first cut that fits.
    if (text.empty() || measure(text) + margin <= width) return std::string(text);
    const int dots = measure("...");
    size_t end = text.size();
    // Whole characters go from the end; the first one always stays.
    while (true) {
        // Stepping by characters keeps a two-byte character from being cut in half. At 0 a single
        // character is left, and it is returned with the dots even if that is too wide.
        const size_t last = platform::text::PrevChar(text, end);
        if (last == 0) break;
        end = last;
        if (measure(text.substr(0, end)) + dots + margin <= width) break;
    }
    return std::string(text.substr(0, end)) + "...";
}

std::string CListCtrlEx::ShortenToFit(const QFontMetrics& metrics, std::string_view text, int width,
                                      int margin) {
    // Measures the converted text, since that is what drawText receives.
    return ShortenToFit(
        [&metrics](std::string_view s) { return metrics.horizontalAdvance(platform::ui::ToQString(s)); },
        text, width, margin);
}

CListCtrlEx::CellText CListCtrlEx::FitColumnText(const TextMeasure& measure, std::string_view text,
                                                 int columnWidth, int nFormat) {
    CellText cell;
    cell.text = ShortenToFit(measure, text, columnWidth, kColumnMargin);
    const bool shortened = cell.text != text;
    // A shortened text is set left whatever the column's format, so a right-aligned number that no
    // longer fits starts at the column's left inset.
    cell.nFormat = shortened ? LVCFMT_LEFT : (nFormat & 3);
    return cell;
}

int CListCtrlEx::LabelLeft() const {
    // The position is in viewport coordinates and becomes negative when the list is scrolled
    // sideways. Each non-empty image list reserves 16 pixels, also on rows without an image.
    int left = columnCount() > 0 ? header()->sectionViewportPosition(0) : 0;
    if (!m_stateImages.empty()) left += kImageSize;
    if (!m_smallImages.empty()) left += kImageSize;
    return left;
}

QRect CListCtrlEx::GetRowRect(int nItem) const {
    QTreeWidgetItem* item = Item(nItem);
    if (!item) return {};
    const QRect whole = visualItemRect(item);
    const int left = LabelLeft();
    // Right edge of the columns in the viewport: 300 pixels of columns scrolled by 40 end at 260.
    // With the selection extended in a 400-pixel viewport it becomes 400, and the inclusive corner
    // 399. DrawItem works out the same edges, so change both together.
    int right = header()->length() - header()->offset();
    if (m_bExtendSelection) right = std::max(right, m_nClientWidth);
    return QRect(QPoint(left, whole.top()), QPoint(right - 1, whole.bottom()));
}

void CListCtrlEx::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    // The base class is not called: the whole row is drawn here. The list is flat, so the model
    // row is also the item index.
    DrawItem(painter, option.rect, index.row());
}

void CListCtrlEx::DrawItem(QPainter* painter, const QRect& itemRect, int nItem) const {
    QTreeWidgetItem* item = Item(nItem);
    if (!item) return;
    const unsigned state = GetItemState(nItem, ~0u);
    const int nImage = item->data(0, kImageRole).toInt();
    const bool bFocus = hasFocus();
    // A selected row loses its highlight with the focus unless LVS_SHOWSELALWAYS is set; a drop
    // target is highlighted regardless of focus.
    const bool highlighted =
        ((state & LVIS_SELECTED) && (bFocus || (m_nStyle & LVS_SHOWSELALWAYS))) || (state & LVIS_DROPHILITED);
    const QPalette& pal = palette();

    const int colLeft = columnCount() > 0 ? header()->sectionViewportPosition(0) : 0;
    const int labelLeft = LabelLeft();
    int rowRight = header()->length() - header()->offset();
    if (m_bExtendSelection) rowRight = std::max(rowRight, m_nClientWidth);
    const QRect rcAllLabels(QPoint(labelLeft, itemRect.top()), QPoint(rowRight - 1, itemRect.bottom()));

    painter->save();
    painter->fillRect(rcAllLabels, highlighted ? HighlightColor(pal) : m_clrRowBack);
    painter->setPen(highlighted ? HighlightTextColor(pal) : m_clrText);

    // Images: a cut item half in the background colour, a highlighted one
    // half in the highlight colour.
    auto blendOf = [&](const QPixmap& image) {
        // Tested first, so a row that is both cut and highlighted shows the cut look.
        if (state & LVIS_CUT) return Blended(image, m_clrBack);
        if (highlighted) return Blended(image, HighlightColor(pal));
        return image;
    };
    // The index in the state bits counts from one, and 0 means no image: a 2 there draws
    // m_stateImages[1], a 0 becomes -1 and is skipped.
    const int stateImage = static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12) - 1;
    if (stateImage >= 0 && stateImage < static_cast<int>(m_stateImages.size()))
        painter->drawPixmap(QPoint(colLeft, itemRect.top()), m_stateImages[stateImage]);
    const QRect rcItem = visualItemRect(item);
    if (rcItem.width() > 1 && nImage >= 0 && nImage < static_cast<int>(m_smallImages.size())) {
        const int iconLeft = colLeft + (m_stateImages.empty() ? 0 : kImageSize);
        // Centred in the row: in a row 20 pixels high the icon starts 2 pixels below the top.
        const QRect icon(iconLeft, itemRect.top() + (itemRect.height() - kImageSize) / 2, kImageSize,
                         kImageSize);
        painter->drawPixmap(icon, blendOf(m_smallImages[nImage]));
    }

    const QFontMetrics metrics(font());
    const int textFlags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    if (columnCount() > 0) {
        const int col0Right = colLeft + header()->sectionSize(0);
        const QRect rcLabel(QPoint(labelLeft, itemRect.top()), QPoint(col0Right - 1, itemRect.bottom()));
        const std::string label =
            ShortenToFit(metrics, platform::ui::FromQString(item->text(0)), rcLabel.width(), kLabelMargin);
        painter->drawText(rcLabel.adjusted(kLabelInset, 0, -kLabelInset, 0), textFlags | Qt::AlignLeft,
                          platform::ui::ToQString(label));

        const TextMeasure measure = [&metrics](std::string_view s) {
            return metrics.horizontalAdvance(platform::ui::ToQString(s));
        };
        int left = col0Right;
        for (int col = 1; col < columnCount(); ++col) {
            const int width = header()->sectionSize(col);
            const QRect rcCol(left, itemRect.top(), width, itemRect.height());
            // Moved on before the empty-text test; otherwise an empty cell would pull the
            // following columns left.
            left += width;
            const std::string text = platform::ui::FromQString(item->text(col));
            if (text.empty()) continue;
            const CellText cell = FitColumnText(measure, text, width, GetColumnFormat(col));
            painter->drawText(rcCol.adjusted(kColumnInset, 0, -kColumnInset, 0),
                              textFlags | AlignmentOf(cell.nFormat), platform::ui::ToQString(cell.text));
        }
    }

    // Drawn last so that the frame lies over the background and the texts.
    if ((state & LVIS_FOCUSED) && bFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rcAllLabels;
        focus.backgroundColor = highlighted ? HighlightColor(pal) : m_clrRowBack;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
    }
    painter->restore();
}

// Repaints the rows whose look depends on the focus: the focused one for its frame, and the
// selected ones unless their highlight stays without focus.
void CListCtrlEx::RedrawSelectedRows() {
    QRegion region;
    const int focused = GetNextItem(-1, LVNI_FOCUSED);
    if (focused >= 0) region += GetRowRect(focused);
    if (!(m_nStyle & LVS_SHOWSELALWAYS))
        for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
            region += GetRowRect(i);
    if (region.isEmpty()) return;
    viewport()->update(region);
    // Draws at once instead of waiting for the event loop; a hidden viewport is left to the update
    // above.
    if (viewport()->isVisible()) viewport()->repaint(region);
}

void CListCtrlEx::paintEvent(QPaintEvent* event) {
    // Highlights reach the right edge: the strip right of the columns is
    // painted together with whatever the columns needed.
    if (m_bExtendSelection && m_bOwnerDrawn && topLevelItemCount() > 0) {
        const int right = header()->length() - header()->offset();
        if (right < m_nClientWidth) {
            // Starts one pixel inside the columns, or further left if this paint does. With
            // columns ending at 260, a width of 400 and a paint from 300, the strip runs from 259
            // to 399.
            const int left = std::min(right - 1, event->rect().left());
            const QRect strip(left, 0, m_nClientWidth - left, viewport()->height());
            // Asks for another paint, as this one's region is already fixed. A paint that covers
            // the strip asks for nothing, which ends the chain.
            if (!event->region().contains(strip)) viewport()->update(strip);
        }
    }
    QTreeWidget::paintEvent(event);
}

void CListCtrlEx::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    // Read after the base class has handled the resize; GetRowRect, DrawItem and paintEvent use
    // this width to extend the highlight.
    m_nClientWidth = viewport()->width();
}

void CListCtrlEx::OnFocusChange(QWidget* other) {
    // The label editor is a child: its focus changes redraw nothing.
    if (other && isAncestorOf(other)) return;
    if (m_bOwnerDrawn) RedrawSelectedRows();
}

void CListCtrlEx::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    // Null stands for no other widget, so gaining the focus redraws the rows without the child
    // test.
    OnFocusChange(nullptr);
}

void CListCtrlEx::focusOutEvent(QFocusEvent* event) {
    QTreeWidget::focusOutEvent(event);
    // If the focus went to a child, OnFocusChange returns early; if no widget of the application
    // has it, this is null and the rows are redrawn.
    OnFocusChange(QApplication::focusWidget());
}

void CListCtrlEx::changeEvent(QEvent* event) {
    QTreeWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange) return;
    const QPalette& p = palette();
    const bool enabled = isEnabled();
    // Disabled, both the rows and the area behind them take the button face colour; enabled, they
    // return to the palette's base colour.
    m_clrBack = m_clrRowBack = enabled ? WindowColor(p) : ButtonFaceColor(p);
    m_clrText = enabled ? WindowTextColor(p) : GrayTextColor(p);
}
