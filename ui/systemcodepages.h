#pragma once

#include "altcodes.h"

#include <optional>

// The system's ANSI and OEM code pages on Windows (GetACP, GetOEMCP); nothing elsewhere.
std::optional<CodePages> SystemCodePages();
