#pragma once
// Errors of the settings registry's store file.

#include <stdexcept>
#include <string>

// The store file exists but cannot be read, or its text is not understood.
class RegistryReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A line of the store file that is not understood.
class RegistryParseError : public RegistryReadError {
public:
    RegistryParseError(int line, const std::string& reason)
        : RegistryReadError("line " + std::to_string(line) + ": " + reason), m_line(line) {}
    int line() const { return m_line; }

private:
    int m_line;
};

// A store file that is never read nor replaced, and kept as it is: larger
// than the store reads, or a pipe, folder or device (ExclusiveFileChecks.h,
// whose message it carries).
class RegistryFileRefusedError : public RegistryReadError {
public:
    using RegistryReadError::RegistryReadError;
};

// The store file cannot be written (a read-only or full folder).
class RegistryWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
