// Story scenes: writes content/scenes/stories/Story<n>.json, one story root with its five
// page objects, from the story records (content/records/StoryDataObject.json), the English
// page texts (content/strings/Stories.csv) and the staging of every page
// (content/stories/staging.json). Each page is composed from reusable parts: the sky of its
// time of day and weather, the props of its setting and its own, the foods its text names
// (pictures from art/foods/), the hippos it names in poses that fit the words, and a
// tappable spot that sparkles for a few seconds; over them the read-along text on a panel
// and the home / previous / next buttons with a pulsing next arrow. Tapped, a hippo
// giggles and wiggles (templates/story/Hippo.json) and the spot chimes; the closing page
// ends with its celebration (templates/story/Celebration.json).
// Skies and props are templates (content/templates/story/sky/, props/), poses the hippo
// skeletons' animations; a staged name without its template or animation is an error.
// The page furniture is made of instances of the templates in content/templates/story/,
// written by hand; the script gives each instance what differs from page to page.
// The scene files are generated: edit the staging or this script, then run it (plain Node,
// no packages). It writes them through nomvale-scene (tools/scene/format.sh), so they are in
// canonical form.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const ROOT = path.resolve(__dirname, '..', '..');
const CONTENT = path.join(ROOT, 'content');
const OUT = path.join(CONTENT, 'scenes', 'stories');
const TEMPLATES = path.join(CONTENT, 'templates', 'story');

// Hippo colours by name (content/characters/hippo_<colour>.skeleton.json).
const HIPPOS = { Poppy: 'pink', Bruno: 'blue', Gigi: 'green', Violet: 'purple' };
// The hippos' size on a page (1: the template's), before a staged size.
const HIPPO_SIZE = 1.15;
const SKIES = ['Morning', 'Noon', 'Sunset', 'Night', 'Rain', 'Rainbow'];
const SPARKLE_SECONDS = 3;

// The animations of the hippo skeletons (all four have the same): the poses a page may ask for.
const POSES = new Set(JSON.parse(
  fs.readFileSync(path.join(CONTENT, 'characters', 'hippo_pink.skeleton.json'), 'utf8')).animations.map((a) => a.name));
function pose(name, where) {
  if (!POSES.has(name)) throw new Error(`${where}: the hippos have no animation called ${name}`);
  return name;
}

// A staged entry may hold only the members the staging knows (a misspelt one is an error,
// not silently left out).
function known(entry, members, where) {
  const unknown = Object.keys(entry).filter((k) => k !== 'comment' && !members.includes(k));
  if (unknown.length) throw new Error(`${where}: unknown ${unknown.join(', ')} (known: ${members.join(', ')})`);
}

const FOODS = new Set(fs.readdirSync(path.join(CONTENT, 'art', 'foods')).filter((f) => f.endsWith('.png')).map((f) => f.slice(0, -4)));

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
// Staging positions: x from the centre, y up from the bottom edge; `pivot` is the point of
// the object placed there.
const onStage = (size, at, pivot = [0.5, 0.5]) => rect([0.5, 0], [0.5, 0], pivot, size, at);

// An instance of a story template (content/templates/story/<name>.json).
function furniture(name, overrides = {}, extra = {}) {
  return { instance: `templates/story/${name}.json`, ...extra, ...(Object.keys(overrides).length ? { overrides } : {}) };
}
const hasTemplate = (name) => fs.existsSync(path.join(TEMPLATES, `${name}.json`));

// A prop of the setting or the page: its template placed and sized as the staging says
// (the template's own anchors and position when the staging gives none).
function prop(staged, i, where) {
  const scale = staged.scale ?? 1;
  const name = staged.prop;
  known(staged, ['prop', 'at', 'scale', 'flip', 'front', 'set'], `${where}, prop ${name}`);
  if (!hasTemplate(`props/${name}`)) throw new Error(`${where}: no prop template templates/story/props/${name}.json`);
  return furniture(`props/${name}`, {
    ...(staged.at ? { 'transform.anchorMin': [0.5, 0], 'transform.anchorMax': [0.5, 0], 'transform.anchoredPosition': staged.at } : {}),
    ...(scale !== 1 || staged.flip ? { 'transform.scale': [staged.flip ? -scale : scale, scale, 1] } : {}),
    // Fields of the template changed for this page ({"Image.color": "#F7B6C8"}).
    ...(staged.set ?? {}),
  }, { name: `${name[0].toLowerCase()}${name.slice(1)}${i}` });
}

function food(staged, i, where) {
  known(staged, ['food', 'at', 'size', 'turn'], `${where}, food ${staged.food}`);
  if (!FOODS.has(staged.food)) throw new Error(`${where}: no food picture art/foods/${staged.food}.png`);
  const size = staged.size ?? 64;
  return {
    name: `${staged.food}${i}`, rect: true,
    transform: { ...onStage([size, size], staged.at), ...(staged.turn ? { rotation: staged.turn } : {}) },
    components: [{ type: 'Image', sprite: `art/foods/${staged.food}.png`, preserveAspect: true, raycastTarget: false }],
  };
}

// A hippo of the cast, standing at its place (its feet), facing left or right (the drawing
// faces right), in its pose.
function castMember(staged, where) {
  known(staged, ['hippo', 'at', 'facing', 'animation', 'size'], `${where}, ${staged.hippo}`);
  const colour = HIPPOS[staged.hippo];
  if (!colour) throw new Error(`${where}: no hippo called ${staged.hippo}`);
  const size = (staged.size ?? 1) * HIPPO_SIZE;
  const flip = staged.facing === 'left';
  if (!['left', 'right'].includes(staged.facing)) throw new Error(`${where}: ${staged.hippo} faces neither left nor right`);
  return furniture('Hippo', {
    'transform.anchoredPosition': staged.at,
    ...(flip || size !== 1 ? { 'transform.scale': [flip ? -size : size, size, 1] } : {}),
    'SkeletonGraphic.skeletonData': `characters/hippo_${colour}.skeleton.json`,
    'SkeletonGraphic.animationName': pose(staged.animation, `${where}, ${staged.hippo}`),
  }, { name: staged.hippo });
}

// A tap on the spot chimes and lights it up: a turning glow and bright sparkles that twinkle.
function sparkleSpot(p, spot) {
  const here = `./Page${p}/${spot.name}`;
  const glow = {
    name: 'glow', active: false, rect: true, transform: centred([spot.size * 1.5, spot.size * 1.5], [0, 0]),
    components: [
      { type: 'Image', sprite: 'art/scene/burst.png', color: '#FFFFFFE0', raycastTarget: false },
      { type: 'Rotation', RotaitonAngle: [0, 0, 0.6] },
    ],
  };
  const sparkles = [[-0.35, 0.3, 84], [0.3, 0.25, 70], [0.05, -0.35, 78], [-0.25, -0.2, 56], [0.4, -0.15, 60],
    [-0.05, 0.45, 52]].map(([fx, fy, s], i) => ({
    name: `sparkle${i}`, active: false, rect: true,
    transform: centred([s, s], [Math.round(fx * spot.size), Math.round(fy * spot.size)]),
    components: [
      { type: 'Image', sprite: 'art/scene/sparkle.png', color: '#FFF8D0', raycastTarget: false },
      { type: 'Rotation', RotaitonAngle: [0, 0, i % 2 ? 3 : -3] },
      { type: 'PulsingEffect', scaleFactor: 1.3, speed: 5 + i },
    ],
  }));
  const shown = [glow, ...sparkles];
  return {
    name: spot.name, rect: true,
    // On the stage, or on a point of the sky (`anchor`: a fraction of the page's width and
    // height, as the sky templates place their sun and moon).
    transform: spot.anchor
      ? rect(spot.anchor, spot.anchor, [0.5, 0.5], [spot.size, spot.size], spot.at ?? [0, 0])
      : onStage([spot.size, spot.size], spot.at),
    components: [
      // An invisible touch target over the picture.
      { type: 'Image', color: '#FFFFFF00' },
      {
        type: 'Button', pressScale: 1,
        onClickCalls: [{ target: here, method: 'PlayAnimationOnTap.PlayAnimation' }],
      },
      { type: 'PlayAnimationOnTap', timeForPlay: SPARKLE_SECONDS, btn: here, AnimationList: shown.map((s) => `${here}/${s.name}`),
        sound: 'Chime' },
    ],
    children: shown,
  };
}

// The ending of the closing page (content/templates/story/Celebration.json): once the text
// is read, the cast cheers under a "The End" banner and stars, and the home and replay
// buttons pulse.
function celebration(p, cast) {
  const here = `./Page${p}`;
  return furniture('Celebration', {
    'StoryCelebration.textSyncer': here,
    'StoryCelebration.cheeringHippos': cast.map((h) => `${here}/scene/${h}`),
    'StoryCelebration.pulsing': [`${here}/homeButton`, `${here}/celebration/replayButton`],
  });
}

// The picture of a page under its text: sky, props, foods and the hippos, back to front.
function scenery(staged, settings, where) {
  if (!SKIES.includes(staged.sky) || !hasTemplate(`sky/${staged.sky}`)) throw new Error(`${where}: no sky called ${staged.sky}`);
  const setting = settings[staged.setting];
  if (!setting) throw new Error(`${where}: no setting called ${staged.setting}`);
  // The setting's props but those the page leaves out (hills that would hide a rainbow),
  // then the page's own.
  const kept = (setting.props ?? []).filter((p) => !(staged.leave ?? []).includes(p.prop));
  const placed = [...kept, ...(staged.props ?? [])].map((p, i) => [p, prop(p, i, where)]);
  // The light of the sky on the ground (evening, night, rain) falls on the props; the
  // foods and the hippos over it stay bright. Rain falls in front of everything.
  const light = hasTemplate(`sky/${staged.sky}Light`) ? [furniture(`sky/${staged.sky}Light`, {}, { name: 'light' })] : [];
  const rain = staged.sky === 'Rain' ? [furniture('sky/RainFall', {}, { name: 'rainFall' })] : [];
  return {
    name: 'scene', rect: true, transform: stretch(),
    children: [
      furniture(`sky/${staged.sky}`, {}, { name: 'sky' }),
      ...placed.filter(([p]) => !p.front).map(([, o]) => o),
      ...light,
      ...(staged.foods ?? []).map((f, i) => food(f, i, where)),
      ...staged.cast.map((c) => castMember(c, where)),
      // Props in front of the hippos (something to hide behind, the near water of a pond).
      ...placed.filter(([p]) => p.front).map(([, o]) => o),
      ...rain,
    ],
  };
}

function page(s, story, p, strings, staged, settings) {
  const here = `./Page${p}`;
  const where = `story ${s + 1} page ${p}`;
  const record = story.storyPages[p];
  const text = strings.get(record.storyText.entry)?.en;
  if (!text) throw new Error(`no English text for ${record.storyText.entry}`);
  if (!staged.cast?.length) throw new Error(`${where}: nobody on the page`);
  if (!staged.spot) throw new Error(`${where}: no tap spot`);
  known(staged, ['sky', 'setting', 'leave', 'props', 'foods', 'cast', 'spot'], where);
  known(staged.spot, ['name', 'at', 'anchor', 'size'], `${where}, spot`);
  const cast = staged.cast.map((c) => c.hippo);
  if (new Set(cast).size !== cast.length) throw new Error(`${where}: a hippo twice in the cast`);
  const closing = p === 4;
  // The first hippo who talks stops looping the speaking animation a few seconds in.
  const speaker = staged.cast.find((c) => pose(c.animation, where) === 'Talking');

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
        ...(speaker ? { skeletonAnimDatas: [{ time: 3.0, spineAnimDataObjs: [{ skeleton: `${here}/scene/${speaker.hippo}`, AnimName: 'Talking', loop: false }] }] } : {}),
      },
      {
        type: 'HighlightTextOnTime',
        sentancesCount: sentenceCounts(text),
        MeshText: `${here}/textPanel/storyText`,
        speakingHippos: cast.map((h) => `${here}/scene/${h}`),
        textAsset: record.textAsset,
        prevButton: `${here}/previousButton`,
        nextIcon: `${here}/nextButton/nextIcon`,
      },
    ],
    children: [
      scenery(staged, settings, where),
      sparkleSpot(p, staged.spot),
      furniture('TextPanel', { 'storyText/Label.text': text }),
      furniture('HomeButton'),
      ...(closing ? [celebration(p, cast)] : []),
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
const staging = JSON.parse(fs.readFileSync(path.join(CONTENT, 'stories', 'staging.json'), 'utf8'));
if (staging.stories.length !== records.stories.length)
  throw new Error(`staging.json stages ${staging.stories.length} stories, the records have ${records.stories.length}`);
fs.mkdirSync(OUT, { recursive: true });
const written = [];
records.stories.forEach((story, s) => {
  if (!HIPPOS[story.hippoName]) throw new Error(`story ${s + 1}: no hippo called ${story.hippoName}`);
  if (story.storyPages.length !== 5) throw new Error(`story ${s + 1}: ${story.storyPages.length} pages, not 5`);
  const stagedPages = staging.stories[s].pages;
  if (stagedPages.length !== 5) throw new Error(`staging.json: story ${s + 1} has ${stagedPages.length} pages, not 5`);
  const root = {
    name: `Story${s + 1}`, rect: true, transform: stretch(),
    children: [...story.storyPages.map((_, p) => page(s, story, p, strings, stagedPages[p], staging.settings))],
  };
  const file = path.join(OUT, `Story${s + 1}.json`);
  fs.writeFileSync(file, JSON.stringify(root) + '\n');
  written.push(file);
});
// The canonical layout, with default values left out.
execFileSync(path.join(ROOT, 'tools', 'scene', 'format.sh'), written, { stdio: 'inherit' });
