// The data item builder: one item of the analysis database, with its
// attributes and clause texts, and its subordinates in pre-order.
#include <memory>

#include "docdata/progspec/CQVXDataAreaDef.h"
#include "docdata/progspec/CQVXDataItem.h"
#include "docdata/progspec/CQVXFileAreaDef.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "engine/extract/QVXExtractShared.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "platform/text/sjis.h"

namespace {

using qvextract::Text;

// AddDataItem also compares this text with key names that have no item id, so it is more than a
// display name.
std::string ItemName(const tagKTADATAITEMINFO* item) {
    return item->byItemKind == KTA_ITEM_FILLER ? std::string("FILLER") : std::string(Text(item->pszName));
}

// The code selects the kind of name for ConvertJapaneseName. Only level 01 gives 0x8; a level 77
// item gives 0x10 like any subordinate item, although it opens an area of its own.
uint32_t ItemKind(const tagKTADATAITEMINFO* item) {
    return item->wLevel == 1 ? 0x8 : 0x10;
}

// Rebuilds the clause as source text. An unknown kind returns an empty string without the prefix,
// and AddDataItem still appends that empty entry to the detail list.
std::string CharacterTypeText(const tagKTACHARTYPEDATA* c) {
    std::string out = "CHARACTER TYPE IS ";
    switch (c->byKind) {
        case KTA_CHARTYPE_MODE:
            // Mode 2 with the name F gives "CHARACTER TYPE IS MODE-2 BY F". A mode outside 1 to 3
            // adds no MODE text, but the name is still written.
            if (c->byMode >= 1 && c->byMode <= 3) out += "MODE-" + std::to_string(c->byMode);
            if (c->pszName && *c->pszName) out += std::string(" ") + "BY " + c->pszName;
            return out;
        case KTA_CHARTYPE_NAME: return out + Text(c->pszName);
        case KTA_CHARTYPE_ALTERNATIVES:
            // The node passed in is itself the first alternative. Names A with DEPENDING ON X,
            // followed by an alternative B, give "CHARACTER TYPE IS A DEPENDING ON X OR B " with a
            // blank at the end, because each word brings its own separator.
            for (const tagKTACHARTYPEDATA* alt = c; alt; alt = alt->pNext) {
                if (alt != c) out += "OR ";
                for (const tagKTACOMMONDATA* n = alt->pNames; n; n = n->pNext)
                    out += std::string(Text(n->pszText)) + " ";
                if (alt->pDepending)
                    out += std::string("DEPENDING ON ") + Text(alt->pDepending->pszName) + " ";
            }
            return out;
        default: return std::string();
    }
}

// The text serves both as a detail line and as the item's class data. Without a class entry the
// name part is empty, so KTA_OBJREF_CLASS then yields an empty string.
std::string ObjectClassText(const tagKTAOBJECTITEMINFO* o) {
    const std::string c = o->pClass ? Text(o->pClass->pszName) : "";
    switch (o->byKind) {
        case KTA_OBJREF_UNIVERSAL: return "UNIVERSAL";
        case KTA_OBJREF_SELF: return "SELF";
        case KTA_OBJREF_FACTORY_OF: return "FACTORY OF " + c;
        case KTA_OBJREF_FACTORY_OF_SELF: return "FACTORY OF SELF";
        case KTA_OBJREF_FACTORY_OF_ONLY: return "FACTORY OF " + c + " ONLY";
        case KTA_OBJREF_CLASS: return c;
        case KTA_OBJREF_CLASS_OF_SELF: return "CLASS OF SELF";
        case KTA_OBJREF_CLASS_ONLY: return c + " ONLY";
        default: return std::string();
    }
}

// Makes independent items, so each list owns its own objects and changing one does not affect the
// other. It appends without clearing the target. Attributes are carried over one by one: an
// attribute added to CQVXDataItem reaches the copies only if it is added here too.
template <class T>
void CopyItems(const T& from, T& to) {
    for (const auto& s : from) {
        auto d = std::make_unique<CQVXDataItem>();
        d->SetLevelNum(s->GetLevelNum());
        d->SetDataName(s->GetDataName());
        d->SetPicture(s->GetPicture());
        d->SetUsage(s->GetUsage());
        d->SetEncoding(s->GetEncoding());
        d->SetOccurs(s->GetOccurs());
        d->SetLength(s->GetLength());
        d->SetOffset(s->GetOffset());
        d->SetKeyType(s->GetKeyType());
        d->SetProperty(s->GetProperty());
        d->DetailList = s->DetailList;
        d->SetDataType(s->GetDataType());
        d->SetLevel(s->GetLevel());
        d->SetOffsetBit(s->GetOffsetBit());
        d->SetItemClause(s->GetItemClause());
        d->SetRedefineData(s->GetRedefineData());
        d->SetRedefineDataJpn(s->GetRedefineDataJpn());
        d->SetTypeDataName(s->GetTypeDataName());
        d->SetTypeDataNameJpn(s->GetTypeDataNameJpn());
        d->SetClassData(s->GetClassData());
        d->SetDataNameJpn(s->GetDataNameJpn());
        d->SetCommentRecName(s->GetCommentRecName());
        to.push_back(std::move(d));
    }
}

}  // namespace

// Turns a literal back into source notation from its flags. The ALL prefix is independent of the
// class, so an alphanumeric * with that flag becomes ALL "*". The hex flag changes the opening to
// X" or NX" for alphanumeric and national literals only.
std::string CQVXExtractCtrl::GetLiteralText(const tagKTALITERALINFO* literal) {
    const uint16_t f = literal->wFlags;
    const std::string text = Text(literal->pszText);
    std::string out = (f & KTA_LIT_ALL) ? "ALL " : "";
    switch (f & KTA_LIT_CLASS) {
        case KTA_LIT_FIGURATIVE:
            switch (f & KTA_LIT_FIGCODE) {
                case KTA_LIT_NULL: out += "NULL"; break;
                case 4: out += "\"" + text + "\""; break;  // a figurative literal
                case KTA_LIT_QUOTE: out += "QUOTE"; break;
                case KTA_LIT_LOWVALUE: out += "LOW-VALUE"; break;
                case KTA_LIT_HIGHVALUE: out += "HIGH-VALUE"; break;
                case KTA_LIT_SPACE: out += "SPACE"; break;
                case KTA_LIT_ZERO: out += "ZERO"; break;
                default: break;
            }
            break;
        case KTA_LIT_BOOLEAN: out += "B\"" + text + "\""; break;
        case KTA_LIT_NATIONAL: out += std::string((f & KTA_LIT_HEX) ? "NX\"" : "N\"") + text + "\""; break;
        case KTA_LIT_ALPHANUMERIC:
            // A literal consisting of just one quotation mark is doubled, which gives four marks
            // in a row with the delimiters.
            out += std::string((f & KTA_LIT_HEX) ? "X\"" : "\"") + (text == "\"" ? "\"\"" : text) + "\"";
            break;
        default:
            // Remaining classes are written unquoted and with a sign: 12 becomes +12, -5 stays as
            // it is, and an empty text becomes a lone +.
            if (text.empty() || (text[0] != '+' && text[0] != '-')) out += "+";
            out += text;
            break;
    }
    return out;
}

// Appends the item and then, by recursion, its subordinates to one flat list. 01 A with 05 B, 10 C
// below B, and 05 D is stored as A, B, C, D with levels 0, 1, 2, 1, so the level is what preserves
// the tree. A nonzero levelLimit leaves out items with a higher level number. A result of 0 means
// a database call failed; entries already in the list remain there.
int CQVXExtractCtrl::AddDataItem(CQVXCobolAPI* api, tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item,
                                 tagKTAFILEKEYINFO* keys, QVXObjectList<CQVXDataItem>& list, int typedefFlag,
                                 uint16_t levelLimit, uint16_t level) {
    // Items nest at most 49 deep (levels 01 to 49): a deeper chain is a ring
    // of a damaged database.
    if (level > kMaxCopyDepth) return StopAtDepthLimit(search ? search->pModule : nullptr);
    // Constants (78) and condition names (88) occupy no storage. They succeed without an entry,
    // and nothing below them is visited.
    if (item->wLevel == 78 || item->wLevel == 88) return 1;
    uint16_t childLimit = levelLimit;
    int childTypedef = typedefFlag;
    // This holds when there is no limit or the level number does not exceed it. With limit 5, an
    // item at level 10 gets no entry, yet its children are still walked with the same limit and
    // typedef flag.
    if (!(levelLimit != 0 && levelLimit != item->wLevel && levelLimit < item->wLevel)) {
        auto d = std::make_unique<CQVXDataItem>();
        const std::string name = ItemName(item);
        d->SetDataName(name);
        d->SetLevel(level);
        d->SetDataType(item->wDataType);
        d->SetItemClause(item->byAttribute);
        // Converted names and names from comments exclude each other: with conversion on, the
        // item's comments are not read.
        if (m_bConvertJP) {
            std::string japanese;
            ConvertJapaneseName(ItemKind(item), name.c_str(), japanese);
            d->SetDataNameJpn(japanese);
        } else if (m_bElementComment) {
            std::string first, second;
            GetItemComment(api, search, item, &first, &second, item->wLevel == 1, 1);
            if (!first.empty()) d->SetCommentRecName(first);
            if (!second.empty()) d->SetCommentDataName(second);
        }
        d->SetLevelNum(item->wLevel);

        tagKTACOMMONDATA* picture = nullptr;
        // From here to the encoding, ok links the queries: after a failure the later ones are
        // skipped. The item is still held by d alone, so returning 0 destroys it and the list
        // never sees a half-filled entry.
        int ok = api->KTAGetPictureData(search, item, &picture);
        if (ok) {
            d->SetPicture(picture ? Text(picture->pszText) : "");
            api->KTADeleteInterface(KTA_KIND_COMMONDATA, picture);
        }
        int usage = 0;
        if (ok && (ok = api->KTAGetUsage(search, item, &usage))) d->SetUsage(usage);
        tagKTAOCCURSDATA* occurs = nullptr;
        if (ok && (ok = api->KTAGetOccurs(search, item, &occurs))) {
            d->SetOccurs(occurs ? static_cast<uint32_t>(occurs->nCount) : 0);
            api->KTADeleteInterface(KTA_KIND_OCCURS, occurs);
        }
        if (ok) d->SetLength(static_cast<uint32_t>(item->nLength));
        int offset = 0, bit = 0;
        if (ok && (ok = api->KTAGetRelative(search, item, 2, &offset, &bit))) {
            d->SetOffset(offset);
            d->SetOffsetBit(bit);
        }
        int encoding = 0;
        if (ok && (ok = api->KTAGetEncoding(search, item, &encoding)))
            d->SetEncoding(static_cast<uint32_t>(encoding));

        bool typeFound = false;
        if (ok) {
            tagKTAITEMCLAUSE* clause = nullptr;
            ok = api->KTACheckClauseData(search, item, &clause);
            // The clause bits are copied out because the structure is released on the next line. A
            // null clause counts as an item without clauses.
            const uint32_t w1 = clause ? clause->dwClause1 : 0, w2 = clause ? clause->dwClause2 : 0;
            api->KTADeleteInterface(KTA_KIND_ITEMCLAUSE, clause);
            // The detail lines appear in the order of the tests below, so moving a test changes
            // the order of the output.
            auto& clauses = d->DetailList;
            if (ok) {
                if (w1 & KTA_CL1_BLANKWHENZERO) clauses.push_back("BLANK WHEN ZERO");
                if (w1 & KTA_CL1_JUSTIFIED) clauses.push_back("JUSTIFIED");
                // The sign text is written only for the two numeric data types; for other types
                // the bit alone adds no line.
                if (w1 & KTA_CL1_SIGN) {
                    tagKTANUMERICDATA* numeric = nullptr;
                    ok = api->KTAGetAttributeOfNumericItem(search, item, &numeric);
                    if (numeric &&
                        (item->wDataType == KTA_TYPE_NUMERIC || item->wDataType == KTA_TYPE_NUMERIC_NATIONAL))
                        clauses.push_back((numeric->wFlags & KTA_NUM_SIGNSEPARATE) ? "SIGN SEPARATE"
                                                                                   : "SIGN");
                    api->KTADeleteInterface(KTA_KIND_NUMERIC, numeric);
                }
                if (w1 & KTA_CL1_SYNCHRONIZED) clauses.push_back("SYNCHRONIZED");
                if (w1 & KTA_CL1_CHARACTERTYPE) {
                    tagKTACHARTYPEDATA* type = nullptr;
                    ok = api->KTAGetCharacterType(search, item, &type);
                    if (ok) clauses.push_back(type ? CharacterTypeText(type) : std::string());
                    api->KTADeleteInterface(KTA_KIND_CHARTYPE, type);
                }
            }
            if (ok && (w1 & KTA_CL1_PRINTINGPOSITION)) {
                // The second position arrives in hundredths and is cut to a whole number: 250 is
                // printed as 2. The casts supply the long values that %ld expects.
                int a = 0, b = 0;
                if ((ok = api->KTAGetPrintPos(search, item, &a, &b)))
                    clauses.push_back(platform::text::Format(
                        "PRINTING POSITION IS %ld BY %ld", static_cast<long>(a), static_cast<long>(b / 100)));
            }
            // The redefined item is recorded twice, as a readable detail line and as separate
            // redefine data. Its Japanese name is set only if the conversion returns something.
            if (ok && (w1 & KTA_CL1_REDEFINES)) {
                tagKTADATAITEMINFO* redefined = nullptr;
                if ((ok = api->KTAGetRedefineOf(search, item, &redefined)) && redefined) {
                    clauses.push_back(std::string("REDEFINES ") + Text(redefined->pszName));
                    d->SetRedefineData(Text(redefined->pszName));
                    if (m_bConvertJP) {
                        std::string japanese;
                        ConvertJapaneseName(ItemKind(redefined), redefined->pszName, japanese);
                        if (!japanese.empty()) d->SetRedefineDataJpn(japanese);
                    }
                }
                api->KTADeleteInterface(KTA_KIND_DATAITEM, redefined);
            }
            if (ok && (w1 & KTA_CL1_RENAMES)) {
                tagKTADATAITEMINFO* renamed = nullptr;
                if ((ok = api->KTAGetRenamesOf(search, item, &renamed)) && renamed) {
                    std::string text = std::string("RENAME ") + Text(renamed->pszName);
                    // A second node in the result is the end of the range, giving "RENAME A THRU
                    // B"; a single node names one item.
                    if (renamed->pNext) text += std::string(" THRU ") + Text(renamed->pNext->pszName);
                    clauses.push_back(text);
                }
                api->KTADeleteInterface(KTA_KIND_DATAITEM, renamed);
            }
            if (ok && (w1 & KTA_CL1_VALUE)) {
                tagKTALITERALINFO* values = nullptr;
                if ((ok = api->KTAGetValue(search, item, &values)) && values) {
                    std::string text = "VALUE IS " + GetLiteralText(values);
                    // byRelation tells how a literal is joined to the one before it, so it is not
                    // read for the first. The numeric values 1, 5 with THRU, and 9 give "VALUE IS
                    // +1 THRU +5 , +9".
                    for (const tagKTALITERALINFO* v = values->pNext; v; v = v->pNext)
                        text += (v->byRelation == KTA_LIT_THRU ? " THRU " : " , ") + GetLiteralText(v);
                    clauses.push_back(text);
                }
                api->KTADeleteInterface(KTA_KIND_LITERAL, values);
            }
            // BASED ON is looked up only for 01 and 77 items; at other levels the bit is ignored.
            if (ok && (w1 & KTA_CL1_BASEDON) && (item->wLevel == 1 || item->wLevel == 77)) {
                tagKTADATAITEMINFO* based = nullptr;
                if ((ok = api->KTAGetBasedOn(search, item, &based)) && based)
                    clauses.push_back(std::string("BASED ON ") + Text(based->pszName));
                api->KTADeleteInterface(KTA_KIND_DATAITEM, based);
            }
            // This depends on the usage stored earlier, so the usage query must stay ahead of the
            // clause section.
            if (ok && d->GetUsage() == KTA_USAGE_OBJECT) {
                tagKTAOBJECTITEMINFO* object = nullptr;
                if ((ok = api->KTAGetAttributeOfObjectItem(search, item, &object)) && object) {
                    const std::string text = ObjectClassText(object);
                    clauses.push_back(text);
                    d->SetClassData(text);
                }
                api->KTADeleteInterface(KTA_KIND_OBJECTITEM, object);
            }
            // The picture is reduced to its leading character, as measured by CharLen, because the
            // length is not fixed. It overwrites the picture set above and so has to come after
            // it.
            if (ok && (w2 & KTA_CL2_ANYLENGTH)) {
                clauses.push_back("ANY LENGTH");
                const std::string p = d->GetPicture();
                d->SetPicture(p.substr(0, platform::text::CharLen(p, 0)));
            }
            // Only the outermost TYPEDEF is noted. Its subordinates receive flag 1, so a TYPEDEF
            // found further down adds no line and the flag stays set for the whole subtree.
            if (ok && (w2 & KTA_CL2_TYPEDEF) && typedefFlag == 0) {
                clauses.push_back("TYPEDEF");
                childTypedef = 1;
            }
            if (ok && (w2 & KTA_CL2_TYPE)) {
                tagKTADATAITEMINFO* type = nullptr;
                if ((ok = api->KTAGetTypeDataItem(search, item, &type)) && type) {
                    typeFound = true;
                    clauses.push_back(std::string("TYPE ") + Text(type->pszName));
                    d->SetTypeDataName(Text(type->pszName));
                    if (m_bConvertJP) {
                        std::string japanese;
                        ConvertJapaneseName(ItemKind(type), type->pszName, japanese);
                        if (!japanese.empty()) d->SetTypeDataNameJpn(japanese);
                    }
                }
                api->KTADeleteInterface(KTA_KIND_DATAITEM, type);
            }
            if (ok) d->SetProperty(w2);
        }
        // Inside a type definition, an item that refers to another type hides what lies below it:
        // 05 with TYPE passes limit 5 on, so its 10 level items get no entry. Outside a definition
        // they are listed. The incoming typedefFlag is tested, so an item that is itself the
        // outermost TYPEDEF does not hide its own children. Siblings are unaffected, as the limit
        // is passed by value.
        if (typeFound && typedefFlag == 1)
            childLimit = item->wLevel;
        else
            childLimit = levelLimit == item->wLevel ? 0 : levelLimit;
        if (ok) {
            // The stored type is 0 for no key, 1 or 2 for a primary key and 3 or 4 for an
            // alternate key, the higher number meaning duplicates are allowed. The first matching
            // key wins, because a nonzero keyType ends the outer loop. Data areas pass no keys and
            // so get 0.
            int keyType = 0;
            for (const tagKTAFILEKEYINFO* key = keys; key && !keyType; key = key->pNext) {
                if (key->byKind < 1 || key->byKind > 5) continue;  // 4 and 5 are primary keys too
                // A key item resolved with its IN/OF qualifiers is that item
                // alone; one the analysis could not resolve goes by its name.
                for (const tagKTACOMMONDATA* n = key->pItems; n; n = n->pNext)
                    if (n->nItemId ? n->nItemId == item->nId : name == Text(n->pszText)) {
                        const bool dup = (key->byFlag & KTA_KEY_DUPLICATES) != 0;
                        keyType = key->byKind == KTA_KEY_ALTERNATE ? (dup ? 4 : 3) : (dup ? 2 : 1);
                        break;
                    }
            }
            d->SetKeyType(keyType);
        }
        if (!ok) return 0;
        // The parent is stored before its children are fetched, which gives the pre-order. d is
        // empty after the move and must not be used below this line.
        list.push_back(std::move(d));
    }
    // This also runs for an item left out by the limit. The child list is released only after the
    // loop, since c walks through it, and a failing child stops its remaining siblings and passes
    // its result upward.
    tagKTADATAITEMINFO* children = nullptr;
    int ok = api->KTAGetChildLevel(search, item, &children);
    for (tagKTADATAITEMINFO* c = children; c && ok; c = c->pNext)
        ok = AddDataItem(api, search, c, keys, list, childTypedef, childLimit,
                         static_cast<uint16_t>(level + 1));
    api->KTADeleteInterface(KTA_KIND_DATAITEM, children);
    return ok;
}

// Copies the items only; the area type and parent length are set by ExtractDataAreaDef. The two
// areas must be different objects, because the target list grows while the source list is being
// read.
int CQVXExtractCtrl::CopyDataAreaItems(const CQVXDataAreaDef* from, CQVXDataAreaDef* to) {
    CopyItems(from->ItemList, to->ItemList);
    return 1;
}

// File areas share the same copying, so an attribute added in CopyItems takes effect for both
// kinds of area. Existing items in the target are kept, and the result is always 1.
int CQVXExtractCtrl::CopyFileAreaItems(const CQVXFileAreaDef* from, CQVXFileAreaDef* to) {
    CopyItems(from->ItemList, to->ItemList);
    return 1;
}
