#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing, and makes the
# decimal-comma locale the tests use. Quiet when nothing is missing.
set -euo pipefail
packages=(cmake g++ make libpugixml-dev libgtest-dev libgmock-dev libbenchmark-dev)
# Well-kept decoders of hostile picture data, and the downloader.
packages+=(libpng-dev libjpeg62-turbo-dev libgif-dev libcurl4-openssl-dev)
# clang with the libFuzzer runtime builds the fuzz targets.
packages+=(clang libclang-rt-dev)
# valgrind counts the instructions of the benchmarks (scripts/instructions.sh).
packages+=(valgrind)
# A locale with a decimal comma, so that the tests check that numbers ignore the process locale.
packages+=(locales)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
as_root=""
[ "$(id -u)" -ne 0 ] && as_root="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  $as_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -qq "${missing[@]}" >/dev/null
fi
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "generating the locale de_DE.UTF-8"
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
    echo 'de_DE.UTF-8 UTF-8' | $as_root tee -a /etc/locale.gen >/dev/null
  $as_root locale-gen --keep-existing >/dev/null
fi
