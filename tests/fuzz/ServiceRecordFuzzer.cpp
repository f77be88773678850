// SPDX-License-Identifier: GPL-3.0-or-later
// The service record reader on arbitrary text (a record is a file a user may
// edit): it never fails other than by refusing, and a record it takes is
// written and read back as the same session.
#include "testmode/ServiceRecordJson.h"

#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const std::optional<lowband::ServiceSession> session = lowband::readServiceRecordJson(text, problem);
    if (!session) {
        if (problem.empty()) {
            std::abort();
        }
        return 0;
    }
    const std::optional<lowband::ServiceSession> again =
        lowband::readServiceRecordJson(lowband::serviceRecordJson(*session), problem);
    if (!again || *again != *session) {
        std::abort();
    }
    return 0;
}
