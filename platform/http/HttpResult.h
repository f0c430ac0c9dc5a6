#pragma once
// What one GET brought: the body of a 2xx reply within its limits, or why
// there is none (an HttpError, or for a file fetch a file error).

#include <QByteArray>

#include <exception>

struct HttpResult {
    QByteArray body;
    std::exception_ptr error;

    bool succeeded() const { return !error; }
    // The body; throws the error instead when there is one.
    const QByteArray& value() const
    {
        if (error)
            std::rethrow_exception(error);
        return body;
    }
};
