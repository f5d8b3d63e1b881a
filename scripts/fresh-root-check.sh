#!/usr/bin/env bash
# Proves the README's two commands on a fresh minimal Debian 12: makes a
# minimal root with debootstrap (minbase, plus git), mounts /proc, /dev and
# /sys into it, clones the project inside and runs scripts/main.sh, then
# scripts/test.sh, as root in the chroot. Run it as root whenever the set-up
# or the dependencies change:
#
#   bash scripts/fresh-root-check.sh [options] [WORK_DIR] >/var/tmp/fresh-root.log 2>&1
#
#   WORK_DIR        the folder of the new root (default /var/tmp/scrivan-fresh-root);
#                   a root left by an earlier run there is removed first
#   --source REPO   the repository to clone (default this project); the clone
#                   is of its committed HEAD, never of uncommitted changes
#   --main-only     run scripts/main.sh only
#   --keep          keep the root afterwards (it is removed after a passing run)
#   --mirror URL    the Debian mirror (default http://deb.debian.org/debian)
#
# The KanjiVG archive that the build reads beside the project
# (../shared/data/kanjivg/kanjivg-main.zip) is copied, read-only, to the
# same place beside the clone when this machine has it; otherwise the
# build downloads it. The mounts are always taken down on the way out, and
# nothing is deleted while anything is still mounted under the root.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
source_repo="$root"
work="/var/tmp/scrivan-fresh-root"
mirror="http://deb.debian.org/debian"
main_only=0
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --source) source_repo="$2"; shift 2 ;;
    --main-only) main_only=1; shift ;;
    --keep) keep=1; shift ;;
    --mirror) mirror="$2"; shift 2 ;;
    -*) echo "fresh-root-check: unknown option $1" >&2; exit 2 ;;
    *) work="$1"; shift ;;
  esac
done

log() { echo "fresh-root-check: $*"; }
die() { echo "fresh-root-check: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || die "run me as root (debootstrap, mount and chroot need it)"
case "$work" in
  /*) ;;
  *) work="$(pwd)/$work" ;;
esac
work="$(realpath -m "$work")"
if [ "$work" = "/" ] || [ "$(dirname "$work")" = "/" ]; then die "refusing the work folder $work"; fi
marker="$work/.scrivan-fresh-root"

# Every mount point at or below the root, deepest first.
mounts_under() {
  findmnt -rn -o TARGET | awk -v r="$work" '$0 == r || index($0, r "/") == 1' | sort -r
}

unmount_all() {
  local m
  while IFS= read -r m; do
    umount -R "$m" 2>/dev/null || true
  done < <(mounts_under)
  # What is still busy is detached from the tree, so no path leads into it.
  while IFS= read -r m; do
    log "unmounting $m lazily"
    umount -R -l "$m" 2>/dev/null || true
  done < <(mounts_under)
}

# Deletes the root, but only one this script made, and only when nothing is
# mounted under it: never through a mount.
remove_root() {
  [ -e "$work" ] || return 0
  [ -f "$marker" ] || die "$work exists but was not made by this script; remove it yourself"
  local left
  left="$(mounts_under)"
  [ -z "$left" ] || die "still mounted under $work, not deleting: $left"
  local m
  for m in "$work" "$work/proc" "$work/dev" "$work/sys"; do
    if [ -e "$m" ] && mountpoint -q "$m"; then die "$m is a mount point, not deleting"; fi
  done
  rm -rf --one-file-system "$work"
}

on_exit() {
  local status=$?
  unmount_all
  if [ -n "$(mounts_under)" ]; then
    echo "fresh-root-check: could not unmount everything under $work:" >&2
    mounts_under >&2
    status=1
  elif [ "$status" -eq 0 ] && [ "$keep" -eq 0 ]; then
    remove_root
    log "removed $work"
  else
    log "kept $work"
  fi
  exit "$status"
}

if ! command -v debootstrap >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi
commit="$(git -C "$source_repo" rev-parse HEAD)"

unmount_all
remove_root
trap on_exit EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

seconds() { date +%s; }
step() {  # step NAME COMMAND...: runs and times one step
  local name="$1" start status
  shift
  start="$(seconds)"
  log "== $name"
  set +e
  "$@"
  status=$?
  set -e
  log "== $name: exit status $status after $(($(seconds) - start)) s"
  return "$status"
}

mkdir -p "$work"
touch "$marker"
step "debootstrap" debootstrap --variant=minbase --include=git bookworm "$work" "$mirror"
touch "$marker"  # debootstrap leaves the folder's own files alone, but be sure

# No services start inside the root while packages are installed.
printf '#!/bin/sh\nexit 101\n' >"$work/usr/sbin/policy-rc.d"
chmod +x "$work/usr/sbin/policy-rc.d"
cp -L /etc/resolv.conf "$work/etc/resolv.conf"

mount -t proc proc "$work/proc"
mount --rbind /dev "$work/dev"
mount --make-rslave "$work/dev"
mount --rbind /sys "$work/sys"
mount --make-rslave "$work/sys"

# The project as a clean clone of its committed state, the KanjiVG archive
# beside it where the build looks for it.
mkdir -p "$work/src"
git clone -q --no-hardlinks "$source_repo" "$work/src/main"
git -C "$work/src/main" checkout -q "$commit"
log "cloned $source_repo at $commit"
zip="$root/../shared/data/kanjivg/kanjivg-main.zip"
if [ -f "$zip" ]; then
  mkdir -p "$work/src/shared/data/kanjivg"
  cp "$zip" "$work/src/shared/data/kanjivg/kanjivg-main.zip"
  chmod a-w "$work/src/shared/data/kanjivg/kanjivg-main.zip" "$work/src/shared/data/kanjivg"
fi

in_root() {
  chroot "$work" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /src/main && $1"
}

step "scripts/main.sh" in_root "bash scripts/main.sh"
if [ "$main_only" -eq 0 ]; then
  step "scripts/test.sh" in_root "bash scripts/test.sh"
fi
log "passed"
