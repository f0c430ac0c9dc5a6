// The floor for the player's start-up: a bare Qt Widgets window with what
// the main window shows at start (a menu bar, a tree of groups and stations,
// a volume slider, two buttons, a status bar of three fields, a tray icon)
// and nothing else: no data files, no media framework, no session bus.
//
//   startup_bare_window [rows]   (1 000 rows by default)

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int StationsPerGroup = 99;

QIcon drawnIcon()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(40, 110, 200));
    painter.drawEllipse(2, 2, 28, 28);
    return QIcon(picture);
}

void addMenus(QMenuBar* bar)
{
    // Chinese texts, as the player's, so that the same fonts are loaded.
    const char* const titles[] = {"文件(&F)", "电台(&R)", "播放(&P)", "帮助(&H)"};
    for (const char* title : titles) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(title));
        for (int item = 1; item <= 6; ++item)
            menu->addAction(QString::fromUtf8("菜单项 %1").arg(item));
    }
}

void addRows(QTreeWidget* tree, int rows)
{
    QTreeWidgetItem* group = nullptr;
    for (int row = 0; row < rows; ++row) {
        if (row % (StationsPerGroup + 1) == 0) {
            group = new QTreeWidgetItem(tree, {QString::fromUtf8("分组 %1").arg(row)});
            continue;
        }
        new QTreeWidgetItem(group, {QString::fromUtf8("电台 %1").arg(row)});
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;

    QMainWindow window;
    window.setWindowTitle(QString::fromUtf8("云雀星网络收音机"));
    addMenus(window.menuBar());
    auto* central = new QWidget(&window);
    auto* column = new QVBoxLayout(central);
    auto* tree = new QTreeWidget(central);
    tree->setHeaderHidden(true);
    addRows(tree, rows);
    column->addWidget(tree);
    auto* controls = new QHBoxLayout;
    controls->addWidget(new QPushButton(QString::fromUtf8("播放"), central));
    controls->addWidget(new QPushButton(QString::fromUtf8("停止"), central));
    auto* volume = new QSlider(Qt::Horizontal, central);
    volume->setRange(0, 100);
    controls->addWidget(volume);
    column->addLayout(controls);
    window.setCentralWidget(central);
    for (const char* field : {"就绪", "0 kbps", "00:00"})
        window.statusBar()->addWidget(new QLabel(QString::fromUtf8(field)));

    QSystemTrayIcon tray(drawnIcon());
    tray.show();
    window.resize(320, 480);
    window.show();
    return app.exec();
}
