/*
 * Checks that the game reports a version string that is not empty.
 */
#include <gtest/gtest.h>

#include "Version.h"

TEST(Version, IsSet) { EXPECT_STRNE(suds::GameVersion(), ""); }
