// Common library (qvcommon): every helper and type other libraries use.
#pragma once

#include "foundation/common/CQVXErrorInf.h"
#include "foundation/common/CQVXInternalException.h"
#include "foundation/common/CQVXStringArray.h"
#include "foundation/common/QVXKeyword.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/common/QVXRegFunc.h"
#include "foundation/common/QVXWildCard.h"
