# The tests' Python helpers and drivers, run from the top of the tree as a package:
# python3 -m tests.e2e.play_edition, python3 -m tests.web.play_page.
