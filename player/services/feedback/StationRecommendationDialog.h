#pragma once
// "用户推荐电台": the user names a station the catalogue lacks, with its
// stream and programme-guide addresses, and sends it to the maker's feedback
// server.

#include "player/services/feedback/FeedbackDialog.h"


class StationRecommendationDialog : public FeedbackDialog {
    Q_OBJECT
public:
    StationRecommendationDialog(Dialogs& dialogs, QString homeUrl, HttpGet get, QWidget* parent);
    ~StationRecommendationDialog() override;

protected:
    std::optional<QByteArray> request() const override;
    QString anotherQuestion() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_playUrlEdit = nullptr;
    QLineEdit* m_programmeGuideEdit = nullptr;
};
