// Text dump of a loaded definition through the form control.
#include "tools/formctl-dump/CQVXFormCtlDumper.h"

#include <cstdint>
#include <sstream>

#include "docdata/formctrl/CQVXFormCtrl.h"
#include "platform/text/sjis.h"

namespace {

std::string U(const std::string& cp932) {
    return platform::text::ToUtf8(cp932);
}

// A text as one quoted field: line feeds shown as "\n".
std::string Q(const std::string& cp932) {
    std::string out = "\"";
    for (char c : U(cp932)) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (uint8_t(c) < 0x20)
            out += platform::text::Format("\\x%02x", uint8_t(c));
        else
            out += c;
    }
    return out + "\"";
}

std::string N(unsigned v) {
    return std::to_string(v);
}

std::string X(unsigned v) {
    return platform::text::Format("0x%02X", v);
}

}  // namespace

std::string CQVXFormCtlDumper::Dump(const std::string& pathShown) const {
    std::ostringstream o;
    const CQVXFormCtrl& c = m_ctrl;
    o << "class " << c.GetDefClass() << "\n";
    tagQVXCOMMONINFO common;
    int rc = c.GetDefCommonInfo(&common);
    o << "common " << rc << " path=" << Q(common.path.empty() ? common.path : pathShown)
      << " name=" << Q(common.name) << " kind=" << N(common.kind) << " unit=" << X(common.unit) << "\n";
    if (c.GetDefClass() != 1) return o.str();

    tagQVXDISPLAYDEFINEINFO d;
    rc = c.GetDispLayDefineInfo(&d);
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
    o << "separate " << rc << " arrangement=" << N(sp.arrangement) << " area80=" << N(sp.area80Size) << "/"
      << N(sp.area80Flag) << " area40=" << N(sp.area40Size) << "/" << N(sp.area40Flag)
      << " area20=" << N(sp.area20Size) << "/" << N(sp.area20Flag) << " splitOption=" << X(sp.splitOption)
      << "\n";

    CQVXDisplayAttentionInfoArray attentions;
    rc = c.GetDispLayAttentionInfo(&attentions);
    o << "attentions " << rc << " " << attentions.GetSize() << "\n";
    for (int i = 0; i < attentions.GetSize(); ++i) {
        const tagQVXDISPLAYATTENTIONINFO* a = attentions.GetAt(i);
        o << "  aid=" << X(a->aid) << " name=" << Q(a->attentionName) << " comment=" << Q(a->attentionComment)
          << " flag=" << N(a->attentionFlag) << "\n";
    }

    tagQVXDISPLAYORDERINFO order;
    CQVXDisplayOrderItemInfoArray orderItems;
    rc = c.GetDispLayOrderInfo(&order, &orderItems);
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
        o << "  menu " << N(m->menuNo) << " title=" << Q(m->menuTitle) << " " << m->menuItems.GetSize()
          << "\n";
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
    o << "help " << rc << " text0=" << Q(help.helpText0) << " text1=" << Q(help.helpText1)
      << " text2=" << Q(help.helpText2) << "\n";

    std::string mediaName;
    rc = c.GetDispLayMediaName(mediaName);
    o << "mediaName " << rc << " " << Q(mediaName) << "\n";

    CQVXDispItemInfoArray items;
    rc = c.GetDispItemInfo(&items);
    o << "items " << rc << " " << items.GetSize() << "\n";
    for (int i = 0; i < items.GetSize(); ++i) {
        const tagQVXDISPITEMINFO* it = items.GetAt(i);
        o << "  item kind=" << N(it->kind) << " name=" << Q(it->itemName) << " comment=" << Q(it->itemComment)
          << " line=" << N(it->line) << " column=" << N(it->column) << " class=" << X(it->attrClass)
          << " length=" << N(it->length) << " fraction=" << N(it->fraction)
          << " repeat=" << N(it->repeatCount) << " io=" << N(it->ioClass) << " intensity=" << N(it->intensity)
          << " bit8=" << N(it->attrBit8) << " bit9=" << N(it->attrBit9) << " color=" << N(it->color)
          << " color2=" << N(it->color2) << "\n";
        o << "    attr=" << Q(it->attrText) << "\n";
    }

    CQVXItemGroupInfoArray groups;
    rc = c.GetDispItemGroupInfo(&groups);
    o << "groups " << rc << " " << groups.GetSize() << "\n";
    for (int i = 0; i < groups.GetSize(); ++i) {
        const tagQVXITEMGROUPINFO* g = groups.GetAt(i);
        o << "  group " << Q(g->groupName) << " comment=" << Q(g->groupComment) << " members=";
        for (size_t k = 0; k < g->members.size(); ++k) o << (k ? "," : "") << Q(g->members[k]);
        o << "\n";
    }
    return o.str();
}
