#!/usr/bin/env python3
"""Installs the build tree into a temporary prefix and checks what a package would ship: every
file where the freedesktop and Debian conventions want it, valid desktop entry and metainfo that
agree with each other and with the project's version, and a conversion by the installed
quorvane-convert.

    install_tree.py BUILD_DIR VERSION APP_ID
"""
import gzip
import os
import re
import struct
import subprocess
import sys
import tempfile
import wave
import xml.etree.ElementTree as ElementTree
from pathlib import Path

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def run(*command, **options):
    return subprocess.run([str(part) for part in command], capture_output=True, text=True, timeout=60, **options)


def png_size(path):
    with open(path, "rb") as file:
        header = file.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", header[16:24])


def check_tree(prefix, app_id):
    share = prefix / "share"
    expected = [
        prefix / "bin/quorvane",
        prefix / "bin/quorvane-convert",
        share / f"applications/{app_id}.desktop",
        share / f"metainfo/{app_id}.metainfo.xml",
        share / "icons/hicolor/scalable/apps/quorvane.svg",
        share / "man/man1/quorvane.1.gz",
        share / "man/man1/quorvane-convert.1.gz",
        share / "bash-completion/completions/quorvane-convert",
        share / "zsh/site-functions/_quorvane-convert",
        share / "quorvane/help/index.html",
        share / "quorvane/translations/quorvane_de.qm",
        share / "quorvane/translations/quorvane_fr.qm",
        share / "quorvane/translations/quorvane_es.qm",
        share / "doc/quorvane/copyright",
        share / "doc/quorvane/changelog.gz",
    ]
    for path in expected:
        check(path.is_file(), f"missing: {path.relative_to(prefix)}")
    for program in ("quorvane", "quorvane-convert"):
        check(os.access(prefix / "bin" / program, os.X_OK), f"bin/{program} is not executable")
    for size in ICON_SIZES:
        icon = share / f"icons/hicolor/{size}x{size}/apps/quorvane.png"
        if check(icon.is_file(), f"missing: {icon.relative_to(prefix)}"):
            check(png_size(icon) == (size, size), f"{icon.relative_to(prefix)} is {png_size(icon)}, not {size}x{size}")
    # Nothing outside the conventional folders: a stray file would go unnoticed in a package.
    allowed = ("bin/", "share/applications/", "share/metainfo/", "share/icons/hicolor/", "share/man/man1/",
               "share/bash-completion/completions/", "share/zsh/site-functions/", "share/quorvane/",
               "share/doc/quorvane/")
    for path in prefix.rglob("*"):
        relative = path.relative_to(prefix).as_posix()
        if path.is_file():
            check(relative.startswith(allowed), f"unexpected file: {relative}")


def check_validators(prefix, app_id):
    desktop = prefix / f"share/applications/{app_id}.desktop"
    result = run("desktop-file-validate", desktop)
    check(result.returncode == 0 and not result.stdout.strip(),
          f"desktop-file-validate: {result.stdout.strip()} {result.stderr.strip()}")
    metainfo = prefix / f"share/metainfo/{app_id}.metainfo.xml"
    result = run("appstreamcli", "validate", "--no-net", metainfo)
    # Infos are allowed: the id's domain is not one AppStream knows.
    problems = [line for line in result.stdout.splitlines() if re.match(r"^[EW]:", line)]
    check(result.returncode == 0 and not problems, f"appstreamcli validate: {result.stdout.strip()}")


def desktop_mime_types(desktop):
    for line in desktop.read_text().splitlines():
        if line.startswith("MimeType="):
            return {name for name in line[len("MimeType="):].split(";") if name}
    return set()


def check_metainfo_agrees(prefix, app_id, version):
    desktop = prefix / f"share/applications/{app_id}.desktop"
    metainfo = prefix / f"share/metainfo/{app_id}.metainfo.xml"
    if not (desktop.is_file() and metainfo.is_file()):
        return
    component = ElementTree.parse(metainfo).getroot()
    check(component.findtext("id") == app_id, f"metainfo id {component.findtext('id')} is not {app_id}")
    check(component.findtext("launchable[@type='desktop-id']") == desktop.name,
          f"metainfo launchable is not {desktop.name}")
    for binary in component.findall("provides/binary"):
        check((prefix / "bin" / binary.text).is_file(), f"metainfo provides binary {binary.text}, not installed")
    provided = {element.text for element in component.findall("provides/mediatype")}
    opened = desktop_mime_types(desktop)
    check(provided == opened, f"metainfo media types differ from the desktop entry's: "
          f"only in metainfo {sorted(provided - opened)}, only in desktop entry {sorted(opened - provided)}")
    releases = component.findall("releases/release")
    check(releases and releases[0].get("version") == version,
          f"newest metainfo release is not {version}")
    check(all(re.fullmatch(r"\d{4}-\d{2}-\d{2}", release.get("date") or "") for release in releases),
          "a metainfo release has no date")


def check_versions(prefix, version):
    result = run(prefix / "bin/quorvane-convert", "--version")
    check(result.stdout.strip() == f"quorvane-convert {version}", f"--version says {result.stdout.strip()!r}")
    for page in ("quorvane.1.gz", "quorvane-convert.1.gz"):
        path = prefix / "share/man/man1" / page
        if path.is_file():
            first = gzip.open(path, "rt").readline()
            check(f'"Quorvane {version}"' in first, f"{page} names another version: {first.strip()}")
    help_page = prefix / "share/quorvane/help/index.html"
    if help_page.is_file():
        check(f"<h1>Quorvane {version}</h1>" in help_page.read_text(), f"help page names another version")
    changelog = prefix / "share/doc/quorvane/changelog.gz"
    if changelog.is_file():
        first = gzip.open(changelog, "rt").readline()
        check(first.startswith(f"quorvane ({version})"), f"changelog starts {first.strip()!r}")


def check_conversion(prefix, work):
    source = work / "tone.wav"
    with wave.open(str(source), "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(2)
        file.setframerate(8000)
        file.writeframes(b"".join(struct.pack("<h", (index * 500) % 8000 - 4000) for index in range(4000)))
    config = work / "empty.ini"
    config.write_text("")
    home = work / "home"
    home.mkdir()
    (work / "out").mkdir()
    environment = dict(os.environ, HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"))
    result = run(prefix / "bin/quorvane-convert", "--config", config, "-f", "mp3", "-o", work / "out", source,
                 env=environment, cwd=work)
    output = work / "out/tone.mp3"
    check(result.returncode == 0 and output.is_file() and output.stat().st_size > 0,
          f"installed quorvane-convert did not convert (exit {result.returncode}): {result.stdout}{result.stderr}")
    check(not (prefix / "bin/Config.ini").exists(), "the installed program wrote Config.ini into bin/")


def main():
    build, version, app_id = Path(sys.argv[1]), sys.argv[2], sys.argv[3]
    with tempfile.TemporaryDirectory(prefix="quorvane-install-") as temporary:
        work = Path(temporary)
        prefix = work / "prefix"
        result = run("cmake", "--install", build, "--prefix", prefix)
        if not check(result.returncode == 0, f"cmake --install failed: {result.stdout}{result.stderr}"):
            print("\n".join(failures))
            return 1
        check_tree(prefix, app_id)
        check_validators(prefix, app_id)
        check_metainfo_agrees(prefix, app_id, version)
        check_versions(prefix, version)
        check_conversion(prefix, work)
    for failure in failures:
        print(f"FAILED: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
