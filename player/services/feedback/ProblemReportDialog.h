#pragma once
// "用户发现问题": the user describes a problem with the player and sends it,
// with a way to reach them, to the maker's feedback server.

#include "player/services/feedback/FeedbackDialog.h"

class QPlainTextEdit;

class ProblemReportDialog : public FeedbackDialog {
    Q_OBJECT
public:
    // The report's limit in bytes as it travels, a line break counting two.
    static constexpr int ReportCapacity = 500;

    ProblemReportDialog(Dialogs& dialogs, QString homeUrl, HttpGet get, QWidget* parent);
    ~ProblemReportDialog() override;

protected:
    std::optional<QByteArray> request() const override;
    QString anotherQuestion() const override;

private:
    void limitReport();

    QPlainTextEdit* m_reportEdit = nullptr;
    QString m_acceptedReport; // the text as it was within the limit
};
