#!/usr/bin/env python3
"""Writes hippo_<colour>.skeleton.json from the hippo parts drawn in art/characters/.

Each art folder's parts.json gives the parts' picture sizes and pivots, and where each
pivot sits on the drawing (pixels from its top-left corner, y down). This turns them into
bones (y up, from the drawing's centre) and slots, and adds the hippos' animations, which
are the same for every colour. Run it again after the parts change:

    python3 tools/content/skeletons.py
"""

import json
import pathlib

CONTENT = pathlib.Path(__file__).resolve().parent.parent.parent / "content"
HERE = CONTENT / "characters"
ART = CONTENT / "art" / "characters"
COLOURS = ["pink", "blue", "green", "purple"]

# Legs hang from the root rather than the body, so the feet stay put while it breathes.
PARENT_OVERRIDES = {"leg_back": "root", "leg_front": "root"}


def tidy(n):
    return int(n) if float(n).is_integer() else round(n, 3)


def key(t, v, curve=None):
    v = tidy(v)
    return [t, v] if curve is None else [t, v, curve]


def timeline(bone, prop, keys, curve=None):
    t = {"bone": bone, "property": prop}
    if curve:
        t["curve"] = curve
    t["keys"] = keys
    return t


def animations(poses):
    open_wide = -float(poses.get("jawOpenDegrees", 30))  # the drawing's clockwise is our negative
    talk = -float(poses.get("jawTalkDegrees", 12))
    idle = {
        "name": "idle",
        "comment": "Breathing, a slow nod, a wagging tail, an ear twitch and one blink per cycle.",
        "duration": 3.0,
        "timelines": [
            timeline("body", "scaleY", [key(0, 1), key(1.5, 1.025), key(3, 1)], "InOutSine"),
            timeline("body", "scaleX", [key(0, 1), key(1.5, 0.992), key(3, 1)], "InOutSine"),
            timeline("head", "angle", [key(0, 0), key(1.5, 1.2), key(3, 0)], "InOutSine"),
            timeline("tail", "angle", [key(0, 0), key(0.75, 8), key(1.5, 0), key(2.25, -8), key(3, 0)], "InOutSine"),
            timeline("ear_right", "angle", [key(0, 0), key(2.5, 0), key(2.62, -7), key(2.8, 0), key(3, 0)]),
            timeline("eye_left", "scaleY", [key(0, 1), key(2.2, 1), key(2.28, 0.1), key(2.38, 1), key(3, 1)]),
            timeline("eye_right", "scaleY", [key(0, 1), key(2.2, 1), key(2.28, 0.1), key(2.38, 1), key(3, 1)]),
        ],
    }
    talking = {
        "name": "Talking",
        "comment": "The jaw opens and closes twice per cycle while the head bobs.",
        "duration": 0.6,
        "timelines": [
            timeline("jaw", "angle",
                     [key(0, 0), key(0.15, talk), key(0.3, talk * 0.25), key(0.45, talk * 0.8), key(0.6, 0)],
                     "InOutSine"),
            timeline("head", "angle", [key(0, 0), key(0.3, 1.5), key(0.6, 0)], "InOutSine"),
            timeline("body", "scaleY", [key(0, 1), key(0.3, 1.01), key(0.6, 1)], "InOutSine"),
        ],
    }
    eat = {
        "name": "Eat",
        "comment": "The head lunges with the jaw wide open, the jaw snaps shut, then a gulp squashes the body.",
        "duration": 1.1,
        "timelines": [
            timeline("jaw", "angle",
                     [key(0, 0, "OutQuad"), key(0.25, open_wide), key(0.4, open_wide, "InQuad"), key(0.5, 0),
                      key(1.1, 0)]),
            timeline("head", "angle",
                     [key(0, 0, "OutQuad"), key(0.25, 4, "InQuad"), key(0.5, -3, "InOutSine"), key(0.8, 0),
                      key(1.1, 0)]),
            timeline("head", "x", [key(0, 0, "OutQuad"), key(0.25, 14, "InOutSine"), key(0.6, 0), key(1.1, 0)]),
            timeline("body", "scaleX", [key(0, 1), key(0.55, 1), key(0.7, 1.04), key(0.9, 1), key(1.1, 1)],
                     "InOutSine"),
            timeline("body", "scaleY",
                     [key(0, 1), key(0.55, 1), key(0.7, 0.96), key(0.9, 1.01), key(1.1, 1)], "InOutSine"),
            timeline("eye_left", "scaleY",
                     [key(0, 1), key(0.45, 1), key(0.55, 0.5), key(0.8, 0.5), key(0.9, 1), key(1.1, 1)]),
            timeline("eye_right", "scaleY",
                     [key(0, 1), key(0.45, 1), key(0.55, 0.5), key(0.8, 0.5), key(0.9, 1), key(1.1, 1)]),
        ],
    }
    return [idle, talking, eat]


def skeleton(colour):
    folder = ART / f"hippo_{colour}"
    parts = json.loads((folder / "parts.json").read_text())
    cx, cy = parts["canvas"]["width"] / 2, parts["canvas"]["height"] / 2
    by_name = {p["name"]: p for p in parts["parts"]}

    def pivot_on_canvas(name):
        p = by_name[name]
        return p["position"]["x"] + p["pivot"]["x"], p["position"]["y"] + p["pivot"]["y"]

    bones = [{"name": "root", "comment": "The centre of the drawing."}]
    placed = {"root"}
    pending = [p["name"] for p in parts["parts"]]
    while pending:  # parents before children
        for name in list(pending):
            parent = PARENT_OVERRIDES.get(name, by_name[name]["parent"] or "root")
            if parent not in placed:
                continue
            x, y = pivot_on_canvas(name)
            px, py = (cx, cy) if parent == "root" else pivot_on_canvas(parent)
            bones.append({"name": name, "parent": parent, "position": [tidy(x - px), tidy(py - y)]})
            placed.add(name)
            pending.remove(name)

    slots = []
    for p in sorted(parts["parts"], key=lambda p: p["z"]):
        slots.append({"name": p["name"], "bone": p["name"], "image": p["image"],
                      "pivot": [p["pivot"]["x"], p["pivot"]["y"]]})
    return {
        "name": f"hippo_{colour}",
        "comment": "Made by tools/content/skeletons.py from the parts in art/characters; edit the script, not this file.",
        "pixelsPerUnit": 100,
        "imageFolder": f"art/characters/hippo_{colour}",
        "bones": bones,
        "slots": slots,
        "animations": animations(parts.get("poses", {})),
    }


def dump(value, indent=0):
    """JSON with short lists and small objects on one line."""
    pad = "  " * indent
    inline = json.dumps(value)
    if not isinstance(value, (dict, list)) or indent > 0 and len(pad) + len(inline) <= 118:
        return inline
    inner = "  " * (indent + 1)
    if isinstance(value, list):
        return "[\n" + ",\n".join(inner + dump(v, indent + 1) for v in value) + "\n" + pad + "]"
    return "{\n" + ",\n".join(f"{inner}{json.dumps(k)}: {dump(v, indent + 1)}" for k, v in value.items()) + "\n" + pad + "}"


def main():
    for colour in COLOURS:
        out = HERE / f"hippo_{colour}.skeleton.json"
        out.write_text(dump(skeleton(colour)) + "\n")
        print("wrote", out.relative_to(HERE.parent.parent))


if __name__ == "__main__":
    main()
