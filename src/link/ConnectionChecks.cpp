// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ConnectionChecks.h"

#include "link/SystemAccounts.h"
#include "settings/FileKind.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace lowband {

namespace {

namespace fs = std::filesystem;

// Finds out why a serial port may not work by reading device facts, /proc and the udev rules
// through SystemRoot, without opening the port. Small helpers gather the evidence, such as process
// ids, rule files and adapter names, and the checks turn it into results with a verdict, findings
// and, where there is one, a fix. Three checks look at a single device; systemChecks lists the USB
// adapters once and shares that list between the adapter and brltty checks.
constexpr const char* kDeviceCheck = "DoctorCheckDevice";
constexpr const char* kAccessCheck = "DoctorCheckAccess";
constexpr const char* kHoldersCheck = "DoctorCheckHolders";
constexpr const char* kAdaptersCheck = "DoctorCheckAdapters";
constexpr const char* kModemManagerCheck = "DoctorCheckModemManager";
constexpr const char* kBrlttyCheck = "DoctorCheckBrltty";

// Where udev rules live; a file of an earlier folder hides one of the same name in a later one.
constexpr std::array<const char*, 4> kRuleFolders = {"/etc/udev/rules.d", "/run/udev/rules.d",
                                                     "/usr/lib/udev/rules.d", "/lib/udev/rules.d"};

// Wraps the one finding in a list, to which callers may add more. Without a fix argument the
// result carries an empty message.
CheckResult result(const char* name, Verdict verdict, TextMessage finding, TextMessage fix = {}) {
    return {name, verdict, {std::move(finding)}, std::move(fix)};
}

// Tells the process folders in /proc from entries such as "self" or "meminfo". An empty text is no
// number.
bool isNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "rw-rw----"
std::string permissionText(mode_t mode) {
    std::string text;
    // Takes owner, group and others in turn, three bits each. Mode 0660 gives 6, 6 and 0, hence
    // "rw-rw----"; the file type and set-id bits above them are not shown.
    for (int shift = 6; shift >= 0; shift -= 3) {
        text += (mode >> shift & 4) != 0 ? 'r' : '-';
        text += (mode >> shift & 2) != 0 ? 'w' : '-';
        text += (mode >> shift & 1) != 0 ? 'x' : '-';
    }
    return text;
}

// A process may open the device for reading and writing when the bits of the
// class it falls in (owner, group, others) give both.
bool mayOpen(const ProcessIdentity& identity, const DeviceFacts& facts) {
    constexpr mode_t kReadWrite = 6;
    // Root is let through before the permission bits are looked at.
    if (identity.user == 0) {
        return true;
    }
    // The first class that fits decides and there is no falling through, as in the kernel. With
    // mode 0460 the owner has only 4 and is refused, even when the owner is also in the group that
    // has 6.
    if (identity.user == facts.owner) {
        return (facts.mode >> 6 & kReadWrite) == kReadWrite;
    }
    if (identity.hasGroup(facts.group)) {
        return (facts.mode >> 3 & kReadWrite) == kReadWrite;
    }
    return (facts.mode & kReadWrite) == kReadWrite;
}

std::string adapterMaker(const UsbAdapter& adapter) {
    return adapter.family.empty() ? adapter.vendorId : adapter.family;
}

// "Prolific Technology Inc. USB-Serial Controller"
std::string adapterWords(const UsbAdapter& adapter) {
    // The space goes in only between two parts that are both there; with neither, a dash fills the
    // place in the message.
    std::string words = adapter.manufacturer;
    if (!adapter.product.empty()) {
        words += (words.empty() ? "" : " ") + adapter.product;
    }
    return words.empty() ? "-" : words;
}

// The product id FTDI's driver once wrote over on chips it took for counterfeits.
bool erasedFtdi(const UsbAdapter& adapter) {
    return adapter.vendorId == "0403" && adapter.productId == "0000";
}

struct Process {
    std::string pid;
    std::string name;
};

// A process can end between the listing and this read; its name is then "?".
std::string processName(const SystemRoot& root, const std::string& pid) {
    return root.readLine("/proc/" + pid + "/comm").value_or("?");
}

// Whether the descriptor is the master of the pseudo-terminal: the kernel
// gives a master's slave number as "tty-index" in its fdinfo.
bool holdsMaster(const SystemRoot& root, const std::string& pid, const std::string& fd, dev_t slave) {
    const std::optional<std::string> info = root.read("/proc/" + pid + "/fdinfo/" + fd);
    // The closing newline is part of the search: without it, slave 1 would also match the entry of
    // slave 12.
    const std::string field = "tty-index:\t" + std::to_string(minor(slave)) + "\n";
    return info && info->find(field) != std::string::npos;
}

std::vector<std::string> processIds(const SystemRoot& root) {
    std::vector<std::string> pids;
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(root.at("/proc"), error)) {
        if (std::string name = entry.path().filename().string(); isNumber(name)) {
            pids.push_back(std::move(name));
        }
    }
    // Sorts by number without converting: a shorter id is the smaller one, so "9" comes before
    // "10", and ids of equal length compare as text. This holds because process ids have no
    // leading zeros.
    std::sort(pids.begin(), pids.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return pids;
}

// The rule files that udev reads, by name, each from the first folder that has it.
std::map<std::string, std::string> brlttyRules(const SystemRoot& root) {
    std::map<std::string, std::string> rules;
    // The folders are visited in order of precedence, so keeping the first file of each name
    // follows udev's own choice. It also avoids listing a file twice where /lib is a link to
    // /usr/lib. Folders that do not exist are passed over.
    for (const char* folder : kRuleFolders) {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(root.at(folder), error)) {
            const std::string name = entry.path().filename().string();
            if (name.find("brltty") != std::string::npos && name.ends_with(".rules") &&
                !rules.contains(name)) {
                rules.emplace(name, root.systemPath(entry.path()));
            }
        }
    }
    return rules;
}

std::string withoutLeadingZeros(const std::string& hex) {
    // "0403" becomes "403". An id of zeros only becomes "0", since cutting them all would leave
    // nothing to compare.
    const std::size_t first = hex.find_first_not_of('0');
    return first == std::string::npos ? "0" : hex.substr(first);
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whether a rule line that is no comment names the adapter: as udev's PRODUCT
// ("1a86/7523/...", hexadecimal without leading zeros) or by both attributes.
bool ruleNames(const std::string& rules, const UsbAdapter& adapter) {
    // Vendor 0403 with product 6001 gives "403/6001/". The closing slash ends the product id, so
    // that 752 does not match a rule for 7523. The attribute forms below keep their leading zeros.
    const std::string product = withoutLeadingZeros(lowerCase(adapter.vendorId)) + "/" +
                                withoutLeadingZeros(lowerCase(adapter.productId)) + "/";
    const std::string vendorAttribute = "{idvendor}==\"" + lowerCase(adapter.vendorId) + "\"";
    const std::string productAttribute = "{idproduct}==\"" + lowerCase(adapter.productId) + "\"";
    std::istringstream lines(rules);
    for (std::string line; std::getline(lines, line);) {
        // The whole line is lowered, keys included, which is why the search texts are in lower
        // case too.
        line = lowerCase(line);
        const std::size_t start = line.find_first_not_of(" \t");
        // Blank lines and comments are skipped, so a rule that has been commented out does not
        // count as a claim.
        if (start == std::string::npos || line[start] == '#') {
            continue;
        }
        // One match is enough. In the attribute form, vendor and product must stand on the same
        // line, so that two rules for different devices are not read as one.
        if (line.find("product}==\"" + product) != std::string::npos ||
            (line.find(vendorAttribute) != std::string::npos &&
             line.find(productAttribute) != std::string::npos)) {
            return true;
        }
    }
    return false;
}

// The brltty rule that names the adapter, if any.
std::string brlttyRuleFor(const SystemRoot& root, const UsbAdapter& adapter) {
    // The map is ordered by file name, so the first name with a match wins. A file that cannot be
    // read counts as empty, and an empty path returned means that no rule names the adapter.
    for (const auto& [name, path] : brlttyRules(root)) {
        if (ruleNames(root.read(path).value_or(""), adapter)) {
            return path;
        }
    }
    return {};
}

std::vector<CheckResult> adaptersChecks(const SystemRoot& root, const std::vector<UsbAdapter>& adapters) {
    std::vector<CheckResult> results;
    std::string bound;
    for (const UsbAdapter& adapter : adapters) {
        const std::string ids = adapter.vendorId + ":" + adapter.productId;
        // An adapter with a port only adds to the joined text, such as "1a86 1a86:7523
        // /dev/ttyUSB0" when its family is unknown. That text is used only if no adapter is left
        // without a port; each one that is gets a Problem of its own.
        if (!adapter.ttys.empty()) {
            for (const std::string& tty : adapter.ttys) {
                bound += (bound.empty() ? "" : ", ") + adapterMaker(adapter) + " " + ids + " /dev/" + tty;
            }
            continue;
        }
        TextMessage fix = TextMessage::of("DoctorFixUnbound");
        // The erased product id is tested before the brltty rules and wins if both apply. The
        // general advice stays when neither does.
        if (erasedFtdi(adapter)) {
            fix = TextMessage::of("DoctorFixErasedFtdi");
        } else if (!brlttyRuleFor(root, adapter).empty()) {
            fix = TextMessage::of("DoctorFixBrltty");
        }
        results.push_back(result(kAdaptersCheck, Verdict::Problem,
                                 TextMessage::of("DoctorAdapterUnbound", adapterMaker(adapter),
                                                 adapterWords(adapter), adapter.vendorId, adapter.productId),
                                 std::move(fix)));
    }
    // There is thus at least one result, even with no adapter plugged in.
    if (results.empty()) {
        results.push_back(result(kAdaptersCheck, Verdict::Ok,
                                 adapters.empty() ? TextMessage::of("DoctorNoAdapters")
                                                  : TextMessage::of("DoctorAdaptersBound", bound)));
    }
    return results;
}

CheckResult modemManagerCheck(const SystemRoot& root) {
    for (const std::string& pid : processIds(root)) {
        // The kernel cuts the names in comm to 15 characters; this one has 12 and can be compared
        // whole. The verdict is CannotTell, as a running service does not show that it uses the
        // port.
        if (processName(root, pid) == "ModemManager") {
            return result(kModemManagerCheck, Verdict::CannotTell, TextMessage::of("DoctorModemManagerRuns"),
                          TextMessage::of("DoctorFixModemManager"));
        }
    }
    return result(kModemManagerCheck, Verdict::Ok, TextMessage::of("DoctorModemManagerNot"));
}

CheckResult brlttyCheck(const SystemRoot& root, const std::vector<UsbAdapter>& adapters) {
    const std::map<std::string, std::string> rules = brlttyRules(root);
    if (rules.empty()) {
        return result(kBrlttyCheck, Verdict::Ok, TextMessage::of("DoctorNoBrltty"));
    }
    // Adapters that do have a port are looked at as well. The first one named by a rule ends the
    // search, so the result speaks of one adapter at most.
    for (const UsbAdapter& adapter : adapters) {
        if (const std::string rule = brlttyRuleFor(root, adapter); !rule.empty()) {
            return result(kBrlttyCheck, Verdict::Problem,
                          TextMessage::of("DoctorBrlttyClaims", rule, adapterMaker(adapter), adapter.vendorId,
                                          adapter.productId),
                          TextMessage::of("DoctorFixBrltty"));
        }
    }
    // The map was found not to be empty above, so begin() is valid; the first rule file by name
    // stands for all of them.
    return result(kBrlttyCheck, Verdict::Ok, TextMessage::of("DoctorBrlttyIdle", rules.begin()->second));
}

} // namespace

CheckResult deviceCheck(const DeviceFacts& facts) {
    const std::string& device = facts.device;
    // The other kinds return from within the switch; only a real device goes on to the questions
    // below.
    switch (facts.kind) {
    case DeviceFacts::Kind::Missing:
        return result(kDeviceCheck, Verdict::Problem, TextMessage::of("DoctorNoSuchDevice", device),
                      TextMessage::of("DoctorFixPlugIn"));
    case DeviceFacts::Kind::Unreachable:
        // The status call failed for a reason other than absence, so the answer is open: the
        // system's error text is given and no fix.
        return result(kDeviceCheck, Verdict::CannotTell,
                      TextMessage::of("DoctorDeviceUnreachable", device, std::strerror(facts.statError)));
    case DeviceFacts::Kind::NotADevice:
        return result(kDeviceCheck, Verdict::Problem,
                      TextMessage::of("DoctorNotADevice", device, describeFileKind(facts.mode)),
                      TextMessage::of("DoctorFixNameDevice"));
    case DeviceFacts::Kind::Device:
        break;
    }
    if (!facts.isTty()) {
        return result(kDeviceCheck, Verdict::Problem, TextMessage::of("DoctorNotATty", device),
                      TextMessage::of("DoctorFixNameDevice"));
    }
    CheckResult check{kDeviceCheck, Verdict::Ok, {}, {}};
    if (facts.usb) {
        const UsbAdapter& usb = *facts.usb;
        check.findings.push_back(TextMessage::of("DoctorUsbAdapter", device, adapterMaker(usb),
                                                 adapterWords(usb), usb.vendorId, usb.productId,
                                                 usb.driver.empty() ? std::string("-") : usb.driver));
        // This adds a finding but leaves the verdict at Ok, because the adapter does have a
        // working tty entry here.
        if (erasedFtdi(usb)) {
            check.findings.push_back(TextMessage::of("DoctorErasedProductId"));
        }
    } else if (facts.isPseudoTerminal()) {
        check.findings.push_back(TextMessage::of("DoctorPseudoTerminal", device));
    } else {
        check.findings.push_back(TextMessage::of("DoctorBuiltInPort", device, facts.ttyDriver));
    }
    // The stable name is worth a line only when the user has not already given the port by it.
    if (!facts.stableName.empty() && facts.stableName != device) {
        check.findings.push_back(TextMessage::of("DoctorStableName", facts.stableName));
    }
    return check;
}

CheckResult accessCheck(const SystemRoot& root, const DeviceFacts& facts) {
    // Ids without an entry in the accounts are shown as numbers. The ownership finding comes first
    // whatever the verdict turns out to be.
    const std::optional<UserEntry> owner = userById(root, facts.owner);
    const std::optional<GroupEntry> group = groupById(root, facts.group);
    const std::string groupName = group ? group->name : std::to_string(facts.group);
    CheckResult check{kAccessCheck, Verdict::Ok, {}, {}};
    check.findings.push_back(TextMessage::of("DoctorOwnership",
                                             owner ? owner->name : std::to_string(facts.owner), groupName,
                                             permissionText(facts.mode)));
    const std::optional<ProcessIdentity> identity = processIdentity(root);
    if (!identity) {
        check.verdict = Verdict::CannotTell;
        check.findings.push_back(TextMessage::of("DoctorNoIdentity"));
        return check;
    }
    if (mayOpen(*identity, facts)) {
        check.findings.push_back(TextMessage::of("DoctorMayOpen"));
        return check;
    }
    check.verdict = Verdict::Problem;
    const std::optional<UserEntry> user = userById(root, identity->user);
    // Moves the group's bits to the bottom and wants both read and write: 0660 gives 6 and passes,
    // 0640 gives 4 and does not.
    const bool groupGivesAccess = (facts.mode >> 3 & 6) == 6;
    // Asks the account files, whereas mayOpen asked what the running process holds. A user belongs
    // to a group either as the primary group or by being in its member list, so both are tried.
    const bool listed = user && group &&
                        (user->group == group->id || std::find(group->members.begin(), group->members.end(),
                                                               user->name) != group->members.end());
    // Listed but still refused: with mode 0660, a user added to the group after logging in has a
    // process without it, and a new login is the cure.
    if (listed && groupGivesAccess) {
        check.findings.push_back(TextMessage::of("DoctorGroupNotYet", user->name, groupName));
        check.fix = TextMessage::of("DoctorFixLogInAgain", groupName);
    } else if (group && groupGivesAccess) {
        check.findings.push_back(TextMessage::of("DoctorNotInGroup", groupName));
        check.fix =
            TextMessage::of("DoctorFixJoinGroup", groupName, user ? user->name : std::string("$USER"));
    } else {
        check.findings.push_back(TextMessage::of("DoctorMayNotOpen"));
        check.fix = TextMessage::of("DoctorFixDeviceMode");
    }
    return check;
}

CheckResult holdersCheck(const SystemRoot& root, const DeviceFacts& facts, bool& held) {
    // This program's own descriptors must not count as another holder. If the link cannot be read,
    // the text is empty and equals no process id.
    const std::string self = root.linkTarget("/proc/self").value_or("");
    std::string holders, pids, farEnds;
    int hidden = 0;
    for (const std::string& pid : processIds(root)) {
        if (pid == self) {
            continue;
        }
        const fs::path fds = root.at("/proc/" + pid + "/fd");
        std::error_code error;
        fs::directory_iterator descriptors(fds, error);
        if (error) {
            // Only a refusal counts as hidden; a process that has ended since the listing simply
            // drops out.
            hidden += error == std::errc::permission_denied ? 1 : 0;
            continue;
        }
        // The links are read, never followed: following one may wait on a file system that hangs.
        bool holds = false, farEnd = false;
        for (const fs::directory_entry& fd : descriptors) {
            const std::string target = fs::read_symlink(fd.path(), error).string();
            // The descriptor was closed in the meantime; the others of the process still count.
            if (error) {
                continue;
            }
            // The links show resolved paths, so they are compared with the real path and not with
            // the name the user gave, which may itself be a link.
            holds = holds || target == facts.realPath;
            // The link of every pseudo-terminal master ends in "/ptmx", so the path cannot tell
            // them apart and fdinfo has to say whether it belongs to this slave.
            farEnd = farEnd || (facts.isPseudoTerminal() && target.ends_with("/ptmx") &&
                                holdsMaster(root, pid, fd.path().filename().string(), facts.number));
        }
        // The far end is tested first: a process that has both master and slave open is the
        // partner on the line and does not make the port count as held.
        if (farEnd) {
            farEnds += (farEnds.empty() ? "" : ", ") + processName(root, pid) + " (" + pid + ")";
        } else if (holds) {
            holders += (holders.empty() ? "" : ", ") + processName(root, pid) + " (" + pid + ")";
            pids += (pids.empty() ? "" : " ") + pid;
        }
    }
    // Set on every call, so the caller's old value does not matter. Hidden processes and far ends
    // do not set it; they only add findings to the Ok result below.
    held = !holders.empty();
    if (held) {
        return result(kHoldersCheck, Verdict::Problem, TextMessage::of("DoctorHeldBy", holders),
                      TextMessage::of("DoctorFixCloseHolders", pids));
    }
    CheckResult check = result(kHoldersCheck, Verdict::Ok, TextMessage::of("DoctorNotHeld"));
    if (!farEnds.empty()) {
        check.findings.push_back(TextMessage::of("DoctorFarEnd", farEnds));
    }
    if (hidden > 0) {
        check.findings.push_back(TextMessage::of("DoctorProcessesHidden", std::to_string(hidden)));
    }
    return check;
}

std::vector<CheckResult> systemChecks(const SystemRoot& root) {
    // Read once, so that both checks that use the list judge the same set of adapters.
    const std::vector<UsbAdapter> adapters = usbSerialAdapters(root);
    std::vector<CheckResult> checks = adaptersChecks(root, adapters);
    checks.push_back(modemManagerCheck(root));
    checks.push_back(brlttyCheck(root, adapters));
    return checks;
}

} // namespace lowband
