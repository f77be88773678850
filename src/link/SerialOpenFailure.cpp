// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/SerialOpenFailure.h"

#include "link/PortDeviceCheck.h"
#include "settings/PrintableText.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lowband {

SerialOpenError describeSerialOpenFailure(const std::string& device, SerialOpenRefusal refusal,
                                          const std::string& systemText) {
    SerialOpenError e{SerialOpenError::Kind::Other, device,
                      TextMessage::of("SerialFailed", device, systemText)};
    struct stat node {};
    if (refusal == SerialOpenRefusal::NotFound || ::stat(device.c_str(), &node) != 0) {
        e.kind = SerialOpenError::Kind::NoSuchDevice;
        e.detail = TextMessage::of("SerialNoDevice", device);
    } else if (!S_ISCHR(node.st_mode)) {
        // A plain file or a folder: the system's words ("Inappropriate ioctl
        // for device") would not say what is wrong.
        e.detail = TextMessage::of("SerialNotAPort", device);
    } else if (refusal == SerialOpenRefusal::Refused && ::access(device.c_str(), R_OK | W_OK) != 0) {
        e.kind = SerialOpenError::Kind::PermissionDenied;
        const group* owner = ::getgrgid(node.st_gid);
        const std::string groupName = owner ? owner->gr_name : "dialout";
        e.detail = TextMessage::of("SerialNoPermission", device, groupName);
    } else if (refusal == SerialOpenRefusal::Refused) {
        // The node itself is readable and writable: another program holds it
        // (EBUSY, or its lock file).
        e.kind = SerialOpenError::Kind::InUse;
        e.detail = TextMessage::of("SerialInUse", device);
    }
    return e;
}

std::optional<SerialOpenError> refusedDeviceName(const std::string& device) {
    std::optional<TextMessage> problem = portDeviceProblem(device);
    if (!problem) {
        return std::nullopt;
    }
    return SerialOpenError{SerialOpenError::Kind::Other, escapeControlBytes(device), std::move(*problem)};
}

} // namespace lowband
