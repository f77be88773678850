# SPDX-License-Identifier: GPL-3.0-or-later
# Writes OUTPUT, a C++ source holding the bytes of each language file in FILES
# (named after the file without ".ini"), for shippedLanguageFiles().
# Run as: cmake -DOUTPUT=... -DFILES="a.ini;b.ini" -P CompileLanguageFiles.cmake
# Every byte as "\xNN", 32 to a line: no escape can run into the next character.
set(line_of_bytes "")
foreach(i RANGE 1 32)
  string(APPEND line_of_bytes "\\\\x[0-9a-f][0-9a-f]")
endforeach()
set(entries "")
set(arrays "")
set(index 0)
foreach(file IN LISTS FILES)
  get_filename_component(name ${file} NAME_WE)
  file(READ ${file} bytes HEX)
  string(LENGTH "${bytes}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${bytes}")
  string(REGEX REPLACE "(${line_of_bytes})" "\\1\"\n    \"" escaped "${escaped}")
  string(APPEND arrays "constexpr char kFile${index}[] =\n    \"${escaped}\";\n")
  string(APPEND entries "    {\"${name}\", std::string_view(kFile${index}, ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}
"// Generated at build time from the shipped language files; edit those instead.
#include \"settings/ShippedLanguageFiles.h\"

#include <array>

namespace lowband {
namespace {

${arrays}
constexpr std::array kFiles = std::to_array<ShippedLanguageFile>({
${entries}});

} // namespace

std::span<const ShippedLanguageFile> shippedLanguageFiles() {
    return kFiles;
}

} // namespace lowband
")
