#!/usr/bin/env python3
"""model_stats: what each .glb costs the renderer, as a table.

    python3 tools/models/model_stats.py                  # content/models
    python3 tools/models/model_stats.py OTHER_FOLDER     # e.g. the models of another commit
    python3 tools/models/model_stats.py BEFORE AFTER     # both, side by side, with totals

Per model: triangles, nodes, instances (the renderer cuts each node's vertices into chunks and
draws each chunk as one instance), vertices shaded (every chunk is shaded whole, used or not)
and shadow vertices (only each node's first chunk casts). The chunk sizes are read from
frontend/ModelBatch.h, so the figures follow the renderer.
"""
import json
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def chunk_sizes():
    """kSmallChunk and kLargeChunk as the renderer declares them (30 and 480 when unreadable)."""
    try:
        with open(os.path.join(HERE, '..', '..', 'frontend', 'ModelBatch.h')) as f:
            text = f.read()
        return tuple(int(re.search(r'k%sChunk\s*=\s*(\d+)' % n, text).group(1)) for n in ('Small', 'Large'))
    except (OSError, AttributeError):
        return 30, 480


SMALL, LARGE = chunk_sizes()


def read_nodes(path):
    """(name, vertex count) of every node, from a glTF binary of non-indexed triangles."""
    with open(path, 'rb') as f:
        data = f.read()
    length, kind = struct.unpack_from('<I4s', data, 12)
    doc = json.loads(data[20:20 + length])
    out = []
    for node in doc.get('nodes', []):
        count = 0
        if 'mesh' in node:
            for prim in doc['meshes'][node['mesh']]['primitives']:
                acc = doc['accessors'][prim['indices']] if 'indices' in prim else \
                    doc['accessors'][prim['attributes']['POSITION']]
                count += acc['count']
        out.append((node.get('name', ''), count))
    return out


def chunks(count):
    """Chunk sizes the renderer cuts `count` vertices into."""
    out, done = [], 0
    while done < count:
        left = count - done
        size = LARGE if left >= LARGE - SMALL else SMALL
        out.append(size)
        done += min(left, size)
    return out


def stats(path):
    nodes = read_nodes(path)
    tris = sum(c for _, c in nodes) // 3
    cut = [chunks(c) for _, c in nodes if c]
    return {
        'tris': tris,
        'nodes': len(cut),
        'instances': sum(len(c) for c in cut),
        'shaded': sum(sum(c) for c in cut),
        'shadow': sum(c[0] for c in cut),
    }


def folder_stats(folder):
    return {f[:-4]: stats(os.path.join(folder, f)) for f in sorted(os.listdir(folder)) if f.endswith('.glb')}


def main(argv):
    here = os.path.join(HERE, '..', '..', 'content', 'models')
    folders = argv[1:3] or [here]
    tables = [folder_stats(f) for f in folders]
    keys = ('tris', 'instances', 'shaded', 'shadow')
    heads = ('triangles', 'instances', 'vertices shaded', 'shadow vertices')
    if len(tables) == 1:
        print('| model | ' + ' | '.join(heads) + ' |')
        print('|---' * (len(heads) + 1) + '|')
        for name, st in tables[0].items():
            print(f"| {name} | " + ' | '.join(str(st[k]) for k in keys) + ' |')
        return 0
    before, after = tables
    print('| model | ' + ' | '.join(heads) + ' |')
    print('|---' * (len(heads) + 1) + '|')
    total = {k: [0, 0] for k in keys}
    for name in sorted(set(before) | set(after)):
        b, a = before.get(name), after.get(name)
        cells = []
        for k in keys:
            bv, av = (b or {}).get(k, 0), (a or {}).get(k, 0)
            total[k][0] += bv
            total[k][1] += av
            cells.append(f'{bv} → {av}')
        print(f'| {name} | ' + ' | '.join(cells) + ' |')
    print('| **all models, once each** | ' + ' | '.join(f'{total[k][0]} → {total[k][1]}' for k in keys) + ' |')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
