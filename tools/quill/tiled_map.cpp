/*
 * Searches and merges property lists, which are plain vectors and may repeat a name: findProperty
 * returns the first match, while mergeProperties overwrites all matches in place.
 */
#include "tiled_map.h"

const TiledProperty* findProperty(const TiledProperties& properties, const std::string& name) {
  for (const TiledProperty& p : properties) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

void mergeProperties(TiledProperties& properties, const TiledProperties& more) {
  for (const TiledProperty& p : more) {
    bool replaced = false;
    for (TiledProperty& q : properties) {
      if (q.name == p.name) {
        q = p;
        replaced = true;
      }
    }
    if (!replaced) properties.push_back(p);
  }
}
