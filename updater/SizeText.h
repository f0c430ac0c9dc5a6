#pragma once
// The size text beside the progress bar.

#include <QString>

// "12.5Kb(共48.0Kb)": bytes so far and the total, in KiB with one decimal.
QString transferSizeText(qint64 count, qint64 total);
