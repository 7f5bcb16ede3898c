/*
 * Tests where the work folder is placed. On Windows it is a fixed folder on drive C, and the rest
 * of the test is skipped. Elsewhere it sits under a Wine prefix built in a temporary directory:
 * first the drive_c fallback, then a dosdevices/c: link, then the default prefix.
 */
#include "platform/work_folder.h"

#include <gtest/gtest.h>

#include "tests/support/files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

TEST(WorkFolder, TheDefaultIsWhereWineSeesDriveC) {
#ifdef _WIN32
    EXPECT_EQ(defaultWorkFolder(), fs::path("C:\\TTEMP"));
    GTEST_SKIP() << "Windows itself has no Wine prefix";
#endif
    TempDir dir;
    const fs::path prefix = dir / "prefix";
    fs::create_directories(prefix / "dosdevices");
    fs::create_directories(prefix / "elsewhere" / "ttemp");
    EXPECT_EQ(wineWorkFolder(prefix.string(), "/home/x"), prefix / "drive_c" / "TTEMP");
    // Once dosdevices/c: links elsewhere, the expected path keeps the link text unresolved and
    // ends in the lowercase ttemp that exists there, not TTEMP.
    fs::create_directory_symlink("../elsewhere", prefix / "dosdevices" / "c:");
    EXPECT_EQ(wineWorkFolder(prefix.string(), "/home/x"), prefix / "dosdevices" / "../elsewhere" / "ttemp");
    // With no prefix, or an empty one, the prefix is .wine under the given home.
    EXPECT_EQ(wineWorkFolder(std::nullopt, dir.path()), dir / ".wine" / "drive_c" / "TTEMP");
    EXPECT_EQ(wineWorkFolder(std::string(), dir.path()), dir / ".wine" / "drive_c" / "TTEMP");
}

}  // namespace
}  // namespace platform
