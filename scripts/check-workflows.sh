#!/usr/bin/env bash
# Validates the workflows in .github/workflows against the schema of GitHub's
# workflow files, offline, with action-validator from the npm registry: the
# versions in tools/workflow-validator, installed on first use into
# build/tools (WebAssembly; its packages run no install scripts and fetch
# nothing when they run). A copy of each workflow with a planted fault must
# fail, or the validator validates nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v npm >/dev/null || { echo "check-workflows: npm is missing (scripts/setup.sh installs it)" >&2; exit 2; }
tools=build/tools/workflow-validator
validator=$tools/node_modules/.bin/action-validator
if [ ! -x "$validator" ] || ! cmp -s tools/workflow-validator/package-lock.json "$tools/package-lock.json"; then
    rm -rf "$tools"
    mkdir -p "$tools"
    cp tools/workflow-validator/package.json tools/workflow-validator/package-lock.json "$tools"/
    (cd "$tools" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi

planted=$(mktemp --suffix=.yml)
trap 'rm -f "$planted"' EXIT
for workflow in .github/workflows/*.yml; do
    "$validator" "$workflow"
    sed 's/^\( *\)runs-on:/\1runs-onn:/' "$workflow" >"$planted"
    if "$validator" "$planted" >/dev/null 2>&1; then
        echo "check-workflows: the validator took $workflow with runs-on misspelt" >&2
        exit 1
    fi
    echo "workflow validated: $workflow"
done
