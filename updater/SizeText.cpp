/*
 * Formats two byte counts, each divided by 1024: 12800 and 49152 give 12.5 and 48.0.
 */
#include "updater/SizeText.h"

#include <QCoreApplication>

QString transferSizeText(qint64 count, qint64 total)
{
    return QCoreApplication::translate("SizeText", "%1Kb(共%2Kb)")
        .arg(QString::number(static_cast<double>(count) / 1024.0, 'f', 1),
             QString::number(static_cast<double>(total) / 1024.0, 'f', 1));
}
