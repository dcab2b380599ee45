// The package's registration tables: commands, pointer types, constants.
#pragma once

#include "runtime/bind.h"

namespace wrappers {

extern constinit const runtime::BindTables kTickmetricsTables;

}  // namespace wrappers
