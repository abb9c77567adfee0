#pragma once

#include <stdexcept>
#include <string>

// A command line the tool cannot act on: thrown by a command, told once by the tool's
// front (with its message as it stands) and ended with status 2.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};
