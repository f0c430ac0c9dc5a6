#pragma once
// While a dialog of the player is open the tray icon ignores the mouse; the
// icon answers again however the dialog ends, an error included.

#include "platform/TrayIcon.h"

class TrayMouseBlock {
public:
    explicit TrayMouseBlock(TrayIcon& tray) : m_tray(tray) { m_tray.setEnabled(false); }
    ~TrayMouseBlock() { m_tray.setEnabled(true); }
    TrayMouseBlock(const TrayMouseBlock&) = delete;
    TrayMouseBlock& operator=(const TrayMouseBlock&) = delete;

private:
    TrayIcon& m_tray;
};
