"""The release zips: what they hold, the version the programs carry, that every Windows
a player has can start their programs, and that the same sources give the same bytes.

Runs scripts/package into a temporary directory (reusing build/win32 and build/win64)
and reads the version resources back through the Windows API with version_probe.exe
under wine64. The reproducibility case packages two clean copies of the sources (the
committed tree plus uncommitted changes to tracked files) at different paths, each with
its own fresh builds. MORVISH_ROOT is the source tree.
"""
import hashlib
import json
import os
import shutil
import struct
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile
from pathlib import Path

from oldest_windows import OLDEST_WINDOWS, OLDEST_WINDOWS_EXPORTS
from pe_file import EXPORT, RESOURCE, PeFile

ROOT = Path(os.environ.get("MORVISH_ROOT", Path(__file__).resolve().parents[2]))
VERSION = (ROOT / "VERSION").read_text(encoding="ascii").split()[0]
ARCHES = {"win32": 0x014C, "win64": 0x8664}  # PE machine types: i386, AMD64
PROGRAMS = {"Morvish.exe": 1, "SkinH_EL.dll": 2, "PracticeGame.exe": 1}  # VS_FIXEDFILEINFO file types
GUIDE = "使用说明.txt"
EXPECTED_NAMES = sorted([*PROGRAMS, "china.she", GUIDE])
WINE64 = Path("/usr/lib/wine/wine64")
WINESERVER = Path("/usr/lib/wine/wineserver")


def zip_name(arch):
    return f"Morvish-{VERSION}-{arch}.zip"


# RT_MANIFEST resource 1: the manifest Windows reads when it starts a program.
MANIFEST_TYPE, MANIFEST_ID = 24, 1
SUPPORTED_OS = {  # the supportedOS ids of Vista, 7, 8, 8.1 and 10/11
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}


def run_package(source, out, **environment):
    subprocess.run([str(source / "scripts/package"), "--out", str(out)], cwd=source, check=True,
                   stdout=subprocess.DEVNULL, timeout=1500, env={**os.environ, **environment})


def git(*args):
    return subprocess.run(["git", "-C", str(ROOT), *args], check=True, capture_output=True,
                          text=True).stdout.strip()


def tracked_files_snapshot():
    """The tracked files as they stand, uncommitted changes included, as a tar archive: what a
    fresh clone of them holds, without .git, builds or anything untracked."""
    commit = git("stash", "create") or "HEAD"  # a commit of the work tree; nothing is stashed
    return subprocess.run(["git", "-C", str(ROOT), "archive", "--format=tar", commit], check=True,
                          capture_output=True).stdout


def unpack(archive, destination):
    destination.mkdir(parents=True)
    subprocess.run(["tar", "-x", "-C", str(destination)], input=archive, check=True)


def entry_name(info):
    """The name as Windows tools read it: UTF-8 when flagged, else GBK, checked against the Unicode Path field."""
    raw = info.filename.encode("utf-8" if info.flag_bits & 0x800 else "cp437")
    if info.flag_bits & 0x800:
        return raw.decode("utf-8")
    name = raw.decode("gbk")
    extra = info.extra
    while extra:
        tag, size = struct.unpack_from("<HH", extra)
        if tag == 0x7075:
            version, crc = struct.unpack_from("<BI", extra, 4)
            assert version == 1 and crc == zipfile.crc32(raw), f"stale Unicode Path field on {name}"
            assert extra[9:4 + size].decode("utf-8") == name, f"Unicode Path field differs from {name}"
        extra = extra[4 + size:]
    return name


def read_zip(path):
    """{name: bytes} of a zip whose entries all pass their CRC check."""
    with zipfile.ZipFile(path) as archive:
        assert archive.testzip() is None, f"{path.name}: an entry fails its CRC"
        return {entry_name(info): archive.read(info) for info in archive.infolist()}


def pe_time_stamps(data):
    """The times a linker or resource compiler may write: the file header's and those of the
    export and resource directories, when present."""
    pe = PeFile(data)
    stamps = {"file header": pe.time_stamp}
    for index, name in ((EXPORT, "export directory"), (RESOURCE, "resource directory")):
        rva = pe.directory(index)[0]
        if rva:
            stamps[name] = struct.unpack_from("<I", data, pe.offset(rva) + 4)[0]
    return stamps


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


class ReleaseZips(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = Path(tempfile.mkdtemp(prefix="morvish-package-"))
        cls.release = cls.scratch / "release"
        run_package(ROOT, cls.release)
        cls.contents = {arch: read_zip(cls.release / zip_name(arch)) for arch in ARCHES}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def test_checksums_list_both_zips(self):
        names = sorted(p.name for p in self.release.iterdir())
        self.assertEqual(names, sorted([zip_name(a) for a in ARCHES] + ["SHA256SUMS"]))
        expected = "".join(f"{hashlib.sha256((self.release / zip_name(a)).read_bytes()).hexdigest()}  {zip_name(a)}\n"
                           for a in ARCHES)
        self.assertEqual((self.release / "SHA256SUMS").read_text(encoding="ascii"), expected)

    def test_each_zip_holds_exactly_the_release_files_for_its_architecture(self):
        for arch, machine in ARCHES.items():
            with self.subTest(arch=arch):
                files = self.contents[arch]
                self.assertEqual(sorted(files), EXPECTED_NAMES)
                for program in PROGRAMS:
                    self.assertEqual(PeFile(files[program]).machine, machine, f"{program} in {zip_name(arch)}")
                self.assertEqual(files["china.she"], (ROOT / "skin/china.she").read_bytes())

    def test_programs_carry_no_build_time(self):
        # A time in the files would make every build differ from the last.
        for arch in ARCHES:
            for program in PROGRAMS:
                with self.subTest(file=f"{arch}/{program}"):
                    stamps = pe_time_stamps(self.contents[arch][program])
                    self.assertEqual(stamps, dict.fromkeys(stamps, 0))
                    self.assertIn("resource directory", stamps)

    def test_guide_opens_right_in_notepad(self):
        for arch in ARCHES:
            with self.subTest(arch=arch):
                guide = self.contents[arch][GUIDE]
                self.assertTrue(guide.startswith(b"\xef\xbb\xbf"), "no UTF-8 byte-order mark")
                self.assertEqual(guide.count(b"\n"), guide.count(b"\r\n"), "a line ends without CR")
                text = guide[3:].decode("utf-8")
                self.assertIn(f"Morvish {VERSION}", text)
                self.assertNotIn("@", text)

    def test_readmes_name_the_current_zips(self):
        chinese = (ROOT / "README.zh-CN.md").read_text(encoding="utf-8")
        english = (ROOT / "README.md").read_text(encoding="utf-8")
        for arch in ARCHES:
            self.assertTrue(zip_name(arch) in chinese, f"README.zh-CN.md does not name {zip_name(arch)}")
        self.assertTrue(zip_name("win32") in english, f"README.md does not name {zip_name('win32')}")

    def test_programs_import_only_what_the_oldest_windows_exports(self):
        # The loader of an older Windows refuses to start a file that imports a function its
        # DLLs lack; anything newer is looked up with GetProcAddress, with a fallback.
        for arch in ARCHES:
            allowed = OLDEST_WINDOWS_EXPORTS[arch]
            for program in PROGRAMS:
                with self.subTest(file=f"{arch}/{program}"):
                    imports = PeFile(self.contents[arch][program]).imports()
                    self.assertTrue(imports)
                    lacking = sorted({f"{dll} {function}" for dll, function in imports
                                      if (dll.lower(), function) not in allowed})
                    self.assertEqual(lacking, [], f"{OLDEST_WINDOWS[arch][0]} lacks these")

    def test_programs_are_marked_for_the_oldest_windows(self):
        # Versions above the oldest system's make it refuse the file; 6.0 and above also give
        # the program thicker frames than the games it reads on newer Windows.
        for arch in ARCHES:
            name, version = OLDEST_WINDOWS[arch]
            for program in PROGRAMS:
                with self.subTest(file=f"{arch}/{program}"):
                    pe = PeFile(self.contents[arch][program])
                    self.assertEqual(pe.subsystem_version, version, f"subsystem version, for {name}")
                    self.assertEqual(pe.os_version, version, f"operating system version, for {name}")

    def test_program_manifest_runs_as_invoker_on_every_windows_unaware_of_dpi(self):
        for arch in ARCHES:
            with self.subTest(arch=arch):
                manifest = PeFile(self.contents[arch]["Morvish.exe"]).resource(MANIFEST_TYPE, MANIFEST_ID)
                self.assertIsNotNone(manifest, "Morvish.exe has no RT_MANIFEST resource 1")
                elements = list(ElementTree.fromstring(manifest).iter())

                def named(local_name):
                    return [e for e in elements if e.tag.rpartition("}")[2] == local_name]

                levels = [dict(e.attrib) for e in named("requestedExecutionLevel")]
                self.assertEqual(levels, [{"level": "asInvoker", "uiAccess": "false"}])
                self.assertEqual({e.get("Id").lower() for e in named("supportedOS")}, SUPPORTED_OS)
                self.assertEqual(len(named("supportedOS")), len(SUPPORTED_OS))
                # Windows would otherwise hand the program physical pixels while the game draws in logical ones.
                self.assertEqual(named("dpiAware") + named("dpiAwareness"), [])

    def test_programs_carry_the_version_read_through_the_windows_api(self):
        # scripts/setup installs wine64: a missing one is a broken set-up, not a reason to skip.
        self.assertTrue(WINE64.exists(), f"{WINE64} is missing: run scripts/setup")
        probe = ROOT / "build/win64/tests/package/probe/version_probe.exe"
        subprocess.run(["cmake", "--build", str(ROOT / "build/win64"), "--target", "version_probe"], check=True,
                       stdout=subprocess.DEVNULL, timeout=600)
        files = []
        for arch in ARCHES:
            folder = self.scratch / "unpacked" / arch
            folder.mkdir(parents=True)
            for program in PROGRAMS:
                (folder / program).write_bytes(self.contents[arch][program])
                files.append(folder / program)

        records = self.read_versions(probe, files)
        self.assertEqual(len(records), len(files))
        for path, record in zip(files, records):
            with self.subTest(file=f"{path.parent.name}/{path.name}"):
                self.assertNotIn("error", record)
                self.assertEqual(record["fixedFileVersion"], VERSION + ".0")
                self.assertEqual(record["fixedProductVersion"], VERSION + ".0")
                self.assertEqual(record["fileType"], PROGRAMS[path.name])
                self.assertEqual(record["FileVersion"], VERSION)
                self.assertEqual(record["ProductVersion"], VERSION)
                self.assertEqual(record["ProductName"], "Morvish")
                self.assertEqual(record["OriginalFilename"], path.name)
                self.assertIn("Morvish", record["FileDescription"])
                self.assertIn("Morvish", record["LegalCopyright"])
                self.assertIn("CompanyName", record)
                # Chinese texts must reach the resource as themselves, not as UTF-8 bytes read in a Western code page.
                self.assertRegex(record["FileDescription"], "[\u4e00-\u9fff]")
                for key, value in record.items():
                    self.assertNotRegex(str(value), "[\u00c0-\u00ff]", key)

    def read_versions(self, probe, files):
        prefix = self.scratch / "wine"
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        env.update(WINEPREFIX=str(prefix), WINEDEBUG="-all", WINEARCH="win64",
                   WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        try:
            result = subprocess.run([str(WINE64), str(probe), *map(windows_path, files)], env=env,
                                    capture_output=True, timeout=300)
        finally:
            subprocess.run([str(WINESERVER), "-k"], env=env, capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stdout.decode("utf-8", "replace"))
        return [json.loads(line) for line in result.stdout.decode("utf-8").splitlines()]


class ReproducibleRelease(unittest.TestCase):
    """Two clean copies of the sources at different paths, each packaged with fresh builds of
    the shipped programs only, give the same bytes."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = Path(tempfile.mkdtemp(prefix="morvish-reproduce-"))
        cls.copies = [cls.scratch / "a" / "morvish", cls.scratch / "second-copy" / "Morvish-sources"]
        epoch = git("log", "-1", "--format=%ct")
        sources = tracked_files_snapshot()
        for copy in cls.copies:
            unpack(sources, copy)
            run_package(copy, copy / "out", SOURCE_DATE_EPOCH=epoch, MORVISH_SKIP_SETUP="1",
                        JOBS=str(os.cpu_count() or 2))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def test_two_clean_copies_give_identical_files(self):
        first, second = (copy / "out" for copy in self.copies)
        names = sorted(p.name for p in first.iterdir())
        self.assertEqual(names, sorted(p.name for p in second.iterdir()))
        self.assertIn("SHA256SUMS", names)
        for name in names:
            with self.subTest(name=name):
                if name.endswith(".zip"):
                    ours, theirs = read_zip(first / name), read_zip(second / name)
                    self.assertEqual([n for n in sorted(ours) if ours[n] != theirs.get(n)], [], "entries differ")
                self.assertEqual((first / name).read_bytes(), (second / name).read_bytes())

    def test_programs_do_not_name_the_tree_they_were_built_in(self):
        for copy in self.copies:
            for arch in ARCHES:
                files = read_zip(copy / "out" / zip_name(arch))
                for program in PROGRAMS:
                    with self.subTest(file=f"{copy}: {arch}/{program}"):
                        self.assertFalse(str(copy).encode() in files[program], "the build path is in the file")


if __name__ == "__main__":
    unittest.main()
