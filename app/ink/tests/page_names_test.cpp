// Next page names of the day in the Tablet folder.
#include "ink_fixture.h"

#include <unistd.h>

namespace inkmoor::ink::testing {
namespace {

using PageNames = InkFixture;

std::string Tail(const std::string& path) { return path.substr(path.size() - 19); }

TEST_F(PageNames, OneAboveTheHighestNonEmptyPageOfTheDay) {
    const fs::path tablet = DeviceFolder(2);
    auto page = [&](const char* name, std::size_t bytes) { WriteFile(tablet / name, std::string(bytes, '\1')); };
    auto next = [&] {
        NextTabletPageName(ink_, *env_);
        return Tail(ink_.nextTabletPage);
    };
    EXPECT_EQ(next(), "Page260601-0001.dat");
    EXPECT_EQ(ink_.nextTabletPage, dataFolder_ + "/Tablet/Page260601-0001.dat");

    page("Page260531-0012.dat", 6);  // another day plays no part
    EXPECT_EQ(next(), "Page260601-0001.dat");

    page("Page260601-0001.dat", 6);
    page("Page260601-0003.dat", 6);
    EXPECT_EQ(next(), "Page260601-0004.dat");  // a gap is not filled

    page("Page260601-0004.dat", 6);
    page("Page260601-0005.dat", 0);  // empty: free
    EXPECT_EQ(next(), "Page260601-0005.dat");

    fs::create_directory(tablet / "Page260601-0007.dat");  // a folder is not counted
    EXPECT_EQ(next(), "Page260601-0005.dat");

    for (int k = 1; k <= 30; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "Page260601-%04d.dat", k);
        fs::remove_all(tablet / name);
        page(name, 6);
    }
    EXPECT_EQ(next(), "Page260601-0031.dat");
    page("Page260601-0031.dat", 6);
    EXPECT_EQ(next(), "Page260601-0032.dat");  // page 31 in use is never replaced
    ASSERT_EQ(::symlink("/etc/hostname", (tablet / "Page260601-0032.dat").c_str()), 0);
    EXPECT_EQ(next(), "Page260601-0033.dat");  // nor written through a link

    // The airpen-tablet folder has its own numbers.
    NextAirpenTabletPageName(ink_, *env_);
    EXPECT_EQ(Tail(ink_.nextAirpenTabletPage), "Page260601-0001.dat");
}

TEST_F(PageNames, DatePartsKeepTheirLeadingZeros) {
    platform::LocalTime t{};
    t.year = 2007;
    t.month = 6;
    t.day = 1;
    SetPageDate(ink_, t);
    EXPECT_EQ(ink_.dateYY + ink_.dateMM + ink_.dateDD, "070601");
}

}  // namespace
}  // namespace inkmoor::ink::testing
