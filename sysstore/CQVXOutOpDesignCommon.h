// Title, decoration and font settings shared by the design documents of a system.
#pragma once

#include "sysstore/CQVXOutOpTitleCommon.h"

class CQVXOutOpDesignCommon : public CQVXOutOpTitleCommon {
    QVX_DECLARE_SERIAL(CQVXOutOpDesignCommon, CQVXSmfObject, 4020 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOutOpDesignCommon();
    CQVXOutOpDesignCommon(const CQVXOutOpDesignCommon& other);
    CQVXOutOpDesignCommon& operator=(const CQVXOutOpDesignCommon& other);
};
