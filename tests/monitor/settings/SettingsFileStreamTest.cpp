// The settings stream over a file on the disk, read as the load goes, and the store's pieces,
// which leave long rows where they are.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "monitor/files/WholeFile.h"
#include "monitor/settings/SettingsStream.h"
#include "monitor/traffic/LogLine.h"
#include "tests/support/NamedCase.h"
#include "tests/support/TempFolder.h"
#include "tests/support/monitor/SettingsBytes.h"

namespace baudrill::test {
namespace {

// Bytes that tell their place.
std::string Counting(std::size_t size, int seed)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + (i >> 9) + static_cast<std::size_t>(seed));
    return bytes;
}

// A string as the format has it: its length in one byte below 127, else 0xFF and 4 bytes.
std::string StringBytesOf(std::string_view bytes)
{
    const int size = static_cast<int>(bytes.size());
    return (size < 127 ? Bytes({size}) : Bytes({0xFF}) + Int32Bytes(size)) + std::string(bytes);
}

LogLine Row(std::size_t size, int seed)
{
    LogLine row;
    row.direction = seed % 2;
    row.data = Counting(size, seed);
    row.protoName = seed % 3 == 0 ? "P" : "";
    row.timeText = "00:01.002";
    row.height = 20;
    row.lineCount = 1;
    return row;
}

// What the files hold: a text, rows and a number after them.
struct Record {
    std::string version = "unset";
    std::vector<LogLine> rows;
    int tail = -1;

    void Serialize(SettingsStream& stream) { stream % version % rows % tail; }
    friend bool operator==(const Record&, const Record&) = default;
};

// Rows of the lengths around those where reading changes its way: the one-byte length, the
// strings kept in place on a store, and the batch a read takes ahead.
Record Stored()
{
    Record r;
    r.version = "Baudrill v1.1.8";
    int seed = 0;
    for (std::size_t size : {0, 1, 126, 127, 4095, 4096, 65535, 65536, 65537, 70000, 300000, 3})
        r.rows.push_back(Row(size, ++seed));
    r.tail = 77;
    return r;
}

std::string StoredFile()
{
    Record r = Stored();
    SettingsStream out;
    r.Serialize(out);
    return out.FramedBytes();
}

struct FileCase : NamedCase {
    std::string (*file)();
};

const FileCase fileCases[] = {
    {"whole file", [] { return StoredFile(); }},
    {"cut inside a long row", [] { return StoredFile().substr(0, StoredFile().size() - 200000); }},
    {"cut before the trailer", [] { return StoredFile().substr(0, StoredFile().size() - 8); }},
    {"wrong end magic",
     [] {
         std::string file = StoredFile();
         file[file.size() - 8] = 'E';
         return file;
     }},
    {"content left unread", [] { return FramedFile(StoredFile().substr(4, StoredFile().size() - 12) + "left"); }},
    {"framed content cut inside a row", [] { return FramedFile(StoredFile().substr(4, 1000)); }},
    {"row longer than the rest of the file",
     [] {
         return FramedFile(StringBytesOf("v") + Bytes({2, 0, 0, 0, 0, 0xFF, 0xA0, 0x86, 0x01, 0}) + "abc" +
                           std::string(20, 'x'));
     }},
    {"no start magic", [] { return "Data" + StoredFile().substr(4); }},
    {"three bytes", [] { return std::string("dat"); }},
    {"empty", [] { return std::string(); }},
};

class FileStream : public testing::TestWithParam<FileCase> {
protected:
    TempFolder temp;
    const std::string path = temp.File("Baudrill.cfg");
};

TEST_P(FileStream, LoadsAsTheSameBytesInMemoryDo)
{
    const std::string file = GetParam().file();
    ASSERT_TRUE(WriteFileReplacing(path, file));

    SettingsStream inMemory = SettingsStream::ForLoading(file);
    Record expected;
    expected.Serialize(inMemory);

    std::optional<SettingsStream> fromFile = SettingsStream::ForLoadingFile(path);
    ASSERT_TRUE(fromFile);
    Record loaded;
    loaded.Serialize(*fromFile);
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(fromFile->HasFrame(), inMemory.HasFrame());
    EXPECT_EQ(fromFile->IsError(), inMemory.IsError());
    EXPECT_EQ(fromFile->IsFrameComplete(), inMemory.IsFrameComplete());
    EXPECT_EQ(fromFile->ContentSize(), inMemory.ContentSize());
    // The bytes a backup keeps, the rows' among them, though they went to the rows.
    const std::optional<std::string_view> bytes = fromFile->FileBytes();
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(*bytes == file);
}

INSTANTIATE_TEST_SUITE_P(FileStream, FileStream, testing::ValuesIn(fileCases), CaseName<FileCase>);

// The intact file loads whole, so the table above compares more than two failures.
TEST(FileLoading, StoredFileLoadsWhole)
{
    TempFolder temp;
    const std::string path = temp.File("Baudrill.cfg");
    ASSERT_TRUE(WriteFileReplacing(path, StoredFile()));
    std::optional<SettingsStream> in = SettingsStream::ForLoadingFile(path);
    ASSERT_TRUE(in);
    Record loaded;
    loaded.Serialize(*in);
    EXPECT_TRUE(in->IsFrameComplete());
    EXPECT_EQ(loaded, Stored());
}

TEST(FileLoading, RowKeepsItsBytesAfterTheStreamAndTheFileAreGone)
{
    TempFolder temp;
    const std::string path = temp.File("Baudrill.cfg");
    ASSERT_TRUE(WriteFileReplacing(path, StoredFile()));
    Record loaded;
    {
        std::optional<SettingsStream> in = SettingsStream::ForLoadingFile(path);
        ASSERT_TRUE(in);
        loaded.Serialize(*in);
    }
    ASSERT_EQ(::unlink(path.c_str()), 0);
    const std::string other = Counting(300000, 99);
    ASSERT_TRUE(WriteFileReplacing(path, other));  // the file's old place holds other bytes
    EXPECT_EQ(loaded, Stored());
    // The row grows on as any other.
    loaded.rows[10].data += "more";
    EXPECT_EQ(loaded.rows[10].data, Counting(300000, 11) + "more");
}

TEST(FileLoading, FileThatCannotBeReadGivesNoStream)
{
    TempFolder temp;
    EXPECT_FALSE(SettingsStream::ForLoadingFile(temp.File("none.cfg")));
    EXPECT_FALSE(SettingsStream::ForLoadingFile(temp.Path()));
    const std::string pipe = temp.File("pipe.cfg");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(SettingsStream::ForLoadingFile(pipe));
}

TEST(StoredPieces, LongRowsAreWrittenFromWhereTheRowsKeepThem)
{
    std::vector<LogLine> rows{Row(100000, 1), Row(5, 2), Row(5000, 3)};
    SettingsStream out;
    out % rows;
    const FramedPieces file = out.TakeFramedPieces();

    std::string content = Bytes({4});
    for (const LogLine& row : rows) {
        const std::string bytes = row.data.str();
        content += Int32Bytes(row.direction) + StringBytesOf(bytes) + StringBytesOf(row.protoName) + StringBytesOf("") +
                   StringBytesOf(row.timeText) + Int32Bytes(20) + Int32Bytes(1);
    }
    EXPECT_TRUE(file.Joined() == FramedFile(content));
    EXPECT_EQ(file.Size(), FramedFile(content).size());

    // The long rows are pieces of their own, read from the rows themselves; the short one was
    // copied with the items around it.
    std::vector<const char*> inPlace;
    std::string written;
    for (const std::string_view piece : file.Pieces()) {
        written.append(piece);
        for (const LogLine& row : rows)
            if (piece.data() == row.data.data() && piece.size() == row.data.size())
                inPlace.push_back(piece.data());
    }
    EXPECT_EQ(inPlace, (std::vector<const char*>{rows[0].data.data(), rows[2].data.data()}));
    EXPECT_TRUE(written == FramedFile(content));

    // Written to a file as pieces, the file holds the same bytes.
    TempFolder temp;
    const std::string path = temp.File("Baudrill.cfg");
    ASSERT_TRUE(WriteFileReplacing(path, file.Pieces()));
    std::string read;
    ASSERT_TRUE(ReadWholeFile(path, read));
    EXPECT_TRUE(read == FramedFile(content));
}

TEST(StoredPieces, ContentOfAStreamWithRowsInPlaceIsTheWholeContent)
{
    std::vector<LogLine> rows{Row(10, 1), Row(20000, 2), Row(7, 3)};
    SettingsStream inPlace;
    inPlace % rows;
    const std::string framed = inPlace.FramedBytes();
    const std::string content(inPlace.Content());
    EXPECT_EQ(FramedFile(content), framed);
    SettingsStream in = LoadingContent(content);
    std::vector<LogLine> loaded;
    in % loaded;
    EXPECT_TRUE(in.IsFrameComplete());
    EXPECT_EQ(loaded, rows);
}

TEST(StoredPieces, MeasuringPassCountsTheBytesAndKeepsNone)
{
    Record r = Stored();
    SettingsStream plain;
    r.Serialize(plain);
    SettingsStream measuring = SettingsStream::Measuring(SettingsLimits{});
    r.Serialize(measuring);
    EXPECT_FALSE(measuring.IsError());
    EXPECT_EQ(measuring.ContentSize(), plain.Content().size());
    EXPECT_TRUE(measuring.Content().empty());

    // A string longer than the limits is a storing error in the measuring pass too.
    SettingsStream limited = SettingsStream::Measuring(SettingsLimits{1000, SettingsLimits{}.fileBytes});
    r.Serialize(limited);
    EXPECT_TRUE(limited.IsError());
}

}  // namespace
}  // namespace baudrill::test
