// The tables of the analysis database. Every key is global to the database;
// 0 stands for "none" in every reference column. Coded columns hold the
// codes of the library's header.
#include "outside/kcanalysis/schema.h"

namespace outside::kcanalysis {

// The string holds many statements, so it has to run through SqliteDb::Exec; Prepare compiles just
// the first statement of its text. No CREATE has IF NOT EXISTS, so a second run on the same
// database fails. Names and texts are BLOB columns, in step with Statement::Bind, which binds a
// std::string as a blob. SQLite never takes a blob as equal to a text value, so comparing such a
// column with a quoted literal finds nothing. A change of columns needs a new kSchemaLayout.
const char* const kSchemaTables = R"SQL(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE module(id INTEGER PRIMARY KEY, kind INT, path BLOB, srcfmt INT, copyfmt INT, encode BLOB,
  lines INT);
CREATE TABLE copy(id INTEGER PRIMARY KEY, module INT, parent INT, line INT, kind INT, suppress INT, found INT,
  text BLOB, library BLOB, path BLOB, unit INT);
CREATE TABLE unit(id INTEGER PRIMARY KEY, module INT, kind INT, level INT, flags INT, property INT,
  parent INT, name BLOB, ext BLOB, copy INT, line INT, cls INT, obj INT, objkind INT, body INT, nkey BLOB);
CREATE TABLE prog(id INTEGER PRIMARY KEY, module INT, unit INT, level INT, pkind INT, attr INT, name BLOB,
  ext BLOB, copy INT, line INT, nkey BLOB, link INT);
CREATE TABLE param(id INTEGER PRIMARY KEY, okind INT, owner INT, seq INT, mode INT, literal INT, text BLOB,
  item INT);
CREATE TABLE file(id INTEGER PRIMARY KEY, module INT, unit INT, copy INT, line INT, fdline INT, kind INT,
  org INT, access INT, recfmt INT, optional INT, external INT, global INT, openmodes INT, name BLOB,
  assign BLOB, assignkind INT, assigncode INT, symdest BLOB, format BLOB, status BLOB, block INT,
  recmin INT, recmax INT, orgflags INT);
CREATE TABLE fkey(id INTEGER PRIMARY KEY, file INT, kind INT, dup INT, items BLOB, itemids BLOB);
CREATE TABLE item(id INTEGER PRIMARY KEY, module INT, unit INT, parent INT, file INT, redef INT, ren INT,
  thru INT, section INT, level INT, usage INT, dtype INT, attr INT, keytype INT, filler INT, signed INT,
  digits INT, scale INT, cl1 INT, cl2 INT, offset INT, length INT, omin INT, omax INT, pline INT, pcol INT,
  name BLOB, picture BLOB, depending BLOB, indexed BLOB, asckeys BLOB, desckeys BLOB, basedon BLOB,
  typename BLOB, chartype BLOB, objclass BLOB, copy INT, line INT, top INT, nkey BLOB, encoding INT,
  bitoff INT);
CREATE TABLE value(id INTEGER PRIMARY KEY, item INT, flags INT, relation INT, text BLOB);
CREATE TABLE label(id INTEGER PRIMARY KEY, module INT, unit INT, section INT, kind INT, decl INT, name BLOB,
  copy INT, line INT, secno INT, ownerno INT, secname BLOB);
CREATE TABLE perform(id INTEGER PRIMARY KEY, module INT, unit INT, label INT, kind INT, target INT,
  thru INT, tname BLOB, thname BLOB, copy INT, line INT);
CREATE TABLE call(id INTEGER PRIMARY KEY, module INT, unit INT, label INT, kind INT, name BLOB, copy INT,
  line INT, nkey BLOB, target INT, link INT);
CREATE TABLE cref(id INTEGER PRIMARY KEY, module INT, unit INT, how INT, name BLOB, ext BLOB, copy INT,
  line INT, nkey BLOB, target INT);
CREATE TABLE use(id INTEGER PRIMARY KEY, module INT, unit INT, isfile INT, target INT, kind INT, copy INT,
  line INT);
)SQL";

// These run after kSchemaTables, whose tables they name. Column order decides which searches an
// index serves: param_owner finds one owner by okind and owner and yields its rows already in seq
// order, while item_nkey leads with the module and unit_nkey with nkey itself. None is UNIQUE, so
// equal names and repeated references are accepted.
const char* const kSchemaIndexes = R"SQL(
CREATE INDEX module_kind ON module(kind, id);
CREATE INDEX copy_unit ON copy(unit, kind);
CREATE INDEX copy_parent ON copy(parent);
CREATE INDEX copy_module ON copy(module);
CREATE INDEX unit_module ON unit(module, kind);
CREATE INDEX unit_parent ON unit(parent);
CREATE INDEX unit_cls ON unit(cls, kind);
CREATE INDEX unit_nkey ON unit(nkey, kind);
CREATE INDEX prog_module ON prog(module);
CREATE INDEX prog_unit ON prog(unit, level);
CREATE INDEX prog_nkey ON prog(nkey);
CREATE INDEX param_owner ON param(okind, owner, seq);
CREATE INDEX file_unit ON file(unit);
CREATE INDEX file_copy ON file(copy);
CREATE INDEX fkey_file ON fkey(file);
CREATE INDEX item_unit ON item(unit, section);
CREATE INDEX item_parent ON item(parent);
CREATE INDEX item_file ON item(file);
CREATE INDEX item_redef ON item(redef);
CREATE INDEX item_copy ON item(copy);
CREATE INDEX item_nkey ON item(module, nkey);
CREATE INDEX value_item ON value(item);
CREATE INDEX label_unit ON label(unit);
CREATE INDEX label_section ON label(section);
CREATE INDEX perform_label ON perform(label);
CREATE INDEX call_unit ON call(unit);
CREATE INDEX call_label ON call(label);
CREATE INDEX cref_unit ON cref(unit);
CREATE INDEX cref_target ON cref(target);
CREATE INDEX use_target ON use(isfile, target);
)SQL";

// Works on the text alone and touches no file. Just the last extension is replaced, so "a.b.dbm"
// gives "a.b.qfl", and a path already ending in ".qfl" comes back unchanged.
std::string CompanionPath(const std::string& dbPath) {
    const size_t slash = dbPath.find_last_of('/');
    const size_t dot = dbPath.find_last_of('.');
    // A dot before the last slash belongs to a folder name: in "a.b/c" the dot is at 1 and the
    // slash at 3, so the result is "a.b/c.qfl". Without this test it would be cut to "a.qfl".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return dbPath + ".qfl";
    return dbPath.substr(0, dot) + ".qfl";
}

}  // namespace outside::kcanalysis
