#include <QApplication>
#include <QDialog>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("云雀星智能升级程序"));
    QDialog window;
    window.setWindowTitle(QStringLiteral("云雀星智能升级程序"));
    window.show();
    return app.exec();
}
