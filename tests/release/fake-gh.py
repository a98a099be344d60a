#!/usr/bin/env python3
"""A stand-in for the GitHub CLI's release commands, as
scripts/release-publish.sh uses them, over releases kept in a folder:
FAKE_GH/TAG/ holds a release's files in assets/, and a file draft while it
is a draft. Each call is appended to FAKE_GH/calls, one line each.

    gh release view TAG --json isDraft --jq .isDraft
    gh release delete TAG --yes
    gh release download TAG --dir DIR
    gh release create TAG --verify-tag --title TITLE --notes-file FILE FILE...

What it answers is what gh answers, as far as the script reads it: "true"
or "false", and "release not found" with exit status 1 for a tag without a
release; create refuses a tag that has a published release. It also
refuses one that has a draft (where gh would make a second release beside
it), which the script must have deleted first.
"""
import os
import shutil
import sys

root = os.environ["FAKE_GH"]
args = sys.argv[1:]
with open(os.path.join(root, "calls"), "a", encoding="utf-8") as calls:
    calls.write(" ".join(args) + "\n")


def option(name):
    return args[args.index(name) + 1]


if args[:1] != ["release"] or len(args) < 3:
    sys.exit(f"fake gh: not a command it knows: {' '.join(args)}")
command, tag = args[1], args[2]
release = os.path.join(root, tag)
exists = os.path.isdir(release)
draft = os.path.exists(os.path.join(release, "draft"))

if command == "view" and args[3:] == ["--json", "isDraft", "--jq", ".isDraft"]:
    if not exists:
        sys.exit("release not found")
    print("true" if draft else "false")
elif command == "delete" and args[3:] == ["--yes"]:
    if not exists:
        sys.exit("release not found")
    shutil.rmtree(release)
elif command == "download" and args[3:4] == ["--dir"] and len(args) == 5:
    if not exists:
        sys.exit("release not found")
    for name in os.listdir(os.path.join(release, "assets")):
        shutil.copy(os.path.join(release, "assets", name), args[4])
elif command == "create" and "--verify-tag" in args:
    if exists:
        sys.exit(f"a release with the tag {tag} already exists" if not draft else f"fake gh: a draft of {tag} is there")
    assets = os.path.join(release, "assets")
    os.makedirs(assets, exist_ok=True)
    shutil.copy(option("--notes-file"), os.path.join(release, "notes"))
    with open(os.path.join(release, "title"), "w", encoding="utf-8") as title:
        title.write(option("--title"))
    taken = {args.index("--title") + 1, args.index("--notes-file") + 1}
    for number, arg in enumerate(args[3:], start=3):
        if number not in taken and not arg.startswith("--"):
            shutil.copy(arg, assets)
else:
    sys.exit(f"fake gh: not a command it knows: {' '.join(args)}")
