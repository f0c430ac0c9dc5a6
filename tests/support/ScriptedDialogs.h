#pragma once
// Dialogs answered from a script: each message box takes the next answer
// and is recorded, so a test can check what the user was asked.

#include "Dialogs.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

struct AskedMessage {
    QString Text;
    QString Caption;
    MsgButtons Buttons;
    MsgIcon Icon;
};

class ScriptedDialogs : public IDialogs {
public:
    // Answers for the coming message boxes, in order; an unscripted box
    // fails the test and answers No (or OK).
    void Answer(std::initializer_list<MsgResult> answers) { FAnswers.insert(FAnswers.end(), answers); }
    void AnswerFile(const QString& path) { FFiles.push_back(path); }
    // Runs while each message box is "open" (before it is answered), as
    // events that arrive during a modal box do.
    void OnAsk(std::function<void()> hook) { FOnAsk = std::move(hook); }

    MsgResult MessageBox(QWidget* parent, const QString& text, const QString& caption, MsgButtons buttons,
                         MsgIcon icon) override;
    QString OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;

    const std::vector<AskedMessage>& Asked() const { return FAsked; }
    QStringList AskedTexts() const;
    void ClearAsked() { FAsked.clear(); }

private:
    std::deque<MsgResult> FAnswers;
    std::deque<QString> FFiles;
    std::vector<AskedMessage> FAsked;
    std::function<void()> FOnAsk;
};
