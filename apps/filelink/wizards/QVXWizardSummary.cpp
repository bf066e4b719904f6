// The summaries of the first and last wizard pages. Sections start with a
// heading line, their lines are indented by two blanks, the options of a
// document by four; a list's further items stand under its first "+".
#include "apps/filelink/wizards/QVXWizardSummary.h"

#include <vector>

#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "apps/filelink/wizards/CQVXOutInfomation.h"
#include "apps/filelink/wizards/QVXWizardStrings.h"
#include "foundation/check/CQVXOperateString.h"
#include "foundation/check/CQVXUncPath.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXSysManage.h"

namespace {

// Builds the wizard summaries as one text from the record, which is only read, and the open
// system. A Text collects the lines: DatabaseSections writes the opening both summaries share, and
// QVXFinalSummary goes on with the parts the document family needs. The options of single
// documents are gathered in a second Text and added as one block. The wording comes by id from the
// wizard table, so many branches do no more than choose an id. m_OutputCatList must be set before
// the final summary or QVXHasDeliveryList is called.
const std::string& S(int id) {
    return QVXWizardString(id);
}

// Takes a bool because the fields do not agree on their value for on: some use 1, m_nDataItemRefer
// uses 2, and m_nCrossLineNumber counts as on for anything but 3. Each caller makes the comparison
// itself.
const std::string& OnOff(bool on) {
    return S(on ? 20919 : 20920);
}

// A path for which no remote connection is found is shown as it is.
std::string NetworkForm(const std::string& path) {
    CQVXUncPath unc;
    const std::string remote = unc.GetRemoteConnectionPath(path);
    return remote.empty() ? path : remote;
}

// Text that is only ever appended to. Line ends each line with CR LF, and the spacing between
// sections relies on that.
class Text {
public:
    // Starts a section with its heading.
    void Section(const std::string& heading) {
        // The text so far already ends in CR LF, so one more makes the empty line between
        // sections. The first section gets none.
        if (!m_text.empty()) m_text += "\r\n";
        m_text += heading + "\r\n";
    }
    void Line(const std::string& line, int indent = 2) { m_text += std::string(indent, ' ') + line + "\r\n"; }
    // label and the items, each after "+", the later ones under the first.
    void List(const std::string& label, const std::vector<std::string>& items, int indent = 2) {
        // Without items the label still appears, alone and without a "+", so the reader sees that
        // nothing was chosen.
        if (items.empty()) {
            Line(label, indent);
            return;
        }
        // Later items are indented by the label's length in bytes. A full-width character is two
        // bytes in CP932 and two columns wide in a fixed-pitch font, so the "+" signs line up: a
        // label of three such characters puts six blanks before the second "+".
        for (size_t i = 0; i < items.size(); ++i)
            Line((i == 0 ? label : std::string(label.size(), ' ')) + "+" + items[i], indent);
    }
    // A section without a heading line of its own.
    void Body(const std::string& body) {
        // Returning here keeps an empty body from leaving a stray empty line. A body that is added
        // must bring its own line ends.
        if (body.empty()) return;
        if (!m_text.empty()) m_text += "\r\n";
        m_text += body;
    }
    const std::string& str() const { return m_text; }

private:
    std::string m_text;
};

void DatabaseSections(Text& t, const CQVXOutInfomation& info) {
    t.Section(S(20762));
    t.Line(info.m_strSystemId);
    t.Section(S(20901));
    // This id stays when the lowest bit of m_nDbCreate is clear, whatever the create type says.
    // With m_nDbCreate 3 and type 2 the id becomes 20850; with m_nDbCreate 2 and type 2 it remains
    // 20801.
    int type = 20801;
    if (info.m_nDbCreate & 1) {
        switch (info.m_nDbCreateType) {
            case 2: type = 20850; break;
            case 3: type = 20851; break;
            case 4: type = 20993; break;
            default: type = 20852; break;
        }
    }
    t.Line(S(type));
    t.Line(S(20916) + S(info.m_strAutoDatabase.empty() ? 20918 : 20917));
    t.Section(S(20902));
    t.Line(info.m_strDatabase);
    CQVXSysManage* sys = info.m_pSysManage;
    // The link section is left out altogether when no system is open or the system's structure has
    // no node for this database.
    if (CQVXSysStruct* node = sys ? sys->GetSysStructDb(info.m_strDatabase) : nullptr) {
        t.Section(S(20910));
        t.Line(node->GetId() + S(node->GetLevel() == 0 ? 20911 : 20912));
    }
}

// Three-way choice for the investigation's condition sections; the other families' file name line
// in QVXFinalSummary knows only the first two texts.
const std::string& FileNameChoice(int value) {
    return S(value == 1 ? 20926 : value == 2 ? 20927 : 20932);
}

const std::string& FileKinds(bool all) {
    return S(all ? 20957 : 20958);
}

const std::string& Gathering(uint32_t mode) {
    return S(mode == 0 ? 21009 : mode == 1 ? 21010 : 21011);
}

// The registry is read again on each call, which happens only for a media document that names no
// file of its own.
std::string DefaultMediaFile() {
    CQVXRegAccess reg;
    CQVXLocalMachine* machine = reg.ReadLocalMachine();
    return (machine ? machine->GetDefaultDir() : std::string()) + "/" + QVXFileLinkString(IDS_FLK_MEDIA_FILE);
}

// The own options of one document, when its kind belongs to the run's family.
void DocumentBlock(Text& t, const CQVXOutInfomation& info, CQVXDataMap* map, uint32_t kind,
                   const std::string& name) {
    CQVXDocument* doc = map ? map->GetDocument(name) : nullptr;
    // Stands in for a document the map does not know or one without options, so its block is still
    // written, with the values of a freshly constructed CQVXEachOutOp. It must live as long as the
    // reference each that may be bound to it.
    CQVXEachOutOp none;
    CQVXEachOutOp& each = doc && doc->GetEachOutOp() ? *doc->GetEachOutOp() : none;
    const uint32_t flag = each.GetOutputFlag();
    const int family = info.m_nDocFamily;
    const auto block = [&t](const std::string& title) { t.Line(title, 2); };
    const auto line = [&t](const std::string& text) { t.Line(text, 4); };
    // Family 1 takes its options from the document's own CQVXEachOutOp, while families 2 and 3
    // take theirs from fields of the record. A kind that is not among the cases of its family adds
    // no block.
    if (family == 1) {
        switch (kind) {
            case 210040:
                block(S(20950));
                line(S(20952) + OnOff(flag == 1));
                return;
            case 510010:
            case 510020: {
                uint32_t fileFlag = flag;
                // 510020 has no file-kind choice of its own here: it shows that of document
                // 510010, looked up by number. Only if that document or its options are missing
                // does its own flag count. The gathering line still uses the document's own
                // setting.
                if (kind == 510020) {
                    CQVXDocument* area = map ? map->GetDocument(static_cast<uint32_t>(510010)) : nullptr;
                    if (area && area->GetEachOutOp()) fileFlag = area->GetEachOutOp()->GetOutputFlag();
                }
                block(S(kind == 510010 ? 20961 : 21012));
                line(S(20953) + FileKinds(fileFlag == 1));
                line(Gathering(each.GetFileListIntensive()));
                return;
            }
            case 610010:
                block(S(20962));
                line(S(20954) + S(flag == 1 ? 20959 : 20960));
                return;
            case 1010010:
                block(platform::text::sjis("[フォーム定義固有オプション]"));
                // Bits 1 and 2 of GetOutput are independent. A value of 3 lists the common
                // procedures and shows the count option as on; a value of 2 shows only the count
                // as on.
                line(platform::text::sjis("出力対象(共通手続き)指定：") +
                     platform::text::sjis((each.GetOutput() & 1) ? "共通手続き一覧を出力する"
                                                                 : "共通手続き一覧を出力しない"));
                line(platform::text::sjis("Halvern/ZENT定義による共通手続き数出力指定：") +
                     OnOff(each.GetOutput() & 2));
                line(platform::text::sjis("出力対象(コントロール)指定：") +
                     platform::text::sjis(flag == 1 ? "全てのコントロールを出力する"
                                                    : "イベント定義を行っているコントロールを出力する"));
                return;
            case 310010:
            case 410010: {
                block(S(kind == 310010 ? 20951 : 20964));
                // Only 410010 has folders and an extension to show; the media file and the last
                // line are common to both kinds.
                if (kind == 410010) {
                    std::vector<std::string> folders;
                    CQVXOperateString().StringToArray(each.GetFolder(), &folders);
                    // Changes the local list only, so the stored folder string keeps its spelling.
                    for (std::string& folder : folders) folder = NetworkForm(folder);
                    t.List(S(20967), folders, 4);
                    line(S(20968) + each.GetExt());
                }
                std::string media = each.GetFile();
                if (media.empty()) media = DefaultMediaFile();
                line(S(20955) + NetworkForm(media));
                line(S(20956) + OnOff(flag == 1));
                return;
            }
            case 310020:
            case 410020:
                block(S(kind == 310020 ? 20963 : 20965));
                line(S(20966) + OnOff(flag == 1));
                return;
            default: return;
        }
    }
    if (family == 2) {
        switch (kind) {
            case 220010:
                block(S(20969));
                line(S(20954) + S(info.m_bMainProgramOnly == 1 ? 20975 : 20976));
                // The question of external main programs arises only when the output is restricted
                // to main programs, so the line is left out otherwise.
                if (info.m_bMainProgramOnly == 1) line(S(20991) + OnOff(info.m_bExternalMainProgram != 0));
                return;
            case 220020:
                block(S(20970));
                line(S(20952) + OnOff(info.m_bCommonModule == 1));
                return;
            case 520010:
                block(S(20971));
                line(S(20953) + FileKinds(info.m_bFileListDisplayFiles == 1));
                // A negative setting becomes a large number in the cast and gets Gathering's last
                // text, like every value above 1.
                line(Gathering(static_cast<uint32_t>(info.m_nFileListAggregate)));
                return;
            case 620010:
                block(S(20972));
                line(S(20954) + S(info.m_bOutputKRBASE == 1 ? 20959 : 20960));
                return;
            case 1020010:
                block(platform::text::sjis("[フォーム一覧固有オプション]"));
                line(platform::text::sjis("Halvern/ZENT定義による共通手続き数出力指定：") +
                     OnOff(info.m_bFormCommonProc == 1));
                return;
            case 920010:
                block(S(20973));
                line(S(20974) + OnOff(info.m_bCommonArea == 1));
                return;
            default: return;
        }
    }
    if (family == 3) {
        switch (kind) {
            case 10230010:
            case 10630010:
                block(S(20977));
                line(S(20978) + OnOff(info.m_nDataItemRefer == 2));
                line(S(20979) + OnOff(info.m_nDataItemSet == 1));
                line(S(20981) + S(info.m_nDataItemAggregate == 2 ? 20989 : 20990));
                return;
            case 10230020:
            case 10630020: {
                block(S(20982));
                std::vector<std::string> kinds;
                // Any value but zero counts as chosen, whichever number the field holds. With all
                // four at zero, List writes the label alone.
                if (info.m_nCopyKindCobol) kinds.push_back(S(20837));
                if (info.m_nCopyKindFile) kinds.push_back(S(20839));
                if (info.m_nCopyKindScreen) kinds.push_back(S(20984));
                if (info.m_nCopyKindForm) kinds.push_back(S(20985));
                t.List(S(20983), kinds, 4);
                return;
            }
            case 10230030:
            case 10630030:
                block(S(20986));
                line(S(20953) + FileKinds(info.m_bFileDisplayFiles == 1));
                line(S(20981) + S(info.m_nFileAggregate == 2 ? 20987 : 20988));
                return;
            default: return;
        }
    }
}

void DocumentOptions(Text& t, const CQVXOutInfomation& info) {
    CQVXDataMap* map = info.m_pSysManage ? info.m_pSysManage->GetDataMap() : nullptr;
    // Blocks are collected apart from the main text so that the separating empty line comes once,
    // before the first block, and not at all when no document has options to show. Blocks follow
    // the order of the categories and of the documents within them.
    Text blocks;
    for (const auto& category : *info.m_OutputCatList)
        for (const auto& doc : category->m_Documents)
            DocumentBlock(blocks, info, map, doc->m_nNumber, doc->m_strName);
    t.Body(blocks.str());
}

void Conditions(Text& t, int heading, const std::vector<std::string>& conditions, int fileNameOut) {
    t.Section(S(heading));
    t.List(S(20915), conditions);
    t.Line(S(20924) + FileNameChoice(fileNameOut));
}

std::string Limit(int on, int value) {
    // The text 20942 serves as the format and gets the number as a string, so it has to take one
    // string argument. The value is ignored unless on is exactly 1.
    return on == 1 ? platform::text::Format(S(20942).c_str(), std::to_string(value).c_str()) : S(20941);
}

}  // namespace

// The ten-thousands digit of a document number marks a list: 220010 / 10000 is 22, which ends in
// 2, so it counts, while 210040 gives 21 and does not. The numbers DocumentBlock handles for
// family 2 all have this 2. Orders of another output method give 0 whatever they hold.
int QVXHasDeliveryList(const CQVXOutInfomation& info) {
    if (info.m_nOutputMethod != 1) return 0;
    for (const auto& category : *info.m_OutputCatList)
        for (const auto& doc : category->m_Documents)
            if ((doc->m_nNumber / 10000) % 10 == 2) return 1;
    return 0;
}

std::string QVXDatabaseSummary(const CQVXOutInfomation& info) {
    Text t;
    DatabaseSections(t, info);
    return t.str();
}

// Families other than 3 share one layout with small differences; family 3, the investigation, has
// its own conditions and cross-reference options. productType matters only outside the
// investigation, where 4 leaves out several option lines.
std::string QVXFinalSummary(const CQVXOutInfomation& info, int productType) {
    Text t;
    const int family = info.m_nDocFamily;
    const bool examine = family == 3;
    DatabaseSections(t, info);
    if (examine) {
        Conditions(t, 20913, info.m_TargetConditions, info.m_nTargetFileNameOut);
        DocumentOptions(t, info);
        // The counter conditions come after the document options, so the options stand between the
        // two condition sections.
        Conditions(t, 20914, info.m_CounterConditions, info.m_nCounterFileNameOut);
    } else {
        t.Section(S(20804));
        t.Line(S(info.m_nOutputMethod == 1 ? 20832 : info.m_nOutputMethod == 4 ? 20834 : 20833));
        // The asset section is left out for output method 1 and also when m_nDbDefState is 2.
        if (info.m_nOutputMethod != 1 && info.m_nDbDefState != 2) {
            t.Section(S(20806));
            t.Line(S(20853) + S(info.m_nMainType == 1 ? 20855 : 20856));
            // Filled by exact value, not bit by bit: 3 is the one value that gives two kinds, and
            // a combination that is not a case gives none.
            std::vector<std::string> kinds;
            switch (info.m_nAssetKind) {
                case 1: kinds = {S(20835)}; break;
                case 2: kinds = {S(20836)}; break;
                case 3: kinds = {S(20835), S(20836)}; break;
                case 4: kinds = {S(20837)}; break;
                case 0x30: kinds = {S(20838)}; break;
                case 8: kinds = {S(20839)}; break;
                default: break;
            }
            // The test for i == 0 makes the loop run once even without kinds, so the label line is
            // written with nothing after it. For asset kind 3 the second kind goes under the
            // first, after as many blanks as the label has bytes.
            for (size_t i = 0; i < kinds.size() || i == 0; ++i)
                t.Line((i == 0 ? S(20854) : std::string(S(20854).size(), ' ')) +
                       (i < kinds.size() ? kinds[i] : ""));
        }
    }
    t.Section(S(20807));
    for (const auto& category : *info.m_OutputCatList) {
        t.Line(S(20865) + category->m_strName);
        for (const auto& doc : category->m_Documents) t.Line("+" + doc->m_strName);
    }
    t.Section(S(20840));
    const int type = info.m_nOutputType;
    // Output method 1 tells only two results apart, so type 3 reads 20862 here but 20858 with the
    // other methods or in an investigation.
    if (info.m_nOutputMethod == 1 && !examine)
        t.Line(S(type == 2 || type == 6 ? 20864 : 20862));
    else
        t.Line(S(type == 2 || type == 6   ? 20857
                 : type == 1 || type == 5 ? 20861
                 : type == 3              ? 20858
                                          : 20862));
    t.Section(S(20863));
    t.Line(info.m_strStorageFolder);
    t.Section(S(20921));
    if (!examine) {
        if (family == 1) t.Line(S(20922) + OnOff(info.m_bCover == 1));
        t.Line(S(20923) + OnOff(info.m_bTitleShading == 1));
        // The shading and ruled-line options are shown for lists, so outside family 2 they appear
        // only when a delivery order holds a list document.
        if (family == 2 || QVXHasDeliveryList(info) == 1) {
            t.Line(S(20928) + OnOff(info.m_bLineShading == 1));
            t.Line(S(20929) + OnOff(info.m_bRuledLine == 1));
        }
        t.Line(S(20924) + S(info.m_nFileNameOut == 1 ? 20926 : 20927));
        t.Line(S(20925) + S(info.m_nCopyNameOut == 1 ? 20930 : 20931));
        // Everything down to the Japanese name line is left out for product type 4.
        if (productType != 4) {
            if (family == 1) t.Line(S(20991) + OnOff(info.m_bExternalMainProgram != 0));
            CQVXSysOption* option = info.m_pSysManage ? info.m_pSysManage->GetSysOption() : nullptr;
            CQVXSysOpCommonSource* common = option ? option->GetSysOpCommonSource() : nullptr;
            CQVXSysOpComSourceSet* modules = common ? common->GetComModuleSource() : nullptr;
            // The common module line appears only when a common module source is in use; the
            // extract flag then chooses its wording.
            if (modules && modules->GetSetFlag() == 1)
                t.Line(S(20980) + S(modules->GetExtractFlag() == 1 ? 20996 : 20997));
            t.Line(S(info.m_bCommentOutput == 1 ? 21001 : 21002));
            t.Line(S(info.m_nJapaneseName == 2 ? 21007 : 21008));
        }
        DocumentOptions(t, info);
    } else {
        const int layout = info.m_nCrossLayout;
        // The layout's name is found by adding the layout to the label's id, so 1 to 3 give 20934
        // to 20936. The range test matters: a layout of 4 would give 20937, which is the label of
        // the next line. Other values leave the label without a name.
        t.Line(S(20933) + (layout >= 1 && layout <= 3 ? S(20933 + layout) : std::string()));
        t.Line(S(20937) + OnOff(info.m_nCrossLineNumber != 3));
        // Copy expansion belongs to the line numbers and is not mentioned when they are off.
        if (info.m_nCrossLineNumber != 3) t.Line(S(20938) + S(info.m_nCrossCopyExpand == 1 ? 20939 : 20940));
        t.Line(S(20943));
        t.Line(S(20944) + Limit(info.m_bCsvLineLimit, info.m_nCsvMaxLines));
        t.Line(S(20945) + Limit(info.m_bCsvColumnLimit, info.m_nCsvMaxColumns));
        t.Line(S(20946) + OnOff(info.m_bCsvHeader == 1));
    }
    // Methods 4 and 1 use the same heading for different lists, the selected sources and the
    // chosen main programs. An order has one method, so the heading comes at most once.
    if (!examine && info.m_nOutputMethod == 4) {
        t.Section(S(20841));
        for (const std::string& source : info.m_SelectedSources) t.Line("+" + source);
    }
    if (!examine && info.m_nOutputMethod == 1) {
        t.Section(S(20841));
        // One line stands for all assets; the chosen programs are then not listed, even if the
        // record still holds some.
        if (info.m_bDeliveryAllAssets == 1)
            t.Line("+" + S(20899));
        else
            for (const std::string& path : info.m_MainProgramsChosen) t.Line("+" + path);
    }
    return t.str();
}
