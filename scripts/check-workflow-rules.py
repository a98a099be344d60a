#!/usr/bin/env python3
"""Holds GitHub workflows to rules that their schema does not know:

- every action is pinned by a full 40-character commit (a tag or a branch
  can be moved to other code after the review); a Docker image by its digest;
- every job's container and service runs an image named by its digest:
  written as NAME:TAG@sha256:DIGEST, or taken from a job that calls
  .github/workflows/container-digest.yml, which looks the digest of each
  image it is given up (or checks the one written beside it) and passes it
  on; each image given to it is NAME:TAG, or NAME:TAG@sha256:DIGEST with a
  digest of the right form (one without a digest is reported, not refused:
  its digest is looked up at each run until it is pinned);
- every job has a time limit (timeout-minutes), so that a hung one ends; a
  job that calls a workflow has those of the called workflow's jobs;
- the top level grants no write permission, and says what it grants (without
  it every job gets the repository's default token, which may write): a job
  that must write asks for it itself;
- a secret is never in the workflow's or a job's env, which every step of
  it sees, and never in a job that a workflow_dispatch can run (one started
  by hand from any branch); a signing secret (a secret whose name holds
  SIGN) is used by one step alone, in a job of the environment `release`,
  whose protection rules say which refs may use it.

It also reads every permissions block against the scopes GitHub has now: the
schema validator's are older (it lacks attestations and artifact-metadata), so
scripts/check-workflows.sh hands it the workflows without those two.

    python3 scripts/check-workflow-rules.py [WORKFLOW.yml ...]   (default: .github/workflows/*.yml)

Prints each broken rule and exits 1 when there is one.
"""
import glob
import re
import sys

try:
    import yaml
except ImportError:
    sys.exit("check-workflow-rules: PyYAML is missing (Debian: python3-yaml; bash scripts/setup.sh installs it)")

COMMIT = re.compile(r"[0-9a-f]{40}")
DIGEST = re.compile(r"sha256:[0-9a-f]{64}")
IMAGE_BY_DIGEST = re.compile(r"[a-z0-9][a-z0-9./_-]*(:[A-Za-z0-9._-]+)?@sha256:[0-9a-f]{64}")
IMAGE_FOR_LOOKUP = re.compile(r"([a-z0-9][a-z0-9./_-]*:[A-Za-z0-9._-]+)(@.*)?")
CONTAINER_WORKFLOW = "./.github/workflows/container-digest.yml"
FROM_LOOKUP = re.compile(r"\$\{\{\s*fromJSON\(\s*needs\.([\w-]+)\.outputs\.images\s*\)\s*\[\s*(.+?)\s*\]\s*\}\}")
EXPRESSION = re.compile(r"\$\{\{(.*?)\}\}", re.S)
SECRET = re.compile(r"\bsecrets\b(?:\.(\w+)|\[\s*'([^']+)'\s*\])?")
RELEASE_ENVIRONMENT = "release"
SCOPES = {"actions", "artifact-metadata", "attestations", "checks", "contents", "deployments", "discussions",
          "id-token", "issues", "models", "packages", "pages", "pull-requests", "repository-projects",
          "security-events", "statuses"}
LEVELS = {"read", "write", "none"}


def unknown_permissions(permissions, where):
    """The scopes and levels in the mapping PERMISSIONS that GitHub does not know."""
    if not isinstance(permissions, dict):
        return []
    return [f"{where} grants '{scope}: {level}', which GitHub does not know"
            for scope, level in permissions.items() if scope not in SCOPES or level not in LEVELS]


def unpinned(uses):
    """Why USES is not pinned, or None when it is."""
    if uses.startswith("./"):
        return None  # an action of this repository, at this commit
    if uses.startswith("docker://"):
        _, _, digest = uses.partition("@")
        return None if DIGEST.fullmatch(digest) else "is not pinned by its sha256 digest"
    _, at, ref = uses.partition("@")
    if not at:
        return "names no version"
    return None if COMMIT.fullmatch(ref) else "is not pinned by a 40-character commit"


def secrets_in(value):
    """The names of the secrets that the expressions in VALUE (any part of a
    workflow) use; '*' for all of them (toJSON(secrets), for one)."""
    if isinstance(value, dict):
        return set().union(*(secrets_in(item) for item in value.values()))
    if isinstance(value, list):
        return set().union(*(secrets_in(item) for item in value))
    if not isinstance(value, str):
        return set()
    used = {match.group(1) or match.group(2) or "*"
            for expression in EXPRESSION.findall(value) for match in SECRET.finditer(expression)}
    return used - {"GITHUB_TOKEN"}


def triggers(workflow):
    """The events that start WORKFLOW (YAML 1.1 reads the key 'on' as True)."""
    on = workflow.get("on", workflow.get(True))
    if isinstance(on, str):
        return {on}
    return set(on) if isinstance(on, (list, dict)) else set()


def condition_parts(condition):
    """The parts of a job's if joined by &&, as written, without ${{ }}, spaces or brackets around them."""
    text = condition.strip()
    if text.startswith("${{") and text.endswith("}}"):
        text = text[3:-2]
    return {re.sub(r"\s+", "", part).replace('"', "'").strip("()") for part in text.split("&&")}


def needed(job):
    needs = job.get("needs") or []
    return [needs] if isinstance(needs, str) else list(needs)


def dispatchable(name, jobs, seen=()):
    """Whether a workflow_dispatch can run job NAME: its if does not keep it to
    another event, and no job it needs is kept so (unless it runs whatever
    the jobs it needs did)."""
    job = jobs.get(name)
    if not isinstance(job, dict) or name in seen:
        return True
    condition = str(job.get("if", ""))
    if condition_parts(condition) & {"github.event_name=='push'", "'push'==github.event_name",
                                     "github.event_name!='workflow_dispatch'",
                                     "'workflow_dispatch'!=github.event_name"}:
        return False
    if re.search(r"\b(always|cancelled)\s*\(", condition):
        return True
    return all(dispatchable(need, jobs, seen + (name,)) for need in needed(job))


def environment(job):
    env = job.get("environment")
    return env.get("name") if isinstance(env, dict) else env


def looked_up(jobs):
    """For each job that calls the container workflow, the images it is given, as NAME:TAG."""
    found = {}
    for name, job in jobs.items():
        if isinstance(job, dict) and job.get("uses") == CONTAINER_WORKFLOW:
            images = (job.get("with") or {}).get("images") or ""
            found[name] = [line.strip() for line in str(images).splitlines() if line.strip()]
    return found


def image_problems(name, job, lookups):
    """Why the images that job NAME runs in are not named by their digests."""
    images = []
    container = job.get("container")
    if container is not None:
        images.append(("its container", container.get("image") if isinstance(container, dict) else container))
    for service, definition in (job.get("services") or {}).items():
        image = definition.get("image") if isinstance(definition, dict) else definition
        images.append((f"service '{service}'", image))
    found = []
    for what, image in images:
        image = str(image)
        if IMAGE_BY_DIGEST.fullmatch(image):
            continue
        lookup = FROM_LOOKUP.fullmatch(image)
        if not lookup:
            found.append(f"job '{name}': {what}, {image}, is not pinned by its digest "
                         f"(NAME:TAG@sha256:DIGEST, or from a job that calls {CONTAINER_WORKFLOW})")
            continue
        source, key = lookup.groups()
        if source not in lookups or source not in needed(job):
            found.append(f"job '{name}': {what} comes from needs.{source}, which is not a job it needs "
                         f"that calls {CONTAINER_WORKFLOW}")
            continue
        given = {IMAGE_FOR_LOOKUP.fullmatch(line).group(1) for line in lookups[source]
                 if IMAGE_FOR_LOOKUP.fullmatch(line)}
        if re.fullmatch(r"'[^']+'", key):
            keys = [key[1:-1]]
        elif re.fullmatch(r"matrix\.[\w-]+", key):
            keys = ((job.get("strategy") or {}).get("matrix") or {}).get(key[len("matrix."):]) or []
            keys = keys if isinstance(keys, list) else [keys]
        else:
            keys = [key]
        for wanted in keys:
            if wanted not in given:
                found.append(f"job '{name}': {what} is {wanted} from needs.{source}, which does not look it up")
    return found


def lookup_problems(lookups):
    """The images given to the container workflow that are neither NAME:TAG nor pinned by a digest."""
    found = []
    for name, images in lookups.items():
        for image in images:
            form = IMAGE_FOR_LOOKUP.fullmatch(image)
            if not form or (form.group(2) and not DIGEST.fullmatch(form.group(2)[1:])):
                found.append(f"job '{name}' gives {CONTAINER_WORKFLOW} '{image}', "
                             "which is neither NAME:TAG nor NAME:TAG@sha256:DIGEST")
    return found


def notices(workflow):
    """What WORKFLOW leaves to be done that breaks no rule: images whose digests are looked up at each run."""
    jobs = workflow.get("jobs") if isinstance(workflow, dict) else None
    if not isinstance(jobs, dict):
        return []
    return [f"job '{name}' gives {CONTAINER_WORKFLOW} {image} without its digest, which each run looks up: "
            "python3 scripts/pin-containers.py pins it"
            for name, images in looked_up(jobs).items() for image in images
            if IMAGE_FOR_LOOKUP.fullmatch(image) and not IMAGE_FOR_LOOKUP.fullmatch(image).group(2)]


def secret_problems(workflow, jobs):
    """Where WORKFLOW's secrets reach further than the one step that needs them."""
    found = []
    if secrets_in(workflow.get("env")):
        found.append("has secrets in its top-level env, which every step of every job sees")
    on_dispatch = "workflow_dispatch" in triggers(workflow)
    signing_steps = {}
    for name, job in jobs.items():
        if not isinstance(job, dict):
            continue
        if secrets_in(job.get("env")):
            found.append(f"job '{name}' has secrets in its env, which each of its steps sees")
        used = secrets_in(job)
        if "secrets" in job and job.get("uses"):
            used |= {"*"} if job["secrets"] == "inherit" else secrets_in(job["secrets"]) | {"*"}
        if used and on_dispatch and dispatchable(name, jobs):
            found.append(f"job '{name}' uses secrets ({', '.join(sorted(used))}) and a workflow_dispatch can run it, "
                         "from any branch")
        for number, step in enumerate(job.get("steps") or [], start=1):
            signing = {secret for secret in secrets_in(step) if secret == "*" or "SIGN" in secret.upper()}
            for secret in signing:
                signing_steps.setdefault(secret, []).append(f"job '{name}', step {number}")
            if signing and environment(job) != RELEASE_ENVIRONMENT:
                found.append(f"job '{name}', step {number} uses signing secrets ({', '.join(sorted(signing))}) "
                             f"outside the {RELEASE_ENVIRONMENT} environment")
    for secret, steps in sorted(signing_steps.items()):
        if len(steps) > 1:
            found.append(f"the signing secret {secret} is used by {len(steps)} steps ({'; '.join(steps)}), not one")
    return found


def problems(workflow):
    """The rules that WORKFLOW (a parsed workflow file) breaks, as sentences."""
    if not isinstance(workflow, dict):
        return ["is not a mapping of keys"]
    found = []

    permissions = workflow.get("permissions")
    if permissions is None:
        found.append("has no top-level permissions: every job gets the repository's default token, which may write")
    elif isinstance(permissions, str):
        if permissions != "read-all":
            found.append(f"grants '{permissions}' at the top level")
    elif isinstance(permissions, dict):
        for scope, level in permissions.items():
            if level == "write":
                found.append(f"grants '{scope}: write' at the top level; the job that needs it should ask for it")
    else:
        found.append("has top-level permissions that are neither a word nor a mapping")
    found += unknown_permissions(permissions, "the top level")

    jobs = workflow.get("jobs")
    if not isinstance(jobs, dict) or not jobs:
        return found + ["has no jobs"]
    lookups = looked_up(jobs)
    for name, job in jobs.items():
        if not isinstance(job, dict):
            found.append(f"job '{name}' is not a mapping of keys")
            continue
        found += unknown_permissions(job.get("permissions"), f"job '{name}'")
        if "uses" in job:
            if "timeout-minutes" in job:
                found.append(f"job '{name}' calls a workflow and has a time limit, which GitHub refuses there")
        elif "timeout-minutes" not in job:
            found.append(f"job '{name}' has no time limit (timeout-minutes)")
        elif isinstance(job["timeout-minutes"], (int, float)) and job["timeout-minutes"] <= 0:
            found.append(f"job '{name}' has a time limit of {job['timeout-minutes']}")
        if isinstance(job.get("uses"), str) and (why := unpinned(job["uses"])):
            found.append(f"job '{name}' calls {job['uses']}, which {why}")
        found += image_problems(name, job, lookups)
        for number, step in enumerate(job.get("steps") or [], start=1):
            uses = step.get("uses") if isinstance(step, dict) else None
            if isinstance(uses, str) and (why := unpinned(uses)):
                found.append(f"job '{name}', step {number}: {uses} {why}")
    found += lookup_problems(lookups)
    found += secret_problems(workflow, jobs)
    return found


def main(paths):
    paths = paths or sorted(glob.glob(".github/workflows/*.yml") + glob.glob(".github/workflows/*.yaml"))
    if not paths:
        sys.exit("check-workflow-rules: no workflows to check")
    broken = False
    for path in paths:
        with open(path, encoding="utf-8") as file:
            try:
                workflow = yaml.safe_load(file)
            except yaml.YAMLError as error:
                print(f"{path}: not YAML: {error}", file=sys.stderr)
                broken = True
                continue
        found = problems(workflow)
        for problem in found:
            print(f"{path}: {problem}", file=sys.stderr)
        for notice in notices(workflow):
            print(f"{path}: notice: {notice}")
        broken = broken or bool(found)
        if not found:
            print(f"workflow rules kept: {path} (actions pinned by commit and images by digest, a time limit on "
                  "every job, nothing written by default, secrets only where they are needed)")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
