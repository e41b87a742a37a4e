"""What the shipped 32-bit build is made of (every other case also runs it, as e2e_win32_*)."""
import subprocess

from morvish_e2e import config
from morvish_e2e.registry import case, check, report


@case(time_limit=60, wine=False)
def win32_dist_is_pe32(_):
    dist = config.ROOT / "dist" / "win32"
    present = sorted(p.name for p in dist.iterdir()) if dist.is_dir() else []
    check(present == sorted(config.SHIPPED_FILES), f"dist/win32 holds {present}, not {list(config.SHIPPED_FILES)}")
    for name in ("Morvish.exe", "SkinH_EL.dll"):
        kind = subprocess.run(["file", "-b", str(dist / name)], stdout=subprocess.PIPE, check=True).stdout.decode()
        check(kind.startswith("PE32 ") and "Intel 80386" in kind, f"dist/win32/{name} is {kind.strip()}")
        report(f"dist/win32/{name}: {kind.strip()}")
    check((dist / "china.she").stat().st_size > 0, "dist/win32/china.she is empty")
