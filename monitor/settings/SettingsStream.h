#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "monitor/files/FileReader.h"

namespace baudrill {

// What a settings file can hold and still be read back: a string's length and the frame's length
// are read as signed 4-byte numbers. A store keeps within these; tests give smaller ones.
struct SettingsLimits {
    static constexpr std::size_t MaxLength = 0x7FFFFFFF;

    // The longest string.
    std::size_t stringBytes = MaxLength;
    // The largest file: the frame's length counts the whole file but its own 4 bytes.
    std::size_t fileBytes = MaxLength + 4;
};

// Storing: how the ports' rows go into the file (PortRows.h). Rows grow without a bound in
// memory, so a store may hold only the newest of them.
struct RowShare {
    // The sizing pass: no row is written; the bytes that each port's rows would take are noted.
    bool sizing = false;
    // Noted by the sizing pass, one list per port in store order: the bytes that its newest 1,
    // 2, ... rows take in the file, with what their count takes beyond one byte.
    std::vector<std::vector<std::uint64_t>> newestRowBytes;
    // Each port stores its newest rows that take at most this many bytes together.
    std::uint64_t bytesPerPort = std::numeric_limits<std::uint64_t>::max();
};

// A stored settings file in the pieces it is written in: the stream's own bytes, with the long
// strings stored in place (SettingsStream::StoreStringInPlace) between them. Those are read where
// their owners keep them, so the file must be written before any of them changes.
class FramedPieces {
public:
    // A string's bytes that go before the own byte `at`.
    struct InPlace {
        std::size_t at;
        std::string_view bytes;
    };

    std::size_t Size() const { return own_.size() + inPlaceBytes_; }
    // The file's bytes in order.
    std::vector<std::string_view> Pieces() const;
    // The file's bytes in one string (a copy of every piece).
    std::string Joined() const;

private:
    friend class SettingsStream;

    std::string own_;
    std::vector<InPlace> inPlace_;
    std::size_t inPlaceBytes_ = 0;
};

// The settings file's byte stream, one class for both directions: every record has one
// Serialize(SettingsStream&) that stores or loads the same items in the same order.
//
// The file is one frame: the start magic 64 61 74 61, the content, the end magic 65 6E 64 00
// and the length of start magic + content + end magic (4 bytes). Items of the content, all
// numbers little-endian:
//   int     4 bytes, two's complement
//   double  8 bytes, IEEE 754 binary64
//   byte    1 byte
//   bool    1 byte, 0 or 1 (any other byte loads as true)
//   string  its length, then its bytes; a length below 127 is one byte, a longer one is the byte
//           0xFF and the length in 4 bytes (a single byte 127 to 254 still loads as the length)
//   packed  a number of 0 or more as value + 1: one byte when below 255, else 0xFF and value + 1
//           in 4 bytes (the form of every count, and of the versions of some records)
//   count   a packed number
//   vector  its count, then each element
//
// Loading never trusts the file: a string or count that the rest of the content cannot hold,
// a negative count and a missing byte are loading errors. The first error stops the load:
// every later item leaves its variable as it is, and what was read before stays.
//
// Storing never writes a length that loading cannot read back: a string longer than the
// limits allow, or a count past the 4-byte range, is a storing error, after which nothing more
// is written and the bytes must not be used.
//
// A flood leaves rows of gigabytes, so their bytes are never copied more than once: a load from
// a file reads a row's bytes straight into the row (TakeBytes), and a store keeps them where the
// row has them (StoreStringInPlace) until the file is written from its pieces.
class SettingsStream {
public:
    static constexpr std::string_view StartMagic{"data", 4};
    static constexpr std::string_view EndMagic{"end\0", 4};
    static constexpr int FrameBytes = 12;

    // A storing stream with empty content.
    SettingsStream() = default;
    // A storing stream within these limits (each cut to what the format can hold).
    explicit SettingsStream(const SettingsLimits& limits);
    // A storing stream that keeps no byte, it only counts them (ContentSize): the pass that
    // sizes a file before it is stored.
    static SettingsStream Measuring(const SettingsLimits& limits);
    // A loading stream over a whole file. A file that does not begin with the start magic
    // gives a stream that is in error at once, so nothing loads.
    static SettingsStream ForLoading(std::string fileBytes);
    // The same over the file at `path`, read as the load goes, so that long strings go from the
    // file straight to where they are loaded. None when it cannot be read (as ReadWholeFile); a
    // read that fails later is a loading error.
    static std::optional<SettingsStream> ForLoadingFile(const std::string& path);

    bool IsLoading() const { return loading_; }
    bool IsStoring() const { return !loading_; }
    // Loading: an error occurred; every item since has been skipped. Storing: an item that the
    // file could not hold back was met.
    bool IsError() const { return error_; }
    void SetError() { error_ = true; }
    // Loading only: the file began with the start magic.
    bool HasFrame() const { return hasFrame_; }
    // Loading only, after the content: no error, and the content ended exactly at an end magic
    // followed by the right length at the end of the file.
    bool IsFrameComplete() const;
    // Loading only: the whole file, as given or as read from its file (read again where the
    // load took bytes elsewhere); none when the file cannot be read whole again.
    std::optional<std::string_view> FileBytes();

    // Storing only: the whole file, the content in its frame.
    std::string FramedBytes() const;
    // The same in pieces, taken out of the stream: nothing is copied (the content may run to
    // gigabytes).
    FramedPieces TakeFramedPieces();
    // Storing only: the limits kept to, and the share of the rows.
    const SettingsLimits& Limits() const { return limits_; }
    RowShare& Rows() { return rows_; }
    // Storing: the content so far, in one piece (strings stored in place are copied in; none
    // for a measuring stream). Loading: the content bytes not read yet (read from the file
    // first; those that cannot be read are left out).
    std::string_view Content();
    // Storing: the bytes of the content so far; loading: the content bytes not read yet.
    std::size_t ContentSize() const;

    void Serialize(int& value);
    void Serialize(double& value);
    void Serialize(std::uint8_t& value);
    void Serialize(bool& value);
    void Serialize(std::string& value);
    // Storing only: a string, its bytes copied into the stream.
    void StoreString(std::string_view bytes);
    // Storing only: a string whose bytes stay where they are, unchanged, until the stream's
    // bytes are written: a long one is not copied but written from there (FramedPieces).
    void StoreStringInPlace(std::string_view bytes);
    // Loading only: a string taken in two steps, so that its bytes can go straight to where
    // they are kept: its length, checked against what is left as Serialize(std::string&)
    // checks it, then TakeBytes with that length.
    bool TakeStringLength(std::size_t& length);
    // Loading only: the next `n` bytes, into `into`; from a file, those not read yet are read
    // straight there. A failed read is a loading error.
    bool TakeBytes(char* into, std::size_t n);
    // A packed number; loading a packed 0 (a value below 0) is an error. On an error the value
    // is left as it was.
    void SerializePacked(int& value);
    // A container count. Loading checks it against what is left: each element takes at least
    // `minElementBytes` bytes. On an error the count is left as it was.
    void SerializeCount(int& count, int minElementBytes);

    template <class T>
    void Serialize(std::vector<T>& items);

    // Any item: the ones above, vectors, and records with a Serialize(SettingsStream&) of their own.
    template <class T>
    SettingsStream& operator%(T& item)
    {
        SerializeElement(item);
        return *this;
    }

private:
    // Loading: the whole file, its bytes as far as they were read.
    std::string_view Loaded() const;
    // Loading: the bytes before `end` can be read in Loaded().
    bool Readable(std::size_t end);
    void StartLoading();
    bool Take(std::size_t n, std::string_view& bytes);
    bool TakeInt32(int32_t& value);
    // Storing: false, and nothing more written, once an item could not be held.
    bool Puts() const { return !loading_ && !error_; }
    // Storing: bytes of the content, kept or counted.
    void Put(std::string_view bytes);
    void PutByte(char byte) { Put(std::string_view(&byte, 1)); }
    void PutInt32(int32_t value);
    // A string length or packed count: one byte below `oneByteLimit`, else 0xFF and 4 bytes;
    // a storing error past `largest`.
    void PutLength(int64_t value, int64_t oneByteLimit, std::size_t largest);
    bool TakeLength(int64_t& value);

    template <class T>
    void SerializeElement(T& item)
    {
        if constexpr (requires { item.Serialize(*this); })
            item.Serialize(*this);
        else
            Serialize(item);
    }

    // The bytes of a default-made element, the least that any element of that type takes.
    template <class T>
    static int MinStoredBytes()
    {
        static const int bytes = [] {
            SettingsStream probe;
            T item{};
            probe.SerializeElement(item);
            return static_cast<int>(probe.ContentSize());
        }();
        return bytes;
    }

    bool loading_ = false;
    bool error_ = false;
    bool hasFrame_ = false;
    bool trailerInPlace_ = false;                 // loading: the file ends in a valid end magic and length
    bool measuring_ = false;                      // storing: the content's bytes are counted, not kept
    std::string content_{StartMagic};             // storing: start magic and the content's own bytes;
                                                  // loading: the whole file, when it was given
    std::unique_ptr<FileReader> file_;            // loading: the file, when it is read as the load goes
    std::vector<FramedPieces::InPlace> inPlace_;  // storing: the strings stored in place
    std::size_t elsewhereBytes_ = 0;              // storing: content bytes in place or only counted
    std::size_t pos_ = 0;                         // loading: the next byte of the file
    std::size_t end_ = 0;                         // loading: the end of the readable content
    SettingsLimits limits_;                       // storing
    RowShare rows_;                               // storing
};

// Loading empties the vector and appends the elements as they are read: an element cut short
// by an error stays, as read so far; the elements after it are not made at all.
template <class T>
void SettingsStream::Serialize(std::vector<T>& items)
{
    if (error_)
        return;
    int count = static_cast<int>(items.size());
    SerializeCount(count, MinStoredBytes<T>());
    if (error_)
        return;
    if (IsStoring()) {
        for (T& item : items)
            SerializeElement(item);
        return;
    }
    items.clear();
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count && !error_; ++i)
        SerializeElement(items.emplace_back());
}

}  // namespace baudrill
