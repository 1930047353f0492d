#!/usr/bin/python3
"""Scores the pictures that `process` and its peers make against one reference each.

The reference is the full-size, colour-managed decode of the input (EXIF orientation
applied) reduced with a Lanczos-3 filter in floating point, so that every tool is measured
against the same ideal picture. Usage: quality.py PROCESS CORPUS OWN WORK (see quality.sh); OWN keeps its crops and drawings.
"""
import concurrent.futures
import io
import math
import os
import subprocess
import sys

import numpy as np
import scipy.sparse
from PIL import Image, ImageCms, ImageOps
from skimage.metrics import structural_similarity

WALLPAPERS = "/usr/share/wallpapers"
# Photographs among Debian's wallpapers (the others are drawn): the files and, for several
# sizes and shapes, centre crops of them (lossless, by jpegtran).
PHOTOGRAPHS = [
    ("Volna", "5120x2880.jpg", None),
    ("SafeLanding", "5120x2880.jpg", None),
    ("SafeLanding", "1622x2880.jpg", None),
    ("ColorfulCups", "2560x1600.jpg", None),
    ("Path", "2560x1600.jpg", None),
    ("ColdRipple", "2560x1600.jpg", None),
    ("summer_1am", "2560x1600.jpg", None),
    ("BytheWater", "2560x1600.jpg", (2400, 1600)),
    ("EveningGlow", "2560x1600.jpg", (2048, 1536)),
    ("Kite", "2560x1600.jpg", (1920, 1080)),
    ("FallenLeaf", "2560x1600.jpg", (1600, 1200)),
]

# name, the worker's option, quality, width, height: the wizard's two jobs, then a
# thumbnail and display pair at the qualities other tools are usually run at.
JOBS = [
    ("wizard-thumb", "-a", 100, 100, 74),
    ("wizard-display", "-m", 70, 500, 330),
    ("thumb-q90", "-a", 90, 100, 75),
    ("display-q85", "-m", 85, 800, 600),
]
TOOLS = ["process", "vips", "gm", "im"]
PEERS = TOOLS[1:]


def draw_synthetics(folder):
    """Pictures whose ideal reduction is known: a zone plate whose frequency rises to the
    pixel limit at its corners, and oblique gratings below, near and far above the
    outputs' limits. Drawn once; JPEG (4:4:4, q95) for the DCT-scaled path, PNG for the other."""
    made = []

    def save(name, values):
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            grey = np.clip(values + 0.5, 0, 255).astype(np.uint8)
            picture = Image.fromarray(np.stack([grey] * 3, axis=2))
            partial = os.path.join(folder, ".partial-" + name)
            if name.endswith(".jpg"):
                picture.save(partial, "JPEG", quality=95, subsampling=0)
            else:
                picture.save(partial, "PNG")
            os.replace(partial, path)
        made.append(path)

    h, w = 1800, 2400
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    r2 = (x - w / 2) ** 2 + (y - h / 2) ** 2
    # The local frequency k * r / pi reaches half a cycle per pixel at the far corner.
    k = math.pi / 2 / math.hypot(w / 2, h / 2)
    zone = 128 + 100 * np.cos(k * r2)
    save("zoneplate.jpg", zone)
    save("zoneplate.png", zone)
    h, w = 3000, 4000
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    angle = math.radians(20)
    along = x * math.cos(angle) + y * math.sin(angle)
    for name, cycles in (("grating-fine.jpg", 0.3), ("grating-mid.jpg", 0.08), ("grating-coarse.jpg", 0.008)):
        save(name, 128 + 100 * np.cos(2 * math.pi * cycles * along))
    return made


def find_photographs(folder):
    """(label, path) of each photograph there is, cropping where asked."""
    found = []
    for name, file, crop in PHOTOGRAPHS:
        path = os.path.join(WALLPAPERS, name, "contents", "images", file)
        if not os.path.exists(path):
            print(f"quality: {path} is missing (package plasma-workspace-wallpapers); left out", file=sys.stderr)
            continue
        if crop:
            width, height = Image.open(path).size
            cropped = os.path.join(folder, f"{name}-{crop[0]}x{crop[1]}.jpg")
            if not os.path.exists(cropped):
                partial = os.path.join(folder, ".partial-" + os.path.basename(cropped))
                run(["jpegtran", "-crop", f"{crop[0]}x{crop[1]}+{(width - crop[0]) // 2}+{(height - crop[1]) // 2}",
                     "-copy", "all", "-outfile", partial, path])
                os.replace(partial, cropped)
            path = cropped
        found.append((os.path.basename(path).replace(".jpg", "") if crop else name + "-" + file.split(".")[0], path))
    return found


def full_decode(path):
    picture = Image.open(path)
    profile = picture.info.get("icc_profile")
    if profile:
        picture = ImageCms.profileToProfile(
            picture, ImageCms.ImageCmsProfile(io.BytesIO(profile)), ImageCms.createProfile("sRGB"),
            outputMode="RGB")
    picture = ImageOps.exif_transpose(picture).convert("RGB")
    return np.asarray(picture, dtype=np.float64)


def lanczos3(size_in, size_out):
    """The matrix that takes size_in samples to size_out with Lanczos-3, widened by the
    reduction, taps beyond the edges left out and the rest normalised."""
    scale = size_in / size_out
    stretch = max(1.0, scale)
    support = 3 * stretch
    rows, cols, values = [], [], []
    for o in range(size_out):
        centre = (o + 0.5) * scale - 0.5
        lo = max(0, math.floor(centre - support) + 1)
        hi = min(size_in - 1, math.ceil(centre + support) - 1)
        taps = np.arange(lo, hi + 1)
        t = (taps - centre) / stretch
        weights = np.sinc(t) * np.sinc(t / 3)
        rows += [o] * len(taps)
        cols += list(taps)
        values += list(weights / weights.sum())
    return scipy.sparse.csr_matrix((values, (rows, cols)), shape=(size_out, size_in))


def reference(full, width, height):
    down = lanczos3(full.shape[0], height)
    across = lanczos3(full.shape[1], width)
    out = np.empty((height, width, 3))
    for c in range(3):
        out[:, :, c] = (across @ (down @ full[:, :, c]).T).T
    return np.clip(out, 0, 255)


def score(ref, path):
    picture = np.asarray(Image.open(path).convert("RGB"), dtype=np.float64)
    if picture.shape != ref.shape:
        raise RuntimeError(f"{path} is {picture.shape[1]}x{picture.shape[0]}, not {ref.shape[1]}x{ref.shape[0]}")
    mse = np.mean((picture - ref) ** 2)
    psnr = 10 * math.log10(255 ** 2 / mse) if mse > 0 else 99.0
    ssim = structural_similarity(ref, picture, channel_axis=2, data_range=255)
    return psnr, ssim, os.path.getsize(path)


def run(command):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed ({done.returncode}): {done.stderr.strip()}")


def make_outputs(process, label, picture, work, job):
    """Runs the worker, then each peer at the size the worker made, forced, without the
    metadata that the worker never writes, so that the bytes compare pictures alone."""
    name, option, quality, width, height = job
    stem = os.path.join(work, label.replace(".", "-") + "-" + name)
    ours = stem + "-process.jpg"
    run([process, "-i", picture, "-o", ours, option, str(quality), str(width), str(height)])
    with Image.open(ours) as made:
        w, h = made.size
    size = f"{w}x{h}"
    outputs = {"process": ours}
    for tool, command in (
        ("vips", ["vipsthumbnail", picture, "-s", size + "!", "-o", f"{stem}-vips.jpg[Q={quality},strip]"]),
        ("gm", ["gm", "convert", "-size", size, picture, "-thumbnail", size + "!", "-quality", str(quality),
                "-strip", f"{stem}-gm.jpg"]),
        ("im", ["convert", picture, "-resize", size + "!", "-quality", str(quality), "-strip", f"{stem}-im.jpg"]),
    ):
        run(command)
        outputs[tool] = f"{stem}-{tool}.jpg"
    return w, h, outputs


def measure(process, label, picture, work):
    """Scores of every tool for every job on one picture: {job: {tool: (psnr, ssim, bytes)}}."""
    full = full_decode(picture)
    results = {}
    for job in JOBS:
        w, h, outputs = make_outputs(process, label, picture, work, job)
        ref = reference(full, w, h)
        results[job[0]] = {tool: score(ref, path) for tool, path in outputs.items()}
    return results


def main():
    process, corpus, own, work = sys.argv[1:5]
    os.makedirs(own, exist_ok=True)
    photographs = find_photographs(own)
    # The corpus's 24 MP JPEG and its PNG, which is reduced without DCT scaling.
    photographs += [(name, os.path.join(corpus, name)) for name in ("baseline-24mp.jpg", "photo-12mp.png")]
    synthetics = [(os.path.basename(p), p) for p in draw_synthetics(own)]

    pictures = photographs + synthetics
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        futures = {label: pool.submit(measure, process, label, path, work) for label, path in pictures}
        results = {label: future.result() for label, future in futures.items()}

    print("PSNR (dB) / SSIM against the Lanczos-3 reference from the full decode; output bytes")
    print(f"{'job':<15} {'picture':<24}" + "".join(f" {t:>21}" for t in TOOLS) + "   p-v dB  p/v bytes")
    for job in JOBS:
        for label, _ in pictures:
            row = results[label][job[0]]
            cells = "".join(f" {row[t][0]:6.2f} {row[t][1]:.4f} {row[t][2]:6d}" for t in TOOLS)
            print(f"{job[0]:<15} {label:<24}{cells}   {row['process'][0] - row['vips'][0]:+6.2f}"
                  f"  {row['process'][2] / row['vips'][2]:9.3f}")
    print()

    missed = []
    print("Means over the photographs (PSNR dB / SSIM / bytes):")
    print(f"{'job':<15}" + "".join(f" {t:>22}" for t in TOOLS) + "   p-v dB  p/v SSIM  p/v bytes  worst p-v dB")
    for job in JOBS:
        rows = [results[label][job[0]] for label, _ in photographs]
        mean = {t: [np.mean([r[t][i] for r in rows]) for i in range(3)] for t in TOOLS}
        worst = min(r["process"][0] - r["vips"][0] for r in rows)
        cells = "".join(f" {mean[t][0]:6.2f} {mean[t][1]:.4f} {mean[t][2]:8.0f}" for t in TOOLS)
        print(f"{job[0]:<15}{cells}   {mean['process'][0] - mean['vips'][0]:+6.2f}"
              f"  {mean['process'][1] / mean['vips'][1]:8.4f}  {mean['process'][2] / mean['vips'][2]:9.3f}"
              f"  {worst:+12.2f}")
        if mean["process"][0] < mean["vips"][0] or mean["process"][1] < mean["vips"][1]:
            missed.append(f"{job[0]}: mean PSNR or SSIM below vipsthumbnail's")
        if worst < -0.5:
            missed.append(f"{job[0]}: a photograph {-worst:.2f} dB below vipsthumbnail")
        if job[2] >= 90 and job[1] == "-a" and mean["process"][2] > mean["vips"][2]:
            missed.append(f"{job[0]}: thumbnails larger than vipsthumbnail's")
    print()

    print("Drawn pictures: PSNR dB of process, and its gap to the best peer (target: within 1 dB) and to vips")
    for job in JOBS:
        cells = []
        for label, _ in synthetics:
            row = results[label][job[0]]
            best = max(PEERS, key=lambda t: row[t][0])
            gap = row["process"][0] - row[best][0]
            cells.append(f"{label} {row['process'][0]:.1f} ({gap:+.1f} {best}, {row['process'][0] - row['vips'][0]:+.1f} vips)")
            if gap < -1:
                missed.append(f"{job[0]} {label}: {-gap:.2f} dB below {best}")
        print(f"  {job[0]:<15} " + "  ".join(cells))
    print()
    print("Targets: " + ("all met" if not missed else "MISSED:\n  " + "\n  ".join(missed)))


if __name__ == "__main__":
    main()
