#pragma once
// The banner's start page, drawn without the web engine: the picture
// default.gif of the application folder, centred at the top on the strip's
// colour and linked to the home page. Without the picture the link is empty
// and the strip shows its colour only.

#include <QString>
#include <QWidget>

#include <filesystem>
#include <memory>

class QMovie;
class Shell;

class BannerStartPage : public QWidget {
    Q_OBJECT
public:
    // Looks for the picture now.
    BannerStartPage(const std::filesystem::path& picture, QString homeUrl, Shell& shell, QWidget* parent = nullptr);
    ~BannerStartPage() override;

    bool hasPicture() const { return m_movie != nullptr; }
    // Where the picture, and so the link, is; empty without a picture.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_homeUrl;
    Shell& m_shell;
    std::unique_ptr<QMovie> m_movie; // plays an animated picture as a browser would
    bool m_pressedOnLink = false;
};
