#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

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

std::size_t EntriesIn(const std::filesystem::path& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// Every way a commit can fail leaves the previous file byte for byte and no temporary file.
TEST(AtomicOutputFile, AFailedCommitKeepsThePreviousFile) {
    TempDir dir;
    const std::string path = dir.file("out.txt");
    const std::string old = std::string("old\r\n\0bytes", 11);

    // A write that failed: the stream is in a failed state when the commit comes.
    test::WriteFile(path, old);
    {
        AtomicOutputFile file(path);
        file.stream() << "the new content";
        file.stream().setstate(std::ios::badbit);
        EXPECT_THROW(file.Commit(), FileError);
    }
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(EntriesIn(dir.path()), 1u);

    // The rename fails: the target has become a directory meanwhile.
    const std::string target = dir.file("target");
    {
        AtomicOutputFile file(target);
        file.stream() << "the new content";
        std::filesystem::create_directory(target);
        test::WriteFile(target + "/inside.txt", old);
        EXPECT_THROW(file.Commit(), FileError);
    }
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(ReadFile(target + "/inside.txt"), old);
    EXPECT_EQ(EntriesIn(dir.path()), 2u);

    // A target that is a directory from the start is refused before anything is written.
    try {
        AtomicOutputFile file(dir.path().string());
        ADD_FAILURE() << "a directory was taken as the output file";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("is a directory"), std::string::npos) << e.what();
    }
    EXPECT_EQ(EntriesIn(dir.path()), 2u);
}

// The replaced file has the permissions a newly created file gets, whatever the old one had.
TEST(AtomicOutputFile, TheNewFileHasThePermissionsOfAFileTheUserCreates) {
    TempDir dir;
    const std::string path = dir.file("out.txt");
    for (const mode_t umask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
        SCOPED_TRACE(umask);
        const mode_t saved = ::umask(umask);
        test::WriteFile(path, "old");
        ::chmod(path.c_str(), 0600);
        WriteLinesCrLf(path, {"new"});
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~umask);
        ::umask(saved);
        EXPECT_EQ(ReadFile(path), "new\r\n");
    }
}

// The failure path of an export that keeps what it gathered: beside the target, the target
// untouched, the error passed on with the same kind and where the part is.
TEST(AtomicOutputFile, WhatWasGatheredIsSavedBesideTheTarget) {
    TempDir dir;
    const std::string path = dir.file("out.xml");
    test::WriteFile(path, "good");
    try {
        AtomicOutputFile file(path);
        try {
            file.stream() << "<half";
            throw DatabaseError("no such table: Kassabilj");
        } catch (...) {
            file.SaveIncompleteAndRethrow();
        }
    } catch (const DatabaseError& e) {
        EXPECT_EQ(std::string(e.what()), "no such table: Kassabilj\nWhat was gathered before the error is saved as " +
                                             path + ".incomplete; " + path + " was left as it was.");
    }
    EXPECT_EQ(ReadFile(path), "good");
    EXPECT_EQ(ReadFile(path + ".incomplete"), "<half");
    EXPECT_EQ(EntriesIn(dir.path()), 2u);

    // An error that is no library error passes on as one of kind Other.
    try {
        AtomicOutputFile file(path);
        try {
            throw std::runtime_error("stopped");
        } catch (...) {
            file.SaveIncompleteAndRethrow();
        }
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Other);
        EXPECT_EQ(std::string(e.what()).rfind("stopped\nWhat was gathered", 0), 0u) << e.what();
    }
    EXPECT_EQ(ReadFile(path + ".incomplete"), "");

    // When the gathered part cannot be saved, the export's own error passes on unchanged.
    std::filesystem::remove(path + ".incomplete");
    std::filesystem::create_directory(path + ".incomplete");
    test::WriteFile(path + ".incomplete/x", "");
    try {
        AtomicOutputFile file(path);
        try {
            throw InputError("bad date");
        } catch (...) {
            file.SaveIncompleteAndRethrow();
        }
    } catch (const InputError& e) {
        EXPECT_EQ(std::string(e.what()), "bad date");
    }
    EXPECT_EQ(ReadFile(path), "good");
    EXPECT_EQ(EntriesIn(dir.path()), 2u);
}

// The open database, under any name that reaches it, and its journal files are no target.
TEST(AtomicOutputFile, TheOpenDatabaseIsNoTarget) {
    TempDir dir;
    const std::string db = dir.file("shop.db");
    test::WriteFile(db, "database");
    std::filesystem::create_directory(dir.file("sub"));
    std::filesystem::create_hard_link(db, dir.file("hardlink.db"));
    std::filesystem::create_symlink(db, dir.file("symlink.db"));
    {
        ProtectedFile guard(db, "the open database");
        for (const std::string& target : {db, dir.file("sub/../shop.db"), dir.file("./shop.db"), dir.file("hardlink.db"),
                                          dir.file("symlink.db"), db + "-journal", db + "-wal", db + "-shm"}) {
            SCOPED_TRACE(target);
            try {
                AtomicOutputFile file(target);
                ADD_FAILURE() << "taken as an output file";
            } catch (const FileError& e) {
                EXPECT_NE(std::string(e.what()).find("it is the open database"), std::string::npos) << e.what();
            }
        }
        EXPECT_EQ(ReadFile(db), "database");
        WriteLinesCrLf(dir.file("shop.db.txt"), {"fine"});  // a neighbour is fine
    }
    WriteLinesCrLf(db, {"closed"});  // once the database is closed, the file is an ordinary file
    EXPECT_EQ(ReadFile(db), "closed\r\n");
}

// An interrupted run leaves no temporary file behind, and the signal still ends the process.
TEST(AtomicOutputFileDeathTest, AnInterruptRemovesTheTemporaryFile) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child writes where the parent looks
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        TempDir dir;
        const std::string path = dir.file("out.txt");
        test::WriteFile(path, "old");
        EXPECT_EXIT(
            {
                AtomicOutputFile file(path);
                file.stream() << "half" << std::flush;
                AtomicOutputFile second(dir.file("second.txt"));
                ::raise(signal);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(signal), "");
        EXPECT_EQ(ReadFile(path), "old");
        EXPECT_EQ(EntriesIn(dir.path()), 1u) << "signal " << signal;
    }
}

}  // namespace
}  // namespace vandrel
