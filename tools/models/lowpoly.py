"""lowpoly: small convex solids with flat faces and per-part colours, written as glTF 2.0 binaries.

Read this first, then build_models.py (what each model is made of).

A model is a list of parts. A part is a named node with its own origin (an arm's shoulder, a
drum's hub) and triangles in its own frame; the renderer animates parts by name. Coordinates
are the game's: +y up, characters face +z, machines show their front at -z. The writer turns
them into glTF's right-handed frame by mirroring x, so a model made in any glTF tool and
dropped in with the same name stands the same way.

Colours are sRGB hex strings. A solid made with tint=True takes the colour of the Shape that
draws it (shirts of customers, item kinds); the others keep their own colour.
"""
import json
import math
import struct

# [SECTION] Colours and vectors

# Where the shop's sun stands (frontend/ShadowMap.cpp). The renderer casts each part's shadow
# from its first chunk of ten triangles only, so round solids lay their sunward faces first.
SUN = (0.45, 1.0, -0.55)


def rgb(hexcolour):
    h = hexcolour.lstrip('#')
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def to_linear(c):
    return tuple(x / 12.92 if x <= 0.04045 else ((x + 0.055) / 1.055) ** 2.4 for x in c)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def normalize(a):
    n = math.sqrt(dot(a, a))
    return (a[0] / n, a[1] / n, a[2] / n) if n > 1e-12 else (0.0, 1.0, 0.0)


def rot_x(p, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)


def rot_y(p, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


def rot_z(p, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2])


# [SECTION] Parts and solids


class Part:
    """One node: a name, an origin in its parent's frame, and flat-shaded triangles."""

    def __init__(self, name, origin=(0.0, 0.0, 0.0), parent=None):
        self.name = name
        self.origin = origin
        self.parent = parent
        self.tris = []  # (a, b, c, colour, tint)

    def _solid(self, points, faces, colour, tint, centre, raw=False):
        col = colour if raw else rgb(colour)
        for f in faces:
            for k in range(1, len(f) - 1):
                a, b, c = points[f[0]], points[f[k]], points[f[k + 1]]
                n = cross(sub(b, a), sub(c, a))
                if dot(n, n) < 1e-14:
                    continue
                mid = ((a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3)
                # Convex solids: a face whose normal looks at the centre is turned round.
                if dot(n, sub(mid, centre)) < 0:
                    b, c = c, b
                self.tris.append((a, b, c, col, tint))
        return self

    def solid(self, points, faces, colour, tint=False, transform=None, centre=None, sunward=0):
        """A convex solid. Its first `sunward` faces are laid down in order of how squarely they
        face the sun (see SUN), the rest as they come."""
        if transform:
            points = [transform(p) for p in points]
        if centre is None:
            centre = tuple(sum(p[i] for p in points) / len(points) for i in range(3))
        if sunward:
            def towards_sun(f):
                mid = tuple(sum(points[k][i] for k in f) / len(f) for i in range(3))
                return -dot(normalize(sub(mid, centre)), SUN)
            faces = sorted(faces[:sunward], key=towards_sun) + list(faces[sunward:])
        return self._solid(points, faces, colour, tint, centre)

    BOX_FACES = {'top': (4, 5, 6, 7), '-z': (0, 1, 5, 4), '+x': (1, 2, 6, 5), '+z': (2, 3, 7, 6),
                 '-x': (3, 0, 4, 7), 'bottom': (0, 1, 2, 3)}

    def box(self, centre, size, colour, tint=False, transform=None, taper=1.0, bottom=False, skip=(),
            taper_z=None):
        """An axis box; taper < 1 narrows its top (a wedge-like console; taper_z apart for depth).
        Its underside is left out unless asked for: seen from above it never shows, and every
        vertex costs. `skip` names other faces that lie against something ('top', '-x', '+z'...)."""
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        tz = taper if taper_z is None else taper_z
        pts = []
        for y in (-hy, hy):
            t, u = (taper, tz) if y > 0 else (1.0, 1.0)
            for x, z in ((-hx, -hz), (hx, -hz), (hx, hz), (-hx, hz)):
                pts.append((x * t, y, z * u))
        names = [n for n in ('top', '-z', '+x', '+z', '-x') if n not in skip] + (['bottom'] if bottom else [])
        return self.solid([self._place(p, centre, transform) for p in pts], [self.BOX_FACES[n] for n in names],
                          colour, tint, centre=self._place((0, 0, 0), centre, transform))

    def bands(self, centre, size, layers, top=None, tint=False, taper=1.0, skip=()):
        """An upright box whose sides are coloured in horizontal bands (skirting, a belt, a shoe):
        `layers` is [(height, colour), ...] from the bottom, heights summing to size[1]; the top
        face takes `top` (else the last band's colour). taper widens or narrows x towards the top."""
        hx, hz = size[0] / 2, size[2] / 2
        y = centre[1] - size[1] / 2
        for i, (h, colour) in enumerate(layers):
            t0 = 1 + (taper - 1) * (y - (centre[1] - size[1] / 2)) / size[1]
            t1 = 1 + (taper - 1) * (y + h - (centre[1] - size[1] / 2)) / size[1]
            last = i == len(layers) - 1
            self.box((centre[0], y + h / 2, centre[2]), (2 * hx * t0, h, 2 * hz), colour, tint=tint,
                     taper=t1 / t0, taper_z=1.0, skip=tuple(skip) + ('top',))
            if last and 'top' not in skip:
                self.panel((centre[0], y + h, centre[2]), (2 * hx * t1, 2 * hz), top or colour, tint=tint)
            y += h
        return self

    def panel(self, centre, size, colour, facing='+y', tint=False, transform=None):
        """A flat rectangle of two triangles, seen from its `facing` side only ('+y', '-z', '+x'...):
        a label, an eye, a stain. size is (width, height) in its plane: x and z for '+y'/'-y',
        x and y for '±z', z and y for '±x'."""
        w, h = size[0] / 2, size[1] / 2
        sign = 1.0 if facing[0] == '+' else -1.0
        axis = facing[1]
        corners = [(-w, -h), (w, -h), (w, h), (-w, h)]
        if axis == 'y':
            pts = [(u, 0.0, v) for u, v in corners]
            back = (0.0, -sign, 0.0)
        elif axis == 'z':
            pts = [(u, v, 0.0) for u, v in corners]
            back = (0.0, 0.0, -sign)
        else:
            pts = [(0.0, v, u) for u, v in corners]
            back = (-sign, 0.0, 0.0)
        return self.face([self._place(p, centre, transform) for p in pts], colour,
                         self._place(back, centre, transform), tint)

    def polygon(self, centre, radius, sides, colour, facing='+y', tint=False, scale=(1.0, 1.0), turn=0.0,
                transform=None):
        """A flat regular polygon facing along an axis (a stain, a badge, a brim's top)."""
        pts = []
        for s in range(sides):
            a = 2 * math.pi * s / sides + math.radians(turn)
            u, v = radius * scale[0] * math.cos(a), radius * scale[1] * math.sin(a)
            pts.append({'y': (u, 0.0, v), 'z': (u, v, 0.0), 'x': (0.0, v, u)}[facing[1]])
        sign = 1.0 if facing[0] == '+' else -1.0
        back = {'y': (0.0, -sign, 0.0), 'z': (0.0, 0.0, -sign), 'x': (-sign, 0.0, 0.0)}[facing[1]]
        return self.face([self._place(p, centre, transform) for p in pts], colour,
                         self._place(back, centre, transform), tint)

    def face(self, pts, colour, behind, tint=False):
        """One convex flat face, wound to face away from the point `behind`."""
        return self._solid(pts, [tuple(range(len(pts)))], rgb(colour), tint, behind, raw=True)

    def lathe(self, centre, profile, segments, paint, turn=0.0, top=True, order=None):
        """A convex solid of revolution about y, open at the bottom: `profile` is [(y, radius), ...]
        from the bottom up, a last radius of 0 closing it in an apex, else a flat top. Each facet
        takes the colour paint(band, angle_degrees) gives, (colour, tint): a head whose hair and
        face are its own facets costs no extra triangles. top=False leaves an open band. `order`
        lists the bands to lay down first, len(profile) - 1 naming the top (the part's first
        chunk is all of it that casts a shadow); a band's facets go sunward first."""
        n = segments
        rings = []
        for y, r in profile:
            rings.append([(centre[0] + r * math.cos(math.radians(turn + 360.0 * s / n)), centre[1] + y,
                           centre[2] + r * math.sin(math.radians(turn + 360.0 * s / n))) for s in range(n)])
        mid = (centre[0], centre[1] + sum(y for y, _ in profile) / len(profile), centre[2])
        last = len(profile) - 1

        def away_from_sun(s):
            a = math.radians(turn + 360.0 * (s + 0.5) / n)
            return -(math.cos(a) * SUN[0] + math.sin(a) * SUN[2])
        for b in list(order or []) + [b for b in range(last + 1) if b not in (order or [])]:
            if b == last:
                if top and profile[-1][1] > 0:
                    colour, tint = paint(last, 90.0)
                    self._solid(rings[-1], [tuple(range(n))], rgb(colour), tint, mid, raw=True)
                continue
            apex = profile[b + 1][1] == 0
            for s in sorted(range(n), key=away_from_sun):
                colour, tint = paint(b, (turn + 360.0 * (s + 0.5) / n) % 360.0)
                lo0, lo1 = rings[b][s], rings[b][(s + 1) % n]
                face = [lo0, lo1, rings[b + 1][0]] if apex else [lo0, lo1, rings[b + 1][(s + 1) % n], rings[b + 1][s]]
                self._solid(face, [tuple(range(len(face)))], rgb(colour), tint, mid, raw=True)
        return self

    def quad(self, centre, size, colour, tint=False):
        """A flat rectangle facing up (floors): two triangles."""
        hx, hz = size[0] / 2, size[1] / 2
        pts = [(centre[0] - hx, centre[1], centre[2] - hz), (centre[0] + hx, centre[1], centre[2] - hz),
               (centre[0] + hx, centre[1], centre[2] + hz), (centre[0] - hx, centre[1], centre[2] + hz)]
        col = rgb(colour)
        for a, b, c in ((pts[0], pts[1], pts[2]), (pts[0], pts[2], pts[3])):
            if cross(sub(b, a), sub(c, a))[1] < 0:
                b, c = c, b
            self.tris.append((a, b, c, col, tint))
        return self

    def cylinder(self, centre, radius, height, colour, segments=12, axis='y', tint=False, top_radius=None,
                 transform=None, radius_z=None, ends='-+', cap_colour=None):
        """A prism around `axis` (a frustum with top_radius, a cone with 0, an oval with radius_z).
        `ends` names the caps it keeps: '-' the one towards -axis, '+' the other; a cap against a
        body or the floor is left out. cap_colour paints the '+' cap (a lid, soil in a pot)."""
        top = radius if top_radius is None else top_radius
        rz = 1.0 if radius_z is None else radius_z / radius
        pts = []
        for y, r in ((-height / 2, radius), (height / 2, top)):
            for s in range(segments):
                a = 2 * math.pi * (s + 0.5) / segments
                pts.append((r * math.cos(a), y, r * rz * math.sin(a)))
        n = segments
        sides = [(s, (s + 1) % n, n + (s + 1) % n, n + s) for s in range(n)]
        top_cap = [tuple(range(n, 2 * n))] if '+' in ends and top != 0 else []
        bottom_cap = [tuple(range(n))] if '-' in ends else []
        if axis == 'x':
            pts = [(p[1], -p[0], p[2]) for p in pts]
        elif axis == 'z':
            pts = [(p[0], p[2], p[1]) for p in pts]
        if top == 0:
            apex = {'y': (0, height / 2, 0), 'x': (height / 2, 0, 0), 'z': (0, 0, height / 2)}[axis]
            pts, sides = pts[:n] + [apex], [(s, (s + 1) % n, n) for s in range(n)]
        pts = [self._place(p, centre, transform) for p in pts]
        # A part's first chunk is all of it that casts a shadow: an upright body lays down its
        # top first (the far end of its shadow, the end one sees), then its sides sunward first.
        if top_cap and (axis == 'y' or cap_colour):
            self.solid(pts, top_cap, cap_colour or colour, tint)
            top_cap = []
        return self.solid(pts, sides + top_cap + bottom_cap, colour, tint, sunward=n)

    def sphere(self, centre, radius, colour, rings=5, segments=8, scale=(1, 1, 1), tint=False, transform=None):
        pts = [(0, 1, 0)]
        for r in range(1, rings):
            phi = math.pi * r / rings
            for s in range(segments):
                th = 2 * math.pi * (s + 0.5 * (r % 2)) / segments
                pts.append((math.sin(phi) * math.cos(th), math.cos(phi), math.sin(phi) * math.sin(th)))
        pts.append((0, -1, 0))
        last = len(pts) - 1
        faces = []
        for s in range(segments):
            faces.append((0, 1 + s, 1 + (s + 1) % segments))
        for r in range(rings - 2):
            a0, b0 = 1 + r * segments, 1 + (r + 1) * segments
            for s in range(segments):
                s1 = (s + 1) % segments
                faces.append((a0 + s, a0 + s1, b0 + s1))
                faces.append((a0 + s, b0 + s1, b0 + s))
        b0 = 1 + (rings - 2) * segments
        for s in range(segments):
            faces.append((b0 + s, b0 + (s + 1) % segments, last))
        pts = [(p[0] * radius * scale[0], p[1] * radius * scale[1], p[2] * radius * scale[2]) for p in pts]
        return self.solid([self._place(p, centre, transform) for p in pts], faces, colour, tint)

    def dome(self, centre, radius, colour, segments=5, scale=(1, 1, 1), tint=False, turn=0.0):
        """The upper half of a ball, open below (it stands on something): an equator, a ring
        half way up turned half a step, and a point on top."""
        sx, sy, sz = scale
        pts = []
        for r, y, off in ((1.0, 0.0, 0.0), (0.7, 0.7, 0.5)):
            for s in range(segments):
                a = math.radians(turn) + 2 * math.pi * (s + off) / segments
                pts.append((r * math.cos(a), y, r * math.sin(a)))
        pts.append((0.0, 1.0, 0.0))
        n = segments
        faces = []
        for s in range(n):
            s1 = (s + 1) % n
            faces += [(s, s1, n + s), (s1, n + s1, n + s), (n + s, n + s1, 2 * n)]
        pts = [(p[0] * radius * sx, p[1] * radius * sy, p[2] * radius * sz) for p in pts]
        return self.solid([add(p, centre) for p in pts], faces, colour, tint,
                          centre=(centre[0], centre[1] + 0.3 * radius * sy, centre[2]), sunward=len(faces))

    def ring(self, centre, outer, inner, depth, colour, segments=16, axis='z', tint=False, front_only=False):
        """A flat ring (a door's rim): made of small boxes-like prisms, each convex. front_only
        keeps the face towards -axis (+y for an upright axis) and the outer rim: a ring on a
        front panel shows nothing else."""
        if front_only:
            return self._front_ring(centre, outer, inner, depth, colour, segments, axis, tint)
        for s in range(segments):
            a0 = 2 * math.pi * s / segments
            a1 = 2 * math.pi * (s + 1) / segments
            quad = []
            for r in (inner, outer):
                for a in (a0, a1):
                    quad.append((r * math.cos(a), r * math.sin(a)))
            pts = []
            for d in (-depth / 2, depth / 2):
                for (u, v) in (quad[0], quad[1], quad[3], quad[2]):
                    p = {'z': (u, v, d), 'x': (d, v, u), 'y': (u, d, v)}[axis]
                    pts.append(add(p, centre))
            faces = [(0, 1, 2, 3), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
            self.solid(pts, faces, colour, tint)
        return self

    def _front_ring(self, centre, outer, inner, depth, colour, segments, axis, tint):
        def at(r, a, d):
            u, v = r * math.cos(a), r * math.sin(a)
            return add({'z': (u, v, d), 'x': (d, v, u), 'y': (u, d, v)}[axis], centre)
        front = depth / 2 if axis == 'y' else -depth / 2
        col = rgb(colour)
        for s in range(segments):
            a0 = 2 * math.pi * (s + 0.5) / segments
            a1 = 2 * math.pi * (s + 1.5) / segments
            face = [at(inner, a0, front), at(outer, a0, front), at(outer, a1, front), at(inner, a1, front)]
            self._solid(face, [(0, 1, 2, 3)], col, tint, at(0, 0, -front), raw=True)
            rim = [at(outer, a0, front), at(outer, a0, -front), at(outer, a1, -front), at(outer, a1, front)]
            self._solid(rim, [(0, 1, 2, 3)], col, tint, at(0, 0, 0), raw=True)
        return self

    @staticmethod
    def _place(p, centre, transform):
        if transform:
            p = transform(p)
        return add(p, centre)


class Model:
    def __init__(self, name):
        self.name = name
        self.parts = []

    def part(self, name, origin=(0.0, 0.0, 0.0), parent=None):
        p = Part(name, origin, parent)
        self.parts.append(p)
        return p


# [SECTION] glTF binary writer


def _pad(b, fill=b'\x00'):
    return b + fill * ((4 - len(b) % 4) % 4)


def write_glb(model, path):
    """Writes `model` as a glTF 2.0 binary: one node per part, one mesh each, vertex colours in
    COLOR_0 (linear, as glTF wants, in bytes) and the tint mask in the application attribute _TINT."""
    blob = bytearray()
    views, accessors, meshes, nodes = [], [], [], []

    def view(data, target):
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(_pad(bytes(data)))
        return len(views) - 1

    def accessor(data, count, kind, lo=None, hi=None, component=5126):
        a = {"bufferView": view(data, 34962), "componentType": component, "count": count, "type": kind}
        if component != 5126:
            a["normalized"] = True
        if lo is not None:
            a["min"], a["max"] = lo, hi
        accessors.append(a)
        return len(accessors) - 1

    index = {p.name: i for i, p in enumerate(model.parts)}
    for part in model.parts:
        pos, nrm, col, tnt = bytearray(), bytearray(), bytearray(), bytearray()
        lo, hi = [1e9] * 3, [-1e9] * 3
        count = 0
        for a, b, c, colour, tint in part.tris:
            n = normalize(cross(sub(b, a), sub(c, a)))
            lin = to_linear(colour)
            # Mirror x into glTF's frame; that turns the winding, so two corners swap.
            for v in (a, c, b):
                m = (-v[0], v[1], v[2])
                pos += struct.pack('<3f', *m)
                nrm += struct.pack('<3f', -n[0], n[1], n[2])
                col += struct.pack('<4B', *(int(round(x * 255)) for x in lin), 255)
                tnt += struct.pack('<f', 1.0 if tint else 0.0)
                lo = [min(lo[i], m[i]) for i in range(3)]
                hi = [max(hi[i], m[i]) for i in range(3)]
                count += 1
        node = {"name": part.name}
        o = part.origin
        if any(abs(x) > 1e-9 for x in o):
            node["translation"] = [-o[0], o[1], o[2]]
        if count:
            attrs = {
                "POSITION": accessor(pos, count, "VEC3", lo, hi),
                "NORMAL": accessor(nrm, count, "VEC3"),
                "COLOR_0": accessor(col, count, "VEC4", component=5121),
                "_TINT": accessor(tnt, count, "SCALAR"),
            }
            meshes.append({"name": part.name, "primitives": [{"attributes": attrs, "mode": 4}]})
            node["mesh"] = len(meshes) - 1
        nodes.append(node)
    roots = []
    for i, part in enumerate(model.parts):
        if part.parent is None:
            roots.append(i)
        else:
            nodes[index[part.parent]].setdefault("children", []).append(i)
    doc = {
        "asset": {"version": "2.0", "generator": "suds tools/models"},
        "scene": 0,
        "scenes": [{"name": model.name, "nodes": roots}],
        "nodes": nodes,
        "meshes": meshes,
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(blob)}],
    }
    js = _pad(json.dumps(doc, separators=(',', ':')).encode(), b' ')
    bn = bytes(blob)
    total = 12 + 8 + len(js) + 8 + len(bn)
    with open(path, 'wb') as f:
        f.write(struct.pack('<4sII', b'glTF', 2, total))
        f.write(struct.pack('<I4s', len(js), b'JSON'))
        f.write(js)
        f.write(struct.pack('<I4s', len(bn), b'BIN\x00'))
        f.write(bn)
