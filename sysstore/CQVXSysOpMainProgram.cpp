// Main programs of a system: a string array in every schema.
#include "sysstore/CQVXSysOpMainProgram.h"
