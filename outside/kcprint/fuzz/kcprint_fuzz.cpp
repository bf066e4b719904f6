// Fuzzes the runtime's form pictures. The first byte chooses a composed
// definition (a screen, a print form, a print form with the Unicode marker
// in Shift-JIS or UCS-2, a form of the form-design product, a print form
// with rectangle records, a screen of ruled media) whose file bytes the
// rest of the input overwrites in (offset, value) triples; with its top bit
// set the rest of the input is the whole file. The job writes the whole
// form, a record for every media area and a partition for every group.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "docdata/tests/support_formcompose.h"
#include "formdef/reader/fixture/MedFixture.h"
#include "kcprint.h"

namespace {

std::string g_dir;

struct Sample {
    std::string file;
    std::string suffix;
    bool print = true;
    const char* control = "@ALLF";
    std::vector<std::string> records;  // media areas
    std::vector<std::string> groups;
};

formcompose::Screen Compose(uint8_t kind, uint8_t variant, Sample* sample) {
    static const uint8_t kForms[4] = {0x00, 0x20, 0x40, 0xA0};
    static const uint8_t kUnits[3] = {0x00, 0x10, 0x30};
    switch (kind) {
        case 0: {
            sample->print = false;
            sample->suffix = "smd";
            formcompose::Screen s = formcompose::Sample(uint8_t(variant % 17 + 1), 0x00, variant & 1);
            s.media[1].format = (variant & 2) ? 4 : 8;
            return s;
        }
        case 1: return formcompose::PrintSample(variant % 2 ? 14 : 1, kForms[variant % 4], variant & 4);
        case 2: {
            sample->suffix = "pmu";
            formcompose::Screen s = formcompose::PrintSample(10, kForms[variant % 4], false);
            s.utf32 = true;
            return s;
        }
        case 3: {
            sample->suffix = "pmu";
            formcompose::Screen s = formcompose::PrintSample(10, kForms[variant % 4], false);
            s.utf32 = true;
            s.code = 5;
            s.title.clear();
            for (auto& it : s.items) it.comment.clear();
            for (auto& m : s.media) m.comment.clear();
            for (auto& r : s.records) r.comment.clear();
            for (auto& g : s.groups) g.comment.clear();
            return s;
        }
        case 4: {
            const uint8_t layout = uint8_t(variant % 7);
            sample->control = layout == 3 ? "COLUMN" : layout == 4 ? "TAC" : "PAGE";
            return formcompose::QuilletsSample(layout, kUnits[variant % 3]);
        }
        default: {
            formcompose::Screen s = formcompose::PrintSample(14, kForms[variant % 4], false);
            formcompose::Block r(48);
            r.Byte(2, 0x20).Word(20, 720).Word(22, 2880).Word(24, 60).Word(28, 144).Word(32, 240);
            s.rectangles = {r};
            for (auto& it : s.items)
                if (it.name == "CODE01" || it.name == "NAME01" || it.name == "MEMO01") it.rectangle = 0;
            return s;
        }
    }
}

const Sample& SampleOf(uint8_t selector) {
    static std::map<uint8_t, Sample> samples;
    auto it = samples.find(selector);
    if (it != samples.end()) return it->second;
    Sample sample;
    sample.suffix = "pmd";
    const formcompose::Screen s = Compose(uint8_t(selector % 6), uint8_t(selector / 6), &sample);
    for (const formcompose::Media& m : s.media) sample.records.push_back(m.name);
    for (const formcompose::Group& g : s.groups) sample.groups.push_back(g.name);
    sample.file = medfixture::Build(formcompose::Describe(s));
    return samples[selector] = sample;
}

// A record of digits, letters and double-byte characters, so that every
// field has data to edit and to cut.
const std::string& Record() {
    static const std::string record = [] {
        std::string r;
        const std::string pattern = std::string("0012345ABC") + "\x82\x6D" + std::string("MEDIA.BMP\0", 10);
        while (r.size() < 8192) r += pattern;
        r.resize(8192);
        return r;
    }();
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The runtime loads and releases the reader for every job; held here, it
    // stays mapped, and with it the coverage counters the fuzzer reads.
    if (!dlopen(QV_FUZZ_LIB_DIR "/libqvscreenread.so", RTLD_NOW)) std::abort();
    char dir[] = "/tmp/qv-kcprint-fuzz-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    g_dir = dir;
    if (mkdir((g_dir + "/meta").c_str(), 0700) != 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const Sample& sample = SampleOf(uint8_t(data[0] & 0x7F));
    std::string file;
    if (data[0] & 0x80) {
        file.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        file = sample.file;
        for (size_t i = 1; i + 3 <= size; i += 3) {
            const size_t at = (size_t(data[i]) << 8 | data[i + 1]) % file.size();
            file[at] = char(data[i + 2]);
        }
    }
    {
        std::ofstream out(g_dir + "/FORM." + sample.suffix, std::ios::binary | std::ios::trunc);
        out.write(file.data(), std::streamsize(file.size()));
        std::ofstream env(g_dir + "/form.env", std::ios::binary | std::ios::trunc);
        env << "MEDDIR \"" << g_dir << "\"\r\nMEDSUF " << sample.suffix << "\r\nMEDIADIR \"" << g_dir
            << "\"\r\nMETAOUT M\r\nMETAFILE \"" << g_dir << "/meta\"\r\n"
            << (sample.print ? "PRTFONT FAC\r\nFONTFACE \"Serif\"\r\n" : "WDFONTNAME \"Serif\"\r\n")
            << "EDITPAT Y\r\nOVLPDIR \"" << g_dir << "\"\r\nOVLPSUF OVD\r\n";
    }
    const std::string envPath = g_dir + "/form.env";
    const uint32_t job =
        ps_open(envPath.c_str(), sample.print ? KCPRINT_MODE_PRINT : KCPRINT_MODE_DISPLAY, nullptr, 0);
    if (job == 0) std::abort();
    const std::string& record = Record();
    ps_set_formatsize(job, "FORM", static_cast<int>(record.size()));
    ps_write(job, 0, sample.control, record.data(), 0);
    for (const std::string& name : sample.records) ps_write(job, 0, name.c_str(), record.data(), 0);
    for (size_t k = 0; k < sample.groups.size(); ++k) {
        char group[88] = {};
        sample.groups[k].copy(group, 6);
        group[KCPRINT_GROUP_LINE_MODE_OFFSET] = uint8_t(k % 3);
        ps_write_partition(job, group, int(k % 2), uint16_t(k * 7), record.data());
    }
    ps_close(job, nullptr);
    std::remove((g_dir + "/meta/FORM.emf").c_str());
    return 0;
}
