/*
 * Holds a fixed table of interface texts, each row giving a language-file section, a key and the
 * English and Chinese wording, and hands it out in two ways: whole, as a span to walk through, or
 * one row at a time by key. The table is a compile-time constant, so there is nothing to set up,
 * no order of calls to keep and no state that changes. Callers get views and pointers into it,
 * which stay valid as long as the program runs. Choosing between the two wordings is left to
 * BuiltInText::in() on the row.
 */
#include "settings/BuiltInTexts.h"

#include <algorithm>
#include <array>

namespace lowband {
namespace {

// The fields of a row go by position: section, key, English, Chinese. Neighbouring literals join
// into one, so a comma lost between the two wordings would merge them and leave `chinese` empty
// and still compile; in() would then return that empty text, as it has no fallback to English.
// Both wordings of a row must use the same %N numbers, though their order may differ:
// MsgPartialWrite has %1 before the 123 in English and after it in Chinese. Block counts such as
// 123 and 0-122 are part of the wording, in both languages, and do not follow a constant.
constexpr auto kTexts = std::to_array<BuiltInText>({
    // The document's commands.
    {"cnMenu", "edit", "&Edit", "编辑(&E)"},
    {"cnMenu", "undo", "&Undo", "撤销(&U)"},
    {"cnMenu", "redo", "&Redo", "重做(&R)"},
    {"cnMenu", "cut", "Cu&t", "剪切(&T)"},
    {"cnMenu", "copy", "&Copy", "复制(&C)"},
    {"cnMenu", "paste", "&Paste", "粘贴(&P)"},
    {"cnMenu", "delete", "&Delete", "删除(&D)"},
    {"cnMenu", "saveAs", "Save &as...", "另存为(&A)..."},
    {"cnMenu", "recent", "Recent &files", "最近的文件(&F)"},
    {"cnMenu", "backups", "&Backups...", "备份(&B)..."},
    {"cnMenu", "printPreview", "Print pre&view...", "打印预览(&V)..."},
    {"cnMenu", "exportPdf", "Export P&DF...", "导出 PDF(&D)..."},
    {"cnmain", "Untitled", "Untitled", "未命名"},
    {"cnmain", "BSave", "&Save", "保存(&S)"},
    {"cnmain", "BDiscard", "&Don't save", "不保存(&D)"},
    {"cnmain", "BCancel", "Cancel", "取消"},
    {"cnmain", "BOpen", "&Open", "打开(&O)"},
    {"cnmain", "BackupTaken", "Read on", "读取时间"},
    {"cnmain", "BackupBand", "Band", "频段"},
    {"cnmain", "BackupChannels", "Channels", "信道数"},
    {"cnmain", "BackupFile", "File", "文件"},
    {"Msg", "MsgSaveChanges", "Save the changes to %1?", "是否保存对 %1 的更改？"},
    {"Msg", "MsgBackupFailed", "The radio was read, but its memory could not be kept as a backup.",
     "电台已读取，但其存储内容未能保存为备份。"},
    {"Msg", "MsgPasteRefused", "These cells were not pasted:", "以下单元格未粘贴："},
    {"Msg", "MsgPasteOverFrenq", "Pasted frequencies outside the selected band were replaced.",
     "粘贴的频率超出所选频段，已被替换。"},
    {"Msg", "MsgRecentMissing", "The file is no longer there; it was taken off the recent files.",
     "该文件已不存在，已从最近的文件中移除。"},
    {"Msg", "MsgNoBackups",
     "No read has been kept yet. Backups are kept in:", "还没有保存任何读取备份。备份保存在："},
    {"Msg", "MsgPdfError", "The PDF could not be written.", "无法写入 PDF。"},
    // The serial port and the line.
    {"Msg", "SerialNoDevice", "%1: no such device. Is the programming cable plugged in?",
     "%1：没有这个设备。编程线插好了吗？"},
    {"Msg", "SerialNoPermission",
     "%1: permission denied. The user must be in the serial group that owns it (%2; dialout on Debian), "
     "then log in again.",
     "%1：没有权限。用户须加入拥有该端口的串口组（%2；Debian 上为 dialout），然后重新登录。"},
    {"Msg", "SerialInUse", "%1: the port is in use by another program.", "%1：该端口正被另一个程序使用。"},
    {"Msg", "SerialFailed", "%1: %2", "%1：%2"},
    {"Msg", "NoReply", "No reply from the radio on %1.", "%1 上的电台没有应答。"},
    {"Msg", "LineFailed", "%1: %2", "%1：%2"},
    // Printing.
    {"Msg", "NoDefaultPrinter", "No default printer is set up.", "没有设置默认打印机。"},
    // Frequencies, tones and bands that have no image form.
    {"Msg", "BandLimits", "Band %1: %2–%3 MHz", "频段 %1：%2–%3 MHz"},
    {"Msg", "CellError", "Channel %1 %2: %3", "信道 %1 %2：%3"},
    {"Msg", "TestCellError", "Test channel %1 %2: %3", "测试信道 %1 %2：%3"},
    {"Msg", "TestChannelError", "Test channel %1: %2", "测试信道 %1：%2"},
    {"Msg", "CellRxFrequency", "receive frequency", "接收频率"},
    {"Msg", "CellTxFrequency", "transmit frequency", "发射频率"},
    {"Msg", "CellRxTone", "receive tone", "接收亚音"},
    {"Msg", "CellTxTone", "transmit tone", "发射亚音"},
    {"Msg", "NoBandSelected", "No band is selected, so there is no band code to store.",
     "没有选择频段，无法存储频段代码。"},
    {"Msg", "NotANumber", "\"%1\" is not a number.", "“%1”不是数字。"},
    {"Msg", "TooManyHexDigits", "\"%1\" has more than 8 hexadecimal digits.", "“%1”超过 8 位十六进制数字。"},
    {"Msg", "NotHexText", "\"%1\" is not a text of hexadecimal digits.", "“%1”不是十六进制数字。"},
    {"Msg", "NotFourBits", "\"%1\" is not four bits.", "“%1”不是四位二进制数。"},
    {"Msg", "NotFiveDecimals", "\"%1\" is not a frequency with five decimals.", "“%1”不是带五位小数的频率。"},
    {"Msg", "NotATone", "\"%1\" is not a tone.", "“%1”不是亚音。"},
    {"Msg", "FrequencyCharacters", "\"%1\" is not a frequency: only digits and one point.",
     "“%1”不是频率：只能有数字和一个小数点。"},
    {"Msg", "FrequencyPoints", "\"%1\" is not a frequency: it has more than one point.",
     "“%1”不是频率：小数点多于一个。"},
    {"Msg", "FrequencyNoDigits", "\"%1\" is not a frequency: it has no digits.", "“%1”不是频率：没有数字。"},
    {"Msg", "FrequencyTooHigh", "\"%1\" is above 999 MHz.", "“%1”高于 999 MHz。"},
    {"Msg", "BandNoLimits", "The band \"%1\" names no limits.", "频段“%1”没有给出上下限。"},
    // The test dialog.
    {"cntest", "ValueStored", "The value is stored in the radio.", "数值已存入电台。"},
    {"cntest", "RxIndicator", "Receive", "接收"},
    {"cntest", "TxIndicator", "Transmit", "发射"},
    {"cntest", "Bclose", "&Close", "关闭(&C)"},
    {"cntest", "CloseHint", "Press Close to take the radio out of test mode.",
     "请按“关闭”让电台退出测试模式。"},
    // The safe transfers: band check, backups, partial writes, verify, the serial log, the ports.
    {"Msg", "MsgBandDiffers", "The radio is set for %1; the channels are for %2. Write anyway?",
     "电台设定为 %1；信道是 %2 的。仍然写入吗？"},
    {"Msg", "MsgBandRefused", "Nothing was written. Give --force-band to write anyway.",
     "没有写入任何内容。加上 --force-band 可以仍然写入。"},
    {"Msg", "MsgPartialWrite",
     "The write stopped after %1 of 123 blocks: the radio now holds a mix of new and old memory. Write again "
     "to finish it.",
     "写入在 123 块中的第 %1 块之后停止：电台现在混有新旧存储内容。请再写入一次。"},
    {"Msg", "MsgPartialWriteBackup", "Or restore the backup taken before writing: %1",
     "或者恢复写入前的备份：%1"},
    {"Msg", "MsgBackupReadFailed",
     "The radio could not be read for the backup before writing; nothing was written.",
     "写入前为备份读取电台失败；没有写入任何内容。"},
    {"Msg", "MsgBackupSaveFailed", "The backup could not be kept; nothing was written.",
     "备份无法保存；没有写入任何内容。"},
    {"Msg", "MsgBackupKept", "Backup of the radio kept in %1", "电台的备份已保存在 %1"},
    {"Msg", "MsgNoBackupAsk",
     "This radio identifies itself with FF: it can be written but not read back, so no backup can be taken. "
     "Write without a backup?",
     "此电台的识别码以 FF 开头：可以写入但无法读出，因此不能备份。不备份直接写入吗？"},
    {"Msg", "MsgNoBackupNotice",
     "This radio identifies itself with FF: it can be written but not read back; writing without a backup.",
     "此电台的识别码以 FF 开头：可以写入但无法读出；不备份直接写入。"},
    {"Msg", "MsgCancelled", "Cancelled.", "已取消。"},
    {"Msg", "MsgRestore", "Write this backup into the radio?", "把此备份写入电台吗？"},
    {"Msg", "MsgVerifyMatch", "The radio holds what the channels say.", "电台内容与信道一致。"},
    {"Msg", "MsgVerifyDiffers",
     "The radio differs from the channels in %1 places:", "电台与信道有 %1 处不同："},
    {"Msg", "MsgFilesMatch", "The two files hold the same blocks 0-122.", "两个文件的第 0-122 块相同。"},
    {"Msg", "MsgFilesDiffer", "The files differ in %1 places:", "两个文件有 %1 处不同："},
    {"cnmain", "DiffRx", "channel %1 receive frequency", "信道 %1 接收频率"},
    {"cnmain", "DiffTx", "channel %1 transmit frequency", "信道 %1 发射频率"},
    {"cnmain", "DiffRxTone", "channel %1 receive tone", "信道 %1 接收亚音"},
    {"cnmain", "DiffTxTone", "channel %1 transmit tone", "信道 %1 发射亚音"},
    {"cnmain", "DiffOptions", "channel %1 options", "信道 %1 选项"},
    {"cnmain", "DiffChannelBytes", "channel %1 constant bytes", "信道 %1 固定字节"},
    {"cnmain", "DiffBeepSave", "beep and battery save", "按键音和省电"},
    {"cnmain", "DiffSquelch", "squelch", "静噪"},
    {"cnmain", "DiffMonitor", "monitor", "监听"},
    {"cnmain", "DiffTimeOut", "time-out timer", "发射限时"},
    {"cnmain", "DiffBand", "band", "频段"},
    {"cnmain", "DiffModel", "model", "机型"},
    {"cnmain", "DiffChannelNumbers", "channel number table", "信道号表"},
    {"cnmain", "DiffTestRx", "test channel %1 receive frequency", "测试信道 %1 接收频率"},
    {"cnmain", "DiffTestTx", "test channel %1 transmit frequency", "测试信道 %1 发射频率"},
    {"cnmain", "DiffByte", "byte %1", "字节 %1"},
    {"cnMenu", "verify", "&Verify...", "校验(&V)..."},
    {"cnMenu", "restoreRadio", "&Restore Radio...", "恢复电台(&R)..."},
    {"cnMenu", "backupBeforeWrite", "&Backup before writing", "写入前备份(&B)"},
    {"cnMenu", "verifyAfterWrite", "Verify &after writing", "写入后校验(&A)"},
    {"cnMenu", "serialLog", "Serial &Log", "串口记录(&L)"},
    {"cnMenu", "otherPort", "&Other port...", "其他端口(&O)..."},
    {"cnmain", "OtherPortPrompt", "Device path of the serial port:", "串口的设备路径："},
    {"cnmain", "SerialLogTitle", "Serial log", "串口记录"},
    {"cnmain", "SerialLogClear", "&Clear", "清除(&C)"},
    {"cnmain", "SerialLogSave", "&Save...", "保存(&S)..."},
});

} // namespace

// The rows come in table order, and to_array counts them, so a new row shows up here without a
// size to adjust. The span owns nothing; it can be copied and kept freely because the table has
// static storage.
std::span<const BuiltInText> builtInTexts() {
    return kTexts;
}

// The section plays no part in the search, so a key has to be unique across the whole table and
// not just within its section: of two rows with one key, the later could not be found here, only
// through builtInTexts(). The match is exact, case included: "BSave" finds the cnmain row with
// "&Save", while "bsave" finds nothing. IniFile is looser, as it ignores the case of ASCII letters
// in names.
const BuiltInText* findBuiltInText(std::string_view key) {
    // A plain scan from the front, because the rows are grouped by subject and not sorted by key;
    // a binary search would miss entries. An unknown key costs a pass over the whole table.
    const auto it =
        std::find_if(kTexts.begin(), kTexts.end(), [key](const BuiltInText& t) { return t.key == key; });
    // The end iterator must not be dereferenced, hence the test first. &*it turns the iterator
    // into a plain pointer, since the iterator of a std::array need not be one. The pointer refers
    // to the table's own row, so the caller must not delete it.
    return it != kTexts.end() ? &*it : nullptr;
}

} // namespace lowband
