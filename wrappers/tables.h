// The package's registration tables: commands, pointer types, constants.
#pragma once

#include "runtime/bind.h"

extern const BindTables kTickmetricsTables;
