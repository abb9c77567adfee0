#pragma once

#include <ostream>
#include <string>
#include <vector>

// `quill map`: Tiled maps to game map files and back, what a map file holds, and a map
// drawn as the game draws it.
class MapCommand {
 public:
  int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

 private:
  int build(const std::string& input, const std::string& output, std::ostream& out,
            std::ostream& err);
  int exportMap(const std::string& input, const std::string& output, const std::string& images,
                std::ostream& out, std::ostream& err);
  int info(const std::string& input, std::ostream& out, std::ostream& err);
  int render(const std::string& input, const std::string& output, const std::string& gameDir,
             const std::string& cells, std::ostream& out, std::ostream& err);
};
