// Helpers shared by the picture generators: paths, running the command-line tools,
// rendering SVG, trimming and optimising PNGs. Plain Node, no packages.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const ROOT = path.resolve(__dirname, '..', '..');
const SVG = path.join(__dirname, 'svg');
const ART = path.join(ROOT, 'content', 'art');
const SCRATCH = process.env.NOMVALE_SCRATCH || '/tmp/nomvale-art';
// The real ImageMagick; a `convert` earlier on PATH may be a wrapper.
const CONVERT = fs.existsSync('/usr/bin/convert') ? '/usr/bin/convert' : 'convert';

function run(cmd, args, opts = {}) {
  return execFileSync(cmd, args, { encoding: 'utf8', maxBuffer: 64 << 20, ...opts });
}

function mkdirp(dir) {
  fs.mkdirSync(dir, { recursive: true });
  return dir;
}

function scratch(...parts) {
  const p = path.join(SCRATCH, ...parts);
  mkdirp(path.dirname(p));
  return p;
}

// Renders SVG text to a PNG. The SVG is written beside `baseDir` so that relative
// image references resolve; width/height (optional) scale the picture.
function renderSvg(svgText, outPng, { width, height, baseDir } = {}) {
  const dir = baseDir || path.join(SCRATCH, 'svg');
  mkdirp(dir);
  const tmp = path.join(dir, `.render-${process.pid}-${path.basename(outPng)}.svg`);
  fs.writeFileSync(tmp, svgText);
  mkdirp(path.dirname(outPng));
  const args = [];
  if (width) args.push('-w', String(width));
  if (height) args.push('-h', String(height));
  args.push('-o', outPng, tmp);
  run('rsvg-convert', args);
  fs.unlinkSync(tmp);
  return outPng;
}

function svgFile(rel) {
  return fs.readFileSync(path.join(SVG, rel), 'utf8');
}

// Replaces each key of `map` (a colour such as "#F3A0C4") by its value, case-insensitive.
function recolour(text, map) {
  let out = text;
  for (const [from, to] of Object.entries(map)) {
    out = out.split(from).join(to).split(from.toLowerCase()).join(to);
  }
  return out;
}

// Bounding box of the non-transparent pixels: {x, y, width, height}.
function inkBox(png) {
  const g = run(CONVERT, [png, '-alpha', 'extract', '-threshold', '1%', '-format', '%@', 'info:']).trim();
  const m = /^(\d+)x(\d+)\+(-?\d+)\+(-?\d+)$/.exec(g);
  if (!m) throw new Error(`no ink in ${png}: ${g}`);
  return { width: +m[1], height: +m[2], x: +m[3], y: +m[4] };
}

function crop(png, out, box) {
  run(CONVERT, [png, '-crop', `${box.width}x${box.height}+${box.x}+${box.y}`, '+repage', out]);
  return out;
}

function size(png) {
  const [w, h] = run(CONVERT, [png, '-format', '%w %h', 'info:']).trim().split(' ').map(Number);
  return { width: w, height: h };
}

// Lossless PNG optimisation, keeping the alpha channel and dropping metadata.
function optimise(png) {
  run(CONVERT, [png, '-strip', '-define', 'png:color-type=6', png]);
  run('optipng', ['-quiet', '-o2', '-strip', 'all', png]);
  return png;
}

function writeJson(file, value) {
  mkdirp(path.dirname(file));
  fs.writeFileSync(file, JSON.stringify(value, null, 2) + '\n');
}

module.exports = {
  ROOT, SVG, ART, SCRATCH, CONVERT,
  run, mkdirp, scratch, renderSvg, svgFile, recolour, inkBox, crop, size, optimise, writeJson,
};
