// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliFiles.h"

#include "files/ChannelDataFile.h"
#include "files/ChannelListText.h"

namespace lowband {

bool isStandardStream(std::string_view name) {
    return name == kStandardStreamName;
}

SafeFileReader openInput(const std::string& name) {
    return isStandardStream(name) ? SafeFileReader::standardInput() : SafeFileReader(name);
}

SafeFileWriter openOutput(const std::string& name) {
    return isStandardStream(name) ? SafeFileWriter::standardOutput() : SafeFileWriter(name);
}

RadioImage loadChannelFile(const std::string& name) {
    if (isStandardStream(name)) {
        SafeFileReader input = SafeFileReader::standardInput();
        return ChannelDataFile::load(input);
    }
    return ChannelDataFile::load(name);
}

RadioImage loadRawDump(const std::string& name) {
    if (isStandardStream(name)) {
        SafeFileReader input = SafeFileReader::standardInput();
        return ChannelDataFile::loadRaw(input);
    }
    return ChannelDataFile::loadRaw(name);
}

void saveChannelFile(const std::string& name, const RadioImage& image) {
    if (isStandardStream(name)) {
        SafeFileWriter output = SafeFileWriter::standardOutput();
        ChannelDataFile::save(output, image);
        return;
    }
    ChannelDataFile::save(name, image);
}

void saveRawDump(const std::string& name, const RadioImage& image) {
    if (isStandardStream(name)) {
        SafeFileWriter output = SafeFileWriter::standardOutput();
        ChannelDataFile::saveRaw(output, image);
        return;
    }
    ChannelDataFile::saveRaw(name, image);
}

std::string readChannelListInput(const std::string& name) {
    if (isStandardStream(name)) {
        SafeFileReader input = SafeFileReader::standardInput();
        return readChannelListText(input);
    }
    return readChannelListText(name);
}

void saveText(const std::string& name, std::string_view text) {
    try {
        SafeFileWriter output = openOutput(name);
        output.write(text);
        output.commit();
    } catch (const FileError& error) {
        throw DataFileError::from(error);
    }
}

} // namespace lowband
