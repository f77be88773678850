// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/RadioFingerprint.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <regex>
#include <set>
#include <string>

namespace lowband {
namespace {

using Alignment = std::array<std::uint8_t, 16>;
using Identification = std::array<std::uint8_t, 8>;

constexpr Identification kIdent = {0x50, 0x4C, 0x42, 0x34, 0x37, 0x02, 0x00, 0x00};
// The first pinned text below belongs to exactly these bytes; editing either array makes that
// value no longer apply.
constexpr Alignment kAlignment = {0x80, 0x7A, 0x66, 0x5C, 0x90, 0x31, 0x28, 0x44,
                                  0x52, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

TEST(RadioFingerprint, IsTwoGroupsOfFourCapitalHexDigits) {
    const std::string fp = radioFingerprint(kIdent, kAlignment);
    // regex_match must match the whole string, so a longer text that merely contains such groups
    // fails.
    EXPECT_TRUE(std::regex_match(fp, std::regex("[0-9A-F]{4}-[0-9A-F]{4}"))) << fp;
}

TEST(RadioFingerprint, IsFixedForGivenBytes) {
    // Stored in file names and records: a change of the function would lose
    // every radio's history, so one value is pinned.
    EXPECT_EQ(radioFingerprint(kIdent, kAlignment), "132F-01B4");
    EXPECT_EQ(radioFingerprint(Identification{}, Alignment{}), "E2BA-14A5");
}

TEST(RadioFingerprint, EveryIdentificationAndAlignmentByteCounts) {
    // The set starts with the unchanged fingerprint. insert reports false for a text already
    // present, so each altered byte must give a value that differs from the original and from
    // those of all earlier alterations, not just from the original.
    std::set<std::string> seen{radioFingerprint(kIdent, kAlignment)};
    for (std::size_t i = 0; i < kIdent.size(); ++i) {
        // A fresh copy each turn keeps the change to one bit of one byte, as 0x50 becoming 0x51 at
        // index 0; flips do not add up.
        Identification ident = kIdent;
        ident[i] ^= 0x01;
        EXPECT_TRUE(seen.insert(radioFingerprint(ident, kAlignment)).second) << "identification byte " << i;
    }
    for (std::size_t i = 0; i < kAlignment.size(); ++i) {
        Alignment alignment = kAlignment;
        alignment[i] ^= 0x01;
        EXPECT_TRUE(seen.insert(radioFingerprint(kIdent, alignment)).second) << "alignment byte " << i;
    }
}

} // namespace
} // namespace lowband
