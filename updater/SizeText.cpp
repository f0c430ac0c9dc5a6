#include "SizeText.h"

QString transferSizeText(qint64 count, qint64 total)
{
    return QString::asprintf("%1.1fKb(共%1.1fKb)", static_cast<double>(count) / 1024.0,
                             static_cast<double>(total) / 1024.0);
}
