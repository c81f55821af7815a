"""Shared helpers of the asset generators: Debian packages, npm packs, the resource tree.

Standard library only, so every generator can import it before its own packages are installed.
"""
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
ASSETS = REPO / "res" / "assets"


def _installed(package):
    result = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package],
                            capture_output=True, text=True)
    return result.returncode == 0 and "install ok installed" in result.stdout


def need_debs(*packages):
    """Installs the Debian packages that are missing (as root, or through sudo)."""
    missing = [p for p in packages if not _installed(p)]
    if not missing:
        return
    print("installing:", " ".join(missing), flush=True)
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update"], check=True, env=env)
    subprocess.run(sudo + ["apt-get", "install", "-y", "--no-install-recommends"] + missing,
                   check=True, env=env)


def npm_unpack(spec):
    """Fetches an npm package tarball into a fresh temporary folder; returns its package folder.

    The caller removes the folder's parent when done (see `temp_root`)."""
    if shutil.which("npm") is None:
        sys.exit("npm is needed to fetch " + spec)
    work = Path(tempfile.mkdtemp(prefix="orbanel-npm-"))
    subprocess.run(["npm", "pack", "--silent", spec], cwd=work, check=True,
                   stdout=subprocess.DEVNULL)
    tarball = next(work.glob("*.tgz"))
    subprocess.run(["tar", "xzf", tarball.name], cwd=work, check=True)
    return work / "package"


def temp_root(package_dir):
    return Path(package_dir).parent


def out_path(relative):
    """A path under res/assets/, with its folder made."""
    path = ASSETS / relative
    path.parent.mkdir(parents=True, exist_ok=True)
    return path
