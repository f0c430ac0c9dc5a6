#pragma once
// What an updater job reports to, and asks of, whoever runs it: the window,
// or a test. The job decides what is said and when; the host only shows it.

#include <QString>

#include <functional>

class UpdaterJobHost {
public:
    virtual ~UpdaterJobHost() = default;

    // The status line; an empty text clears it.
    virtual void showStatus(const QString& text) = 0;
    // Why the job failed, in the words of what failed (a file error, the
    // server's answer): under the status, whose words are the job's own;
    // gone when the next job begins.
    virtual void showCause(const QString& cause) = 0;
    // Clears the size of the transfer shown beside the progress.
    virtual void clearTransferSize() = 0;
    virtual void showProgress(int position, int maximum) = 0;
    // running: the job has begun, and abortable says whether the user may
    // abort it; not running: the job is idle again, though it may still
    // wind down.
    virtual void setRunning(bool running, bool abortable) = 0;
    // A message the user confirms; confirmed runs once he did, from the
    // event loop (the job waits in none of its own).
    virtual void tell(const QString& text, std::function<void()> confirmed) = 0;
    // A yes-or-no question whose default is no; answered gets true for yes.
    virtual void ask(const QString& question, std::function<void(bool yes)> answered) = 0;
    // Whether the user aborted the job since it began.
    virtual bool aborted() const = 0;
    // The job is complete: the updater ends.
    virtual void finish() = 0;
};
