// The analysis database's version, read through the COBOL analysis binding
// (CQVXCobolAPI).
#pragma once

#include <cstdint>
#include <string>

// 0 the database has version 4; 1 another version (the open is refused with
// error kind 24); 2 it cannot be checked (no such file, the binding does not
// load, another failure).
int CheckAnalysisDbVersion(const std::string& database, uint8_t mode);
