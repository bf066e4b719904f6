// Fixture documents of the program structure tests, one of each kind,
// filled as the extractor fills them.
#pragma once

#include <memory>

#include "docdata/progspec/CQVXSpcDocClassDef.h"
#include "docdata/progspec/CQVXSpcDocDataAreaDef.h"
#include "docdata/progspec/CQVXSpcDocDataRecordLayout.h"
#include "docdata/progspec/CQVXSpcDocFileAreaDef.h"
#include "docdata/progspec/CQVXSpcDocFileRecordLayout.h"
#include "docdata/progspec/CQVXSpcDocInterfaceDef.h"
#include "docdata/progspec/CQVXSpcDocMethodInterfaceDef.h"
#include "docdata/progspec/CQVXSpcDocModDef.h"
#include "docdata/progspec/CQVXSpcDocModStr.h"
#include "docdata/progspec/CQVXSpcDocSecStr.h"

namespace progtest {

// An analysed comment of one simple line.
void AddComment(CQVXFlexComment& comment, const std::string& title, const std::string& text);

std::unique_ptr<CQVXSpcDocModDef> ModDefFixture();
std::unique_ptr<CQVXSpcDocModStr> ModStrFixture();
std::unique_ptr<CQVXSpcDocSecStr> SecStrFixture();
std::unique_ptr<CQVXSpcDocInterfaceDef> InterfaceFixture();
std::unique_ptr<CQVXSpcDocDataAreaDef> DataAreaFixture();
std::unique_ptr<CQVXSpcDocFileAreaDef> FileAreaFixture();
std::unique_ptr<CQVXSpcDocClassDef> ClassFixture();
std::unique_ptr<CQVXSpcDocMethodInterfaceDef> MethodFixture();
// The record layout documents over the same areas and records.
std::unique_ptr<CQVXSpcDocDataRecordLayout> DataRecordLayoutFixture();
std::unique_ptr<CQVXSpcDocFileRecordLayout> FileRecordLayoutFixture();

}  // namespace progtest
