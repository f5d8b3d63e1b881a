// The delivered shared library: its exports, and the folder it finds itself in.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>

#include <ScrivanEx.h>

#include "platform/module_path.h"
#include "seed_tree.h"

namespace fs = std::filesystem;
using namespace scrivan;
using namespace scrivan::testing;

namespace {

const char* const kExports[] = {"Scrivan_Library_Open", "Scrivan_Library_Close", "Scrivan_Pattern_Recognition",
                                "Daze_Pat_Recoh",       "Daze_Pat_Recoi",        "Scrivan_Pattern_Entry",
                                "Daze_Entry_Enable",    "PatternWrite",          "JishoCheck"};

// The tests expect the built library beside the test executable.
std::string LibraryPath() { return platform::ExecutableFolder() + "libScrivanEx.so"; }

// Keeps the library loaded for the length of a scope. RTLD_NOW makes unresolved symbols fail at
// load, and RTLD_LOCAL keeps its symbols out of the global scope. The constructor does not report
// a failure, so each test checks `handle` first.
struct Library {
    explicit Library(const std::string& path) : handle(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~Library() {
        if (handle) ::dlclose(handle);
    }
    template <typename F>
    F* Get(const char* name) const {
        // Nothing checks F against the real function, so the caller must spell out the exact
        // signature.
        return reinterpret_cast<F*>(::dlsym(handle, name));
    }
    void* handle;
};

}  // namespace

TEST(ExportsTest, OnlyTheNineFunctionsAreVisible) {
    Library lib(LibraryPath());
    ASSERT_NE(lib.handle, nullptr) << ::dlerror();
    for (const char* name : kExports) EXPECT_NE(::dlsym(lib.handle, name), nullptr) << name;
    // Two internal C++ functions, looked up by their mangled names, must not be found.
    EXPECT_EQ(::dlsym(lib.handle, "_ZN7scrivan5StateEv"), nullptr);
    EXPECT_EQ(::dlsym(lib.handle, "_ZN8platform10NativePathESt17basic_string_viewIcSt11char_traitsIcEE"), nullptr);
    // Calls through the looked-up pointers work before any open: close answers -1 and the
    // dictionary check 0.
    EXPECT_EQ(lib.Get<int()>("Scrivan_Library_Close")(), -1);
    EXPECT_EQ(lib.Get<int(int16_t, uint16_t, uint16_t, uint16_t)>("JishoCheck")(0, 0, 0, 0), 0);
}

TEST(ExportsTest, DazeEntryEnableRebasesOnTheLibrarysOwnFolder) {
    TempTree data, home;
    SeedTree seed;
    seed.AddPattern(Ink().Line(0, 0, 40, 0).points(), 0x88A0);
    ASSERT_TRUE(seed.Write(data.root()));
    // The library file lives in another folder, under another name.
    const std::string copy = home.root() + "libScrivanEx-copy.so";
    // The copy gives the library a folder different from the data tree's, so the two possible base
    // paths can be told apart.
    fs::copy_file(LibraryPath(), copy);
    {
        Library lib(copy);
        ASSERT_NE(lib.handle, nullptr) << ::dlerror();
        ASSERT_EQ(lib.Get<int(const char*)>("Scrivan_Library_Open")(data.sjisBase().c_str()), 1);
        EXPECT_EQ(lib.Get<int()>("Daze_Entry_Enable")(), 1);
        // The reload list turns up beside the library copy and not in the opened tree, which shows
        // that the base path moved.
        EXPECT_TRUE(fs::exists(home.file(names::ClassReloadList())));
        EXPECT_FALSE(fs::exists(data.file(names::ClassReloadList())));
        EXPECT_EQ(lib.Get<int()>("Scrivan_Library_Close")(), 1);
    }
}
