#pragma once
// One logging category per area, so that a user or a tester can turn on what
// one area says (QT_LOGGING_RULES="ondalo.playback.debug=true") and every
// line says where it comes from. Messages here are for logs, not for users:
// what a user must know is shown in a window.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(playerLog)    // ondalo.player: start-up, data files, the one-player rule
Q_DECLARE_LOGGING_CATEGORY(playbackLog)  // ondalo.playback: engines, audio output, stream proxy
Q_DECLARE_LOGGING_CATEGORY(httpLog)      // ondalo.http: transfers and their certificates
Q_DECLARE_LOGGING_CATEGORY(updateLog)    // ondalo.update: the updater's jobs
Q_DECLARE_LOGGING_CATEGORY(proxyLog)     // ondalo.proxy: the proxy preferences
Q_DECLARE_LOGGING_CATEGORY(feedbackLog)  // ondalo.feedback: reports sent to the maker
Q_DECLARE_LOGGING_CATEGORY(bannerLog)    // ondalo.banner: the banner strip and its browser
Q_DECLARE_LOGGING_CATEGORY(mprisLog)     // ondalo.mpris: the media-control bus
Q_DECLARE_LOGGING_CATEGORY(directoryLog) // ondalo.directory: the station directory
