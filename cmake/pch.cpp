// Anchor for the shared precompiled header; every target reuses it.
