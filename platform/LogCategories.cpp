/*
 * Defines the logging categories the header declares; the strings are the names that
 * QT_LOGGING_RULES matches, so changing one breaks existing rules.
 */
#include "platform/LogCategories.h"

Q_LOGGING_CATEGORY(playerLog, "ondalo.player")
Q_LOGGING_CATEGORY(playbackLog, "ondalo.playback")
Q_LOGGING_CATEGORY(httpLog, "ondalo.http")
Q_LOGGING_CATEGORY(updateLog, "ondalo.update")
Q_LOGGING_CATEGORY(proxyLog, "ondalo.proxy")
Q_LOGGING_CATEGORY(feedbackLog, "ondalo.feedback")
Q_LOGGING_CATEGORY(bannerLog, "ondalo.banner")
Q_LOGGING_CATEGORY(mprisLog, "ondalo.mpris")
Q_LOGGING_CATEGORY(directoryLog, "ondalo.directory")
