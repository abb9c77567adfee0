#include "tiled_map.h"

const TiledProperty* findProperty(const TiledProperties& properties, const std::string& name) {
  for (const TiledProperty& p : properties) {
    if (p.name == name) return &p;
  }
  return nullptr;
}
