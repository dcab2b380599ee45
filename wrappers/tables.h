// The package's registration tables: commands, pointer types, constants.
#pragma once

#include "runtime/bind.h"

extern constinit const BindTables kTickmetricsTables;
