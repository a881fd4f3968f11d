#pragma once

#include <cstdint>

// A message box a plug-in asks the program for. The host table's slot for it stays null, so the program
// (and each test executable that loads plug-ins) exports this one C function instead, and a plug-in
// finds it with dlsym(RTLD_DEFAULT, QTE_HOST_MESSAGE_BOX_SYMBOL); where it is missing the plug-in
// prints the text through pApi_Print. The function may be called on any thread: it queues a modal box
// on the GUI thread and returns at once, because waiting inside a plug-in call could re-enter the
// plug-in or hold up its caller (who may hold the GL lock). No answer comes back.

// The box's icon.
enum : int32_t
{
    QTE_MESSAGE_ICON_NONE = 0,
    QTE_MESSAGE_ICON_ERROR = 0x10,
    QTE_MESSAGE_ICON_WARNING = 0x30,
    QTE_MESSAGE_ICON_INFORMATION = 0x40,
};

extern "C"
{
    __attribute__((visibility("default"))) void QTE_HostMessageBox(const char* caption, const char* text,
                                                                   int32_t icon);
}

using QTE_HostMessageBoxFn = decltype(&QTE_HostMessageBox);

inline constexpr const char QTE_HOST_MESSAGE_BOX_SYMBOL[] = "QTE_HostMessageBox";
