import math
from common import *

def gourd(p):
    defs = (rg(p+'gb', [('0%', '#e4f27a'), ('55%', '#9cc83a'), ('100%', '#4f8a22')], cx='38%', cy='35%', r='75%')
            + lg(p+'lf', [('0%', '#7cc242'), ('100%', '#2f7a2a')], x1='0%', y1='0%', x2='100%', y2='100%'))
    body_path = ('M100,36 C117,36 127,49 127,63 C127,76 120,82 117,90 '
                 'C141,98 156,116 156,139 C156,167 131,186 100,186 C69,186 44,167 44,139 '
                 'C44,116 59,98 83,90 C80,82 73,76 73,63 C73,49 83,36 100,36 Z')
    b = []
    # ground shadow
    b.append('<ellipse cx="100" cy="188" rx="46" ry="7" fill="#000" fill-opacity="0.16"/>')
    # leaf + tendril behind
    b.append('<path d="M104,28 C114,8 142,2 162,12 C154,32 128,42 104,28 Z" fill="url(#%slf)" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (p, INK))
    b.append('<path d="M108,27 C122,20 138,15 154,13" fill="none" stroke="#c9e87a" stroke-width="2.5" stroke-linecap="round"/>')
    b.append('<path d="M96,30 C84,18 68,20 68,32 C68,42 80,42 80,34" fill="none" stroke="#3f8a2a" stroke-width="3.5" stroke-linecap="round"/>')
    # body
    b.append('<path d="%s" fill="url(#%sgb)" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (body_path, p, INK))
    # soft ribs
    b.append('<path d="M100,96 C88,120 86,160 100,184 M100,96 C112,120 114,160 100,184" fill="none" stroke="#3f7a1e" stroke-opacity="0.35" stroke-width="3"/>')
    b.append('<path d="M100,40 C93,52 93,74 100,88" fill="none" stroke="#3f7a1e" stroke-opacity="0.3" stroke-width="3"/>')
    # highlights
    b.append('<ellipse cx="86" cy="58" rx="7" ry="12" transform="rotate(20 86 58)" fill="#fff" fill-opacity="0.55"/>')
    b.append('<ellipse cx="70" cy="128" rx="10" ry="22" transform="rotate(22 70 128)" fill="#fff" fill-opacity="0.45"/>')
    b.append('<circle cx="80" cy="160" r="4" fill="#fff" fill-opacity="0.35"/>')
    # red cord tied at the waist
    b.append('<path d="M80,91 C92,96 108,96 120,91" fill="none" stroke="#8a0c12" stroke-width="9" stroke-linecap="round"/>')
    b.append('<path d="M80,91 C92,96 108,96 120,91" fill="none" stroke="#e02a2a" stroke-width="5.5" stroke-linecap="round"/>')
    b.append('<path d="M112,95 C118,108 116,118 122,128 M112,95 C108,110 110,120 104,130" fill="none" stroke="#c81e24" stroke-width="4" stroke-linecap="round"/>')
    b.append('<circle cx="112" cy="95" r="5" fill="#f4c430" stroke="#8a0c12" stroke-width="2"/>')
    # stem
    b.append('<path d="M97,40 C95,30 97,22 104,16" fill="none" stroke="%s" stroke-width="10" stroke-linecap="round"/>' % INK)
    b.append('<path d="M97,40 C95,30 97,22 104,16" fill="none" stroke="#9a6a34" stroke-width="5.5" stroke-linecap="round"/>')
    return defs, '\n'.join(b)


def _leg(d, w_out=13, w_in=8, col='#e2461f'):
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
            '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
            % (d, INK, w_out, d, col, w_in))

def crab(p, look=0):
    defs = (rg(p+'cb', [('0%', '#ff9a4a'), ('55%', '#f0531f'), ('100%', '#b8231a')], cx='45%', cy='35%', r='70%')
            + rg(p+'cc', [('0%', '#ff8d47'), ('100%', '#c62c1a')], cx='40%', cy='40%', r='70%'))
    b = ['<ellipse cx="100" cy="178" rx="62" ry="8" fill="#000" fill-opacity="0.15"/>']
    legs = []
    for side in (1, -1):
        for i, (y0, dy, ex) in enumerate([(114, -6, 0), (124, 2, 3), (134, 10, 6), (142, 18, 6)]):
            x0 = 100 + side * 44
            kx = 100 + side * (70 + ex * 0.3)
            ky = y0 + dy * 0.3 - 10
            tx = 100 + side * (80 + ex)
            ty = y0 + dy + 18
            legs.append(_leg('M%s,%s L%s,%s L%s,%s' % (f(x0), f(y0), f(kx), f(ky), f(tx), f(ty))))
    b += legs
    # arms
    for side in (1, -1):
        def X(x): return f(100 + side * (x - 100))
        b.append(_leg('M%s,108 C%s,100 %s,92 %s,78' % (X(66), X(50), X(42), X(40)), 16, 10, '#ea4a1e'))
    # claws
    claw = ('M44,82 C24,80 14,62 18,44 C20,34 26,26 32,22 L38,42 L50,26 '
            'C62,34 64,54 60,66 C57,76 52,82 44,82 Z')
    for side in (1, -1):
        tr = '' if side == 1 else ' transform="translate(200,0) scale(-1,1)"'
        b.append('<g%s><path d="%s" fill="url(#%scc)" stroke="%s" stroke-width="4.5" stroke-linejoin="round"/>'
                 '<path d="M26,56 C24,46 27,38 32,32" fill="none" stroke="#fff" stroke-opacity="0.55" stroke-width="4" stroke-linecap="round"/>'
                 '<circle cx="46" cy="62" r="2.5" fill="#ffd0a0" fill-opacity="0.8"/><circle cx="38" cy="70" r="2" fill="#ffd0a0" fill-opacity="0.8"/></g>'
                 % (tr, claw, p, INK))
    # eye stalks
    for side in (1, -1):
        x = 100 + side * 14
        b.append(_leg('M%s,92 L%s,72' % (f(x), f(100 + side * 17)), 9, 5, '#e84a1e'))
    # carapace
    shell = ('M100,84 C126,84 146,90 152,104 C158,118 150,140 132,150 C120,157 80,157 68,150 '
             'C50,140 42,118 48,104 C54,90 74,84 100,84 Z')
    b.append('<path d="%s" fill="url(#%scb)" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (shell, p, INK))
    b.append('<path d="M62,104 C78,96 122,96 138,104" fill="none" stroke="#fff" stroke-opacity="0.35" stroke-width="5" stroke-linecap="round"/>')
    b.append('<path d="M80,128 C90,136 110,136 120,128" fill="none" stroke="%s" stroke-width="3.5" stroke-linecap="round"/>' % INK)
    for (cx, cy, r) in [(70, 118, 4), (130, 118, 4), (84, 110, 3), (116, 110, 3), (100, 112, 2.5), (62, 132, 3), (138, 132, 3)]:
        b.append('<circle cx="%s" cy="%s" r="%s" fill="#ffc07a" fill-opacity="0.75"/>' % (cx, cy, r))
    # cheeks
    b.append('<ellipse cx="74" cy="134" rx="7" ry="4" fill="#ff8aa0" fill-opacity="0.6"/><ellipse cx="126" cy="134" rx="7" ry="4" fill="#ff8aa0" fill-opacity="0.6"/>')
    # eyes
    for side in (1, -1):
        x = 100 + side * 17
        b.append('<circle cx="%s" cy="66" r="10" fill="#fff" stroke="%s" stroke-width="4"/>' % (f(x), INK))
        b.append('<circle cx="%s" cy="67" r="5" fill="#1a0a06"/>' % f(x + 1.5 * side * 0 + look * 3))
        b.append('<circle cx="%s" cy="64" r="2" fill="#fff"/>' % f(x - 1.5 + look * 3))
    return defs, '\n'.join(b)


def shrimp(p):
    """Curled shrimp, head on the left, back arching over the top, tail curling down at right."""
    defs = (lg(p+'sb', [('0%', '#ffa878'), ('100%', '#e8482a')], x1='0%', y1='0%', x2='0%', y2='100%')
            + rg(p+'sh', [('0%', '#ffc29a'), ('60%', '#ff7a4a'), ('100%', '#e0452a')], cx='40%', cy='30%', r='75%')
            + lg(p+'st', [('0%', '#ff9a6a'), ('100%', '#d8402a')], x1='0%', y1='0%', x2='100%', y2='100%'))
    cx, cy = 104, 112
    Rout = 66
    # abdominal segments from angle a0 to a1 (clockwise in screen coords)
    segs = []
    n = 6
    a_start, a_end = 222, 398
    thick0, thick1 = 50, 24
    b = ['<ellipse cx="100" cy="182" rx="60" ry="7" fill="#000" fill-opacity="0.15"/>']
    # antennae (behind everything), sweeping back over the top
    b.append('<path d="M44,86 C40,40 90,8 150,18 C176,22 190,34 192,48" fill="none" stroke="%s" stroke-width="4.5" stroke-linecap="round"/>' % INK)
    b.append('<path d="M44,86 C40,40 90,8 150,18 C176,22 190,34 192,48" fill="none" stroke="#ff8a5c" stroke-width="2" stroke-linecap="round"/>')
    b.append('<path d="M48,88 C56,52 96,30 140,34 C160,36 172,44 178,56" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % INK)
    b.append('<path d="M48,88 C56,52 96,30 140,34 C160,36 172,44 178,56" fill="none" stroke="#ff9a6a" stroke-width="1.6" stroke-linecap="round"/>')
    # swimmerets under the abdomen
    for i in range(5):
        a = a_start + 40 + i * 26
        t = (a - a_start) / (a_end - a_start)
        rin = Rout - (thick0 + (thick1 - thick0) * t)
        x0, y0 = polar(cx, cy, rin + 2, a)
        x1, y1 = polar(cx, cy, rin - 14, a + 8)
        b.append(_leg('M%s,%s L%s,%s' % (f(x0), f(y0), f(x1), f(y1)), 7, 3.5, '#ff9a6a'))
    # tail fan at the end, pointing inward (toward the centre/left-down)
    te = a_end
    tx, ty = polar(cx, cy, Rout - thick1 / 2 - 2, te + 6)
    ang = te + 90 + 20  # direction of travel of the curl
    fan = []
    for k, (da, ln, wd) in enumerate([(-38, 34, 10), (-12, 38, 10), (14, 36, 10), (40, 30, 9)]):
        dirr = math.radians(ang + da)
        ex, ey = tx + ln * math.cos(dirr), ty + ln * math.sin(dirr)
        nx, ny = -math.sin(dirr) * wd, math.cos(dirr) * wd
        mx, my = tx + ln * 0.6 * math.cos(dirr), ty + ln * 0.6 * math.sin(dirr)
        fan.append('<path d="M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" fill="url(#%sst)" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>'
                   % (f(tx), f(ty), f(mx + nx), f(my + ny), f(ex), f(ey), f(mx - nx), f(my - ny), f(tx), f(ty), p, INK))
    b += fan
    # segments, tail first so that the head-side segments overlap them
    seg_svg = []
    for i in range(n):
        a0 = a_start + (a_end - a_start) * i / n
        a1 = a_start + (a_end - a_start) * (i + 1) / n + 4
        t0 = i / n; t1 = (i + 1) / n
        th0 = thick0 + (thick1 - thick0) * t0
        th1 = thick0 + (thick1 - thick0) * t1
        ro = Rout
        P = [polar(cx, cy, ro, a0), polar(cx, cy, ro, a1), polar(cx, cy, ro - th1, a1), polar(cx, cy, ro - th0, a0)]
        am = (a0 + a1) / 2
        bulge = polar(cx, cy, ro + 5, am)
        d = ('M%s,%s Q%s,%s %s,%s L%s,%s A%s,%s 0 0,0 %s,%s Z' %
             (f(P[0][0]), f(P[0][1]), f(bulge[0]), f(bulge[1]), f(P[1][0]), f(P[1][1]),
              f(P[2][0]), f(P[2][1]), f(ro - th1), f(ro - th1), f(P[3][0]), f(P[3][1])))
        hl0 = polar(cx, cy, ro - 5, a0 + 4); hl1 = polar(cx, cy, ro - 5, a1 - 6); hlm = polar(cx, cy, ro - 1, am)
        s = ('<path d="%s" fill="url(#%ssb)" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
             '<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="#fff" stroke-opacity="0.5" stroke-width="3.5" stroke-linecap="round"/>'
             % (d, p, INK, f(hl0[0]), f(hl0[1]), f(hlm[0]), f(hlm[1]), f(hl1[0]), f(hl1[1])))
        seg_svg.append(s)
    b += reversed(seg_svg)
    # walking legs under the head, and a long thin front claw
    b.append(_leg('M60,128 C48,142 34,148 20,146', 6.5, 3, '#ff9a6a'))
    b.append('<path d="M22,146 L12,140 M22,146 L12,150" stroke="%s" stroke-width="3.5" stroke-linecap="round"/>' % INK)
    for i in range(4):
        x0 = 64 + i * 8; y0 = 130 + i * 2
        b.append(_leg('M%s,%s L%s,%s L%s,%s' % (f(x0), f(y0), f(x0 - 8 + i), f(y0 + 14), f(x0 - 14 + i * 2), f(y0 + 27 - i)), 6.5, 3, '#ff9a6a'))
    # head / carapace (cephalothorax)
    head = ('M86,80 C70,70 48,72 36,84 C28,92 26,104 30,112 C40,126 60,136 80,138 '
            'C88,130 92,118 92,106 C92,96 90,86 86,80 Z')
    b.append('<path d="%s" fill="url(#%ssh)" stroke="%s" stroke-width="4.5" stroke-linejoin="round"/>' % (head, p, INK))
    # rostrum (spiky nose)
    b.append('<path d="M38,86 L8,76 L16,84 L10,86 L36,94 Z" fill="#ff8a5c" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>' % INK)
    b.append('<path d="M50,82 C60,78 72,78 80,84" fill="none" stroke="#fff" stroke-opacity="0.55" stroke-width="4" stroke-linecap="round"/>')
    b.append('<path d="M58,92 C70,100 76,114 74,128" fill="none" stroke="%s" stroke-opacity="0.45" stroke-width="3" stroke-linecap="round"/>' % INK)
    # eye
    b.append('<path d="M44,96 L40,88" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % INK)
    b.append('<circle cx="40" cy="87" r="7.5" fill="#1a0a06"/><circle cx="38" cy="84.5" r="2.5" fill="#fff"/>')
    return defs, '\n'.join(b)


def fish(p):
    """Golden carp facing right."""
    defs = (lg(p+'fb', [('0%', '#f08a1e'), ('50%', '#ffb838'), ('100%', '#ffe28a')], x1='0%', y1='0%', x2='0%', y2='100%')
            + lg(p+'ff', [('0%', '#ff7a2a'), ('100%', '#e8401e')], x1='0%', y1='0%', x2='100%', y2='100%')
            + lg(p+'ft', [('0%', '#e8401e'), ('100%', '#ff9a3a')], x1='0%', y1='0%', x2='100%', y2='0%'))
    b = ['<ellipse cx="100" cy="176" rx="66" ry="7" fill="#000" fill-opacity="0.14"/>']
    # tail fin (forked)
    b.append('<path d="M52,98 C40,80 28,58 12,46 C20,70 24,86 32,102 C24,118 20,134 12,158 C28,146 40,124 52,108 Z" '
             'fill="url(#%sft)" stroke="%s" stroke-width="4.5" stroke-linejoin="round"/>' % (p, INK))
    b.append('<path d="M46,102 L20,62 M46,104 L26,104 M46,106 L20,146" stroke="#ffd070" stroke-opacity="0.7" stroke-width="2.5" stroke-linecap="round"/>')
    # dorsal fin
    b.append('<path d="M76,68 C84,50 96,38 112,34 C116,46 124,56 134,66 Z" fill="url(#%sff)" stroke="%s" stroke-width="4.5" stroke-linejoin="round"/>' % (p, INK))
    b.append('<path d="M92,60 L104,42 M106,62 L112,40 M118,64 L120,48" stroke="#ffd070" stroke-opacity="0.7" stroke-width="2.5" stroke-linecap="round"/>')
    # lower fins
    b.append('<path d="M70,132 C66,146 70,156 80,160 C84,150 90,142 96,136 Z" fill="url(#%sff)" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (p, INK))
    b.append('<path d="M110,138 C108,152 114,160 124,162 C126,152 130,146 134,138 Z" fill="url(#%sff)" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (p, INK))
    # body
    body = ('M178,102 C176,80 152,62 118,62 C88,62 66,78 50,98 L50,108 C66,128 88,142 118,142 C152,142 176,124 178,102 Z')
    b.append('<path d="%s" fill="url(#%sfb)" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (body, p, INK))
    # scales: scallop arcs in rows, inside the body only
    sc = []
    r = 8
    for row in range(-3, 4):
        y = 102 + row * 11
        for col in range(12):
            x = 66 + col * 12 + (6 if row % 2 else 0)
            # inside an ellipse approximating the scaled area (stop before the gill line)
            ex = (x - 110) / 52.0; ey = (y - 102) / 34.0
            if ex * ex + ey * ey > 0.78 or x > 134:
                continue
            sc.append('M%s,%s A%s,%s 0 0,0 %s,%s' % (f(x), f(y - r), f(r), f(r), f(x), f(y + r)))
    b.append('<path d="%s" fill="none" stroke="#b85a10" stroke-opacity="0.55" stroke-width="2.5" stroke-linecap="round"/>' % ' '.join(sc))
    # highlight along the back
    b.append('<path d="M80,76 C96,68 120,66 142,70" fill="none" stroke="#fff" stroke-opacity="0.55" stroke-width="5" stroke-linecap="round"/>')
    # gill
    b.append('<path d="M144,72 C134,86 134,118 146,132" fill="none" stroke="%s" stroke-width="3.5" stroke-linecap="round"/>' % INK)
    # pectoral fin
    b.append('<path d="M136,110 C124,112 114,122 112,132 C124,132 134,124 140,116 Z" fill="url(#%sff)" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>' % (p, INK))
    # mouth and barbels (carp whiskers)
    b.append('<path d="M178,104 C172,106 168,108 164,108" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % INK)
    b.append('<path d="M170,108 C172,122 180,128 186,132" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % INK)
    b.append('<path d="M166,108 C164,120 166,130 172,138" fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>' % INK)
    # eye
    b.append('<circle cx="160" cy="90" r="9" fill="#fff" stroke="%s" stroke-width="3.5"/>' % INK)
    b.append('<circle cx="162" cy="90" r="5" fill="#1a0a06"/><circle cx="160" cy="88" r="1.8" fill="#fff"/>')
    return defs, '\n'.join(b)


def rooster(p):
    """Rooster facing right."""
    defs = (lg(p+'rb', [('0%', '#f08a2a'), ('55%', '#d8401e'), ('100%', '#a8241a')], x1='0%', y1='0%', x2='0%', y2='100%')
            + lg(p+'rn', [('0%', '#ffd54f'), ('100%', '#f08a1e')], x1='0%', y1='0%', x2='0%', y2='100%')
            + lg(p+'rw', [('0%', '#b8321a'), ('100%', '#6e1a12')], x1='0%', y1='0%', x2='0%', y2='100%')
            + lg(p+'rt1', [('0%', '#2aa07a'), ('100%', '#0f4a3e')], x1='0%', y1='0%', x2='100%', y2='100%')
            + lg(p+'rt2', [('0%', '#3a64b8'), ('100%', '#1a2a5a')], x1='0%', y1='0%', x2='100%', y2='100%')
            + lg(p+'rc', [('0%', '#ff4a3a'), ('100%', '#c8101e')], x1='0%', y1='0%', x2='0%', y2='100%'))
    b = ['<ellipse cx="104" cy="186" rx="52" ry="7" fill="#000" fill-opacity="0.15"/>']
    # tail feathers: sickles arching up-left, drawn back to front
    tails = [
        ('M66,122 C40,110 18,116 8,132 C24,126 40,128 58,140 Z', 'rt2'),
        ('M68,116 C46,84 18,76 6,92 C4,100 6,108 10,114 C16,100 32,98 44,108 C52,114 56,122 58,130 Z', 'rt1'),
        ('M72,110 C62,60 36,30 16,40 C10,46 8,56 10,66 C20,52 34,52 44,66 C52,78 56,96 58,120 Z', 'rt2'),
        ('M78,106 C76,54 60,18 38,16 C30,18 26,26 26,34 C40,28 52,40 58,58 C62,74 62,92 64,114 Z', 'rt1'),
    ]
    for d, g in tails:
        b.append('<path d="%s" fill="url(#%s%s)" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (d, p, g, INK))
    b.append('<path d="M72,100 C68,56 52,28 36,24 M66,104 C58,64 36,44 20,46 M62,118 C50,96 30,86 14,94" fill="none" stroke="#8af0c8" stroke-opacity="0.5" stroke-width="2.5" stroke-linecap="round"/>')
    # a golden-orange tail covert
    b.append('<path d="M78,108 C62,92 46,90 36,98 C52,100 60,110 66,124 Z" fill="url(#%srn)" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>' % (p, INK))
    # legs
    for x in (98, 118):
        leg = 'M%d,150 L%d,176 M%d,176 L%d,180 M%d,176 L%d,184 M%d,176 L%d,180' % (x, x - 2, x - 2, x - 14, x - 2, x + 8, x - 2, x + 14)
        b.append(_leg(leg, 8, 4.5, '#f4b020'))
    # body
    body = ('M132,46 C150,42 162,56 158,70 C156,78 150,84 148,92 C164,108 162,138 140,152 '
            'C122,164 88,164 70,150 C58,140 56,122 62,108 C78,110 100,104 112,92 '
            'C118,84 116,70 118,60 C120,52 126,47 132,46 Z')
    b.append('<path d="%s" fill="url(#%srb)" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (body, p, INK))
    # neck hackles (golden)
    b.append('<path d="M120,58 C126,46 146,44 154,58 C156,74 150,84 150,96 C144,104 136,110 124,114 '
             'C118,106 112,100 108,96 C116,86 116,70 120,58 Z" fill="url(#%srn)" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>' % (p, INK))
    b.append('<path d="M128,96 L122,110 M136,94 L132,108 M144,92 L142,104 M120,90 L114,100" stroke="#d8701a" stroke-width="3" stroke-linecap="round"/>')
    # wing
    b.append('<path d="M84,118 C100,108 124,110 134,122 C134,138 120,150 100,150 C90,148 82,142 76,134 C82,134 86,130 84,118 Z" '
             'fill="url(#%srw)" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (p, INK))
    b.append('<path d="M92,128 C104,124 118,126 126,132 M90,138 C102,136 114,138 122,142" fill="none" stroke="#f4c430" stroke-width="3" stroke-linecap="round"/>')
    # comb
    b.append('<path d="M124,52 C118,40 124,30 132,36 C132,24 142,22 146,32 C150,24 160,28 158,38 C166,38 166,48 158,52 '
             'C150,50 138,48 124,52 Z" fill="url(#%src)" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>' % (p, INK))
    # beak
    b.append('<path d="M156,62 L176,70 L156,76 Z" fill="#f4c430" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>' % INK)
    b.append('<path d="M157,70 L170,70" stroke="%s" stroke-width="2"/>' % INK)
    # wattle
    b.append('<path d="M152,76 C160,78 162,90 156,96 C150,98 146,90 148,80 Z" fill="url(#%src)" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>' % (p, INK))
    # face patch + eye
    b.append('<ellipse cx="146" cy="64" rx="8" ry="7" fill="#ff5a4a"/>')
    b.append('<circle cx="146" cy="62" r="5" fill="#fff" stroke="%s" stroke-width="2.5"/><circle cx="147.5" cy="62" r="2.8" fill="#1a0a06"/>' % INK)
    # breast highlight
    b.append('<path d="M150,110 C156,122 152,136 144,144" fill="none" stroke="#fff" stroke-opacity="0.35" stroke-width="5" stroke-linecap="round"/>')
    return defs, '\n'.join(b)


def deer(p):
    """Spotted deer facing right, with antlers."""
    defs = (lg(p+'db', [('0%', '#c47a3a'), ('65%', '#9a5426'), ('100%', '#7a3e1a')], x1='0%', y1='0%', x2='0%', y2='100%')
            + lg(p+'dh', [('0%', '#d08a48'), ('100%', '#a05a2a')], x1='0%', y1='0%', x2='100%', y2='100%')
            + lg(p+'da', [('0%', '#f2dcae'), ('100%', '#c8a070')], x1='0%', y1='0%', x2='0%', y2='100%'))
    b = ['<ellipse cx="98" cy="188" rx="64" ry="7" fill="#000" fill-opacity="0.15"/>']
    # far legs (darker)
    b.append(_leg('M66,136 L60,160 L62,184', 11, 6.5, '#7a3e1a'))
    b.append(_leg('M132,138 L136,162 L134,184', 11, 6.5, '#7a3e1a'))
    # antlers (behind the head)
    ant = 'M142,40 C136,26 130,16 118,8 M137,30 C128,28 122,22 120,14 M142,40 C150,26 160,18 172,12 M152,26 C152,16 150,10 146,4 M162,19 C168,12 176,10 184,12'
    b.append('<path d="%s" fill="none" stroke="%s" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>' % (ant, INK))
    b.append('<path d="%s" fill="none" stroke="url(#%sda)" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>' % (ant, p))
    # near legs
    b.append(_leg('M82,140 L78,162 L82,184', 12, 7.5, '#9a5426'))
    b.append(_leg('M144,138 L146,162 L150,184', 12, 7.5, '#9a5426'))
    for x, y in ((82, 184), (150, 184), (62, 184), (134, 184)):
        b.append('<path d="M%d,%d l-6,2 l10,0 z" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (x - 2, y - 2, INK, INK))
    # body + neck
    body = ('M150,62 C156,74 160,92 160,112 C160,134 150,146 128,148 C108,150 80,150 64,146 '
            'C46,142 36,128 38,112 C40,96 54,90 74,90 C96,90 118,90 128,84 C136,78 138,66 140,56 Z')
    b.append('<path d="%s" fill="url(#%sdb)" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (body, p, INK))
    # belly light
    b.append('<path d="M58,138 C80,146 120,146 146,136 C140,144 130,148 118,148 C98,150 76,150 60,144 Z" fill="#f2dcae" fill-opacity="0.8"/>')
    # tail
    b.append('<path d="M42,104 C32,98 28,92 30,86 C38,88 44,94 46,100 Z" fill="#fff3d6" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>' % INK)
    # spots
    for (x, y, r) in [(60, 108, 4.5), (76, 102, 4), (92, 104, 4.5), (108, 100, 4), (124, 98, 4), (68, 122, 4), (84, 118, 4.5),
                      (100, 118, 4), (116, 114, 4.5), (132, 110, 4), (92, 132, 3.5), (110, 130, 3.5), (128, 126, 3.5), (142, 96, 3.5), (140, 80, 3)]:
        b.append('<circle cx="%s" cy="%s" r="%s" fill="#fff6e0"/>' % (x, y, r))
    # back highlight
    b.append('<path d="M56,94 C80,92 110,94 126,88" fill="none" stroke="#fff" stroke-opacity="0.3" stroke-width="5" stroke-linecap="round"/>')
    # ear
    b.append('<path d="M140,50 C128,44 118,44 112,48 C120,56 130,58 142,58 Z" fill="url(#%sdh)" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>' % (p, INK))
    b.append('<path d="M136,52 C128,49 122,49 118,50" fill="none" stroke="#f0b8a0" stroke-width="3" stroke-linecap="round"/>')
    # head
    head = 'M138,48 C146,38 160,38 166,46 C172,54 180,62 184,70 C186,78 180,82 172,80 C164,78 156,76 150,74 C140,70 134,58 138,48 Z'
    b.append('<path d="%s" fill="url(#%sdh)" stroke="%s" stroke-width="4.5" stroke-linejoin="round"/>' % (head, p, INK))
    b.append('<path d="M176,78 C170,76 164,74 160,72" fill="none" stroke="#f2dcae" stroke-width="4" stroke-linecap="round"/>')
    b.append('<circle cx="182" cy="70" r="4" fill="#1a0a06"/>')
    b.append('<circle cx="158" cy="54" r="5" fill="#1a0a06"/><circle cx="156.5" cy="52.5" r="1.8" fill="#fff"/>')
    return defs, '\n'.join(b)
