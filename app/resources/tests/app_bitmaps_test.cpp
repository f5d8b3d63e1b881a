#include <gtest/gtest.h>

#include "platform/window/bitmap_resource.h"

// The drawn pictures reach the application as resources, by name in any case.
TEST(AppBitmaps, ResourcesLoadByNameRegardlessOfCase) {
    const platform::Surface strip = platform::LoadBitmapResource("menubarQ");
    EXPECT_EQ(strip.Width(), 1024);
    EXPECT_EQ(strip.Height(), 28);
    EXPECT_EQ(platform::LoadBitmapResource("jyunB").Width(), 306);
    EXPECT_TRUE(platform::HasBitmapResource("hozonmsI"));
    EXPECT_FALSE(platform::HasBitmapResource("SVRES0"));
}
