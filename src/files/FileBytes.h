#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <sys/types.h>
#include <vector>

namespace lowband {

// The write(2) a save uses; tests put in one that fails part-way.
using WriteCall = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

// The first `limit` bytes of a file (fewer when it is shorter). Throws
// DataFileError: CannotOpen, ReadError.
std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path, std::size_t limit);

// Replaces `path` with `bytes` atomically: they go to a temporary in the same
// folder (created like a plain create, with the old file's mode when there is
// one), every write checked, then fsync and rename over the target. On any
// failure the old file is as it was, the temporary is removed and
// DataFileError is thrown (CannotCreate, WriteError).
void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         const WriteCall& write);

} // namespace lowband
