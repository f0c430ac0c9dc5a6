// The updater: one window, whose job the first argument chooses.

#include "ChineseQtTexts.h"
#include "ErrorBoxApplication.h"
#include "QtDialogs.h"
#include "UpdateFormU.h"

int main(int argc, char* argv[])
{
    ErrorBoxApplication app(argc, argv);
    // The application title: error boxes take it as their caption. Set as the
    // name, not the display name, which Qt would append to every window title.
    QApplication::setApplicationName(QString::fromUtf8(UpdaterTitle));
    // A job may still be running when the window closes; the program ends
    // when the window says it has finished.
    QApplication::setQuitOnLastWindowClosed(false);

    ChineseQtTexts qtTexts;
    QtDialogs dialogs;
    app.SetDialogs(&dialogs);
    TupdateForm updateForm(QCoreApplication::applicationDirPath().toStdString(),
                           QCoreApplication::arguments().mid(1), dialogs);
    QObject::connect(&updateForm, &TupdateForm::Finished, &app, &QCoreApplication::quit);
    updateForm.show();
    app.exec();
    return 0;
}
