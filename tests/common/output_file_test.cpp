#include <gtest/gtest.h>

#include <filesystem>

#include "common/errors.h"
#include "common/output_file.h"
#include "support/test_support.h"

namespace vandrel {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(AtomicOutputFile, ReplacesTheFileOnlyWhenCommitted) {
    TempDir dir;
    const std::string path = dir.file("out.txt");
    WriteFile(path, "old");
    {
        AtomicOutputFile file(path);
        file.stream() << "half";
        // Leaving without Commit, as an export that fails does.
    }
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "the temporary file is removed";

    WriteLinesCrLf(path, {"a;b;", "c;"});
    EXPECT_EQ(ReadFile(path), "a;b;\r\nc;\r\n");
}

TEST(AtomicOutputFile, LibraryPathsInWindows1252NameUtf8Files) {
    TempDir dir;
    // "försäljning.txt" as the host passes it.
    WriteLinesCrLf((dir.path() / "f\xF6rs\xE4ljning.txt").string(), {"x"});
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "f\xC3\xB6rs\xC3\xA4ljning.txt"));
}

TEST(AtomicOutputFile, MissingFolderIsAFileError) {
    TempDir dir;
    EXPECT_THROW(AtomicOutputFile(dir.file("no/such/folder/out.txt")), FileError);
}

}  // namespace
}  // namespace vandrel
