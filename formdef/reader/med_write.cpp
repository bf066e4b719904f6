// The definition writer: converts an image back into file form when asked
// and writes it into a temporary file that is renamed over the definition,
// so that a failed write never leaves a damaged definition behind.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "formdef/reader/fcr_internal.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"

namespace fcr {

namespace {

int Record(tagMSGPB* msg, int code) {
    fcmsgset(msg, code);
    return code;
}

void CloseOut(tagINMEDPB* out) {
    if (out->readMode == 1 && out->handle) {
        uint32_t err = 0;
        fcsclose(out->handle, &err);
    }
    out->handle = 0;
    out->readMode = 0;
}

// With conversion, the image to write must stand in the read image's tables;
// an image just read stands in the converted tables and is moved over.
void MoveImageToRead(tagMEMORYPB* mem) {
    tagMEDSECT* rs = ReadSects(mem);
    tagMEDSECT* cs = ConvSects(mem);
    if (rs[0].address || !cs[0].address) return;
    fcmfree(mem, nullptr, 0);
    tagMEDBLOCK* cb = ConvBlocks(mem);
    // The converted image is one area owned by its first block.
    ReadBlocks(mem)[1] = cb[1];
    ReadBlocks(mem)[1].freeBytes = 0;
    mem->readBlocks = 1;
    for (int i = 1; i <= FCR_CONV_BLOCK_MAX; ++i) cb[i] = tagMEDBLOCK{};
    mem->convBlocks = 0;
    for (int s = 0; s < FCR_SECTIONS; ++s) {
        rs[s] = cs[s];
        if (rs[s].address) rs[s].block = 1;
        cs[s] = tagMEDSECT{};
    }
}

int fcwwrite(tagINMEDPB* out, tagMEMORYPB* mem, tagMSGPB* msg, uint8_t closeFlag) {
    tagMEDSECT* cs = ConvSects(mem);
    const uint8_t* h = cs[0].address;
    if (!h || cs[0].length < 256) return Record(msg, kErrParam);
    uint32_t total = GetBE32(h + 16);
    out->size = total;
    uint8_t kind = h[13];
    uint32_t limit = (kind >= 128 && (kind & 0x7F) >= 9) ? 0x60000 : 0x40000;
    if (total > limit) return Record(msg, -353);
    if (out->handle != 0 || out->readMode != 0) {
        uint32_t err = 0;
        int rc = out->handle ? fcsclose(out->handle, &err) : 0;
        out->handle = 0;
        out->readMode = 0;
        if (rc) return -321;
    }
    std::string target(out->name);
    // Another holder of the definition keeps it: the rename must not pass it by.
    int probe = ::open(platform::fs::NativePath(target).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (probe >= 0) {
        bool held = ::flock(probe, LOCK_EX | LOCK_NB) != 0;
        ::close(probe);
        if (held) return Record(msg, -302);
    }
    // The rename would replace a link, a FIFO or a device node itself.
    if (platform::fs::OutputFileError(target)) return Record(msg, -305);
    std::string temp;
    uint32_t handle = 0, err = 0;
    int rc = fcsopentemp(target, temp, &handle, &err);
    if (rc) return Record(msg, rc == kErrOtherSystem ? -322 : rc + 100);
    for (int s = 0; s < FCR_SECTIONS; ++s) {
        if (!cs[s].address || cs[s].length == 0) continue;
        int n = fcswrite(handle, cs[s].address, cs[s].length, &err);
        if (n < 0 || uint32_t(n) != cs[s].length) {
            fcsclose(handle, &err);
            ::unlink(platform::fs::NativePath(temp).c_str());
            return Record(msg, -305);
        }
    }
    if (::fsync(int(handle)) != 0 ||
        ::rename(platform::fs::NativePath(temp).c_str(), platform::fs::NativePath(target).c_str()) != 0) {
        fcsclose(handle, &err);
        ::unlink(platform::fs::NativePath(temp).c_str());
        return Record(msg, -305);
    }
    out->handle = handle;
    out->readMode = 1;
    if (closeFlag == 1) {
        rc = fcsclose(handle, &err);
        out->handle = 0;
        out->readMode = 0;
        if (rc) return -321;
    }
    return 0;
}

}  // namespace

int fckoutfile(tagINMEDPB* out, tagMEMORYPB* mem, tagMSGPB* msg) {
    if (!out->name || !*out->name) return Record(msg, -312);
    struct stat st {};
    if (::stat(platform::fs::NativePath(out->name).c_str(), &st) != 0) {
        switch (errno) {
            case ENOENT: return 0;
            case ENOTDIR:
            case ENAMETOOLONG:
            case ELOOP: return Record(msg, -312);
            case EACCES: return Record(msg, -301);
            default: return -322;
        }
    }
    if (S_ISDIR(st.st_mode)) return Record(msg, kErrFolder);
    // Devices and pipes stand for the system files of the original.
    if (!S_ISREG(st.st_mode)) return Record(msg, -225);
    if (::access(platform::fs::NativePath(out->name).c_str(), W_OK) != 0) return Record(msg, -318);
    if (out->searchFlags) return 0;
    if (msg->quiet) {
        fcmsgset(msg, -310);
        mem->writerMode = 1;
        return -310;
    }
    // The replace question goes to the message hook, whose answer is the reply byte.
    fcmsgset(msg, -399);
    if (msg->reply == 0x20) {
        out->searchFlags = 1;
        return 0;
    }
    return Record(msg, -310);
}

}  // namespace fcr

using namespace fcr;

extern "C" {

int fcwmain(tagINMEDPB* out, tagMEMORYPB* mem, tagMSGPB* msg, uint8_t closeFlag) {
    if (!out || !mem || !msg || !mem->sections || !mem->blocks || !out->name) return kErrParam;
    auto cnvHolder = std::make_unique<tagCNVPB>();
    tagCNVPB* cnv = cnvHolder.get();
    if (mem->addressMode == 2) mem->addressMode = 1;
    Frame frame{};
    BindFrame(mem, frame);
    bool alt = fcrhedflg(mem, 1, 1) == 1;
    fcrsecdir(mem, alt);
    uint8_t s = out->sourceCode, t = out->targetCode;
    auto leave = [&](int code) {
        mem->secDir = nullptr;
        mem->layouts = nullptr;
        mem->fields = nullptr;
        mem->masks = nullptr;
        return code;
    };
    if (t == 6 || t == 7 || (t == 8 && s != 8) || (s == 8 && t != 8) || (t == 5 && s != 5))
        return leave(kErrParam);
    if (out->level == 1) return leave(-906);
    bool convert = mem->writerMode == 0 && mem->addressMode == 1;
    if (convert) MoveImageToRead(mem);
    if (alt) fcrsecrot(mem, 2);
    auto failed = [&](int code) {
        CloseOut(out);
        fcmfree(mem, msg, mem->releaseMode);
        miconv_relase(&cnv->bind);
        return leave(code);
    };
    if (out->handle == 0) {
        int rc = fckoutfile(out, mem, msg);
        if (rc) return failed(rc);
    }
    int result = 0;
    if (mem->writerMode == 0 && convert) {
        tagMEDSECT* rs = ReadSects(mem);
        if (!rs[0].address) return failed(Record(msg, kErrParam));
        int rc = fcrsetcnv(out, cnv, 3);
        if (rc) return failed(Record(msg, rc));
        // The converted tables receive the file form.
        fcmfree(mem, msg, 1);
        for (int i = 0; i < FCR_SECTIONS; ++i) ConvSects(mem)[i] = tagMEDSECT{};
        rc = fcranalyze(cnv, mem, nullptr, msg);
        if (rc < 0) return failed(rc);
        result = rc;
    } else if (mem->writerMode > 1) {
        miconv_relase(&cnv->bind);
        return leave(0);
    }
    int rc = fcwwrite(out, mem, msg, closeFlag);
    miconv_relase(&cnv->bind);
    if (rc < 0) {
        CloseOut(out);
        return leave(rc);
    }
    return leave(result);
}

int fcwcancel(tagINMEDPB* out, tagMSGPB*) {
    if (!out) return kErrParam;
    if (out->readMode != 1) return 0;
    uint32_t err = 0;
    int rc = out->handle ? fcsclose(out->handle, &err) : 0;
    out->handle = 0;
    out->readMode = 0;
    return rc ? -321 : 0;
}

}  // extern "C"
