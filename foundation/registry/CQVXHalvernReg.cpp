// The installed GUI COBOL builder.
#include "foundation/registry/CQVXHalvernReg.h"
