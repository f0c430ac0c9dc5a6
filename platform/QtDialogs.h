#pragma once
// The dialogs as the user sees them.

#include "Dialogs.h"

class QtDialogs : public IDialogs {
public:
    MsgResult MessageBox(QWidget* parent, const QString& text, const QString& caption, MsgButtons buttons,
                         MsgIcon icon) override;
    QString OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
};
