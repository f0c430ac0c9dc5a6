#pragma once
// Dialogs answered from a script: each message box takes the next answer
// and is recorded, so a test can check what the user was asked.

#include "platform/Dialogs.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

struct AskedMessage {
    QString text;
    QString caption;
    MessageButtons buttons;
    MessageIcon icon;
};

class ScriptedDialogs : public Dialogs {
public:
    // Answers for the coming message boxes, in order; an unscripted box
    // fails the test and answers No (or OK).
    void answer(std::initializer_list<MessageResult> answers) { m_answers.insert(m_answers.end(), answers); }
    // The coming file dialogs' answers, open and save alike; none is a cancel.
    void answerFile(const QString& path) { m_files.push_back(path); }
    // Runs while each message box is "open" (before it is answered), as
    // events that arrive during a modal box do.
    void onAsk(std::function<void()> hook) { m_onAsk = std::move(hook); }

    MessageResult messageBox(QWidget* parent, const QString& text, const QString& caption, MessageButtons buttons,
                         MessageIcon icon) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& path,
                         const QString& filter) override;

    const std::vector<AskedMessage>& asked() const { return m_asked; }
    QStringList askedTexts() const;
    void clearAsked() { m_asked.clear(); }
    // The paths that save dialogs proposed, in order.
    const QStringList& proposedSavePaths() const { return m_proposedSavePaths; }

private:
    std::deque<MessageResult> m_answers;
    std::deque<QString> m_files;
    std::vector<AskedMessage> m_asked;
    QStringList m_proposedSavePaths;
    std::function<void()> m_onAsk;
};
