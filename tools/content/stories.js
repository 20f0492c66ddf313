// Story scenes: writes content/scenes/stories/Story<n>.json, one story root with its five
// page objects, from the story records (content/records/StoryDataObject.json), the English
// page texts (content/strings/Stories.csv) and the staging below. Each page has the
// story's background, the hero hippo with a friend (all four on the closing page), the
// read-along text on a panel, home / previous / next buttons with a pulsing next arrow,
// a tappable spot that sparkles for a few seconds, and in the evening story stars that
// twinkle.
// The page furniture (background, hippos, text panel, buttons) is made of instances of the
// templates in content/templates/story/, which are written by hand; the script gives each
// instance what differs from page to page.
// The scene files are generated: edit this script, then run it (plain Node, no packages).
// It writes them through nomvale-scene (tools/scene/format.sh), so they are in canonical form.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const ROOT = path.resolve(__dirname, '..', '..');
const CONTENT = path.join(ROOT, 'content');
const OUT = path.join(CONTENT, 'scenes', 'stories');

// Hippo colours by name (content/characters/hippo_<colour>.skeleton.json).
const HIPPOS = { Poppy: 'pink', Bruno: 'blue', Gigi: 'green', Violet: 'purple' };

// Where each story's tappable spot sits on its background (reference pixels from the
// centre of the 1400 x 788 picture), and how big it is.
const SPOTS = [
  { name: 'sun', at: [339, 66], size: 170 },        // the morning sun over the lake
  { name: 'sunset', at: [109, -10], size: 190 },    // the sun going down behind the hills
  { name: 'appleTree', at: [470, 105], size: 220 }, // the apple tree beside the fence
  { name: 'fruitStall', at: [-470, -40], size: 220 }, // the red stall's fruit
];
const SPARKLE_SECONDS = 3;

// Stars that twinkle in the evening sky of the picnic story (reference pixels from the
// centre, and sizes), kept clear of the text panel.
const SKY_STARS = {
  1: [[-600, 300, 34], [-540, 200, 26], [-610, 120, 30], [-420, 110, 24], [-250, 60, 28], [60, 130, 26],
      [300, 90, 30], [470, 150, 24], [560, 250, 34], [610, 110, 28], [420, 40, 22], [-80, 40, 22]],
};

// ---- reading the content ------------------------------------------------------------------
function readCsv(file) {
  const text = fs.readFileSync(file, 'utf8');
  const rows = [];
  let row = [], field = '', quoted = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') { field += '"'; ++i; }
      else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') { row.push(field); field = ''; }
    else if (c === '\n') { row.push(field.replace(/\r$/, '')); rows.push(row); row = []; field = ''; }
    else field += c;
  }
  if (field || row.length) { row.push(field); rows.push(row); }
  const [head, ...body] = rows;
  return new Map(body.map((r) => [r[head.indexOf('entry')], Object.fromEntries(head.map((h, i) => [h, r[i]]))]));
}

// Words per sentence, the words split on single spaces as the read-along text splits them.
// A sentence ends at a word ending in . ! ? (quotes may follow) when the next word starts
// a new sentence (a capital or an opening quote): “Day!” he sang stays one sentence.
function sentenceCounts(text) {
  const words = text.split(' ');
  const counts = [];
  let n = 0;
  words.forEach((word, i) => {
    ++n;
    const next = words[i + 1];
    if (/[.!?…][”’"')]*$/.test(word) && (next === undefined || /^[“"‘(]?[A-ZÀ-Ý]/.test(next))) { counts.push(n); n = 0; }
  });
  if (n) counts.push(n);
  return counts;
}

// ---- building blocks ----------------------------------------------------------------------
const rect = (anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition) => ({ anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition });
const centred = (size, at) => rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], size, at);
const stretch = () => rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]);

// An instance of a story template (content/templates/story/<name>.json).
function furniture(name, overrides = {}, extra = {}) {
  return { instance: `templates/story/${name}.json`, ...extra, ...(Object.keys(overrides).length ? { overrides } : {}) };
}

function hippo(name, colour, at, flip) {
  return furniture('Hippo', {
    'transform.anchoredPosition': at,
    ...(flip ? { 'transform.scale': [-1, 1, 1] } : {}),
    'SkeletonGraphic.skeletonData': `characters/hippo_${colour}.skeleton.json`,
  }, { name });
}

function sparkleSpot(p, spot) {
  const here = `./Page${p}/${spot.name}`;
  const sparkles = [[-0.35, 0.3, 70], [0.3, 0.25, 56], [0.05, -0.35, 64], [-0.25, -0.2, 44]].map(([fx, fy, s], i) => ({
    name: `sparkle${i}`, active: false, rect: true,
    transform: centred([s, s], [Math.round(fx * spot.size), Math.round(fy * spot.size)]),
    components: [
      { type: 'Image', sprite: 'art/scene/sparkle.png', color: '#FFE680', raycastTarget: false },
      { type: 'Rotation', RotaitonAngle: [0, 0, i % 2 ? 3 : -3] },
    ],
  }));
  return {
    name: spot.name, rect: true,
    transform: centred([spot.size, spot.size], spot.at),
    components: [
      // An invisible touch target over the picture.
      { type: 'Image', color: '#FFFFFF00' },
      {
        type: 'Button', pressScale: 1,
        onClickCalls: [{ target: here, method: 'PlayAnimationOnTap.PlayAnimation' }],
      },
      { type: 'PlayAnimationOnTap', timeForPlay: SPARKLE_SECONDS, btn: here, AnimationList: sparkles.map((s) => `${here}/${s.name}`) },
    ],
    children: sparkles,
  };
}

// Star pictures, unlit until the twinkling (below) lights them one after another.
function skyStars(stars) {
  return {
    name: 'sky', rect: true, transform: stretch(),
    children: stars.map(([x, y, size], i) => ({
      name: `star${i}`, rect: true, transform: centred([size * 1.5, size * 1.5], [x, y]),
      components: [{ type: 'Image', sprite: 'art/scene/star.png', color: '#FFF3B000', raycastTarget: false }],
    })),
  };
}

// The twinkling runs on objects beside the pages (children 5 and on of the story root),
// which stay active: its routines start once and would end with a page's first closing.
function twinkling(s, story) {
  if (!SKY_STARS[s]) return [];
  return [{
    name: 'twinkling', rect: true, transform: stretch(),
    children: story.storyPages.map((_, p) => ({
      name: `Page${p}`, rect: true, transform: stretch(),
      components: [{ type: 'StoryAnimation', starImages: SKY_STARS[s].map((_, i) => `./Page${p}/sky/star${i}`) }],
    })),
  }];
}

function page(s, story, p, strings, spot) {
  const here = `./Page${p}`;
  const record = story.storyPages[p];
  const text = strings.get(record.storyText.entry)?.en;
  if (!text) throw new Error(`no English text for ${record.storyText.entry}`);
  const hero = HIPPOS[story.hippoName];
  const friends = Object.values(HIPPOS).filter((c) => c !== hero);
  const closing = p === 4;
  const cast = closing
    ? [hippo('hippo0', hero, [-430, 120]), hippo('hippo1', friends[0], [-160, 120]), hippo('hippo2', friends[1], [140, 120], true), hippo('hippo3', friends[2], [420, 120], true)]
    : [hippo('hippo0', hero, [-330, 120]), hippo('hippo1', friends[p % friends.length], [310, 120], true)];

  return {
    name: `Page${p}`, active: false, rect: true,
    transform: stretch(),
    components: [
      { type: 'Canvas', drawn: true },
      {
        type: 'StoryBase',
        storyText: `${here}/textPanel/storyText`,
        homeButton: `${here}/homeButton`,
        nextButton: `${here}/nextButton`,
        previousButton: `${here}/previousButton`,
        textSyncer: here,
        // The hero stops looping her speaking animation a few seconds into the page.
        skeletonAnimDatas: [{ time: 3.0, spineAnimDataObjs: [{ skeleton: `${here}/hippo0`, AnimName: 'Talking', loop: false }] }],
      },
      {
        type: 'HighlightTextOnTime',
        sentancesCount: sentenceCounts(text),
        MeshText: `${here}/textPanel/storyText`,
        speakingHippos: cast.map((h) => `${here}/${h.name}`),
        textAsset: record.textAsset,
        prevButton: `${here}/previousButton`,
        nextIcon: `${here}/nextButton/nextIcon`,
      },
    ],
    children: [
      furniture('Background', { 'Image.sprite': story.storyBG }),
      ...(SKY_STARS[s] ? [skyStars(SKY_STARS[s])] : []),
      sparkleSpot(p, spot),
      ...cast,
      furniture('TextPanel', { 'storyText/Label.text': text }),
      furniture('HomeButton'),
      furniture('NextButton'),
      // Page 0 has no page before it: its previous button only steps back through the text
      // when it is shown chunk by chunk, and starts hidden.
      furniture('PreviousButton', {}, p === 0 ? { active: false } : {}),
    ],
  };
}

// ---- writing ------------------------------------------------------------------------------
const records = JSON.parse(fs.readFileSync(path.join(CONTENT, 'records', 'StoryDataObject.json'), 'utf8'));
const strings = readCsv(path.join(CONTENT, 'strings', 'Stories.csv'));
fs.mkdirSync(OUT, { recursive: true });
const written = [];
records.stories.forEach((story, s) => {
  if (!HIPPOS[story.hippoName]) throw new Error(`story ${s + 1}: no hippo called ${story.hippoName}`);
  if (story.storyPages.length !== 5) throw new Error(`story ${s + 1}: ${story.storyPages.length} pages, not 5`);
  const root = {
    name: `Story${s + 1}`, rect: true, transform: stretch(),
    children: [...story.storyPages.map((_, p) => page(s, story, p, strings, SPOTS[s])), ...twinkling(s, story)],
  };
  const file = path.join(OUT, `Story${s + 1}.json`);
  fs.writeFileSync(file, JSON.stringify(root) + '\n');
  written.push(file);
});
// The canonical layout, with default values left out.
execFileSync(path.join(ROOT, 'tools', 'scene', 'format.sh'), written, { stdio: 'inherit' });
