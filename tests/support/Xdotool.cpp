/*
 * Runs the xdotool program as a child process against a chosen X display and returns its trimmed
 * output.
 */
#include "tests/support/Xdotool.h"

#include <QProcess>
#include <QProcessEnvironment>

QString runXdotool(const QString& display, const QStringList& arguments)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    // A program that cannot start, one still running after ten seconds and a non-zero exit code
    // give the same empty string.
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}
