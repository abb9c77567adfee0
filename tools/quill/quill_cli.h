#pragma once

#include <ostream>
#include <string>
#include <vector>

// The content tool's command line: `quill image|map|check ...`. The arguments exclude the
// program name; the result is the exit status (0 or 1).
class QuillCli {
 public:
  int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};
