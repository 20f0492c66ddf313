#!/usr/bin/env python3
"""Shows pictures as a child with red-green colour blindness sees them.

Each picture is passed through the protanopia and deuteranopia simulations of Machado,
Oliveira and Fernandes (2009) at severity 1.0, applied in linear RGB, and the simulated
pictures are written beside it (or into --out): NAME_protanopia.png and
NAME_deuteranopia.png; --sheet also writes NAME_sheet.png, the original and both
simulations side by side.

Usage: simulate.py [--out DIR] [--sheet] PICTURE...

Needs python3-numpy and python3-pil (tools/debian-packages.txt, group "content").
"""
import argparse
import pathlib
import sys

import numpy as np

# Rows give the simulated linear R, G and B from the original linear R, G and B.
MATRICES = {
    "protanopia": np.array([
        [0.152286, 1.052583, -0.204868],
        [0.114503, 0.786281, 0.099216],
        [-0.003882, -0.048116, 1.051998],
    ]),
    "deuteranopia": np.array([
        [0.367322, 0.860646, -0.227968],
        [0.280085, 0.672501, 0.047413],
        [-0.011820, 0.042940, 0.968881],
    ]),
}


def to_linear(srgb):
    """sRGB values in [0, 1] to linear light."""
    return np.where(srgb <= 0.04045, srgb / 12.92, ((srgb + 0.055) / 1.055) ** 2.4)


def to_srgb(linear):
    """Linear light in [0, 1] to sRGB values."""
    linear = np.clip(linear, 0.0, 1.0)
    return np.where(linear <= 0.0031308, linear * 12.92, 1.055 * linear ** (1 / 2.4) - 0.055)


def simulate(rgb, deficiency):
    """An array of 8-bit RGB values (any shape ending in 3) as seen with `deficiency`."""
    matrix = MATRICES[deficiency]
    linear = to_linear(np.asarray(rgb, dtype=np.float64) / 255.0)
    seen = to_srgb(linear @ matrix.T)
    return np.rint(seen * 255.0).astype(np.uint8)


def simulate_picture(path, out_dir, sheet):
    from PIL import Image  # only the pictures need it, not the arithmetic

    with Image.open(path) as opened:
        picture = opened.convert("RGBA")
    pixels = np.asarray(picture)
    written = []
    panels = [picture]
    for deficiency in MATRICES:
        seen = pixels.copy()
        seen[..., :3] = simulate(pixels[..., :3], deficiency)
        result = Image.fromarray(seen, "RGBA")
        target = out_dir / f"{path.stem}_{deficiency}.png"
        result.save(target)
        written.append(target)
        panels.append(result)
    if sheet:
        width, height = picture.size
        board = Image.new("RGBA", (width * len(panels), height), (255, 255, 255, 255))
        for i, panel in enumerate(panels):
            board.paste(panel, (i * width, 0))
        target = out_dir / f"{path.stem}_sheet.png"
        board.save(target)
        written.append(target)
    return written


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("pictures", nargs="+", type=pathlib.Path, metavar="PICTURE")
    parser.add_argument("--out", type=pathlib.Path, help="folder for the simulated pictures (default: beside each)")
    parser.add_argument("--sheet", action="store_true", help="also write the three side by side")
    args = parser.parse_args(argv)
    failed = False
    for path in args.pictures:
        out_dir = args.out or path.parent
        try:
            out_dir.mkdir(parents=True, exist_ok=True)
            for target in simulate_picture(path, out_dir, args.sheet):
                print(target)
        except (OSError, ValueError) as error:
            print(f"{path}: {error}", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
