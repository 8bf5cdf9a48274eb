# The end-to-end driver of the desktop programs.
