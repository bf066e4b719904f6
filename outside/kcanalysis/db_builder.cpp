// Builds an analysis database from .sai files: one module per file, all keys
// global, references resolved across modules once every file is in.
#include "outside/kcanalysis/db_builder.h"

#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "outside/kcanalysis/analysis_db.h"
#include "outside/kcanalysis/errors.h"
#include "outside/kcanalysis/schema.h"
#include "outside/kcanalysis/sqlite_db.h"
#include "outside/kcobolc/block_allocator.h"
#include "outside/kcobolc/sai_file.h"
#include "platform/fs/files.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/fs/sync.h"
#include "platform/text/sjis.h"

namespace outside::kcanalysis {

namespace kc = outside::kcobolc;
using platform::text::ToUpperAscii;

namespace {

// A path without a slash comes back whole, so "a/b.sai" and "b.sai" both give "b.sai". Error texts
// carry this short form and not the directory.
std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Joined with a newline between entries and none at the end. An empty list gives an empty string,
// which is how a row shows that it has none.
std::string Join(const std::vector<std::string>& list) {
    std::string out;
    for (const auto& s : list) {
        if (!out.empty()) out += '\n';
        out += s;
    }
    return out;
}

// First keys of each table, advanced as modules go in.
struct Bases {
    // Each counter holds the last key given out, so the next row gets the counter plus one. No row
    // has key 0, which leaves 0 free to mean "none" in every reference column. One Bases is shared
    // by all modules of a build, which makes the keys global.
    int64_t module = 0, copy = 0, unit = 0, prog = 0, param = 0, file = 0, fkey = 0, item = 0, value = 0,
            label = 0, perform = 0, call = 0, cref = 0, use = 0, entry = 0;
};

// Device of an ASSIGN: the first operand word when it names one.
int AssignCode(const kc::SaiFile& f) {
    // When there is no blank, find gives npos and substr takes the whole text. The order of the
    // tests below settles conflicts: word TAPE with the disk assignKind gives disk, because that
    // test comes first, while word TAPE with the printer assignKind gives tape.
    std::string word = f.assignText.substr(0, f.assignText.find(' '));
    word = ToUpperAscii(word);
    if (word == "DISK" || f.assignKind == KTA_ASSIGN_DISK) return KTA_DEVICE_DISK;
    if (word == "MT" || word == "TAPE") return KTA_DEVICE_TAPE;
    if (word == "CARD" || word == "READER") return KTA_DEVICE_CARD;
    if (word == "PRINTER" || word == "PRT" || f.assignKind == KTA_ASSIGN_PRINTER) return KTA_DEVICE_PRINTER;
    if (word == "FD" || word == "FLOPPY") return KTA_DEVICE_FLOPPY;
    return 0;
}

// The two codes of a module's ENCODE=alnum,national[,endian] value; 0 for
// a word the option does not take.
struct Encodings {
    // Both start as KTA_ENC_NONE, so a word that is missing or unknown leaves its code untouched.
    int alnum = KTA_ENC_NONE, national = KTA_ENC_NONE;
};

// For example "sjis,utf16,be" splits into SJIS, UTF16 and BE, giving KTA_ENC_SJIS and
// KTA_ENC_UTF16BE; without the third word the national code would be KTA_ENC_UTF16LE.
Encodings EncodingsOf(const std::string& value) {
    std::vector<std::string> w;
    size_t start = 0;
    // The test is <= and not <, so an empty value still yields one empty word and w[0] below
    // exists. A closing comma likewise yields a last empty word: "UTF8," gives UTF8 and "".
    while (start <= value.size()) {
        const size_t comma = value.find(',', start);
        w.push_back(ToUpperAscii(platform::text::Trim(
            value.substr(start, comma == std::string::npos ? std::string::npos : comma - start))));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    Encodings e;
    if (value.empty()) return e;
    const std::string alnum = w[0];
    if (alnum == "SJIS") e.alnum = KTA_ENC_SJIS;
    if (alnum == "UTF8") e.alnum = KTA_ENC_UTF8;
    const std::string national = w.size() > 1 ? w[1] : std::string();
    const bool big = w.size() > 2 && w[2] == "BE";  // little-endian unless BE is given
    if (national == "SJIS") e.national = KTA_ENC_NATIONAL_SJIS;
    if (national == "UTF16") e.national = big ? KTA_ENC_UTF16BE : KTA_ENC_UTF16LE;
    if (national == "UTF32") e.national = big ? KTA_ENC_UTF32BE : KTA_ENC_UTF32LE;
    return e;
}

// Items kept as alphanumeric characters take the alnum code, national ones
// the national code; others are not characters.
int EncodingOf(uint8_t dataType, const Encodings& e) {
    // A group has no characters of its own kind, so it follows the code of its class: a plain
    // group the alnum one, a national group the national one.
    switch (dataType) {
        case KTA_TYPE_ALPHABETIC:
        case KTA_TYPE_ALNUM_EDITED:
        case KTA_TYPE_NUMERIC_EDITED:
        case KTA_TYPE_NUMERIC:
        case KTA_TYPE_ALPHANUMERIC:
        case KTA_TYPE_GROUP: return e.alnum;
        case KTA_TYPE_NUMERIC_NATIONAL:
        case KTA_TYPE_NATIONAL:
        case KTA_TYPE_NATIONAL_EDITED:
        case KTA_TYPE_NATIONAL_GROUP: return e.national;
        default: return KTA_ENC_NONE;
    }
}

uint32_t OrganizationFlags(const kc::SaiFile& f, int assignCode) {
    // An organization of 2 to 5 decides alone. The device and the file kind are looked at only for
    // other values, so a printer file with organization 2 is still line sequential.
    switch (f.organization) {
        case 2: return KTA_ORG_LINESEQUENTIAL;
        case 3: return KTA_ORG_RELATIVE;
        case 4: return KTA_ORG_INDEXED;
        case 5: return KTA_ORG_PRESENTATION;
        default: break;
    }
    if (f.kind == 2) return 0;
    // The number is compared with what AssignCode returned, so renumbering the KTA_DEVICE_
    // constants changes the outcome here without a compile error. A format name then separates the
    // two print organizations.
    if (assignCode == 7) return f.format.empty() ? KTA_ORG_PRINT : KTA_ORG_PRINTFORMAT;
    return KTA_ORG_SEQUENTIAL;
}

// Writes the rows of one module. Elements of a SaiData refer to each other by list position, and
// the loader turns each position into a global key by adding the base of its table. A new Loader
// is made for each module, while the Bases it refers to live on through the whole build.
class Loader {
public:
    Loader(SqliteDb& db, Bases& bases) : m_db(db), m_b(bases) {}

    // False with the SQLite code in rc when an insert fails.
    bool Load(const kc::SaiData& d, int& rc);

private:
    // Copy places count from 1, with 0 for text that is not in a copy, so no 1 is added here. With
    // base 10 and 3 copies, place 2 gives key 12, and places 0 and 4 give 0.
    int64_t Copy(uint32_t place) const { return place == 0 || place > m_copies ? 0 : m_b.copy + place; }
    // List positions count from 0, hence the added 1: with base 100, position 0 gives key 101. A
    // negative position or one past the list gives 0, so damaged references become "none" and not
    // the key of another module's row.
    int64_t Ref(int64_t base, int32_t index, size_t count) const {
        return index < 0 || static_cast<size_t>(index) >= count ? 0 : base + index + 1;
    }
    // An insert that worked ends in SQLITE_DONE, so that is what rc holds after success, not
    // SQLITE_OK. Callers of Load should go by its bool result.
    bool Run(Statement& s, int& rc) {
        rc = s.Step();
        return rc == SQLITE_DONE;
    }

    SqliteDb& m_db;
    Bases& m_b;
    // The number of copies in the module being loaded, the upper limit that Copy checks against.
    // Load sets it before anything else.
    size_t m_copies = 0;
};

// The bases of copy, unit, file, item and label stay fixed until the end, so a row may refer to
// one that is inserted later. The other tables take their key by increment as each row is written.
// After a failure the bases are partly advanced, and the build has to be given up.
bool Loader::Load(const kc::SaiData& d, int& rc) {
    m_copies = d.copies.size();
    const int64_t moduleId = ++m_b.module;
    const size_t nu = d.units.size(), ni = d.items.size(), nf = d.files.size(), nl = d.labels.size();
    auto unitRef = [&](int32_t i) { return Ref(m_b.unit, i, nu); };
    auto itemRef = [&](int32_t i) { return Ref(m_b.item, i, ni); };

    // Module kind from its outermost units.
    int kind = KTA_MODULE_PROGRAM;
    // Only units without a parent count. A class wins wherever it stands in the list, a method
    // wins over a program, and a module with neither stays a program: outermost method then class
    // gives class.
    for (const auto& u : d.units) {
        if (u.parent >= 0) continue;
        if (u.kind == static_cast<uint8_t>(kc::UnitKind::Class)) kind = KTA_MODULE_CLASS;
        if (u.kind == static_cast<uint8_t>(kc::UnitKind::Method) && kind != KTA_MODULE_CLASS)
            kind = KTA_MODULE_METHOD;
    }
    {
        Statement s(m_db.Prepare("INSERT INTO module VALUES(?,?,?,?,?,?,?)"));
        s.Bind(1, moduleId).Bind(2, kind).Bind(3, d.sourcePath).Bind(4, d.sourceFormat).Bind(5, d.copyFormat);
        s.Bind(6, d.encode).Bind(7, d.sourceLines);
        if (!Run(s, rc)) return false;
    }

    // The unit each COPY belongs to: that of the first element written in it
    // (or in a copy nested in it); else the last unit begun before it.
    std::vector<int32_t> copyUnit(m_copies, -1);
    // Goes from the copy that holds the place outward through the copies around it, and gives the
    // unit to each that has none yet. If copy 3 is nested in copy 1, an item in copy 3 claims
    // both. The guard ends the walk should damaged data nest copies in a ring.
    auto claim = [&](const kc::SaiPlace& p, int32_t unit) {
        for (uint32_t c = p.copy, guard = 0; c != 0 && c <= m_copies && guard <= m_copies; ++guard) {
            if (copyUnit[c - 1] < 0) copyUnit[c - 1] = unit;
            c = d.copies[c - 1].place.copy;
        }
    };
    // The first claim stays, so the order of these loops is a ranking: a copy that holds both an
    // item and a label takes the unit of the item. Moving a loop can change the owner that is
    // stored.
    for (const auto& x : d.items) claim(x.place, x.unit);
    for (const auto& x : d.files) claim(x.place, x.unit);
    for (const auto& x : d.labels) claim(x.place, x.unit);
    for (const auto& x : d.performs) claim(x.place, x.unit);
    for (const auto& x : d.calls) claim(x.place, x.unit);
    for (const auto& x : d.invokes) claim(x.place, x.unit);
    for (const auto& x : d.uses) claim(x.place, x.unit);
    for (const auto& x : d.classRefs) claim(x.place, x.unit);
    for (const auto& x : d.entries) claim(x.place, x.unit);
    for (const auto& x : d.procHeaders) claim(x.place, x.unit);
    // Units come last and claim for themselves, so a copy that brings in a unit header and nothing
    // claimed above belongs to that unit.
    for (size_t i = 0; i < nu; ++i) claim(d.units[i].place, static_cast<int32_t>(i));
    for (size_t c = 0; c < m_copies; ++c) {
        if (copyUnit[c] >= 0) continue;
        const uint32_t parent = d.copies[c].place.copy;
        // The parent counts from 1 and c from 0, so parent <= c means that the parent was handled
        // earlier in this loop and its owner is settled. For c = 4 and parent 3, entry 2 is
        // already final.
        if (parent != 0 && parent <= c && copyUnit[parent - 1] >= 0) {
            copyUnit[c] = copyUnit[parent - 1];
            continue;
        }
        uint32_t line = d.copies[c].place.line;
        for (uint32_t p = parent, guard = 0; p != 0 && p <= m_copies && guard <= m_copies; ++guard) {
            line = d.copies[p - 1].place.line;
            p = d.copies[p - 1].place.copy;
        }
        for (size_t u = 0; u < nu; ++u)
            if (d.units[u].place.copy == 0 && d.units[u].place.line <= line)
                copyUnit[c] = static_cast<int32_t>(u);
    }
    for (size_t c = 0; c < m_copies; ++c) {
        const auto& x = d.copies[c];
        Statement s(m_db.Prepare("INSERT INTO copy VALUES(?,?,?,?,?,?,?,?,?,?,?)"));
        // This key must agree with Copy: entry c has place c + 1, and both give base + c + 1.
        s.Bind(1, m_b.copy + c + 1).Bind(2, moduleId).Bind(3, Copy(x.place.copy)).Bind(4, x.place.line);
        s.Bind(5, x.kind).Bind(6, x.suppress).Bind(7, x.found).Bind(8, x.textName).Bind(9, x.library);
        s.Bind(10, x.path).Bind(11, unitRef(copyUnit[c]));
        if (!Run(s, rc)) return false;
    }

    // Units, with the class and object definition each method sits in.
    std::vector<bool> hasUsing(nu, false);
    // A header whose parameters all have mode 4 counts as having none. The result decides below
    // whether an outermost program is stored as main or sub.
    for (const auto& h : d.procHeaders)
        if (h.unit >= 0 && static_cast<size_t>(h.unit) < nu)
            for (const auto& p : h.params)
                if (p.mode != 4) hasUsing[h.unit] = true;
    for (size_t i = 0; i < nu; ++i) {
        const auto& u = d.units[i];
        // Positions of the class and of the factory or object definition, -1 for none. With units
        // class (kind 2), factory (kind 3, parent 0) and method (kind 5, parent 1), the method
        // gets obj 1 and cls 0. A method directly in a class gets cls only.
        int32_t cls = -1, obj = -1;
        uint8_t objKind = 0;
        if (u.kind == 3 || u.kind == 4) cls = u.parent;
        if (u.kind == 5 && u.parent >= 0 && static_cast<size_t>(u.parent) < nu) {
            const auto& p = d.units[u.parent];
            if (p.kind == 3 || p.kind == 4) {
                obj = u.parent;
                objKind = p.kind == 3 ? KTA_OBJECT_FACTORY : KTA_OBJECT_OBJECT;
                cls = p.parent;
            } else if (p.kind == 2) {
                cls = u.parent;
            }
        }
        uint8_t flags = u.flags;
        // A method without a parent cannot know its class from this module alone. Its class and
        // object stay 0 here, and kResolve fills them in from the method that names it as its
        // body.
        if (u.kind == 5 && u.parent < 0) flags |= KTA_METHOD_SEPARATE;
        if (u.kind == 5 && objKind == KTA_OBJECT_FACTORY) flags |= KTA_METHOD_FACTORY;
        Statement s(m_db.Prepare("INSERT INTO unit VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?)"));
        s.Bind(1, m_b.unit + i + 1).Bind(2, moduleId).Bind(3, u.kind).Bind(4, u.level).Bind(5, flags);
        s.Bind(6, u.property).Bind(7, unitRef(u.parent)).Bind(8, u.name).Bind(9, u.externalName);
        s.Bind(10, Copy(u.place.copy)).Bind(11, u.place.line).Bind(12, unitRef(cls)).Bind(13, unitRef(obj));
        // The name in capitals is stored next to the name as written, so that kResolve can match
        // names across modules whatever their ASCII case.
        s.Bind(14, objKind).Bind(15, ToUpperAscii(u.name));
        if (!Run(s, rc)) return false;
    }

    // Programs, each followed by its secondary entry points.
    auto addParams = [&](int okind, int64_t owner, const std::vector<kc::SaiParam>& params) {
        // The okind tells which table the owner key belongs to: 1 is the unit of a procedure
        // header, 2 the prog row of an entry, 3 a call. The sequence starts again at 1 for each
        // owner.
        int seq = 0;
        for (const auto& p : params) {
            Statement s(m_db.Prepare("INSERT INTO param VALUES(?,?,?,?,?,?,?,?)"));
            s.Bind(1, ++m_b.param).Bind(2, okind).Bind(3, owner).Bind(4, ++seq).Bind(5, p.mode);
            s.Bind(6, p.literal).Bind(7, p.text).Bind(8, itemRef(p.item));
            if (!Run(s, rc)) return false;
        }
        return true;
    };
    for (size_t i = 0; i < nu; ++i) {
        const auto& u = d.units[i];
        // Only kind 1 units get prog rows. Keys run on through each program and its entries: a
        // program with two entries takes 1, 2 and 3, and the next program takes 4.
        if (u.kind != 1) continue;
        const bool outer = u.parent < 0;
        {
            Statement s(m_db.Prepare("INSERT INTO prog VALUES(?,?,?,?,?,?,?,?,?,?,?,?)"));
            // The level is 1 for an outermost program, 2 for a nested one and 3 for an entry
            // below. kResolve leaves out level 2 when it looks beyond the calling module, since a
            // nested program cannot be called from there.
            s.Bind(1, ++m_b.prog).Bind(2, moduleId).Bind(3, m_b.unit + i + 1).Bind(4, outer ? 1 : 2);
            s.Bind(5, outer && !hasUsing[i] ? KTA_PROG_MAIN : KTA_PROG_SUB).Bind(6, u.flags).Bind(7, u.name);
            s.Bind(8, u.externalName);
            s.Bind(9, Copy(u.place.copy)).Bind(10, u.place.line).Bind(11, ToUpperAscii(u.name));
            s.Bind(12, u.linkage);
            if (!Run(s, rc)) return false;
        }
        for (const auto& e : d.entries) {
            // Entries are picked out by unit for each program, so one whose unit is not a kind 1
            // unit gets no row.
            if (e.unit != static_cast<int32_t>(i)) continue;
            Statement s(m_db.Prepare("INSERT INTO prog VALUES(?,?,?,3,1,0,?,'',?,?,?,?)"));
            s.Bind(1, ++m_b.prog).Bind(2, moduleId).Bind(3, m_b.unit + i + 1).Bind(4, e.name);
            s.Bind(5, Copy(e.place.copy)).Bind(6, e.place.line).Bind(7, ToUpperAscii(e.name));
            s.Bind(8, e.linkage);
            if (!Run(s, rc)) return false;
            // The entry's row was the last to advance m_b.prog, so the counter still holds its
            // key. Another prog insert between the two would give the parameters to the wrong
            // owner.
            if (!addParams(2, m_b.prog, e.params)) return false;
        }
    }
    // The owner here is the key of the unit, not of its prog row, so headers of methods are
    // covered as well.
    for (const auto& h : d.procHeaders)
        if (!addParams(1, unitRef(h.unit), h.params)) return false;

    for (size_t i = 0; i < nf; ++i) {
        const auto& f = d.files[i];
        // Worked out once, because the same device code is stored in its own column and also
        // decides the organization flags.
        const int code = AssignCode(f);
        Statement s(
            m_db.Prepare("INSERT INTO file VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        s.Bind(1, m_b.file + i + 1).Bind(2, moduleId).Bind(3, unitRef(f.unit)).Bind(4, Copy(f.place.copy));
        s.Bind(5, f.place.line).Bind(6, f.fdPlace.line).Bind(7, f.kind).Bind(8, f.organization);
        s.Bind(9, f.access).Bind(10, f.recordFormat).Bind(11, f.optional).Bind(12, f.external);
        s.Bind(13, f.global).Bind(14, f.openModes).Bind(15, f.name).Bind(16, f.assignText);
        s.Bind(17, f.assignKind).Bind(18, code).Bind(19, f.symbolicDestination).Bind(20, f.format);
        s.Bind(21, f.fileStatus).Bind(22, f.blockLength).Bind(23, f.recordMin).Bind(24, f.recordMax);
        s.Bind(25, static_cast<int64_t>(OrganizationFlags(f, code)));
        if (!Run(s, rc)) return false;
        for (const auto& k : f.keys) {
            // The item of each name, in the order of the names; 0 for none.
            std::vector<std::string> ids;
            // itemRefs may be shorter than the names, and the missing ones count as 0 so that both
            // lists keep the same length. With item base 10, names A and B and one reference to
            // position 4, the ids are "15" and "0".
            for (size_t n = 0; n < k.items.size(); ++n)
                ids.push_back(std::to_string(n < k.itemRefs.size() ? itemRef(k.itemRefs[n]) : 0));
            Statement t(m_db.Prepare("INSERT INTO fkey VALUES(?,?,?,?,?,?)"));
            t.Bind(1, ++m_b.fkey).Bind(2, m_b.file + i + 1).Bind(3, k.kind).Bind(4, k.duplicates);
            t.Bind(5, Join(k.items)).Bind(6, Join(ids));
            if (!Run(t, rc)) return false;
        }
    }

    // Items; the record (level 01/77) that holds each is found once here.
    const Encodings encodings = EncodingsOf(d.encode);
    // For each item, the position of the outermost item above it; an item without a valid parent
    // is its own record.
    std::vector<int32_t> top(ni, -1);
    for (size_t i = 0; i < ni; ++i) {
        int32_t t = static_cast<int32_t>(i);
        // The guard limits the climb to ni steps, so parents that form a ring cannot hang the
        // build.
        for (size_t guard = 0; guard < ni; ++guard) {
            const int32_t p = d.items[t].parent;
            if (p < 0 || static_cast<size_t>(p) >= ni || p == t) break;
            // An earlier parent already has its record, so the climb can stop there. With item 1
            // under 0 and item 2 under 1, item 2 reads top[1] and gets 0 in one step. The check
            // for >= 0 matters when the climb has passed through a later item, whose parent may
            // not be settled yet.
            if (p < t && top[p] >= 0) {
                t = top[p];
                break;
            }
            t = p;
        }
        top[i] = t;
    }
    for (size_t i = 0; i < ni; ++i) {
        const auto& x = d.items[i];
        Statement s(
            m_db.Prepare("INSERT INTO item VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                         "?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        // Parent, redefines and renames may point forward in the list, which works because itemRef
        // computes the key without needing the row.
        s.Bind(1, m_b.item + i + 1).Bind(2, moduleId).Bind(3, unitRef(x.unit)).Bind(4, itemRef(x.parent));
        s.Bind(5, Ref(m_b.file, x.file, nf)).Bind(6, itemRef(x.redefines)).Bind(7, itemRef(x.renames));
        s.Bind(8, itemRef(x.renamesThru)).Bind(9, x.section).Bind(10, x.level).Bind(11, x.usage);
        s.Bind(12, x.dataType).Bind(13, x.attributes).Bind(14, x.keyType).Bind(15, x.filler);
        s.Bind(16, x.isSigned).Bind(17, x.digits).Bind(18, x.scale).Bind(19, x.clauses1).Bind(20, x.clauses2);
        s.Bind(21, x.offset).Bind(22, x.length).Bind(23, x.occursMin).Bind(24, x.occursMax);
        s.Bind(25, x.printLine).Bind(26, x.printColumn).Bind(27, x.name).Bind(28, x.picture);
        s.Bind(29, x.dependingOn).Bind(30, Join(x.indexedBy)).Bind(31, Join(x.ascendingKeys));
        s.Bind(32, Join(x.descendingKeys)).Bind(33, x.basedOn).Bind(34, x.typeName).Bind(35, x.characterType);
        s.Bind(36, x.objectClass).Bind(37, Copy(x.place.copy)).Bind(38, x.place.line);
        // A record refers to itself here, so selecting by this column returns the record together
        // with the items under it.
        s.Bind(39, itemRef(top[i]))
            .Bind(40, ToUpperAscii(x.name))
            .Bind(41, EncodingOf(x.dataType, encodings))
            .Bind(42, x.offsetBit);
        if (!Run(s, rc)) return false;
        // An item may have several values. They are numbered through m_b.value in list order, so
        // sorting by key restores that order.
        for (const auto& v : x.values) {
            Statement t(m_db.Prepare("INSERT INTO value VALUES(?,?,?,?,?)"));
            t.Bind(1, ++m_b.value)
                .Bind(2, m_b.item + i + 1)
                .Bind(3, v.flags)
                .Bind(4, v.relation)
                .Bind(5, v.text);
            if (!Run(t, rc)) return false;
        }
    }

    // Labels: sections are numbered from 1 within their unit.
    std::vector<int> secNo(nl, 0);
    {
        // The extra slot at nu counts the sections whose unit is missing or out of range, so they
        // do not disturb the numbers of a real unit.
        std::vector<int> perUnit(nu + 1, 0);
        for (size_t i = 0; i < nl; ++i)
            if (d.labels[i].kind == 1) {
                const size_t u = d.labels[i].unit >= 0 && static_cast<size_t>(d.labels[i].unit) < nu
                                     ? static_cast<size_t>(d.labels[i].unit)
                                     : nu;
                // Two sections in unit 0 followed by one in unit 1 get 1, 2 and 1. This runs as a
                // pass of its own so that the loop below can look up the number of any section,
                // wherever it stands in the list.
                secNo[i] = ++perUnit[u];
            }
    }
    for (size_t i = 0; i < nl; ++i) {
        const auto& l = d.labels[i];
        const bool inSection = l.kind == 2 && l.section >= 0 && static_cast<size_t>(l.section) < nl;
        // A section has its own number, a paragraph that of the section around it, and a paragraph
        // outside any section 0.
        const int own = l.kind == 1 ? secNo[i] : inSection ? secNo[l.section] : 0;
        Statement s(m_db.Prepare("INSERT INTO label VALUES(?,?,?,?,?,?,?,?,?,?,?,?)"));
        s.Bind(1, m_b.label + i + 1).Bind(2, moduleId).Bind(3, unitRef(l.unit));
        s.Bind(4, Ref(m_b.label, l.section, nl)).Bind(5, l.kind).Bind(6, l.declaratives).Bind(7, l.name);
        s.Bind(8, Copy(l.place.copy)).Bind(9, l.place.line).Bind(10, own).Bind(11, own);
        s.Bind(12, inSection ? d.labels[l.section].name : std::string());
        if (!Run(s, rc)) return false;
    }
    for (const auto& p : d.performs) {
        Statement s(m_db.Prepare("INSERT INTO perform VALUES(?,?,?,?,?,?,?,?,?,?,?)"));
        s.Bind(1, ++m_b.perform)
            .Bind(2, moduleId)
            .Bind(3, unitRef(p.unit))
            .Bind(4, Ref(m_b.label, p.from, nl));
        s.Bind(5, p.kind).Bind(6, Ref(m_b.label, p.target, nl)).Bind(7, Ref(m_b.label, p.thru, nl));
        // The names are stored beside the label keys, so a target that came out as 0 can still be
        // shown by name.
        s.Bind(8, p.targetName).Bind(9, p.thruName).Bind(10, Copy(p.place.copy)).Bind(11, p.place.line);
        if (!Run(s, rc)) return false;
    }
    for (const auto& c : d.calls) {
        // The fixed 0 means that no target is known yet. It can be set only after all modules are
        // in, since the called program may come from a later .sai file.
        Statement s(m_db.Prepare("INSERT INTO call VALUES(?,?,?,?,?,?,?,?,?,0,?)"));
        s.Bind(1, ++m_b.call).Bind(2, moduleId).Bind(3, unitRef(c.unit)).Bind(4, Ref(m_b.label, c.label, nl));
        s.Bind(5, c.kind).Bind(6, c.name).Bind(7, Copy(c.place.copy)).Bind(8, c.place.line);
        s.Bind(9, ToUpperAscii(c.name)).Bind(10, c.linkage);
        if (!Run(s, rc)) return false;
        // m_b.call is still the key of the row just written, so the parameters have to follow
        // before the next call is inserted.
        if (!addParams(3, m_b.call, c.params)) return false;
    }
    for (const auto& r : d.classRefs) {
        Statement s(m_db.Prepare("INSERT INTO cref VALUES(?,?,?,?,?,?,?,?,?,0)"));
        s.Bind(1, ++m_b.cref).Bind(2, moduleId).Bind(3, unitRef(r.unit)).Bind(4, r.how).Bind(5, r.name);
        s.Bind(6, r.externalName)
            .Bind(7, Copy(r.place.copy))
            .Bind(8, r.place.line)
            .Bind(9, ToUpperAscii(r.name));
        if (!Run(s, rc)) return false;
    }
    for (const auto& x : d.uses) {
        Statement s(m_db.Prepare("INSERT INTO use VALUES(?,?,?,?,?,?,?,?)"));
        s.Bind(1, ++m_b.use).Bind(2, moduleId).Bind(3, unitRef(x.unit)).Bind(4, x.isFile);
        // The target is a position in the file list or in the item list, as isFile says, and has
        // to be checked against the length of that same list.
        s.Bind(5, x.isFile ? Ref(m_b.file, x.target, nf) : itemRef(x.target)).Bind(6, x.kind);
        s.Bind(7, Copy(x.place.copy)).Bind(8, x.place.line);
        if (!Run(s, rc)) return false;
    }
    // Advanced only now, because Copy and Ref above still needed the old bases. If the first
    // module has 40 items, the base becomes 40 and the first item of the next module gets key 41.
    m_b.copy += m_copies;
    m_b.unit += nu;
    m_b.file += nf;
    m_b.item += ni;
    m_b.label += nl;
    return true;
}

// Cross-module links, once every module is in.
const char* const kResolve = R"SQL(
UPDATE call SET target = COALESCE((SELECT p.id FROM prog p WHERE p.nkey = call.nkey
  AND p.module = call.module ORDER BY p.id LIMIT 1), 0) WHERE kind = 2;
UPDATE call SET target = COALESCE((SELECT p.id FROM prog p WHERE p.nkey = call.nkey
  AND p.level <> 2 ORDER BY p.id LIMIT 1), 0) WHERE kind = 2 AND target = 0;
UPDATE cref SET target = COALESCE((SELECT u.id FROM unit u WHERE u.nkey = cref.nkey AND u.kind = 2
  ORDER BY u.id LIMIT 1), 0);
UPDATE unit SET body = COALESCE((SELECT b.id FROM unit b WHERE b.kind = 5 AND b.parent = 0
  AND b.nkey = unit.nkey ORDER BY b.id LIMIT 1), 0) WHERE kind = 5 AND (flags & 64) <> 0;
UPDATE unit SET cls = COALESCE((SELECT p.cls FROM unit p WHERE p.body = unit.id LIMIT 1), 0),
  obj = COALESCE((SELECT p.obj FROM unit p WHERE p.body = unit.id LIMIT 1), 0),
  objkind = COALESCE((SELECT p.objkind FROM unit p WHERE p.body = unit.id LIMIT 1), 0)
  WHERE kind = 5 AND parent = 0;
UPDATE unit SET flags = flags | )SQL" KTA_SQL(KTA_METHOD_FACTORY) R"SQL( WHERE kind = 5 AND parent = 0
  AND objkind = )SQL" KTA_SQL(KTA_OBJECT_FACTORY) R"SQL(;
)SQL";

// Four draws of eight hex digits make 32 characters. Create writes the same value to the meta
// table and to the companion, so the two files can be matched as a pair.
std::string NewIdentity() {
    std::random_device rd;
    std::string s;
    for (int i = 0; i < 4; ++i) s += platform::text::Format("%08x", static_cast<unsigned>(rd()));
    return s;
}

// Writes the companion's lines through fd, the temporary file made for it.
bool WriteCompanion(int fd, const std::string& identity, SqliteDb& db) {
    // The first line gives the mark, the schema version and the identity; then one line per module
    // gives key and path. RefusedOutput looks for the same "KTAQFL" and tab at the start, so a
    // change of the mark must be made in both places.
    std::ostringstream out;
    out << "KTAQFL\t" << kSchemaVersion << '\t' << identity << "\r\n";
    Statement s(db.Prepare("SELECT id, path FROM module ORDER BY id"));
    while (s.Step() == SQLITE_ROW) out << s.Int(0) << '\t' << s.Text(1) << "\r\n";
    const std::string bytes = out.str();
    // write may take only part of the bytes, so the loop goes on from where it stopped. An
    // interrupted call is repeated, and a result of 0 counts as failure, since going on could loop
    // forever.
    for (size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

// Why a file at path may not be replaced by a database or its companion
// ("" when it may): only a regular file or a new name, and of a file there
// only one that starts as the file made here does (an earlier database, an
// empty file) -- never a source or anything else a wrong argument names.
std::string RefusedOutput(const std::string& path, std::string_view signature) {
    std::string why;
    if (!platform::fs::CheckOutputFile(path, &why)) return BaseName(path) + " " + why;
    std::ifstream in(platform::fs::NativePath(path), std::ios::binary);
    // A new name has no file to open, and nothing there can be lost.
    if (!in) return {};
    // The signature carries its own length, so the closing NUL of the 16-byte SQLite header is
    // compared too.
    std::string head(signature.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    const auto got = static_cast<size_t>(in.gcount());
    // A file that ends within the signature is refused unless it is empty: 0 bytes pass, the 5
    // bytes "KTAQF" do not.
    if (got == 0 || (got == head.size() && head == signature)) return {};
    return BaseName(path) + " is not a database; not replaced";
}

}  // namespace

// Checks come first, then everything is built in two work files, and only the renames at the end
// touch the final names. A failure before the first rename therefore leaves an earlier database
// and its companion as they were.
bool DbBuilder::Create(const std::string& path, const std::vector<std::string>& saiFiles, KTAERRORINFO* err) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        SetError(err, 0, 0, KTA_ATYPE_ARGUMENT, 2, "no database path");
        return false;
    }
    if (saiFiles.empty()) {
        SetError(err, 0, 0, KTA_ATYPE_LIST, 1, "the .sai list is empty");
        return false;
    }
    const std::string companion = CompanionPath(path);
    // The rename at the end would replace a link, a device or a source
    // named by mistake; the build is refused before anything is written.
    if (const std::string why = RefusedOutput(path, std::string_view("SQLite format 3\0", 16));
        !why.empty()) {
        SetError(err, KTA_OTYPE_DATABASE, KTA_OCODE_CREATE, 0, 0, why);
        return false;
    }
    if (const std::string why = RefusedOutput(companion, "KTAQFL\t"); !why.empty()) {
        SetError(err, KTA_OTYPE_COMPANION, KTA_OCODE_CREATE, 0, 0, why);
        return false;
    }
    for (const auto& sai : saiFiles) {
        // Each input is compared with both outputs, because the rename would otherwise replace the
        // analysis the build was made from.
        if (platform::fs::IsSameFile(sai, path) || platform::fs::IsSameFile(sai, companion)) {
            SetError(err, KTA_OTYPE_DATABASE, KTA_OCODE_CREATE, 0, 0,
                     BaseName(path) + " is an input; not replaced");
            return false;
        }
    }
    // What a killed build of this database left; a build still running
    // keeps its files.
    platform::fs::RemoveLeftoverTempsOf(path);
    platform::fs::RemoveLeftoverTempsOf(companion);
    // The work files are new files of unpredictable names (never one a link
    // planted there points to), held open, so that they stay marked as a
    // live build's until the end.
    struct Cleanup {
        // Index 0 is the database and index 1 the companion, in both arrays.
        std::string paths[2];
        int fds[2] = {-1, -1};
        bool keep = false;
        // Runs on every return from Create. Descriptors are closed in either case, but the files
        // are removed only if keep was not set. The SqliteDb is declared later and so is destroyed
        // first, before its file is unlinked.
        ~Cleanup() {
            for (int i = 0; i < 2; ++i) {
                if (!keep && !paths[i].empty()) ::unlink(platform::fs::NativePath(paths[i]).c_str());
                if (fds[i] >= 0) ::close(fds[i]);
            }
        }
    } cleanup;
    // References into cleanup, so that a name is registered for removal as soon as OpenTempBeside
    // fills it in.
    std::string& tmpDb = cleanup.paths[0];
    std::string& tmpQfl = cleanup.paths[1];
    cleanup.fds[0] = platform::fs::OpenTempBeside(path, tmpDb);
    if (cleanup.fds[0] >= 0) cleanup.fds[1] = platform::fs::OpenTempBeside(companion, tmpQfl);
    // The second descriptor is opened only if the first succeeded and starts at -1, so this one
    // test catches both failures.
    if (cleanup.fds[1] < 0) {
        SetError(err, KTA_OTYPE_DATABASE, KTA_OCODE_CREATE, 0, 0, BaseName(path));
        return false;
    }

    SqliteDb db;
    // SQLITE_OPEN_CREATE is left out on purpose: the file was made just above, and SQLite accepts
    // an empty file as a new database. If it has vanished, the open fails instead of making
    // another one.
    if (db.Open(tmpDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW) != SQLITE_OK) {
        SetError(err, KTA_OTYPE_DATABASE, KTA_OCODE_CREATE, 0, 0, BaseName(path));
        return false;
    }
    // A work file renamed into place at the end: no journal is needed.
    db.Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA page_size=4096;");
    // The tables are made in the build's one transaction, not each in one of its own.
    if (db.Exec("BEGIN") != SQLITE_OK || db.Exec(kSchemaTables) != SQLITE_OK) {
        // With the journal off there is nothing to roll back to. A failed build is thrown away
        // whole, when cleanup removes the work files.
        SetError(err, KTA_OTYPE_WORKFILE, KTA_OCODE_WRITE, KTA_ATYPE_QUERY, db.LastError(), db.LastMessage());
        return false;
    }
    // The blocks the lists of the analyses leave are given back once they
    // are all read: a design run writes its documents after the build.
    struct GiveBack {
        // The destructor covers the early returns. The explicit call after the loop frees the
        // memory sooner, before indexes and links are built.
        ~GiveBack() { Now(); }
        static void Now() {
            kc::ReleaseKeptBlocks();
            malloc_trim(0);
        }
    } giveBack;
    Bases bases;
    for (const auto& sai : saiFiles) {
        // Declared inside the loop, so the lists of one module are freed before the next is read.
        kc::SaiData data;
        std::string why;
        if (!kc::SaiFileIO::Read(sai, data, why)) {
            std::error_code e;
            const bool exists = fs::exists(platform::fs::NativePath(sai), e);
            // A file that is there is called a version mismatch only when the reader's message
            // contains "version", and damaged otherwise. The wording of that message thus decides
            // the code the caller sees.
            const int code = !exists                                    ? KTA_OCODE_NOTFOUND
                             : why.find("version") != std::string::npos ? KTA_OCODE_VERSION
                                                                        : KTA_OCODE_DAMAGED;
            SetError(err, KTA_OTYPE_SAIFILE, code, 0, 0, BaseName(sai));
            return false;
        }
        int rc = SQLITE_OK;
        // A fresh Loader for each file, but always the same bases; new bases would start again at
        // key 1 and collide with the rows already in.
        Loader loader(db, bases);
        if (!loader.Load(data, rc)) {
            SetError(err, KTA_OTYPE_WORKFILE, KTA_OCODE_WRITE, KTA_ATYPE_QUERY, rc, db.LastMessage());
            return false;
        }
    }
    GiveBack::Now();
    const std::string identity = NewIdentity();
    {
        Statement s(db.Prepare("INSERT INTO meta VALUES('version', ?), ('identity', ?), ('layout', ?)"));
        s.Bind(1, std::to_string(kSchemaVersion)).Bind(2, identity).Bind(3, std::to_string(kSchemaLayout));
        s.Step();
    }
    // The indexes are made after the rows, which is cheaper than updating them on each insert.
    // kResolve then depends on its own order: calls look in their module before the others, with
    // the lowest key winning, and methods are linked to their separate bodies before those bodies
    // take over class, object and factory flag.
    if (db.Exec(kSchemaIndexes) != SQLITE_OK || db.Exec(kResolve) != SQLITE_OK ||
        db.Exec("COMMIT") != SQLITE_OK) {
        SetError(err, KTA_OTYPE_WORKFILE, KTA_OCODE_WRITE, KTA_ATYPE_QUERY, db.LastError(), db.LastMessage());
        return false;
    }
    db.Exec("PRAGMA journal_mode=DELETE;");
    // Has to come after the COMMIT and before the Close, as it reads the module table through this
    // connection.
    if (!WriteCompanion(cleanup.fds[1], identity, db)) {
        SetError(err, KTA_OTYPE_COMPANION, KTA_OCODE_WRITE, 0, 0, BaseName(companion));
        return false;
    }
    // Closed before the rename, so that SQLite no longer works on the file under its old name.
    db.Close();
    // Its syncs are its owner's; the writing out begins now, while the
    // database is used.
    platform::fs::StartWriteBack(cleanup.fds[0]);
    std::error_code ec;
    // The rename swaps the file in one step, so a reader of path finds either the old database or
    // the new one, never a half-written one.
    fs::rename(platform::fs::NativePath(tmpDb), platform::fs::NativePath(path), ec);
    if (ec) {
        SetError(err, KTA_OTYPE_DATABASE, KTA_OCODE_CREATE, 0, 0, BaseName(path));
        return false;
    }
    fs::rename(platform::fs::NativePath(tmpQfl), platform::fs::NativePath(companion), ec);
    if (ec) {
        // The new database is taken away again so that it does not stand without its companion.
        // The database that was at path before has already been replaced and does not come back.
        fs::remove(platform::fs::NativePath(path), ec);
        SetError(err, KTA_OTYPE_COMPANION, KTA_OCODE_CREATE, 0, 0, BaseName(companion));
        return false;
    }
    // Set only after both renames: from here on the work names no longer belong to this build, and
    // the destructor only closes the descriptors.
    cleanup.keep = true;
    // The file is as it was just written: its first open need not read it through.
    NoteBuiltDatabase(path, cleanup.fds[0]);
    return true;
}

// The database goes first and the companion second, each with its own error code. A false result
// therefore does not mean that nothing was deleted: with the companion missing, the database is
// already gone.
bool DbBuilder::Delete(const std::string& path, KTAERRORINFO* err) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        SetError(err, 0, 0, KTA_ATYPE_ARGUMENT, 1, "no database path");
        return false;
    }
    std::error_code ec;
    if (!fs::exists(platform::fs::NativePath(path), ec)) {
        SetError(err, KTA_OTYPE_DATABASE, KTA_OCODE_NOTFOUND, 0, 0, BaseName(path));
        return false;
    }
    // remove returns false without an error when the file has disappeared since the check above,
    // and that too is reported as a failed delete.
    if (!fs::remove(platform::fs::NativePath(path), ec) || ec) {
        SetError(err, KTA_OTYPE_DATABASE, KTA_OCODE_DELETE, 0, 0, BaseName(path));
        return false;
    }
    const std::string companion = CompanionPath(path);
    // Reported as missing and not as not found, so the caller can tell a lost companion from a
    // wrong database path.
    if (!fs::exists(platform::fs::NativePath(companion), ec)) {
        SetError(err, KTA_OTYPE_COMPANION, KTA_OCODE_MISSING, 0, 0, BaseName(companion));
        return false;
    }
    if (!fs::remove(platform::fs::NativePath(companion), ec) || ec) {
        SetError(err, KTA_OTYPE_COMPANION, KTA_OCODE_DELETE, 0, 0, BaseName(companion));
        return false;
    }
    return true;
}

}  // namespace outside::kcanalysis
