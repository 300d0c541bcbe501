#pragma once

namespace zova {

// Filled in by the build (build_info.cpp.in).
const char* zovaVersion();
// The installed data folder as seen from the installed program (../share/zova on Linux).
const char* relativeDataFolder();

} // namespace zova
