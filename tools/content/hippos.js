// Hippo characters: renders each body part of svg/hippo/hippo.svg in every palette,
// crops it to its ink, writes parts.json (sizes, pivots, parents, offsets) and a
// preview assembled from the part images by following parts.json.
//   node hippos.js            all colours
//   node hippos.js pink blue  some of them
'use strict';
const fs = require('fs');
const path = require('path');
const L = require('./lib');

const PAD = 4; // transparent border kept around every part
const source = L.svgFile('hippo/hippo.svg');
const rig = JSON.parse(L.svgFile('hippo/rig.json'));
const palettes = JSON.parse(L.svgFile('hippo/palettes.json'));
const colours = process.argv.slice(2).length ? process.argv.slice(2) : ['pink', 'blue', 'green', 'purple'];
const names = rig.parts.map((p) => p.name);

// Only the named top-level group stays visible.
function isolate(svg, keep) {
  let out = svg;
  for (const n of names) {
    if (n !== keep) out = out.replace(`<g id="${n}">`, `<g id="${n}" display="none">`);
  }
  return out;
}

function buildColour(colour) {
  const svg = L.recolour(source, palettes[colour]);
  const outDir = L.mkdirp(path.join(L.ART, 'characters', `hippo_${colour}`));
  const parts = [];
  rig.parts.forEach((p, z) => {
    const full = L.scratch('hippo', colour, `${p.name}-full.png`);
    L.renderSvg(isolate(svg, p.name), full);
    const ink = L.inkBox(full);
    const box = { x: ink.x - PAD, y: ink.y - PAD, width: ink.width + 2 * PAD, height: ink.height + 2 * PAD };
    const png = path.join(outDir, `${p.name}.png`);
    L.run(L.CONVERT, [full, '-background', 'none', '-extent',
      `${box.width}x${box.height}${box.x >= 0 ? '+' : ''}${box.x}${box.y >= 0 ? '+' : ''}${box.y}`, '+repage', png]);
    L.optimise(png);
    parts.push({ ...p, z, box });
  });

  // The preview canvas is the union of all parts with a margin.
  const margin = 8;
  const drawn = parts.filter((p) => !p.attachmentOf && !p.slot);
  const minX = Math.min(...drawn.map((p) => p.box.x)) - margin;
  const minY = Math.min(...drawn.map((p) => p.box.y)) - margin;
  const maxX = Math.max(...drawn.map((p) => p.box.x + p.box.width)) + margin;
  const maxY = Math.max(...drawn.map((p) => p.box.y + p.box.height)) + margin;
  const byName = Object.fromEntries(parts.map((p) => [p.name, p]));

  const json = {
    character: `hippo_${colour}`,
    colour,
    units: 'pixels; x to the right, y downwards; angles in degrees, positive turns clockwise on screen',
    facing: 'right',
    canvas: { width: maxX - minX, height: maxY - minY },
    root: rig.parts.find((p) => !p.parent && !p.attachmentOf && !p.slot).name,
    parts: parts.map((p) => {
      const pivot = { x: p.pivot[0] - p.box.x, y: p.pivot[1] - p.box.y };
      const parent = byName[p.parent || p.attachmentOf || (p.slot && p.slot.bone)] || null;
      const offset = parent
        ? { x: p.pivot[0] - parent.pivot[0], y: p.pivot[1] - parent.pivot[1] }
        : { x: p.pivot[0] - minX, y: p.pivot[1] - minY };
      return {
        name: p.name,
        image: `${p.name}.png`,
        width: p.box.width,
        height: p.box.height,
        pivot,
        parent: p.parent,
        ...(p.attachmentOf ? { attachmentOf: p.attachmentOf } : {}),
        ...(p.slot ? { slot: p.slot } : {}),
        offset,
        z: p.z,
        position: { x: p.box.x - minX, y: p.box.y - minY },
      };
    }),
    poses: rig.poses,
  };
  L.writeJson(path.join(outDir, 'parts.json'), json);
  assemble(outDir, json, path.join(outDir, 'preview.png'));
  L.optimise(path.join(outDir, 'preview.png'));
  // Pictures to look at while drawing: the mouth wide open and half open.
  assemble(outDir, json, L.scratch('hippo', `${colour}-eat.png`), { jaw: rig.poses.jawOpenDegrees });
  assemble(outDir, json, L.scratch('hippo', `${colour}-talk.png`), { jaw: rig.poses.jawTalkDegrees });
  console.log(`hippo_${colour}: ${json.parts.length} parts, canvas ${json.canvas.width}x${json.canvas.height}`);
}

// Puts the part images together by walking the hierarchy of parts.json, optionally
// turning some parts (name -> degrees) about their pivots.
function assemble(dir, json, out, turns = {}) {
  const byName = Object.fromEntries(json.parts.map((p) => [p.name, p]));
  const world = {}; // world position of each pivot
  const pivotOf = (p) => {
    if (world[p.name]) return world[p.name];
    const base = p.parent ? pivotOf(byName[p.parent]) : { x: 0, y: 0 };
    world[p.name] = { x: base.x + p.offset.x, y: base.y + p.offset.y };
    return world[p.name];
  };
  const args = ['-size', `${json.canvas.width}x${json.canvas.height}`, 'xc:none'];
  for (const p of [...json.parts].filter((q) => !q.attachmentOf && !q.slot).sort((a, b) => a.z - b.z)) {
    const w = pivotOf(p);
    const deg = turns[p.name] || 0;
    if (deg) {
      // Turn about the pivot: put the pivot at the centre of a square, rotate, place.
      const r = Math.ceil(Math.hypot(Math.max(p.pivot.x, p.width - p.pivot.x), Math.max(p.pivot.y, p.height - p.pivot.y)));
      args.push('(', path.join(dir, p.image), '-background', 'none',
        '-extent', `${2 * r}x${2 * r}-${r - p.pivot.x}-${r - p.pivot.y}`,
        '-distort', 'SRT', `${r},${r} 1 ${deg}`, ')',
        '-geometry', `+${Math.round(w.x - r)}+${Math.round(w.y - r)}`, '-composite');
    } else {
      args.push(path.join(dir, p.image), '-geometry', `+${w.x - p.pivot.x}+${w.y - p.pivot.y}`, '-composite');
    }
  }
  args.push(out);
  L.run(L.CONVERT, args);
}

for (const c of colours) buildColour(c);
