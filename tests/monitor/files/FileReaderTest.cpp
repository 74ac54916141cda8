/*
 * Tests FileReader on a 300000-byte patterned file that SetUp writes before each test. Ordered
 * reads grow a prefix from offset 0 that ReadEnd reports, either through ReadTo or through
 * ReadInto, which copies a run into the caller's buffer. ReadAt fills bytes at their file offsets
 * without moving ReadEnd. Every read that reaches past the end fails, including after the file
 * shrank under an open reader, and only regular files open.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>

#include "monitor/files/FileReader.h"
#include "monitor/files/WholeFile.h"
#include "tests/support/TempFolder.h"

namespace baudrill::test {
namespace {

std::string Counting(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + (i >> 11));
    return bytes;
}

class FileReading : public testing::Test {
protected:
    TempFolder temp;
    const std::string path = temp.File("Baudrill.cfg");
    // Larger than the 200005 bytes the long run reaches, so bytes remain for the final ReadTo.
    const std::string bytes = Counting(300000);

    void SetUp() override { ASSERT_TRUE(WriteFileReplacing(path, bytes)); }
};

TEST_F(FileReading, ReadsOnInOrderAndALongRunStraightIntoTheCallersMemory)
{
    const std::unique_ptr<FileReader> file = FileReader::Open(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Size(), bytes.size());
    ASSERT_TRUE(file->ReadTo(10));
    EXPECT_EQ(std::string_view(file->Data(), 10), std::string_view(bytes).substr(0, 10));
    const std::size_t readAhead = file->ReadEnd();
    EXPECT_GE(readAhead, 10u);
    ASSERT_LT(readAhead, 200005u) << "the run below must find bytes not read yet";

    // Part of the run was read already, the rest comes from the file.
    std::string run(200000, '\0');
    ASSERT_TRUE(file->ReadInto(5, run.data(), run.size()));
    EXPECT_TRUE(run == std::string_view(bytes).substr(5, 200000));
    // The run covered offsets 5 up to 5 + 200000, so the ordered prefix now ends at 200005.
    EXPECT_EQ(file->ReadEnd(), 200005u);

    ASSERT_TRUE(file->ReadTo(bytes.size()));
    EXPECT_TRUE(std::string_view(file->Data() + 200005, bytes.size() - 200005) ==
                std::string_view(bytes).substr(200005));
    EXPECT_FALSE(file->ReadTo(bytes.size() + 1));
    // Two bytes from size - 1 reach one byte past the end.
    EXPECT_FALSE(file->ReadInto(bytes.size() - 1, run.data(), 2));

    // Read whole, the run is in the reader's memory too.
    ASSERT_TRUE(file->ReadWhole());
    EXPECT_TRUE(std::string_view(file->Data(), file->Size()) == bytes);
}

TEST_F(FileReading, BytesReadOutOfOrderAreThereBeforeTheOrderedReadComes)
{
    const std::unique_ptr<FileReader> file = FileReader::Open(path);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->ReadAt(bytes.size() - 8, 8));
    // An out-of-order read leaves the ordered prefix empty, yet Data holds the bytes at their file
    // offsets.
    EXPECT_EQ(file->ReadEnd(), 0u);
    EXPECT_EQ(std::string_view(file->Data() + bytes.size() - 8, 8), std::string_view(bytes).substr(bytes.size() - 8));
    // Nine bytes from size - 8 go one past the end.
    EXPECT_FALSE(file->ReadAt(bytes.size() - 8, 9));
}

TEST_F(FileReading, FileThatShrankAfterOpeningFailsTheReadPastItsEnd)
{
    const std::unique_ptr<FileReader> file = FileReader::Open(path);
    ASSERT_TRUE(file);
    // Shrinks the file to 1000 bytes after Open, so the first 10 bytes still read and the whole
    // size no longer does.
    ASSERT_EQ(::truncate(path.c_str(), 1000), 0);
    EXPECT_TRUE(file->ReadTo(10));
    EXPECT_EQ(std::string_view(file->Data(), 10), std::string_view(bytes).substr(0, 10));
    EXPECT_FALSE(file->ReadTo(bytes.size()));
    EXPECT_FALSE(file->ReadWhole());
}

TEST_F(FileReading, OnlyRegularFilesOpen)
{
    EXPECT_FALSE(FileReader::Open(temp.File("none.cfg")));
    // A folder exists but is not a regular file.
    EXPECT_FALSE(FileReader::Open(temp.Path()));
}

}  // namespace
}  // namespace baudrill::test
