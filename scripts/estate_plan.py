#!/usr/bin/env python3
# Plans the documentation of an estate for scripts/estate: finds the programs
# and copybook folders below SOURCES, forms the units along the calls, copies
# each program into its unit and writes the compiler option files.
#
#   estate_plan.py OUT MAX SOURCES [COPIES...]
#
# Writes into OUT: units.txt (unit, option file, copy, source: one program a
# line, TAB between), programs.txt, not-analysed.txt (source, TAB, reason),
# library.txt (the copy library path after a program's own folder),
# copybook-folders.txt (those of the path below SOURCES, relative to it),
# options/*.cbi with options/folders.txt, and counts.txt.
import collections
import heapq
import os
import re
import shutil
import subprocess
import sys

PROGRAM_SUFFIXES = (b".cob", b".cbl", b".cobol")
DEFAULT_SUFFIXES = [b"cpy", b"cbl", b"cob", b"copy"]
SUFFIX = re.compile(rb"^[A-Za-z0-9_-]{1,16}$")
IDENTIFICATION = re.compile(rb"(IDENTIFICATION|ID)\s+DIVISION", re.I)
PROGRAM_ID = re.compile(rb"\bPROGRAM-ID\s*\.?\s*[\"']?([A-Z0-9][A-Z0-9_$#@-]*)")
ENTRY = re.compile(rb"\bENTRY\s+([\"'])([^\"']{1,160})\1")
CALL = re.compile(rb"\bCALL\s+([\"'])([^\"']{1,160})\1")
LABEL_MAX = 40
MARKER = b".qv-estate"
# The suite takes an input path of at most 255 bytes (a line of its target
# list, with its line feed, has at most 256).
PATH_MAX = 255


def shown(path):
    """A path for a person: UTF-8, its control characters escaped."""
    text = path.decode("utf-8", "backslashreplace")
    return "".join(c if c >= " " and c != "\x7f" else "\\x%02x" % ord(c) for c in text)


def has_control(name):
    return any(b < 0x20 or b == 0x7F for b in name)


def iconv(data, source, target):
    r = subprocess.run(["iconv", "-f", source, "-t", target], input=data,
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return r.stdout if r.returncode == 0 else None


def name_encoding():
    """The character set of names on disk as the suite takes it from the
    locale: the first of LC_ALL, LC_CTYPE and LANG that is set; UTF-8 when
    it names none or one iconv does not know."""
    name = os.environ.get("LC_ALL") or os.environ.get("LC_CTYPE") or os.environ.get("LANG") or ""
    if "." not in name:
        return "UTF-8"
    charset = name.split(".", 1)[1].split("@", 1)[0]
    plain = charset.upper().replace("-", "").replace("_", "")
    if plain in ("", "UTF8"):
        return "UTF-8"
    if plain in ("SJIS", "SHIFTJIS", "CP932", "WINDOWS31J", "MS932"):
        return "CP932"
    return charset if iconv(b"", "CP932", charset) is not None else "UTF-8"


ENCODING = name_encoding()
_sjis = {}


def sjis(name):
    """The CP932 form of a name on disk, as the suite converts names (exact
    both ways); False when the name is not valid in the locale's character
    set, None when it has no CP932 form."""
    if name not in _sjis:
        if max(name, default=0) < 0x80 or ENCODING == "CP932":
            _sjis[name] = name
        elif iconv(name, ENCODING, ENCODING) != name:
            _sjis[name] = False
        else:
            system = iconv(name, ENCODING, "CP932")
            _sjis[name] = system if system is not None and iconv(system, "CP932", ENCODING) == name else None
    return _sjis[name]


def name_fault(name, what):
    """Why the name of a file or folder cannot be handed to the suite, or
    None."""
    if has_control(name):
        return "the %s's name holds a line break or another control character" % what
    system = sjis(name)
    if system is False:
        return "the %s's name is not valid in the locale's character set (%s)" % (what, ENCODING)
    if system is None:
        return "the %s's name has no Shift-JIS form" % what
    return None


def folder_fault(folder):
    """Why a folder cannot be named in an option file, or None."""
    if has_control(folder):
        return "the folder's name holds a line break or another control character"
    if b'"' in folder:
        return 'the folder\'s name holds a double quote (")'
    return name_fault(folder, "folder")


def below(path, folder):
    return path == folder or path.startswith(folder.rstrip(b"/") + b"/")


class Scan:
    def __init__(self, out, sources, copies):
        self.programs = []  # (path, ids, calls)
        self.refused = []  # (path, reason)
        self.copy_folders = []  # below SOURCES
        self.outputs = []  # output folders of this command below SOURCES
        self.suffixes = []
        self.names = {}  # copybook folder -> the names of its files
        self.out = out
        self.copies = copies
        self._walk(sources)
        for folder in copies:
            self._copy_library(folder)

    def _suffix(self, name):
        dot = name.rfind(b".")
        suffix = name[dot + 1:]
        if dot > 0 and SUFFIX.match(suffix) and suffix.lower() not in [s.lower() for s in self.suffixes]:
            self.suffixes.append(suffix)

    def _walk(self, top):
        queue = collections.deque([top])
        while queue:
            folder = queue.popleft()
            # Another run's output: its copies of sources are no sources.
            if os.path.isfile(os.path.join(folder, MARKER)) and not os.path.islink(os.path.join(folder, MARKER)):
                self.outputs.append(folder)
                continue
            try:
                entries = sorted(os.scandir(folder), key=lambda e: e.name)
            except OSError as e:
                self.refused.append((folder, "the folder cannot be read: " + e.strerror))
                continue
            names = []
            holds_copybooks = False
            for e in entries:
                path = os.path.join(folder, e.name)
                try:
                    if e.is_dir(follow_symlinks=False):
                        if not below(path, self.out) and not any(below(path, c) for c in self.copies):
                            queue.append(path)
                        continue
                    regular = e.is_file(follow_symlinks=False)
                    if not e.is_file():
                        continue
                except OSError:
                    continue
                names.append(e.name)
                cobol = e.name.lower().endswith(PROGRAM_SUFFIXES)
                try:
                    with open(path, "rb") as f:
                        text = f.read() if cobol else f.read(8192)
                except OSError as err:
                    if cobol and regular:
                        self.refused.append((path, "the file cannot be read: " + err.strerror))
                    continue
                if cobol and regular and IDENTIFICATION.search(text):
                    self.programs.append((path,) + calls_of(text))
                elif cobol_text(text):
                    holds_copybooks = True
                    self._suffix(e.name)
            if holds_copybooks:
                self.copy_folders.append(folder)
                self.names[folder] = names

    def _copy_library(self, folder):
        names = []
        try:
            for e in sorted(os.scandir(folder), key=lambda e: e.name):
                if not e.is_file():
                    continue
                names.append(e.name)
                with open(os.path.join(folder, e.name), "rb") as f:
                    if cobol_text(f.read(8192)):
                        self._suffix(e.name)
        except OSError:
            pass
        self.names[folder] = names


# Lines of COBOL in the fixed reference format, from column 8 on: a data
# description entry (a level number, a name and a clause or the period), or
# one of the statements and headers that only COBOL writes so.
DATA_LINE = re.compile(
    rb"\s*(0?[1-9]|[1-4][0-9]|66|77|88)\s+(FILLER|[^\s.]+)\s+(PIC|PICTURE|VALUES?|REDEFINES|OCCURS|USAGE|"
    rb"COMP(UTATIONAL)?(-[0-9X])?|BINARY|PACKED-DECIMAL|DISPLAY|NATIONAL|INDEX|POINTER|SIGN|JUST(IFIED)?|"
    rb"SYNC(HRONIZED)?|BLANK|RENAMES|EXTERNAL|GLOBAL|TYPEDEF)\b", re.I)
GROUP_LINE = re.compile(rb"\s*(0?[1-9]|[1-4][0-9]|66|77)\s+([A-Z0-9][A-Z0-9-]*|[^\x00-\x7f][^\s.]*)\s*\.\s*$")
PROCEDURE_LINE = re.compile(
    rb"\s*(MOVE\s.*\sTO\s+\S|PERFORM\s+[A-Z0-9]|COPY\s+[A-Z0-9\"']|COMPUTE\s+\S.*=|CALL\s+[\"']|"
    rb"EXEC\s+(SQL|CICS|DLI)\b|"
    rb"[A-Z0-9][A-Z0-9-]*\s+SECTION\s*\.|(ADD|SUBTRACT)\s.*\s(TO|FROM|GIVING)\s+\S|"
    rb"(INITIALIZE|EVALUATE|INSPECT|UNSTRING)\s+\S|GO\s+TO\s+[A-Z0-9]|(GOBACK|EXIT\s+PROGRAM|STOP\s+RUN)\s*\.)")


def cobol_text(text):
    """Whether a text is COBOL source text: no binary file, and some line a
    data description entry or a procedure statement in the reference
    format (JCL, assembler macros, data and prose have none)."""
    if b"\0" in text:
        return False
    for line in text.split(b"\n"):
        line = line.rstrip(b"\r")
        if len(line) < 9 or line[6:7] not in b" -Dd" or line.startswith((b"//", b"/*")):
            continue
        area = line[7:72]
        if DATA_LINE.match(area) or GROUP_LINE.match(area) or PROCEDURE_LINE.match(area):
            return True
    return False


def library_order(folders, names, suffixes):
    """The copy library folders in an order in which the compiler, which
    tries every suffix in one folder before the next folder, finds a member
    under a COBOL suffix (or none) in any folder before one under another
    suffix; otherwise the order given. Gives the order, the members found
    under several suffixes (name, the file taken, the others) and the
    members whose COBOL file cannot come first (name, taken, wanted)."""
    cobol = set(DEFAULT_SUFFIXES) | {b""}
    others = {s.lower() for s in suffixes} - cobol
    rank = {s.lower(): k for k, s in enumerate(suffixes)}
    found = {}  # member -> [(folder, cobol, rank, name)]
    for at, folder in enumerate(folders):
        for name in names.get(folder, []):
            dot = name.rfind(b".")
            stem, suffix = (name[:dot], name[dot + 1:].lower()) if dot > 0 else (name, b"")
            if suffix in cobol or suffix in others:
                found.setdefault(stem.upper(), []).append((at, suffix in cobol, rank.get(suffix, -1), name))
    wanted = {}
    after = {at: set() for at in range(len(folders))}
    before = {at: 0 for at in range(len(folders))}
    for member, places in found.items():
        first = min((p for p in places if p[1]), key=lambda p: (p[0], p[2]), default=None)
        if first is None:
            continue
        wanted[member] = first
        for p in places:
            if p[0] != first[0] and p[0] not in after[first[0]]:
                after[first[0]].add(p[0])
                before[p[0]] += 1
    # Kahn's order, the earliest folder given first; a cycle is broken at
    # its earliest folder.
    ready = [at for at in before if before[at] == 0]
    heapq.heapify(ready)
    order, done = [], set()
    while len(order) < len(folders):
        if ready:
            at = heapq.heappop(ready)
        else:
            at = min(a for a in range(len(folders)) if a not in done)
        if at in done:
            continue
        order.append(at)
        done.add(at)
        for nxt in after[at]:
            before[nxt] -= 1
            if before[nxt] == 0 and nxt not in done:
                heapq.heappush(ready, nxt)
    position = {at: k for k, at in enumerate(order)}
    several, conflicts = [], []
    for member in sorted(found):
        # In a folder, the name as written comes first, then the suffixes.
        places = sorted(found[member], key=lambda p: (position[p[0]], p[2]))
        taken = places[0]
        path = lambda p: os.path.join(folders[p[0]], p[3])
        if len({os.path.splitext(p[3])[1].lower() for p in places}) > 1:
            several.append((member, path(taken), [path(p) for p in places[1:]]))
        if member in wanted and not taken[1]:
            conflicts.append((member, path(taken), path(wanted[member])))
    return [folders[at] for at in order], several, conflicts


def calls_of(text):
    """The program ids a source defines and the literal names it calls."""
    code = []
    for line in text.split(b"\n"):
        line = line.rstrip(b"\r")
        if len(line) < 8 or line[6:7] in (b"*", b"/"):
            continue
        body = line[7:72]
        at = body.find(b"*>")
        code.append(body if at < 0 else body[:at])
    joined = b" ".join(code).upper()
    ids = set(m.group(1) for m in PROGRAM_ID.finditer(joined))
    ids.update(m.group(2).strip() for m in ENTRY.finditer(joined))
    return ids, [m.group(2).strip() for m in CALL.finditer(joined)]


def merge(clusters, adj, cap):
    """Joins the clusters joined by the most calls first (the smaller pair
    first among equals) while the joined one fits in cap."""
    owner = {}
    members = {}
    for i, c in enumerate(clusters):
        members[i] = list(c)
        for v in c:
            owner[v] = i
    links = {i: {} for i in members}
    for v, near in enumerate(adj):
        for u, w in near.items():
            a, b = owner[v], owner[u]
            if a != b:
                links[a][b] = links[a].get(b, 0) + w
    heap = []

    def offer(a, b):
        size = len(members[a]) + len(members[b])
        if size <= cap:
            heapq.heappush(heap, (-links[a][b], size, min(a, b), max(a, b)))

    for a in links:
        for b in links[a]:
            if a < b:
                offer(a, b)
    while heap:
        negw, size, a, b = heapq.heappop(heap)
        if a not in members or b not in members or links[a].get(b) != -negw:
            continue
        if len(members[a]) + len(members[b]) != size:
            continue
        members[a].extend(members.pop(b))
        for c, w in links.pop(b).items():
            if c == a:
                continue
            del links[c][b]
            links[c][a] = links[c].get(a, 0) + w
            links[a][c] = links[a].get(c, 0) + w
        links[a].pop(b, None)
        for c in links[a]:
            offer(a, c)
    return [sorted(m) for m in members.values()]


def refine(clusters, adj, cap):
    """Moves single programs to the cluster they call most while that lowers
    the calls between clusters and the cluster has room."""
    owner = {}
    size = {}
    for i, c in enumerate(clusters):
        size[i] = len(c)
        for v in c:
            owner[v] = i
    for _ in range(20):
        moved = False
        for v in range(len(adj)):
            weights = {}
            for u, w in adj[v].items():
                weights[owner[u]] = weights.get(owner[u], 0) + w
            own = owner[v]
            best, gain = own, 0
            for c in sorted(weights):
                if c != own and size[c] < cap and weights[c] - weights.get(own, 0) > gain:
                    best, gain = c, weights[c] - weights.get(own, 0)
            if best != own:
                size[own] -= 1
                size[best] += 1
                owner[v] = best
                moved = True
        if not moved:
            break
    grouped = {}
    for v in range(len(adj)):
        grouped.setdefault(owner[v], []).append(v)
    return [sorted(c) for c in grouped.values()]


def grow(adj, cap):
    """Grows units one after the other from a program at the edge of what is
    left, taking the program whose calls into the unit save the most calls
    between units; each unit keeps the first programs up to the point where
    the fewest calls leave it."""
    left = set(range(len(adj)))
    degree = [sum(near.values()) for near in adj]
    clusters = []
    while left:
        # The program farthest from the first one left, in its group.
        seen, edge = {min(left)}, [min(left)]
        while edge:
            far = edge[0]
            edge = sorted(u for v in edge for u in adj[v] if u in left and u not in seen)
            seen.update(edge)
        part, inside, to_part = [far], {far}, {}
        cuts = [degree[far]]
        while len(part) < cap:
            for u, w in adj[part[-1]].items():
                if u in left and u not in inside:
                    to_part[u] = to_part.get(u, 0) + w
            if not to_part:
                break
            v = min(to_part, key=lambda u: (degree[u] - 2 * to_part[u], -to_part[u], u))
            cuts.append(cuts[-1] + degree[v] - 2 * to_part.pop(v))
            part.append(v)
            inside.add(v)
        keep = min(range(len(cuts)), key=lambda k: (cuts[k], -k)) + 1
        clusters.append(sorted(part[:keep]))
        left.difference_update(part[:keep])
    return clusters


def cut_of(clusters, adj):
    owner = {v: i for i, c in enumerate(clusters) for v in c}
    return sum(w for v, near in enumerate(adj) for u, w in near.items() if v < u and owner[v] != owner[u])


def partition(adj, cap):
    """Clusters of at most cap programs with as few calls between them as the
    better of two ways finds: joining the most calling clusters first, and
    growing units along the calls."""
    best = None
    for start in (merge([[n] for n in range(len(adj))], adj, cap), grow(adj, cap)):
        clusters = merge(refine(start, adj, cap), adj, cap)
        score = (cut_of(clusters, adj), len(clusters))
        if best is None or score < best[0]:
            best = (score, clusters)
    return best[1]


def fitted(folder, name):
    """The name of a copy in the folder whose path and source-analysis file's
    path fit PATH_MAX: the name itself, or its stem cut with "~" and eight
    hexadecimal digits of the stem's hash (FNV-1a of its CP932 bytes), as
    the suite shortens document names; None when no name fits."""
    if name is None:
        return None
    stem, suffix = os.path.splitext(name)
    room = PATH_MAX - len(sjis(folder)) - 1 - max(len(suffix), len(b".sai"))
    if len(sjis(stem)) <= room:
        return name
    digest = 2166136261
    for c in sjis(stem):
        digest = ((digest ^ c) * 16777619) & 0xFFFFFFFF
    tail = b"~%08X" % digest
    if len(tail) > room:
        return None
    # Cut at a character's end: a lead byte takes its trail byte along.
    system, cut, at = sjis(stem), b"", 0
    while at < len(system):
        width = 2 if 0x81 <= system[at] <= 0x9F or 0xE0 <= system[at] <= 0xFC else 1
        if len(cut) + width + len(tail) > room:
            break
        cut += system[at:at + width]
        at += width
    native = cut if ENCODING == "CP932" else iconv(cut, "CP932", ENCODING)
    return native + tail + suffix


def label(relative):
    if not relative:
        return "TOP"
    text = relative.decode("utf-8", "replace")
    text = re.sub(r"[^A-Za-z0-9_-]", "_", text)
    return text[-LABEL_MAX:]


def main(argv):
    if len(argv) < 4:
        sys.stderr.write("usage: estate_plan.py OUT MAX SOURCES [COPIES...]\n")
        return 2
    out, sources = os.fsencode(argv[1]), os.fsencode(argv[3])
    cap = int(argv[2])
    copies = [os.fsencode(a) for a in argv[4:]]
    scan = Scan(out, sources, copies)

    # The suffixes tried: the COBOL ones, then those of the other copybooks
    # (the compiler finds every one in either case).
    suffixes = list(DEFAULT_SUFFIXES)
    for s in scan.suffixes:
        if s.lower() not in [t.lower() for t in suffixes]:
            suffixes.append(s)
    # The library path after a program's own folder: the COPIES folders as
    # given, then every folder below SOURCES that holds copybooks, moved
    # where a member would be found under another suffix before its COBOL
    # file.
    library = []
    for folder in copies + sorted(scan.copy_folders):
        if folder in library:
            continue
        why = folder_fault(folder)
        if why:
            print("  copy library folder left out (%s): %s" % (why, shown(folder)))
            continue
        library.append(folder)
    library, several, conflicts = library_order(library, scan.names, suffixes)
    for member, taken, others in several:
        print("  copybook %s found under several suffixes, taken: %s (also %s)"
              % (shown(member), shown(taken), ", ".join(shown(o) for o in others)))
    for member, taken, wanted in conflicts:
        print("  copybook %s: %s is found before %s, as the folders of other copybooks come first"
              % (shown(member), shown(taken), shown(wanted)))
    found_below = [f for f in library if below(f, sources)]
    print("Copybook folders below SOURCES: %s" %
          (", ".join(shown(os.path.relpath(f, sources)) for f in found_below) if found_below else "none"))

    for folder in scan.outputs:
        print("  folder left out (an output folder of scripts/estate): %s" % shown(folder))
    refused = list(scan.refused)
    programs = []
    for path, ids, called in scan.programs:
        folder = os.path.dirname(path)
        why = name_fault(os.path.basename(path), "file") or folder_fault(folder)
        if why:
            refused.append((path, why))
        else:
            programs.append((path, ids, called))

    # The call graph: a program is joined to those it calls by name.
    by_id = {}
    calls = []
    for n, (path, ids, called) in enumerate(programs):
        calls.append(called)
        for i in ids:
            by_id.setdefault(i, []).append(n)
    adj = [dict() for _ in programs]
    for n, called in enumerate(calls):
        for name in set(called):
            for m in by_id.get(name, []):
                if m != n:
                    adj[n][m] = adj[n].get(m, 0) + 1
                    adj[m][n] = adj[m].get(n, 0) + 1
    clusters = partition(adj, cap)

    # Units: the clusters of a folder (the one most of their programs are
    # in) packed into units of at most cap, largest first.
    def relative(path):
        folder = os.path.dirname(path)
        return b"" if folder == sources else os.path.relpath(folder, sources)

    by_folder = {}
    for c in clusters:
        counts = {}
        for n in c:
            r = relative(programs[n][0])
            counts[r] = counts.get(r, 0) + 1
        home = min(counts, key=lambda r: (-counts[r], r))
        by_folder.setdefault(home, []).append(c)
    units = []
    for home in sorted(by_folder):
        packed = []
        for c in sorted(by_folder[home], key=lambda c: (-len(c), programs[c[0]][0])):
            for unit in packed:
                if len(unit) + len(c) <= cap:
                    unit.extend(c)
                    break
            else:
                packed.append(list(c))
        for k, unit in enumerate(packed):
            name = label(home) + ("_%d" % (k + 1) if len(packed) > 1 else "")
            units.append((name, sorted(unit, key=lambda n: programs[n][0])))
    width = max(2, len(str(len(units))))

    # Option files, one a source folder.
    os.makedirs(os.path.join(out, b"options"), exist_ok=True)
    cbi_of = {}
    folders_txt = []
    suffix_text = b",".join(suffixes)

    def option_file(folder):
        if folder not in cbi_of:
            cbi = os.path.join(out, b"options", b"%03d.cbi" % (len(cbi_of) + 1))
            path = [folder] + [f for f in library if f != folder]
            lib = b";".join(b'"' + sjis(f) + b'"' for f in path)
            with open(cbi, "wb") as f:
                f.write(b"SAI=YES\r\nLIB=" + lib + b"\r\nCOB_LIB_SUFFIX=" + suffix_text +
                        b"\r\nSRF=FIX,FIX\r\n")
            cbi_of[folder] = cbi
            folders_txt.append(os.path.basename(cbi) + b"\t" + folder)
        return cbi_of[folder]

    rows = []
    for number, (name, members) in enumerate(units, 1):
        unit = ("%0*d_%s" % (width, number, name)).encode()
        stems = {}
        for n in members:
            path = programs[n][0]
            # The suite takes inputs of at most 256 characters: the copies lie
            # in their unit's folder, a name the unit has already (its
            # source-analysis file's) in a numbered folder below it.
            base = fitted(os.path.join(out, b"src", unit), os.path.basename(path))
            k = 1
            while base is not None and os.path.splitext(base)[0].lower() in stems.setdefault(k, set()):
                k += 1
            place = os.path.join(out, b"src", unit) if k == 1 else os.path.join(out, b"src", unit, b"%d" % k)
            if k > 1:
                base = fitted(place, base)
            if base is None:
                refused.append((path, "the path of its copy in the output folder would be longer than %d bytes"
                                % PATH_MAX))
                continue
            stems[k].add(os.path.splitext(base)[0].lower())
            if base != os.path.basename(path):
                print("  copied under a shortened name (its path would be longer than %d bytes): %s -> %s"
                      % (PATH_MAX, shown(path), shown(base)))
            copy = os.path.join(place, base)
            try:
                os.makedirs(os.path.dirname(copy), exist_ok=True)
                shutil.copyfile(path, copy)
            except OSError as e:
                refused.append((path, "it cannot be copied into its unit: " + e.strerror))
                continue
            rows.append(b"\t".join((unit, option_file(os.path.dirname(path)), copy, path)))

    for path, why in refused:
        print("  not analysed (%s): %s" % (why, shown(path)))
    with open(os.path.join(out, b"units.txt"), "wb") as f:
        f.write(b"".join(r + b"\n" for r in rows))
    with open(os.path.join(out, b"programs.txt"), "w", encoding="utf-8") as f:
        f.write("".join(shown(p[0]) + "\n" for p in scan.programs))
    with open(os.path.join(out, b"not-analysed.txt"), "w", encoding="utf-8") as f:
        f.write("".join("%s\t%s\n" % (shown(p), why) for p, why in refused))
    with open(os.path.join(out, b"library.txt"), "wb") as f:
        f.write(b"".join(l + b"\n" for l in library))
    with open(os.path.join(out, b"copybook-folders.txt"), "w", encoding="utf-8") as f:
        f.write("".join(shown(os.path.relpath(l, sources)) + "\n" for l in found_below))
    with open(os.path.join(out, b"options", b"folders.txt"), "wb") as f:
        f.write(b"".join(l + b"\n" for l in folders_txt))
    unit_of = {n: k for k, (_, members) in enumerate(units) for n in members}
    crossing = sum(w for n, near in enumerate(adj) for m, w in near.items()
                   if n < m and unit_of[n] != unit_of[m])
    with open(os.path.join(out, b"counts.txt"), "w") as f:
        f.write("programs %d\nrefused %d\nunits %d\ncalls %d\ncrossing %d\n" % (
            len(scan.programs) + len(scan.refused), len(refused), len(units),
            sum(sum(near.values()) for near in adj) // 2, crossing))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
