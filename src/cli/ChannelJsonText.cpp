// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ChannelJsonText.h"

#include "radio/Bands.h"
#include "radio/FunctionSettingLists.h"
#include "radio/ValueEncodings.h"
#include "settings/LanguageTexts.h"
#include "settings/PrintableText.h"
#include "testmode/AlignmentExchanges.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lowband {
namespace {

constexpr int kAlignmentCount = 16;

QJsonValue text(const std::optional<std::string>& text) {
    return text ? QJsonValue(QString::fromStdString(*text)) : QJsonValue(QJsonValue::Null);
}

QJsonValue flag(const std::optional<bool>& flag) {
    return flag ? QJsonValue(*flag) : QJsonValue(QJsonValue::Null);
}

const char* toneType(ToneCell::Kind kind) {
    switch (kind) {
    case ToneCell::Kind::Ctcss:
        return "ctcss";
    case ToneCell::Kind::Dcs:
        return "dcs";
    case ToneCell::Kind::Off:
        break;
    }
    return "off";
}

bool isDecimalText(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

// A CTCSS tone is a number (67.0); one shown with hexadecimal digits stays the text the table shows.
QJsonValue tone(const std::optional<ToneCell>& tone) {
    if (!tone) {
        return QJsonValue::Null;
    }
    QJsonValue value = QJsonValue::Null;
    if (tone->kind == ToneCell::Kind::Ctcss && isDecimalText(tone->value)) {
        value = std::stod(tone->value);
    } else if (tone->kind != ToneCell::Kind::Off) {
        value = QString::fromStdString(tone->value);
    }
    return QJsonObject{{"type", toneType(tone->kind)}, {"value", value}, {"inverted", tone->inverted}};
}

QJsonObject band(std::uint8_t code) {
    const std::optional<int> index = bandIndexFromCode(code);
    const BandItem* band = index && *index < kBandCount ? &bandAt(*index) : nullptr;
    const auto text = [&](std::string_view value) {
        return band ? QJsonValue(QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())))
                    : QJsonValue(QJsonValue::Null);
    };
    return {{"code", QString::fromStdString(byteToHex(code))},
            {"index", band ? QJsonValue(*index) : QJsonValue(QJsonValue::Null)},
            {"name", text(band ? band->name : "")},
            {"text", text(band ? band->itemText : "")}};
}

// Reads members into the plain document, noting each one of the wrong kind.
class JsonReader {
public:
    ChannelJsonRead read(const std::string& text) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
        if (error.error != QJsonParseError::NoError) {
            problem("not JSON: " + error.errorString().toStdString() + " at character " +
                    std::to_string(error.offset));
            return result_;
        }
        if (!document.isObject()) {
            problem("not a channel document: the top level is no object");
            return result_;
        }
        const QJsonObject root = document.object();
        if (root.value("format").toString().toStdString() != kChannelJsonFormat) {
            problem("\"format\" is not \"" + std::string(kChannelJsonFormat) + "\"");
            return result_;
        }
        readBand(root.value("band"));
        readChannels(root.value("channels"));
        readSettings(root.value("settings"));
        readTestFrequencies(root.value("testFrequencies"));
        readAlignment(root.value("alignment"));
        return result_;
    }

private:
    // Member names and values come from the file: no terminal control from them.
    void problem(const std::string& text) { result_.problems.push_back(escapeControlBytes(text)); }

    std::optional<int> wholeNumber(const QJsonValue& value, const std::string& what, int low, int high) {
        const double number = value.toDouble(-1);
        if (!value.isDouble() || number != std::floor(number) || number < low || number > high) {
            problem(what + " wants a whole number from " + std::to_string(low) + " to " +
                    std::to_string(high));
            return std::nullopt;
        }
        return static_cast<int>(number);
    }

    // A text of up to three hexadecimal digits ("F6", "3F0") from low to high.
    std::optional<int> hexNumber(const QJsonValue& value, const std::string& what, int low, int high) {
        const std::string text = value.toString().toUpper().toStdString();
        const bool hex = value.isString() && !text.empty() && text.size() <= 3 &&
                         text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
        const int number = hex ? static_cast<int>(hexTextToInt(text)) : -1;
        if (number < low || number > high) {
            char range[64];
            std::snprintf(range, sizeof range, " wants hexadecimal digits from %02X to %02X", low, high);
            problem(what + range);
            return std::nullopt;
        }
        return number;
    }

    std::optional<std::string> text(const QJsonValue& value, const std::string& what) {
        if (!value.isString() && !value.isNull() && !value.isUndefined()) {
            problem(what + " wants a text or null");
        }
        return value.isString() ? std::optional<std::string>(value.toString().toStdString()) : std::nullopt;
    }

    std::optional<bool> flag(const QJsonValue& value, const std::string& what) {
        if (!value.isBool() && !value.isNull() && !value.isUndefined()) {
            problem(what + " wants true, false or null");
        }
        return value.isBool() ? std::optional<bool>(value.toBool()) : std::nullopt;
    }

    std::optional<ToneCell> tone(const QJsonValue& value, const std::string& what) {
        if (value.isNull() || value.isUndefined()) {
            return std::nullopt;
        }
        const QJsonObject object = value.toObject();
        const QString type = object.value("type").toString();
        const QJsonValue toneValue = object.value("value");
        ToneCell tone;
        tone.inverted = object.value("inverted").toBool(false);
        if (type == "off") {
            return tone;
        }
        if (type == "ctcss" && toneValue.isDouble()) {
            char formatted[32];
            std::snprintf(formatted, sizeof formatted, "%.1f", toneValue.toDouble());
            return ToneCell{ToneCell::Kind::Ctcss, formatted, false};
        }
        if ((type == "ctcss" || type == "dcs") && toneValue.isString()) {
            tone.kind = type == "ctcss" ? ToneCell::Kind::Ctcss : ToneCell::Kind::Dcs;
            tone.value = toneValue.toString().toStdString();
            return tone;
        }
        problem(what + " wants null or {\"type\": \"off\"|\"ctcss\"|\"dcs\", \"value\": 67.0|\"023\", "
                       "\"inverted\": false}");
        return std::nullopt;
    }

    // The array member of `what`, each element an object with a "ch" number 1..16.
    template <typename Read> void eachNumbered(const QJsonValue& value, const std::string& what, Read read) {
        if (value.isUndefined()) {
            return;
        }
        if (!value.isArray()) {
            problem("\"" + what + "\" wants an array");
            return;
        }
        for (const QJsonValue& element : value.toArray()) {
            const std::optional<int> ch =
                wholeNumber(element.toObject().value("ch"), what + " \"ch\"", 1, 16);
            if (ch) {
                read(*ch, element.toObject(), what.substr(0, what.size() - 1) + " " + std::to_string(*ch));
            }
        }
    }

    void readBand(const QJsonValue& value) {
        if (!value.isUndefined()) {
            if (const auto code = hexNumber(value.toObject().value("code"), "band \"code\"", 0x00, 0xFF)) {
                result_.json.bandCode = static_cast<std::uint8_t>(*code);
            }
        }
    }

    void readChannels(const QJsonValue& value) {
        eachNumbered(value, "channels", [&](int ch, const QJsonObject& object, const std::string& what) {
            ChannelJsonChannel channel;
            channel.rx = text(object.value("rx"), what + " \"rx\"");
            channel.tx = text(object.value("tx"), what + " \"tx\"");
            channel.rxTone = tone(object.value("rxTone"), what + " \"rxTone\"");
            channel.txTone = tone(object.value("txTone"), what + " \"txTone\"");
            channel.busyLock = flag(object.value("busyLock"), what + " \"busyLock\"");
            channel.beatShift = flag(object.value("beatShift"), what + " \"beatShift\"");
            result_.json.channels[static_cast<std::size_t>(ch - 1)] = channel;
        });
    }

    void readSettings(const QJsonValue& value) {
        const QJsonObject settings = value.toObject();
        for (auto member = settings.begin(); member != settings.end(); ++member) {
            const std::string name = member.key().toStdString();
            const FunctionSettingList* list = findFunctionSettingList(name);
            if (list == nullptr) {
                problem("setting \"" + name +
                        "\" is none of timeOut, beep, squelch, monitor, batterySave, "
                        "bandwidth");
                continue;
            }
            const QJsonValue index = member.value().toObject().value("index");
            if (index.isNull()) {
                continue;
            }
            if (const auto number =
                    wholeNumber(index, "setting " + name + " \"index\"", 0, list->itemCount() - 1)) {
                result_.json.settings[name] = *number;
            }
        }
    }

    void readTestFrequencies(const QJsonValue& value) {
        eachNumbered(
            value, "testFrequencies", [&](int ch, const QJsonObject& object, const std::string& what) {
                result_.json.testFrequencies[static_cast<std::size_t>(ch - 1)] = ChannelJsonTestFrequency{
                    text(object.value("rx"), what + " \"rx\""), text(object.value("tx"), what + " \"tx\"")};
            });
    }

    void readAlignment(const QJsonValue& value) {
        if (value.isUndefined()) {
            return;
        }
        const QJsonArray entries = value.toArray();
        for (const QJsonValue& entry : entries) {
            const auto address = hexNumber(entry.toObject().value("address"), "alignment \"address\"",
                                           static_cast<int>(RadioImage::kAlignmentAddress),
                                           static_cast<int>(RadioImage::kSize - 1));
            const std::string what =
                "alignment " + entry.toObject().value("address").toString().toStdString();
            const auto byte = wholeNumber(entry.toObject().value("value"), what + " \"value\"", 0, 255);
            if (address && byte) {
                result_.json.alignment[static_cast<std::size_t>(*address) - RadioImage::kAlignmentAddress] =
                    static_cast<std::uint8_t>(*byte);
            }
        }
    }

    ChannelJsonRead result_;
};

} // namespace

std::string channelJsonText(const ChannelJson& json, const LanguageTexts& texts) {
    QJsonObject root{{"format", QString::fromUtf8(kChannelJsonFormat.data(),
                                                  static_cast<qsizetype>(kChannelJsonFormat.size()))}};
    root["band"] = json.bandCode ? QJsonValue(band(*json.bandCode)) : QJsonValue(QJsonValue::Null);

    QJsonArray channels;
    for (std::size_t i = 0; i < json.channels.size(); ++i) {
        const ChannelJsonChannel channel = json.channels[i].value_or(ChannelJsonChannel{});
        channels.append(QJsonObject{{"ch", static_cast<int>(i + 1)},
                                    {"rx", text(channel.rx)},
                                    {"tx", text(channel.tx)},
                                    {"rxTone", tone(channel.rxTone)},
                                    {"txTone", tone(channel.txTone)},
                                    {"busyLock", flag(channel.busyLock)},
                                    {"beatShift", flag(channel.beatShift)}});
    }
    root["channels"] = channels;

    QJsonObject settings;
    for (const FunctionSettingList& list : functionSettingLists()) {
        const auto found = json.settings.find(std::string(list.name));
        QJsonObject setting{{"index", QJsonValue::Null}, {"text", QJsonValue::Null}};
        if (found != json.settings.end() && found->second >= 0 && found->second < list.itemCount()) {
            const std::string_view item = list.items[static_cast<std::size_t>(found->second)];
            setting["index"] = found->second;
            setting["text"] =
                QString::fromStdString(list.itemsAreTextKeys ? texts.text(item) : std::string(item));
        }
        settings[QString::fromUtf8(list.name.data(), static_cast<qsizetype>(list.name.size()))] = setting;
    }
    root["settings"] = settings;

    QJsonArray testFrequencies;
    for (std::size_t i = 0; i < json.testFrequencies.size(); ++i) {
        const ChannelJsonTestFrequency slot = json.testFrequencies[i].value_or(ChannelJsonTestFrequency{});
        testFrequencies.append(
            QJsonObject{{"ch", static_cast<int>(i + 1)}, {"rx", text(slot.rx)}, {"tx", text(slot.tx)}});
    }
    root["testFrequencies"] = testFrequencies;

    QJsonArray alignment;
    for (int i = 0; i < kAlignmentCount; ++i) {
        const std::optional<std::uint8_t> byte = json.alignment[static_cast<std::size_t>(i)];
        const int item = adjustItemOfByte(i);
        char address[8];
        std::snprintf(address, sizeof address, "%03zX",
                      RadioImage::kAlignmentAddress + static_cast<std::size_t>(i));
        QJsonObject entry{{"address", address},
                          {"value", byte ? QJsonValue(*byte) : QJsonValue(QJsonValue::Null)},
                          {"adjustment", QJsonValue::Null},
                          {"name", QJsonValue::Null},
                          {"shown", QJsonValue::Null}};
        if (item >= 0) {
            const AdjustItemInfo& adjustment = adjustItemOf(item);
            entry["adjustment"] = adjustment.textKey;
            entry["name"] = QString::fromStdString(texts.text(adjustment.textKey));
            if (byte) {
                entry["shown"] = adjustment.shown(*byte);
            }
        }
        alignment.append(entry);
    }
    root["alignment"] = alignment;
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

ChannelJsonRead readChannelJsonText(const std::string& text) {
    return JsonReader().read(text);
}

} // namespace lowband
