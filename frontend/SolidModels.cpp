/*
 * Builds the plain solids as indexed models and registers them under generated names. For each
 * detail and shape, AddSolidModels takes a unit mesh, has Piece select and renumber its triangles,
 * and hands the result to the library. SolidModelName makes the key, so code that looks a solid up
 * must pass the same shape, detail and part.
 */
#include "frontend/SolidModels.h"

#include <vector>

#include "frontend/ModelLibrary.h"

namespace suds {

namespace {

ModelVertex At(const MeshVertex& m) {
  ModelVertex v;
  v.p = {m.p[0], m.p[1], m.p[2]};
  v.n = {m.n[0], m.n[1], m.n[2]};
  v.color = glm::vec3(1.0f);
  v.tint = 1.0f;
  return v;
}

struct IndexedMesh {
  std::vector<ModelVertex> v;
  std::vector<uint32_t> i;
};

// The triangles of `mesh` that belong to `part` (all for Whole), with the vertices they use. A
// capsule's vertices carry a stretch: +1 on the top half, -1 on the bottom; the band joins the
// equator's two copies, and takes its height from the stretch.
IndexedMesh Piece(const MeshData& mesh, SolidPart part) {
  IndexedMesh out;
  // -1 marks a source vertex not copied yet. Triangles sharing a vertex then share one copy in the
  // piece, and vertices of other parts are left out.
  std::vector<int> renumbered(mesh.v.size(), -1);
  for (size_t t = 0; t + 2 < mesh.i.size(); t += 3) {
    int up = 0;
    // Three raised corners mean the top cap and none the bottom; one or two mean the triangle
    // spans both halves, so it is band.
    for (size_t c = 0; c < 3; ++c) up += mesh.v[mesh.i[t + c]].stretch > 0.0f;
    const SolidPart mine = part == SolidPart::Whole ? SolidPart::Whole
                           : up == 3                ? SolidPart::CapsuleTop
                           : up == 0                ? SolidPart::CapsuleBottom
                                                    : SolidPart::CapsuleBand;
    if (mine != part) continue;
    for (size_t c = 0; c < 3; ++c) {
      const unsigned k = mesh.i[t + c];
      if (renumbered[k] < 0) {
        renumbered[k] = static_cast<int>(out.v.size());
        ModelVertex v = At(mesh.v[k]);
        // Stretch +1 becomes y 0.5 and -1 becomes -0.5, which gives the band its unit height.
        if (part == SolidPart::CapsuleBand) v.p.y = 0.5f * mesh.v[k].stretch;
        out.v.push_back(v);
      }
      out.i.push_back(static_cast<uint32_t>(renumbered[k]));
    }
  }
  return out;
}

}  // namespace

std::string SolidModelName(ShapeKind kind, MeshDetail detail, SolidPart part) {
  static const char* const kKinds[kShapeKindCount] = {"Box", "Cylinder", "Sphere", "Capsule", "Quad"};
  // Indexed by SolidPart's value, so both orders must match. A low-detail CapsuleTop becomes
  // "solid/CapsuleTop/low".
  static const char* const kParts[] = {"", "Top", "Band", "Bottom"};
  return std::string("solid/") + kKinds[KindIndex(kind)] + kParts[static_cast<int>(part)] +
         (detail == MeshDetail::Low ? "/low" : "");
}

void AddSolidModels(ModelLibrary& library) {
  for (int d = 0; d < kMeshDetailCount; ++d) {
    const auto detail = static_cast<MeshDetail>(d);
    for (int k = 0; k < kShapeKindCount; ++k) {
      const auto kind = static_cast<ShapeKind>(k);
      const MeshData mesh = UnitMesh(kind, detail);
      if (kind == ShapeKind::Capsule) {
        for (SolidPart part : {SolidPart::CapsuleTop, SolidPart::CapsuleBand, SolidPart::CapsuleBottom}) {
          const IndexedMesh piece = Piece(mesh, part);
          library.AddIndexedMesh(SolidModelName(kind, detail, part), piece.v, piece.i);
        }
        continue;
      }
      IndexedMesh whole = Piece(mesh, SolidPart::Whole);
      if (kind == ShapeKind::Quad) {  // a flat quad shows from both sides
        const size_t front = whole.i.size();
        // Each triangle a, b, c is appended again as a, c, b, facing the other way, so six indices
        // become twelve. The bound was taken before the list grew, which keeps the copies from
        // being mirrored in turn.
        for (size_t t = 0; t < front; t += 3) whole.i.insert(whole.i.end(), {whole.i[t], whole.i[t + 2], whole.i[t + 1]});
      }
      library.AddIndexedMesh(SolidModelName(kind, detail), whole.v, whole.i);
    }
  }
}

}  // namespace suds
