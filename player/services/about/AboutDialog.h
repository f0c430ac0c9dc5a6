#pragma once
// The about box: the program's name, edition and build, and who makes it —
// name, e-mail, messenger number and home page, the last three in edits
// whose text can be copied. The home page acts as a link: it lights up red
// under the mouse, turns navy once the mouse leaves it for the rest of the
// box, and a click opens it in the browser.

#include <QDialog>
#include <QString>

class LabelLikeEdit;
class QFrame;
class QLabel;
class QPushButton;
class Shell;

// Who makes the program, as the box shows it.
struct MakerDetails {
    QString name;
    QString email;
    QString messenger; // the instant-messenger (QQ) number
    QString homeUrl;

    // The values this build was configured with.
    static MakerDetails ofThisBuild();
};

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 208;
    static constexpr int ClientHeight = 248;

    AboutDialog(const MakerDetails& maker, Shell& shell, QWidget* parent = nullptr);

    // The colours the home page takes under the mouse and away from it.
    static QColor linkHoverColour();
    static QColor linkColour();

    void openHomePage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* m_backgroundPanel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_editionLabel = nullptr;
    QLabel* m_buildLabel = nullptr;
    QLabel* m_makerLabel = nullptr;
    LabelLikeEdit* m_messengerEdit = nullptr;
    QLabel* m_emailLabel = nullptr;
    LabelLikeEdit* m_emailEdit = nullptr;
    QLabel* m_homePageLabel = nullptr;
    LabelLikeEdit* m_homePageEdit = nullptr;
    QFrame* m_divider = nullptr;
    QPushButton* m_okButton = nullptr;
    Shell& m_shell;
};
