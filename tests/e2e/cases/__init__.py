"""The end-to-end cases. Each module registers its cases when imported; run_e2e.py imports
every module of this package on its own, so a broken module costs only its own cases."""
