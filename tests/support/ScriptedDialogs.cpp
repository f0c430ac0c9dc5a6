#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

MsgResult ScriptedDialogs::MessageBox(QWidget*, const QString& text, const QString& caption, MsgButtons buttons,
                                      MsgIcon icon)
{
    FAsked.push_back({text, caption, buttons, icon});
    if (FOnAsk)
        FOnAsk();
    const bool question = buttons != MsgButtons::Ok;
    if (FAnswers.empty()) {
        if (question)
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return question ? MsgResult::No : MsgResult::Ok;
    }
    const MsgResult answer = FAnswers.front();
    FAnswers.pop_front();
    return answer;
}

QString ScriptedDialogs::OpenFileName(QWidget*, const QString&, const QString&, const QString&)
{
    if (FFiles.empty())
        return QString();
    const QString path = FFiles.front();
    FFiles.pop_front();
    return path;
}

QStringList ScriptedDialogs::AskedTexts() const
{
    QStringList texts;
    for (const AskedMessage& asked : FAsked)
        texts << asked.Text;
    return texts;
}
