#pragma once

#include "altcodes.h"

#include <optional>

// The system's ANSI and OEM code pages on Windows, or nothing elsewhere and where they cannot
// be read.
std::optional<CodePages> SystemCodePages();
