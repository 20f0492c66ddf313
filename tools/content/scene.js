// Scenery: renders svg/scene/*.svg to content/art/scene/, and builds the plate with its six
// food-group sections (plate.png, plate_section_<colour>.png, plate.json) and the splash
// logo (the Nomvale title beside the pink hippo, which hippos.js must have made first).
'use strict';
const fs = require('fs');
const path = require('path');
const L = require('./lib');

const SCENE = L.mkdirp(path.join(L.ART, 'scene'));
const TYPES = ['Green', 'Yellow', 'Red', 'Blue', 'Purple', 'Silver'];
const CATEGORY = { Green: 'Vegetable', Yellow: 'Grain', Red: 'Fruit', Blue: 'Protein', Purple: 'Dairy', Silver: 'Dessert' };
const colours = JSON.parse(L.svgFile('marble/colours.json'));

// Pictures drawn directly as SVG files: svg/scene/ into scene/, and the parts the story
// pages are composed from, svg/scene/story/, into scene/story/.
function renderDrawn(dir, outDir) {
  const files = fs.readdirSync(path.join(L.SVG, dir)).filter((f) => f.endsWith('.svg'));
  L.mkdirp(outDir);
  for (const f of files) {
    L.optimise(L.renderSvg(L.svgFile(`${dir}/${f}`), path.join(outDir, f.replace(/\.svg$/, '.png'))));
  }
  return files;
}
const drawn = renderDrawn('scene', SCENE);
const storyParts = renderDrawn('scene/story', path.join(SCENE, 'story'));

// ---- the plate ---------------------------------------------------------------------------
const P = 1024;       // picture size
const C = 512;        // centre
const R_IN = 78;      // sections start here (the hub)...
const R_OUT = 404;    // ...and end here
const SPOKE = 14;     // white gap between sections

function polar(r, deg) {
  const a = (deg * Math.PI) / 180;
  return [C + r * Math.cos(a), C + r * Math.sin(a)];
}
function sector(a0, a1) {
  const [x0, y0] = polar(R_IN, a0);
  const [x1, y1] = polar(R_OUT, a0);
  const [x2, y2] = polar(R_OUT, a1);
  const [x3, y3] = polar(R_IN, a1);
  const f = (n) => n.toFixed(2);
  return `M ${f(x0)} ${f(y0)} L ${f(x1)} ${f(y1)} A ${R_OUT} ${R_OUT} 0 0 1 ${f(x2)} ${f(y2)} `
    + `L ${f(x3)} ${f(y3)} A ${R_IN} ${R_IN} 0 0 0 ${f(x0)} ${f(y0)} Z`;
}
// Section i is centred on the angle -90 + 60 i degrees (clockwise from the top).
const sections = TYPES.map((type, i) => ({ type, i, angle: -90 + 60 * i }));

function plateSvg({ only = null, dish = true } = {}) {
  const grads = TYPES.map((t) => `
    <radialGradient id="g${t}" gradientUnits="userSpaceOnUse" cx="${C}" cy="${C}" r="${R_OUT}">
      <stop offset="0.2" stop-color="${colours[t].light}"/>
      <stop offset="1" stop-color="${colours[t].main}"/>
    </radialGradient>`).join('');
  const spokes = sections.map((s) => {
    const [x, y] = polar(R_OUT + 20, s.angle + 30);
    return `<line x1="${C}" y1="${C}" x2="${x.toFixed(2)}" y2="${y.toFixed(2)}" stroke="#000000" stroke-width="${SPOKE}" stroke-linecap="round"/>`;
  }).join('');
  const wedges = sections.filter((s) => !only || s.type === only).map((s) => `
    <path d="${sector(s.angle - 30, s.angle + 30)}" fill="url(#g${s.type})"/>
    <path d="${sector(s.angle - 30, s.angle + 30)}" fill="none" stroke="${colours[s.type].dark}" stroke-opacity="0.35" stroke-width="6"/>`).join('');
  const plate = dish ? `
  <g filter="url(#shadow)">
    <circle cx="${C}" cy="${C}" r="488" fill="url(#rim)" stroke="#C9D2DC" stroke-width="6"/>
    <circle cx="${C}" cy="${C}" r="430" fill="#FBFCFE" stroke="#DDE3EA" stroke-width="8"/>
  </g>
  <path d="M ${C - 330} ${C - 300} A 450 450 0 0 1 ${C + 120} ${C - 452}" fill="none" stroke="#FFFFFF" stroke-width="14" stroke-linecap="round" stroke-opacity="0.9"/>` : '';
  const hub = dish ? `<circle cx="${C}" cy="${C}" r="${R_IN - 12}" fill="#FFFFFF" stroke="#E3E8EE" stroke-width="5"/>` : '';
  return `<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="${P}" height="${P}" viewBox="0 0 ${P} ${P}">
  <defs>${grads}
    <radialGradient id="rim" cx="0.42" cy="0.38" r="0.6">
      <stop offset="0.7" stop-color="#FFFFFF"/>
      <stop offset="1" stop-color="#E4E9EF"/>
    </radialGradient>
    <filter id="shadow" x="-10%" y="-10%" width="120%" height="125%">
      <feGaussianBlur in="SourceAlpha" stdDeviation="9"/><feOffset dy="12"/>
      <feComponentTransfer><feFuncA type="linear" slope="0.3"/></feComponentTransfer>
      <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
    </filter>
    <mask id="cuts" maskUnits="userSpaceOnUse" x="0" y="0" width="${P}" height="${P}">
      <rect width="${P}" height="${P}" fill="#FFFFFF"/>${spokes}
      <circle cx="${C}" cy="${C}" r="${R_IN}" fill="#000000"/>
    </mask>
  </defs>${plate}
  <g mask="url(#cuts)">${wedges}
  </g>
  ${hub}
</svg>
`;
}

function buildPlate() {
  L.optimise(L.renderSvg(plateSvg(), path.join(SCENE, 'plate.png')));
  const half = (30 * Math.PI) / 180;
  // distance of an annular sector's centroid from the centre
  const centroid = ((2 / 3) * (R_OUT ** 3 - R_IN ** 3)) / (R_OUT ** 2 - R_IN ** 2) * (Math.sin(half) / half);
  const out = [];
  for (const s of sections) {
    const full = L.scratch('plate', `${s.type}.png`);
    L.renderSvg(plateSvg({ only: s.type, dish: false }), full);
    const ink = L.inkBox(full);
    const box = { x: ink.x - 2, y: ink.y - 2, width: ink.width + 4, height: ink.height + 4 };
    const png = path.join(SCENE, `plate_section_${s.type.toLowerCase()}.png`);
    L.crop(full, png, box);
    L.optimise(png);
    const [cx, cy] = polar(centroid, s.angle);
    out.push({
      type: s.type, value: s.i, category: CATEGORY[s.type], image: path.basename(png),
      angleDegrees: s.angle,
      x: box.x, y: box.y, width: box.width, height: box.height,
      centre: { x: Math.round(cx), y: Math.round(cy) },
      centreInImage: { x: Math.round(cx - box.x), y: Math.round(cy - box.y) },
    });
  }
  L.writeJson(path.join(SCENE, 'plate.json'), {
    about: 'The plate and its sections. x, y, width, height place each section picture on plate.png; centre is the middle of the section on the plate (a good drop target), centreInImage the same point in the section picture; angles are clockwise from the x axis, -90 is straight up.',
    image: 'plate.png', width: P, height: P, centre: { x: C, y: C }, sectionRadii: { inner: R_IN, outer: R_OUT },
    sections: out,
  });
}

// ---- the splash logo ---------------------------------------------------------------------
function dataUri(png) {
  return `data:image/png;base64,${fs.readFileSync(png).toString('base64')}`;
}
function buildLogo() {
  const hippo = path.join(L.ART, 'characters', 'hippo_pink', 'preview.png');
  const marble = (t) => path.join(L.ART, 'marbles', `plain_${t}.png`);
  const letters = [['N', '#4CBF3A'], ['o', '#FFC21F'], ['m', '#F2493D'], ['v', '#3B93F0'], ['a', '#9E5CE0'], ['l', '#FF9A2E'], ['e', '#FF6FA8']];
  const svg = L.svgFile('logo/splash_logo.svg')
    .replace('href="HIPPO"', `href="${dataUri(hippo)}"`)
    .replace('href="MARBLE_RED"', `href="${dataUri(marble('red'))}"`)
    .replace('href="MARBLE_GREEN"', `href="${dataUri(marble('green'))}"`)
    .replace('href="MARBLE_YELLOW"', `href="${dataUri(marble('yellow'))}"`)
    .replace('<!-- LETTERS -->', letters.map(([ch, c]) => `<tspan fill="${c}">${ch}</tspan>`).join(''));
  L.optimise(L.renderSvg(svg, path.join(SCENE, 'splash_logo.png')));
}

buildPlate();
buildLogo();
console.log(`scene: ${drawn.length} drawn pictures, ${storyParts.length} story parts, plate with ${sections.length} sections, splash logo`);
