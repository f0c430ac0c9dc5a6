#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("云雀星网络收音机"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("云雀星网络收音机"));
    window.show();
    return app.exec();
}
