import os, sys, math
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import *
import animals as A

ANIMALS = [('bau', A.gourd), ('cua', A.crab), ('tom', A.shrimp), ('ca', A.fish), ('ga', A.rooster), ('nai', A.deer)]

def place(fn, prefix, x, y, size):
    """Animal drawn in its 200x200 box, placed with top-left (x,y) and side `size`."""
    defs, body = fn(prefix)
    s = size / 200.0
    return defs, '<g transform="translate(%s,%s) scale(%s)">\n%s\n</g>' % (f(x), f(y), ('%.4f' % s).rstrip('0'), body)

sizes = {}
def out(name, w, h, defs, body):
    sizes[name] = write(name, w, h, defs, body)

# ---------------------------------------------------------------- die faces
def die(stem, fn):
    defs = (lg('dedge', [('0%', '#f3e2c0'), ('100%', '#b89466')])
            + rg('dface', [('0%', '#ffffff'), ('70%', '#fff8e6'), ('100%', '#f6e6c4')], cx='42%', cy='38%', r='70%'))
    b = []
    b.append('<rect x="8" y="12" width="240" height="240" rx="38" fill="#000" fill-opacity="0.22"/>')
    b.append('<rect x="4" y="4" width="248" height="244" rx="38" fill="url(#dedge)" stroke="#8a6a42" stroke-width="3"/>')
    b.append('<rect x="12" y="10" width="232" height="226" rx="30" fill="url(#dface)"/>')
    b.append('<path d="M30,28 C60,16 150,14 200,18" fill="none" stroke="#fff" stroke-opacity="0.9" stroke-width="6" stroke-linecap="round"/>')
    # small red corner pips as a festive touch
    for (x, y) in ((30, 28), (226, 28), (30, 218), (226, 218)):
        b.append('<circle cx="%d" cy="%d" r="4" fill="#d62828" fill-opacity="0.85"/>' % (x, y))
    d2, g = place(fn, 'a', 30, 26, 196)
    out('die_' + stem, 256, 256, defs + d2, '\n'.join(b) + '\n' + g)

# ---------------------------------------------------------------- result medallion
def medallion_parts():
    defs = (lg('mgold', [('0%', '#fff0a0'), ('45%', '#f4c430'), ('100%', '#b07a10')], x1='0%', y1='0%', x2='100%', y2='100%')
            + rg('mred', [('0%', '#e8342e'), ('80%', '#b3121b'), ('100%', '#7e0a10')], cx='45%', cy='40%', r='60%')
            + rg('mcream', [('0%', '#fffdf4'), ('75%', '#fff3d6'), ('100%', '#f2dcb0')], cx='45%', cy='40%', r='55%'))
    b = []
    b.append('<circle cx="128" cy="134" r="122" fill="#000" fill-opacity="0.25"/>')
    b.append('<circle cx="128" cy="128" r="122" fill="url(#mgold)" stroke="#7a5208" stroke-width="3"/>')
    b.append('<circle cx="128" cy="128" r="110" fill="url(#mred)" stroke="#7a5208" stroke-width="2.5"/>')
    # gold dots around the red ring
    dots = []
    for i in range(24):
        x, y = polar(128, 128, 101, i * 15)
        dots.append('M%s,%s m-2.6,0 a2.6,2.6 0 1,0 5.2,0 a2.6,2.6 0 1,0 -5.2,0 Z' % (f(x), f(y)))
    b.append('<path d="%s" fill="#ffd54f"/>' % ' '.join(dots))
    b.append('<circle cx="128" cy="128" r="92" fill="#f4c430" stroke="#7a5208" stroke-width="2"/>')
    b.append('<circle cx="128" cy="128" r="86" fill="url(#mcream)"/>')
    b.append('<path d="M58,92 A78,78 0 0,1 150,48" fill="none" stroke="#fff" stroke-opacity="0.75" stroke-width="5" stroke-linecap="round"/>')
    b.append('<path d="M40,70 A104,104 0 0,1 112,26" fill="none" stroke="#fff" stroke-opacity="0.5" stroke-width="4" stroke-linecap="round"/>')
    return defs, '\n'.join(b)

def result(stem, fn):
    defs, b = medallion_parts()
    d2, g = place(fn, 'a', 52, 52, 152)
    out('result_' + stem, 256, 256, defs + d2, b + '\n' + g)

def result_empty():
    defs, b = medallion_parts()
    q = ('M104,100 C104,78 152,74 152,100 C152,116 128,118 128,136 L128,146')
    g = ('<path d="%s" fill="none" stroke="#c8a060" stroke-opacity="0.5" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/>' % q
         + '<circle cx="128" cy="172" r="8" fill="#c8a060" fill-opacity="0.5"/>'
         + '<circle cx="128" cy="128" r="70" fill="none" stroke="#c8a060" stroke-opacity="0.3" stroke-width="3" stroke-dasharray="6 8"/>')
    out('result_empty', 256, 256, defs, b + '\n' + g)

if __name__ == '__main__':
    for stem, fn in ANIMALS:
        die(stem, fn)
        result(stem, fn)
    result_empty()
    import extra
    extra.build_all(out, place, ANIMALS)
    for k in sorted(sizes):
        if sizes[k] > 50000: print('BIG', k, sizes[k])
    print(len(sizes), 'files')
