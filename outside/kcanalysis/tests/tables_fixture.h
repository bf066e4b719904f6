// Test support: small COBOL sources compiled by the front end into a
// database of their own, opened through the binding, and list helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/apiload/CQVXCobolAPI.h"
#include "outside/kcanalysis/tests/fixture_db.h"

namespace kcatest {

// A source or copy file: its text without the first line feed, and the
// option file lines its compilation takes.
struct Src {
    std::string name;
    std::string text;
    std::vector<std::string> options = {};
};

template <class T>
std::vector<T*> Vec(T* head) {
    std::vector<T*> v;
    for (T* p = head; p; p = p->pNext) v.push_back(p);
    return v;
}

template <class T>
std::string Names(T* head) {
    std::string s;
    for (T* p = head; p; p = p->pNext)
        s += (s.empty() ? "" : " ") + std::string(p->pszName ? p->pszName : "-");
    return s;
}

// Each test writes its sources into a folder of its own, builds a database
// of them and opens it; the lists it keeps are given back at the end.
class Tables : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(kcatest::PointAtLibrary()); }
    void TearDown() override {
        for (auto& [kind, list] : m_keep) EXPECT_EQ(m_api.KTADeleteInterface(kind, list), 1) << kind;
        if (m_api.IsDBOpen()) m_api.KTACloseDB();
    }

    // Writes every file, compiles each .cob with its options, builds the
    // database from the .sai files and opens it.
    void Build(const std::vector<Src>& files) {
        for (const Src& f : files) {
            std::filesystem::create_directories(std::filesystem::path(m_dir.file(f.name)).parent_path());
            qvtest::WriteFile(m_dir.file(f.name), f.text.substr(f.text[0] == '\n' ? 1 : 0));
        }
        std::vector<std::string> sais;
        for (const Src& f : files) {
            if (std::filesystem::path(f.name).extension() != ".cob") continue;
            outside::kcobolc::CompileOptions o;
            o.source = m_dir.file(f.name);
            o.search.copySuffixes = {"cpy"};
            for (std::string line : f.options) {
                // Folder options name folders of the test's own.
                const size_t eq = line.find('=');
                const std::string key = line.substr(0, eq);
                if (key == "FORMLIB" || key == "FILELIB") line = key + "=" + m_dir.file(line.substr(eq + 1));
                o.ApplyLine(line);
            }
            outside::kcobolc::SaiData data;
            outside::kcobolc::Diagnostics diags;
            outside::kcobolc::Analyser::Run(o, data, diags);
            ASSERT_FALSE(diags.hasErrors()) << outside::kcobolc::Analyser::FormatDiagnostics(data, diags);
            std::string error;
            const std::string sai = outside::kcobolc::CompileOptions::SaiPathFor(o.source);
            ASSERT_TRUE(outside::kcobolc::SaiFileIO::Write(sai, data, error)) << error;
            sais.push_back(sai);
        }
        ASSERT_EQ(m_api.Load(1), 1);
        const std::string db = m_dir.file("TAB.dbm");
        auto list = kcatest::CList(sais);
        m_api.KTACreateDB(0, db.c_str(), list.data());
        const tagKTAERRORINFO e = Last();
        ASSERT_EQ(e.oType | e.oCode | e.aType | e.aCode, 0) << e.message;
        ASSERT_EQ(m_api.KTAOpenDB(db.c_str()), 1);
    }
    tagKTAERRORINFO Last() {
        tagKTAERRORINFO e{};
        m_api.GetLastAPIError(&e);
        return e;
    }
    template <class T>
    T* Keep(int kind, T* list) {
        if (list) m_keep.push_back({kind, list});
        return list;
    }
    tagKTAMODULENAMEINFO* Module(const std::string& file) {
        for (int kind = 1; kind <= 3; ++kind) {
            tagKTAMODULENAMEINFO* mods = nullptr;
            EXPECT_EQ(m_api.KTAGetModuleInDB(kind, &mods), 1);
            Keep(KTA_KIND_MODULE, mods);
            for (auto* m : Vec(mods))
                if (std::filesystem::path(m->pszName).filename() == file) return m;
        }
        ADD_FAILURE() << "no module " << file;
        return nullptr;
    }
    // A program of the module by name (nested ones and entries included).
    tagKTAPROGRAMINFO* Program(tagKTAMODULENAMEINFO* m, const std::string& name) {
        tagKTAPROGRAMINFO* progs = nullptr;
        EXPECT_EQ(m_api.KTAGetProgInModule(m, &progs), 1);
        Keep(KTA_KIND_PROGRAM, progs);
        for (auto* p : Vec(progs))
            if (name == p->pszName) return p;
        ADD_FAILURE() << "no program " << name;
        return nullptr;
    }
    // The files a program defines, as the library lists them.
    std::vector<tagKTAFILEINFO*> Files(tagKTAMODULENAMEINFO* m, tagKTAPROGRAMINFO* p) {
        tagKTAFILEINFO* files = nullptr;
        EXPECT_EQ(m_api.KTAGetDefineFile(m, p, KTA_KIND_PROGRAM, &files), 1);
        return Vec(Keep(KTA_KIND_FILE, files));
    }
    // Every data item of a unit by name: records and their subordinates.
    std::map<std::string, tagKTADATAITEMINFO*> Items(tagKTAMODULENAMEINFO* m, void* unit, uint8_t kind,
                                                     tagKTASEARCHINFO* key) {
        std::map<std::string, tagKTADATAITEMINFO*> byName;
        std::function<void(tagKTADATAITEMINFO*)> walk = [&](tagKTADATAITEMINFO* list) {
            for (auto* i : Vec(list)) {
                byName[i->pszName] = i;
                tagKTADATAITEMINFO* kids = nullptr;
                EXPECT_EQ(m_api.KTAGetChildLevel(key, i, &kids), 1);
                walk(Keep(KTA_KIND_DATAITEM, kids));
            }
        };
        for (uint8_t section = 1; section <= 9; ++section) {
            tagKTADATAITEMINFO* items = nullptr;
            EXPECT_EQ(m_api.KTAGetDefineItemInSection(m, unit, kind, section, &items), 1);
            walk(Keep(KTA_KIND_DATAITEM, items));
        }
        return byName;
    }
    std::map<std::string, tagKTAPROCNAMEINFO*> Labels(tagKTAMODULENAMEINFO* m, tagKTAPROGRAMINFO* p,
                                                      std::vector<tagKTAPROCNAMEINFO*>* order = nullptr) {
        tagKTAPROCNAMEINFO* labels = nullptr;
        EXPECT_EQ(m_api.KTAGetLabelInSourceUnit(m, p, KTA_KIND_PROGRAM, &labels), 1);
        Keep(KTA_KIND_LABEL, labels);
        std::map<std::string, tagKTAPROCNAMEINFO*> byName;
        for (auto* l : Vec(labels)) byName[l->pszName] = l;
        if (order) *order = Vec(labels);
        return byName;
    }

    qvtest::TempRegistry m_registry;
    qvtest::TempDir m_dir;
    CQVXCobolAPI m_api;
    std::vector<std::pair<int, void*>> m_keep;
};

}  // namespace kcatest
