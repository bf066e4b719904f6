// Design common options: stored as the title common options under this class's name.
#include "sysstore/CQVXOutOpDesignCommon.h"

CQVXOutOpDesignCommon::CQVXOutOpDesignCommon() = default;

CQVXOutOpDesignCommon::CQVXOutOpDesignCommon(const CQVXOutOpDesignCommon& other) = default;

CQVXOutOpDesignCommon& CQVXOutOpDesignCommon::operator=(const CQVXOutOpDesignCommon& other) = default;
