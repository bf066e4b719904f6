// The Japanese-name commands' shared rules.
#include "apps/home/settings/QVXItemDicRules.h"

#include "platform/text/sjis.h"
#include "request/CQVXOOpConvertJPInf.h"
#include "sysstore/CQVXSysOpItemDicOpt.h"

namespace txt = platform::text;

namespace {

// The first byte of a separator that the entry's one byte can carry; 0 for
// none and for a double-byte character.
char SeparatorByte(const std::string& text) {
    if (text.empty() || txt::IsLeadByte(text[0])) return 0;
    return text[0];
}

}  // namespace

void QVXCreateDefaultConvertRules(CQVXSysOpItemDicOpt* options) {
    if (!options || !options->GetAllOpConvertRule().empty()) return;
    options->SetItemConv(255);
    for (uint32_t kind : kQVXConvertRuleKinds) {
        CQVXOpConvertRule rule;
        rule.SetObjType(kind);
        options->AddOpConvertRule(&rule);
    }
}

void QVXRuleToEntry(const CQVXOpConvertRule& rule, CQVXOOpConvertJPRule& out) {
    out.SetTargetKind(rule.GetObjType());
    out.SetSeparateFlag(rule.GetConvMethodflg());
    out.SetCommonLen(rule.GetComCharnum());
    out.SetSepLen(rule.GetConvCharnum());
    out.SetSepChar(SeparatorByte(rule.GetDelimChar()));
    out.SetKeepSepChar(static_cast<int32_t>(rule.GetDelimCharFlag()));
}

void QVXRuleFromEntry(const CQVXOOpConvertJPRule& in, CQVXOpConvertRule& rule) {
    rule.SetObjType(in.GetTargetKind());
    rule.SetConvMethodflg(in.GetSeparateFlag());
    rule.SetComCharnum(in.GetCommonLen());
    rule.SetConvCharnum(in.GetSepLen());
    const char byte = in.GetSepChar();
    const std::string old = rule.GetDelimChar();
    // A separator the byte could not carry stays when the entry left it as
    // it went; a lone lead byte is never stored.
    const bool keep =
        (byte == 0 && !old.empty() && SeparatorByte(old) == 0) || (byte != 0 && txt::IsLeadByte(byte));
    if (!keep) rule.SetDelimChar(byte ? std::string(1, byte).c_str() : "");
    rule.SetDelimCharFlag(static_cast<uint32_t>(in.IsKeepSepChar()));
}

const std::string& QVXOutsideDictionaryMissingText() {
    return txt::sjis(
        "Orrelがインストールされていないため使用できません\n"
        "Orrelをインストールするか、QV-MIRVEL固有機能を使用してください");
}
