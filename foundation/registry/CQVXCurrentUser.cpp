// The per-user settings object.
#include "foundation/registry/CQVXCurrentUser.h"
