#!/usr/bin/env python3
"""Builds every model of the shop and writes content/models/<Name>.glb.

    python3 tools/models/build_models.py            # all models
    python3 tools/models/build_models.py Washer     # just these

Read lowpoly.py first. Each function below makes one model (or a family); MODELS at the end
names them. Units are metres in the game's frame: origin on the floor under the object's
pivot, +y up, machine fronts at -z, characters facing +z. Sizes follow the solids the prefabs
already had, so a model sits where its box was. The .glb files are committed: building and
testing never run this.

What a model costs: the renderer draws each part in chunks of ten triangles (one box without
its underside) and casts the part's shadow from the first chunk alone. So a part opens with
its closed main solid, details are flat panels on its faces, and `model_stats.py` shows the
cost of every model (and compares two folders) after a change.
"""
import math
import os
import sys

from lowpoly import Model, rot_x, rot_y, rot_z, write_glb

OUT = os.path.join(os.path.dirname(__file__), '..', '..', 'content', 'models')

WHITE = '#FFFFFF'
INK = '#1B1B1B'
CHROME = '#C9D1D9'
STEEL = '#8D99AE'
DARK = '#2B2D42'
WOOD = '#C68B59'
WOOD_DARK = '#8D5B3A'
GLASS = '#7FB7E6'
GOLD = '#F4C430'

# [SECTION] Machines and stations
#
# A station is seen from above and from its front: its body comes first (it alone casts the
# shadow), what lies on a face is a flat panel on it, round parts have eight or ten sides, and
# faces against the body, the floor or a slab above are left out.


def washer(name='Washer', body='#F4F6F8', accent='#3A7BD5', dryer=False):
    m = Model(name)
    p = m.part(name)
    p.box((0, 0.8, 0), (1.56, 1.5, 1.52), body)
    p.box((0, 0.03, 0), (1.46, 0.06, 1.42), DARK, skip=('top',))      # plinth
    p.panel((0, 1.551, -0.215), (1.5, 1.03), '#E3E8EE')               # lid
    p.box((0, 1.66, 0.5), (1.5, 0.22, 0.36), '#DCE3EA')                # control panel
    p.panel((0.25, 1.68, 0.315), (0.42, 0.1), '#1B2631', facing='-z')  # display
    p.panel((0.25, 1.68, 0.313), (0.2, 0.05), '#6EE7B7', facing='-z')
    for x in (-0.55, -0.3):
        p.polygon((x, 1.67, 0.315), 0.06, 6, accent, facing='-z')      # knobs
    p.panel((0, 1.42, -0.765), (1.5, 0.1), accent, facing='-z')        # stripe
    p.panel((-0.48, 1.27, -0.765), (0.42, 0.12), '#E5E8EC', facing='-z')  # soap drawer
    p.panel((-0.48, 1.27, -0.767), (0.16, 0.03), STEEL, facing='-z')
    _door(p, (0, 0.72, -0.76), 0.43, 0.56)
    p.box((0.5, 0.72, -0.84), (0.06, 0.22, 0.05), STEEL, skip=('+z',))  # handle
    if dryer:
        for y in (0.2, 0.28):
            p.panel((0, y, -0.765), (1.1, 0.03), '#B8C2CC', facing='-z')  # vent slots
    return m


def _door(p, centre, inner, outer):
    """A round door on a front face at `centre`: the dark drum behind and a chrome rim."""
    x, y, z = centre
    p.polygon((x, y, z - 0.005), inner + 0.02, 10, '#22313F', facing='-z', turn=18)
    p.ring((x, y, z - 0.04), outer, inner, 0.08, CHROME, segments=10, front_only=True)


def washer_drum(name='WasherDrum', glass=GLASS, cloth=('#F28482', '#F6BD60', '#FFFFFF', '#84A59D')):
    """The door's window with the laundry behind it; the drum spins about its own up axis, which
    the prefab turns to face out of the door. Laundry and glint are flat on the glass."""
    m = Model(name)
    p = m.part(name)
    p.polygon((0, 0.015, 0), 0.42, 10, glass, turn=18)
    spots = ((0.18, 0.1), (-0.12, 0.2), (-0.2, -0.12), (0.08, -0.22), (0.0, 0.02))
    for i, ((x, z), c) in enumerate(zip(spots, cloth + (cloth[0],))):
        p.polygon((x, 0.018 + 0.0005 * i, z), 0.12, 6, c, scale=(1.2, 0.9), turn=10 * i)
    p.panel((-0.18, 0.022, 0.22), (0.2, 0.04), '#E8F4FD', transform=lambda q: rot_y(q, 35))
    return m


def package_machine():
    m = Model('PackageMachine')
    p = m.part('PackageMachine')
    p.box((0, 0.5, 0), (1.56, 1.0, 1.5), '#D4A373')                   # cabinet
    p.panel((0, 0.55, -0.755), (1.3, 0.7), '#E9C46A', facing='-z')     # front panel
    p.panel((0, 0.55, -0.757), (0.5, 0.36), '#B08D57', facing='-z')    # parcel sign
    p.panel((0, 0.55, -0.759), (0.08, 0.36), '#F1E3C8', facing='-z')
    p.box((0, 1.05, 0), (1.5, 0.1, 0.8), '#495057')                   # conveyor
    for x in (-0.6, -0.3, 0.0, 0.3, 0.6):
        p.panel((x, 1.101, 0), (0.06, 0.78), '#ADB5BD')                # rollers
    for x in (-0.55, 0.55):                                           # arch over the belt
        p.box((x, 1.45, 0), (0.08, 0.7, 0.9), '#3A7BD5', skip=('top',))
    p.box((0, 1.86, 0), (1.2, 0.1, 0.9), '#3A7BD5')
    p.box((0, 1.75, -0.2), (0.4, 0.12, 0.3), '#1D3557', skip=('top',))  # label printer
    p.box((-0.2, 1.26, 0.1), (0.5, 0.32, 0.4), '#B08D57')              # a parcel on the belt
    p.panel((-0.2, 1.421, 0.1), (0.1, 0.4), '#F1E3C8')
    return m


def tape_roll():
    m = Model('TapeRoll')
    p = m.part('TapeRoll')
    p.ring((0, 0, 0), 0.22, 0.1, 0.12, '#E9D8A6', segments=8, axis='y', front_only=True)
    p.box((0.2, 0, 0), (0.12, 0.1, 0.04), '#B08D57')
    return m


def ironing_bench():
    m = Model('IroningBench')
    p = m.part('IroningBench')
    p.box((0, 0.96, 0), (1.25, 0.04, 0.4), '#6C757D')              # frame under the board
    for a in (28, -28):                                            # crossed legs
        for z in (-0.12, 0.12):
            p.box((0, 0.5, z), (0.05, 1.05, 0.05), STEEL, skip=('top',), transform=lambda q, a=a: rot_z(q, a))
    p.box((0, 0.04, 0), (1.1, 0.05, 0.3), DARK)
    p.box((-0.82, 0.62, 0), (0.4, 0.04, 0.5), WOOD)                # side shelf
    p.box((-0.82, 0.3, 0), (0.04, 0.6, 0.04), WOOD_DARK, skip=('top',))
    p.box((-0.82, 0.7, 0), (0.34, 0.12, 0.4), '#CDEAC0')           # folded pile waiting
    return m


def board_top():
    m = Model('IroningBoardTop')
    p = m.part('IroningBoardTop')
    p.box((-0.1, 0, 0), (1.05, 0.05, 0.48), '#A8DADC')
    p.cylinder((0.42, 0, 0), 0.24, 0.05, '#A8DADC', segments=8, ends='+')
    for x in (-0.4, -0.1, 0.2):
        p.panel((x, 0.0255, 0), (0.06, 0.46), '#F1FAEE')
    return m


def iron():
    m = Model('Iron')
    p = m.part('Iron')
    p.box((0, 0.02, 0), (0.3, 0.04, 0.17), CHROME, taper=0.9)
    p.box((-0.02, 0.0725, 0), (0.26, 0.065, 0.14), '#E63946', taper=0.75)
    p.box((-0.04, 0.13, 0), (0.2, 0.06, 0.05), INK)                 # handle
    return m


def basket():
    m = Model('LaundryBasket')
    p = m.part('LaundryBasket')
    # Hidden in the tub, under the laundry: the solid that throws the basket's shadow.
    p.box((0, 0.43, 0), (0.7, 0.86, 0.7), '#5C4033')
    p.cylinder((0, 0.45, 0), 0.55, 0.9, '#C8A27A', segments=8, top_radius=0.62, ends='')
    for y in (0.25, 0.6):
        p.cylinder((0, y, 0), 0.58 + y * 0.07, 0.07, '#A67C52', segments=8, ends='')   # weave bands
    p.ring((0, 0.88, 0), 0.64, 0.55, 0.06, '#8D6E63', segments=8, axis='y', front_only=True)
    p.polygon((0, 0.895, 0), 0.57, 8, '#5C4033', turn=22.5)                          # inside
    for x in (-0.66, 0.66):
        p.box((x, 0.78, 0), (0.06, 0.1, 0.3), '#8D6E63', skip=('-x' if x > 0 else '+x',))
    return m


def heap(name, colours, shapes=None):
    """A lumpy pile of soft things, each a squashed dome."""
    m = Model(name)
    p = m.part(name)
    spots = shapes or ((0, 0.05, 0, 0.42), (0.25, 0.0, 0.15, 0.3), (-0.28, 0.0, -0.1, 0.32),
                       (0.05, 0.15, -0.22, 0.3), (-0.1, 0.2, 0.2, 0.28), (0.2, 0.22, -0.05, 0.22))
    for i, (x, y, z, r) in enumerate(spots):
        p.dome((x, y, z), r, colours[i % len(colours)], scale=(1.2, 0.55, 1.0), turn=23 * i)
    return m


def counter(name, length, body=WOOD, front='#E9C46A', top='#D08C60', register=True):
    m = Model(name)
    p = m.part(name)
    p.box((0, 0.47, 0), (length - 0.1, 0.94, 0.9), body)
    p.panel((0, 0.5, -0.455), (length - 0.3, 0.6), front, facing='-z')
    for x in [(-length / 2 + 0.35) + i * ((length - 0.7) / 3) for i in range(4)]:
        p.panel((x, 0.5, -0.457), (0.06, 0.6), body, facing='-z')
    p.box((0, 0.97, 0), (length, 0.06, 1.0), top)
    if register:
        rx = length / 2 - 0.7
        p.box((rx, 1.08, 0.1), (0.45, 0.16, 0.38), '#495057')
        tilt = lambda q: rot_x(q, -15)
        p.box((rx, 1.26, 0.18), (0.36, 0.2, 0.04), '#212529', transform=tilt)
        p.panel((rx, 1.26, 0.158), (0.28, 0.13), '#74C69D', facing='-z', transform=tilt)
        p.cylinder((-length / 2 + 0.5, 1.04, 0.1), 0.08, 0.08, GOLD, segments=6, top_radius=0.0, ends='')  # bell
    return m


def upgrade_desk():
    m = Model('UpgradeDesk')
    p = m.part('UpgradeDesk')
    p.box((0, 0.46, 0), (1.5, 0.92, 0.9), '#B5838D')
    p.panel((0, 0.5, -0.455), (1.3, 0.6), '#E5989B', facing='-z')
    p.box((0, 0.95, 0), (1.6, 0.06, 1.0), '#FFCDB2')
    p.panel((0.25, 0.985, 0.05), (0.5, 0.34), '#343A40')                   # laptop
    tilt = lambda q: rot_x(q, 12)
    p.box((0.25, 1.16, 0.23), (0.5, 0.32, 0.03), '#343A40', transform=tilt)
    p.panel((0.25, 1.16, 0.214), (0.44, 0.26), '#4CC9F0', facing='-z', transform=tilt)
    p.panel((-0.4, 0.985, 0.0), (0.3, 0.4), WHITE)                         # papers
    return m


def arrow_sign(name='UpgradeSign'):
    m = Model(name)
    p = m.part(name)
    p.box((0, 0.25, 0), (0.8, 0.5, 0.05), '#FFD166')
    p.panel((0, 0.25, -0.027), (0.72, 0.42), '#FFF3C4', facing='-z')
    p.panel((0, 0.17, -0.029), (0.12, 0.2), '#2D9A4B', facing='-z')
    p.polygon((0, 0.34, -0.029), 0.15, 3, '#2D9A4B', facing='-z', turn=90)
    p.box((0, -0.2, 0.03), (0.06, 0.4, 0.04), STEEL, skip=('top',))
    return m


def vip_counter():
    m = Model('VIPCounter')
    p = m.part('VIPCounter')
    p.box((0, 0.5, 0), (1.9, 0.8, 0.72), '#7B2CBF')
    p.box((0, 0.93, 0), (2.0, 0.08, 0.8), GOLD)
    p.box((0, 0.05, 0), (2.0, 0.1, 0.8), GOLD)
    p.panel((0, 0.5, -0.362), (1.7, 0.6), '#9D4EDD', facing='-z')
    p.polygon((0, 0.5, -0.364), 0.18, 4, GOLD, facing='-z', turn=90)         # a diamond badge
    p.panel((0, 0.005, -1.2), (1.2, 1.4), '#9D0208')                        # red carpet to the queue
    for x in (-0.55, 0.55):
        p.panel((x, 0.006, -1.2), (0.06, 1.4), GOLD)
    return m


def vip_seat():
    m = Model('VIPSeat')
    p = m.part('VIPSeat')
    p.box((0, 0.3, 0), (0.8, 0.2, 0.75), '#9D0208')
    p.box((0, 0.72, 0.32), (0.8, 0.7, 0.14), '#9D0208', taper=0.9)
    for x in (-0.37, 0.37):
        p.box((x, 0.48, 0), (0.1, 0.16, 0.7), '#6A040F')
    p.box((0, 0.1, 0), (0.7, 0.2, 0.65), GOLD, skip=('top',))                # gilt base
    return m


def donation_box():
    m = Model('DonationBox')
    p = m.part('DonationBox')
    p.box((0, 0.35, 0), (1.0, 0.7, 1.0), '#6D597A')
    p.box((0, 0.72, 0), (1.1, 0.06, 1.1), GOLD)
    p.box((0, 1.05, 0), (0.95, 0.6, 0.95), '#A8DADC', skip=('top',))        # glass case
    p.box((0, 1.38, 0), (1.0, 0.06, 1.0), GOLD)
    p.panel((0, 1.411, 0), (0.55, 0.1), INK)                                 # slot
    for x in (-0.075, 0.075):                                                # a heart on the front
        p.polygon((x, 0.43, -0.505), 0.1, 6, '#E5383B', facing='-z')
    p.polygon((0, 0.33, -0.505), 0.165, 3, '#E5383B', facing='-z', turn=-90)
    return m


def print_machine():
    m = Model('PrintMachine')
    p = m.part('PrintMachine')
    p.box((0, 0.45, 0), (1.56, 0.9, 1.36), '#E9EDC9')
    p.box((0, 0.92, 0), (1.6, 0.06, 1.4), '#CCD5AE')
    p.panel((0, 0.45, -0.685), (1.3, 0.5), '#FEFAE0', facing='-z')
    for x, c in ((-0.45, '#1D4ED8'), (-0.15, '#D62828'), (0.15, '#F4C430'), (0.45, INK)):
        p.panel((x, 0.55, -0.687), (0.2, 0.12), c, facing='-z')              # ink swatches
    p.panel((0, 0.82, -0.82), (1.2, 0.35), '#ADB5BD', transform=lambda q: rot_x(q, 10))  # out tray
    for x, c in ((-0.45, '#1D4ED8'), (0.45, '#D62828')):                    # colourant drums
        p.cylinder((x, 1.25, 0.35), 0.25, 0.6, c, segments=8, ends='')
        p.cylinder((x, 1.57, 0.35), 0.26, 0.05, STEEL, segments=8, ends='+')
    p.box((0.6, 1.05, -0.3), (0.3, 0.2, 0.3), '#343A40')                    # control box
    p.panel((0.6, 1.1, -0.452), (0.2, 0.08), '#6EE7B7', facing='-z')
    return m


def print_roller():
    m = Model('PrintRoller')
    p = m.part('PrintRoller')
    p.cylinder((0, 0, 0), 0.14, 0.7, '#6C757D', segments=6)
    for y, c in ((-0.2, '#1D4ED8'), (0.0, '#D62828'), (0.2, '#1D4ED8')):
        p.cylinder((0, y, 0), 0.15, 0.08, c, segments=6, ends='')
    p.box((0.14, 0.0, 0), (0.04, 0.5, 0.06), '#F4C430', skip=('-x',))
    return m


def colourant_drum():
    m = Model('ColourantDrum')
    p = m.part('ColourantDrum')
    p.cylinder((0, 0.675, 0), 0.48, 1.35, '#8E9AAF', segments=8, ends='+', cap_colour='#5C677D')  # under a lid
    for y in (0.25, 0.7, 1.15):
        p.cylinder((0, y, 0), 0.5, 0.07, '#6C757D', segments=8, ends='')
    p.box((0, 0.35, 0.5), (0.14, 0.14, 0.14), STEEL, skip=('-z',))         # tap towards the outlet
    p.box((0, 0.35, 0.6), (0.08, 0.08, 0.12), '#ADB5BD', skip=('-z',))
    p.panel((0, 0.85, -0.465), (0.5, 0.35), '#FFD166', facing='-z')         # warning label
    p.panel((0, 0.85, -0.467), (0.1, 0.22), INK, facing='-z')
    return m


def paint_surface():
    m = Model('PaintSurface')
    p = m.part('PaintSurface')
    p.cylinder((0, 0, 0), 0.4, 0.1, WHITE, segments=8, tint=True, ends='+')
    p.dome((0.15, 0.05, 0.1), 0.08, WHITE, scale=(1, 0.4, 1), tint=True)
    return m


def bin_model():
    m = Model('Bin')
    p = m.part('Bin')
    p.cylinder((0, 0.38, 0), 0.44, 0.76, '#6C757D', segments=8, top_radius=0.5, ends='+')
    p.cylinder((0, 0.78, 0), 0.53, 0.06, '#495057', segments=8)
    p.cylinder((0, 0.4, 0), 0.475, 0.14, '#2D9A4B', segments=8, ends='')
    p.box((0, 0.83, 0), (0.3, 0.06, 0.12), '#343A40')                       # lid handle
    return m


def wrench():
    """An open-ended spanner: a shaft, two jaws round a bolt, a foot."""
    m = Model('Wrench')
    p = m.part('Wrench')
    p.box((0, 0, 0), (0.08, 0.6, 0.04), '#F8961E')
    p.box((0, 0.32, 0), (0.27, 0.07, 0.05), '#F8961E')                      # head
    for x in (-0.1, 0.1):
        p.box((x, 0.42, 0), (0.07, 0.14, 0.05), '#F8961E', skip=('bottom',))  # jaws
    p.box((0, 0.44, 0), (0.08, 0.1, 0.06), '#F1FAEE')                        # bolt between them
    p.box((0, -0.3, 0), (0.12, 0.08, 0.05), '#F8961E')
    return m


def shoe_bench(name, top_colour, tool):
    """Cleaning benches: a work table at the height the work piece rests (1 m), a back board with
    hooks, and the tool of the trade beside the tray."""
    m = Model(name)
    p = m.part(name)
    p.box((0, 0.95, 0), (1.7, 0.08, 0.85), WOOD)
    for x in (-0.78, 0.78):
        for z in (-0.36, 0.36):
            p.box((x, 0.455, z), (0.07, 0.91, 0.07), WOOD_DARK, skip=('top',))
    p.box((0, 0.25, 0), (1.5, 0.04, 0.7), WOOD_DARK)                  # lower shelf
    p.panel((0, 0.991, 0), (1.5, 0.7), top_colour)
    p.box((0, 1.3, 0.4), (1.7, 0.6, 0.06), '#ADB5BD')                 # back board
    for x in (-0.5, 0.0, 0.5):
        p.panel((x, 1.4, 0.368), (0.3, 0.03), STEEL, facing='-z')      # hooks
    for i, x in enumerate((-0.5, 0.3)):                                # supplies on the shelf
        p.box((x, 0.35, 0), (0.22, 0.16, 0.3), ('#4CC9F0', '#90BE6D')[i])
    if tool == 'brush':
        p.box((0.6, 1.07, -0.2), (0.25, 0.06, 0.1), '#E76F51')
        p.box((0.6, 1.02, -0.2), (0.23, 0.04, 0.09), '#F4A261', skip=('top',))
        p.cylinder((-0.6, 1.1, -0.1), 0.08, 0.22, '#4CC9F0', segments=6, ends='+')  # cleaner bottle
    else:
        p.box((0.6, 1.06, -0.2), (0.22, 0.1, 0.14), '#E9C46A')        # sponge
        p.cylinder((-0.6, 1.12, -0.1), 0.09, 0.26, '#90BE6D', segments=6, ends='+')
    return m


def work_tray():
    m = Model('WorkTray')
    p = m.part('WorkTray')
    p.bands((0, -0.005, 0), (0.7, 0.02, 0.45), [(0.02, '#495057')], top='#6C757D')
    return m


def crate():
    """A slatted wooden crate, open on top, its load heaped from 1 m up."""
    m = Model('Crate')
    p = m.part('Crate')
    p.bands((0, 0.45, 0), (1.1, 0.9, 1.1), [(0.9, '#B08968')], top='#5C4033')
    for y in (0.15, 0.45, 0.75):
        for side, z in (('-z', -0.56), ('+z', 0.56)):
            p.panel((0, y, z), (1.1, 0.16), '#DDB892', facing=side)
        for side, x in (('-x', -0.56), ('+x', 0.56)):
            p.panel((x, y, 0), (1.1, 0.16), '#DDB892', facing=side)
    for x in (-0.55, 0.55):
        for z in (-0.55, 0.55):                                    # corner posts: their outer faces
            inner = ('+x' if x < 0 else '-x', '+z' if z < 0 else '-z')
            p.box((x, 0.47, z), (0.08, 0.94, 0.08), '#7F5539', skip=inner)
    return m


def linen_cart():
    """A laundry cart on castors: a canvas tub in a steel frame."""
    m = Model('LinenCart')
    p = m.part('LinenCart')
    p.box((0, 0.6, 0), (1.1, 0.7, 1.1), '#A8DADC', taper=1.05)
    p.box((0, 0.96, 0), (1.2, 0.05, 1.2), STEEL)
    p.box((0, 0.24, 0), (1.2, 0.05, 1.2), STEEL)
    for x in (-0.55, 0.55):
        for z in (-0.55, 0.55):
            p.polygon((x + (0.03 if x > 0 else -0.03), 0.09, z), 0.09, 6, DARK, facing='+x' if x > 0 else '-x')
    return m


def minivan():
    """A customer's minivan, 2.8 m long, facing +z; the body takes the Shape's colour."""
    m = Model('Minivan')
    p = m.part('Minivan')
    p.box((0, 0.55, 0), (1.6, 0.6, 2.8), WHITE, tint=True)
    p.box((0, 1.1, -0.2), (1.5, 0.55, 2.1), WHITE, tint=True, taper=0.92)
    p.panel((0, 1.12, 0.87), (1.4, 0.4), GLASS, facing='+z', transform=lambda q: rot_x(q, -20))  # windscreen
    lean = 0.06 / 0.55                                                 # the cabin's sides lean in
    for z in (-0.7, 0.1):
        for side, x in (('-x', -0.741), ('+x', 0.741)):
            tilt = lambda q, x=x: rot_z(q, math.degrees(math.atan(lean)) * (1 if x > 0 else -1))
            p.panel((x, 1.12, z), (0.65, 0.35), GLASS, facing=side, transform=tilt)
    for x in (-0.6, 0.6):
        p.panel((x, 0.62, 1.401), (0.3, 0.12), '#FFF3B0', facing='+z')   # lamps
        p.panel((x, 0.62, -1.401), (0.25, 0.12), '#E63946', facing='-z')
    for z in (1.41, -1.41):
        p.box((0, 0.3, z), (1.6, 0.14, 0.06), DARK, skip=('-z' if z > 0 else '+z',))
    for x in (-0.78, 0.78):
        for z in (-0.9, 0.9):
            p.cylinder((x, 0.28, z), 0.28, 0.2, INK, segments=6, axis='x', ends='+' if x > 0 else '-')
            p.polygon((x * 1.001 + (0.1 if x > 0 else -0.1), 0.28, z), 0.14, 6, CHROME,
                      facing='+x' if x > 0 else '-x')
    return m


def shoe_dryer():
    m = washer('ShoeDryer', body='#FFF1E6', accent='#F4A261', dryer=True)
    p = m.parts[0]
    for x in (-0.5, 0.0, 0.5):                                        # boot pegs on top
        p.box((x, 1.7, -0.2), (0.07, 0.3, 0.07), STEEL)
    return m


def sewing_machine():
    m = Model('SewingMachine')
    p = m.part('SewingMachine')
    p.box((0, 0.98, 0), (1.5, 0.06, 0.8), WOOD)                        # table
    for x in (-0.68, 0.68):
        p.box((x, 0.475, 0), (0.06, 0.95, 0.7), '#343A40', skip=('top',))
    p.box((0, 0.1, 0), (1.3, 0.04, 0.08), '#343A40')                   # treadle bar
    p.box((0.1, 1.06, 0), (0.7, 0.1, 0.32), '#D62828')                 # machine base
    p.box((0.35, 1.25, 0), (0.2, 0.28, 0.28), '#D62828', skip=('top',))  # pillar
    p.box((0.05, 1.42, 0), (0.7, 0.16, 0.26), '#D62828')               # arm
    p.box((-0.27, 1.26, 0), (0.1, 0.18, 0.16), '#C1121F', skip=('top',))  # head
    p.polygon((0.45, 1.4, -0.135), 0.11, 8, CHROME, facing='-z')       # hand wheel
    p.cylinder((0.1, 1.55, 0), 0.05, 0.1, '#F4A261', segments=6, ends='+')  # thread spool
    p.panel((-0.5, 1.011, -0.1), (0.3, 0.3), '#CDB4DB')                # fabric
    return m


def batch_machine(name, body, accent, drum=True):
    """Sheet and carpet machines: a big front loader, wider than a washer."""
    m = Model(name)
    p = m.part(name)
    p.box((0, 0.85, 0), (1.7, 1.65, 1.56), body)
    p.box((0, 0.03, 0), (1.6, 0.06, 1.46), DARK, skip=('top',))       # plinth
    p.box((0, 1.72, 0), (1.76, 0.08, 1.62), accent)
    p.panel((0, 1.5, -0.785), (1.6, 0.12), accent, facing='-z')
    if drum:
        _door(p, (0, 0.8, -0.78), 0.48, 0.62)
    p.panel((0.66, 1.25, -0.785), (0.26, 0.26), '#1B2631', facing='-z')
    p.panel((0.66, 1.25, -0.787), (0.18, 0.08), '#6EE7B7', facing='-z')
    return m


def expansion_gate():
    m = Model('ExpansionGate')
    p = m.part('ExpansionGate')
    for x in (-1.2, 1.2):
        p.box((x, 0.5, 0), (0.12, 1.0, 0.12), '#F4A261')
        p.cylinder((x, 1.06, 0), 0.1, 0.12, '#F4A261', segments=4, top_radius=0.0)
    for y in (0.4, 0.8):
        p.box((0, y, 0), (2.28, 0.1, 0.05), '#F94144', skip=('-x', '+x'))
    for x in (-0.8, -0.2, 0.4):                                       # slanted boards, seen from both sides
        for side, z in (('-z', -0.03), ('+z', 0.03)):
            p.panel((x, 0.6, z), (0.2, 0.5), WHITE, facing=side, transform=lambda q: rot_z(q, 30))
    return m


# [SECTION] Items


# Items are drawn by the hundred in stacks and piles: each keeps its main solid first (all of it
# a stack below the top shows) and its details as flat faces on that solid.


def shirt(name='Shirt', folds=True):
    m = Model(name)
    p = m.part(name)
    p.box((0, 0.045, 0), (0.48, 0.09, 0.38), WHITE, tint=True)
    p.box((0, 0.1, 0.13), (0.22, 0.02, 0.1), '#D8D8D8', tint=True, skip=('-x', '+x'))   # collar
    if folds:
        for x in (-0.16, 0.16):
            p.panel((x, 0.091, -0.04), (0.04, 0.28), '#E6E6E6', tint=True)             # sleeve folds
    return m


def stains(name, spots=((0.1, 0.0, 0.07), (-0.12, -0.06, 0.075), (0.03, -0.13, 0.06)), y=0.092):
    """Dirt lying on a folded item's top: flat blots, a little apart in height so none fights
    another for the same pixels."""
    m = Model(name)
    p = m.part(name)
    for i, (x, z, r) in enumerate(spots):
        p.polygon((x, y + 0.001 * i, z), r, 5, '#6B5B45' if i % 2 == 0 else '#7D6B4F', scale=(1.3, 1.0),
                  turn=17 * i)
    return m


def shirt_band():
    """The paper band round an ironed shirt: across its top and down both ends, with a label."""
    m = Model('ShirtBand')
    p = m.part('ShirtBand')
    p.panel((0, 0.094, -0.06), (0.5, 0.12), '#FFD60A')
    for side, x in (('-x', -0.25), ('+x', 0.25)):
        p.panel((x, 0.074, -0.06), (0.12, 0.04), '#FFD60A', facing=side)
    p.panel((0.12, 0.095, -0.06), (0.1, 0.1), WHITE)
    return m


def parcel():
    m = Model('Parcel')
    p = m.part('Parcel')
    p.box((0, 0.125, 0), (0.48, 0.25, 0.38), '#B08D57')
    p.panel((0, 0.2505, 0), (0.08, 0.38), '#E9D8A6')                       # tape over the top
    p.panel((0, 0.125, -0.1905), (0.08, 0.25), '#E9D8A6', facing='-z')     # and down the front
    p.panel((0.12, 0.251, 0.08), (0.14, 0.1), WHITE)                        # address label
    return m


def sewn_garment():
    m = shirt('SewnGarment', folds=False)
    p = m.parts[0]
    p.panel((0.08, 0.0905, -0.08), (0.18, 0.16), '#F15BB5')                # stitched edge
    p.panel((0.08, 0.091, -0.08), (0.15, 0.13), WHITE)                      # patch
    return m


def cloth(name='Cloth', pattern=False):
    """Folded fabric: a slab whose top is lighter than its folded edges."""
    m = Model(name)
    p = m.part(name)
    p.bands((0, 0.04, 0), (0.48, 0.08, 0.38), [(0.08, '#E2E2E2')], top=WHITE, tint=True)
    if pattern:
        for (x, z) in ((-0.15, -0.1), (0.0, 0.08), (0.14, -0.06), (-0.12, 0.12)):
            p.polygon((x, 0.081, z), 0.05, 4, '#F8F9FA')
    return m


def shoes(name='Shoes', extra=None):
    m = Model(name)
    p = m.part(name)
    for x in (-0.11, 0.11):
        p.box((x, 0.07, 0.03), (0.15, 0.1, 0.22), WHITE, tint=True, taper=0.85)    # upper
        p.box((x, 0.015, -0.01), (0.16, 0.03, 0.3), DARK, skip=('top',))          # sole
        p.box((x, 0.05, -0.12), (0.14, 0.06, 0.08), WHITE, tint=True, skip=('+z',))  # toe
        p.panel((x, 0.121, 0.09), (0.09, 0.06), '#3A3A3A', tint=True)            # the opening
        p.panel((x, 0.121, 0.0), (0.08, 0.07), '#F8F9FA')                        # laces
    if extra == 'mud':
        for (x, z) in ((-0.13, -0.02), (0.1, 0.05)):
            p.polygon((x, 0.122, z), 0.045, 5, '#5C4033')
        p.polygon((0.12, 0.081, -0.125), 0.04, 5, '#5C4033')
    elif extra == 'drops':
        for (x, y, z) in ((-0.1, 0.14, 0.0), (0.12, 0.15, -0.06), (0.0, 0.18, 0.08)):
            p.sphere((x, y, z), 0.025, '#4895EF', scale=(1, 1.4, 1), rings=2, segments=3)
    return m


def handbag(name='Handbag', dirty=False):
    m = Model(name)
    p = m.part(name)
    p.box((0, 0.11, 0), (0.4, 0.22, 0.2), WHITE, tint=True, taper=0.85)
    front = lambda q: rot_x(q, 3.9)                                     # the front leans in with the taper
    face = lambda y: -0.1 + 0.015 * y / 0.22                            # and stands here at height y
    p.panel((0, 0.19, face(0.19) - 0.002), (0.34, 0.06), '#DDDDDD', tint=True, facing='-z', transform=front)  # flap
    p.panel((0, 0.175, face(0.175) - 0.005), (0.06, 0.04), GOLD, facing='-z', transform=front)  # clasp
    for side, z in (('-z', -0.01), ('+z', 0.01)):                          # the handle, seen from both sides
        for x in (-0.11, 0.11):
            p.panel((x, 0.265, z), (0.03, 0.11), '#5C4033', facing=side)
        p.panel((0, 0.315, z), (0.25, 0.03), '#5C4033', facing=side)
    if dirty:
        for (x, y) in ((-0.1, 0.08), (0.12, 0.13), (0.02, 0.05)):
            p.polygon((x, y, face(y) - 0.003), 0.045, 5, '#3E2C1C', facing='-z', transform=front)
    return m


def sheets(name='Sheets', dirty=False):
    m = Model(name)
    p = m.part(name)
    p.box((0, 0.0875, 0), (0.66, 0.175, 0.48), WHITE, tint=True)
    for side in ('-z', '+z', '-x', '+x'):                                   # the lower sheet, a shade darker
        out = 0.2405 if side[1] == 'z' else 0.3305
        at = (0, 0.044, out if side[0] == '+' else -out) if side[1] == 'z' else (out if side[0] == '+' else -out, 0.044, 0)
        p.panel(at, ((0.66 if side[1] == 'z' else 0.48), 0.0875), '#E8E8E8', tint=True, facing=side)
    p.panel((0, 0.13, -0.241), (0.5, 0.08), '#D0D0D0', tint=True, facing='-z')  # the folded edge
    if dirty:
        for (x, z) in ((0.15, 0.1), (-0.2, -0.1), (0.0, -0.05)):
            p.polygon((x, 0.176, z), 0.07, 5, '#6B5B45', scale=(1.3, 1.0))
    return m


def carpet_roll(name='CarpetRoll', dirty=False):
    m = Model(name)
    p = m.part(name)
    p.cylinder((0, 0.15, 0), 0.15, 0.86, WHITE, segments=8, axis='x', tint=True, ends='')
    for side, x in (('-x', -0.43), ('+x', 0.43)):
        p.polygon((x, 0.15, 0), 0.15, 8, '#CCCCCC', facing=side, tint=True, turn=22.5)
        p.polygon((x * 1.002, 0.15, 0), 0.06, 6, '#8D6E63', facing=side)
    for x in (-0.2, 0.2):
        p.cylinder((x, 0.15, 0), 0.155, 0.05, '#F4E1C1', segments=8, axis='x', ends='')  # bands of pattern
    if dirty:
        top = 0.15 + 0.15 * math.cos(math.pi / 8) + 0.001           # the roll's upper facet
        for (x, z) in ((0.1, -0.02), (-0.3, 0.02), (0.32, 0.01)):
            p.polygon((x, top, z), 0.05, 5, '#3E2C1C', scale=(1.3, 0.9))
    return m


def money():
    m = Model('Money')
    p = m.part('Money')
    p.box((0, 0.03, 0), (0.3, 0.06, 0.15), '#2D9A4B')
    p.panel((0, 0.0605, 0), (0.06, 0.15), '#F1FAEE')                      # paper band
    for side, z in (('-z', -0.0755), ('+z', 0.0755)):
        p.panel((0, 0.03, z), (0.06, 0.06), '#F1FAEE', facing=side)
    return m


# [SECTION] Building: walls, floor, decoration


def floor_tile():
    """Four by four metres of floor: sixteen tiles in two shades of the floor's colour over grout,
    flat quads only (floors cover the whole shop: every vertex counts)."""
    m = Model('FloorTile')
    p = m.part('FloorTile')
    for i in range(4):
        for k in range(4):
            shade = WHITE if (i + k) % 2 == 0 else '#F7F6F4'
            p.quad((-1.5 + i, 0.008, -1.5 + k), (0.985, 0.985), shade, tint=True)
    # The grout last: where a tile covers it, the depth test drops it before it is shaded.
    p.quad((0, 0.004, 0), (4.0, 4.0), '#CFC8C0')
    return m


def wall():
    """Two metres of wall, two high and half a metre thick: skirting below and a cap on top, a
    little proud of it, a rail at 1.25 m and a seam where one length meets the next. Lengths
    stand end to end, so nothing is drawn at the ends but the wall's own faces."""
    m = Model('Wall')
    p = m.part('Wall')
    p.box((0, 1.0, 0), (2.0, 2.0, 0.5), WHITE, tint=True)
    p.box((0, 0.09, 0), (2.0, 0.18, 0.55), '#8D7B68', skip=('-x', '+x'))      # skirting
    p.box((0, 2.02, 0), (2.04, 0.05, 0.56), '#F1ECE4', skip=('-x', '+x'))     # cap
    for side, z in (('-z', -0.2505), ('+z', 0.2505)):
        p.panel((0, 1.25, z), (2.0, 0.05), '#E8E1D8', facing=side)          # rail
        p.panel((0.98, 1.09, z * 1.002), (0.04, 1.82), '#BDB3A6', facing=side)  # seam
    return m


def plant():
    m = Model('Plant')
    p = m.part('Plant')
    p.cylinder((0, 0.2, 0), 0.2, 0.4, '#E76F51', segments=6, top_radius=0.25, ends='+')
    p.polygon((0, 0.401, 0), 0.21, 6, '#5C4033', turn=30)                  # soil inside the rim
    for i, (a, tilt, h) in enumerate(((0, 20, 0.7), (72, 30, 0.6), (144, 25, 0.75), (216, 35, 0.55), (288, 22, 0.65))):
        def leaf(q, a=a, tilt=tilt):
            return rot_y(rot_z(q, tilt), a)
        p.box((0, 0.4 + h / 2, 0), (0.14, h, 0.04), '#2D6A4F' if i % 2 else '#40916C', transform=leaf,
              skip=('-x', '+x'))
    return m


def shelf():
    m = Model('Shelf')
    p = m.part('Shelf')
    for x in (-0.7, 0.7):
        p.box((x, 0.9, 0), (0.05, 1.8, 0.4), WOOD_DARK)
    for y in (0.3, 0.9, 1.5):
        p.box((0, y, 0), (1.35, 0.04, 0.4), WOOD, skip=('-x', '+x'))
    colours = ('#4CC9F0', '#F72585', '#90BE6D', '#F9C74F', '#577590', '#F8961E')
    for row, y in enumerate((0.32, 0.92, 1.52)):
        for i in range(3):
            x = -0.42 + i * 0.42
            c = colours[(i + row * 2) % len(colours)]
            if (i + row) % 2 == 0:
                p.box((x, y + 0.14, 0), (0.2, 0.28, 0.16), c, skip=('+z',))     # detergent box
            else:
                p.cylinder((x, y + 0.15, 0), 0.07, 0.3, c, segments=5, ends='+')  # bottle
    return m


def poster(name, colours):
    m = Model(name)
    p = m.part(name)
    p.box((0, 0, 0), (1.0, 1.3, 0.03), colours[0], skip=('+z',), bottom=True)
    p.panel((0, 0, -0.017), (0.9, 1.2), colours[1], facing='-z')
    p.polygon((0, 0.2, -0.019), 0.25, 8, colours[2], facing='-z')              # a bubble
    p.polygon((0.25, 0.42, -0.019), 0.1, 6, colours[2], facing='-z')
    p.panel((0, -0.35, -0.019), (0.7, 0.12), colours[3], facing='-z')
    p.panel((0, -0.5, -0.019), (0.5, 0.06), colours[3], facing='-z')
    return m


def shop_front():
    """The street side: windows, a door and an awning, seen from inside the shop."""
    m = Model('ShopFront')
    p = m.part('ShopFront')
    p.box((0, 2.3, -0.1), (8.2, 0.4, 0.3), '#E63946')                    # sign band
    for x in (-3.0, -1.0, 1.0, 3.0):
        p.panel((x, 1.1, -0.025), (1.6, 1.3), '#BDE0FE', facing='-z')     # windows
        p.panel((x, 1.1, -0.03), (1.7, 0.06), WHITE, facing='-z')
        p.panel((x, 1.1, -0.03), (0.06, 1.4), WHITE, facing='-z')
    for i in range(8):
        p.panel((-3.5 + i, 2.3, -0.252), (0.5, 0.2), WHITE if i % 2 else '#FFD166', facing='-z')
    for i in range(9):                                                  # awning stripes
        p.box((-4.0 + i, 2.75, -0.35), (1.0, 0.06, 0.7), '#E63946' if i % 2 else WHITE,
              transform=lambda q: rot_x(q, -18), skip=('-x', '+x', '+z'))
    return m


# [SECTION] Characters


def character(name, skin, legs='#3D5A80', shoes='#343A40', hair='#3D2B1F', style='short', extras=()):
    """A person: Body (root; torso and hips), Head, ArmL/ArmR at the shoulders and LegL/LegR at
    the hips. The shirt and sleeves take the Shape's colour, so one model dresses many.
    Crowds are drawn in their dozens: each part is a few solids, faces and hair are painted on
    the head's own facets, and whatever is under a body or a cap is left out."""
    m = Model(name)
    body = m.part('Body')
    # Hips in the trousers' colour under the shirt, one solid; the underside is in the legs.
    body.box((0, 1.06, 0), (0.42, 0.58, 0.26), WHITE, tint=True, taper=1.1, taper_z=1.0)
    for side in ('-z', '+z', '-x', '+x'):                                 # hips in the trousers' colour
        at = {'-z': (0, 0.83, -0.1315), '+z': (0, 0.83, 0.1315), '-x': (-0.2165, 0.83, 0), '+x': (0.2165, 0.83, 0)}
        body.panel(at[side], ((0.425 if side[1] == 'z' else 0.26), 0.12), legs, facing=side)
    front = 0.133                                                         # just off the torso's front
    if 'apron' in extras:
        body.panel((0, 0.99, front), (0.34, 0.42), '#F8F9FA', facing='+z')
    if 'straps' in extras:
        for x in (-0.12, 0.12):
            body.panel((x, 1.12, front), (0.05, 0.46), '#264653', facing='+z')
    if 'tie' in extras:
        body.panel((0, 1.28, front), (0.2, 0.08), WHITE, facing='+z')
        body.panel((0, 1.13, front + 0.002), (0.06, 0.26), '#D62828', facing='+z')
    if 'chain' in extras:
        body.panel((0, 1.25, front), (0.22, 0.03), GOLD, facing='+z')
        body.polygon((0, 1.19, front + 0.002), 0.04, 4, GOLD, facing='+z')
    head = m.part('Head', origin=(0, 1.42, 0), parent='Body')
    _head(head, skin, hair, style, extras)
    for side, x in (('ArmL', -0.28), ('ArmR', 0.28)):
        arm = m.part(side, origin=(x, 1.32, 0), parent='Body')
        arm.box((0, -0.14, 0), (0.13, 0.3, 0.14), WHITE, tint=True)                     # sleeve
        arm.box((0, -0.45, 0), (0.1, 0.36, 0.11), skin, skip=('top',), bottom=True)    # forearm and hand
    for side, x in (('LegL', -0.1), ('LegR', 0.1)):
        leg = m.part(side, origin=(x, 0.8, 0), parent='Body')
        leg.box((0, -0.35, 0), (0.15, 0.7, 0.17), legs)
        leg.box((0, -0.75, 0.04), (0.16, 0.1, 0.27), shoes)
    return m


# Head: neck, jaw, brow and crown rings of six facets (one facing front), closed in a flat top.
HEAD_PROFILE = ((-0.08, 0.08), (0.07, 0.17), (0.26, 0.205), (0.4, 0.15))
FACE_BAND = 1                # jaw to brow: the eyes and the smile
# Degrees that band's front facet leans back from upright: what is painted on it leans with it.
FACE_LEAN = math.degrees(math.atan2((HEAD_PROFILE[2][1] - HEAD_PROFILE[1][1]) * math.cos(math.radians(30.0)),
                                    HEAD_PROFILE[2][0] - HEAD_PROFILE[1][0]))
# Per hair style, the bands of HEAD_PROFILE (0: neck, 1: face, 2: brow to crown, 3: the top)
# whose facets the hair covers, as the smallest angle from the front a covered facet has: 0
# covers the front too, 60 the sides and the back, 120 the back only.
HAIR_STYLES = {
    'short': {2: 60, 3: 0},
    'long': {0: 120, 1: 120, 2: 60, 3: 0},
    'bun': {2: 60, 3: 0},
    'cap': {2: 0, 3: 0},
    'beanie': {2: 0, 3: 0},
    'scarf': {1: 120, 2: 0, 3: 0},
    'sunhat': {2: 0, 3: 0},
    'crown': {2: 60, 3: 0},
}


def _head(head, skin, hair, style, extras):
    covered = HAIR_STYLES.get(style, HAIR_STYLES['short'])

    def paint(band, angle):
        # Facet angles count from +x; the face looks along +z (90 degrees).
        off_front = abs((angle - 90.0 + 180.0) % 360.0 - 180.0)
        hairy = band in covered and off_front >= covered[band] - 1e-6
        return (hair if hairy else skin), False
    head.lathe((0, 0, 0), HEAD_PROFILE, 6, paint, order=(len(HEAD_PROFILE) - 1, FACE_BAND + 1, FACE_BAND))
    lean = lambda q: rot_x(q, FACE_LEAN)
    for x in (-0.055, 0.055):
        head.panel((x, 0.2, _front_z(0.2)), (0.045, 0.06), INK, facing='+z', transform=lean)   # eyes
    head.panel((0, 0.12, _front_z(0.12)), (0.08, 0.02), '#9D4444', facing='+z', transform=lean)  # smile
    if 'glasses' in extras:
        head.panel((0, 0.215, _front_z(0.215) + 0.003), (0.19, 0.02), INK, facing='+z', transform=lean)
    if 'shades' in extras:
        head.panel((0, 0.205, _front_z(0.205) + 0.003), (0.19, 0.07), INK, facing='+z', transform=lean)
    _hat(head, style, hair)


def _front_z(y):
    """How far the face band's front facet stands from the head's axis at height y, plus a
    hair, so that what is painted on it is not lost in it."""
    (y0, r0), (y1, r1) = HEAD_PROFILE[FACE_BAND], HEAD_PROFILE[FACE_BAND + 1]
    r = r0 + (r1 - r0) * (y - y0) / (y1 - y0)
    return r * math.cos(math.radians(30.0)) + 0.004


def _hat(head, style, colour):
    """What stands out of the head's outline: a visor, a bun, a brim, a crown."""
    if style == 'cap':
        head.panel((0, 0.33, 0.2), (0.26, 0.14), colour)
        head.panel((0, 0.32, 0.27), (0.26, 0.02), colour, facing='+z')
    elif style == 'bun':
        head.sphere((0, 0.42, -0.1), 0.09, colour, rings=2, segments=5)
    elif style == 'long':
        head.box((0, 0.13, -0.15), (0.32, 0.3, 0.1), colour, skip=('+z',))
    elif style == 'beanie':
        head.lathe((0, 0, 0), ((0.25, 0.208), (0.31, 0.2)), 6, lambda b, a: ('#E9ECEF', False), top=False)
    elif style == 'sunhat':
        head.polygon((0, 0.31, 0), 0.34, 8, colour, turn=22.5)
    elif style == 'crown':
        _crown(head, (0, 0.36, 0), 0.165, 0.08, 0.08)
    elif style == 'scarf':
        head.box((0, 0.2, -0.19), (0.1, 0.1, 0.06), colour, skip=('+z',))


def _crown(part, centre, radius, height, spike, sides=5):
    """A band of gold facets round the head, a point on each; seen from outside only."""
    ring = []
    for s in range(sides + 1):
        a = math.radians(90 + 360.0 * s / sides)
        ring.append((math.cos(a), math.sin(a)))
    cx, cy, cz = centre
    for s in range(sides):
        (u0, v0), (u1, v1) = ring[s], ring[s + 1]
        lo0 = (cx + radius * u0, cy, cz + radius * v0)
        lo1 = (cx + radius * u1, cy, cz + radius * v1)
        hi0 = (cx + radius * 1.05 * u0, cy + height, cz + radius * 1.05 * v0)
        hi1 = (cx + radius * 1.05 * u1, cy + height, cz + radius * 1.05 * v1)
        tip = (cx + radius * 1.07 * (u0 + u1) / 2, cy + height + spike, cz + radius * 1.07 * (v0 + v1) / 2)
        axis = (cx, cy + height / 2, cz)
        part.face([lo0, lo1, hi1, hi0], GOLD, axis)
        part.face([hi0, hi1, tip], GOLD, (cx, cy + height, cz))


CHARACTERS = {
    'Player': dict(skin='#F4D6B8', legs='#1D3557', shoes='#E63946', hair='#E63946', style='cap', extras=('apron',)),
    'Customer1': dict(skin='#F4D6B8', legs='#3D5A80', hair='#264653', style='beanie'),
    'Customer2': dict(skin='#8D5524', legs='#2B2D42', hair='#E9C46A', style='sunhat'),
    'Customer3': dict(skin='#FFDBAC', legs='#6D597A', hair='#F15BB5', style='bun'),
    'Customer4': dict(skin='#E0AC69', legs='#3D405B', hair='#E76F51', style='cap'),
    'Customer5': dict(skin='#8D5524', legs='#6B705C', hair='#1D3557', style='beanie'),
    'Customer6': dict(skin='#F1C27D', legs='#9C6644', hair='#FFB703', style='sunhat'),
    'VIPCustomer1': dict(skin='#F4D6B8', legs=INK, shoes=INK, hair='#3D2B1F', style='crown', extras=('chain', 'shades')),
    'VIPCustomer2': dict(skin='#C68B59', legs=INK, shoes=INK, hair='#3D2B1F', style='crown', extras=('chain',)),
    'DonorMan1': dict(skin='#F4D6B8', legs='#588157', hair='#3D2B1F', style='short'),
    'DonorMan2': dict(skin='#8D5524', legs='#344E41', hair='#1B1B1B', style='short', extras=('glasses',)),
    'DonorWoman1': dict(skin='#F4D6B8', legs='#6D4C41', hair='#3D2B1F', style='long'),
    'DonorWoman2': dict(skin='#C68642', legs='#432818', hair='#1B1B1B', style='bun'),
    'Porter': dict(skin='#E0AC69', legs='#264653', shoes='#343A40', hair='#2A9D8F', style='cap', extras=('straps',)),
    'Manager': dict(skin='#F1C27D', legs=DARK, shoes=INK, hair='#ADB5BD', style='short', extras=('tie', 'glasses')),
    'Worker': dict(skin='#C68642', legs='#495057', hair='#F4A261', style='scarf', extras=('apron',)),
    'Tailor': dict(skin='#FFDBAC', legs='#5E548E', hair='#6D4C41', style='bun', extras=('apron', 'glasses')),
}


# [SECTION] The list


def models():
    out = [
        washer(), washer_drum(), package_machine(), tape_roll(), ironing_bench(), board_top(), iron(), basket(),
        heap('DirtyHeap', ('#6B5B45', '#7D8F69', '#8E7C93', '#A68A64', '#5E6472', '#8D6E63')),
        heap('ShoeHeap', ('#5C4033', '#6B4F3A', '#4A3B2F')),
        heap('BagHeap', ('#7A5C3E', '#5E503F', '#8D6E63')),
        heap('SheetHeap', ('#8D8D7A', '#A3A380', '#7F7F6A')),
        heap('CarpetHeap', ('#5E3023', '#6F4E37', '#4E342E')),
        counter('ReceptionCounterA', 5.0), counter('ReceptionCounter', 4.0),
        upgrade_desk(), arrow_sign(), vip_counter(), vip_seat(), donation_box(), print_machine(), print_roller(),
        colourant_drum(), paint_surface(), bin_model(), wrench(),
        shoe_bench('ShoeBench', '#CFE1F2', 'brush'), shoe_bench('BagBench', '#F2E1CF', 'sponge'), shoe_dryer(),
        sewing_machine(), batch_machine('SheetMachine', '#EDF6F9', '#83C5BE'),
        batch_machine('CarpetMachine', '#FFE8D6', '#CB997E'), expansion_gate(),
        shirt(), stains('ShirtDirt'), shirt_band(), parcel(), sewn_garment(), cloth('Cloth'),
        cloth('PrintedCloth', pattern=True), shoes('Shoes'), shoes('ShoesDirty', 'mud'), shoes('ShoesWet', 'drops'),
        handbag('Handbag'), handbag('HandbagDirty', dirty=True), sheets('Sheets'), sheets('SheetsDirty', dirty=True),
        work_tray(), crate(), linen_cart(), minivan(),
        washer_drum('ShoeDrum', cloth=('#FFD166', '#6B4F3A', '#4CC9F0', WHITE)),
        washer_drum('SheetDrum', glass='#A9D6E5', cloth=(WHITE, '#E0FBFC', '#CAF0F8', WHITE)),
        washer_drum('CarpetDrum', glass='#A9D6E5', cloth=('#9C6644', '#E76F51', '#7F5539', '#DDB892')),
        counter('ReceptionCounterB', 5.0, front='#8ECAE6'), counter('ReceptionCounterC', 5.0, front='#CDB4DB'),
        counter('MinivanCounter', 5.0, body='#457B9D', front='#A8DADC', top='#E9C46A'),
        carpet_roll('CarpetRoll'), carpet_roll('CarpetRollDirty', dirty=True), money(),
        floor_tile(), wall(), plant(), shelf(), shop_front(),
        poster('PosterBubbles', ('#3A7BD5', '#CAF0F8', WHITE, '#FFD166')),
        poster('PosterSale', ('#E63946', '#FFE5EC', '#FFB4A2', '#1D3557')),
        # One poster colourway for each later area: shoes and bags, print and sew, the minivan.
        poster('PosterShoes', ('#2A9D8F', '#E9F5DB', WHITE, '#264653')),
        poster('PosterPrint', ('#7209B7', '#F1E3FF', '#F72585', '#3A0CA3')),
        poster('PosterVan', ('#457B9D', '#F1FAEE', '#A8DADC', '#E63946')),
    ]
    out += [character(n, **kw) for n, kw in CHARACTERS.items()]
    return out


def main(argv):
    os.makedirs(OUT, exist_ok=True)
    wanted = set(argv[1:])
    for m in models():
        if wanted and m.name not in wanted:
            continue
        write_glb(m, os.path.join(OUT, m.name + '.glb'))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
