"""The end-to-end cases; importing this package registers them all."""
from . import dist, faults, solving, startup, window  # noqa: F401
