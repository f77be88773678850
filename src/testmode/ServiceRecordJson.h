// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testmode/ServiceSession.h"

#include <optional>
#include <string>
#include <string_view>

namespace lowband {

// The value of a service record's "format" member.
inline constexpr std::string_view kServiceRecordFormat = "lowband-service/1";

// The session as a JSON document. Its alignment bytes are listed as
// `lowband-cli show --json` lists a file's: address, value, adjustment, shown.
std::string serviceRecordJson(const ServiceSession& session);

// The session of a record; nothing, with the cause in `problem`, for a text
// that is not one.
std::optional<ServiceSession> readServiceRecordJson(std::string_view text, std::string& problem);

} // namespace lowband
