// Food pictures and marbles, from content/foods/catalogue.json and the Fluent Emoji 3D
// pictures (installed by art.sh under the scratch folder):
//   content/art/foods/<name>.png        bare food, 256x256
//   content/art/marbles/<name>.png      food on a glossy marble of its colour, 256x256
//   content/art/marbles/plain_<colour>.png
//   content/art/ui/group_<category>.png food-group icons
//   content/art/ui/symbol_<category>.png food-group badges (svg/symbols/), also baked into
//                                        every marble and group icon so that a child who
//                                        cannot tell the colours apart can still sort
//   content/art/palette.json            the colours used for every MarbleType
// Food pictures no longer in the catalogue are removed.
'use strict';
const fs = require('fs');
const path = require('path');
const L = require('./lib');

const MODULES = path.join(L.SCRATCH, 'node_modules');
const EMOJI_DIR = path.join(MODULES, '@lobehub', 'fluent-emoji-3d', 'assets');
const EMOJI_NAMES = path.join(MODULES, 'unicode-emoji-json', 'data-by-emoji.json');
const CATALOGUE = path.join(L.ROOT, 'content', 'foods', 'catalogue.json');

const SIZE = 256;
const FOOD_ON_MARBLE = 180; // about 70 % of the marble
const FOOD_ON_TILE = 176;
// The group badge: its size and centre on a marble (on the rim, low on the right, clear of
// the food's middle) and on a group icon (its upper right corner).
const BADGE_SIZE = 128;
const BADGE_ON_MARBLE = { size: 104, centre: [196, 198] };
const BADGE_ON_TILE = { size: 100, centre: [204, 52] };
const TYPES = ['Green', 'Yellow', 'Red', 'Blue', 'Purple', 'Silver'];
const CATEGORY = { Green: 'Vegetable', Yellow: 'Grain', Red: 'Fruit', Blue: 'Protein', Purple: 'Dairy', Silver: 'Dessert' };
// The food that stands for each group on its icon (an emoji name).
const GROUP_FOOD = { Vegetable: 'broccoli', Fruit: 'red apple', Grain: 'bread', Protein: 'poultry leg', Dairy: 'glass of milk', Dessert: 'cupcake' };

const colours = JSON.parse(L.svgFile('marble/colours.json'));
const green = colours.Green;
const toneMap = (type) => Object.fromEntries(['light', 'main', 'dark', 'deep'].map((k) => [green[k], colours[type][k]]));

// The badge of a food group: svg/symbols/badge.svg in the colours of `type` with the
// group's symbol in the middle, rendered once at `size` pixels.
const badges = {};
function badge(type, size = BADGE_SIZE) {
  const key = `${type}:${size}`;
  if (!badges[key]) {
    const symbol = L.svgFile(`symbols/${CATEGORY[type].toLowerCase()}.svg`);
    const body = symbol.slice(symbol.indexOf('>', symbol.indexOf('<svg')) + 1, symbol.lastIndexOf('</svg>'));
    const svg = L.recolour(L.svgFile('symbols/badge.svg'), { [green.light]: colours[type].light, [green.dark]: colours[type].dark })
      .replace('<!-- SYMBOL -->', `<g transform="translate(64 64) scale(0.86) translate(-64 -64)">${body}</g>`);
    badges[key] = L.renderSvg(svg, L.scratch('symbols', `${CATEGORY[type].toLowerCase()}_${size}.png`), { width: size, height: size });
  }
  return badges[key];
}

// Composites a badge onto `png` in place, centred at `at.centre`.
function withBadge(png, type, at) {
  const half = at.size / 2;
  L.run(L.CONVERT, [png, badge(type, at.size), '-gravity', 'northwest',
    '-geometry', `+${at.centre[0] - half}+${at.centre[1] - half}`, '-composite', png]);
  return L.optimise(png);
}

// Emoji name (as in the Fluent Emoji set, e.g. "Ear of corn") -> picture file.
const byName = {};
for (const [emoji, info] of Object.entries(JSON.parse(fs.readFileSync(EMOJI_NAMES, 'utf8')))) {
  byName[info.name.toLowerCase()] = emoji;
}
function emojiFile(name) {
  const emoji = byName[name.toLowerCase()];
  if (!emoji) throw new Error(`no emoji is named "${name}"`);
  const cps = [...emoji].map((c) => c.codePointAt(0).toString(16));
  const candidates = [cps.join('-'), cps.filter((c) => c !== 'fe0f').join('-'), [...cps, 'fe0f'].join('-')];
  for (const c of candidates) {
    const f = path.join(EMOJI_DIR, `${c}.webp`);
    if (fs.existsSync(f)) return f;
  }
  throw new Error(`no Fluent Emoji 3D picture for "${name}" (${candidates.join(', ')})`);
}

// Food picture as a 256x256 PNG (scratch copy, shared by the marbles and tiles).
const converted = new Set();
function foodPng(emojiName) {
  const out = L.scratch('foods', `${emojiName.toLowerCase().replace(/[^a-z0-9]+/g, '_')}.png`);
  if (!converted.has(out)) {
    L.run(L.CONVERT, [emojiFile(emojiName), '-background', 'none', '-gravity', 'center',
      '-resize', `${SIZE}x${SIZE}`, '-extent', `${SIZE}x${SIZE}`, out]);
    converted.add(out);
  }
  return out;
}

const layers = {};
function layer(file, type) {
  const key = `${file}:${type}`;
  if (!layers[key]) {
    layers[key] = L.renderSvg(L.recolour(L.svgFile(`marble/${file}`), toneMap(type)),
      L.scratch('marble', `${path.basename(file, '.svg')}_${type}.png`));
  }
  return layers[key];
}

// Picture on a background layer: a soft shadow of the food, the food, and an optional top layer.
function onBackground(bg, food, foodSize, top, out) {
  const args = [bg,
    '(', food, '-resize', `${foodSize}x${foodSize}`, '-fill', '#000000', '-colorize', '100',
    '-channel', 'A', '-evaluate', 'multiply', '0.3', '+channel', '-blur', '0x4', ')',
    '-gravity', 'center', '-geometry', '+3+6', '-composite',
    '(', food, '-resize', `${foodSize}x${foodSize}`, ')', '-gravity', 'center', '-geometry', '+0+0', '-composite'];
  if (top) args.push(top, '-gravity', 'center', '-composite');
  args.push(out);
  L.run(L.CONVERT, args);
  return L.optimise(out);
}

function main() {
  const catalogue = JSON.parse(fs.readFileSync(CATALOGUE, 'utf8'));
  const foodsDir = L.mkdirp(path.join(L.ART, 'foods'));
  const marblesDir = L.mkdirp(path.join(L.ART, 'marbles'));
  const uiDir = L.mkdirp(path.join(L.ART, 'ui'));
  const names = new Set();

  for (const food of catalogue) {
    if (!TYPES.includes(food.type)) throw new Error(`${food.name}: unknown colour ${food.type}`);
    if (names.has(food.name)) throw new Error(`${food.name} is listed twice`);
    names.add(food.name);
    const src = foodPng(food.emoji);
    const bare = path.join(foodsDir, `${food.name}.png`);
    fs.copyFileSync(src, bare);
    L.optimise(bare);
    const marble = path.join(marblesDir, `${food.name}.png`);
    onBackground(layer('sphere.svg', food.type), src, FOOD_ON_MARBLE, layer('gloss.svg', food.type), marble);
    withBadge(marble, food.type, BADGE_ON_MARBLE);
  }

  for (const type of TYPES) {
    const plain = path.join(marblesDir, `plain_${type.toLowerCase()}.png`);
    L.run(L.CONVERT, [layer('sphere.svg', type), layer('gloss.svg', type), '-composite', plain]);
    L.optimise(plain);
    const category = CATEGORY[type];
    const icon = path.join(uiDir, `group_${category.toLowerCase()}.png`);
    onBackground(layer('tile.svg', type), foodPng(GROUP_FOOD[category]), FOOD_ON_TILE, null, icon);
    withBadge(icon, type, BADGE_ON_TILE);
    const symbol = path.join(uiDir, `symbol_${category.toLowerCase()}.png`);
    fs.copyFileSync(badge(type), symbol);
    L.optimise(symbol);
  }

  // Pictures of foods that have left the catalogue.
  for (const dir of [foodsDir, marblesDir]) {
    for (const f of fs.readdirSync(dir)) {
      const base = path.basename(f, '.png');
      if (f.endsWith('.png') && !base.startsWith('plain_') && !names.has(base)) fs.unlinkSync(path.join(dir, f));
    }
  }

  L.writeJson(path.join(L.ART, 'palette.json'), {
    about: 'Colours of the marbles and plate sections by MarbleType, for tinting and text; main is the marble colour.',
    marbleTypes: Object.fromEntries(TYPES.map((t, i) => [t, {
      value: i, category: CATEGORY[t], light: colours[t].light, main: colours[t].main, dark: colours[t].dark, deep: colours[t].deep,
    }])),
  });
  console.log(`foods: ${names.size} foods, ${TYPES.length} plain marbles, ${TYPES.length} group icons and badges`);
}

main();
