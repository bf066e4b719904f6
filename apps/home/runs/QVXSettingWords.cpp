// The reader's words of the run settings.
#include "apps/home/runs/QVXSettingWords.h"

#include "apps/common/QVXRunSettings.h"
#include "apps/home/runs/CQVXOutputDocument.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXSysManage.h"

using platform::text::sjis;
namespace rs = QVXRunSetting;

// The settings are copied once, so later changes to them do not show in an existing object. Should
// a name occur twice, the later value wins.
QVXSettingWords::QVXSettingWords() {
    for (auto& [name, value] : CQVXOutputDocument::BuildRunSettings()) m_values[name] = value;
}

// The lookup uses find, so asking for an unknown name adds nothing to the map. The shared static
// empty string gives such a name something that outlives the call to refer to.
const std::string& QVXSettingWords::operator[](const char* name) const {
    static const std::string empty;
    auto it = m_values.find(name);
    return it == m_values.end() ? empty : it->second;
}

std::string QVXSettingWords::YesNo(const char* name) const {
    return YesNoFlag(Is(name, "ON"));
}

std::string QVXSettingWords::Word(const char* name,
                                  std::initializer_list<std::pair<const char*, const char*>> words) const {
    // Pairs are tried in order and the first match wins. The comparison is exact and
    // case-sensitive, so an unexpected value gives an empty text instead of a default.
    for (const auto& [value, word] : words)
        if (Is(name, value)) return sjis(word);
    return {};
}

std::string QVXSettingWords::Package() const {
    return Word(rs::OutputPackage, {{"ON", "納品形式"}, {"OFF", "単一出力"}});
}

std::string QVXSettingWords::Subject() const {
    return Word(rs::SelectSubject, {{"PROGRAM", "プログラム主体"}, {"COPY", "登録集主体"}});
}

// "PROGRAM/CLASS" is compared as one whole value here; the slash does not separate members as it
// does in CopyTypeNames.
std::string QVXSettingWords::SubjectSub() const {
    return Word(rs::SelectSubjectSub, {{"PROGRAM/CLASS", "プログラム／クラス"},
                                       {"PROGRAM", "プログラム"},
                                       {"CLASS", "クラス"},
                                       {"COBOL", "COBOL登録集"},
                                       {"FORM", "画面帳票定義体"},
                                       {"FILE", "ファイル定義体"}});
}

// OutputFormat counts only when OutputPackage is "ON"; otherwise the answer is the plain Word text
// whatever the format says. Within a package, every value except exactly "Word" is shown as HTML.
std::string QVXSettingWords::DesignFormat() const {
    if (!Is(rs::OutputPackage, "ON")) return sjis("WORDで出力");
    return sjis(Is(rs::OutputFormat, "Word") ? "WORD & EXCELで出力" : "HTMLで出力");
}

std::string QVXSettingWords::FullPathName() const {
    return Word(rs::OutputFullPathName,
                {{"ON", "フルパスファイル名を出力する"}, {"OFF", "ファイル名のみを出力する"}});
}

std::string QVXSettingWords::TypeOfCopy() const {
    return Word(rs::OutputTypeOfCopy,
                {{"SOURCE", "原文名／原文名定数で出力する"}, {"FILE", "ファイル名で出力する"}});
}

std::string QVXSettingWords::ProgramScope() const {
    return Word(rs::ProgramScope, {{"MAIN", "主プログラムのみを出力"}, {"ALL", "全てのプログラムを出力"}});
}

// The caller passes the setting's name because two settings share this wording. Only "ON" selects
// the including text; an absent setting reads as excluding.
std::string QVXSettingWords::DspPrnRepFile(const char* name) const {
    return DspPrnRepFlag(Is(name, "ON"));
}

std::string QVXSettingWords::CollectionUnit() const {
    return Word(rs::CollectionUnit, {{"FILE", "ファイル名で集約して出力する"},
                                     {"EXTERNAL", "外部名で集約して出力する"},
                                     {"OFF", "集約せずに出力する"}});
}

std::string QVXSettingWords::KRBASEClass() const {
    return Word(rs::KRBASEClassInheritance,
                {{"ON", "KRBASEクラスを出力する"}, {"OFF", "KRBASEクラスを出力しない"}});
}

// The log and the confirmation read the same setting and differ only in wording: the short form
// here, a full sentence in HVNZENTForConfirmation. A new value must be added to both.
std::string QVXSettingWords::HVNZENTForLog() const {
    return Word(rs::HVNZENTCommonProc, {{"ON", "対象とする"}, {"OFF", "対象としない"}});
}

std::string QVXSettingWords::HVNZENTForConfirmation() const {
    return Word(rs::HVNZENTCommonProc, {{"ON", "Halvern/ZENTにより定義された共通手続きを対象とする"},
                                        {"OFF", "Halvern/ZENTにより定義された共通手続きを対象としない"}});
}

std::string QVXSettingWords::PathForm(const char* name) const {
    return Word(name, {{"FULL", "フルパスファイル名を出力する"},
                       {"FILE", "ファイル名のみを出力する"},
                       {"NONE", "ファイル名を出力しない"}});
}

// The line is dropped only for the combination of path form "NONE" and name type "FILE", where no
// file name is output at all. "NONE" with "SOURCE" still shows it, since the source name is then
// output.
bool QVXSettingWords::ShowsNameType(const char* nameType, const char* pathForm) const {
    return !(Is(pathForm, "NONE") && Is(nameType, "FILE"));
}

std::string QVXSettingWords::NameType(const char* name) const {
    return Word(name, {{"SOURCE", "原文名／原文名定数で出力する"}, {"FILE", "ファイル名で出力する"}});
}

std::string QVXSettingWords::RecordNameCollection() const {
    return Word(rs::RecordNameCollection,
                {{"ON", "データ項目名＋レコード名で集約"}, {"OFF", "データ項目名のみで集約"}});
}

std::string QVXSettingWords::FormationCollection() const {
    return Word(rs::FormationCollection, {{"ON", "ファイル名＋編成で集約"}, {"OFF", "ファイル名のみで集約"}});
}

std::string QVXSettingWords::OutputLayout() const {
    return Word(rs::OutputLayout, {{"NORMAL", "調査結果毎に出力"},
                                   {"ONETOONE", "対象項目と被対象項目の関係が１対１で出力"},
                                   {"ONETOMANY", "対象項目と被対象項目の関係が１対複数で出力"}});
}

std::string QVXSettingWords::CopyExtraction() const {
    return Word(rs::CopyExtraction, {{"BEFORE", "登録集展開前"}, {"AFTER", "登録集展開後"}});
}

// Any value other than "OFF" is passed through as written, so a limit of "100" is shown as "100"
// and an unknown name as an empty text.
std::string QVXSettingWords::Limit(const char* name) const {
    return Is(name, "OFF") ? sjis("制限なし") : (*this)[name];
}

// The value is a list separated by slashes, but the result follows the order of this table:
// "FILE/COBOL" gives the COBOL name first, then the FILE name. Members missing from the table are
// ignored.
std::vector<std::string> QVXSettingWords::CopyTypeNames() const {
    static const std::pair<const char*, const char*> members[] = {{"COBOL", "COBOL登録集"},
                                                                  {"FILE", "ファイル定義体"},
                                                                  {"DISPLAY", "画面定義体"},
                                                                  {"PRINT", "帳票定義体"}};
    const std::string& value = (*this)[rs::CopyType];
    std::vector<std::string> set;
    size_t start = 0;
    // The condition includes the end position, so an empty value still yields one empty part,
    // which matches no member. After the last part start is size + 1 and the loop ends.
    while (start <= value.size()) {
        size_t end = value.find('/', start);
        if (end == std::string::npos) end = value.size();
        set.push_back(value.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> names;
    for (const auto& [member, name] : members)
        for (const std::string& s : set)
            if (s == member) {
                names.push_back(sjis(name));
                // Leaving after the first match lists a member once even when the value repeats
                // it, as in "FILE/FILE".
                break;
            }
    return names;
}

// Any nonzero number counts as on; YesNo comes here with the result of its "ON" comparison.
std::string QVXSettingWords::YesNoFlag(uint32_t on) {
    return sjis(on ? "指定あり" : "指定なし");
}

std::string QVXSettingWords::DspPrnRepFlag(uint32_t on) {
    return sjis(on ? "表示・印刷・報告書ファイルを含めて出力する"
                   : "表示・印刷・報告書ファイルを含めて出力しない");
}

// 0 and 1 have their own words; every other number reads as output without collecting.
std::string QVXSettingWords::FileIntensive(uint32_t unit) {
    return sjis(unit == 0   ? "ファイル名で集約して出力する"
                : unit == 1 ? "外部名で集約して出力する"
                            : "集約せずに出力する");
}

std::string QVXSettingWords::KRBASEFlag(uint32_t on) {
    return sjis(on ? "KRBASEクラスを出力する" : "KRBASEクラスを出力しない");
}

std::string QVXSettingWords::FormControlsFlag(uint32_t on) {
    return sjis(on ? "全てのコントロールを出力対象とする"
                   : "イベント定義を行っているコントロールを出力対象とする");
}

// The number is compared as a whole, so a mixed one such as 0x10102 matches none of the three and
// gives an empty text.
std::string QVXSettingWords::ClauseOutput(uint32_t output) {
    return sjis(output == 0x10101   ? "次段に出力する"
                : output == 0x20202 ? "最終段に出力する"
                : output == 0x40404 ? "出力しない"
                                    : "");
}

// Each step down to the module set may return null, and any null ends in the empty text. The set
// flag must be exactly 1; after that, an extract flag other than 1 selects the wording for all
// assets.
std::string QVXSettingWords::CommonModules(CQVXSysManage* sys) {
    if (!sys) return {};
    if (CQVXSysOption* options = sys->GetSysOption())
        if (CQVXSysOpCommonSource* common = options->GetSysOpCommonSource())
            if (CQVXSysOpComSourceSet* set = common->GetComModuleSource())
                if (set->GetSetFlag() == 1)
                    return sjis(set->GetExtractFlag() == 1
                                    ? "プログラムから呼び出されているモジュールを対象とする"
                                    : "指定されたフォルダ、または、ワイルドカード内の全資産を対象とする");
    return {};
}

// A nonzero result from the lookup counts as not found. Definitions that are null or have no
// output options are skipped, so the result can come from a later entry than the first. It is the
// document's own pointer, not a copy.
CQVXEachOutOp* QVXSettingWords::DocumentOptions(CQVXSysManage* sys, const char* name,
                                                std::vector<CQVXDocument*>& documents) {
    CQVXDataMap* map = sys ? sys->GetDataMap() : nullptr;
    if (!map || map->GetOriginalNameDocument(sjis(name), &documents) != 0) return nullptr;
    for (CQVXDocument* d : documents)
        if (d && d->GetEachOutOp()) return d->GetEachOutOp();
    return nullptr;
}
