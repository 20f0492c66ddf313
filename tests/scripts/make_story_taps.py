#!/usr/bin/env python3
"""Writes story_taps.nvs: every hippo of every page tapped while the page is read aloud.

It reads the pages' cast from content/stories/staging.json, the page texts and the word
timings, and the spoken titles' lengths, so the script checks the red word due at each
moment. Run it again after any of them changes:

    python3 tests/scripts/make_story_taps.py > tests/scripts/story_taps.nvs
"""
import csv
import json
import pathlib
import subprocess

C = pathlib.Path(__file__).resolve().parent.parent.parent / 'content'
staging = json.load(open(f'{C}/stories/staging.json'))
rows = {r['entry']: r for r in csv.DictReader(open(f'{C}/strings/Stories.csv', encoding='utf-8'))}
records = json.load(open(f'{C}/records/StoryDataObject.json'))
# Seconds of each spoken title: the story opens once it has been spoken.
title = {s: float(subprocess.check_output(['soxi', '-D', str(C / 'audio' / 'voice' / f'story{s}_title.ogg')]))
         for s in (1, 2, 3, 4)}
out = []
w = out.append
w('# scene: content/scenes/game.json')
w('# Every hippo of every page tapped while the page is read aloud, in the real game: each')
w('# tap makes the hippo giggle and wiggle, and the narration goes on untouched, the voice')
w('# still playing the page\'s clip and the spoken word turning red at its time of the')
w('# timing file (counted from the page\'s opening). Then the closing page celebrates, and')
w('# its home button leads back to the carousel for the next story.')
w('# Made by make_story_taps.py (from the staging, the texts and the timings): run it again')
w('# after they change.')
w('wait 7')
w('tap HomeScreen/playButton')
w('wait 1')
def words_of(s, p):
    entry = records['stories'][s]['storyPages'][p]['storyText']['entry']
    return rows[entry]['en'].split(' ')
def stops_of(s, p):
    t = json.load(open(f'{C}/audio/timing/story{s+1}_page{p}.json'))
    return [x['data_start'] for e in t for x in e['words']]
def red_at(stops, t):
    # word i is red from stops[i-1] to stops[i]; choose one with a margin
    prev = 0.0
    for i, st in enumerate(stops):
        if prev + 0.12 <= t <= st - 0.12:
            return i
        prev = st
    return None
for s in range(4):
    S = s + 1
    w(f'# Story {S}.')
    w('drag 1150 360 150 360 2')
    w('wait 1.5')
    w(f'tap StorySelectionScreen/joinTableScrlrect/Row/cardsForTable{S}/storyTitleButton')
    opened = title[S]  # the page opens once the title is spoken
    elapsed = -opened   # time since the page opened, after the tap command
    for p in range(5):
        pages = staging['stories'][s]['pages'][p]
        cast = [c['hippo'] for c in pages['cast']]
        stops = stops_of(s, p)
        words = words_of(s, p)
        page = f'Canvas/Stories/Story{S}/Page{p}'
        w(f'# Page {p}: {", ".join(cast)}.')
        # at 1.2 s into the page, and again at about half its length, every hippo is tapped
        for when in (1.2, stops[-1] / 2):
            d = when - elapsed
            w(f'wait {d:.2f}'); elapsed += d
            for h in cast:
                # each giggle is over before the next tap, so every tap shows its own
                w(f'tap {page}/scene/{h}'); elapsed += 2 / 60
                w(f'expect state ~ giggle volume=1"')
                w('wait 0.7'); elapsed += 0.7
            w(f'expect state ~ "Managers/vocalSource":"story{S}_page{p} volume=1"')
            # a word due a little later
            t = elapsed + 0.3
            i = red_at(stops, t)
            while i is None:
                t += 0.05; i = red_at(stops, t)
            d = t - elapsed
            w(f'wait {d:.2f}'); elapsed += d
            w(f'expect text {page}/textPanel/storyText ~ <color=#FF0000>{words[i]}</color>')
        # the end of the text (and, on the closing page, the celebration)
        d = stops[-1] + 1.5 - elapsed
        w(f'wait {d:.2f}'); elapsed += d
        if p < 4:
            w(f'tap {page}/nextButton')
            w('wait 0.5')
            w('tap GobbleSession/Interface/StartButton')
            w('tap GobbleSession/Interface/nextButton')
            w('tap Canvas/Games/MyPlateLearning/nextButton')
            if p == 3:
                w('wait 0.5')
                w('tap Canvas/Games/MyPlateLearning/nextButton')
            w(f'expect active Canvas/Stories/Story{S}/Page{p+1} = true')
            elapsed = 0
        else:
            w(f'expect active {page}/celebration/banner = true')
            w(f'expect active {page}/celebration/replayButton = true')
            if S == 1:
                w('screenshot story1_celebration.png')
            w(f'tap {page}/homeButton')
            w('expect shown StorySelectionScreen = true')
            w('expect state ~ "Managers/vocalSource":"none')
print('\n'.join(out))
