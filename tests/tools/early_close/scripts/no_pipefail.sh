#!/bin/sh
# Without pipefail a reader that leaves early fails nothing.
emcc --version | head -1
