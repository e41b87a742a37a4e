"""Starting helper processes so that they cannot outlive the harness."""
import ctypes
import os
import signal
import subprocess

_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    # Should the harness itself be killed (a ctest timeout), its children go with it.
    libc = ctypes.CDLL("libc.so.6", use_errno=True)
    libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def start(args, env=None, cwd=None, log_path=None):
    log = open(log_path, "wb") if log_path else subprocess.DEVNULL
    try:
        return subprocess.Popen(args, env=env, cwd=cwd, stdin=subprocess.DEVNULL, stdout=log,
                                stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
    finally:
        if log_path:
            log.close()


def stop(process, grace=5):
    """Terminates a started process and reaps it; returns its exit code."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    return process.returncode


def environment(extra):
    env = dict(os.environ)
    env.update(extra)
    return env
