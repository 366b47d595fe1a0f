#pragma once
// The game's version and its content folder, fixed at build time.
namespace suds {
const char* GameVersion();
const char* DefaultContentDir();
}  // namespace suds
