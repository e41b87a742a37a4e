"""End-to-end harness for Morvish: real programs under Xvfb and wine64, driven like a user."""
