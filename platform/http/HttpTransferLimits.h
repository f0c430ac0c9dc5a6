#pragma once
// What one transfer may bring and how long it may take in all, so that a
// server sending without end, or one byte now and then, cannot hold a job or
// fill the memory; and whether only a body of announced length counts. The
// client's silence time-out counts apart from these.

#include <QtGlobal>

#include <chrono>

struct HttpTransferLimits {
    qint64 maxBytes = 256LL * 1024 * 1024;                         // of the body
    std::chrono::milliseconds deadline = std::chrono::minutes(30); // from the request to the last byte
    // A body that ends with the connection may have been cut there. Qt ends
    // a chunked body at a close too, last chunk or not, so only a body whose
    // announced length was met is known to be whole.
    bool announcedLengthOnly = false;
};
