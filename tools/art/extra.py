import math
from common import *

BLUE = '#1f4e9c'

# ------------------------------------------------------------------ shared motifs
def cloud(x, y, s, fill, op, rot=0, stroke=None, flip=False):
    """Auspicious cloud: a lobed silhouette with curls, about 130x56 at s=1."""
    sx = -s if flip else s
    d = ('M-62,0 C-74,0 -76,-18 -62,-20 C-64,-38 -40,-44 -30,-30 C-26,-52 6,-56 12,-34 '
         'C20,-50 48,-46 46,-24 C62,-26 72,-10 62,0 Z')
    curl = ('M-44,-14 C-44,-24 -30,-24 -32,-14 M-6,-24 C-6,-36 12,-36 10,-24 C9,-18 2,-18 2,-24 '
            'M28,-14 C28,-24 42,-22 40,-14')
    st = stroke or '#8a0a12'
    return ('<g transform="translate(%s,%s) rotate(%s) scale(%s,%s)" opacity="%s">'
            '<path d="%s" fill="%s"/><path d="%s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round" stroke-opacity="0.6"/></g>'
            % (f(x), f(y), f(rot), f(sx) if abs(sx) >= 1 else ('%.3f' % sx), f(s) if s >= 1 else ('%.3f' % s), op, d, fill, curl, st))

def flower(cx, cy, r, petal, centre, n=5, rot=-90, edge=None, op=None, sw=None, notch=False, detail=True):
    """n-petal blossom (hoa mai / hoa dao) of radius r."""
    parts = []
    ed = edge or '#b07a10'
    sw = sw or max(1.0, r * 0.06)
    for i in range(n):
        a = rot + i * 360.0 / n
        if notch:
            l = polar(cx, cy, r * 0.95, a - 32); rr = polar(cx, cy, r * 0.95, a + 32)
            m1 = polar(cx, cy, r * 1.05, a - 12); m2 = polar(cx, cy, r * 1.05, a + 12)
            nt = polar(cx, cy, r * 0.84, a)
            parts.append('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % (
                f(cx), f(cy), f(l[0]), f(l[1]), f(m1[0]), f(m1[1]), f(nt[0]), f(nt[1]),
                f(m2[0]), f(m2[1]), f(rr[0]), f(rr[1]), f(cx), f(cy)))
        else:
            l = polar(cx, cy, r * 0.78, a - 40); rr = polar(cx, cy, r * 0.78, a + 40)
            m1 = polar(cx, cy, r * 1.08, a - 18); m2 = polar(cx, cy, r * 1.08, a + 18)
            parts.append('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % (
                f(cx), f(cy), f(l[0]), f(l[1]), f(m1[0]), f(m1[1]), f(polar(cx, cy, r, a)[0]), f(polar(cx, cy, r, a)[1]),
                f(m2[0]), f(m2[1]), f(rr[0]), f(rr[1]), f(cx), f(cy)))
    o = (' opacity="%s"' % op) if op is not None else ''
    s = '<g%s><path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (o, ' '.join(parts), petal, ed, f(sw))
    # stamens
    k = 10 if (r >= 24 and detail) else 5
    st = []; dots = []
    for i in range(k):
        a = rot + 18 + i * 360.0 / k
        p1 = polar(cx, cy, r * 0.45, a)
        st.append('M%s,%s L%s,%s' % (f(cx), f(cy), f(p1[0]), f(p1[1])))
        rd = max(1.2, r * 0.06)
        dots.append('M%s,%s a%s,%s 0 1,0 %s,0 a%s,%s 0 1,0 %s,0 Z' % (f(p1[0] - rd), f(p1[1]), f(rd), f(rd), f(2 * rd), f(rd), f(rd), f(-2 * rd)))
    if r >= 24 and detail:
        s += '<path d="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (' '.join(st), ed, f(max(0.8, r * 0.04)))
    s += '<path d="%s" fill="%s"/>' % (' '.join(dots), centre)
    s += '<circle cx="%s" cy="%s" r="%s" fill="%s"/></g>' % (f(cx), f(cy), f(r * 0.18), centre)
    return s

def lantern(cx, top, w, h, pfx, string=True):
    """Red lantern hanging from (cx, top). Gradient ids prefixed by pfx (defs returned)."""
    defs = (lg(pfx + 'lr', [('0%', '#8a0a10'), ('35%', '#e8342e'), ('60%', '#d62828'), ('100%', '#7a0a10')], x1='0%', y1='0%', x2='100%', y2='0%')
            + lg(pfx + 'lg', [('0%', '#b07a10'), ('40%', '#ffe58a'), ('100%', '#b07a10')], x1='0%', y1='0%', x2='100%', y2='0%'))
    b = []
    capw = w * 0.5; caph = h * 0.09
    y0 = top
    if string:
        b.append('<path d="M%s,%s L%s,%s" stroke="#f4c430" stroke-width="%s"/>' % (f(cx), f(top - h * 0.25), f(cx), f(top + 2), f(max(2, w * 0.03))))
    b.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="url(#%slg)" stroke="#7a5208" stroke-width="%s"/>'
             % (f(cx - capw / 2), f(y0), f(capw), f(caph), f(caph * 0.3), pfx, f(max(1.5, w * 0.02))))
    by0 = y0 + caph * 0.8; by1 = y0 + h * 0.72
    bh = by1 - by0
    body = ('M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z' % (
        f(cx - capw / 2), f(by0), f(cx - w * 0.66), f(by0 + bh * 0.08), f(cx - w * 0.66), f(by1 - bh * 0.08), f(cx - capw / 2), f(by1),
        f(cx + capw / 2), f(by1), f(cx + w * 0.66), f(by1 - bh * 0.08), f(cx + w * 0.66), f(by0 + bh * 0.08), f(cx + capw / 2), f(by0)))
    b.append('<path d="%s" fill="url(#%slr)" stroke="#5a0608" stroke-width="%s"/>' % (body, pfx, f(max(2, w * 0.025))))
    ribs = []
    for k in (-0.32, 0.32):
        ribs.append('M%s,%s C%s,%s %s,%s %s,%s' % (f(cx + k * capw), f(by0), f(cx + k * w * 1.05), f(by0 + bh * 0.2), f(cx + k * w * 1.05), f(by1 - bh * 0.2), f(cx + k * capw), f(by1)))
    ribs.append('M%s,%s L%s,%s' % (f(cx), f(by0), f(cx), f(by1)))
    b.append('<path d="%s" fill="none" stroke="#f4c430" stroke-opacity="0.55" stroke-width="%s"/>' % (' '.join(ribs), f(max(1.2, w * 0.02))))
    # glow
    b.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffd54f" fill-opacity="0.18"/>' % (f(cx - w * 0.12), f((by0 + by1) / 2), f(w * 0.18), f(bh * 0.32)))
    b.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="url(#%slg)" stroke="#7a5208" stroke-width="%s"/>'
             % (f(cx - capw / 2), f(by1 - caph * 0.2), f(capw), f(caph), f(caph * 0.3), pfx, f(max(1.5, w * 0.02))))
    # tassel
    ty0 = by1 + caph * 0.8
    b.append('<circle cx="%s" cy="%s" r="%s" fill="#f4c430" stroke="#7a5208" stroke-width="%s"/>' % (f(cx), f(ty0 + w * 0.04), f(w * 0.06), f(max(1, w * 0.015))))
    tl = top + h - (ty0 + w * 0.08)
    tas = 'M%s,%s L%s,%s L%s,%s L%s,%s Z' % (f(cx - w * 0.05), f(ty0 + w * 0.08), f(cx + w * 0.05), f(ty0 + w * 0.08), f(cx + w * 0.1), f(top + h), f(cx - w * 0.1), f(top + h))
    b.append('<path d="%s" fill="#f4c430" stroke="#b07a10" stroke-width="%s" stroke-linejoin="round"/>' % (tas, f(max(1, w * 0.015))))
    b.append('<path d="M%s,%s L%s,%s M%s,%s L%s,%s" stroke="#b07a10" stroke-width="%s"/>' % (
        f(cx - w * 0.02), f(ty0 + w * 0.12), f(cx - w * 0.04), f(top + h - 2), f(cx + w * 0.02), f(ty0 + w * 0.12), f(cx + w * 0.04), f(top + h - 2), f(max(1, w * 0.012))))
    return defs, '\n'.join(b)

# ------------------------------------------------------------------ plate and bowl
def plate():
    c = 320
    defs = (rg('pw', [('0%', '#ffffff'), ('70%', '#fbf6ea'), ('88%', '#efe4cc'), ('100%', '#e4d6b8')], cx='50%', cy='50%', r='50%')
            + rg('pr', [('0%', '#ffffff'), ('80%', '#fbf7ee'), ('100%', '#e9dcc0')], cx='45%', cy='42%', r='55%'))
    b = []
    b.append('<circle cx="328" cy="334" r="306" fill="#000" fill-opacity="0.28"/>')
    b.append('<circle cx="320" cy="320" r="308" fill="url(#pr)" stroke="#b8a47c" stroke-width="3"/>')
    # rim decoration
    b.append('<path d="%s" fill="%s" fill-rule="evenodd"/>' % (ring_path(c, c, 300, 292), BLUE))
    # lotus petals
    petals = []; inner = []
    n = 28
    for i in range(n):
        a = i * 360.0 / n
        w = 180.0 / n * 0.92
        bl = polar(c, c, 256, a - w); br = polar(c, c, 256, a + w)
        tip = polar(c, c, 287, a)
        c1 = polar(c, c, 282, a - w * 1.1); c2 = polar(c, c, 282, a + w * 1.1)
        petals.append('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(bl[0]), f(bl[1]), f(c1[0]), f(c1[1]), f(tip[0]), f(tip[1]), f(c2[0]), f(c2[1]), f(br[0]), f(br[1])))
        ib = polar(c, c, 258, a); it = polar(c, c, 277, a)
        il = polar(c, c, 262, a - w * 0.5); ir = polar(c, c, 262, a + w * 0.5)
        inner.append('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(il[0]), f(il[1]), f(polar(c, c, 274, a - w * 0.6)[0]), f(polar(c, c, 274, a - w * 0.6)[1]), f(it[0]), f(it[1]),
                                                     f(polar(c, c, 274, a + w * 0.6)[0]), f(polar(c, c, 274, a + w * 0.6)[1]), f(ir[0]), f(ir[1])))
    b.append('<path d="%s" fill="#dce7f6" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (' '.join(petals), BLUE))
    b.append('<path d="%s" fill="#3a6ab8"/>' % ' '.join(inner))
    # dots between petal tips
    dots = []
    for i in range(n):
        x, y = polar(c, c, 286, (i + 0.5) * 360.0 / n)
        dots.append('M%s,%s m-2.5,0 a2.5,2.5 0 1,0 5,0 a2.5,2.5 0 1,0 -5,0 Z' % (f(x), f(y)))
    b.append('<path d="%s" fill="%s"/>' % (' '.join(dots), BLUE))
    b.append('<path d="%s" fill="%s" fill-rule="evenodd"/>' % (ring_path(c, c, 256, 251), BLUE))
    # the well
    b.append('<circle cx="320" cy="320" r="246" fill="url(#pw)"/>')
    b.append('<circle cx="320" cy="320" r="238" fill="none" stroke="%s" stroke-opacity="0.55" stroke-width="2"/>' % BLUE)
    b.append('<circle cx="320" cy="320" r="150" fill="none" stroke="%s" stroke-opacity="0.12" stroke-width="3"/>' % BLUE)
    b.append('<circle cx="320" cy="320" r="142" fill="none" stroke="%s" stroke-opacity="0.08" stroke-width="2"/>' % BLUE)
    # gloss
    b.append('<path d="M76,250 A250,250 0 0,1 250,76" fill="none" stroke="#fff" stroke-opacity="0.85" stroke-width="10" stroke-linecap="round"/>')
    b.append('<path d="M150,200 A200,200 0 0,1 200,150" fill="none" stroke="#fff" stroke-opacity="0.5" stroke-width="14" stroke-linecap="round"/>')
    return defs, '\n'.join(b)

def bowl():
    c = 340
    defs = (rg('bwr', [('0%', '#f04a3a'), ('45%', '#d62828'), ('80%', '#a50f18'), ('100%', '#6e060c')], cx='44%', cy='40%', r='62%')
            + lg('bwg', [('0%', '#fff0a0'), ('45%', '#f4c430'), ('100%', '#a06a0a')], x1='0%', y1='0%', x2='100%', y2='100%')
            + rg('bwf', [('0%', '#c81e24'), ('100%', '#8a0a12')], cx='50%', cy='50%', r='50%'))
    b = []
    b.append('<circle cx="340" cy="340" r="340" fill="#8a0a12"/>')
    b.append('<circle cx="340" cy="340" r="337" fill="url(#bwr)"/>')
    # rim rings
    b.append('<path d="%s" fill="url(#bwg)" fill-rule="evenodd"/>' % ring_path(c, c, 332, 320))
    b.append('<circle cx="340" cy="340" r="312" fill="none" stroke="#f4c430" stroke-width="2.5"/>')
    # cloud band
    for i in range(10):
        a = i * 36
        x, y = polar(c, c, 280, a)
        b.append(cloud(x, y + 0, 0.52, '#f4c430', '1', rot=a + 90))
    # petals between clouds
    for i in range(10):
        a = i * 36 + 18
        x, y = polar(c, c, 282, a)
        b.append(flower(x, y, 13, '#ffd54f', '#b3121b', edge='#a06a0a', sw=1.5))
    b.append('<circle cx="340" cy="340" r="248" fill="none" stroke="#f4c430" stroke-width="4"/>')
    b.append('<circle cx="340" cy="340" r="240" fill="none" stroke="#f4c430" stroke-width="1.5"/>')
    # radiating gold lines (lacquer inlay) between ring and foot
    rays = []
    for i in range(24):
        a = i * 15
        p1 = polar(c, c, 128, a); p2 = polar(c, c, 228, a)
        rays.append('M%s,%s L%s,%s' % (f(p1[0]), f(p1[1]), f(p2[0]), f(p2[1])))
    b.append('<path d="%s" stroke="#f4c430" stroke-opacity="0.25" stroke-width="3" stroke-linecap="round"/>' % ' '.join(rays))
    # diamonds on the rays
    dia = []
    for i in range(24):
        a = i * 15 + 7.5
        x, y = polar(c, c, 200, a)
        dia.append('M%s,%s l6,-8 l6,8 l-6,8 Z' % (f(x - 6), f(y)))
    b.append('<path d="%s" fill="#f4c430" fill-opacity="0.7"/>' % ' '.join(dia))
    # foot ring (the bowl is upside down, so its foot faces us)
    b.append('<circle cx="346" cy="350" r="112" fill="#3a0204" fill-opacity="0.45"/>')
    b.append('<circle cx="340" cy="340" r="110" fill="url(#bwg)" stroke="#7a5208" stroke-width="3"/>')
    b.append('<circle cx="340" cy="340" r="94" fill="#b07a10"/>')
    b.append('<circle cx="340" cy="342" r="90" fill="url(#bwf)"/>')
    b.append('<circle cx="340" cy="340" r="72" fill="none" stroke="#f4c430" stroke-width="2.5" stroke-opacity="0.8"/>')
    b.append(flower(340, 340, 50, '#ffd54f', '#b3121b', edge='#8a5a08', sw=2.5))
    # soft highlight on the dome
    b.append('<path d="M70,300 C80,170 170,80 300,66 C200,110 120,190 100,310 Z" fill="#fff" fill-opacity="0.18"/>')
    b.append('<path d="M250,268 C268,248 290,236 312,232" fill="none" stroke="#fff" stroke-opacity="0.45" stroke-width="8" stroke-linecap="round"/>')
    b.append('<ellipse cx="250" cy="230" rx="120" ry="80" transform="rotate(-40 250 230)" fill="#fff" fill-opacity="0.06"/>')
    return defs, '\n'.join(b)

# ------------------------------------------------------------------ buttons
def gold_round(S, pre='g'):
    c = S / 2.0; R = S * 0.46
    defs = (rg(pre + 'gf', [('0%', '#fff6c0'), ('40%', '#ffd54f'), ('80%', '#f0b020'), ('100%', '#c8860e')], cx='42%', cy='34%', r='66%')
            + lg(pre + 'gr', [('0%', '#ffe58a'), ('100%', '#8a5a08')], x1='0%', y1='0%', x2='0%', y2='100%'))
    b = ['<circle cx="%s" cy="%s" r="%s" fill="#000" fill-opacity="0.3"/>' % (f(c), f(c + S * 0.035), f(R + S * 0.02)),
         '<circle cx="%s" cy="%s" r="%s" fill="url(#%sgr)" stroke="#6e4606" stroke-width="%s"/>' % (f(c), f(c), f(R), pre, f(S * 0.012)),
         '<circle cx="%s" cy="%s" r="%s" fill="url(#%sgf)"/>' % (f(c), f(c), f(R * 0.88), pre),
         '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#b07a10" stroke-opacity="0.6" stroke-width="%s"/>' % (f(c), f(c), f(R * 0.8), f(S * 0.008)),
         '<path d="M%s,%s A%s,%s 0 0,1 %s,%s" fill="none" stroke="#fff" stroke-opacity="0.7" stroke-width="%s" stroke-linecap="round"/>' % (
             f(c - R * 0.62), f(c - R * 0.3), f(R * 0.68), f(R * 0.68), f(c + R * 0.1), f(c - R * 0.68), f(S * 0.03))]
    return defs, '\n'.join(b)

def red_round(S, pre='r', grey=False):
    c = S / 2.0; R = S * 0.46
    face = [('0%', '#f0504a'), ('55%', '#d62828'), ('100%', '#8a0a12')] if not grey else [('0%', '#b89090'), ('55%', '#946a6a'), ('100%', '#5e3e3e')]
    rim = [('0%', '#fff0a0'), ('50%', '#f4c430'), ('100%', '#8a5a08')] if not grey else [('0%', '#e8dcc0'), ('50%', '#bfae86'), ('100%', '#6e6048')]
    defs = (rg(pre + 'rf', face, cx='42%', cy='34%', r='66%')
            + lg(pre + 'rr', rim, x1='0%', y1='0%', x2='100%', y2='100%'))
    b = ['<circle cx="%s" cy="%s" r="%s" fill="#000" fill-opacity="0.3"/>' % (f(c), f(c + S * 0.035), f(R + S * 0.02)),
         '<circle cx="%s" cy="%s" r="%s" fill="url(#%srr)" stroke="#5a3a06" stroke-width="%s"/>' % (f(c), f(c), f(R), pre, f(S * 0.012)),
         '<circle cx="%s" cy="%s" r="%s" fill="url(#%srf)" stroke="#5a0608" stroke-width="%s"/>' % (f(c), f(c), f(R * 0.84), pre, f(S * 0.01)),
         '<path d="M%s,%s A%s,%s 0 0,1 %s,%s" fill="none" stroke="#fff" stroke-opacity="0.45" stroke-width="%s" stroke-linecap="round"/>' % (
             f(c - R * 0.6), f(c - R * 0.28), f(R * 0.66), f(R * 0.66), f(c + R * 0.1), f(c - R * 0.64), f(S * 0.03))]
    return defs, '\n'.join(b)

ICON = '#b3121b'
ICON_D = '#6e060c'

def dome_icon(tr, fill=ICON):
    """A bowl seen from the side, upside down, about 100 wide, base line at y=0, centred on x=0."""
    return ('<g transform="%s"><path d="M-52,0 C-52,-40 -28,-60 0,-60 C28,-60 52,-40 52,0 Z" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>'
            '<rect x="-14" y="-70" width="28" height="12" rx="4" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>'
            '<path d="M-34,-14 C-34,-32 -22,-44 -8,-48" fill="none" stroke="#fff" stroke-opacity="0.5" stroke-width="6" stroke-linecap="round"/>'
            '<path d="M-52,-8 L52,-8" stroke="#f4c430" stroke-width="4"/></g>' % (tr, fill, ICON_D, fill, ICON_D))

def btn_open():
    defs, b = gold_round(256)
    ic = []
    ic.append('<ellipse cx="128" cy="190" rx="66" ry="13" fill="%s" stroke="%s" stroke-width="5"/>' % (ICON, ICON_D))
    ic.append('<ellipse cx="128" cy="186" rx="40" ry="5" fill="#fff" fill-opacity="0.35"/>')
    ic.append(dome_icon('translate(132,150) rotate(-14)'))
    # up arrow
    ic.append('<path d="M128,36 L160,70 L142,70 L142,84 L114,84 L114,70 L96,70 Z" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (ICON, ICON_D))
    # lift lines
    ic.append('<path d="M72,168 L64,178 M92,172 L88,180 M182,162 L192,172" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % ICON_D)
    return defs, b + '\n' + '\n'.join(ic)

def btn_shake():
    defs, b = gold_round(256)
    ic = []
    ic.append('<ellipse cx="128" cy="176" rx="70" ry="13" fill="%s" stroke="%s" stroke-width="5"/>' % (ICON, ICON_D))
    ic.append(dome_icon('translate(128,168) rotate(-8)'))
    arcs = 'M52,96 C40,112 40,136 52,152 M36,84 C20,108 20,140 36,164 M204,96 C216,112 216,136 204,152 M220,84 C236,108 236,140 220,164'
    ic.append('<path d="%s" fill="none" stroke="%s" stroke-width="8" stroke-linecap="round"/>' % (arcs, ICON))
    # tiny dice hopping above
    for (x, y, r) in ((92, 62, -14), (128, 50, 6), (164, 62, 18)):
        ic.append('<g transform="translate(%d,%d) rotate(%d)"><rect x="-13" y="-13" width="26" height="26" rx="6" fill="#fff3d6" stroke="%s" stroke-width="4"/>'
                  '<circle cx="0" cy="0" r="4" fill="%s"/></g>' % (x, y, r, ICON_D, ICON))
    return defs, b + '\n' + '\n'.join(ic)

def speaker(cx, cy, s, fill, edge, waves=True, cross=None):
    t = 'translate(%s,%s) scale(%s)' % (f(cx), f(cy), ('%.3f' % s))
    g = ['<g transform="%s">' % t]
    g.append('<path d="M-40,-14 L-22,-14 L4,-36 L4,36 L-22,14 L-40,14 Z" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (fill, edge))
    if waves:
        g.append('<path d="M16,-16 C24,-8 24,8 16,16 M28,-28 C42,-14 42,14 28,28" fill="none" stroke="%s" stroke-width="14" stroke-linecap="round"/>' % edge)
        g.append('<path d="M16,-16 C24,-8 24,8 16,16 M28,-28 C42,-14 42,14 28,28" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>' % fill)
    if cross:
        g.append('<path d="M18,-16 L46,16 M46,-16 L18,16" stroke="%s" stroke-width="15" stroke-linecap="round"/>' % edge)
        g.append('<path d="M18,-16 L46,16 M46,-16 L18,16" stroke="%s" stroke-width="8" stroke-linecap="round"/>' % cross)
    g.append('</g>')
    return ''.join(g)

def btn_vol(on):
    defs, b = red_round(160, grey=not on)
    if on:
        ic = speaker(76, 80, 1.0, '#ffd54f', '#6e060c')
    else:
        ic = speaker(76, 80, 1.0, '#e8dcc0', '#3e2a2a', waves=False, cross='#ff6a5a')
    return defs, b + '\n' + ic

def btn_back():
    defs, b = red_round(160)
    arrow = 'M70,46 L36,80 L70,114 M40,80 L118,80'
    ic = ('<path d="%s" fill="none" stroke="#6e060c" stroke-width="24" stroke-linecap="round" stroke-linejoin="round"/>'
          '<path d="%s" fill="none" stroke="#ffd54f" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/>' % (arrow, arrow))
    return defs, b + '\n' + ic

def menu_sound(on):
    defs, b = gold_round(160)
    if on:
        ic = speaker(76, 80, 1.0, ICON, ICON_D)
    else:
        b += '\n<circle cx="80" cy="80" r="64" fill="#6e4606" fill-opacity="0.25"/>'
        ic = speaker(76, 80, 1.0, '#8a5a50', '#4e2e26', waves=False, cross='#d62828')
    return defs, b + '\n' + ic

def menu_exit():
    defs, b = gold_round(160)
    d = 'M56,54 A36,36 0 1,0 104,54 M80,36 L80,80'
    ic = ('<path d="%s" fill="none" stroke="%s" stroke-width="20" stroke-linecap="round"/>'
          '<path d="%s" fill="none" stroke="%s" stroke-width="11" stroke-linecap="round"/>' % (d, ICON_D, d, ICON))
    return defs, b + '\n' + ic

def menu_wide(kind):
    if kind == 'play':
        face = [('0%', '#e8403a'), ('50%', '#c81e24'), ('100%', '#8a0a12')]
    elif kind == 'watch':
        face = [('0%', '#3a7ad0'), ('50%', '#1e56a8'), ('100%', '#0c2c60')]
    else:
        face = [('0%', '#2e9a5a'), ('50%', '#1e7a46'), ('100%', '#0c4628')]
    defs = (lg('mwf', face, x1='0%', y1='0%', x2='0%', y2='100%')
            + lg('mwg', [('0%', '#fff0a0'), ('45%', '#f4c430'), ('100%', '#8a5a08')], x1='0%', y1='0%', x2='0%', y2='100%')
            + rg('mwi', [('0%', '#fff6c0'), ('50%', '#ffd54f'), ('100%', '#d0900e')], cx='42%', cy='34%', r='66%'))
    b = ['<rect x="8" y="14" width="548" height="144" rx="62" fill="#000" fill-opacity="0.3"/>',
         '<rect x="4" y="4" width="552" height="146" rx="62" fill="url(#mwg)" stroke="#5a3a06" stroke-width="3"/>',
         '<rect x="14" y="14" width="532" height="126" rx="52" fill="url(#mwf)"/>',
         '<rect x="22" y="22" width="516" height="110" rx="44" fill="none" stroke="#ffd54f" stroke-opacity="0.55" stroke-width="2"/>',
         '<path d="M60,34 L500,34" stroke="#fff" stroke-opacity="0.3" stroke-width="8" stroke-linecap="round"/>',
         '<circle cx="84" cy="77" r="54" fill="#000" fill-opacity="0.25"/>',
         '<circle cx="82" cy="75" r="52" fill="url(#mwi)" stroke="#6e4606" stroke-width="3"/>',
         '<circle cx="82" cy="75" r="44" fill="none" stroke="#b07a10" stroke-opacity="0.6" stroke-width="2"/>']
    # small gold corner scroll on the far right end
    if kind == 'play':
        b.append('<path d="M68,48 L110,75 L68,102 Z" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (ICON, ICON_D))
        b.append('<path d="M74,60 L74,72" stroke="#fff" stroke-opacity="0.5" stroke-width="4" stroke-linecap="round"/>')
    elif kind == 'watch':
        # a QR code's three finder squares and a few modules
        for (x, y) in ((56, 49), (90, 49), (56, 83)):
            b.append('<rect x="%d" y="%d" width="26" height="26" rx="3" fill="none" stroke="%s" stroke-width="6"/>' % (x, y, ICON_D))
            b.append('<rect x="%d" y="%d" width="10" height="10" fill="%s"/>' % (x + 8, y + 8, ICON_D))
        for (x, y) in ((94, 87), (106, 99), (94, 103), (108, 85)):
            b.append('<rect x="%d" y="%d" width="8" height="8" fill="%s"/>' % (x, y, ICON_D))
    else:
        pips = {1: [(0, 0)], 2: [(-6, -6), (6, 6)], 3: [(-6, -6), (0, 0), (6, 6)], 4: [(-6, -6), (6, -6), (-6, 6), (6, 6)], 5: [(-6, -6), (6, -6), (0, 0), (-6, 6), (6, 6)]}
        for (x, y, r, n) in ((64, 88, -16, 5), (100, 88, 14, 3), (82, 56, 4, 1)):
            s = '<g transform="translate(%d,%d) rotate(%d)"><rect x="-15" y="-15" width="30" height="30" rx="6" fill="#fff8e6" stroke="%s" stroke-width="3.5"/>' % (x, y, r, '#0c4628')
            for (px, py) in pips[n]:
                s += '<circle cx="%d" cy="%d" r="%s" fill="%s"/>' % (px, py, '5' if n == 1 else '3', '#d62828')
            b.append(s + '</g>')
    return defs, '\n'.join(b)

# ------------------------------------------------------------------ small decorations
def deco_blossom():
    defs = rg('bp', [('0%', '#fff6b0'), ('60%', '#ffd54f'), ('100%', '#f4b400')], cx='50%', cy='50%', r='50%')
    b = [flower(80, 80, 74, 'url(#bp)', '#e06a10', edge='#b07a10', sw=3.5)]
    b.append('<circle cx="80" cy="80" r="11" fill="#f08a1e" stroke="#b05a08" stroke-width="2"/>')
    return defs, '\n'.join(b)

def deco_coin():
    defs = (rg('cf', [('0%', '#fff4b0'), ('45%', '#f4c430'), ('100%', '#b07a10')], cx='38%', cy='32%', r='70%')
            + lg('cr', [('0%', '#ffe58a'), ('100%', '#7a5208')]))
    b = ['<circle cx="82" cy="84" r="74" fill="#000" fill-opacity="0.25"/>',
         '<circle cx="80" cy="80" r="74" fill="url(#cr)" stroke="#5a3a06" stroke-width="3"/>',
         '<circle cx="80" cy="80" r="64" fill="url(#cf)"/>',
         '<circle cx="80" cy="80" r="58" fill="none" stroke="#a06a0a" stroke-width="3"/>',
         '<rect x="56" y="56" width="48" height="48" fill="none" stroke="#a06a0a" stroke-width="4"/>',
         '<rect x="62" y="62" width="36" height="36" fill="#6e060c"/>',
         '<path d="M62,98 L98,98 L98,62" fill="none" stroke="#ffe58a" stroke-width="2.5"/>']
    # four embossed diamonds and dots around the hole
    for (x, y) in ((80, 38), (122, 80), (80, 122), (38, 80)):
        b.append('<path d="M%d,%d l9,-9 l9,9 l-9,9 Z" fill="#e8a820" stroke="#9a620a" stroke-width="2.5" stroke-linejoin="round"/>' % (x - 9, y))
    for i in range(4):
        x, y = polar(80, 80, 44, 45 + i * 90)
        b.append('<circle cx="%s" cy="%s" r="3.5" fill="#9a620a"/>' % (f(x), f(y)))
    b.append('<path d="M34,60 A50,50 0 0,1 60,32" fill="none" stroke="#fff" stroke-opacity="0.7" stroke-width="5" stroke-linecap="round"/>')
    return defs, '\n'.join(b)

def deco_lantern():
    defs, b = lantern(80, 30, 130, 186, 'l')
    return defs, b

def build_all(out, place, ANIMALS):
    for name, fn, S in [('plate', plate, (640, 640)), ('bowl', bowl, (680, 680)),
                        ('btn_open', btn_open, (256, 256)), ('btn_shake', btn_shake, (256, 256)),
                        ('btn_vol_on', lambda: btn_vol(True), (160, 160)), ('btn_vol_off', lambda: btn_vol(False), (160, 160)),
                        ('btn_back', btn_back, (160, 160)),
                        ('menu_play', lambda: menu_wide('play'), (560, 160)), ('menu_fight', lambda: menu_wide('fight'), (560, 160)),
                        ('menu_watch', lambda: menu_wide('watch'), (560, 160)),
                        ('menu_sound_on', lambda: menu_sound(True), (160, 160)), ('menu_sound_off', lambda: menu_sound(False), (160, 160)),
                        ('menu_exit', menu_exit, (160, 160)),
                        ('deco_blossom', deco_blossom, (160, 160)), ('deco_coin', deco_coin, (160, 160)), ('deco_lantern', deco_lantern, (160, 220))]:
        d, b = fn()
        out(name, S[0], S[1], d, b)
    try:
        import extra2
        extra2.build_all(out, place, ANIMALS)
    except ImportError:
        pass
