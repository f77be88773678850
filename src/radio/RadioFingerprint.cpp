// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/RadioFingerprint.h"

#include <array>
#include <cstdio>

namespace lowband {
namespace {

// 32-bit FNV-1a: fixed, portable and spreads a one-bit change over all digits.
constexpr std::uint32_t kFnvOffset = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;

// Takes the running hash as a parameter so that calls can be chained. The unsigned product wraps
// modulo 2^32, as FNV-1a requires.
std::uint32_t mix(std::uint32_t hash, std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) {
        hash = (hash ^ b) * kFnvPrime;
    }
    return hash;
}

} // namespace

std::string radioFingerprint(std::span<const std::uint8_t> identification,
                             std::span<const std::uint8_t, 16> alignment) {
    // The hash of the identification seeds that of the alignment bytes, so both count; swapping
    // the order would rename every radio.
    const std::uint32_t hash = mix(mix(kFnvOffset, identification), alignment);
    // Room for nine characters and the terminating null, which the returned string leaves out.
    std::array<char, 10> text{};
    std::snprintf(text.data(), text.size(), "%04X-%04X", static_cast<unsigned>(hash >> 16),
                  static_cast<unsigned>(hash & 0xFFFFu));
    return std::string(text.data(), 9);
}

std::string radioFingerprint(std::span<const std::uint8_t> identification, const RadioImage& memory) {
    return radioFingerprint(identification, alignmentBytes(memory));
}

} // namespace lowband
