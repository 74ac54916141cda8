#pragma once

#include <span>
#include <string>
#include <string_view>

namespace baudrill {

// Reads the whole file into `bytes`; false (and `bytes` empty) when it cannot be read or is not
// a regular file.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// The file that `path` leads to: symbolic links followed to their end (a relative target is
// taken from the link's folder), whether that file exists or not; `path` itself when it is no
// link.
std::string LinkTarget(const std::string& path);

// Writes the bytes to a temporary file beside the file that `path` leads to (LinkTarget),
// flushes it to the disk and renames it over that file, so a store that fails half-way keeps
// the old file and a link stays a link. The file keeps its permissions. False when anything
// failed; the temporary file is then removed.
bool WriteFileReplacing(const std::string& path, std::string_view bytes);
// The same with the file's bytes in pieces, written one after the other as they lie, so a file
// of gigabytes is never gathered into one copy first.
bool WriteFileReplacing(const std::string& path, std::span<const std::string_view> pieces);

// Keeps `bytes`, what the file at `path` held when it was read, as BackupFileFor(path), written
// as WriteFileReplacing writes and with the file's permissions, replacing an older backup.
// For a file that is about to be stored over although it could not be read as ours.
bool KeepBackup(const std::string& path, std::string_view bytes);
// "<file>.bak" beside the file that `path` leads to.
std::string BackupFileFor(const std::string& path);

// The temporary file that WriteFileReplacing writes first. The process id keeps two programs
// storing into one folder off each other's file.
std::string TemporaryFileFor(const std::string& path);

}  // namespace baudrill
