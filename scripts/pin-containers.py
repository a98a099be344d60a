#!/usr/bin/env python3
"""Pins the containers of the workflows by digest: each image that a job
gives .github/workflows/container-digest.yml in its `images:` lines,
NAME:TAG or NAME:TAG@sha256:OLD, becomes NAME:TAG@sha256:DIGEST, with the
digest that the tag names now on Docker Hub (that of the image's index, as
`docker buildx imagetools inspect NAME:TAG` shows it), or the one given.
Run it to pin an image and again to move it on to what its tag names
today; review and commit what it changes.

    python3 scripts/pin-containers.py [--digest NAME:TAG=sha256:DIGEST ...] [WORKFLOW.yml ...]
                                      (default: .github/workflows/*.yml)

It needs the network for an image whose digest is not given, and knows
Docker Hub's images alone.
"""
import argparse
import glob
import json
import re
import sys
import urllib.request

IMAGE_LINE = re.compile(r"(\s+)([a-z0-9][a-z0-9./_-]*):([A-Za-z0-9._-]+)(@sha256:[0-9a-f]{64})?\s*")
DIGEST = re.compile(r"sha256:[0-9a-f]{64}")
INDEX_TYPES = ", ".join([
    "application/vnd.oci.image.index.v1+json",
    "application/vnd.docker.distribution.manifest.list.v2+json",
    "application/vnd.oci.image.manifest.v1+json",
    "application/vnd.docker.distribution.manifest.v2+json",
])


def docker_hub_digest(name, tag):
    """The digest that NAME:TAG names on Docker Hub now."""
    if "." in name.split("/")[0] or ":" in name.split("/")[0]:
        sys.exit(f"pin-containers: {name} is not on Docker Hub; give its digest with --digest")
    repository = name if "/" in name else f"library/{name}"
    with urllib.request.urlopen("https://auth.docker.io/token?service=registry.docker.io"
                                f"&scope=repository:{repository}:pull", timeout=30) as answer:
        token = json.load(answer)["token"]
    request = urllib.request.Request(f"https://registry-1.docker.io/v2/{repository}/manifests/{tag}", method="HEAD",
                                     headers={"Authorization": f"Bearer {token}", "Accept": INDEX_TYPES})
    with urllib.request.urlopen(request, timeout=30) as answer:
        digest = answer.headers.get("Docker-Content-Digest", "")
    if not DIGEST.fullmatch(digest):
        sys.exit(f"pin-containers: Docker Hub gave no digest for {name}:{tag} ({digest!r})")
    return digest


def pinned(text, digest_of):
    """TEXT, a workflow, with each image line under an `images: |` of a call of
    the container workflow pinned; and the images it pinned."""
    lines = text.splitlines(keepends=True)
    calls = False
    block = None  # the indent of the images block being read
    changed = []
    for number, line in enumerate(lines):
        stripped = line.strip()
        indent = len(line) - len(line.lstrip())
        if stripped and indent <= 2:
            calls = False  # a job of its own, or the workflow's own keys
        if stripped.startswith("uses:"):
            calls = stripped.split(":", 1)[1].strip() == "./.github/workflows/container-digest.yml"
        if block is not None and stripped and indent <= block:
            block = None
        if block is None:
            if calls and re.fullmatch(r"images:\s*\|", stripped):
                block = indent
            continue
        image = IMAGE_LINE.fullmatch(line.rstrip("\n"))
        if not image or stripped.startswith("#"):
            continue
        space, name, tag, old = image.groups()
        digest = digest_of(name, tag)
        new = f"{space}{name}:{tag}@{digest}\n"
        if new != line:
            lines[number] = new
            changed.append(f"{name}:{tag}{old or ''} -> {name}:{tag}@{digest}")
    return "".join(lines), changed


def main(arguments):
    parser = argparse.ArgumentParser(description="Pins the workflows' containers by digest.")
    parser.add_argument("--digest", action="append", default=[], metavar="NAME:TAG=sha256:DIGEST")
    parser.add_argument("workflows", nargs="*")
    options = parser.parse_args(arguments)
    given = {}
    for item in options.digest:
        image, _, digest = item.partition("=")
        if not DIGEST.fullmatch(digest) or ":" not in image:
            sys.exit(f"pin-containers: --digest {item} is not NAME:TAG=sha256:DIGEST (64 hex digits)")
        given[image] = digest
    looked = {}

    def digest_of(name, tag):
        image = f"{name}:{tag}"
        if image not in given and image not in looked:
            looked[image] = docker_hub_digest(name, tag)
        return given.get(image) or looked[image]

    paths = options.workflows or sorted(glob.glob(".github/workflows/*.yml"))
    for path in paths:
        with open(path, encoding="utf-8") as file:
            text = file.read()
        text, changed = pinned(text, digest_of)
        if changed:
            with open(path, "w", encoding="utf-8") as file:
                file.write(text)
        for change in changed:
            print(f"{path}: {change}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
