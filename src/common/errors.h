#pragma once
// The kinds of error a routine can pass on to the host. Texts are Windows-1252.
#include <stdexcept>
#include <string>

namespace vandrel {

enum class ErrorKind { Database, Input, File, Other };

class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    ErrorKind kind() const noexcept { return kind_; }

private:
    ErrorKind kind_;
};

// Raised by opening, executing or reading a query; carries the engine's message.
class DatabaseError : public Error {
public:
    explicit DatabaseError(const std::string& message) : Error(ErrorKind::Database, message) {}
};

// Raised for a date, time or number the user typed that cannot be taken.
class InputError : public Error {
public:
    explicit InputError(const std::string& message) : Error(ErrorKind::Input, message) {}
};

// Raised when a file cannot be read, written or replaced.
class FileError : public Error {
public:
    explicit FileError(const std::string& message) : Error(ErrorKind::File, message) {}
};

}  // namespace vandrel
