// List common options: stored as the title common options under this class's name.
#include "sysstore/CQVXOutOpListCommon.h"

CQVXOutOpListCommon::CQVXOutOpListCommon() = default;

CQVXOutOpListCommon::CQVXOutOpListCommon(const CQVXOutOpListCommon& other) = default;

CQVXOutOpListCommon& CQVXOutOpListCommon::operator=(const CQVXOutOpListCommon& other) = default;
