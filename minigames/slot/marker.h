#pragma once

#include "engine/ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Zor {

class Line;

// The numbered marker of one pay line beside the reels: an object made from the machine's
// prefMarker template, its image tinted with the line's colour and its child "Text" showing the
// line's number (index + 1).
class Marker {
 public:
  Marker(int index, const Line& line, engine::GameObject& object);

  engine::Ref<engine::GameObject> go;
  int index = 0;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> text;
};

}  // namespace Zor
