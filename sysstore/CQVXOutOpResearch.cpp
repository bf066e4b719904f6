// Investigation document options: an empty body in every schema.
#include "sysstore/CQVXOutOpResearch.h"
