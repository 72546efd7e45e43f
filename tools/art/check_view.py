"""The check view's controls: the player-seed field (editable and off) and the button that saves the
journal. Each is a fingertip high at the size the game draws it (field 8.4 x 1.5, button 4.6 x 1.5
world units: 100 px a unit). No <text>: the game draws the words as labels, the button's to the right
of its icon.
Run: python3 tools/art/check_view.py (writes into assets/)."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import *
from extra2 import GOLD_LG

FIELD_W, FIELD_H = 840, 150
SAVE_W, SAVE_H = 460, 150

def seed_field(on):
    W, H = FIELD_W, FIELD_H
    if on:
        defs = lg('sf', [('0%', '#fffdf4'), ('100%', '#fff3d6')])
        face, rim, shade = 'url(#sf)', '#f4c430', '#e8d2a0'
    else:
        defs, face, rim, shade = '', '#8a7a6a', '#6a5a4a', '#6a5a4a'
    opacity = '' if on else ' fill-opacity="0.6"'
    b = ['<rect x="4" y="10" width="%d" height="%d" rx="26" fill="#000" fill-opacity="0.3"/>' % (W - 6, H - 14),
         '<rect x="3" y="3" width="%d" height="%d" rx="26" fill="%s"%s stroke="%s" stroke-width="6"/>'
         % (W - 6, H - 12, face, opacity, rim),
         # the inside's top edge, as a field sunk into the panel
         '<path d="M24,16 H%d" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (W - 24, shade)]
    return defs, '\n'.join(b)

def save_button():
    W, H = SAVE_W, SAVE_H
    r = (H - 18) // 2
    defs = (lg('sg', GOLD_LG, x1='0%', y1='0%', x2='100%', y2='100%')
            + lg('sr', [('0%', '#e8342e'), ('100%', '#8a0c14')]))
    cx, cy, ink = 66, 69, '#5a3a06'
    b = ['<rect x="3" y="12" width="%d" height="%d" rx="%d" fill="#000" fill-opacity="0.3"/>' % (W - 4, H - 18, r),
         '<rect x="2" y="8" width="%d" height="%d" rx="%d" fill="url(#sg)" stroke="%s" stroke-width="2"/>' % (W - 4, H - 18, r, ink),
         '<rect x="8" y="14" width="%d" height="%d" rx="%d" fill="url(#sr)"/>' % (W - 16, H - 30, r - 6),
         # the icon: an arrow down into a tray, on a cream disc
         '<circle cx="%d" cy="%d" r="44" fill="#fff3d6" stroke="%s" stroke-width="2"/>' % (cx, cy, ink),
         '<path d="M%d,%d v30 h-14 l24,24 l24,-24 h-14 v-30 Z" fill="#b3121b"/>' % (cx - 10, cy - 36),
         '<path d="M%d,%d v12 h56 v-12" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round" '
         'stroke-linejoin="round"/>' % (cx - 28, cy + 12, ink)]
    return defs, '\n'.join(b)

if __name__ == '__main__':
    pics = [('seed_field', FIELD_W, FIELD_H, seed_field(True)), ('seed_field_off', FIELD_W, FIELD_H, seed_field(False)),
            ('btn_save_journal', SAVE_W, SAVE_H, save_button())]
    for name, w, h, (defs, body) in pics:
        write(name, w, h, defs, body)
    print(len(pics), 'files')
