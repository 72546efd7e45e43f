import math, re
from common import *
from extra import cloud, flower, lantern

GOLD_LG = [('0%', '#fff0a0'), ('45%', '#f4c430'), ('100%', '#8a5a08')]

def frame_board(W, H, pre):
    defs = (lg(pre + 'g', GOLD_LG, x1='0%', y1='0%', x2='100%', y2='100%')
            + rg(pre + 'r', [('0%', '#d62828'), ('70%', '#b3121b'), ('100%', '#7a0a10')], cx='50%', cy='45%', r='70%'))
    b = ['<rect x="6" y="10" width="%d" height="%d" rx="30" fill="#000" fill-opacity="0.3"/>' % (W - 8, H - 10),
         '<rect x="2" y="2" width="%d" height="%d" rx="30" fill="url(#%sg)" stroke="#5a3a06" stroke-width="3"/>' % (W - 4, H - 8, pre),
         '<rect x="14" y="14" width="%d" height="%d" rx="20" fill="url(#%sr)" stroke="#6e4606" stroke-width="2"/>' % (W - 28, H - 32, pre),
         '<rect x="24" y="24" width="%d" height="%d" rx="14" fill="none" stroke="#f4c430" stroke-opacity="0.7" stroke-width="2"/>' % (W - 48, H - 52)]
    # faint diamond weave on the cloth
    d = []
    for y in range(40, H - 40, 36):
        for x in range(40 + (18 if (y // 36) % 2 else 0), W - 36, 36):
            d.append('M%d,%d l5,-5 l5,5 l-5,5 Z' % (x - 5, y))
    b.append('<path d="%s" fill="#ffd54f" fill-opacity="0.10"/>' % ' '.join(d))
    return defs, '\n'.join(b)

# The panels' frame in "20192020" (app/scenes/scenes.cpp): 10.2 x 9.1 world units
# at 100 px each, its top edge at world y -0.4.
PANEL_W, PANEL_H = 1020, 910
PANEL_TOP = -0.4

def panel_px(x, y):
    """World (x, y) to the panel picture's pixels."""
    return (x + PANEL_W / 200.0) * 100, (PANEL_TOP - y) * 100

def bet_board(place, ANIMALS):
    # The felt under the bet panel; its seats, chips and cells are pictures
    # of their own (tools/art/board.py).
    return frame_board(PANEL_W, PANEL_H, 'bb')

# The result panel's cells, as on the plate: two above, one below (world
# units, as app/scenes/scenes.cpp places the pictures over them), and the size of
# their pictures.
RESULT_CELLS = [(-2.4, -3.46), (2.4, -3.46), (0, -6.48)]
RESULT_SIZE = 2.7
RESULT_NAME_BELOW = 1.85

def result_panel():
    W, H = PANEL_W, PANEL_H
    defs, b = frame_board(W, H, 'rp')
    defs += (lg('rps', [('0%', '#7a0a10'), ('100%', '#9a0e16')])
             + rg('rpc', [('0%', '#fffaf0'), ('75%', '#fff3d6'), ('100%', '#e8cf9c')], cx='50%', cy='42%', r='55%')
             + lg('rpg', GOLD_LG, x1='0%', y1='0%', x2='100%', y2='100%'))
    p = [b]
    # title strip
    p.append('<rect x="60" y="40" width="900" height="100" rx="50" fill="url(#rps)" stroke="#f4c430" stroke-width="4"/>')
    p.append('<rect x="72" y="52" width="876" height="76" rx="38" fill="none" stroke="#f4c430" stroke-opacity="0.45" stroke-width="2"/>')
    p.append(cloud(128, 104, 0.42, '#f4c430', '0.75'))
    p.append(cloud(892, 104, 0.42, '#f4c430', '0.75', flip=True))
    for (x, y) in ((510, 40), (510, 140)):
        p.append('<path d="M%d,%d l12,-10 l12,10 l-12,10 Z" fill="#ffd54f" stroke="#8a5a08" stroke-width="2"/>' % (x - 12, y))
    k = RESULT_SIZE * 100 / 230.0  # the rings were drawn for a picture 230 px wide
    for (wx, wy) in RESULT_CELLS:
        cx, cy = panel_px(wx, wy)
        cx, cy = int(round(cx)), int(round(cy))
        r = lambda v: int(round(v * k))
        p.append('<circle cx="%d" cy="%d" r="%d" fill="#000" fill-opacity="0.3"/>' % (cx + 3, cy + 6, r(124)))
        p.append('<circle cx="%d" cy="%d" r="%d" fill="url(#rpg)" stroke="#5a3a06" stroke-width="3"/>' % (cx, cy, r(124)))
        p.append('<circle cx="%d" cy="%d" r="%d" fill="#8a5a08"/>' % (cx, cy, r(112)))
        p.append('<circle cx="%d" cy="%d" r="%d" fill="url(#rpc)"/>' % (cx, cy + 2, r(109)))
        p.append('<path d="M%d,%d A%d,%d 0 0,1 %d,%d" fill="none" stroke="#c8a060" stroke-opacity="0.35" stroke-width="6" stroke-linecap="round"/>'
                 % (cx - r(100), cy - r(20), r(104), r(104), cx + r(20), cy - r(100)))
        # the name's plate
        ny = int(round(cy + RESULT_NAME_BELOW * 100))
        p.append('<rect x="%d" y="%d" width="170" height="60" rx="30" fill="#000" fill-opacity="0.25"/>' % (cx - 83, ny - 26))
        p.append('<rect x="%d" y="%d" width="170" height="60" rx="30" fill="#6e060c" stroke="#f4c430" stroke-width="3"/>' % (cx - 85, ny - 30))
    # blossoms beside the lower cell and between the upper two
    (ax, ay), (bx, _), (cx, cy) = [panel_px(x, y) for x, y in RESULT_CELLS]
    for (x, y) in (((ax + bx) / 2, ay), (ax, cy + 40), (bx, cy + 40)):
        p.append(flower(int(x), int(y), 26, '#ffd54f', '#d62828', edge='#8a5a08', sw=2))
    return defs, '\n'.join(p)

# ------------------------------------------------------------------ big backgrounds
def branch(pts_list, widths, col='#4a2410'):
    """pts_list: list of path strings; widths: stroke widths."""
    s = []
    for d, w in zip(pts_list, widths):
        s.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>' % (d, col, w))
    return ''.join(s)

def blossom_branch(tx, ty, sc, flip, kind, rot=0):
    """A flowering branch drawn in a ~460x300 box growing from (0,0) to the right and up."""
    if kind == 'mai':
        pet, cen, edg, notch = '#ffd54f', '#e0701a', '#b07a10', False
    else:
        pet, cen, edg, notch = '#ffb8cc', '#d8345a', '#c8506e', True
    limbs = ['M0,0 C60,-10 120,-40 190,-60 C250,-78 320,-80 420,-130',
             'M190,-60 C210,-100 240,-130 290,-160',
             'M300,-86 C330,-70 370,-50 430,-48',
             'M110,-30 C120,-60 110,-90 130,-120',
             'M250,-140 C270,-170 260,-200 280,-230']
    g = [branch(limbs, [18, 10, 9, 8, 6])]
    g.append('<path d="M0,-4 C60,-14 120,-44 190,-64" fill="none" stroke="#8a5a34" stroke-opacity="0.6" stroke-width="4" stroke-linecap="round"/>')
    fl = [(420, -130, 30), (290, -160, 32), (430, -48, 26), (130, -120, 26), (280, -230, 22), (200, -70, 24), (350, -100, 20), (60, -18, 18), (250, -140, 18)]
    for (x, y, r) in fl:
        g.append(flower(x, y, r, pet, cen, rot=-90 + (x * 7) % 40, edge=edg, sw=2, notch=notch, detail=False))
    buds = [(380, -116), (320, -172), (160, -132), (400, -58), (100, -28), (268, -206)]
    for (x, y) in buds:
        g.append('<circle cx="%d" cy="%d" r="8" fill="%s" stroke="%s" stroke-width="2"/><path d="M%d,%d l-5,6 M%d,%d l5,6" stroke="#3a7a2a" stroke-width="3" stroke-linecap="round"/>' % (x, y, pet, edg, x, y + 6, x, y + 6))
    # a few green leaves
    for (x, y, a) in ((160, -50, -30), (330, -84, 20), (236, -96, -70)):
        g.append('<path d="M0,0 C8,-10 24,-10 32,0 C24,10 8,10 0,0 Z" transform="translate(%d,%d) rotate(%d)" fill="#4a9a3a" stroke="#2a5a1e" stroke-width="2"/>' % (x, y, a))
    sx = -sc if flip else sc
    body = re.sub(r' d="[^"]*"', lambda a: re.sub(r'-?\d+\.\d+', lambda m: str(int(round(float(m.group(0))))), a.group(0)), ''.join(g))
    return '<g transform="translate(%s,%s) rotate(%s) scale(%s,%s)">%s</g>' % (f(tx), f(ty), f(rot), '%.3f' % sx, '%.3f' % sc, body)

def base_bg(pre, centre, stops=None):
    W, H = 1080, 1920
    stops = stops or [('0%', '#d62828'), ('45%', '#b3121b'), ('100%', '#5e050a')]
    defs = rg(pre + 'bg', stops, cx='%d' % centre[0], cy='%d' % centre[1], r='1150', user=True)
    b = ['<rect width="%d" height="%d" fill="#5e050a"/>' % (W, H), '<rect width="%d" height="%d" fill="url(#%sbg)"/>' % (W, H, pre)]
    # tiny gold diamond texture
    d = []
    for j, y in enumerate(range(30, H, 80)):
        x0 = 26 + (40 if j % 2 else 0)
        row = 'M%d,%d l4,-4 4,4 -4,4z' % (x0, y)
        row += ''.join('m80,0 l4,-4 4,4 -4,4z' for _ in range(x0 + 80, W, 80))
        d.append(row)
    b.append('<path d="%s" fill="#ffd54f" fill-opacity="0.08"/>' % ' '.join(d))
    # gold frame along the screen edge
    b.append('<rect x="18" y="18" width="%d" height="%d" rx="26" fill="none" stroke="#f4c430" stroke-opacity="0.55" stroke-width="4"/>' % (W - 36, H - 36))
    b.append('<rect x="30" y="30" width="%d" height="%d" rx="18" fill="none" stroke="#f4c430" stroke-opacity="0.3" stroke-width="2"/>' % (W - 60, H - 60))
    return defs, b

def halo(cx, cy, r):
    return ('<circle cx="%d" cy="%d" r="%d" fill="#ffd54f" fill-opacity="0.05"/>' % (cx, cy, r + 40)
            + '<circle cx="%d" cy="%d" r="%d" fill="none" stroke="#f4c430" stroke-opacity="0.18" stroke-width="3"/>' % (cx, cy, r)
            + '<circle cx="%d" cy="%d" r="%d" fill="none" stroke="#f4c430" stroke-opacity="0.10" stroke-width="2" stroke-dasharray="4 14"/>' % (cx, cy, r + 18))

def bg_game():
    defs, b = base_bg('gm', (540, 790))
    b.append(halo(540, 790, 350))
    # clouds at the sides
    for (x, y, s, fl, op) in ((120, 520, 1.1, False, '0.13'), (960, 430, 1.0, True, '0.13'), (110, 1130, 0.9, False, '0.11'),
                               (980, 1080, 1.1, True, '0.11'), (150, 1560, 1.0, False, '0.12'), (930, 1640, 1.0, True, '0.12'),
                               (540, 1800, 1.3, False, '0.09'), (540, 160, 1.0, False, '0.10')):
        b.append(cloud(x, y, s, '#f4c430', op, flip=fl))
    # lanterns between the corner buttons and the result row
    for (x, top, w, h, pre) in ((262, 36, 96, 142, 'la'), (818, 36, 96, 142, 'lc')):
        d2, g = lantern(x, top, w, h, pre)
        defs += d2
        b.append('<path d="M%d,0 L%d,%d" stroke="#f4c430" stroke-width="3"/>' % (x, x, top))
        b.append(g)
    # blossoms at the bottom corners
    b.append(blossom_branch(0, 1860, 1.2, False, 'mai', rot=-6))
    b.append(blossom_branch(1080, 1860, 1.2, True, 'dao', rot=-6))
    # loose petals and coins scattered along the edges
    for (x, y, r, k) in ((70, 760, 14, 'mai'), (1010, 820, 14, 'dao'), (60, 1380, 12, 'dao'), (1020, 1380, 12, 'mai')):
        pet = '#ffd54f' if k == 'mai' else '#ffb8cc'
        b.append(flower(x, y, r, pet, '#d62828', edge='#b07a10', sw=1.5, op='0.8'))
    return defs, '\n'.join(b)

def firecracker_string(x, top, bottom, pre, n_side=1):
    s = ['<path d="M%d,%d L%d,%d" stroke="#f4c430" stroke-width="4"/>' % (x, 0, x, bottom)]
    y = top
    i = 0
    while y < bottom - 30:
        ang = 155 if i % 2 == 0 else 25
        s.append('<g transform="translate(%d,%d) rotate(%d)">'
                 '<rect x="-4" y="-9" width="52" height="18" rx="4" fill="url(#%sfc)" stroke="#5a0608" stroke-width="2"/>'
                 '<rect x="38" y="-9" width="10" height="18" rx="3" fill="#f4c430" stroke="#8a5a08" stroke-width="1.5"/>'
                 '<rect x="12" y="-9" width="5" height="18" fill="#f4c430" fill-opacity="0.8"/>'
                 '<path d="M48,0 L58,-3" stroke="#f4e8c0" stroke-width="2" stroke-linecap="round"/></g>' % (x, y, ang, pre))
        y += 26
        i += 1
    # knot and tassel at the top
    s.append('<circle cx="%d" cy="%d" r="16" fill="#f4c430" stroke="#8a5a08" stroke-width="2"/>' % (x, top - 24))
    s.append('<path d="M%d,%d l10,14 l-10,14 l-10,-14 Z" fill="#d62828" stroke="#f4c430" stroke-width="3"/>' % (x, top - 38))
    return ''.join(s)

def bg_2019():
    defs, b = base_bg('yr', (540, 780), [('0%', '#c81e24'), ('45%', '#a50f18'), ('100%', '#4e0408')])
    defs += (lg('yrfc', [('0%', '#e8342e'), ('50%', '#ff5a4a'), ('100%', '#9a0e16')], x1='0%', y1='0%', x2='0%', y2='100%')
             + lg('yrw', [('0%', '#8a4a22'), ('12%', '#6e3618'), ('100%', '#3e1c0a')])
             + lg('yre', [('0%', '#c88a4a'), ('100%', '#7a4420')]))
    b.append(halo(540, 495, 350))  # around the plate, at world y 4.65
    # gold lattice frieze at the top
    fr = []
    for x in range(60, 1021, 60):
        fr.append('M%d,70 l30,30 l-30,30 l-30,-30 Z' % x)
    b.append('<path d="%s" fill="none" stroke="#f4c430" stroke-opacity="0.35" stroke-width="3"/>' % ' '.join(fr))
    b.append('<path d="M40,60 L1040,60 M40,140 L1040,140" stroke="#f4c430" stroke-opacity="0.45" stroke-width="3"/>')
    # firecracker strings at both sides
    b.append(firecracker_string(92, 250, 930, 'yr'))
    b.append(firecracker_string(988, 250, 930, 'yr'))
    # side clouds and coins
    for (x, y, s, fl, op) in ((250, 300, 0.9, False, '0.12'), (830, 300, 0.9, True, '0.12'), (200, 880, 0.8, False, '0.1'), (880, 880, 0.8, True, '0.1')):
        b.append(cloud(x, y, s, '#f4c430', op, flip=fl))
    for (x, y, r) in ((230, 860, 22), (860, 830, 20), (170, 520, 16), (910, 560, 16)):
        b.append('<circle cx="%d" cy="%d" r="%d" fill="#f4c430" fill-opacity="0.55" stroke="#8a5a08" stroke-opacity="0.6" stroke-width="2"/>'
                 '<rect x="%s" y="%s" width="%s" height="%s" fill="#6e060c" fill-opacity="0.7"/>' % (x, y, r, f(x - r * 0.3), f(y - r * 0.3), f(r * 0.6), f(r * 0.6)))
    # wooden table under the panels, whose top edge is at world y -0.4 (px 1000)
    top = 985
    b.append('<rect x="0" y="%d" width="1080" height="%d" fill="#000" fill-opacity="0.3"/>' % (top - 14, 1920 - top + 14))
    b.append('<rect x="0" y="%d" width="1080" height="%d" fill="url(#yrw)"/>' % (top, 1920 - top))
    grain = []
    # Wood grain wobble: a fixed Weyl sequence, so the file is the same every build.
    step = [0]
    def wobble(lo, hi):
        step[0] += 1
        return lo + int((step[0] * 0.6180339887 % 1.0) * (hi - lo + 1))
    for k in range((1920 - top - 40) // 44 + 1):
        y = top + 40 + k * 44
        d = 'M0,%d' % y
        x = 0
        while x < 1080:
            nx = x + wobble(120, 220)
            d += ' Q%d,%d %d,%d' % ((x + nx) // 2, y + wobble(-10, 10), nx, y + wobble(-4, 4))
            x = nx
        grain.append(d)
    b.append('<path d="%s" fill="none" stroke="#2a1206" stroke-opacity="0.35" stroke-width="3"/>' % ' '.join(grain))
    b.append('<path d="%s" fill="none" stroke="#c88a4a" stroke-opacity="0.15" stroke-width="2" transform="translate(0,6)"/>' % ' '.join(grain))
    b.append('<rect x="0" y="%d" width="1080" height="22" fill="url(#yre)"/>' % top)
    b.append('<rect x="0" y="%d" width="1080" height="3" fill="#f4c430" fill-opacity="0.7"/>' % (top + 22))
    return defs, '\n'.join(b)

def bg_menu():
    defs, b = base_bg('mn', (540, 1200))
    defs += (lg('mnf', GOLD_LG, x1='0%', y1='0%', x2='100%', y2='100%')
             + lg('mnp', [('0%', '#9a0e16'), ('50%', '#7a0a10'), ('100%', '#5e050a')]))
    # sun burst behind the plaque
    rays = []
    for i in range(36):
        a1 = i * 10; a2 = a1 + 4
        p1 = polar(540, 450, 900, a1); p2 = polar(540, 450, 900, a2)
        rays.append('M540,450 L%s,%s L%s,%s Z' % (f(p1[0]), f(p1[1]), f(p2[0]), f(p2[1])))
    b.append('<path d="%s" fill="#ffd54f" fill-opacity="0.05"/>' % ' '.join(rays))
    # lanterns
    for (x, top, w, h, pre) in ((110, 40, 120, 175, 'la'), (970, 40, 120, 175, 'lb'), (230, 0, 86, 128, 'lc'), (850, 0, 86, 128, 'ld')):
        d2, g = lantern(x, top + 20, w, h, pre)
        defs += d2
        b.append('<path d="M%d,0 L%d,%d" stroke="#f4c430" stroke-width="3"/>' % (x, x, top + 20))
        b.append(g)
    # the title plaque (y 250..650)
    b.append('<rect x="74" y="262" width="932" height="400" rx="46" fill="#000" fill-opacity="0.35"/>')
    b.append('<rect x="70" y="250" width="940" height="400" rx="46" fill="url(#mnf)" stroke="#5a3a06" stroke-width="4"/>')
    b.append('<rect x="90" y="270" width="900" height="360" rx="32" fill="url(#mnp)" stroke="#6e4606" stroke-width="3"/>')
    b.append('<rect x="106" y="286" width="868" height="328" rx="24" fill="none" stroke="#f4c430" stroke-opacity="0.7" stroke-width="3"/>')
    # corner scrolls on the plaque
    for (x, y, sx, sy) in ((122, 302, 1, 1), (958, 302, -1, 1), (122, 598, 1, -1), (958, 598, -1, -1)):
        b.append('<path d="M%d,%d C%d,%d %d,%d %d,%d C%d,%d %d,%d %d,%d" fill="none" stroke="#ffd54f" stroke-width="4" stroke-linecap="round"/>' % (
            x, y + 60 * sy, x, y + 20 * sy, x + 20 * sx, y, x + 60 * sx, y, x + 40 * sx, y + 10 * sy, x + 18 * sx, y + 22 * sy, x + 20 * sx, y + 36 * sy))
    b.append(flower(540, 250, 34, '#ffd54f', '#d62828', edge='#8a5a08', sw=3))
    b.append(flower(540, 650, 26, '#ffd54f', '#d62828', edge='#8a5a08', sw=2.5))
    b.append(cloud(70, 450, 0.55, '#f4c430', '0.9', rot=-90))
    b.append(cloud(1010, 450, 0.55, '#f4c430', '0.9', rot=90))
    # branches: peach blossom top-left under the lanterns is too busy; put them at the sides of the lower part
    b.append(blossom_branch(0, 1880, 1.0, False, 'dao', rot=4))
    b.append(blossom_branch(1080, 1880, 1.0, True, 'mai', rot=4))
    b.append(blossom_branch(0, 860, 0.6, False, 'mai', rot=10))
    b.append(blossom_branch(1080, 860, 0.6, True, 'dao', rot=10))
    for (x, y, s, fl, op) in ((150, 1150, 0.9, False, '0.1'), (930, 1300, 0.9, True, '0.1'), (540, 1820, 1.2, False, '0.1')):
        b.append(cloud(x, y, s, '#f4c430', op, flip=fl))
    return defs, '\n'.join(b)

def walk(place, fn, prefix, **kw):
    return place(fn, prefix, 0, 0, 128)

def build_all(out, place, ANIMALS):
    d, b = bet_board(place, ANIMALS); out('bet_board', PANEL_W, PANEL_H, d, b)
    d, b = result_panel(); out('result_panel', PANEL_W, PANEL_H, d, b)
    d, b = bg_game(); out('bg_game', 1080, 1920, d, b)
    d, b = bg_2019(); out('bg_2019', 1080, 1920, d, b)
    d, b = bg_menu(); out('bg_menu', 1080, 1920, d, b)
    import animals as A
    d, b = place(lambda p: A.crab(p, look=1), 'w', 0, 0, 128); out('walk_crab', 128, 128, d, b)
    d, b = place(A.fish, 'w', 0, 0, 128); out('walk_fish', 128, 128, d, b)
    d, b = place(A.rooster, 'w', 0, 0, 128); out('walk_ga', 128, 128, d, b)
