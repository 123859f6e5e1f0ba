/*
 * Measures the current text by passing the font size, as float, to TextMeasure.
 */
#include "engine/text_mesh.h"

#include "engine/text_measure.h"

namespace engine {

float TextMesh::PreferredWidth() const { return TextMeasure::PreferredWidth(text, static_cast<float>(fontSize)); }

}  // namespace engine
