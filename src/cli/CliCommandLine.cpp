// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommandLine.h"

#include "cli/CliOption.h"
#include "settings/UnknownOption.h"

#include <algorithm>
#include <ostream>

namespace lowband {

namespace {

constexpr std::string_view kExitStatuses =
    "Exit status: 0 success, 1 the work failed (a file, the device or the radio), 2 wrong command line.";
constexpr std::size_t kOptionColumn = 24;

std::vector<CliOption> allOptions(const CliCommand& command) {
    std::vector<CliOption> options(command.options.begin(), command.options.end());
    options.push_back(kHelpOption);
    return options;
}

// `text` from `column` on, in lines of at most kHelpWidth columns; the lines
// after the first start after `indent` spaces.
std::string wrapped(std::string_view text, std::size_t indent, std::size_t column) {
    std::string lines;
    bool lineStart = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        if (!lineStart && column + 1 + word.size() > kHelpWidth) {
            lines += "\n" + std::string(indent, ' ');
            column = indent;
        } else if (!lineStart) {
            lines += ' ';
            ++column;
        }
        lines += word;
        column += word.size();
        lineStart = false;
        start = end + 1;
    }
    return lines + "\n";
}

// `text` padded with spaces to `width` columns, or followed by a new line
// and `width` spaces when it is too long for that.
std::string paddedTo(std::string text, std::size_t width) {
    return text.size() + 2 > width ? text + "\n" + std::string(width, ' ')
                                   : text + std::string(width - text.size(), ' ');
}

// How a usage line names an option: by its short name when it has one.
std::string optionCall(const CliOption& option) {
    std::string call =
        option.shortName.empty() ? "--" + std::string(option.longName) : "-" + std::string(option.shortName);
    if (!option.valueName.empty()) {
        call += " " + std::string(option.valueName);
    }
    return call;
}

std::string usageLine(const CliCommand& command) {
    std::string usage = "lowband-cli " + std::string(command.name);
    if (!command.operands.empty()) {
        usage += " " + std::string(command.operands);
    }
    bool optional = false;
    for (const CliOption& option : command.options) {
        if (option.required) {
            usage += " " + optionCall(option);
        } else {
            optional = true;
        }
    }
    return optional ? usage + " [OPTION]..." : usage;
}

// Operands in brackets ("ACTION [SESSION]") may be left out.
std::size_t operandCount(const CliCommand& command) {
    return command.operands.empty()
               ? 0
               : static_cast<std::size_t>(std::count(command.operands.begin(), command.operands.end(), ' ')) +
                     1;
}

std::size_t requiredOperandCount(const CliCommand& command) {
    return operandCount(command) -
           static_cast<std::size_t>(std::count(command.operands.begin(), command.operands.end(), '['));
}

// The options and operands of a command line as it was given, before the
// command's own rules (required options and operands, values) apply. Options
// and operands may come in any order; "--" ends the options, a lone "-" is an
// operand. An option with a value takes it after "=" ("--port=COM1"), else the
// next argument, whatever that is. "-qv" is -q -v, and the letters after one
// that takes a value are that value ("-oFILE", "-o=FILE").
class ArgumentScan {
public:
    ArgumentScan(const std::vector<CliOption>& options, std::span<const std::string> args)
        : options_(options), args_(args) {
        while (next_ < args_.size()) {
            const std::string_view arg = args_[next_++];
            if (arg == "--") {
                const std::span<const std::string> rest = args_.subspan(next_);
                operands.insert(operands.end(), rest.begin(), rest.end());
                return;
            }
            if (arg.starts_with("--")) {
                longOption(arg);
            } else if (arg.starts_with('-') && arg.size() > 1) {
                shortOptions(arg);
            } else {
                operands.emplace_back(arg);
            }
        }
    }

    std::vector<CliCommandLine::GivenOption> given; // in the order of the command line
    std::vector<std::string> operands;
    // The first option that the command does not have, as given ("--colour",
    // "-x" of "-qxy"): the fault told before any other.
    std::optional<std::string> unknownOption;
    // The last value that is missing or that was given to a switch, as a sentence.
    std::string valueFault;

private:
    // The option that `name` calls, by its long name or its short one:
    // "--q" is -q.
    const CliOption* find(std::string_view name) const {
        const auto found = std::find_if(options_.begin(), options_.end(), [&](const CliOption& option) {
            return !name.empty() && (option.longName == name || option.shortName == name);
        });
        return found == options_.end() ? nullptr : &*found;
    }

    void unknown(std::string_view option) {
        if (!unknownOption) {
            unknownOption = std::string(option);
        }
    }

    void longOption(std::string_view arg) {
        const std::size_t equals = arg.find('=');
        const std::string_view called = equals == std::string_view::npos ? arg : arg.substr(0, equals);
        const CliOption* option = find(called.substr(2));
        if (option == nullptr) {
            unknown(called);
        } else if (!option->valueName.empty()) {
            giveValue(*option, called == arg ? std::nullopt : std::optional(arg.substr(equals + 1)), arg);
        } else {
            given.push_back({std::string(option->name()), ""});
            if (called != arg) {
                valueFault = "Unexpected value after '" + std::string(called) + "'.";
            }
        }
    }

    void shortOptions(std::string_view arg) {
        std::size_t at = 1;
        while (at < arg.size()) {
            const std::string_view letter = arg.substr(at, utf8CharacterLength(arg.substr(at)));
            at += letter.size();
            const CliOption* option = find(letter);
            if (option == nullptr) {
                unknown("-" + std::string(letter));
                continue;
            }
            const std::string_view rest = arg.substr(at);
            if (!option->valueName.empty()) {
                giveValue(*option,
                          rest.empty() ? std::nullopt
                                       : std::optional(rest.substr(rest.starts_with('=') ? 1 : 0)),
                          arg);
                return;
            }
            given.push_back({std::string(option->name()), ""});
            if (rest.starts_with('=')) {
                valueFault = "Unexpected value after '" + std::string(arg.substr(0, at)) + "'.";
                return;
            }
        }
    }

    // `option`, given in `arg`, with `joined` as its value, else the next argument.
    void giveValue(const CliOption& option, std::optional<std::string_view> joined, std::string_view arg) {
        if (joined) {
            given.push_back({std::string(option.name()), std::string(*joined)});
        } else if (next_ < args_.size()) {
            given.push_back({std::string(option.name()), args_[next_++]});
        } else {
            valueFault = "Missing value after '" + std::string(arg) + "'.";
        }
    }

    // The bytes of the UTF-8 character that `text` starts with, so that an
    // unknown letter is told whole.
    static std::size_t utf8CharacterLength(std::string_view text) {
        const auto lead = static_cast<unsigned char>(text.front());
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        return std::min(length, text.size());
    }

    const std::vector<CliOption>& options_;
    std::span<const std::string> args_;
    std::size_t next_ = 0; // the argument to read next
};

} // namespace

std::optional<CliCommandLine> CliCommandLine::parse(const CliCommand& command,
                                                    std::span<const std::string> args, std::ostream& err) {
    const std::vector<CliOption> options = allOptions(command);
    ArgumentScan scan(options, args);
    if (scan.unknownOption) {
        cliUsageError(command, unknownOptionText(*scan.unknownOption) + ".", err);
        return std::nullopt;
    }
    if (!scan.valueFault.empty()) {
        cliUsageError(command, scan.valueFault, err);
        return std::nullopt;
    }
    CliCommandLine line;
    line.given_ = std::move(scan.given);
    line.operands_ = std::move(scan.operands);
    if (line.isSet(kHelpOption.longName)) {
        return line;
    }
    for (const CliOption& option : options) {
        if (option.required && !line.isSet(option.name())) {
            cliUsageError(command, optionCall(option) + " is missing.", err);
            return std::nullopt;
        }
    }
    const std::size_t expected = operandCount(command);
    if (line.operands_.size() > expected) {
        cliUsageError(command, "Unexpected \"" + line.operands_[expected] + "\".", err);
        return std::nullopt;
    }
    if (line.operands_.size() < requiredOperandCount(command)) {
        cliUsageError(command, std::string(command.operands) + " is missing.", err);
        return std::nullopt;
    }
    for (const GivenOption& given : line.given_) {
        const CliOption& option = *std::find_if(options.begin(), options.end(),
                                                [&](const CliOption& o) { return o.name() == given.name; });
        const std::string wants = option.check ? option.check(option.longName, given.value) : std::string();
        if (!wants.empty()) {
            cliUsageError(command,
                          "--" + std::string(option.longName) + " wants " + wants + ", not \"" + given.value +
                              "\".",
                          err);
            return std::nullopt;
        }
    }
    return line;
}

bool CliCommandLine::isSet(std::string_view option) const {
    return std::any_of(given_.begin(), given_.end(), [&](const GivenOption& g) { return g.name == option; });
}

std::optional<std::string> CliCommandLine::value(std::string_view option) const {
    const auto last =
        std::find_if(given_.rbegin(), given_.rend(), [&](const GivenOption& g) { return g.name == option; });
    return last == given_.rend() ? std::nullopt : std::optional<std::string>(last->value);
}

int cliUsageError(const CliCommand& command, std::string_view why, std::ostream& err) {
    err << "lowband-cli " << command.name << ": " << why << " See lowband-cli help " << command.name << "."
        << std::endl;
    return kExitUsage;
}

std::string cliCommandHelp(const CliCommand& command) {
    std::string help = wrapped("Usage: " + usageLine(command), 7, 0);
    help += wrapped(command.summary, 0, 0) + "\nOptions:\n";
    for (const CliOption& option : allOptions(command)) {
        std::string call = "  ";
        if (!option.shortName.empty()) {
            call += "-" + std::string(option.shortName) + (option.longName.empty() ? "" : ", ");
        }
        if (!option.longName.empty()) {
            call += "--" + std::string(option.longName);
        }
        if (!option.valueName.empty()) {
            call += " " + std::string(option.valueName);
        }
        help += paddedTo(call, kOptionColumn) + wrapped(option.description, kOptionColumn, kOptionColumn);
    }
    if (!command.details.empty()) {
        help += "\n" + wrapped(command.details, 0, 0);
    }
    return help + "\n" + wrapped(kExitStatuses, 0, 0);
}

std::string cliOverviewHelp(std::span<const CliCommand* const> commands) {
    std::string help = "Usage: lowband-cli COMMAND [OPTION]... [ARGUMENT]...\n"
                       "       lowband-cli help COMMAND    the options of COMMAND\n"
                       "       lowband-cli --version\n\n"
                       "Commands:\n";
    constexpr std::size_t kSummaryColumn = 15;
    for (const CliCommand* command : commands) {
        help += paddedTo("  " + std::string(command->name), kSummaryColumn) +
                wrapped(command->summary, kSummaryColumn, kSummaryColumn);
    }
    return help + "\n" + wrapped(kExitStatuses, 0, 0);
}

} // namespace lowband
