#!/usr/bin/env python3
"""Every corpus drawing in every format: the glTF files pass the Khronos glTF Validator without
an error and hold as many triangles as the VRML export's faces make (n-2 per face of n corners);
the X3D files load in Castle (tovrmlx3d) without a warning, the XML ones well-formed.

  corpus_formats.py LUMORA GLTF_CHECK_FOLDER CASTLE_CHECK CORPUS WORK

Prints "missing input: ..." and exits 0 (a skip) when the corpus or a checker is not there.
"""
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
from xml.etree import ElementTree


def missing(what):
    print(f"missing input: {what}")
    sys.exit(0)


def vrml_triangles(path):
    """Triangles the faces of a VRML file written by the exporter make: one face per line of a
    coordIndex list, its corner indices ended by -1."""
    triangles = 0
    inside = False
    for line in pathlib.Path(path).read_text(encoding="utf-8", errors="replace").splitlines():
        text = line.strip()
        if text == "coordIndex [":
            inside = True
        elif inside and text == "]":
            inside = False
        elif inside:
            corners = len(text.split()) - 1
            triangles += max(corners - 2, 0)
    return triangles


def export(lumora, drawing, target, env):
    return subprocess.run([lumora, "export", str(drawing), "-o", str(target), "--quiet"],
                          env=env, capture_output=True, text=True, timeout=300)


def main():
    lumora, gltf_folder, castle, corpus, work = sys.argv[1:6]
    drawings = sorted(p for p in pathlib.Path(corpus).glob("*") if p.suffix.lower() == ".dxf")
    if not drawings:
        missing(f"no corpus at {corpus}")
    gltf_check = pathlib.Path(gltf_folder) / "check.mjs"
    cache = pathlib.Path(os.environ.get("GLTF_CHECK_CACHE", pathlib.Path.home() / ".cache/gltf-check"))
    if not gltf_check.exists() or not shutil.which("node") or not any(
            (root / "node_modules" / "gltf-validator").exists()
            for root in (pathlib.Path(gltf_folder), cache)):
        missing(f"the glTF validator at {gltf_folder} (run its setup.sh)")
    if not shutil.which("tovrmlx3d") or not pathlib.Path(castle).exists():
        missing("Castle's tovrmlx3d (vrml-check/build.sh installs it)")

    work = pathlib.Path(work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    env = dict(os.environ, LUMORA_REGISTRY=str(work / "registry.reg"))
    failures = []
    checked = 0
    for drawing in drawings:
        stem = re.sub(r"[^A-Za-z0-9_-]", "_", drawing.stem)
        wrl = work / f"{stem}.wrl"
        first = export(lumora, drawing, wrl, env)
        for extension in (".glb", ".gltf", ".x3dv", ".x3d"):
            target = work / f"{stem}{extension}"
            done = export(lumora, drawing, target, env)
            if done.returncode != first.returncode:
                failures.append(f"{drawing.name}{extension}: exit {done.returncode}, the .wrl's "
                                f"{first.returncode}\n{done.stderr}")
                continue
            if done.returncode != 0:
                if target.exists():
                    failures.append(f"{drawing.name}{extension}: exit {done.returncode} but a file")
                continue
            if extension in (".glb", ".gltf"):
                run = subprocess.run(["node", str(gltf_check), str(target)], capture_output=True,
                                     text=True, timeout=600)
                try:
                    report = json.loads(run.stdout)
                except json.JSONDecodeError:
                    failures.append(f"{target.name}: the validator said\n{run.stdout}{run.stderr}")
                    continue
                want = vrml_triangles(wrl)
                got = report.get("info", {}).get("totalTriangleCount", 0)
                if report.get("errors") != 0 or got != want:
                    failures.append(f"{target.name}: {report.get('errors')} errors, {got} "
                                    f"triangles for {want}: {report.get('messages')}")
            elif target.exists():
                if extension == ".x3d":
                    try:
                        ElementTree.parse(target)
                    except ElementTree.ParseError as error:
                        failures.append(f"{target.name}: no well-formed XML: {error}")
                run = subprocess.run([castle, str(target)], capture_output=True, text=True,
                                     timeout=600)
                if run.returncode != 0:
                    failures.append(f"{target.name}: Castle: {run.stderr.strip()[:2000]}")
            checked += 1
    print(f"{checked} files of {len(drawings)} drawings checked")
    for failure in failures:
        print("FAIL", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
