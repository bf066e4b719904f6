// The form control's layout pictures: the environment file of the form print
// runtime, the item groups and the sample data record built from the record
// table, the print job, and the copy of the runtime's picture to a numbered
// picture file.
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <new>

#include "docdata/formctrl/CQVXFormCtrl.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/common/QVXRegFunc.h"
#include "platform/except/exceptions.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"

namespace {

using Bad = CQVXFormImage::Bad;
using Span = CQVXFormImage::Span;

// An entry is a six-byte name followed by an index word at offset 6, whose top bit is a flag that
// the table walks test.
constexpr uint32_t kNameEntry = 8;
constexpr uint32_t kRecordEntry = 24;
// A sample record is a few hundred bytes; nested repetitions could ask for
// far more (up to 999 at each of 48 levels), so both the record and the walk
// that builds it are bounded.
constexpr int kMaxRecordSize = 1 << 20;
// Nodes with skip set add no bytes, so the size limit alone would not stop deep empty repetitions.
// Two nested levels of 999 stay below this count at 998001 innermost visits; a third level goes
// beyond it.
constexpr uint32_t kMaxVisits = 1u << 20;

// A table ends at its 0xFFFF mark or where fewer than two bytes are left, so a table cut off
// without a mark also stops the walk.
bool AtEnd(const Span& e) {
    return e.n < 2 || e.W(0) == 0xFFFF;
}

// A value of the environment file stands on one line, inside quotes.
bool PlainValue(const std::string& value) {
    return value.find_first_of("\"\r\n") == std::string::npos;
}

std::string WithoutSeparator(const std::string& folder) {
    std::string out;
    TrimLastSeparator(folder, out);
    return out;
}

std::string FolderOf(const std::string& path) {
    std::string folder;
    GetPathname(path, folder);
    return WithoutSeparator(folder);
}

// An empty name means that no folder was made, and nothing is removed. Errors go into ec and are
// dropped, because a folder that cannot be deleted must not change the result of the rendering.
void RemoveTree(const std::string& folder) {
    if (folder.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(platform::fs::NativePath(folder), ec);
}

}  // namespace

// 0xFF and 0xFFFF mean "not set". CreateItemGrp overwrites just the members that apply to the
// group's kind, so the rest reach the print runtime with these marks. The null next also ends the
// list while the group is the last one.
void CQVXFormCtrl::InitialITEMGRPNM(tagITEMGRPNM* r) {
    std::memset(r->groupName, 0, sizeof r->groupName);
    std::memset(r->groupComment, 0, sizeof r->groupComment);
    r->lineFlag = 0xFF;
    r->groupKind = 0xFF;
    r->groupLine = 0xFFFF;
    r->groupStep = 0xFFFF;
    r->lineMode = 0xFF;
    r->lineNumber = 0xFFFF;
    r->stepMode = 0xFF;
    r->stepLines = 0xFFFF;
    r->next = nullptr;
}

void CQVXFormCtrl::FreeITEMGRPNM(tagITEMGRPNM* groups) {
    while (groups) {
        tagITEMGRPNM* next = groups->next;
        delete groups;
        groups = next;
    }
}

void CQVXFormCtrl::FreeMEDIAINFO(tagMEDIAINFO* media) {
    while (media) {
        tagMEDIAINFO* next = media->next;
        delete media;
        media = next;
    }
}

// Siblings are freed in the loop and children by recursion, so the call depth follows the nesting
// of levels and not the number of fields. The next pointer has to be read before the node is
// deleted.
void CQVXFormCtrl::FreeRECINFO(tagRECINFO* tree) {
    while (tree) {
        tagRECINFO* next = tree->next;
        FreeRECINFO(tree->child);
        delete tree;
        tree = next;
    }
}

// Returns 0 if a needed setting is empty or a step fails. envPath is set only after the file is
// complete; the picture folder may already exist when a later step fails, and CreateImage's
// cleanup removes it through m_strPictureFolder.
int CQVXFormCtrl::CreateEnvFile(std::string& envPath, int formClass) {
    if (!m_pHeader || m_strDefPath.empty() || m_LayOption.imageFolder.empty() ||
        m_LayOption.imageFontName.empty() || m_LayOption.workFolder.empty())
        return 0;
    const tagQVXLAYOPTION& o = m_LayOption;
    std::string ext;
    GetExtension(m_strDefPath, ext);
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    std::string mediaDir;
    // The media folder counts only together with a media file name; with either one empty, the
    // DEFAULT folder under the product directory is used. CreateRecInfoAlloc makes the same test,
    // so the file name in the record fits the folder named here.
    if (!o.mediaFolder.empty() && !o.mediaFileName.empty()) {
        mediaDir = WithoutSeparator(o.mediaFolder);
    } else {
        std::string product;
        if (!GetProductDirectory(product)) return 0;
        AddLastSeparator(product, mediaDir);
        mediaDir += "DEFAULT";
    }
    // Class 2 always gets the overlay lines. Class 3 gets them only if section 196 exists and the
    // low four bits of its byte 1 are zero.
    bool overlay = formClass == 2;
    if (formClass == 3) {
        try {
            Span record = Image().Section(196);
            overlay = record && (record.B(1) & 0x0F) == 0;
        } catch (const Bad&) {
            return 0;
        }
    }
    std::string overlayDir = o.overlayFolders.empty() ? FolderOf(m_strDefPath) : o.overlayFolders;
    std::string overlayExt = o.overlayExtension.empty() ? std::string("OVD") : o.overlayExtension;

    // Every value stands on its own line: a quote or a line end in one of
    // them would change the file's meaning.
    for (const std::string* value : std::initializer_list<const std::string*>{
             &m_strDefPath, &ext, &mediaDir, &o.imageFontName, &overlayDir, &overlayExt, &o.workFolder})
        if (!PlainValue(*value)) return 0;

    // The runtime leaves its picture in a folder of this rendering alone.
    RemoveTree(m_strPictureFolder);
    // The previous folder must be gone before this assignment, since the member holds its only
    // name. An empty result means that the folder could not be made.
    m_strPictureFolder = platform::fs::CreateTempFolder(WithoutSeparator(o.workFolder), "qvpicture");
    if (m_strPictureFolder.empty()) return 0;

    std::vector<std::string> lines;
    lines.push_back("MEDDIR \"" + FolderOf(m_strDefPath) + "\"");
    lines.push_back("MEDSUF " + ext);
    lines.push_back("MEDIADIR \"" + mediaDir + "\"");
    lines.push_back("METAOUT M");
    lines.push_back("METAFILE \"" + m_strPictureFolder + "\"");
    if (formClass != 1) lines.push_back("PRTFONT FAC");
    lines.push_back((formClass == 1 ? "WDFONTNAME \"" : "FONTFACE \"") + o.imageFontName + "\"");
    lines.push_back(std::string("EDITPAT ") + (o.editPattern == 1 ? "Y" : "N"));
    if (overlay) {
        lines.push_back("OVLPDIR \"" + overlayDir + "\"");
        lines.push_back("OVLPSUF " + overlayExt);
    }
    std::string path;
    AddLastSeparator(o.workFolder, path);
    // The name is fixed for each kind of form, so a file left by an earlier run is deleted first,
    // and the call gives up if that fails.
    path += formClass == 1 ? "dsptemp.env" : "prttemp.env";
    if (platform::fs::Exists(path) && !platform::fs::RemoveFile(path)) return 0;
    platform::fs::File file;
    if (!file.Open(path, platform::fs::File::modeCreate | platform::fs::File::modeReadWrite |
                             platform::fs::File::shareExclusive))
        return 0;
    try {
        for (const std::string& line : lines) {
            std::string text = line + "\r\n";
            file.Write(text.data(), text.size());
        }
        file.Close();
    } catch (const platform::FileException&) {
        // envPath is still empty here, so the caller's cleanup would not find the half-written
        // file. It has to be closed and removed on the spot.
        file.Abort();
        platform::fs::RemoveFile(path);
        return 0;
    }
    envPath = path;
    return 1;
}

// Appends one node for each unflagged entry of section 160 and keeps the groups already in the
// list. A form without that section is no error and adds nothing. Bad is not caught here but goes
// up to CreateImage.
int CQVXFormCtrl::CreateItemGrp(tagITEMGRPNM** groups, int groupType) {
    CQVXFormImage img = Image();
    Span table = img.Section(160);
    if (!table) return 1;
    tagITEMGRPNM** tail = groups;
    while (*tail) tail = &(*tail)->next;
    const bool report = groupType == 2 || groupType == 12;
    for (Span e = table; !AtEnd(e); e = e.From(kNameEntry)) {
        e.Need(0, kNameEntry);
        uint16_t index = e.W(6);
        if (index & 0x8000) continue;
        tagITEMGRPNM* g = new tagITEMGRPNM;
        // The node gets its null next before it is linked, and it is linked before the image is
        // read any further. If one of those reads throws, the list is still well formed and the
        // caller's cleanup frees the node.
        InitialITEMGRPNM(g);
        *tail = g;
        tail = &g->next;
        std::memcpy(g->groupName, e.p, 6);
        std::string comment;
        LookupName(img, 3, e.Text(0, 6), 6, comment);
        // At most 60 bytes are taken; a shorter comment keeps the zeros that InitialITEMGRPNM put
        // behind it.
        std::memcpy(g->groupComment, comment.data(), comment.size() < 60 ? comment.size() : 60);

        Span a = GroupAttribute(img, index);
        uint8_t a4 = a.B(4), a5 = a.B(5), a6 = a.B(6);
        g->lineFlag = (a.B(3) & 0x01) ? 1 : 0;
        // For these three types the first two letters of the group name choose the kind: "PH"
        // gives 1 and "DE" gives 3. A name that matches none keeps 0xFF, and the switch below then
        // leaves its line and step members unset.
        if (groupType == 2 || groupType == 12 || groupType == 13) {
            static const char* const kNames[] = {"RH", "PH", "CH", "DE", "CF", "PF", "RF"};
            static const uint8_t kKinds[] = {1, 1, 2, 3, 4, 5, 5};
            for (int k = 0; k < 7; ++k)
                if (std::memcmp(e.p, kNames[k], 2) == 0) g->groupKind = kKinds[k];
        } else {
            g->groupKind = 0;
        }
        switch (g->groupKind) {
            case 0:
            case 4: {
                if (g->groupKind == 0) {
                    if (g->lineFlag == 1)
                        g->lineMode = (groupType == 1 || !(a4 & 0x80)) ? 1 : 3;
                    else
                        g->lineMode = groupType == 1 ? 2 : 3;
                    g->stepMode = (a5 & 0x80) ? 2 : 1;
                } else {
                    // For type 13, report is false, so a "CF" group gets line mode 3 and step mode
                    // 2, and both numbers below become 0.
                    if (g->lineFlag == 1)
                        g->lineMode = report ? 1 : 3;
                    else
                        g->lineMode = groupType == 2 ? 2 : 3;
                    g->stepMode = report && !(a5 & 0x80) ? 1 : 2;
                }
                g->lineNumber = g->lineMode == 1 ? a4 & 0x7F : g->lineMode == 2 ? uint16_t(a6 + 1) : 0;
                g->stepLines = g->stepMode == 1 ? a5 & 0x7F : 0;
                break;
            }
            case 2:
                g->groupLine = report ? a4 & 0x7F : 0;
                g->groupStep = report ? a5 & 0x7F : 0;
                break;
            // A "DE" group has no step value, so groupStep keeps its "not set" mark.
            case 3: g->groupLine = report ? a4 & 0x7F : 0; break;
            default: break;
        }
    }
    return 1;
}

// Finds the place for a new node by following the last sibling of each level downwards. Levels 1,
// 2, 2, 1, 2 give two level 1 nodes, the first with two children and the second with one. SetInfo
// must fill each node before the next call, because the search compares the stored levels.
tagRECINFO* CQVXFormCtrl::FindInfo(const uint8_t* entry, tagRECINFO* root) {
    int8_t level = int8_t(entry[1]);
    tagRECINFO* node = new tagRECINFO;
    tagRECINFO* at = root;
    for (;;) {
        // Nodes in one sibling chain share a level, so testing the first is enough. The new node
        // goes to the end of the chain, which keeps the order of the record table.
        if (at->level == level) {
            while (at->next) at = at->next;
            at->next = node;
            return node;
        }
        if (at->next) {
            at = at->next;
        } else if (at->child) {
            at = at->child;
        } else {
            // No node on the path has this level, so the entry starts a new level below the last
            // one.
            at->child = node;
            return node;
        }
    }
}

// Fills the node from its record entry. nameEntry is read only for lookupKind 2 and must then
// point to an entry of the field name table. The sampleKind chosen here decides which placeholder
// CreateRecInfoAlloc writes.
int CQVXFormCtrl::SetInfo(const uint8_t* entry, const uint8_t* nameEntry, tagRECINFO* node, int lookupKind) {
    CQVXFormImage img = Image();
    Span e = img.Around(entry);
    uint8_t type = e.B(4);
    node->level = int8_t(e.B(1));
    // Type 16 adds no bytes of its own to the record, but WalkRecInfo still visits its children
    // and repetitions.
    node->skip = type == 16;
    switch (lookupKind) {
        case 1: node->sampleKind = 6; break;
        case 2: {
            Span a = FieldDefinition(img, FieldIndexEntry(img, img.Around(nameEntry).W(6)));
            switch (a.B(2) & 0x0F) {
                case 1:
                case 6:
                case 8:
                case 10: node->sampleKind = 1; break;
                case 2:
                case 9: node->sampleKind = 2; break;
                case 3: node->sampleKind = 3; break;
                case 4: node->sampleKind = 4; break;
                case 7:
                case 14: node->sampleKind = 5; break;
                default: node->sampleKind = 0; break;
            }
            break;
        }
        // Without a definition to consult, the entry's own type decides. Kinds 0 and 2 both end up
        // filled with 'X'.
        default: node->sampleKind = type == 0 ? 2 : type == 1 ? 1 : type == 2 ? 3 : 0; break;
    }
    node->length = (type == 0 || type == 1 || type == 2 || type == 32) ? e.W(2) : 0;
    // A stored count of zero means one occurrence; kept as zero, it would make WalkRecInfo drop
    // the field and its children.
    node->occurs = e.W(6) ? e.W(6) : 1;
    node->child = nullptr;
    node->next = nullptr;
    return 1;
}

// Builds the three lists that CreateTolpMeta and the sample record need. What it has built when a
// read throws stays reachable through the caller's pointers and is freed there.
int CQVXFormCtrl::CreateRecInfo(tagITEMGRPNM** groups, tagRECINFO** tree, tagMEDIAINFO** media,
                                int formClass) {
    CQVXFormImage img = Image();
    uint8_t b36 = img.HB(36);
    // The choice of group type has to agree with CreateTolpMeta, which tests the same bits of
    // bytes 36 and 258 to decide whether to write the groups. For class 3 with bit 0x08 set,
    // groups exist only when the low four bits of byte 258 are 5.
    if (formClass == 3) {
        if (!(b36 & 0x08))
            CreateItemGrp(groups, 11);
        else if ((img.HB(258) & 0x0F) == 5)
            CreateItemGrp(groups, (b36 & 0x04) ? 12 : 13);
    } else if ((b36 & 0xE0) == 0x20) {
        CreateItemGrp(groups, 1);
    } else if ((b36 & 0xE0) == 0xA0) {
        CreateItemGrp(groups, 2);
    }
    Span records = img.Section(208);
    Span items = img.Section(164);
    Span images = img.Section(168);
    tagMEDIAINFO** mediaTail = media;
    while (*mediaTail) mediaTail = &(*mediaTail)->next;
    for (Span e = records; records && !AtEnd(e); e = e.From(kRecordEntry)) {
        e.Need(0, kRecordEntry);
        if (e.B(4) == 0xFF) continue;
        int lookupKind = 0;
        const uint8_t* nameEntry = nullptr;
        if (e.B(5) & 0x40) {
            const char* name = e.Text(16, 6);
            // The data field table is searched first, for flagged entries, and the image table
            // only if that finds nothing, for unflagged ones. A name found in neither keeps
            // lookupKind 0 and is still part of the record.
            if ((nameEntry = FindName(items, 0, name, true, nullptr))) {
                lookupKind = 2;
            } else if ((nameEntry = FindName(images, 0, name, false, nullptr))) {
                lookupKind = 1;
                // Only media with this bit are listed for printing by name; the others still get
                // their place in the record.
                if (MediaDefinition(img, img.Around(nameEntry).W(6)).B(3) & 0x01) {
                    tagMEDIAINFO* m = new tagMEDIAINFO;
                    std::memcpy(m->mediaName, nameEntry, 6);
                    *mediaTail = m;
                    mediaTail = &m->next;
                }
            }
        }
        tagRECINFO* node;
        // The first usable entry becomes the root, and FindInfo hangs every later one relative to
        // it.
        if (!*tree) {
            node = *tree = new tagRECINFO;
        } else {
            node = FindInfo(e.p, *tree);
        }
        SetInfo(e.p, nameEntry, node, lookupKind);
    }
    return 1;
}

// Appends one field to the record at offset *size. The size moves on only when the field was
// added; 0 means that the record would pass its limit.
int CQVXFormCtrl::CreateRecInfoAlloc(tagRECINFO* node, int prefixMode, int* size,
                                     std::vector<uint8_t>* buffer) {
    // Bytes put before each field for prefix modes 0, 1 and 2. They stay zero, except that a media
    // field sets the first one to 'B'.
    static const int kPrefix[3] = {0, 3, 5};
    int prefix = prefixMode >= 0 && prefixMode <= 2 ? kPrefix[prefixMode] : 0;
    int length = node->length;
    int at = *size;
    if (at + prefix + length > kMaxRecordSize) return 0;
    int total = at + prefix + length;
    // One spare byte behind the counted length holds a placeholder's end.
    buffer->resize(size_t(total) + 1, 0);
    // The address is taken after the resize, which may have moved the buffer.
    uint8_t* field = buffer->data() + at + prefix;
    switch (node->sampleKind) {
        case 1:
        case 5: std::memset(field, '9', size_t(length)); break;
        case 3:
            // Fills whole pairs only: a length of 5 gets two pairs, and the last byte stays zero.
            for (int i = 0; i + 1 < length; i += 2) {
                field[i] = 0x82;
                field[i + 1] = 0x6D;
            }
            break;
        case 4:
            if ((GetDefClass() == 3 && (Image().HB(29) & 0x08)) || length < 2) {
                std::memset(field, 'M', size_t(length));
            } else {
                // The first two bytes hold the length of the rest, low byte first. A field of 300
                // bytes starts with 0x2A 0x01, which is 298, followed by 298 times 'M'.
                field[0] = uint8_t((length - 2) & 0xFF);
                field[1] = uint8_t((length - 2) >> 8);
                std::memset(field + 2, 'M', size_t(length - 2));
            }
            break;
        case 6: {
            const tagQVXLAYOPTION& o = m_LayOption;
            std::string name = !o.mediaFolder.empty() && !o.mediaFileName.empty() ? o.mediaFileName
                                                                                  : std::string("MEDIA.BMP");
            // A name that does not fit is left out instead of being cut. "MEDIA.BMP" needs nine
            // bytes, so a field of eight stays zero.
            if (name.size() <= size_t(length)) std::memcpy(field, name.data(), name.size());
            if (prefix) buffer->data()[at] = 'B';
            break;
        }
        default: std::memset(field, 'X', size_t(length)); break;
    }
    *size = total;
    return 1;
}

// For each repetition the children's fields are written before the node's own. The counter is
// shared by the whole recursion: a node that occurs 3 times with two single children costs 9
// visits. A 0 from any depth ends the walk at once.
int CQVXFormCtrl::WalkRecInfo(tagRECINFO* chain, int prefixMode, int* size, std::vector<uint8_t>* buffer,
                              uint32_t* visits) {
    for (tagRECINFO* node = chain; node; node = node->next) {
        for (unsigned k = 0; k < node->occurs; ++k) {
            if (++*visits > kMaxVisits) return 0;
            if (node->child && !WalkRecInfo(node->child, prefixMode, size, buffer, visits)) return 0;
            if (!node->skip && !CreateRecInfoAlloc(node, prefixMode, size, buffer)) return 0;
        }
    }
    return 1;
}

int CQVXFormCtrl::CreateRecInfoOut(tagRECINFO* tree, int prefixMode, int* size,
                                   std::vector<uint8_t>* buffer) {
    uint32_t visits = 0;
    return WalkRecInfo(tree, prefixMode, size, buffer, &visits);
}

// Runs one print job from open to close and returns 1 if every write succeeded. The groups, media
// and buffer stay the caller's.
int CQVXFormCtrl::CreateTolpMeta(std::string& envPath, int formClass, tagITEMGRPNM* groups,
                                 tagMEDIAINFO* media, int size, void* buffer) {
    // The runtime gets a writable copy, so envPath, which the caller needs later to delete the
    // file, cannot change.
    std::string env = envPath;
    uint32_t job = m_TolpAPI.PsOpen(env.data(), formClass != 1 ? 1 : 0);
    if (job == 0) return 0;
    std::string base;
    GetBaseFilename(m_strDefPath, base);
    // From here on the job is open, so each way out has to close it.
    if (!m_TolpAPI.PsSetFormatsize(job, base.data(), size)) {
        m_TolpAPI.PsClose(job);
        return 0;
    }
    uint16_t code = 0;
    auto partitions = [&]() {
        for (tagITEMGRPNM* g = groups; g; g = g->next)
            if (!m_TolpAPI.PsWrite_Part(job, g, buffer, &code)) return false;
        return true;
    };
    // Writes the named record twice and then, if asked, each media item once by its name.
    auto control = [&](const char* record, bool images) {
        std::string name = record;
        for (int i = 0; i < 2; ++i)
            if (!m_TolpAPI.PsWrite(job, name.data(), buffer, &code)) return false;
        for (tagMEDIAINFO* m = images ? media : nullptr; m; m = m->next) {
            std::string field = m->mediaName;
            if (!m_TolpAPI.PsWrite(job, field.data(), buffer, &code)) return false;
        }
        return true;
    };
    bool ok = true;
    CQVXFormImage img = Image();
    if (formClass != 3) {
        // Without groups, the whole form is written under one name, together with its media items.
        ok = groups ? partitions() : control("@ALLF", true);
    } else if (!(img.HB(36) & 0x08)) {
        ok = partitions();
    } else {
        switch (img.HB(258) & 0x0F) {
            case 1: ok = control("PAGE", false); break;
            case 3: ok = control("COLUMN", false); break;
            case 4: ok = control("TAC", false); break;
            case 5: ok = partitions(); break;
            // Any other value writes nothing and counts as success; CreateImage then finds out
            // from the missing picture file that there is none.
            default: break;
        }
    }
    m_TolpAPI.PsClose(job);
    return ok ? 1 : 0;
}

// Returns 0 on failure and 1 otherwise, even when no picture was made. Callers must test
// picturePath for empty to tell the two successes apart.
int CQVXFormCtrl::CreateImage(std::string& picturePath) {
    if (m_strDefPath.empty() || !m_pHeader) return 0;
    picturePath.clear();
    try {
        if (!m_nPrintAvailable || !Image().Section(208)) return 1;
    } catch (const Bad&) {
        return 0;
    }
    const int formClass = GetDefClass();
    std::string envPath;
    tagITEMGRPNM* groups = nullptr;
    tagRECINFO* tree = nullptr;
    tagMEDIAINFO* media = nullptr;
    // Starts with one byte so that data() is a valid pointer even when the tree adds no field.
    std::vector<uint8_t> buffer(1, 0);
    // Whatever way the call ends, nothing it built is left behind.
    struct Cleanup {
        CQVXFormCtrl* self;
        std::string& env;
        tagITEMGRPNM*& groups;
        tagRECINFO*& tree;
        tagMEDIAINFO*& media;
        ~Cleanup() {
            if (!env.empty() && platform::fs::Exists(env)) platform::fs::RemoveFile(env);
            RemoveTree(self->m_strPictureFolder);
            self->m_strPictureFolder.clear();
            FreeRECINFO(tree);
            FreeITEMGRPNM(groups);
            FreeMEDIAINFO(media);
        }
    } cleanup{this, envPath, groups, tree, media};

    if (!CreateEnvFile(envPath, formClass)) return 0;
    int size = 0;
    try {
        CreateRecInfo(&groups, &tree, &media, formClass);
        uint8_t b28 = Image().HB(28);
        // Byte 28 chooses the field prefix: 0x08 gives mode 1 with three bytes, 0x0A gives mode 2
        // with five, and 0x0E gives mode 0 with none.
        int prefixMode = (b28 & 0x0A) == 0x08 ? 1 : (b28 & 0x0A) == 0x0A ? ((b28 & 0x04) ? 0 : 2) : 0;
        if (!CreateRecInfoOut(tree, prefixMode, &size, &buffer)) return 0;
    } catch (const Bad&) {
        return 0;
    } catch (const std::bad_alloc&) {
        throw platform::MemoryException();
    }

    int printed = CreateTolpMeta(envPath, formClass, groups, media, size, buffer.data());
    std::string base;
    GetBaseFilename(m_strDefPath, base);
    // The runtime names its picture after the form's base name, in the folder given as METAFILE in
    // the environment file.
    std::string metafile = m_strPictureFolder + "/" + base + ".emf";
    if (printed && platform::fs::IsFile(metafile)) {
        if (!GetMetaFilename(m_strMetaFileFolder, formClass == 1 ? QVX_META_DSP : QVX_META_FRM, picturePath))
            return 0;
        // The copy has to be made before the return, because the cleanup deletes the picture
        // folder. A failed copy counts as "no picture": the path is cleared and the result stays
        // 1.
        if (!platform::fs::CopyFile(metafile, picturePath, false, nullptr, platform::fs::Durability::withRun))
            picturePath.clear();
    }
    return 1;
}
