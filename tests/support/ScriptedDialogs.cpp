/*
 * Plays the user's part in dialogs: message boxes and file dialogs take their answers from two
 * separate queues, in order, and what was asked or proposed is kept for the test.
 */
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

MessageResult ScriptedDialogs::messageBox(QWidget*, const QString& text, const QString& caption, MessageButtons buttons,
                                      MessageIcon icon)
{
    m_asked.push_back({text, caption, buttons, icon});
    // Runs after the message is recorded and before the queue is looked at, so the hook can
    // inspect the question and still script its answer.
    if (m_onAsk)
        m_onAsk();
    const bool question = buttons != MessageButtons::Ok;
    if (m_answers.empty()) {
        if (question)
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return question ? MessageResult::No : MessageResult::Ok;
    }
    const MessageResult answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

QString ScriptedDialogs::openFileName(QWidget*, const QString&, const QString&, const QString&)
{
    if (m_files.empty())
        return QString();
    const QString path = m_files.front();
    m_files.pop_front();
    return path;
}

QString ScriptedDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& path, const QString& filter)
{
    m_proposedSavePaths << path;
    // Shares the queue with open dialogs, so answers must be scripted in the order both kinds
    // appear.
    return openFileName(parent, caption, path, filter);
}

QStringList ScriptedDialogs::askedTexts() const
{
    QStringList texts;
    for (const AskedMessage& asked : m_asked)
        texts << asked.text;
    return texts;
}
