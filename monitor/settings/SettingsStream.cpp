/*
 * Implements the settings stream's byte format in both directions, and the pieces a stored file is
 * written from. A storing stream appends its own bytes to content_ after the start magic, records
 * long in-place strings only by offset, or, when measuring, just counts bytes; TakeFramedPieces or
 * FramedBytes then add the end magic and the length. A loading stream reads from a string or a
 * FileReader. StartLoading checks the frame and bounds the content, and each Take moves pos_
 * toward end_, setting the sticky error at the first shortfall. Lengths and counts share one
 * encoding through PutLength and TakeLength.
 */
#include "monitor/settings/SettingsStream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace baudrill {

namespace {

// The lead byte of a length or count kept in the 4 bytes that follow.
constexpr int64_t LongLength = 0xFF;
// Strings shorter than this keep their length in one byte.
constexpr int64_t ShortStringLimit = 127;

// Little-endian unsigned numbers of 4 or 8 bytes.
template <class U>
U ReadLittleEndian(std::string_view bytes)
{
    // Builds the value from the last byte back, so byte 0 ends lowest: 01 00 00 00 reads as 1.
    U v = 0;
    for (int i = static_cast<int>(sizeof(U)) - 1; i >= 0; --i)
        v = static_cast<U>(v << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return v;
}

template <class U>
std::array<char, sizeof(U)> LittleEndian(U v)
{
    std::array<char, sizeof(U)> bytes{};
    // Byte i holds bits 8i to 8i+7: 0x01020304 gives 04 03 02 01.
    for (std::size_t i = 0; i < sizeof(U); ++i)
        bytes[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return bytes;
}

template <class U>
void AppendLittleEndian(std::string& out, U v)
{
    const std::array<char, sizeof(U)> bytes = LittleEndian(v);
    out.append(bytes.data(), bytes.size());
}

// Values above 0x7FFFFFFF come back negative: FF FF FF FF reads as -1.
int32_t ReadInt32(std::string_view bytes) { return static_cast<int32_t>(ReadLittleEndian<uint32_t>(bytes)); }

void AppendInt32(std::string& out, int32_t value) { AppendLittleEndian(out, static_cast<uint32_t>(value)); }

// Strings from this length on that are stored in place stay where they are; shorter ones cost
// less to copy than to write as pieces of their own.
constexpr std::size_t InPlaceFrom = 4096;

// The own bytes with the strings in place between them, in file order, each piece to `visit`.
template <class Visit>
void VisitPieces(std::string_view own, const std::vector<FramedPieces::InPlace>& inPlace, Visit visit)
{
    // `at` counts own bytes only, start magic included, so own bytes and in-place strings
    // interleave by that offset.
    std::size_t from = 0;
    for (const FramedPieces::InPlace& piece : inPlace) {
        // An empty own piece is not visited.
        if (piece.at > from)
            visit(own.substr(from, piece.at - from));
        visit(piece.bytes);
        // The in-place bytes are not part of `own`, so the next own piece starts at the same
        // offset.
        from = piece.at;
    }
    if (from < own.size())
        visit(own.substr(from));
}

std::string JoinedPieces(std::string_view own, const std::vector<FramedPieces::InPlace>& inPlace,
                         std::size_t inPlaceBytes)
{
    std::string out;
    out.reserve(own.size() + inPlaceBytes);
    VisitPieces(own, inPlace, [&out](std::string_view piece) { out.append(piece); });
    return out;
}

}  // namespace

std::vector<std::string_view> FramedPieces::Pieces() const
{
    std::vector<std::string_view> pieces;
    // At most one own piece before each in-place string, plus the trailing one.
    pieces.reserve(2 * inPlace_.size() + 1);
    VisitPieces(own_, inPlace_, [&pieces](std::string_view piece) { pieces.push_back(piece); });
    return pieces;
}

std::string FramedPieces::Joined() const { return JoinedPieces(own_, inPlace_, inPlaceBytes_); }

SettingsStream::SettingsStream(const SettingsLimits& limits) : limits_(limits)
{
    // Lengths load as signed 4-byte numbers; the file's length field excludes its own 4 bytes,
    // hence MaxLength + 4.
    limits_.stringBytes = std::min(limits_.stringBytes, SettingsLimits::MaxLength);
    limits_.fileBytes = std::min(limits_.fileBytes, SettingsLimits::MaxLength + 4);
}

SettingsStream SettingsStream::Measuring(const SettingsLimits& limits)
{
    SettingsStream s(limits);
    s.measuring_ = true;
    return s;
}

SettingsStream SettingsStream::ForLoading(std::string fileBytes)
{
    SettingsStream s;
    s.loading_ = true;
    s.content_ = std::move(fileBytes);
    s.StartLoading();
    return s;
}

std::optional<SettingsStream> SettingsStream::ForLoadingFile(const std::string& path)
{
    std::unique_ptr<FileReader> file = FileReader::Open(path);
    if (!file)
        return std::nullopt;
    // The bytes that tell the frame: the start magic and the trailer.
    const std::size_t size = file->Size();
    // Only the bytes StartLoading looks at are read here: the start magic and, when a frame fits,
    // the last 8 bytes.
    if (!file->ReadTo(std::min<std::size_t>(size, StartMagic.size())) ||
        (size >= FrameBytes && !file->ReadAt(size - 8, 8)))
        return std::nullopt;
    SettingsStream s;
    s.loading_ = true;
    // A file-backed stream's bytes come through file_, so the default start magic in content_ is
    // dropped.
    s.content_.clear();
    s.file_ = std::move(file);
    s.StartLoading();
    return s;
}

void SettingsStream::StartLoading()
{
    const std::string_view file = Loaded();
    // Without the start magic nothing loads: the stream is in error from the start.
    hasFrame_ = file.substr(0, StartMagic.size()) == StartMagic;
    if (!hasFrame_) {
        error_ = true;
        return;
    }
    pos_ = StartMagic.size();
    end_ = file.size();
    // With the end magic and the right length at the end of the file, the content is exactly
    // what lies between; otherwise (a file cut short) everything after the start magic is read,
    // and the frame is reported incomplete afterwards.
    if (file.size() >= FrameBytes) {
        const std::size_t trailer = file.size() - 8;
        const int32_t length = ReadInt32(file.substr(trailer + 4, 4));
        // The stored length counts all but its own 4 bytes: a 20-byte file has trailer 12 and must
        // store 16.
        if (file.substr(trailer, 4) == EndMagic && length >= 0 && static_cast<std::size_t>(length) == trailer + 4) {
            trailerInPlace_ = true;
            end_ = trailer;
        }
    }
}

std::string_view SettingsStream::Loaded() const
{
    // From a file, only the bytes read so far are valid in this view.
    return file_ ? std::string_view(file_->Data(), file_->Size()) : std::string_view(content_);
}

// A stream over a string holds every byte already.
bool SettingsStream::Readable(std::size_t end) { return !file_ || file_->ReadTo(end); }

// pos_ == end_ means the load consumed the content exactly, with nothing left over.
bool SettingsStream::IsFrameComplete() const { return loading_ && !error_ && trailerInPlace_ && pos_ == end_; }

std::optional<std::string_view> SettingsStream::FileBytes()
{
    // Bytes that TakeBytes read straight into their destination are read here again, so the view
    // covers the whole file.
    if (file_ && !file_->ReadWhole())
        return std::nullopt;
    return Loaded();
}

std::string SettingsStream::FramedBytes() const
{
    // The in-place strings are copied in here, and the length covers the start magic, the content
    // and the end magic.
    std::string out = JoinedPieces(content_, inPlace_, elsewhereBytes_);
    out.append(EndMagic);
    AppendInt32(out, static_cast<int32_t>(out.size()));
    return out;
}

FramedPieces SettingsStream::TakeFramedPieces()
{
    FramedPieces file;
    content_.append(EndMagic);
    // The length includes the in-place bytes, which are not in content_, and the end magic just
    // appended.
    AppendInt32(content_, static_cast<int32_t>(content_.size() + elsewhereBytes_));
    file.own_ = std::move(content_);
    file.inPlace_ = std::move(inPlace_);
    file.inPlaceBytes_ = elsewhereBytes_;
    // Leaves the stream as a fresh, empty storing stream.
    content_.assign(StartMagic);
    inPlace_.clear();
    elsewhereBytes_ = 0;
    return file;
}

std::string_view SettingsStream::Content()
{
    if (loading_) {
        // What cannot be read is left out; the load itself meets it as a loading error.
        const std::size_t readable = Readable(end_) ? end_ : std::clamp(file_->ReadEnd(), pos_, end_);
        return Loaded().substr(pos_, readable - pos_);
    }
    if (!inPlace_.empty()) {
        // The in-place strings are copied into content_ once, so the view is one piece and later
        // stores append after them.
        content_ = JoinedPieces(content_, inPlace_, elsewhereBytes_);
        inPlace_.clear();
        elsewhereBytes_ = 0;
    }
    return std::string_view(content_).substr(StartMagic.size());
}

std::size_t SettingsStream::ContentSize() const
{
    // Storing counts in-place and measured bytes, which content_ lacks, but not the start magic.
    return loading_ ? end_ - pos_ : content_.size() - StartMagic.size() + elsewhereBytes_;
}

bool SettingsStream::Take(std::size_t n, std::string_view& bytes)
{
    // end_ - pos_ is tested before pos_ + n, so a huge n cannot overflow the sum.
    if (error_ || end_ - pos_ < n || !Readable(pos_ + n)) {
        error_ = true;
        return false;
    }
    bytes = Loaded().substr(pos_, n);
    pos_ += n;
    return true;
}

bool SettingsStream::TakeBytes(char* into, std::size_t n)
{
    if (error_ || end_ - pos_ < n) {
        error_ = true;
        return false;
    }
    // From a file the bytes go straight into `into`, without passing through the loaded view.
    if (file_) {
        if (!file_->ReadInto(pos_, into, n)) {
            error_ = true;
            return false;
        }
    } else if (n > 0) {
        std::memcpy(into, content_.data() + pos_, n);
    }
    pos_ += n;
    return true;
}

bool SettingsStream::TakeInt32(int32_t& value)
{
    std::string_view bytes;
    if (!Take(4, bytes))
        return false;
    value = ReadInt32(bytes);
    return true;
}

void SettingsStream::Put(std::string_view bytes)
{
    if (!Puts())
        return;
    // A measuring stream only counts, so a sizing pass costs no memory for the content.
    if (measuring_)
        elsewhereBytes_ += bytes.size();
    else
        content_.append(bytes);
}

void SettingsStream::PutInt32(int32_t value)
{
    const auto bytes = LittleEndian(static_cast<uint32_t>(value));
    Put(std::string_view(bytes.data(), bytes.size()));
}

void SettingsStream::PutLength(int64_t value, int64_t oneByteLimit, std::size_t largest)
{
    // The error stops this length too: Puts now returns false.
    if (value < 0 || static_cast<uint64_t>(value) > largest)
        error_ = true;
    if (!Puts())
        return;
    // Strings switch at 127 and packed numbers at 255: a string of 200 bytes is stored as FF then
    // 200 in 4 bytes, and a packed 200 as the single byte 201.
    if (value < oneByteLimit) {
        PutByte(static_cast<char>(value));
        return;
    }
    PutByte(static_cast<char>(LongLength));
    PutInt32(static_cast<int32_t>(value));
}

bool SettingsStream::TakeLength(int64_t& value)
{
    std::string_view lead;
    if (!Take(1, lead))
        return false;
    value = static_cast<unsigned char>(lead[0]);
    // Any lead byte other than 0xFF is the value itself, so one-byte lengths from 127 to 254 still
    // load.
    if (value != LongLength)
        return true;
    int32_t v = 0;
    if (!TakeInt32(v))
        return false;
    // A negative 4-byte value stays negative; the callers reject it.
    value = v;
    return true;
}

void SettingsStream::Serialize(int& value)
{
    if (IsStoring()) {
        PutInt32(value);
        return;
    }
    int32_t v = 0;
    if (TakeInt32(v))
        value = v;
}

void SettingsStream::Serialize(double& value)
{
    if (IsStoring()) {
        // Kept bit for bit, so NaN and negative zero come back unchanged.
        const auto bytes = LittleEndian(std::bit_cast<uint64_t>(value));
        Put(std::string_view(bytes.data(), bytes.size()));
        return;
    }
    std::string_view bytes;
    if (Take(8, bytes))
        value = std::bit_cast<double>(ReadLittleEndian<uint64_t>(bytes));
}

void SettingsStream::Serialize(std::uint8_t& value)
{
    if (IsStoring()) {
        PutByte(static_cast<char>(value));
        return;
    }
    std::string_view byte;
    if (Take(1, byte))
        value = static_cast<std::uint8_t>(byte[0]);
}

void SettingsStream::Serialize(bool& value)
{
    if (IsStoring()) {
        PutByte(value ? 1 : 0);
        return;
    }
    std::string_view byte;
    if (Take(1, byte))
        value = byte[0] != 0;
}

void SettingsStream::Serialize(std::string& value)
{
    if (IsStoring()) {
        StoreString(value);
        return;
    }
    std::size_t length = 0;
    std::string_view bytes;
    if (TakeStringLength(length) && Take(length, bytes))
        value.assign(bytes);
}

bool SettingsStream::TakeStringLength(std::size_t& length)
{
    int64_t value = 0;
    if (!TakeLength(value))
        return false;
    // A length larger than the content left is rejected before anything is allocated or read.
    if (value < 0 || static_cast<uint64_t>(value) > end_ - pos_) {
        error_ = true;
        return false;
    }
    length = static_cast<std::size_t>(value);
    return true;
}

void SettingsStream::StoreString(std::string_view bytes)
{
    PutLength(static_cast<int64_t>(bytes.size()), ShortStringLimit, limits_.stringBytes);
    Put(bytes);
}

void SettingsStream::StoreStringInPlace(std::string_view bytes)
{
    // Short strings are cheaper to copy, and a measuring stream only counts bytes, so both go
    // through StoreString.
    if (bytes.size() < InPlaceFrom || measuring_) {
        StoreString(bytes);
        return;
    }
    PutLength(static_cast<int64_t>(bytes.size()), ShortStringLimit, limits_.stringBytes);
    if (!Puts())
        return;
    // content_.size() now ends just after the length, so the string's bytes follow its length in
    // the file.
    inPlace_.push_back({content_.size(), bytes});
    elsewhereBytes_ += bytes.size();
}

void SettingsStream::SerializePacked(int& value)
{
    if (IsStoring()) {
        // A packed 0 (a value below 0) would not load either.
        if (value < 0)
            error_ = true;
        // value + 1 is computed in 64 bits, so INT_MAX becomes 2^31, which is past MaxLength and a
        // storing error instead of an overflow; 0 is stored as the byte 1.
        PutLength(static_cast<int64_t>(value) + 1, LongLength, SettingsLimits::MaxLength);
        return;
    }
    int64_t packed = 0;
    if (!TakeLength(packed))
        return;
    // A 0 byte, or a negative long form, cannot come from a store.
    if (packed < 1) {
        error_ = true;
        return;
    }
    value = static_cast<int>(packed - 1);
}

void SettingsStream::SerializeCount(int& count, int minElementBytes)
{
    int n = count;
    SerializePacked(n);
    // A stored count needs no check, and a failed load leaves `count` as it was.
    if (IsStoring() || error_)
        return;
    const int64_t perElement = minElementBytes > 0 ? minElementBytes : 1;
    // Dividing avoids overflowing n * perElement: with 10 bytes left and 4 bytes per element, at
    // most 2 elements pass, and 3 is an error.
    if (n > static_cast<int64_t>(end_ - pos_) / perElement) {
        error_ = true;
        return;
    }
    count = n;
}

}  // namespace baudrill
