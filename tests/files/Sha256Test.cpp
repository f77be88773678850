// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/Sha256.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lowband {
namespace {

std::string digestOf(std::string_view text) {
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    return sha256Hex(bytes);
}

// The published test vectors, one of them across the 56-byte padding edge, and a channel data file's size.
TEST(Sha256, GivesThePublishedDigests) {
    EXPECT_EQ(digestOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(digestOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(digestOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(digestOf(std::string(1032, 'a')),
              "cb2921b7cf5b0ce320d7383e91da05fc31d3a5c47f73f038cfb8a0a6b65da476");
}

} // namespace
} // namespace lowband
