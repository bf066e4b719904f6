// Base of the registry library's value objects.
#include "foundation/registry/CQVXRegObject.h"
