// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommandLine.h"

#include "cli/CliOption.h"
#include "settings/UnknownOption.h"

#include <QCommandLineParser>

#include <algorithm>
#include <ostream>

namespace lowband {

namespace {

constexpr std::string_view kExitStatuses =
    "Exit status: 0 success, 1 the work failed (a file, the device or the radio), 2 wrong command line.";
constexpr std::size_t kOptionColumn = 24;

QString qString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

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

} // namespace

std::optional<CliCommandLine> CliCommandLine::parse(const CliCommand& command,
                                                    std::span<const std::string> args, std::ostream& err) {
    const std::vector<CliOption> options = allOptions(command);
    QCommandLineParser parser;
    for (const CliOption& option : options) {
        QStringList names;
        for (const std::string_view name : {option.shortName, option.longName}) {
            if (!name.empty()) {
                names << qString(name);
            }
        }
        parser.addOption(QCommandLineOption(names, qString(option.description), qString(option.valueName)));
    }
    QStringList list{qString(command.name)};
    for (const std::string& arg : args) {
        list << QString::fromStdString(arg);
    }
    if (!parser.parse(list)) {
        // Qt names each letter of "-xo"; the first one is enough.
        const QStringList unknown = parser.unknownOptionNames();
        cliUsageError(command,
                      unknown.isEmpty() ? parser.errorText().toStdString()
                                        : unknownOptionText(unknown.first().toStdString()) + ".",
                      err);
        return std::nullopt;
    }

    CliCommandLine line;
    // Qt keeps the values of each option apart; the order of the command line
    // comes from the names as they were found.
    std::vector<std::pair<std::string, qsizetype>> taken;
    for (const QString& found : parser.optionNames()) {
        const auto option = std::find_if(options.begin(), options.end(), [&](const CliOption& candidate) {
            return qString(candidate.longName) == found || qString(candidate.shortName) == found;
        });
        const std::string name(option->name());
        std::string value;
        if (!option->valueName.empty()) {
            const auto counted =
                std::find_if(taken.begin(), taken.end(), [&](auto& t) { return t.first == name; });
            qsizetype& index = counted != taken.end() ? counted->second : taken.emplace_back(name, 0).second;
            value = parser.values(qString(name)).at(index++).toStdString();
        }
        line.given_.push_back({name, value});
    }
    for (const QString& operand : parser.positionalArguments()) {
        line.operands_.push_back(operand.toStdString());
    }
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
