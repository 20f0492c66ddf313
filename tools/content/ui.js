// Interface pictures: round buttons (svg/ui/button_round.svg in the colours and with the
// icons of svg/ui/buttons.json), number-pad keys, panel, counter badge, check mark, hint
// hand, spinner and the gobble tally bar, written to content/art/ui/.
'use strict';
const path = require('path');
const L = require('./lib');

const UI = L.mkdirp(path.join(L.ART, 'ui'));
const design = JSON.parse(L.svgFile('ui/buttons.json'));
const base = design.colours.green;

// The drawing inside an icon file, without its <svg> wrapper.
function iconBody(name) {
  const text = L.svgFile(`ui/icons/${name}.svg`);
  return text.slice(text.indexOf('>', text.indexOf('<svg')) + 1, text.lastIndexOf('</svg>'));
}

function tones(colour) {
  const c = design.colours[colour];
  return Object.fromEntries(['light', 'main', 'dark', 'deep'].map((k) => [base[k], c[k]]));
}

function out(name) {
  return path.join(UI, `${name}.png`);
}

for (const [name, b] of Object.entries(design.buttons)) {
  const svg = L.recolour(L.svgFile('ui/button_round.svg'), tones(b.colour)).replace('<!-- ICON -->', iconBody(b.icon));
  L.optimise(L.renderSvg(svg, out(name)));
}

const key = L.svgFile('ui/key.svg');
L.optimise(L.renderSvg(key.replace('<!-- ICON -->', ''), out('key')));
L.optimise(L.renderSvg(key.replace('<!-- ICON -->',
  `<g transform="translate(-16 -20)">${iconBody('backspace')}</g>`), out('key_backspace')));

for (const name of ['panel', 'badge', 'check', 'hand_pointer', 'spinner', 'tally_bar']) {
  L.optimise(L.renderSvg(L.svgFile(`ui/${name}.svg`), out(name)));
}

L.writeJson(path.join(UI, 'ui.json'), {
  about: 'Notes for placing the interface pictures; sizes in pixels.',
  buttons: Object.fromEntries(Object.keys(design.buttons).map((n) => [n, {
    size: 192, face: { centre: [96, 92], radius: 84 }, colour: design.colours[design.buttons[n].colour].main,
  }])),
  key: { size: [160, 160], face: { x: 12, y: 8, width: 136, height: 128 }, digitColour: '#8A5A2B' },
  panel: { size: [512, 512], nineSlice: { left: 80, top: 80, right: 80, bottom: 80 } },
  badge: { size: [200, 112], textColour: '#8A4200', textCentre: [100, 52] },
  hand_pointer: { size: [160, 220], fingertip: [70, 14] },
});
console.log(`ui: ${Object.keys(design.buttons).length} buttons, keys, panel, badge, check, hand, spinner`);
