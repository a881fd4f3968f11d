#pragma once

// Mouse and key messages keep their Windows identifiers: tools and key tables are written in their
// terms.
enum QTE_MouseMessage
{
    QTE_WM_KEYDOWN = 0x0100,
    QTE_WM_KEYUP = 0x0101,
    QTE_WM_MOUSEMOVE = 0x0200,
    QTE_WM_LBUTTONDOWN = 0x0201,
    QTE_WM_LBUTTONUP = 0x0202,
    QTE_WM_LBUTTONDBLCLK = 0x0203,
    QTE_WM_RBUTTONDOWN = 0x0204,
    QTE_WM_RBUTTONUP = 0x0205,
    QTE_WM_RBUTTONDBLCLK = 0x0206,
    QTE_WM_MBUTTONDOWN = 0x0207,
    QTE_WM_MBUTTONUP = 0x0208,
    QTE_WM_MBUTTONDBLCLK = 0x0209,
    QTE_WM_MOUSEWHEEL = 0x020A,
};

// 0 for the left button's messages, 2 for the right's, 1 for the middle's; any other message is
// reported and gives 0.
int QTE_MouseKeyFromMessage(unsigned int message);
