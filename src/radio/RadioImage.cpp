#include "radio/RadioImage.h"

#include <stdexcept>
#include <string>

namespace lowband {

std::size_t RadioImage::checkedBlockOffset(int n) {
    if (n < 0 || n >= static_cast<int>(kBlockCount)) {
        throw std::out_of_range("image block " + std::to_string(n) + " is outside 0..127");
    }
    return static_cast<std::size_t>(n) * kBlockSize;
}

} // namespace lowband
