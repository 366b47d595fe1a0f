/*
 * Returns two string constants whose macros the build must define as literals.
 */
#include "Version.h"

namespace suds {
const char* GameVersion() { return SUDS_VERSION; }
const char* DefaultContentDir() { return SUDS_SOURCE_DIR "/content"; }
}  // namespace suds
