// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/BashCompletion.h"

#include "cli/CliOption.h"

#include <vector>

namespace lowband {

namespace {

// What completes a value or an operand called `name`: a shell command that
// fills COMPREPLY from "$cur", or "" for nothing to offer.
std::string valueCompletion(std::string_view name, std::string_view option) {
    // Runs the program by the name it was typed with, so the list comes from the same lowband-cli.
    // awk keeps the first column of each line, and error messages stay off the prompt.
    if (name == kPortOption.valueName) {
        return "_lowband_cli_words \"$(\"${COMP_WORDS[0]}\" ports 2>/dev/null | awk '{print $1}')\"";
    }
    // Must come before the search for a dot below: in "M1..M6" rfind would find the second dot and
    // offer files ending in ".M6".
    if (name == "M1..M6") {
        return "_lowband_cli_words \"M1 M2 M3 M4 M5 M6\"";
    }
    if (name == "YES|NO") {
        return "_lowband_cli_words \"YES NO\"";
    }
    // FILE is a channel data file everywhere but in --trace, a log.
    if (name == "FILE" && option != kTraceOption.longName) {
        // Operands are asked for with an empty option name, so an operand FILE takes this branch
        // too. FILE of --trace falls through to the plain file list.
        return "_lowband_cli_files dat";
    }
    // For "OUT.pdf" the dot is at 3, so substr(4) gives "pdf" and the result is
    // "_lowband_cli_files pdf".
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
        return "_lowband_cli_files " + std::string(name.substr(dot + 1));
    }
    if (name == "FILE" || name == "RAW" || name == "IN") {
        return "_lowband_cli_files";
    }
    // commandCase writes the shell's no-op ":" in place of this empty text.
    return "";
}

// Splits at single spaces; the views point into `text`, which must outlive them. For "IN RAW" the
// first word ends at 2 and the next starts at 3; there find gives npos, min makes it 6, and start
// = 7 ends the loop.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        found.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return found;
}

// "--output" and "-o", as given on a command line.
std::vector<std::string> optionCalls(const CliOption& option) {
    std::vector<std::string> calls;
    // An option may lack either name; skipping the empty one keeps a bare "--" or "-" out of the
    // case patterns and the word list.
    if (!option.longName.empty()) {
        calls.push_back("--" + std::string(option.longName));
    }
    if (!option.shortName.empty()) {
        calls.push_back("-" + std::string(option.shortName));
    }
    return calls;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        // The separator goes in front of a part once there is text before it, so none trails at
        // the end.
        text += (text.empty() ? "" : std::string(separator)) + part;
    }
    return text;
}

// Builds one command's branch of the script's `case $command in`. The order inside it matters:
// first the value of the option just before the word, then option names when the word starts with
// "-", then the operand by its index.
std::string commandCase(const CliCommand& command) {
    std::vector<std::string> optionWords;
    std::string valueCases;
    std::vector<CliOption> options(command.options.begin(), command.options.end());
    // The help option is in no command's own table, so it is added to a copy for the completion to
    // offer it.
    options.push_back(kHelpOption);
    for (const CliOption& option : options) {
        const std::vector<std::string> calls = optionCalls(option);
        optionWords.insert(optionWords.end(), calls.begin(), calls.end());
        // A switch gets no case, so the word after it is completed as an option or an operand.
        if (!option.valueName.empty()) {
            const std::string completion = valueCompletion(option.valueName, option.longName);
            // Gives lines such as "--output|-o) ...; return ;;". The ":" is needed because bash
            // takes a bare ";" after the pattern as a syntax error, and the return keeps options
            // and operands from being offered for a value.
            valueCases += "        " + joined(calls, "|") + ") " + (completion.empty() ? ":" : completion) +
                          "; return ;;\n";
        }
    }
    std::string operandCases;
    const std::vector<std::string_view> operands = words(command.operands);
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const std::string completion = valueCompletion(operands[i], "");
        // The index counts from 0, like `operand` in the script. A word past the last operand
        // matches no case and gets nothing offered.
        operandCases +=
            "        " + std::to_string(i) + ") " + (completion.empty() ? ":" : completion) + " ;;\n";
    }
    std::string text = "    " + std::string(command.name) + ")\n";
    text += "        case $option in\n" + valueCases + "        esac\n";
    text +=
        "        [[ $cur == -* ]] && { _lowband_cli_words \"" + joined(optionWords, " ") + "\"; return; }\n";
    if (!operandCases.empty()) {
        text += "        case $operand in\n" + operandCases + "        esac\n";
    }
    return text + "        ;;\n";
}

// A case line of each option that takes a value, by command.
std::string takesValueCases(std::span<const CliCommand* const> commands) {
    std::string cases;
    for (const CliCommand* command : commands) {
        for (const CliOption& option : command->options) {
            // For a switch the list is empty and the inner loop does nothing. The pattern is
            // quoted in the script, so command and option are compared as literal text, with one
            // space between them as in "$1 $2".
            for (const std::string& call :
                 option.valueName.empty() ? std::vector<std::string>{} : optionCalls(option)) {
                cases += "    \"" + std::string(command->name) + " " + call + "\") return 0 ;;\n";
            }
        }
    }
    return cases;
}

} // namespace

std::string bashCompletion(std::span<const CliCommand* const> commands) {
    std::string names;
    std::string cases;
    for (const CliCommand* command : commands) {
        // Each name is followed by a space, so "help --help --version" can be appended directly;
        // the word list after `help` cuts off the last space.
        names += std::string(command->name) + " ";
        cases += commandCase(*command);
    }
    // The helpers use `cur` although it is local to _lowband_cli: bash lets a called function see
    // its caller's locals. _lowband_cli_takes_value may be defined after its caller, since bash
    // looks a function up when it is called. The operand loop starts at word 2, behind the program
    // and the command.
    return "# bash completion of lowband-cli, made from its command table.\n"
           "\n"
           "_lowband_cli_words() {\n"
           "    mapfile -t COMPREPLY < <(compgen -W \"$1\" -- \"$cur\")\n"
           "}\n"
           "\n"
           "# Folders, and the files whose names end in .$1 (any file without $1).\n"
           "_lowband_cli_files() {\n"
           "    compopt -o filenames 2>/dev/null\n"
           "    if [[ -n $1 ]]; then\n"
           "        mapfile -t COMPREPLY < <(compgen -d -- \"$cur\"; compgen -f -X \"!*.$1\" -- \"$cur\")\n"
           "    else\n"
           "        mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
           "    fi\n"
           "}\n"
           "\n"
           "_lowband_cli() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} option=${COMP_WORDS[COMP_CWORD - 1]}\n"
           "    COMPREPLY=()\n"
           "    # --opt=value: bash splits at the \"=\".\n"
           "    if [[ $cur == = ]]; then\n"
           "        cur=\n"
           "    elif [[ $option == = ]]; then\n"
           "        option=${COMP_WORDS[COMP_CWORD - 2]}\n"
           "    fi\n"
           "    if ((COMP_CWORD == 1)); then\n"
           "        _lowband_cli_words \"" +
           names +
           "help --help --version\"\n"
           "        return\n"
           "    fi\n"
           "    local command=${COMP_WORDS[1]}\n"
           "    if [[ $command == help ]]; then\n"
           "        ((COMP_CWORD == 2)) && _lowband_cli_words \"" +
           names.substr(0, names.size() - 1) +
           "\"\n"
           "        return\n"
           "    fi\n"
           "    # Which operand the word is: the words before it that are no option\n"
           "    # and no option's value (a value follows an option that takes one).\n"
           "    local operand=0 i word takes=\"\" ended=\"\"\n"
           "    for ((i = 2; i < COMP_CWORD; i++)); do\n"
           "        word=${COMP_WORDS[i]}\n"
           "        if [[ -n $takes ]]; then\n"
           "            takes=\"\"\n"
           "        elif [[ -z $ended && $word == -- ]]; then\n"
           "            ended=1\n"
           "        elif [[ -z $ended && $word == -?* ]]; then\n"
           "            [[ ${COMP_WORDS[i + 1]} != = ]] && _lowband_cli_takes_value \"$command\" \"$word\" "
           "&& "
           "takes=1\n"
           "        elif [[ $word != = ]]; then\n"
           "            ((operand++))\n"
           "        fi\n"
           "    done\n"
           "    case $command in\n" +
           cases +
           "    esac\n"
           "}\n"
           "\n"
           "# True when `$2` is an option of command `$1` that takes a value.\n"
           "_lowband_cli_takes_value() {\n"
           "    case \"$1 $2\" in\n" +
           takesValueCases(commands) +
           "    esac\n"
           "    return 1\n"
           "}\n"
           "\n"
           "complete -F _lowband_cli lowband-cli\n";
}

} // namespace lowband
