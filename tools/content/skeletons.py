#!/usr/bin/env python3
"""Writes hippo_<colour>.skeleton.json from the hippo parts drawn in art/characters/.

Each art folder's parts.json gives the parts' picture sizes and pivots, and where each
pivot sits on the drawing (pixels from its top-left corner, y down). This turns them into
bones (y up, from the drawing's centre) and slots, and adds the hippos' animations, which
are the same for every colour. Run it again after the parts change:

    python3 tools/content/skeletons.py
"""

import json
import math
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


def pictures(slot, keys):
    """A slot's picture at key times: "" its own, another name one of its attachments, None none."""
    return {"slot": slot, "property": "attachment", "keys": [[t, name] for t, name in keys]}


def rear(bones, degrees):
    """Root offsets and back-leg angle that tip the hippo up by `degrees` about its back foot:
    the whole body turns counter-clockwise (front up) while the back leg stays upright on
    the ground."""
    hx, hy = bones["leg_back"]
    a = math.radians(degrees)
    return {"x": hx - (hx * math.cos(a) - hy * math.sin(a)), "y": hy - (hx * math.sin(a) + hy * math.cos(a)),
            "angle": degrees, "leg_back": -degrees}


def rearing(bones, times_degrees, curve="InOutSine"):
    """Timelines for the root and back leg through the given (time, degrees) keys."""
    poses = [(t, rear(bones, d)) for t, d in times_degrees]
    return [
        timeline("root", "angle", [key(t, r["angle"]) for t, r in poses], curve),
        timeline("root", "x", [key(t, r["x"]) for t, r in poses], curve),
        timeline("root", "y", [key(t, r["y"]) for t, r in poses], curve),
        timeline("leg_back", "angle", [key(t, r["leg_back"]) for t, r in poses], curve),
    ]


def both_eyes(keys):
    return [pictures("eye_left", keys), pictures("eye_right", keys)]


def animations(poses, bones):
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
    laugh = {
        "name": "Laugh",
        "comment": "Eyes squeezed happy, head thrown back, the jaw going ha-ha-ha while the body shakes.",
        "duration": 0.9,
        "timelines": [
            timeline("jaw", "angle",
                     [key(0, -6), key(0.15, -22), key(0.3, -6), key(0.45, -22), key(0.6, -6), key(0.75, -22),
                      key(0.9, -6)], "InOutSine"),
            timeline("head", "angle", [key(0, 7), key(0.45, 10), key(0.9, 7)], "InOutSine"),
            timeline("body", "scaleY",
                     [key(0, 1), key(0.15, 1.035), key(0.3, 1), key(0.45, 1.035), key(0.6, 1), key(0.75, 1.035),
                      key(0.9, 1)], "InOutSine"),
            timeline("body", "scaleX", [key(0, 1), key(0.15, 0.99), key(0.3, 1), key(0.45, 0.99), key(0.6, 1),
                                        key(0.75, 0.99), key(0.9, 1)], "InOutSine"),
            timeline("tail", "angle", [key(0, -10), key(0.225, 12), key(0.45, -10), key(0.675, 12), key(0.9, -10)],
                     "InOutSine"),
            timeline("ear_left", "angle", [key(0, 0), key(0.45, 8), key(0.9, 0)], "InOutSine"),
            timeline("ear_right", "angle", [key(0, 0), key(0.45, -8), key(0.9, 0)], "InOutSine"),
            *both_eyes([(0, "happy")]),
        ],
    }
    jump = {
        "name": "Jump",
        "comment": "Crouch, spring up with the legs spread, land with a squash, one jump per cycle.",
        "duration": 1.0,
        "timelines": [
            timeline("root", "y", [key(0, 0), key(0.22, 0, "OutQuad"), key(0.5, 150, "InQuad"), key(0.78, 0),
                                   key(1.0, 0)]),
            timeline("body", "scaleY", [key(0, 1), key(0.15, 0.9), key(0.27, 1.07), key(0.5, 1.02), key(0.78, 1.0),
                                        key(0.85, 0.9), key(1.0, 1)], "InOutSine"),
            timeline("body", "scaleX", [key(0, 1), key(0.15, 1.05), key(0.27, 0.97), key(0.5, 0.99), key(0.78, 1.0),
                                        key(0.85, 1.05), key(1.0, 1)], "InOutSine"),
            timeline("leg_front", "angle", [key(0, 0), key(0.25, 0), key(0.45, 22), key(0.75, 0), key(1.0, 0)],
                     "InOutSine"),
            timeline("leg_back", "angle", [key(0, 0), key(0.25, 0), key(0.45, -22), key(0.75, 0), key(1.0, 0)],
                     "InOutSine"),
            timeline("head", "angle", [key(0, 0), key(0.15, -3), key(0.45, 6), key(0.85, -4), key(1.0, 0)],
                     "InOutSine"),
            timeline("jaw", "angle", [key(0, 0), key(0.3, 0), key(0.45, -14), key(0.7, 0), key(1.0, 0)], "InOutSine"),
            timeline("ear_left", "angle", [key(0, 0), key(0.5, -12), key(0.85, 10), key(1.0, 0)], "InOutSine"),
            timeline("ear_right", "angle", [key(0, 0), key(0.5, 12), key(0.85, -10), key(1.0, 0)], "InOutSine"),
            timeline("tail", "angle", [key(0, 0), key(0.5, 25), key(0.85, -10), key(1.0, 0)], "InOutSine"),
        ],
    }
    wave = {
        "name": "Wave",
        "comment": "Raises the near front leg in front of its chest and waves it to and fro, head up, smiling.",
        "duration": 1.2,
        "timelines": [
            timeline("leg_front", "angle", [key(0, 100), key(0.3, 128), key(0.6, 100), key(0.9, 128), key(1.2, 100)],
                     "InOutSine"),
            timeline("leg_front", "x", [key(0, 95)]),
            timeline("leg_front", "y", [key(0, 25)]),
            timeline("head", "angle", [key(0, 8), key(0.6, 10), key(1.2, 8)], "InOutSine"),
            timeline("jaw", "angle", [key(0, -6)]),
            timeline("body", "scaleY", [key(0, 1), key(0.6, 1.015), key(1.2, 1)], "InOutSine"),
            timeline("tail", "angle", [key(0, 0), key(0.3, 10), key(0.9, -10), key(1.2, 0)], "InOutSine"),
            pictures("leg_front", [(0, None)]),
            pictures("leg_front_raised", [(0, "")]),
        ],
    }
    lie_back = {
        "name": "LieBack",
        "comment": "Rolled over onto its back, feet in the air, kicking happily; the head turned up to look at the sky.",
        "duration": 1.6,
        "timelines": [
            timeline("root", "angle", [key(0, 178), key(0.8, 182), key(1.6, 178)], "InOutSine"),
            timeline("root", "y", [key(0, -232)]),
            timeline("head", "angle", [key(0, -100), key(0.8, -106), key(1.6, -100)], "InOutSine"),
            timeline("jaw", "angle", [key(0, -8), key(0.4, -16), key(0.8, -8), key(1.2, -16), key(1.6, -8)],
                     "InOutSine"),
            timeline("leg_front", "angle", [key(0, 12), key(0.4, -12), key(0.8, 12), key(1.2, -12), key(1.6, 12)],
                     "InOutSine"),
            timeline("leg_back", "angle", [key(0, -12), key(0.4, 12), key(0.8, -12), key(1.2, 12), key(1.6, -12)],
                     "InOutSine"),
            timeline("leg_front", "y", [key(0, -50)]),
            timeline("leg_back", "y", [key(0, -50)]),
            timeline("tail", "angle", [key(0, -15), key(0.8, 15), key(1.6, -15)], "InOutSine"),
        ],
    }
    sleep = {
        "name": "Sleep",
        "comment": "Lying on its belly with the legs tucked, head down, eyes shut, breathing slowly.",
        "duration": 3.6,
        "timelines": [
            timeline("body", "y", [key(0, -64)]),
            timeline("body", "scaleY", [key(0, 0.95), key(1.8, 1.0), key(3.6, 0.95)], "InOutSine"),
            timeline("body", "scaleX", [key(0, 1.02), key(1.8, 1.005), key(3.6, 1.02)], "InOutSine"),
            timeline("head", "angle", [key(0, -10), key(1.8, -8), key(3.6, -10)], "InOutSine"),
            timeline("head", "y", [key(0, -6)]),
            timeline("leg_front", "angle", [key(0, 84)]),
            timeline("leg_front", "y", [key(0, -118)]),
            timeline("leg_front", "x", [key(0, -10)]),
            timeline("leg_back", "angle", [key(0, -84)]),
            timeline("leg_back", "y", [key(0, -118)]),
            timeline("leg_back", "x", [key(0, 30)]),
            timeline("tail", "angle", [key(0, -30)]),
            timeline("ear_right", "angle", [key(0, 0), key(3.0, 0), key(3.12, -7), key(3.3, 0), key(3.6, 0)]),
            *both_eyes([(0, "closed")]),
        ],
    }
    cheer = {
        "name": "Cheer",
        "comment": "Up on the back legs with the front legs in the air, mouth open, eyes happy, bouncing.",
        "duration": 0.8,
        "timelines": [
            *rearing(bones, [(0, 22), (0.4, 28), (0.8, 22)]),
            timeline("leg_front", "angle", [key(0, 125), key(0.2, 150), key(0.4, 125), key(0.6, 150), key(0.8, 125)],
                     "InOutSine"),
            timeline("leg_front", "x", [key(0, 50)]),
            timeline("leg_front", "y", [key(0, 40)]),
            timeline("head", "angle", [key(0, -12), key(0.4, -8), key(0.8, -12)], "InOutSine"),
            timeline("jaw", "angle", [key(0, -20), key(0.4, -12), key(0.8, -20)], "InOutSine"),
            timeline("body", "scaleY", [key(0, 1), key(0.4, 1.04), key(0.8, 1)], "InOutSine"),
            timeline("tail", "angle", [key(0, -15), key(0.2, 15), key(0.4, -15), key(0.6, 15), key(0.8, -15)],
                     "InOutSine"),
            timeline("ear_left", "angle", [key(0, 0), key(0.4, 10), key(0.8, 0)], "InOutSine"),
            timeline("ear_right", "angle", [key(0, 0), key(0.4, -10), key(0.8, 0)], "InOutSine"),
            pictures("leg_front", [(0, None)]),
            pictures("leg_front_raised", [(0, "")]),
            *both_eyes([(0, "happy")]),
        ],
    }
    wiggle = {
        "name": "Wiggle",
        "comment": "A short happy wiggle for a tap: a squash, a little hop and a shake; ends on the setup pose.",
        "duration": 0.7,
        "timelines": [
            timeline("root", "y", [key(0, 0), key(0.1, 0, "OutQuad"), key(0.25, 40, "InQuad"), key(0.4, 0), key(0.7, 0)]),
            timeline("root", "angle", [key(0, 0), key(0.4, 0), key(0.48, 4), key(0.56, -4), key(0.64, 2), key(0.7, 0)]),
            timeline("body", "scaleY", [key(0, 1), key(0.1, 0.92), key(0.22, 1.06), key(0.4, 0.95), key(0.52, 1.02),
                                        key(0.7, 1)], "InOutSine"),
            timeline("body", "scaleX", [key(0, 1), key(0.1, 1.05), key(0.22, 0.97), key(0.4, 1.04), key(0.52, 0.99),
                                        key(0.7, 1)], "InOutSine"),
            timeline("head", "angle", [key(0, 0), key(0.15, 5), key(0.3, -4), key(0.45, 4), key(0.6, -2), key(0.7, 0)],
                     "InOutSine"),
            timeline("jaw", "angle", [key(0, 0), key(0.15, -14), key(0.5, -10), key(0.7, 0)], "InOutSine"),
            timeline("tail", "angle", [key(0, 0), key(0.12, 20), key(0.24, -20), key(0.36, 20), key(0.48, -20),
                                       key(0.6, 10), key(0.7, 0)], "InOutSine"),
            timeline("ear_left", "angle", [key(0, 0), key(0.2, 12), key(0.4, -8), key(0.7, 0)], "InOutSine"),
            timeline("ear_right", "angle", [key(0, 0), key(0.2, -12), key(0.4, 8), key(0.7, 0)], "InOutSine"),
            *both_eyes([(0, "happy"), (0.62, "")]),
        ],
    }
    return [idle, talking, eat, laugh, jump, wave, lie_back, sleep, cheer, wiggle]


def skeleton(colour):
    folder = ART / f"hippo_{colour}"
    parts = json.loads((folder / "parts.json").read_text())
    cx, cy = parts["canvas"]["width"] / 2, parts["canvas"]["height"] / 2
    by_name = {p["name"]: p for p in parts["parts"]}
    # Parts that are another picture of a part (closed and happy eyes) become that slot's attachments.
    extra = [p for p in parts["parts"] if p.get("attachmentOf")]
    # Parts with a slot of their own on another part's bone (the raised front leg).
    own_slot = [p for p in parts["parts"] if p.get("slot")]
    drawn = [p for p in parts["parts"] if not p.get("attachmentOf") and not p.get("slot")]

    def pivot_on_canvas(name):
        p = by_name[name]
        return p["position"]["x"] + p["pivot"]["x"], p["position"]["y"] + p["pivot"]["y"]

    bones = [{"name": "root", "comment": "The centre of the drawing."}]
    placed = {"root"}
    pending = [p["name"] for p in drawn]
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
    for p in sorted(drawn, key=lambda p: p["z"]):
        slot = {"name": p["name"], "bone": p["name"], "image": p["image"], "pivot": [p["pivot"]["x"], p["pivot"]["y"]]}
        others = [{"name": a["name"][len(p["name"]) + 1:], "image": a["image"], "pivot": [a["pivot"]["x"], a["pivot"]["y"]]}
                  for a in extra if a["attachmentOf"] == p["name"]]
        if others:
            slot["attachments"] = others
        slots.append(slot)
        for o in own_slot:
            if o["slot"]["after"] == p["name"]:
                extra_slot = {"name": o["name"], "bone": o["slot"]["bone"], "image": o["image"],
                              "pivot": [o["pivot"]["x"], o["pivot"]["y"]]}
                if o["slot"].get("hidden"):
                    extra_slot["hidden"] = True
                slots.append(extra_slot)
    return {
        "name": f"hippo_{colour}",
        "comment": "Made by tools/content/skeletons.py from the parts in art/characters; edit the script, not this file.",
        "pixelsPerUnit": 100,
        "imageFolder": f"art/characters/hippo_{colour}",
        "bones": bones,
        "slots": slots,
        "animations": animations(parts.get("poses", {}), {b["name"]: b.get("position", [0, 0]) for b in bones}),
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
