// Text dump of a loaded definition through the form control: screens, print
// forms and form-design-product forms.
#include "tools/formctl-dump/CQVXFormCtlDumper.h"

#include <cfloat>
#include <cstdint>
#include <sstream>
#include <vector>

#include "docdata/formctrl/CQVXFormCtrl.h"
#include "platform/text/sjis.h"

namespace {

// Q passes its text through here, so the texts in the dump come out as UTF-8 whatever the control
// stores in CP932.
std::string U(const std::string& cp932) {
    return platform::text::ToUtf8(cp932);
}

// A text as one quoted field: line feeds shown as "\n".
std::string Q(const std::string& cp932) {
    // Converting before escaping matters. In CP932 the second byte of a character can be 0x5C, as
    // in "表", and a loop over those bytes would escape half a character. In UTF-8 the bytes of a
    // multibyte character are all 0x80 or above, so the tests below match only real ASCII
    // characters.
    std::string out = "\"";
    for (char c : U(cp932)) {
        // The order of the tests gives line feeds their short form before the general control
        // character case; a tab becomes "\x09" and a carriage return "\x0d". The casts to uint8_t
        // are needed because a signed char from 0x80 up would be negative and count as less than
        // 0x20.
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (uint8_t(c) < 0x20)
            out += platform::text::Format("\\x%02x", uint8_t(c));
        else
            out += c;
    }
    // The quotes are added even around an empty text, which therefore shows as "" and does not
    // vanish from its line.
    return out + "\"";
}

// The unsigned parameter makes a byte-sized field print as a number, where streaming it directly
// would print a character. A negative argument would wrap to a large number, so signed values
// should not go through here.
std::string N(unsigned v) {
    return std::to_string(v);
}

// Pads to at least two digits and does not cut longer values: 5 gives "0x05" and 0x1234 gives
// "0x1234".
std::string X(unsigned v) {
    return platform::text::Format("0x%02X", v);
}

// A length in a form's unit; unset values as "-".
std::string D(double v) {
    // DBL_MAX is the marker for an unset length. The exact comparison works because the marker is
    // a stored constant and not the result of arithmetic.
    if (v == DBL_MAX) return "-";
    // "%g" drops trailing zeros and keeps six significant digits, so 8.0 prints as "8", 12.50 as
    // "12.5" and 1234567 as "1.23457e+06".
    return platform::text::Format("%g", v);
}

std::string Names(const std::vector<std::string>& names) {
    std::string out;
    // The comma goes before every name but the first. Each name is quoted on its own, so a comma
    // inside a name cannot be taken for a separator; an empty list gives an empty string.
    for (size_t k = 0; k < names.size(); ++k) out += (k ? "," : "") + Q(names[k]);
    return out;
}

// Shared by all three definition classes. The getter differs for each class, so the caller makes
// the call and passes its return code along with the filled array.
void DumpGroups(std::ostringstream& o, int rc, const CQVXItemGroupInfoArray& groups) {
    o << "groups " << rc << " " << groups.GetSize() << "\n";
    for (int i = 0; i < groups.GetSize(); ++i) {
        const tagQVXITEMGROUPINFO* g = groups.GetAt(i);
        // Group and member names both go through Q, so a group with members A and B ends in
        // members="A","B".
        o << "  group " << Q(g->groupName) << " comment=" << Q(g->groupComment)
          << " members=" << Names(g->members) << "\n";
    }
}

// Each block follows one pattern: declare a structure or array, let the getter fill it, then print
// a line that starts with the return code. The code is printed and not tested, so each block
// leaves its line whatever the call returned, and the order of lines stays fixed.
void DumpForms(std::ostringstream& o, const CQVXFormCtrl& c) {
    tagQVXFORMSLAYDEFINEINFO d;
    int rc = c.GetFormsLayDefineInfo(&d);
    // defLength is streamed directly and not through N, so it prints according to its own type,
    // with a sign if it has one.
    o << "define " << rc << " lines=" << N(d.lines) << " columns=" << N(d.columns)
      << " length=" << d.defLength << " attrShare=" << N(d.attrShare) << " code=" << N(d.codeSystem)
      << " char1=" << X(d.char1) << " char2=" << X(d.char2) << " option33=" << X(d.option33)
      << " layout=" << X(d.layoutForm) << " dots=" << X(d.dotUnits) << " option28=" << N(d.option28)
      << " nameRule=" << X(d.nameRule) << " extTables=" << N(d.extTables) << "\n";
    tagQVXFORMSLAYDENPYOINFO s;
    rc = c.GetFormsLayDenpyoInfo(&s);
    o << "slip " << rc << " top=" << N(s.slipTop) << " left=" << N(s.slipLeft) << " count=" << N(s.slipCount)
      << " lines=" << N(s.slipLines) << " step=" << N(s.slipStep) << " gap=" << N(s.slipGap)
      << " extra=" << N(s.slipExtra) << "\n";
    tagQVXFORMSLAYITEMGRPPARTINFO part;
    rc = c.GetFormsLayItemGrpPartInfo(&part);
    // The four values are printed whatever the flag is, so they have to be read together with it.
    o << "partition " << rc << " flag=" << N(part.partitionFlag) << " values=" << N(part.partition1) << ","
      << N(part.partition2) << "," << N(part.partition3) << "," << N(part.partition4) << "\n";
    tagQVXFORMSLAYPAPERINFO paper;
    rc = c.GetFormsLayPaperInfo(&paper);
    o << "paper " << rc << " size=" << N(paper.paperSize) << " reduction=" << N(paper.reduction)
      << " spacing=" << N(paper.lineSpacing) << "\n";
    tagQVXFORMSLAYPRINTINFO print;
    rc = c.GetFormsLayPrintInfo(&print);
    o << "print " << rc << " orientation=" << N(print.orientation) << " duplex=" << N(print.duplex)
      << " feed=" << N(print.paperFeed) << " stacker=" << N(print.stacker)
      << " option56=" << X(print.option56High) << "/" << N(print.option56Low) << "\n";
    std::vector<std::string> overlays;
    rc = c.GetFormsLayOverlayNames(overlays);
    // Unlike the group and item lines, this one carries no count; the number of overlays shows
    // only in the list itself.
    o << "overlays " << rc << " " << Names(overlays) << "\n";
    CQVXFormsLayItemGroupInfoArray lay;
    rc = c.GetFormsLayItemGroupInfo(&lay);
    // The label differs from the "groups" line that DumpGroups writes at the end. These entries
    // hold the line and step settings of a group, while the later ones hold its members.
    o << "layGroups " << rc << " " << lay.GetSize() << "\n";
    for (int i = 0; i < lay.GetSize(); ++i) {
        // The entry is only read here and never deleted. It is used while the local array is still
        // in scope, and the same holds for the other GetAt loops.
        const tagQVXFORMSLAYITEMGROUPINFO* g = lay.GetAt(i);
        o << "  group " << Q(g->groupName) << " comment=" << Q(g->groupComment)
          << " lineFlag=" << N(g->lineFlag) << " kind=" << N(g->groupKind) << " attr7=" << N(g->attr7)
          << " line=" << N(g->groupLine) << " step=" << N(g->groupStep) << " lineMode=" << N(g->lineMode)
          << " lineNumber=" << N(g->lineNumber) << " stepMode=" << N(g->stepMode)
          << " stepLines=" << N(g->stepLines) << "\n";
    }
    CQVXFormsItemInfoArray items;
    rc = c.GetFormsItemInfo(&items);
    o << "items " << rc << " " << items.GetSize() << "\n";
    for (int i = 0; i < items.GetSize(); ++i) {
        const tagQVXFORMSITEMINFO* it = items.GetAt(i);
        // Paired values are printed western first, then Japanese: a western size of 9 with a
        // Japanese size of 12 shows as size=9/12. DumpQuillets prints its font pairs the other way
        // round.
        o << "  item level=" << N(it->level) << " name=" << Q(it->itemName)
          << " comment=" << Q(it->itemComment) << " line=" << N(it->line) << " column=" << N(it->column)
          << " class=" << N(it->attrClass) << " length=" << it->length << " fraction=" << N(it->fraction)
          << " repeat=" << it->repeatCount << " size=" << N(it->westernSize) << "/" << N(it->japaneseSize)
          << " pitch=" << N(it->westernPitch) << "/" << N(it->japanesePitch) << " font=" << N(it->westernFont)
          << "/" << N(it->japaneseFont) << " decoration=" << N(it->decoration)
          << " writing=" << N(it->writing) << "\n";
        // The attribute text gets a line of its own, indented deeper than the item it belongs to.
        // Q escapes line feeds, so even a text of several lines stays on this one.
        o << "    attr=" << Q(it->attrText) << "\n";
    }
    CQVXItemGroupInfoArray groups;
    rc = c.GetFormsItemGroupInfo(&groups);
    DumpGroups(o, rc, groups);
}

// Follows the same pattern as DumpForms, but many measures here are floating-point lengths. They
// go through D, so an unset one shows as "-" and can be told from a real zero.
void DumpQuillets(std::ostringstream& o, const CQVXFormCtrl& c) {
    tagQVXQUILLETSLAYDEFINEINFO d;
    int rc = c.GetQuilletsLayDefineInfo(&d);
    // Height comes before width, in keeping with the vertical-first order of the item positions
    // further down.
    o << "define " << rc << " height=" << D(d.formHeight) << " width=" << D(d.formWidth)
      << " length=" << d.defLength << " paper=" << N(d.paperSize) << " feed=" << N(d.paperFeed)
      << " duplex=" << N(d.duplex) << " source=" << N(d.paperSource) << " orientation=" << N(d.orientation)
      << " layout=" << N(d.layoutKind) << " char1=" << X(d.char1) << " char2=" << X(d.char2)
      << " extra=" << D(d.extraLength) << " option54=" << X(d.option54) << " option29=" << X(d.option29)
      << "\n";
    tagQVXQUILLETSLAYDENPYOINFO s;
    rc = c.GetQuilletsLayDenpyoInfo(&s);
    o << "slip " << rc << " length1=" << D(s.slipLength1) << " pitch=" << D(s.slipPitch)
      << " length2=" << D(s.slipLength2) << " span=" << D(s.slipSpan) << "\n";
    tagQVXQUILLETSLAYSYUKEIINFO t;
    rc = c.GetQuilletsLaySyukeiInfo(&t);
    o << "totals " << rc << " " << D(t.totalsLength1) << "," << D(t.totalsLength2) << ","
      << D(t.totalsLength3) << "," << D(t.totalsLength4) << "\n";
    tagQVXQUILLETSLAYGRIDINFO g;
    rc = c.GetQuilletsLayGridInfo(&g);
    // The six grid values and the three colour parts are plain decimal lists told apart only by
    // position, so their order must not change without changing what a reader of the dump sees.
    o << "grid " << rc << " unit=" << N(g.gridUnit) << " option=" << X(g.gridOption)
      << " values=" << N(g.gridValue1) << "," << N(g.gridValue2) << "," << N(g.gridValue3) << ","
      << N(g.gridValue4) << "," << N(g.gridValue5) << "," << N(g.gridValue6)
      << " style=" << N(g.gridLineStyle) << " color=" << N(g.gridColor) << " rgb=" << N(g.gridRed) << ","
      << N(g.gridGreen) << "," << N(g.gridBlue) << "\n";
    tagQVXQUILLETSLAYINTERFACEINFO f;
    rc = c.GetQuilletsLayInterfaceInfo(&f);
    o << "interface " << rc << " kind=" << N(f.interfaceKind) << " option=" << N(f.interfaceOption) << "\n";
    tagQVXQUILLETSLAYMARGININFO m;
    rc = c.GetQuilletsLayMarginInfo(&m);
    // Slashes join a setting to its lengths: the binding side with its width, and the free space
    // setting with its two lengths. A side of 1 with no width set prints as binding=1/-.
    o << "margin " << rc << " binding=" << N(m.bindingSide) << "/" << D(m.bindingWidth)
      << " free=" << N(m.freeSpace) << "/" << D(m.freeSpaceLength1) << "/" << D(m.freeSpaceLength2) << "\n";
    tagQVXQUILLETSLAYZOOMINFO z;
    rc = c.GetQuilletsLayZoomInfo(&z);
    o << "zoom " << rc << " kind=" << N(z.zoomKind) << " percent=" << N(z.zoomPercent)
      << " size=" << N(z.zoomSize) << " height=" << D(z.zoomHeight) << " width=" << D(z.zoomWidth)
      << " guarantee=" << X(z.zoomGuarantee) << "\n";
    // This getter returns the text itself and no code, so the line has no number after its label,
    // unlike its neighbours.
    o << "fonts " << Q(c.GetQuilletsLayFontNames()) << "\n";
    std::vector<std::string> overlays;
    rc = c.GetQuilletsLayOverlayNames(overlays);
    o << "overlays " << rc << " " << Names(overlays) << "\n";
    CQVXQltslayBreakInfoArray breaks;
    rc = c.GetQuilletsLayBreakInfo(&breaks);
    o << "breaks " << rc << " " << breaks.GetSize() << "\n";
    for (int i = 0; i < breaks.GetSize(); ++i) {
        const tagQVXQUILLETSLAYBREAKINFO* b = breaks.GetAt(i);
        // Both groups are always printed, an empty one as "", so the pair keeps its two positions.
        o << "  break item=" << Q(b->breakItemName) << " groups=" << Q(b->breakGroup1) << ","
          << Q(b->breakGroup2) << "\n";
    }
    CQVXQltslayPartitionInfoArray parts;
    rc = c.GetQuilletsLayPartitionInfo(&parts);
    // A list with one entry per group name, whereas DumpForms prints a single partition block for
    // the whole form. The labels differ as well: "partitions" here, "partition" there.
    o << "partitions " << rc << " " << parts.GetSize() << "\n";
    for (int i = 0; i < parts.GetSize(); ++i) {
        const tagQVXQUILLETSLAYPARTITIONINFO* p = parts.GetAt(i);
        // The start and next settings print as mode/lines, so a start mode of 2 with 10 lines
        // shows as start=2/10.
        o << "  partition " << Q(p->groupName) << " lineFlag=" << N(p->lineFlag)
          << " lengths=" << D(p->partLength1) << "," << D(p->partLength2) << " option=" << N(p->partOption)
          << " start=" << N(p->startMode) << "/" << N(p->startLines) << " next=" << N(p->nextMode) << "/"
          << N(p->nextLines) << "\n";
    }
    CQVXQltsItemInfoArray items;
    rc = c.GetQuilletsItemInfo(&items);
    o << "items " << rc << " " << items.GetSize() << "\n";
    for (int i = 0; i < items.GetSize(); ++i) {
        const tagQVXQUILLETSITEMINFO* it = items.GetAt(i);
        // Vertical values come before horizontal ones throughout. The repeat field reads
        // direction:vertical count x horizontal count@vertical pitch,horizontal pitch: direction
        // 1, counts 3 and 2, a vertical pitch of 5 and no horizontal pitch give repeat=1:3x2@5,-.
        o << "  item level=" << N(it->level) << " name=" << Q(it->itemName) << " pos=" << D(it->posVert)
          << "," << D(it->posHorz) << " extent=" << D(it->extentVert) << "," << D(it->extentHorz)
          << " area=" << D(it->areaLength) << " class=" << N(it->attrClass) << " length=" << it->length
          << " fraction=" << N(it->fraction) << " repeat=" << N(it->repeatDirection) << ":"
          << it->repeatCountVert << "x" << it->repeatCountHorz << "@" << D(it->repeatPitchVert) << ","
          << D(it->repeatPitchHorz) << "\n";
        // Font names and pitches are printed Japanese first, then western, the reverse of the
        // pairs in DumpForms.
        o << "    font=" << Q(it->japaneseFontName) << "/" << Q(it->westernFontName)
          << " style=" << N(it->fontStyle) << " size=" << D(it->fontSize) << " color=" << N(it->fontColor)
          << " rgb=" << N(it->colorRed) << "," << N(it->colorGreen) << "," << N(it->colorBlue)
          << " scale=" << N(it->horzScale) << " cpi=" << D(it->japanesePitchCpi) << "/"
          << D(it->westernPitchCpi) << " underline=" << N(it->underline) << " ocrB=" << N(it->ocrB) << "\n";
        o << "    attr=" << Q(it->attrText) << "\n";
    }
    CQVXItemGroupInfoArray groups;
    // Fills the same array type as the calls for the other two classes, which is what lets
    // DumpGroups serve all of them.
    rc = c.GetQuilletsItemGroupInfo(&groups);
    DumpGroups(o, rc, groups);
}

}  // namespace

// The class and common lines are written for any definition. The class then selects the rest: 2
// goes to DumpForms, 3 to DumpQuillets, 1 to the screen blocks below, and any other value ends the
// dump after those two lines.
std::string CQVXFormCtlDumper::Dump(const std::string& pathShown) const {
    std::ostringstream o;
    const CQVXFormCtrl& c = m_ctrl;
    o << "class " << c.GetDefClass() << "\n";
    tagQVXCOMMONINFO common;
    int rc = c.GetDefCommonInfo(&common);
    // When the control has a path, the caller's pathShown is printed in its place, so the caller
    // decides what the dump reveals of the location. An empty path stays empty. pathShown passes
    // through Q and must therefore be CP932 like the other texts.
    o << "common " << rc << " path=" << Q(common.path.empty() ? common.path : pathShown)
      << " name=" << Q(common.name) << " kind=" << N(common.kind) << " unit=" << X(common.unit) << "\n";
    // Both form classes return here, because the getters further down are the ones for screens.
    if (c.GetDefClass() == 2) {
        DumpForms(o, c);
        return o.str();
    }
    if (c.GetDefClass() == 3) {
        DumpQuillets(o, c);
        return o.str();
    }
    // From here on the definition is a screen; its blocks are written inline in the same pattern
    // of getter, return code and fields.
    if (c.GetDefClass() != 1) return o.str();

    tagQVXDISPLAYDEFINEINFO d;
    rc = c.GetDispLayDefineInfo(&d);
    // The length goes through N here, while the two form classes stream theirs directly. The two
    // option29 fields are separate values, kept apart by the suffixes a and b.
    o << "define " << rc << " lines=" << N(d.lines) << " columns=" << N(d.columns)
      << " length=" << N(d.defLength) << " attrShare=" << N(d.attrShare) << " code=" << N(d.codeSystem)
      << " char1=" << X(d.char1) << " char2=" << X(d.char2) << " option33=" << X(d.option33)
      << " layout=" << X(d.layoutForm) << " option29a=" << X(d.option29a) << " color=" << N(d.color)
      << " lineDrawing=" << X(d.lineDrawing) << " option28=" << X(d.option28) << " nameRule=" << X(d.nameRule)
      << " extTables=" << N(d.extTables) << " option29b=" << X(d.option29b) << "\n";

    tagQVXDISPLAYDENPYOINFO s;
    rc = c.GetDispLayDenpyoInfo(&s);
    o << "slip " << rc << " count=" << N(s.slipCount) << " lines=" << N(s.slipLines)
      << " step=" << N(s.slipStep) << " option=" << N(s.slipOption) << " extra=" << N(s.slipExtra) << "\n";

    tagQVXDISPLAYINPUTINFO in;
    rc = c.GetDispLayInputInfo(&in);
    o << "input " << rc << " option=" << X(in.inputOption) << " used=" << X(in.inputUsed)
      << " color=" << N(in.inputColor) << " option2=" << X(in.inputOption2)
      << " option3=" << X(in.inputOption3) << " intensity=" << X(in.inputIntensity) << "\n";

    tagQVXDISPLAYERRORINFO er;
    rc = c.GetDispLayErrorInfo(&er);
    o << "error " << rc << " scope=" << X(er.errorScope) << " option1=" << X(er.errorOption1)
      << " option2=" << X(er.errorOption2) << " used=" << X(er.errorUsed) << " color=" << N(er.errorColor)
      << " option3=" << X(er.errorOption3) << " option4=" << X(er.errorOption4)
      << " intensity=" << X(er.errorIntensity) << "\n";

    tagQVXDISPLAYSELECTINFO se;
    rc = c.GetDispLaySelectInfo(&se);
    o << "select " << rc << " option1=" << X(se.selectOption1) << " option2=" << X(se.selectOption2)
      << " used=" << X(se.selectUsed) << " option3=" << X(se.selectOption3) << " color=" << N(se.selectColor)
      << " option4=" << X(se.selectOption4) << " intensity=" << X(se.selectIntensity) << "\n";

    tagQVXDISPLAYSEPARATEINFO sp;
    rc = c.GetDispLaySeparateInfo(&sp);
    // Each area prints as size/flag, so area80=5/1 means size 5 with flag 1. The flag is shown
    // even when the size is 0.
    o << "separate " << rc << " arrangement=" << N(sp.arrangement) << " area80=" << N(sp.area80Size) << "/"
      << N(sp.area80Flag) << " area40=" << N(sp.area40Size) << "/" << N(sp.area40Flag)
      << " area20=" << N(sp.area20Size) << "/" << N(sp.area20Flag) << " splitOption=" << X(sp.splitOption)
      << "\n";

    CQVXDisplayAttentionInfoArray attentions;
    rc = c.GetDispLayAttentionInfo(&attentions);
    o << "attentions " << rc << " " << attentions.GetSize() << "\n";
    for (int i = 0; i < attentions.GetSize(); ++i) {
        const tagQVXDISPLAYATTENTIONINFO* a = attentions.GetAt(i);
        // The aid is written in hex here and again in the menu items, so the same value looks
        // alike in both places and can be searched for.
        o << "  aid=" << X(a->aid) << " name=" << Q(a->attentionName) << " comment=" << Q(a->attentionComment)
          << " flag=" << N(a->attentionFlag) << "\n";
    }

    tagQVXDISPLAYORDERINFO order;
    CQVXDisplayOrderItemInfoArray orderItems;
    // One call fills both the header structure and the entry array, so the single return code
    // covers the two of them.
    rc = c.GetDispLayOrderInfo(&order, &orderItems);
    // The bare number at the end of the line is the count of entries that follow, one per line.
    o << "order " << rc << " name=" << Q(order.orderName) << " text=" << Q(order.orderText)
      << " kind=" << N(order.orderKind) << " target=" << Q(order.orderTarget) << " " << orderItems.GetSize()
      << "\n";
    for (int i = 0; i < orderItems.GetSize(); ++i) {
        const tagQVXDISPLAYORDERITEMINFO* e = orderItems.GetAt(i);
        o << "  kind=" << N(e->kind) << " target=" << Q(e->target) << " note1=" << Q(e->note1)
          << " note2=" << Q(e->note2) << "\n";
    }

    CQVXDisplayMenuInfoArray menus;
    rc = c.GetDispLayMenuInfo(&menus);
    o << "menus " << rc << " " << menus.GetSize() << "\n";
    for (int i = 0; i < menus.GetSize(); ++i) {
        const tagQVXDISPLAYMENUINFO* m = menus.GetAt(i);
        // The last number is again a count without a label: a menu 1 with two items ends its line
        // in 2 and is followed by two item lines.
        o << "  menu " << N(m->menuNo) << " title=" << Q(m->menuTitle) << " " << m->menuItems.GetSize()
          << "\n";
        // The items are stored inside their menu's entry, so this loop has to run while menus is
        // still alive. The deeper indent ties each item to the menu line above it.
        for (int k = 0; k < m->menuItems.GetSize(); ++k) {
            const tagQVXDISPLAYMENUITEMINFO* it = m->menuItems.GetAt(k);
            o << "    item " << N(it->itemNo) << " label=" << Q(it->label)
              << " attention=" << Q(it->attentionName) << " comment=" << Q(it->attentionComment)
              << " aid=" << X(it->aid) << " flag3=" << N(it->menuFlag3) << " flag0=" << N(it->menuFlag0)
              << "\n";
        }
    }

    tagQVXDISPLAYHELPINFO help;
    rc = c.GetDispLayHelpInfo(&help);
    // The three texts are always printed, empty ones as "", so their numbering from 0 to 2 stays
    // visible.
    o << "help " << rc << " text0=" << Q(help.helpText0) << " text1=" << Q(help.helpText1)
      << " text2=" << Q(help.helpText2) << "\n";

    std::string mediaName;
    rc = c.GetDispLayMediaName(mediaName);
    // The name comes back through a string reference and not a structure; if it is empty, the line
    // still shows the code and "".
    o << "mediaName " << rc << " " << Q(mediaName) << "\n";

    CQVXDispItemInfoArray items;
    rc = c.GetDispItemInfo(&items);
    o << "items " << rc << " " << items.GetSize() << "\n";
    for (int i = 0; i < items.GetSize(); ++i) {
        const tagQVXDISPITEMINFO* it = items.GetAt(i);
        // The item class is written in hex for screens, whereas both form dumps write it in
        // decimal, so the same number can look different between dumps.
        o << "  item kind=" << N(it->kind) << " name=" << Q(it->itemName) << " comment=" << Q(it->itemComment)
          << " line=" << N(it->line) << " column=" << N(it->column) << " class=" << X(it->attrClass)
          << " length=" << N(it->length) << " fraction=" << N(it->fraction)
          << " repeat=" << N(it->repeatCount) << " io=" << N(it->ioClass) << " intensity=" << N(it->intensity)
          << " bit8=" << N(it->attrBit8) << " bit9=" << N(it->attrBit9) << " color=" << N(it->color)
          << " color2=" << N(it->color2) << "\n";
        // Kept on its own line as in the form dumps, which leaves the fixed fields above it
        // together on one line.
        o << "    attr=" << Q(it->attrText) << "\n";
    }

    // The item groups close the screen dump just as they close the two form dumps, in the same
    // layout.
    CQVXItemGroupInfoArray groups;
    rc = c.GetDispItemGroupInfo(&groups);
    DumpGroups(o, rc, groups);
    return o.str();
}
