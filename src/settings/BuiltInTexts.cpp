#include "settings/BuiltInTexts.h"

#include <algorithm>
#include <array>

namespace lowband {
namespace {

constexpr std::array<BuiltInText, 28> kTexts = {{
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
}};

} // namespace

std::span<const BuiltInText> builtInTexts() {
    return kTexts;
}

const BuiltInText* findBuiltInText(std::string_view key) {
    const auto it =
        std::find_if(kTexts.begin(), kTexts.end(), [key](const BuiltInText& t) { return t.key == key; });
    return it != kTexts.end() ? &*it : nullptr;
}

} // namespace lowband
