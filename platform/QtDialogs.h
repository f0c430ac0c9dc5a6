/*
 * Implements the Dialogs interface with real Qt windows, keeping no state of its own between
 * calls.
 */
#pragma once
// The dialogs as the user sees them.

#include "platform/Dialogs.h"

class QtDialogs : public Dialogs {
public:
    // Blocks in a nested event loop until answered, so other events are handled meanwhile.
    MessageResult messageBox(QWidget* parent, const QString& text, const QString& caption, MessageButtons buttons,
                         MessageIcon icon) override;
    // Returns without waiting; done gets the answer when the box finishes.
    void openMessageBox(QWidget* parent, const QString& text, const QString& caption, MessageButtons buttons,
                        MessageIcon icon, std::function<void(MessageResult)> done) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& path,
                         const QString& filter) override;
};
