import math, os
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
INK = '#4a1c0c'

def f(v):
    s = ('%.1f' % v)
    if s.endswith('.0'): s = s[:-2]
    if s == '-0': s = '0'
    return s

def svg(w, h, defs, body):
    d = ('<defs>' + defs + '</defs>\n') if defs else ''
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h)
            + d + body + '\n</svg>\n')

def write(name, w, h, defs, body):
    s = svg(w, h, defs, body)
    with open(os.path.join(OUT, name + '.svg'), 'w') as fh:
        fh.write(s)
    return len(s)

def lg(id, stops, x1='0%', y1='0%', x2='0%', y2='100%', user=False):
    u = ' gradientUnits="userSpaceOnUse"' if user else ''
    st = ''.join('<stop offset="%s" stop-color="%s"%s/>' % (o, c, (' stop-opacity="%s"' % a) if a is not None else '')
                 for (o, c, a) in [(s + (None,))[:3] for s in stops])
    return '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>' % (id, x1, y1, x2, y2, u, st)

def rg(id, stops, cx='50%', cy='50%', r='50%', user=False):
    u = ' gradientUnits="userSpaceOnUse"' if user else ''
    st = ''.join('<stop offset="%s" stop-color="%s"%s/>' % (o, c, (' stop-opacity="%s"' % a) if a is not None else '')
                 for (o, c, a) in [(s + (None,))[:3] for s in stops])
    return '<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s>%s</radialGradient>' % (id, cx, cy, r, u, st)

def pts(points):
    return ' '.join('%s,%s' % (f(x), f(y)) for x, y in points)

def polar(cx, cy, r, deg):
    a = math.radians(deg)
    return (cx + r * math.cos(a), cy + r * math.sin(a))

def ring_path(cx, cy, r1, r2):
    """Annulus as one even-odd path (outer r1, inner r2)."""
    def circ(r):
        return 'M%s,%s a%s,%s 0 1,0 %s,0 a%s,%s 0 1,0 %s,0 Z' % (f(cx - r), f(cy), f(r), f(r), f(2 * r), f(r), f(r), f(-2 * r))
    return circ(r1) + ' ' + circ(r2)
