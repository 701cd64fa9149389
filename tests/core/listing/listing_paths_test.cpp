/*
 * Exercises the path helpers from listing/Paths.h against literal strings and a scratch directory
 * tree. The helpers covered join and split paths, recognise directories through symlinks, create
 * directory chains, shorten a path to a display width and split typed input into a directory part
 * and a file part. Tests that use relative paths move the process working directory into the
 * scratch tree while holding a CurrentDirectoryGuard. FitPathToWidth takes a measuring callback,
 * so the tests can count widths in bytes or in pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "listing/Paths.h"
#include "platform/FileSystem.h"
#include "support/TestDir.h"

namespace fs = std::filesystem;
using namespace twinfold;

namespace {

// Width measure for FitPathToWidth that counts one unit per byte, so every width in the cases
// below equals a string length, and a multibyte UTF-8 character counts once per byte.
int Bytes(const std::string& text) { return static_cast<int>(text.size()); }

// Used after each SplitPathInput call to confirm that the working directory is still where the
// test put it.
std::string Cwd() { return platform::CurrentDirectory().value(); }

}  // namespace

// JoinPath adds a separator only when the directory lacks one, so "/" and "A" give "/A".
// ExtractFilePath keeps the trailing separator, while ExtractFileName returns the text after it,
// which is empty for "/data/" and the whole string for "bare".
TEST(ListingPaths, JoinAndTakeApart) {
    EXPECT_EQ(JoinPath("/", "A"), "/A");
    EXPECT_EQ(JoinPath("/data", "A"), "/data/A");
    EXPECT_EQ(JoinPath("/data/", "A"), "/data/A");
    EXPECT_EQ(JoinPath("/data", "[sub]"), "/data/[sub]");

    EXPECT_EQ(ExtractFileName("/data/work/report.doc"), "report.doc");
    EXPECT_EQ(ExtractFilePath("/data/work/report.doc"), "/data/work/");
    EXPECT_EQ(ExtractFileName("/data/"), "");
    EXPECT_EQ(ExtractFilePath("/data/"), "/data/");
    EXPECT_EQ(ExtractFileName("/"), "");
    EXPECT_EQ(ExtractFilePath("/"), "/");
    EXPECT_EQ(ExtractFileName("bare"), "bare");
    EXPECT_EQ(ExtractFilePath("bare"), "");
}

// The symlink case shows that IsDirectory follows links. A missing path and an empty string both
// give false rather than an error.
TEST(ListingPaths, IsDirectoryFollowsLinksAndRejectsFiles) {
    test::TestDir dir;
    dir.CreateDirectory("sub");
    dir.CreateFile("file.txt");
    fs::create_directory_symlink(dir.Path("sub"), dir.Path("to-sub"));
    EXPECT_TRUE(IsDirectory(dir.path()));
    EXPECT_TRUE(IsDirectory(dir.Path("sub")));
    EXPECT_TRUE(IsDirectory(dir.Path("to-sub")));
    EXPECT_TRUE(IsDirectory("/"));
    EXPECT_FALSE(IsDirectory(dir.Path("file.txt")));
    EXPECT_FALSE(IsDirectory(dir.Path("missing")));
    EXPECT_FALSE(IsDirectory(""));
}

// Intermediate directories a and a/b are created along the way. A trailing separator is accepted,
// and an existing directory or the root still reports success.
TEST(ListingPaths, MakeDirectoryPathCreatesWhatIsMissing) {
    test::TestDir dir;
    ASSERT_TRUE(MakeDirectoryPath(dir.Path("a/b/c")).ok());
    EXPECT_TRUE(IsDirectory(dir.Path("a/b/c")));

    ASSERT_TRUE(MakeDirectoryPath(dir.Path("new") + "/").ok());
    EXPECT_TRUE(IsDirectory(dir.Path("new")));

    EXPECT_TRUE(MakeDirectoryPath(dir.Path("a/b")).ok()) << "an existing directory is fine";
    EXPECT_TRUE(MakeDirectoryPath("/").ok());
}

// The working directory is set to the scratch tree so that bare names resolve inside it. The empty
// string and a bare name that does not exist both fail with the same message, and "NEW" is not
// created.
TEST(ListingPaths, MakeDirectoryPathReportsOnlyPathsThatLeadNowhere) {
    test::TestDir dir;
    test::CurrentDirectoryGuard guard;
    ASSERT_TRUE(platform::SetCurrentDirectory(dir.path()).ok());

    auto empty = MakeDirectoryPath("");
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error().message, "Unable to create directory");

    auto bare = MakeDirectoryPath("NEW");
    ASSERT_FALSE(bare.ok());
    EXPECT_EQ(bare.error().message, "Unable to create directory");
    EXPECT_FALSE(dir.Exists("NEW"));

    dir.CreateDirectory("there");
    EXPECT_TRUE(MakeDirectoryPath("there").ok()) << "an existing bare name needs nothing";

    // Creation failures are not reported: a file stands in the way.
    dir.CreateFile("file.txt");
    // The call returns ok even though file.txt blocks the creation; only IsDirectory reveals that
    // nothing was made.
    EXPECT_TRUE(MakeDirectoryPath(dir.Path("file.txt/sub")).ok());
    EXPECT_FALSE(IsDirectory(dir.Path("file.txt/sub")));
}

// The path is 19 bytes. At width 18, "data" becomes "..." and gives the 18-byte
// "/.../projects/work". At widths 17 to 9, "projects" is also dropped, which gives the 9-byte
// "/.../work". At 8, the leading "/" goes and gives ".../work". Below that, only the last name is
// left, and it is returned whole even at width 1.
TEST(ListingPaths, FitPathToWidthDropsLeadingDirectoriesOneByOne) {
    const std::string path = "/data/projects/work";
    struct Case {
        int width;
        const char* expected;
    } cases[] = {
        {100, "/data/projects/work"},
        {19, "/data/projects/work"},
        {18, "/.../projects/work"},
        {10, "/.../work"},
        {9, "/.../work"},
        {8, ".../work"},
        {7, "work"},
        {4, "work"},
        {1, "work"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width));
        EXPECT_EQ(FitPathToWidth(path, Bytes, c.width), c.expected);
    }
}

// The root comes back unchanged. At width 0, "/a" shrinks to "a" and a bare name stays whole.
// "/.cfg/ab/x" is 10 bytes: at 9, ".cfg" becomes "..." (9 bytes), and at 8, "ab" is dropped too,
// giving "/.../x". With 7 pixels per byte, width 70 fits "/.../work" at 63 pixels but not the
// 18-byte form at 126.
TEST(ListingPaths, FitPathToWidthEdgeCases) {
    EXPECT_EQ(FitPathToWidth("/", Bytes, 10), "/");
    EXPECT_EQ(FitPathToWidth("/a", Bytes, 0), "a");
    EXPECT_EQ(FitPathToWidth("work", Bytes, 0), "work");
    // A hidden directory is a name like any other, not a "..." marker.
    EXPECT_EQ(FitPathToWidth("/.cfg/ab/x", Bytes, 9), "/.../ab/x");
    EXPECT_EQ(FitPathToWidth("/.cfg/ab/x", Bytes, 8), "/.../x");
    // A measure in pixels: 7 per byte.
    auto pixels = [](const std::string& text) { return 7 * static_cast<int>(text.size()); };
    EXPECT_EQ(FitPathToWidth(std::string("/data/projects/work"), pixels, 70), "/.../work");
}

// The directory part comes back absolute and without a trailing separator, except for "/". An
// existing directory, written with or without a separator, gives an empty file part. Wildcard
// names are kept as the file part without any existence check, and relative input resolves against
// the working directory.
TEST(ListingPaths, SplitPathInputFindsDirectoryAndFilePart) {
    test::TestDir dir;
    test::CurrentDirectoryGuard guard;
    dir.CreateFile("data/report.doc");
    dir.CreateFile("data/sub/inner.txt");
    dir.CreateFile("top.txt");
    ASSERT_TRUE(platform::SetCurrentDirectory(dir.path()).ok());
    const std::string data = dir.Path("data");

    struct Case {
        const char* label;
        std::string text;
        std::string directory;
        std::string file;
    } cases[] = {
        {"existing file", data + "/report.doc", data, "report.doc"},
        {"pattern", data + "/*.doc", data, "*.doc"},
        {"single-character pattern", data + "/report.?oc", data, "report.?oc"},
        {"trailing separator", data + "/", data, ""},
        {"directory without separator", data, data, ""},
        {"nested directory", data + "/sub", data + "/sub", ""},
        {"root", "/", "/", ""},
        {"bare directory name", "data", data, ""},
        {"bare file name", "top.txt", dir.path(), "top.txt"},
        {"relative file", "data/report.doc", data, "report.doc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto split = SplitPathInput(c.text);
        ASSERT_TRUE(split.ok()) << split.error().message;
        EXPECT_EQ(split.value().directory, c.directory);
        EXPECT_EQ(split.value().file, c.file);
        EXPECT_EQ(Cwd(), dir.path()) << "the current directory is left alone";
    }
}

// The error names, as an absolute path with the system reason, the directory that could not be
// opened. For "nosuch/report.doc" that is the missing parent. The bare "nosuch" resolves against
// the working directory, data. "plain.txt/x" fails with "Not a directory".
TEST(ListingPaths, SplitPathInputNamesTheDirectoryItCannotEnter) {
    test::TestDir dir;
    test::CurrentDirectoryGuard guard;
    dir.CreateFile("data/report.doc");
    dir.CreateFile("plain.txt");
    ASSERT_TRUE(platform::SetCurrentDirectory(dir.Path("data")).ok());

    struct Case {
        const char* label;
        std::string text;
        std::string message;
    } cases[] = {
        {"missing last name", dir.Path("data/nosuch"),
         "Cannot open directory " + dir.Path("data/nosuch") + ": No such file or directory"},
        {"missing parent", dir.Path("nosuch/report.doc"),
         "Cannot open directory " + dir.Path("nosuch") + ": No such file or directory"},
        {"file as a directory", dir.Path("plain.txt/x"),
         "Cannot open directory " + dir.Path("plain.txt") + ": Not a directory"},
        {"missing bare name", "nosuch",
         "Cannot open directory " + dir.Path("data/nosuch") + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto split = SplitPathInput(c.text);
        ASSERT_FALSE(split.ok());
        EXPECT_EQ(split.error().message, c.message);
        EXPECT_EQ(Cwd(), dir.Path("data"));
    }
}
