// Title, decoration and font settings shared by the list documents of a system.
#pragma once

#include "sysstore/CQVXOutOpTitleCommon.h"

class CQVXOutOpListCommon : public CQVXOutOpTitleCommon {
    QVX_DECLARE_SERIAL(CQVXOutOpListCommon, CQVXSmfObject, 4020 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOutOpListCommon();
    CQVXOutOpListCommon(const CQVXOutOpListCommon& other);
    CQVXOutOpListCommon& operator=(const CQVXOutOpListCommon& other);
};
