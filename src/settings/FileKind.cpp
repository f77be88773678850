// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/FileKind.h"

#include <sys/stat.h>

namespace lowband {

// The S_IS macros compare the file-type bits alone, so permission bits do not matter and at most
// one test holds. A type that none of them knows ends as KindSpecialFile.
TextMessage describeFileKind(mode_t mode) {
    if (S_ISREG(mode)) {
        return TextMessage::of("KindRegularFile");
    }
    if (S_ISDIR(mode)) {
        return TextMessage::of("KindFolder");
    }
    if (S_ISFIFO(mode)) {
        return TextMessage::of("KindFifo");
    }
    if (S_ISCHR(mode)) {
        return TextMessage::of("KindCharacterDevice");
    }
    if (S_ISBLK(mode)) {
        return TextMessage::of("KindBlockDevice");
    }
    if (S_ISSOCK(mode)) {
        return TextMessage::of("KindSocket");
    }
    return TextMessage::of("KindSpecialFile");
}

} // namespace lowband
