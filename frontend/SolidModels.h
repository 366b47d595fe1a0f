#pragma once
// SolidModels: the plain solids (Meshes.h) as models of the ModelLibrary, so that a Shape
// without a model is drawn by the same program, in the same instanced draws, as every model.
// Read Meshes.h and ModelLibrary.h first; ShapeRenderer places them.
//
// Each solid is one node of flat triangles, untinted white with its whole surface tinted, so
// that it takes the Shape's colour. A capsule is three pieces, so that its round caps keep the
// width's radius whatever the height: the top and bottom half-spheres and the band between
// them (unit height, from y -0.5 to 0.5), each placed and scaled by ShapeRenderer.
#include <string>

#include "frontend/Meshes.h"

namespace suds {

class ModelLibrary;

enum class SolidPart { Whole, CapsuleTop, CapsuleBand, CapsuleBottom };

// The library name of a solid; no .glb file can take it (its stem would need a '/').
std::string SolidModelName(ShapeKind kind, MeshDetail detail, SolidPart part = SolidPart::Whole);
// Adds every solid at every detail to `library`.
void AddSolidModels(ModelLibrary& library);

}  // namespace suds
