#include "cli/CliFiles.h"

#include "files/ChannelDataFile.h"

namespace lowband {

bool isStandardStream(std::string_view name) {
    return name == kStandardStreamName;
}

bool isFileArgument(std::string_view argument) {
    return isStandardStream(argument) || !argument.starts_with('-');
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

} // namespace lowband
