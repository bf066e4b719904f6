// Reads a definition through the definition reader, loaded by name from the
// runtime's own folder, into the layout the runtime draws. A definition with
// the Unicode marker is read again as one.
#include "definition_reader.h"

#include <dlfcn.h>

#include <memory>

#include "layout_builder.h"
#include "platform/module/library.h"
#include "reader_interface.h"

namespace outside::kcprint {

namespace {

// The folder this runtime was loaded from, where the product's libraries lie.
std::string OwnFolder() {
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&ReadFormLayout), &info) || !info.dli_fname) return {};
    const std::string path(info.dli_fname);
    const size_t slash = path.rfind('/');
    if (path.empty() || path.front() != '/' || slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The blocks of one read; the converted image lives until it is released.
struct Read {
    reader::Section sections[reader::kSectionEntries] = {};
    reader::Block blocks[reader::kBlockEntries] = {};
    reader::InputBlock input{};
    reader::MemoryBlock memory{};
    reader::MessageBlock message{};
    std::string name;

    int Run(reader::ReadFn read, const std::string& path, uint8_t flags) {
        name = path;
        input.name = name.data();
        input.halfSubst = "?";
        input.fullSubst = "\x81\x48";
        input.rawSection25 = 1;
        input.rawSection26 = 1;
        input.targetCode = 4;  // Shift-JIS
        input.readMode = 0;
        input.openMode = 1;  // read, shared
        input.targetFamily = 2;
        input.flags = flags;
        memory.buildTables = 1;
        memory.addressMode = 1;
        memory.releaseMode = 2;
        memory.sections = sections;
        memory.blocks = blocks;
        message.quiet = 1;
        return read(reinterpret_cast<tagINMEDPB*>(&input), AsMemory(), reinterpret_cast<tagMSGPB*>(&message),
                    1);
    }
    void Release(reader::FreeFn release) {
        reader::MessageBlock freeMessage{};
        freeMessage.quiet = 1;
        release(AsMemory(), reinterpret_cast<tagMSGPB*>(&freeMessage), 2);
    }
    // The copies have the reader's layouts (a test holds them together).
    tagMEMORYPB* AsMemory() { return reinterpret_cast<tagMEMORYPB*>(&memory); }
};

}  // namespace

bool ReadFormLayout(const std::string& path, FormLayout* layout) {
    const std::string folder = OwnFolder();
    platform::module::Library library;
    if (folder.empty() || !library.Load(folder, kReaderLibrary)) return false;
    auto read = library.GetProc<reader::ReadFn>("fcrmain");
    auto release = library.GetProc<reader::FreeFn>("fcmfree");
    auto secptr = library.GetProc<reader::SectionPointerFn>("fcrsecptr");
    if (!read || !release) return false;

    auto run = std::make_unique<Read>();
    int rc = run->Run(read, path, 0);
    // The reader refuses a Unicode definition that it was not told of (a
    // failed read has released what it built).
    if (rc == reader::kErrKind) {
        run = std::make_unique<Read>();
        rc = run->Run(read, path, reader::kUnicodeExpected);
    }
    if (rc < 0) return false;

    bool ok = false;
    const uint8_t* header = run->sections[reader::kReadSections].address;
    if (header && !(header[28] & 0x20)) {
        try {
            ok = BuildFormLayout(Image(header, run->sections + reader::kReadSections, secptr), layout);
        } catch (const Bad&) {
            ok = false;
        }
    }
    run->Release(release);
    return ok;
}

}  // namespace outside::kcprint
