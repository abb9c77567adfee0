#pragma once

#include <ostream>
#include <string>
#include <vector>

// The content tool's command line: `quill image|map|check ...`. The arguments exclude the
// program name; the result is the exit status (0, 1 on errors, 2 for a wrong command line).
class QuillCli {
 public:
  int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

 private:
  int dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};
