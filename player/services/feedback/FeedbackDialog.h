#pragma once
// What the problem report and the station recommendation share: the contact
// row with its Send button, the send itself with its messages, and the rule
// that the dialog cannot close while a request is under way.

#include "player/services/feedback/FeedbackSender.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <chrono>
#include <optional>

class Dialogs;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class FeedbackDialog : public QDialog {
    Q_OBJECT
public:
    ~FeedbackDialog() override;

    // How long a request may take before it counts as failed.
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_sender.setTimeout(timeout); }
    bool isSending() const { return m_sending; }

    // The Send button: sends what is typed and tells the user how it went.
    // Answering the success question with anything but Yes closes the dialog.
    void send();

protected:
    FeedbackDialog(Dialogs& dialogs, QString homeUrl, HttpGet get, QWidget* parent);

    // The contact caption and edit at the bottom of column, the Send button
    // sendGap pixels right of the edit.
    void addContactRow(QVBoxLayout* column, int sendGap);

    // The request for what is typed; nothing when there is nothing to send.
    virtual std::optional<QByteArray> request() const = 0;
    // Asked after the server accepted: send another one?
    virtual QString anotherQuestion() const = 0;

    const QString& homeUrl() const { return m_homeUrl; }
    QLineEdit* contactEdit() const { return m_contactEdit; }
    QPushButton* sendButton() const { return m_sendButton; }

    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMessage(const QString& text);
    void sendingOver();

    Dialogs& m_dialogs;
    QString m_homeUrl;
    FeedbackSender m_sender;
    QLineEdit* m_contactEdit = nullptr;
    QPushButton* m_sendButton = nullptr;
    bool m_sending = false;
};
