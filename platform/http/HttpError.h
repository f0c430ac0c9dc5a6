#pragma once
// A failed transfer: a status outside 2xx (redirects included), a refused or
// dropped connection, an invalid address, or a disconnect by the user.

#include <stdexcept>
#include <string>

class HttpError : public std::runtime_error {
public:
    explicit HttpError(const std::string& message) : std::runtime_error(message) {}
};
