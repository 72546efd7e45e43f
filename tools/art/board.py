"""The bet panel's pictures (its felt is bet_board, from build.py): seats, chips, buttons, cells and
marks. No <text>: the game draws words and numbers as labels.
Run: python3 tools/art/board.py (writes into assets/)."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import *
from extra2 import GOLD_LG

SEAT_W, SEAT_H = 152, 145
PILL_W, PILL_H = 230, 145
CELL_W, CELL_H = 322, 170

def seat(current):
    W, H = SEAT_W, SEAT_H
    rim = '#ffe27a' if current else '#c8962a'
    sw = 6 if current else 3
    fill = '#9a1d22' if current else '#4a0b0f'
    defs = lg('st', [('0%', fill), ('100%', '#2a0507')])
    b = ['<rect x="3" y="5" width="%d" height="%d" rx="14" fill="#000" fill-opacity="0.35"/>' % (W - 4, H - 6),
         '<rect x="%s" y="%s" width="%s" height="%s" rx="14" fill="url(#st)" stroke="%s" stroke-width="%d"/>'
         % (f(sw / 2 + 1), f(sw / 2 + 1), f(W - sw - 2), f(H - sw - 3), rim, sw)]
    if current:
        b.append('<path d="M%d,3 l12,10 l12,-10 Z" fill="#ffe27a"/>' % (W // 2 - 12))
    return defs, '\n'.join(b)

def player_button(adds):
    """A round button with a player's bust and a + (adds) or - badge."""
    defs = (lg('rbg', GOLD_LG, x1='0%', y1='0%', x2='100%', y2='100%')
            + rg('rbr', [('0%', '#e8342e'), ('80%', '#b3121b'), ('100%', '#7e0a10')], cx='45%', cy='40%', r='60%'))
    cream, ink = '#fff3d6', '#5a3a06'
    b = ['<circle cx="49" cy="51" r="44" fill="#000" fill-opacity="0.3"/>',
         '<circle cx="48" cy="48" r="44" fill="url(#rbg)" stroke="#5a3a06" stroke-width="2"/>',
         '<circle cx="48" cy="48" r="37" fill="url(#rbr)"/>',
         # the player: a head and shoulders
         '<circle cx="41" cy="36" r="11" fill="%s"/>' % cream,
         '<path d="M21,70 C21,54 30,49 41,49 C52,49 61,54 61,70 Z" fill="%s"/>' % cream,
         # the badge
         '<circle cx="66" cy="62" r="15" fill="#ffe27a" stroke="%s" stroke-width="2"/>' % ink,
         '<rect x="57" y="59" width="18" height="6" rx="2" fill="%s"/>' % ink]
    if adds:
        b.append('<rect x="63" y="53" width="6" height="18" rx="2" fill="%s"/>' % ink)
    return defs, '\n'.join(b)

def pill():
    W, H = PILL_W, PILL_H
    defs = (lg('pg', GOLD_LG, x1='0%', y1='0%', x2='100%', y2='100%')
            + lg('pr', [('0%', '#e8342e'), ('100%', '#8a0c14')]))
    b = ['<rect x="3" y="12" width="%d" height="%d" rx="%d" fill="#000" fill-opacity="0.3"/>' % (W - 4, H - 18, (H - 18) // 2),
         '<rect x="2" y="8" width="%d" height="%d" rx="%d" fill="url(#pg)" stroke="#5a3a06" stroke-width="2"/>' % (W - 4, H - 18, (H - 18) // 2),
         '<rect x="8" y="14" width="%d" height="%d" rx="%d" fill="url(#pr)"/>' % (W - 16, H - 30, (H - 30) // 2)]
    return defs, '\n'.join(b)

CHIP_COLOURS = {10: ('#2f7fe0', '#123f7a'), 20: ('#22a35a', '#0d5a2e'), 50: ('#d62828', '#6e0a10'), 100: ('#2b2b2b', '#000000')}

def chip(value):
    face, dark = CHIP_COLOURS[value]
    defs = rg('cf', [('0%', face), ('100%', dark)], cx='45%', cy='40%', r='65%')
    b = ['<circle cx="49" cy="51" r="45" fill="#000" fill-opacity="0.3"/>',
         '<circle cx="48" cy="48" r="45" fill="url(#cf)" stroke="#1a1a1a" stroke-width="1.5"/>',
         '<circle cx="48" cy="48" r="39" fill="none" stroke="#fff" stroke-width="9" stroke-dasharray="12.25 8.17"/>',
         '<circle cx="48" cy="48" r="30" fill="%s" stroke="#ffe27a" stroke-width="2"/>' % dark]
    return defs, '\n'.join(b)

def chip_ring():
    return '', ('<circle cx="53" cy="53" r="49" fill="none" stroke="#ffe27a" stroke-width="6"/>'
                '<circle cx="53" cy="53" r="49" fill="none" stroke="#fff" stroke-width="2" stroke-opacity="0.8"/>')

def cell():
    W, H = CELL_W, CELL_H
    defs = (lg('cg', GOLD_LG, x1='0%', y1='0%', x2='100%', y2='100%')
            + rg('cc', [('0%', '#fffdf4'), ('70%', '#fff3d6'), ('100%', '#f0d9a8')], cx='50%', cy='45%', r='65%'))
    b = ['<rect x="3" y="6" width="%d" height="%d" rx="14" fill="#000" fill-opacity="0.3"/>' % (W - 4, H - 7),
         '<rect x="1" y="1" width="%d" height="%d" rx="14" fill="url(#cg)" stroke="#5a3a06" stroke-width="2"/>' % (W - 3, H - 6),
         '<rect x="7" y="7" width="%d" height="%d" rx="10" fill="url(#cc)"/>' % (W - 15, H - 18),
         '<rect x="166" y="12" width="%d" height="%d" rx="10" fill="#3a0a0c" stroke="#b3121b" stroke-width="2"/>' % (W - 178, H - 28)]
    return defs, '\n'.join(b)

def stake_chip():
    return '', ('<circle cx="21" cy="21" r="17" fill="none" stroke="#fff" stroke-width="6" stroke-dasharray="5.34 3.56"/>'
                '<circle cx="21" cy="21" r="20" fill="none" stroke="#1a1a1a" stroke-width="1"/>')

def cursor_ring():
    return '', ('<rect x="4" y="4" width="%d" height="%d" rx="16" fill="none" stroke="#ffffff" stroke-width="7" '
                'stroke-dasharray="22 12"/>' % (CELL_W - 8, CELL_H - 8))

if __name__ == '__main__':
    pics = [('seat_tile', SEAT_W, SEAT_H, seat(False)), ('seat_tile_current', SEAT_W, SEAT_H, seat(True)),
            ('btn_add_player', 96, 96, player_button(True)), ('btn_remove_player', 96, 96, player_button(False)),
            ('btn_pill', PILL_W, PILL_H, pill()),
            ('chip_ring', 106, 106, chip_ring()), ('bet_cell', CELL_W, CELL_H, cell()),
            ('stake_chip', 42, 42, stake_chip()), ('cursor_ring', CELL_W, CELL_H, cursor_ring())]
    pics += [('chip_%d' % v, 96, 96, chip(v)) for v in (10, 20, 50, 100)]
    for name, w, h, (defs, body) in pics:
        write(name, w, h, defs, body)
    print(len(pics), 'files')
