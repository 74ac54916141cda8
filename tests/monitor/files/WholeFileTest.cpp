/*
 * Tests the whole-file helpers on a temporary folder. WriteFileReplacing stores any bytes,
 * including NUL and 0xFF, replacing longer old content and leaving no other entry behind; a store
 * that fails leaves what was there. Through a chain of symlinks it replaces the file the last link
 * leads to and keeps every link. ReadWholeFile returns every byte of a large file and empties the
 * string when the path is missing, a folder or a pipe. KeepBackup writes the backup beside the
 * link's target with the target's permissions.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "monitor/files/WholeFile.h"
#include "tests/support/NamedCase.h"
#include "tests/support/TempFolder.h"

namespace baudrill::test {
namespace {

namespace fs = std::filesystem;

class WholeFile : public testing::Test {
protected:
    TempFolder temp;
    const fs::path folder = temp.Path();
};

TEST_F(WholeFile, ReplacesTheFileAndLeavesNoTemporary)
{
    const std::string path = (folder / "Baudrill.cfg").string();
    // The literal is split because "\xFFb" would read b as a further hex digit; the length 4 keeps
    // the embedded NUL.
    const std::string bytes(
        "a\0\xFF"
        "b",
        4);
    // Longer than the new bytes, so a store that only overwrote in place would leave a tail.
    ASSERT_TRUE(WriteFileReplacing(path, "old content, longer than the new one"));
    ASSERT_TRUE(WriteFileReplacing(path, bytes));
    std::string read;
    ASSERT_TRUE(ReadWholeFile(path, read));
    EXPECT_EQ(read, bytes);
    // Only the stored file: no temporary from the store remains.
    EXPECT_EQ(temp.EntryCount(), 1);
}

TEST_F(WholeFile, FailedStoreKeepsWhatWasThere)
{
    // A folder in the way of the rename: the store fails, the folder and its file stay.
    const fs::path blocked = folder / "Baudrill.cfg";
    fs::create_directories(blocked);
    ASSERT_TRUE(WriteFileReplacing((blocked / "inside").string(), "kept"));
    // The rename onto a non-empty folder fails, and the folder keeps its file.
    EXPECT_FALSE(WriteFileReplacing(blocked.string(), "new"));
    std::string read;
    ASSERT_TRUE(ReadWholeFile((blocked / "inside").string(), read));
    EXPECT_EQ(read, "kept");
    EXPECT_EQ(temp.EntryCount(), 1);

    // A missing parent folder fails the store.
    EXPECT_FALSE(WriteFileReplacing((folder / "missing" / "Baudrill.cfg").string(), "x"));
}

TEST_F(WholeFile, ReadsEveryByteOfALargeFile)
{
    const std::string path = (folder / "Baudrill.cfg").string();
    // 5 << 20 is 5 MiB; i >> 16 changes the pattern every 65536 bytes so misplaced blocks differ.
    std::string bytes(5 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + (i >> 16));
    ASSERT_TRUE(WriteFileReplacing(path, bytes));
    // Starts non-empty to show the read replaces the string rather than appending to it.
    std::string read = "old";
    ASSERT_TRUE(ReadWholeFile(path, read));
    EXPECT_EQ(read, bytes);
}

TEST_F(WholeFile, OnlyRegularFilesAreRead)
{
    std::string read = "old";
    EXPECT_FALSE(ReadWholeFile((folder / "none.cfg").string(), read));
    // A failed read empties the string.
    EXPECT_EQ(read, "");
    read = "old";
    EXPECT_FALSE(ReadWholeFile(folder.string(), read));
    EXPECT_EQ(read, "");
    // A named pipe is refused at once, without waiting for a writer.
    const std::string pipe = (folder / "pipe.cfg").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    read = "old";
    EXPECT_FALSE(ReadWholeFile(pipe, read));
    EXPECT_EQ(read, "");
}

struct LinkCase : NamedCase {
    // The links from "Baudrill.cfg" on, each pointing to the next; the last one's target is
    // "data/real.cfg" (an absolute path when `absolute`).
    int links;
    bool absolute;
    // When false, the store itself creates the file the links lead to.
    bool targetExists;
};

const LinkCase linkCases[] = {
    {"relative link", 1, false, true},
    {"absolute link", 1, true, true},
    {"link to a link", 2, false, true},
    {"link to a file not made yet", 1, false, false},
};

class StoreThroughLink : public WholeFile, public testing::WithParamInterface<LinkCase> {};

TEST_P(StoreThroughLink, ReplacesTheFileItLeadsToAndKeepsTheLinks)
{
    const LinkCase& c = GetParam();
    const fs::path target = folder / "data" / "real.cfg";
    fs::create_directories(target.parent_path());
    if (c.targetExists) {
        ASSERT_TRUE(WriteFileReplacing(target.string(), "old"));
    }
    std::vector<fs::path> links;
    for (int i = 0; i < c.links; ++i)
        links.push_back(folder / (i == 0 ? "Baudrill.cfg" : "between.cfg"));
    for (int i = 0; i < c.links; ++i) {
        const bool last = i + 1 == c.links;
        // Links other than the last name the next one by bare filename, relative to the folder;
        // the last names the target either absolutely or as "data/real.cfg" relative to the
        // folder.
        const fs::path to = !last        ? links[static_cast<std::size_t>(i) + 1].filename()
                            : c.absolute ? target
                                         : fs::path("data") / "real.cfg";
        fs::create_symlink(to, links[static_cast<std::size_t>(i)]);
    }

    const std::string path = links.front().string();
    // A relative target is expected resolved against the folder holding the link.
    EXPECT_EQ(LinkTarget(path), c.absolute ? target.string() : (folder / "data" / "real.cfg").string());
    ASSERT_TRUE(WriteFileReplacing(path, "new"));
    for (const fs::path& link : links)
        EXPECT_TRUE(fs::is_symlink(link)) << link;
    std::string read;
    ASSERT_TRUE(ReadWholeFile(target.string(), read));
    EXPECT_EQ(read, "new");
    // The links and the "data" folder, nothing else beside them; only the file in "data".
    EXPECT_EQ(temp.EntryCount(), c.links + 1);
    // Only real.cfg: the store left no temporary beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(WholeFile, StoreThroughLink, testing::ValuesIn(linkCases), CaseName<LinkCase>);

TEST_F(WholeFile, BackupKeepsTheBytesAndPermissionsBesideTheFileALinkLeadsTo)
{
    const fs::path target = folder / "data" / "real.cfg";
    fs::create_directories(target.parent_path());
    ASSERT_TRUE(WriteFileReplacing(target.string(), "as it was read"));
    // Owner read and write only, so the backup's permissions can be checked as copied.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path link = folder / "Baudrill.cfg";
    fs::create_symlink(target, link);
    // An existing backup, so KeepBackup must replace it.
    ASSERT_TRUE(WriteFileReplacing(BackupFileFor(link.string()), "an older backup"));

    // The backup name follows the link to its target and appends ".bak".
    EXPECT_EQ(BackupFileFor(link.string()), target.string() + ".bak");
    ASSERT_TRUE(KeepBackup(link.string(), "as it was read"));
    std::string read;
    ASSERT_TRUE(ReadWholeFile(target.string() + ".bak", read));
    EXPECT_EQ(read, "as it was read");
    EXPECT_EQ(fs::status(target.string() + ".bak").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // Nothing is written beside the link itself.
    EXPECT_FALSE(fs::exists(folder / "Baudrill.cfg.bak"));
}

}  // namespace
}  // namespace baudrill::test
